// The live cockpit's protocol: what a page may send, parsed and checked
// against the panel it talks to. No I/O and no host here, so that tests and
// the fuzzer drive it directly.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host::web {

// Raised when a message changes shape; the page checks it in the first message.
inline constexpr int protocol_version = 1;
// Longest message a page may send; longer ones close the connection.
inline constexpr size_t max_client_message_bytes = 1024;
// How far past its gauge a drag may follow the mouse, in gauge pixels.
inline constexpr int max_drag_reach = 4096;

// What the checks need of the panel: the sizes of the placed gauges (by
// placement) and how many windows there are.
struct PanelShape {
    struct Gauge {
        int width = 0;
        int height = 0;
    };
    std::vector<Gauge> gauges;
    size_t windows = 0;
};

// The flying controls a page holds down, by name.
enum class Control { pitch_down, pitch_up, roll_left, roll_right, brakes };

struct Command {
    enum Kind {
        press,      // gauge, x, y, right
        move,       // gauge, x, y (may lie outside the gauge: drags follow the mouse)
        release,
        window,     // window, open
        control,    // control, down
        poke,       // variable, value
        variables,  // a list of the simulator variables and their values, please
    } kind = release;
    size_t gauge = 0;
    int x = 0;
    int y = 0;
    bool right = false;
    size_t window_index = 0;
    bool open = false;
    Control control_name = Control::brakes;
    bool down = false;
    std::string variable;
    double value = 0;
};

struct ParseResult {
    bool ok = false;
    Command command;
    std::string error;   // why not, for the close reason
};

// Parses one message of a page. `allow_poke` is whether variable writes are allowed.
ParseResult parse_client_message(std::string_view text, const PanelShape& shape, bool allow_poke);

// The name a page uses for a control, and back.
const char* control_name(Control c);
bool find_control(std::string_view name, Control& out);

}  // namespace host::web
