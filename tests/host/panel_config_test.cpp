/*
 * Checks the panel configuration parser on text held in memory. One good sample covers the
 * accepted forms and the defaults, and a table of faulty texts covers the errors, each of which
 * has to arrive as a LoadError with the file, the line and a message. Only the last test goes
 * through read_panel_config and the file system.
 */
#include <gtest/gtest.h>

#include "host/runtime/panel_config.h"

namespace {

using host::LoadError;
using host::parse_panel_config;

// The sample mixes the accepted forms: comments on their own line and after a value, gauges with
// and without a size, an extra parameter, and both ! and . between module and gauge. Window02 is
// left out on purpose of the count, so Window03 must not be read.
const char* const good = R"([Window Titles]
Window00=Main Panel
Window01=Radio

// A comment line
[Window00]
size_mm=1024,768
window_pos=0.0,0.25
visible=1
ident=MAIN_PANEL
gauge00=Vexal!asi, 10, 20          // trailing comment
gauge01=Vexal!adi, 30, 40, 200, 150
gauge02=quorin_apu!Quorin Jet Auxiliary Power Unit, 0, 500, 428, 110, extra
gauge03=Sarrow.TAS, 5, 6

[Window01]
size_mm=660,1024
position=7
visible=0
gauge00=Vexal!radio1,0,0

[Window03]
size_mm=10,10
gauge00=Vexal!never, 0, 0
)";

TEST(PanelConfig, ReadsWindowsAndGauges) {
    const host::PanelConfig c = parse_panel_config(good, "panel.cfg");
    // Has to stop the test on failure, since both windows are indexed below.
    ASSERT_EQ(c.windows.size(), 2u) << "reading stops at the first missing window number";
    const host::WindowConfig& main = c.windows[0];
    EXPECT_EQ(main.title, "Main Panel");
    EXPECT_EQ(main.ident, "MAIN_PANEL");
    EXPECT_EQ(main.size_w, 1024);
    EXPECT_EQ(main.size_h, 768);
    EXPECT_TRUE(main.visible);
    EXPECT_DOUBLE_EQ(*main.window_pos_y, 0.25);
    ASSERT_EQ(main.gauges.size(), 4u);
    EXPECT_EQ(main.gauges[0].module, "Vexal");
    EXPECT_EQ(main.gauges[0].gauge, "asi");
    EXPECT_EQ(main.gauges[0].x, 10);
    EXPECT_EQ(main.gauges[0].y, 20);
    // A gauge line without a size leaves the optional empty rather than 0.
    EXPECT_FALSE(main.gauges[0].w.has_value());
    EXPECT_EQ(*main.gauges[1].w, 200);
    EXPECT_EQ(*main.gauges[1].h, 150);
    EXPECT_EQ(main.gauges[2].gauge, "Quorin Jet Auxiliary Power Unit");
    // What follows the height is kept as the parameter text, without the space before it.
    EXPECT_EQ(main.gauges[2].param, "extra");
    EXPECT_EQ(main.gauges[3].module, "Sarrow");
    EXPECT_EQ(main.gauges[3].gauge, "TAS");
    const host::WindowConfig& radio = c.windows[1];
    EXPECT_EQ(radio.ident, "1") << "ident defaults to the window number";
    EXPECT_FALSE(radio.visible);
    EXPECT_EQ(radio.position, 7);
}

TEST(PanelConfig, ErrorsNameTheFileAndLine) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    } cases[] = {
        {"[Window00]\nsize_mm=10,10\ngauge00=Vexal!asi, 1\n", 3, "Module!gauge, x, y"},
        {"[Window00]\nsize_mm=10,10\ngauge00=asi, 1, 2\n", 3, "not of the form"},
        {"[Window00]\nsize_mm=10,10\ngauge00=Vexal!asi, x, 2\n", 3, "whole number"},
        {"[Window00]\nsize_mm=10,10\ngauge00=Vexal!asi, 1, 2, 30\n", 3, "height"},
        {"[Window00]\nsize_mm=10,10\ngauge00=Vexal!asi, 1, 2, 0, 5\n", 3, "above 0"},
        {"[Window00]\nsize_mm=ten,10\n", 2, "size_mm"},
        {"[Window00]\nsize_mm=10\n", 2, "two numbers"},
        {"[Window00\nsize_mm=10,10\n", 1, "closing ]"},
        {"[Window00]\nsize_mm=10,10\njunk line\n", 3, "key=value"},
        {"[Window00]\nsize_mm=10,10\n[Window00]\n", 3, "twice"},
        {"[Window00]\nvisible=1\n", 1, "no size_mm"},
        {"[Window00]\nsize_mm=10,10\nwindow_pos=0.5\n", 3, "window_pos"},
        {"[Window00]\nsize_mm=10,10\nvisible=yes\n", 3, "visible"},
    };
    for (const Case& c : cases) {
        try {
            parse_panel_config(c.text, "bad.cfg");
            // Reached only when the parser accepts the text, since an error jumps straight to the
            // handler.
            ADD_FAILURE() << "no error for:\n" << c.text;
        } catch (const LoadError& e) {
            EXPECT_EQ(e.file, "bad.cfg");
            EXPECT_EQ(e.line, c.line) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            // rfind with position 0 can match only at the very start, so the message has to begin
            // with the file and line, as in "bad.cfg:3: ".
            EXPECT_EQ(std::string(e.what()).rfind("bad.cfg:" + std::to_string(c.line) + ": ", 0), 0u) << e.what();
        }
    }
}

TEST(PanelConfig, NoMainWindowIsAnError) {
    // Numbering starts at 0, so a file with only Window01 has no window to read, the same as an
    // empty text.
    EXPECT_THROW(parse_panel_config("[Window01]\nsize_mm=1,1\n", "x.cfg"), LoadError);
    EXPECT_THROW(parse_panel_config("", "x.cfg"), LoadError);
}

TEST(PanelConfig, MissingFileIsAnError) {
    EXPECT_THROW(host::read_panel_config("/nonexistent/panel.cfg"), LoadError);
}

}  // namespace
