// The true-airspeed gauge's one piece of state.
#pragma once

namespace sarrow {

// The last computed true airspeed, knots; 0 at load and whenever the
// computation gives a negative or no value.
extern double true_airspeed;

}  // namespace sarrow
