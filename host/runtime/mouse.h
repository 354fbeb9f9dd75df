// The mouse engine's hit test: which area of a gauge's mouse list takes an
// event at a point in gauge pixels.
#pragma once

#include "sim/gauges.h"

namespace host {

// The first child area that contains the point and takes any of `flags`;
// areas inside a parent of non-zero size must also lie within it. Null if none.
const MOUSERECT* find_mouse_area(const MOUSERECT* list, PIXPOINT point, uint32_t flags);

bool box_contains(const PIXBOX& box, PIXPOINT p);

// The point relative to the area's top left, clamped into the area.
PIXPOINT point_in_area(const MOUSERECT& area, PIXPOINT gauge_point);

// The point relative to the area's top left, wherever it is.
PIXPOINT point_from_area(const MOUSERECT& area, PIXPOINT gauge_point);

}  // namespace host
