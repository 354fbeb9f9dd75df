// Multi-position switches: one step per click between their end positions,
// and the return counter of a spring-loaded position.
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
