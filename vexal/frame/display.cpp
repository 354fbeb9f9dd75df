#include "vexal/frame/display.h"

#include <cmath>
#include <cstddef>
#include <limits>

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

// The elements of every chain by index, so that the many shows and hides of
// every frame do not walk the chains again. Element chains are the gauges'
// static records: a chain never changes while its root is in use. A chain is
// walked once, on its first use, into a fixed pool (no allocation); a chain
// that no longer fits is walked on every call. A gauge mostly shows and
// hides its own elements in a row, so the chain used last is kept at hand.
struct CachedChain {
    const ELEMENT_HEADER* root = nullptr;
    uint32_t first = 0;   // its elements in cached_elements
    uint32_t length = 0;
};

constexpr size_t chain_slots = 512;          // a power of two, well above the module's gauge count
constexpr size_t element_pool_size = 16384;  // every element of every gauge, with room to spare
constexpr uint32_t longest_chain = 4096;     // a chain is not walked further

CachedChain cached_chains[chain_slots];
size_t cached_chain_count = 0;
ELEMENT_HEADER* cached_elements[element_pool_size];
uint32_t cached_element_count = 0;
const CachedChain* last_chain = nullptr;

ELEMENT_HEADER* next_of(const ELEMENT_HEADER* e) { return e->next_element ? e->next_element[0] : nullptr; }

ELEMENT_HEADER* walk(ELEMENT_HEADER* root, uint32_t index) {
    ELEMENT_HEADER* e = root;
    for (uint32_t i = 0; i < index && e; ++i) e = next_of(e);
    return e;
}

// The root's cached chain, cached now if it is new and fits; null if it does not.
const CachedChain* cached_chain(ELEMENT_HEADER* root) {
    size_t slot = (reinterpret_cast<uintptr_t>(root) >> 4) & (chain_slots - 1);
    for (; cached_chains[slot].root; slot = (slot + 1) & (chain_slots - 1))
        if (cached_chains[slot].root == root) return &cached_chains[slot];
    if (cached_chain_count + 1 >= chain_slots) return nullptr;  // keeps a free slot to end every search
    uint32_t length = 0;
    for (const ELEMENT_HEADER* e = root; e && length < longest_chain; e = next_of(e)) ++length;
    if (length > element_pool_size - cached_element_count) return nullptr;
    CachedChain& c = cached_chains[slot];
    c.first = cached_element_count;
    c.length = length;
    ELEMENT_HEADER* e = root;
    for (uint32_t i = 0; i < length; ++i, e = next_of(e)) cached_elements[c.first + i] = e;
    cached_element_count += length;
    ++cached_chain_count;
    c.root = root;
    return &c;
}

// element_at when the chain is not at hand.
[[gnu::noinline]] ELEMENT_HEADER* find_element(ELEMENT_HEADER* root, uint32_t index) {
    if (!root) return nullptr;
    const CachedChain* c = cached_chain(root);
    if (!c) return walk(root, index);
    last_chain = c;
    return index < c->length ? cached_elements[c->first + index] : nullptr;
}

inline ELEMENT_HEADER* element_at(ELEMENT_HEADER* root, uint32_t index) {
    if (last_chain && last_chain->root == root)
        return index < last_chain->length ? cached_elements[last_chain->first + index] : nullptr;
    return find_element(root, index);
}

int32_t digit(double scaled) {
    if (!std::isfinite(scaled)) return 0;
    const double fraction = scaled - std::trunc(scaled);
    return to_int32(fraction * 10.0);
}

}  // namespace

int32_t to_int32(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(std::trunc(v));
}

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
