// Feeds arbitrary text to the scenario parser: it never crashes, every error
// names the file, a line of the text and what is wrong, and a scenario it
// accepts keeps its statements in the order of their lines.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "tests/fuzz/fuzz_checks.h"
#include <string_view>

#include "host/scenario/scenario.h"

using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Lines of the text: a last line without its newline counts too.
    const int lines = fuzz::line_count(text);
    const host::scenario::ParseResult r = host::scenario::parse(text, "fuzz.scn");
    require(r.scenario.file == "fuzz.scn");
    for (const host::scenario::Error& e : r.errors) {
        require(e.file == "fuzz.scn" && !e.message.empty());
        require(e.line >= 0 && e.line <= lines);
    }
    if (!r.ok()) return 0;
    int previous = 0;
    for (const host::scenario::Step& s : r.scenario.steps) {
        require(s.line >= previous && s.line >= 1 && s.line <= lines);
        previous = s.line;
        require(std::isfinite(s.seconds) && s.seconds >= 0);
    }
    return 0;
}
