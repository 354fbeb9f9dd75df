// Feeds the live cockpit's message parser any bytes: it must answer every
// one with a command that fits the panel or a reason, never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/web/protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const host::web::PanelShape shape{{{100, 50}, {20, 20}, {1, 1}}, 4};
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const bool poke : {false, true}) {
        const host::web::ParseResult r = host::web::parse_client_message(text, shape, poke);
        if (r.ok == !r.error.empty()) std::abort();
        if (!r.ok) continue;
        const host::web::Command& c = r.command;
        if ((c.kind == host::web::Command::press || c.kind == host::web::Command::move) && c.gauge >= shape.gauges.size())
            std::abort();
        if (c.kind == host::web::Command::press &&
            (c.x < 0 || c.y < 0 || c.x >= shape.gauges[c.gauge].width || c.y >= shape.gauges[c.gauge].height))
            std::abort();
        if (c.kind == host::web::Command::window && c.window_index >= shape.windows) std::abort();
        if (!poke && (c.kind == host::web::Command::poke || c.kind == host::web::Command::variables)) std::abort();
    }
    return 0;
}
