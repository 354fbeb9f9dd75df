// The art folder as the host reads it without drawing: the width and height
// in a PNG file's header, and the sizes of a module's bitmaps from its files.
// Built with or without a renderer.
#pragma once

#include <cstdint>
#include <string>

#include "host/runtime/elements.h"

namespace host {

struct PngHeader {
    int32_t width = 0;
    int32_t height = 0;
    bool is_png = false;   // the signature and header chunk are there
    bool too_large() const;
};

// Width and height from a PNG file's header chunk.
PngHeader read_png_header(const std::string& path);

// Adds to `into` the size of every <art_dir>/<module>/<id>.png (a size already
// there is kept). A file that is not a PNG, or is larger than the host draws,
// is left out, and so is a missing folder.
void read_art_sizes(const std::string& art_dir, const std::string& module, BitmapSizes& into);

}  // namespace host
