// Scripted flights: a small line-based language that sets up a panel, moves
// time on, acts on the aircraft and the gauges, and states what a pilot
// should see and hear. docs/scenarios.md describes every statement.
//
// The parser does no I/O: it turns text into a Scenario, or into errors that
// name the file, the line and what is wrong.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host::scenario {

enum class Button { left, right };

// An element of a placed gauge: the gauge's name, which of its placements
// (from 1, `NAME#N`) and the element's index in its chain.
struct ElementRef {
    std::string gauge;
    uint32_t index = 0;
    uint32_t placement = 1;
};

// A compared value: a number, or a kept value plus a number.
struct Operand {
    std::string kept;                     // empty: just `offset`
    double offset = 0;
};

enum class Compare { eq, ne, lt, le, gt, ge };

struct Condition {
    enum class Kind {
        shown,           // the element is not hidden
        hidden,
        text,            // a string element shows exactly `text`
        needle,          // a needle's value
        angle,           // a needle's angle, degrees clockwise
        icon,            // an icon's state
        image_x,         // a moving image's value along x
        image_y,
        slider_x,        // a slider's displacement along x, pixels
        slider_y,
        variable,        // a simulator variable
        named,           // a named variable
        sound_started,   // a start of the sound since `since`
        sound_not_started,
        sound_playing,
        sound_stopped,   // not playing
        event_sent,      // the key event (with `event_value`, if given) since `since`
        event_not_sent,
        // Added later; kept after the first ones so that their numbers stay.
        text_starts,     // a string element's text begins with `text`
        text_matches,    // a string element's text matches the pattern `text` (* and ?)
        sprite_x,        // a sprite's offsets in pixels and its rotation in degrees
        sprite_y,
        sprite_rotation,
        aircraft_variable,  // an aircraft variable read by number (`token` holds the number)
        sound_looping,   // playing, looping
        event_before,    // `name` was first sent before `other` was first sent, since `since`
        position,        // the aircraft's place (`name`: east, north, along, right), metres
        marker_tone,     // the marker tone sounding is `name` (outer, middle, inner or none)
    } kind = Kind::shown;
    ElementRef element;
    std::string name;                     // variable, named variable, sound or event name
    uint32_t token = 0;                   // variable token, event number
    std::string text;
    Compare op = Compare::eq;
    double value = 0;
    double tolerance = 0;                 // for eq and ne
    std::optional<uint32_t> event_value;
    std::string since;                    // a mark or checkpoint; empty: since the run began
    std::string source;                   // the condition as written, for messages
    // What the value is compared with: `value` alone, or these (one of them, for `or`).
    std::vector<Operand> operands;
    std::optional<uint64_t> times;        // started or sent exactly this many times
    std::string sound_file;               // sounds: the sound-table file name ("2500") or the APU module's sound
    bool apu_sound = false;               // an APU module sound (its audio buffers), not the sound library
    std::string other;                    // event_before: the second event
    uint32_t other_token = 0;
    std::optional<uint32_t> other_value;
};

struct Step {
    enum class Kind {
        at,          // wait until `seconds` after the start
        after,       // wait `seconds`
        frames,      // wait `count` frames
        set,         // write a variable once
        hold,        // keep a variable at a value
        unhold,      // let the model move it again
        ramp,        // move a held variable to `value` over `seconds`
        event,       // send a key event
        click,       // press and release at gauge pixels
        press,       // press and keep the button down
        drag,        // move the pressed mouse to gauge pixels of the pressed gauge
        release,     // release the mouse button
        open,        // open a window by ident
        close,
        setting,     // a simulator setting on or off
        fail,        // activate a failure key
        repair,
        snapshot,    // pictures of every open window
        checkpoint,  // a row of the checkpoint table, a mark and a snapshot
        mark,        // a point that `since` can name
        until,       // wait for a condition
        expect,      // check a condition now
        // Added later; kept after the first ones so that their numbers stay.
        set_named,   // write a named variable (`name`) once
        set_aircraft,// write an aircraft variable read by number (`token`)
        keep,        // keep the condition's observed value under `name`
        repeat,      // run the steps up to the matching end `count` times, or until `condition`
        end,         // end of a repeat
        service,     // send service `count` to one placed gauge
        kill,        // kill one placed gauge
        trim,        // the simulator's internal trim set on its own (`value`), or following (`on`)
    } kind = Kind::at;
    int line = 0;
    double seconds = 0;
    uint64_t count = 0;
    uint32_t token = 0;                  // variable token, event number, failure key
    double value = 0;
    uint32_t event_value = 0;
    std::string gauge;
    uint32_t placement = 1;              // which placement of `gauge`, from 1
    int x = 0, y = 0;
    Button button = Button::left;
    std::optional<uint32_t> flags;       // click and press: the mouse flag word given
    bool in_frames = false;              // until, repeat until: the limit is `count` frames, not `seconds`
    size_t end = 0;                      // repeat: index of its end step; end: index of its repeat
    std::string name;                    // window ident, setting, snapshot, checkpoint or mark name
    bool on = false;
    Condition condition;
};

struct GaugePlacement {
    int line = 0;
    std::string module;
    std::string gauge;
    std::string window;                  // ident; empty: the first window
};

struct WindowSetup {
    int line = 0;
    std::string ident;
    bool open = true;
};

struct Scenario {
    std::string file;
    std::string panel;                   // panel configuration as written; empty: the default panel
    int panel_line = 0;
    std::string world;                   // world file as written; empty: the default world
    int world_line = 0;
    std::vector<WindowSetup> windows;    // with `place`: the windows to make
    std::vector<GaugePlacement> placements;
    std::vector<Step> steps;
};

struct Error {
    std::string file;
    int line = 0;
    std::string message;
    std::string text() const;            // "FILE:LINE: MESSAGE"
};

struct ParseResult {
    Scenario scenario;
    std::vector<Error> errors;
    bool ok() const { return errors.empty(); }
};

// Parses a scenario; `file` is only used in the errors and kept in the result.
ParseResult parse(std::string_view text, const std::string& file);

// The simulator settings a `setting` statement can change, by name.
// "flight-model" is the host aircraft's flight model, on when a run begins;
// the engine model, flap travel, clock and event effects are on too, "models"
// turns all five on or off, and "internal-trim" takes a value or "follow".
inline constexpr const char* setting_names[] = {"sound",      "cockpit-sound", "muted",         "panel-unlit",
                                                "sim-state",  "flight-model",  "engine-model",  "flap-travel",
                                                "clock",      "event-effects", "models",        "internal-trim"};

const char* compare_text(Compare op);

}  // namespace host::scenario
