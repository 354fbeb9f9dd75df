// One click on a multi-position switch or a thumbwheel: the arithmetic the
// up and down areas of many panels share.
#pragma once

#include <cstdint>

namespace vexal {

// One position down, stopping at `first`.
template <class T>
void switch_down(T& position, T first = 0) {
    if (position > first) --position;
}

// One position up, stopping at `last`.
template <class T>
void switch_up(T& position, T last) {
    if (position < last) ++position;
}

// A wheel of digits 0..last that turns round: 0 down gives last, last up gives 0.
// A value past the wheel is taken as its last digit.
template <class T>
void wheel_down(T& digit, T last) {
    digit = digit == 0 || digit > last ? last : static_cast<T>(digit - 1);
}

template <class T>
void wheel_up(T& digit, T last) {
    digit = digit >= last ? 0 : static_cast<T>(digit + 1);
}

}  // namespace vexal
