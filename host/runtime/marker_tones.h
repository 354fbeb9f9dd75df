// The simulator's marker beacon tones: while marker audio is on and the
// aircraft is inside a marker's cone, that marker's keyed tone plays into the
// cockpit mix (outer 400 Hz dashes, middle 1300 Hz dots and dashes, inner
// 3000 Hz dots), as long as the simulator's sound settings let it be heard.
#pragma once

#include <array>
#include <cstdint>

#include "host/sound/mixer.h"

namespace host {

struct MarkerTones {
    std::array<sound::VoiceId, 3> voices{};   // outer, middle, inner; made when first heard
    int sounding = 0;                          // MARKER_BEACON_STATE of the tone playing, 0: none
};

// Plays the tone of `marker` (MARKER_BEACON_STATE: 0 none, 1 outer, 2 middle,
// 3 inner) and stops any other; true when what sounds changed.
bool sound_marker(MarkerTones& t, int marker);

// The tone's name for the trace and scenarios: "outer", "middle", "inner" or "none".
const char* marker_tone_name(int marker);

}  // namespace host
