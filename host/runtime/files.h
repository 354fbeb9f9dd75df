// Reading the host's input files safely: whole files with clear errors, and
// the largest bitmaps and windows the host will draw.
#pragma once

#include <cstdint>
#include <string>

namespace host {

// The whole of an input file; throws LoadError ("no such file", "is a folder",
// "cannot open the file") naming the file.
std::string read_input_file(const std::string& path);

// Largest bitmap the host reads: per side and in pixels, so that a header
// claiming an absurd size is refused before anything is allocated.
constexpr int32_t max_bitmap_side = 8192;
constexpr int64_t max_bitmap_pixels = int64_t{4096} * 4096;

// Largest panel window, per side and in pixels (one image of that size is drawn).
constexpr int max_window_side = 8192;
constexpr int64_t max_window_pixels = int64_t{8192} * 4096;

// True for a bitmap size the host does not draw: empty, or beyond the limits above.
bool bitmap_too_large(int32_t width, int32_t height);

// A text from outside, safe to echo in a message: control characters escaped,
// cut to a readable length, in double quotes.
std::string quoted(const std::string& text);

}  // namespace host
