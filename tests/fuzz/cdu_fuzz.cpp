// Presses the keys of the performance computer's control and display unit in
// the order the input gives, through a host as the simulator would, with the
// computer and the systems model running: no sanitizer report, no exception,
// and every text of the unit within its character count.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/runtime/elements.h"
#include "host/runtime/host.h"
#include "vexal/frame/module.h"
#include "vexal/frame/shared_state.h"
#include "vexal/pdcs/pdcs_state.h"

namespace {

// An input byte with this bit set runs a frame after its key.
constexpr uint8_t run_frame_bit = 0x80;
constexpr int window_size = 1024;

void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "cdu_fuzz: %s\n", what);
    std::abort();
}

// The child areas of a mouse list, in list order.
std::vector<const MOUSERECT*> key_areas(const MOUSERECT* list) {
    std::vector<const MOUSERECT*> areas;
    for (const MOUSERECT* r = list; r && r->rect_flags != MOUSE_RECT_EOL; ++r)
        if (r->rect_flags == MOUSE_RECT_CHILD) areas.push_back(r);
    return areas;
}

void check_texts(const host::Placement& p) {
    for (ELEMENT_HEADER* e = p.header->elements_list[0]; e; e = e->next_element ? e->next_element[0] : nullptr) {
        if (e->element_type != ELEMENT_TYPE_STRING) continue;
        const auto* s = reinterpret_cast<const ELEMENT_STRING*>(e);
        require(strnlen(s->string, STRING_BUFFER_SIZE) <= s->max_chars, "a text is longer than its character count");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Each input starts with the module's two state records at their load
    // values; the module stays loaded, so what the gauges keep in their own
    // files carries over from input to input.
    vexal::shared = vexal::SharedState{};
    vexal::pdcs_state = vexal::PdcsState{};
    host::Host h;
    h.set_art_dir("");  // no bitmap sizes: keys are hit in gauge pixels all the same, and every input runs faster
    const size_t window = h.add_window("7", window_size, window_size, true);
    h.attach_module("Vexal", &vexal::Linkage, vexal::ImportTable);
    h.place("Vexal", "systems", window);
    h.place("Vexal", "pdcs", window);
    const size_t unit = h.place("Vexal", "pdcs_cdu", window);
    h.run_frame();
    const std::vector<const MOUSERECT*> areas = key_areas(h.mouse_list(h.placements[unit]));
    require(!areas.empty(), "the unit has no keys");
    for (size_t i = 0; i < size; ++i) {
        // The close key closes the window; a later press opens it again.
        if (!h.windows[window].open) h.set_window_open(window, true);
        const MOUSERECT* area = areas[(data[i] & ~run_frame_bit) % areas.size()];
        const PIXBOX& b = area->relative_box;
        h.click(unit, {b.x + b.w / 2, b.y + b.h / 2});
        if (data[i] & run_frame_bit) h.run_frame();
        check_texts(h.placements[unit]);
    }
    h.run_frame();
    check_texts(h.placements[unit]);
    return 0;
}
