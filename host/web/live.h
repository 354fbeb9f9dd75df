// The live cockpit's frame thread: runs the panel in real time, applies
// what pages sent between frames, and sends every page what each frame
// changed.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>

#include "host/runtime/host.h"
#include "host/scenario/scenario.h"
#include "host/web/server.h"

namespace host::web {

struct LiveOptions {
    bool allow_poke = false;
    double speed = 1;                   // times real time
    std::function<bool()> stop;         // asked before every frame
    uint64_t frames = 0;                // stop after this many; 0: run until stopped
    std::ostream* log = nullptr;        // scenario failures, closed connections
    std::map<int, std::pair<double, double>> positions;   // window places on the screen, by section
};

// What a live run measured.
struct LiveStats {
    uint64_t frames = 0;
    uint64_t late_frames = 0;           // frames that began more than a frame late
    uint64_t bytes = 0;                 // frame messages, in bytes
    double message_seconds = 0;         // time making frame messages
    uint64_t closed_for_errors = 0;     // connections closed for a bad message
};

// Runs the panel `h` (loaded, not yet started) live until stopped; with a
// scenario (already checked against the panel) the scripted flight runs
// first and the panel runs on after it, else the pages fly the aircraft.
LiveStats run_live(Host& h, Server& server, const LiveOptions& options, const scenario::Scenario* script);

// The frame thread's work between and after frames, on its own for tests:
// apply what pages sent, then send what a frame changed.
class Live {
public:
    Live(Host& h, Server& server, const LiveOptions& options, bool controls);
    ~Live();
    Live(const Live&) = delete;
    Live& operator=(const Live&) = delete;

    void between_frames();              // apply what pages sent since the last call
    void after_frame();                 // send the frame's changes and sounds
    const LiveStats& stats() const { return stats_; }

private:
    struct State;
    std::unique_ptr<State> state_;
    LiveStats stats_;
};

}  // namespace host::web
