// Feeds arbitrary text to the panel configuration parser: it either throws
// LoadError or returns windows numbered from 0 up, each with a size, whose
// gauges name a module and a gauge and have a size above 0 when they give one.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/fuzz/fuzz_checks.h"

#include "host/runtime/panel_config.h"

using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    host::PanelConfig config;
    try {
        config = host::parse_panel_config(text, "fuzz.cfg");
    } catch (const host::LoadError& e) {
        require(e.file == "fuzz.cfg" && e.line >= 0);
        return 0;
    }
    require(!config.windows.empty());
    for (size_t i = 0; i < config.windows.size(); ++i) {
        const host::WindowConfig& w = config.windows[i];
        require(w.section == static_cast<int>(i));
        require(w.size_w > 0 && w.size_h > 0 && !w.ident.empty());
        for (const host::GaugeConfig& g : w.gauges) {
            require(!g.module.empty() && !g.gauge.empty() && g.line > 0);
            require(g.w.has_value() == g.h.has_value());
            require(!g.w || (*g.w > 0 && *g.h > 0));
        }
    }
    return 0;
}
