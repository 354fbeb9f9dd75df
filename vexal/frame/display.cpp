#include "vexal/frame/display.h"

#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

namespace vexal {

namespace {

// Each scale is a power of ten enlarged a little, so that a value exactly on a
// digit boundary (2000, 300) gives that digit and not the one below it.
constexpr double thousands_scale = 0.0001001;
constexpr double hundreds_scale = 0.0010001;
constexpr double tens_scale = 0.0100001;
constexpr double units_scale = 0.1000001;
constexpr double tenths_scale = 1.0;
constexpr double hundredths_scale = 10.0;
// Added to the scaled value of the fractional digits, where a setting such as
// 28.02 is stored just below its decimal value.
constexpr double fraction_nudge = 1e-9;

// The elements of every walked chain by index, as far as it was walked, so
// that the many shows and hides of every frame do not walk the chains again.
// Element chains are the gauges' static records: a chain never changes while
// its root is in use. A gauge mostly shows and hides its own elements in a
// row, so the chain used last is kept at hand.
std::unordered_map<const ELEMENT_HEADER*, std::vector<ELEMENT_HEADER*>> walked_chains;
const ELEMENT_HEADER* last_root = nullptr;
std::vector<ELEMENT_HEADER*>* last_walked = nullptr;

// element_at when the element is not at hand: finds the root's chain and walks it further.
[[gnu::noinline]] ELEMENT_HEADER* walk_to(ELEMENT_HEADER* root, uint32_t index) {
    if (!root) return nullptr;
    if (root != last_root) {
        last_root = root;
        last_walked = &walked_chains[root];
        if (last_walked->empty()) last_walked->push_back(root);
    }
    std::vector<ELEMENT_HEADER*>& walked = *last_walked;
    while (walked.size() <= index) {
        const ELEMENT_HEADER* last = walked.back();
        ELEMENT_HEADER* next = last->next_element ? last->next_element[0] : nullptr;
        if (!next) return nullptr;
        walked.push_back(next);
    }
    return walked[index];
}

inline ELEMENT_HEADER* element_at(ELEMENT_HEADER* root, uint32_t index) {
    if (root && root == last_root && index < last_walked->size()) return (*last_walked)[index];
    return walk_to(root, index);
}

// Truncates toward zero into the 32-bit range; not-a-number reads 0.
int32_t to_int32(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(std::trunc(v));
}

int32_t digit(double scaled) {
    if (!std::isfinite(scaled)) return 0;
    const double fraction = scaled - std::trunc(scaled);
    return to_int32(fraction * 10.0);
}

}  // namespace

void hide_element(ELEMENT_HEADER* root, uint32_t index, uint32_t flags) {
    if (ELEMENT_HEADER* e = element_at(root, index)) e->image_flags |= flags;
}

void show_element(ELEMENT_HEADER* root, uint32_t index, uint32_t flags) {
    if (ELEMENT_HEADER* e = element_at(root, index)) e->image_flags &= ~flags;
}

void show_element_if(ELEMENT_HEADER* root, uint32_t index, bool shown) {
    if (shown)
        show_element(root, index);
    else
        hide_element(root, index);
}

bool element_hidden(ELEMENT_HEADER* root, uint32_t index) {
    const ELEMENT_HEADER* e = element_at(root, index);
    return !e || (e->image_flags & IMAGE_HIDDEN) != 0;
}

uint32_t convert_digits(uint32_t value, uint32_t from, uint32_t to) {
    if (from < 2) return value;  // no digits to read in base 0 or 1
    uint32_t result = 0;
    uint32_t place = 1;
    while (value != 0) {
        result += (value % from) * place;
        value /= from;
        place *= to;
    }
    return result;
}

int32_t digit_thousands(double value) { return digit(value * thousands_scale); }
int32_t digit_hundreds(double value) { return digit(value * hundreds_scale); }
int32_t digit_tens(double value) { return digit(value * tens_scale); }
int32_t digit_units(double value) { return digit(value * units_scale); }
int32_t digit_tenths(double value) { return digit(value * tenths_scale + fraction_nudge); }
int32_t digit_hundredths(double value) { return digit(value * hundredths_scale + fraction_nudge); }
int32_t ten_thousands(double value) { return to_int32(value * thousands_scale); }
int32_t truncate_int32(double value) { return to_int32(value); }

}  // namespace vexal
