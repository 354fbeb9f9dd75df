/*
 * Hit-tests a flat, end-marked list of mouse rectangles in one forward pass, where parent entries
 * gate the children after them, and converts points between gauge and area coordinates.
 */
#include "host/runtime/mouse.h"

#include <algorithm>

namespace host {

// Right and bottom edges are outside: x 10 with width 5 holds 10 to 14.
bool box_contains(const PIXBOX& b, PIXPOINT p) { return p.x >= b.x && p.y >= b.y && p.x < b.x + b.w && p.y < b.y + b.h; }

const MOUSERECT* find_mouse_area(const MOUSERECT* list, PIXPOINT point, uint32_t flags) {
    if (!list) return nullptr;
    // One flag, not a stack: a new parent replaces the previous one's limit.
    bool inside_parent = true;
    for (const MOUSERECT* r = list; r->rect_flags != MOUSE_RECT_EOL; ++r) {
        switch (r->rect_flags) {
            case MOUSE_RECT_PARENT:
                inside_parent = (r->relative_box.w == 0 && r->relative_box.h == 0) || box_contains(r->relative_box, point);
                break;
            case MOUSE_RECT_END_PARENT:
                inside_parent = true;
                break;
            case MOUSE_RECT_CHILD:
                if (inside_parent && (r->mouse_flags & flags) && box_contains(r->relative_box, point)) return r;
                break;
            default:
                break;
        }
    }
    return nullptr;
}

PIXPOINT point_in_area(const MOUSERECT& area, PIXPOINT p) {
    const PIXBOX& b = area.relative_box;
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires.
    return {std::clamp(p.x - b.x, 0, std::max(0, b.w - 1)), std::clamp(p.y - b.y, 0, std::max(0, b.h - 1))};
}

PIXPOINT point_from_area(const MOUSERECT& area, PIXPOINT p) { return {p.x - area.relative_box.x, p.y - area.relative_box.y}; }

}  // namespace host
