// The display rules every annunciator and lit panel of the module follows:
// a lamp is a dim and a bright image over one spot, chosen by the
// annunciator switch; a lit panel shows its backlit overlay only with power,
// the simulator's panel lighting and its own light switch.
#pragma once

#include <cstdint>

#include "sim/gauges.h"
#include "vexal/frame/display.h"

namespace vexal {

// Positions of the annunciator switch (annun_brightness).
inline constexpr uint8_t brightness_dim = 0;
inline constexpr uint8_t brightness_bright = 1;
inline constexpr uint8_t brightness_test = 2;

// A bus above this many volts powers the panel lighting and the lamps that
// take their power from the buses.
inline constexpr uint8_t powered_bus_volts = 22;

// Either bus is above powered_bus_volts.
bool either_bus_powered();

// Image flags of a lamp's images: transparent, hidden until the lamp rule shows them.
inline constexpr uint32_t lamp_image_flags = IMAGE_USE_TRANSPARENCY | IMAGE_HIDDEN;

// A lamp by the chain indices of its two images.
struct Lamp {
    uint32_t dim;
    uint32_t bright;
};

// How a gauge's lamps read the annunciator switch. The common rule: a lit,
// powered lamp shows dim at DIM, bright at BRIGHT and keeps its images at
// TEST; any other lamp takes the test branch (bright while annun_test is set,
// else dark). Some gauges depart from it in one or more of these ways.
struct LampRule {
    bool lit_keeps_at_test = true;      // false: at TEST even a lit lamp takes the test branch
    bool unlit_takes_test = true;       // false: an unlit, powered lamp at DIM or BRIGHT is dark
    bool test_needs_power = false;      // true: the test branch lights only a powered lamp
    bool keep_dark_at_test = false;     // true: a lit lamp kept at TEST stays dark if both images are
};

inline constexpr LampRule common_lamp_rule{};
// TEST (or no power) puts every lamp on the test branch.
inline constexpr LampRule test_branch_at_test{.lit_keeps_at_test = false};
// As test_branch_at_test, and an unlit lamp stays dark at DIM and BRIGHT.
inline constexpr LampRule dark_unless_lit_or_tested{.lit_keeps_at_test = false, .unlit_takes_test = false};
// As dark_unless_lit_or_tested, and the lamp test needs the lamp's power too.
inline constexpr LampRule powered_test_only{.lit_keeps_at_test = false, .unlit_takes_test = false,
                                            .test_needs_power = true};

// Shows one lamp for this frame by the common rule. A lit, powered lamp
// whose images are both hidden at TEST (power came back while the switch
// was held there) shows bright rather than staying dark, unless the rule
// says keep_dark_at_test.
void show_lamp(ELEMENT_HEADER* root, Lamp lamp, bool lit, bool powered);
// Shows one lamp by `rule`.
void show_lamp(ELEMENT_HEADER* root, Lamp lamp, bool lit, bool powered, const LampRule& rule);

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
