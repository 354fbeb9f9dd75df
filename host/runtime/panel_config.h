// The panel configuration in the simulator's own format: [WindowNN] sections
// with their size, position and visibility, and the gauges each one places.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace host {

// A problem with an input file: where it is and what is wrong.
struct LoadError : std::runtime_error {
    LoadError(const std::string& file, int line, const std::string& what);
    std::string file;
    int line;            // 0 when the problem is not on one line
    std::string reason;  // what is wrong, without the place
};

struct GaugeConfig {
    std::string module;   // module file name without ".gau"
    std::string gauge;    // gauge name as its header gives it
    int x = 0;
    int y = 0;
    std::optional<int> w; // absent: the gauge's own size
    std::optional<int> h;
    std::string param;
    int line = 0;         // where it was placed, for messages
};

struct WindowConfig {
    int section = 0;      // NN of [WindowNN]
    std::string title;    // from [Window Titles]
    std::string ident;    // defaults to the section number
    int ident_line = 0;   // where ident= was given, for messages (0: the default)
    int size_w = 0;       // size_mm: the window's design size, in panel pixels
    int size_h = 0;
    int position = 0;     // screen position code
    std::optional<double> window_pos_x;  // fraction of the screen
    std::optional<double> window_pos_y;
    bool visible = true;
    std::vector<GaugeConfig> gauges;
};

struct PanelConfig {
    std::string file;
    std::vector<WindowConfig> windows;
};

// Parses the text of a panel configuration; `file` names it in errors.
PanelConfig parse_panel_config(const std::string& text, const std::string& file);
// Reads and parses a panel configuration file.
PanelConfig read_panel_config(const std::string& path);

}  // namespace host
