// Feeds arbitrary text to the world file parser: it either throws LoadError
// naming the file and a line of the text, or returns a world whose navaids
// have a range above 0 and whose ILS and markers stand on a runway.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/fuzz/fuzz_checks.h"

#include "host/aircraft/navigation.h"
#include "host/runtime/panel_config.h"

using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int lines = fuzz::line_count(text);
    host::World w;
    try {
        w = host::parse_world(text, "fuzz.world");
    } catch (const host::LoadError& e) {
        require(e.file == "fuzz.world" && e.line >= 1 && e.line <= lines);
        return 0;
    }
    for (const host::Navaid& n : w.navaids) {
        require(n.range_nm > 0 && std::isfinite(n.east_m) && std::isfinite(n.north_m));
        require(n.kind != host::NavaidKind::ils || w.runway.present);
    }
    require(w.markers.empty() || w.runway.present);
    return 0;
}
