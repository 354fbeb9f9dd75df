// Multi-position switches and thumbwheels: one step per click between a
// switch's end positions, a wheel's digits that turn round, and the return
// counter of a spring-loaded position.
#pragma once

#include <type_traits>

namespace vexal {

// Moves the switch one position up, not past `last`; true when it moved.
template <class T>
bool step_switch_up(T& position, std::type_identity_t<T> last) {
    if (position >= last) return false;
    ++position;
    return true;
}

// Moves the switch one position down, not past `first`; true when it moved.
template <class T>
bool step_switch_down(T& position, std::type_identity_t<T> first = 0) {
    if (position <= first) return false;
    --position;
    return true;
}

// A wheel of digits 0..last that turns round: 0 down gives last. A value past
// the wheel is taken as its last digit.
template <class T>
void step_wheel_down(T& digit, std::type_identity_t<T> last) {
    digit = digit == 0 || digit > last ? last : static_cast<T>(digit - 1);
}

// The same wheel turned up: last up gives 0.
template <class T>
void step_wheel_up(T& digit, std::type_identity_t<T> last) {
    digit = digit >= last ? 0 : static_cast<T>(digit + 1);
}

// A spring-loaded position's frame counter: a click restarts it at 0, each
// frame counts it up until `stop`. True on the frame it reaches `release`,
// when the switch returns.
template <class T>
bool spring_back_frame(T& counter, std::type_identity_t<T> release, std::type_identity_t<T> stop) {
    if (counter >= stop) return false;
    ++counter;
    return counter == release;
}

}  // namespace vexal
