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

// An element of a placed gauge: the gauge's name and the element's index in its chain.
struct ElementRef {
    std::string gauge;
    uint32_t index = 0;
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
        sprite_x,        // a sprite's displacement in its own (turned) frame, pixels
        sprite_y,
        sprite_angle,    // a sprite's turn, degrees counter-clockwise
        variable,        // a simulator variable
        named,           // a named variable
        sound_started,   // a start of the sound since `since`
        sound_not_started,
        sound_playing,
        sound_stopped,   // not playing
        event_sent,      // the key event (with `event_value`, if given) since `since`
        event_not_sent,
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
    } kind = Kind::at;
    int line = 0;
    double seconds = 0;
    uint64_t count = 0;
    uint32_t token = 0;                  // variable token, event number, failure key
    double value = 0;
    uint32_t event_value = 0;
    std::string gauge;
    int x = 0, y = 0;
    Button button = Button::left;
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
// "flight-model" is the host aircraft's flight model, on when a run begins.
inline constexpr const char* setting_names[] = {"sound", "cockpit-sound", "muted", "panel-unlit", "sim-state", "flight-model"};

const char* compare_text(Compare op);

}  // namespace host::scenario
