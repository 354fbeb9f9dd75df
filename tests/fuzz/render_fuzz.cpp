// Draws random draw lists with the renderer: every element kind, positions,
// offsets, angles and scales anywhere up to the integer limits (and NaN and
// infinities), texts of any bytes. Nothing may crash or trip a sanitizer.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "host/render/render.h"

namespace {

// Reads the fuzzer's bytes as numbers, zeros once they run out.
struct Bytes {
    const uint8_t* data;
    size_t size;
    // Stays at or below size, so the subtraction in take cannot wrap.
    size_t at = 0;

    // A value the input cuts short keeps zeros in its remaining bytes: with three bytes left, a
    // four-byte take copies those three, and later takes give 0.
    template <typename T>
    T take() {
        T v{};
        const size_t n = std::min(sizeof v, size - at);
        std::memcpy(&v, data + at, n);
        at += n;
        return v;
    }
    // Remainders 0 and 1 land within 255 of the upper or lower limit; 2 and 3 give a signed 16-bit
    // value. Once the input has run out the selector reads as 0, so the result is the largest
    // int32_t.
    int32_t coordinate() {
        switch (take<uint8_t>() % 4) {
            case 0: return std::numeric_limits<int32_t>::max() - take<uint8_t>();
            case 1: return std::numeric_limits<int32_t>::min() + take<uint8_t>();
            default: return take<int16_t>();
        }
    }
    // Remainders 4 and 5 give eighths from -4096 to 4095.875, and 3 takes eight raw bytes, which
    // can form any double. Past the end of the input the result is NaN.
    double real() {
        switch (take<uint8_t>() % 6) {
            case 0: return std::numeric_limits<double>::quiet_NaN();
            case 1: return std::numeric_limits<double>::infinity();
            case 2: return -std::numeric_limits<double>::infinity();
            case 3: return take<double>();
            default: return take<int16_t>() / 8.0;
        }
    }
};

constexpr uint32_t element_types[] = {ELEMENT_TYPE_STATIC_IMAGE, ELEMENT_TYPE_NEEDLE,       ELEMENT_TYPE_STRING,
                                      ELEMENT_TYPE_SLIDER,       ELEMENT_TYPE_ICON,         ELEMENT_TYPE_MOVING_IMAGE,
                                      ELEMENT_TYPE_SPRITE};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const host::Image images[] = {host::make_image(1, 1, 0xFF102030), host::make_image(17, 5, 0x80FF0000),
                                         host::make_image(64, 64, 0xFF00FF00)};
    // Shared by all text items of an input, so its fields are set before the first item is built.
    static ELEMENT_STRING record{};
    Bytes in{data, size};
    const PIXPOINT gauge_size{in.take<uint8_t>() % 200, in.take<uint8_t>() % 200};   // the host bounds real sizes
    const int fonts = in.take<uint8_t>() % 3;
    record.font_name = fonts == 0 ? nullptr : fonts == 1 ? "Arial" : "no such font";
    // Braced lists are evaluated left to right, so the same input gives the same values with every
    // compiler.
    record.box = {in.coordinate(), in.coordinate()};
    record.fore_color = {in.take<uint8_t>(), in.take<uint8_t>(), in.take<uint8_t>()};
    record.back_color = {in.take<uint8_t>(), in.take<uint8_t>(), in.take<uint8_t>()};
    record.string_flags = in.take<uint32_t>();

    host::DrawList draw;
    const size_t items = in.take<uint8_t>() % 12;
    for (size_t i = 0; i < items; ++i) {
        host::DrawItem d;
        d.type = element_types[in.take<uint8_t>() % std::size(element_types)];
        d.bitmap = in.take<uint8_t>() % 4;   // 0..2 an image, 3 none
        d.mask = in.take<uint8_t>() % 4;
        d.at = {in.coordinate(), in.coordinate()};
        d.pivot = {in.coordinate(), in.coordinate()};
        d.flags = in.take<uint32_t>();
        d.angle = in.real();
        d.offset_x = in.real();
        d.offset_y = in.real();
        d.center = {in.coordinate(), in.coordinate()};
        d.scale_x = in.real();
        d.scale_y = in.real();
        if (d.type == ELEMENT_TYPE_STRING) {
            d.text = &record;
            const size_t length = in.take<uint8_t>() % 40;
            // The start is taken before the bytes are appended, as an offset into the text all
            // items share: after a first text of 5 bytes the next begins at 5. A pointer could
            // dangle when the string grows.
            d.text_begin = static_cast<uint32_t>(draw.text.size());
            for (size_t c = 0; c < length; ++c) draw.text += static_cast<char>(in.take<uint8_t>());
            d.text_size = static_cast<uint32_t>(length);
        }
        draw.items.push_back(d);
    }
    // Bitmap 3 gets null here, so the renderer also meets items whose image or mask is missing.
    const host::BitmapLookup lookup = [](uint32_t bitmap) -> const host::Image* {
        return bitmap < std::size(images) ? &images[bitmap] : nullptr;
    };
    const host::Image image = host::render_gauge(draw, gauge_size, lookup);
    if (image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) __builtin_trap();
    return 0;
}
