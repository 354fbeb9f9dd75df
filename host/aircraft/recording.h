// Flight recording and replay: every simulator variable that changed, each
// frame, as JSON Lines ({"frame":F,"name":"ALTITUDE","value":1500.5}), and
// such a recording fed back in place of the aircraft model so that a flight
// runs through the panel again. The aircraft's position over the ground goes
// along as `position_east` and `position_north` (metres).
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "host/aircraft/aircraft.h"

namespace host {

// Values a recording carries: every variable by token, then the position.
inline constexpr uint32_t recorded_position_east = max_token;
inline constexpr uint32_t recorded_position_north = max_token + 1;
inline constexpr uint32_t recorded_values = max_token + 2;
using RecordedState = std::array<double, recorded_values>;

struct Recorder {
    std::ostream* out = nullptr;
    RecordedState last{};          // what the file says so far (all 0 before the first frame)
};

// Writes a line for every value that differs from what the recording last said.
void record_frame(Recorder& r, const Aircraft& a);

struct RecordedChange {
    uint64_t frame;
    uint32_t index;                // token, or recorded_position_east / _north
    double value;
};

struct Replay {
    std::string file;
    std::vector<RecordedChange> changes;   // in frame order
    size_t next = 0;               // first change not yet applied
    RecordedState state{};
    uint64_t last_frame() const { return changes.empty() ? 0 : changes.back().frame; }
};

// Parses a recording; throws LoadError (FILE:LINE: what is wrong).
Replay parse_recording(const std::string& text, const std::string& file);
Replay read_recording(const std::string& path);

// One frame in place of the aircraft model: the clock counts on and every
// variable and the position take the recording's values for the frame.
void step_replay(Replay& r, Aircraft& a);

// A recorded value's name: the variable's catalog name, its token number
// when it has none, or the position's.
std::string recorded_name(uint32_t index);

}  // namespace host
