// The aircraft's electrical "on" variables, which the gauge modules of a
// panel register by name and the APU module writes: 32-bit integers, 1 while
// a source supplies the bus.
#pragma once

#include <cstdint>

namespace host {

class Host;

inline constexpr int electrical_name_count = 33;
extern const char* const electrical_names[electrical_name_count];

// Registers the 33 variables with the host, each 0.
void register_electrical_names(Host& host);

}  // namespace host
