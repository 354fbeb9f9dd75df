// Feeds arbitrary text to the recording reader and replays what it accepts:
// it either throws LoadError naming the file and a line of the text, or gives
// changes in frame order that replay onto an aircraft without a fault.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/fuzz/fuzz_checks.h"

#include "host/aircraft/recording.h"
#include "host/runtime/panel_config.h"

using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int lines = fuzz::line_count(text);
    host::Replay r;
    try {
        r = host::parse_recording(text, "fuzz.jsonl");
    } catch (const host::LoadError& e) {
        require(e.file == "fuzz.jsonl" && e.line >= 1 && e.line <= lines);
        return 0;
    }
    for (size_t i = 0; i < r.changes.size(); ++i) {
        require(r.changes[i].index < host::recorded_values);
        require(i == 0 || r.changes[i - 1].frame <= r.changes[i].frame);
    }
    host::Aircraft a;
    for (int f = 0; f < 4; ++f) host::step_replay(r, a);
    return 0;
}
