// Display helpers shared by the gauges: element visibility by chain index,
// packed-decimal conversion and drum digits.
#pragma once

#include <cstdint>

#include "sim/gauges.h"

namespace vexal {

// Sets `flags` in element `index` of the chain that starts at `root`
// (0 is the root itself); an index past the end changes nothing.
void hide_element(ELEMENT_HEADER* root, uint32_t index, uint32_t flags = IMAGE_HIDDEN);
// Clears `flags` in element `index`, as hide_element finds it.
void show_element(ELEMENT_HEADER* root, uint32_t index, uint32_t flags = IMAGE_HIDDEN);
// Shows element `index` when `shown`, hides it otherwise.
void show_element_if(ELEMENT_HEADER* root, uint32_t index, bool shown);
// Whether element `index` carries the hidden flag; an index past the end reads hidden.
bool element_hidden(ELEMENT_HEADER* root, uint32_t index);

// Truncates toward zero into the 32-bit range; not-a-number reads 0.
int32_t to_int32(double v);

// Reads the base-`from` digits of `value` as base-`to` digits:
// (1234, 10, 16) gives 0x1234, (0x1234, 16, 10) gives 1234.
uint32_t convert_digits(uint32_t value, uint32_t from, uint32_t to);

// One decimal digit of a drum value, truncated, never rounded.
int32_t digit_thousands(double value);
int32_t digit_hundreds(double value);
int32_t digit_tens(double value);
int32_t digit_units(double value);
int32_t digit_tenths(double value);
int32_t digit_hundredths(double value);
// The value in ten-thousands, truncated toward zero.
int32_t ten_thousands(double value);

// A simulator value truncated toward zero, held in the 32-bit range;
// not-a-number reads 0.
int32_t truncate_int32(double value);

}  // namespace vexal
