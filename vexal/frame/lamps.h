// The display rules every annunciator and lit panel of the module follows:
// a lamp is a dim and a bright image over one spot, chosen by the
// annunciator switch; a lit panel shows its backlit overlay only with power,
// the simulator's panel lighting and its own light switch.
#pragma once

#include <cstdint>

#include "sim/gauges.h"

namespace vexal {

// Positions of the annunciator switch (annun_brightness).
inline constexpr uint8_t brightness_dim = 0;
inline constexpr uint8_t brightness_bright = 1;
inline constexpr uint8_t brightness_test = 2;

// A bus above this many volts powers the panel lighting and the lamps that
// take their power from the buses.
inline constexpr uint8_t powered_bus_volts = 22;

// A lamp by the chain indices of its two images.
struct Lamp {
    uint32_t dim;
    uint32_t bright;
};

// Shows element `index` when `shown`, hides it otherwise.
void show_element_if(ELEMENT_HEADER* root, uint32_t index, bool shown);

// Shows one lamp for this frame. Lit and powered, it shows its dim image with
// the switch at DIM and its bright one at BRIGHT; otherwise, and at TEST, it
// shows bright while the lamp test runs and nothing when it does not. An
// unpowered lamp shows nothing.
void show_lamp(ELEMENT_HEADER* root, Lamp lamp, bool lit, bool powered);

// Either bus is above powered_bus_volts.
bool buses_powered();
// Shows a lamp that has no test of the annunciator switch: lit, it shows its
// dim image with the switch at DIM and its bright one at BRIGHT or TEST;
// unlit, neither. Whether the lamp has power is part of `lit`.
void show_switched_lamp(ELEMENT_HEADER* root, Lamp lamp, bool lit);

// A panel is backlit when either bus is above powered_bus_volts, the
// simulator draws panel lighting and the panel's own light switch is on.
bool panel_lit(int32_t light_switch);

// States of a three-state switch light (an icon of dark, dim and bright images).
inline constexpr int32_t switch_light_dark = 0;
inline constexpr int32_t switch_light_dim = 1;
inline constexpr int32_t switch_light_bright = 2;

// A switch light's state: dark without power, bright with the annunciator
// switch at TEST; otherwise, while lit, dim or bright as the switch says.
int32_t switch_light(bool lit, bool powered);

}  // namespace vexal
