/*
 * Gives gauge tests one host, with the main window and the Vexal module set up before a test body
 * runs. place() returns a placement index, element() turns it into a view, and the view's
 * accessors read values through a cast that first checks the element's type tag. Event queries
 * scan the host's event log from a mark taken earlier, so a test marks, runs frames, then counts.
 */
#include "tests/support/panel_fixture.h"

namespace fixture {

namespace {

// Checks the type tag before the cast, so a null or differently typed element gives null and the
// callers fall back to a default.
template <class T>
const T* as(const ELEMENT_HEADER* e, uint32_t type) {
    return e && e->element_type == type ? reinterpret_cast<const T*>(e) : nullptr;
}

}  // namespace

double ElementView::needle_value() const {
    const auto* n = as<ELEMENT_NEEDLE>(element, ELEMENT_TYPE_NEEDLE);
    return n ? n->value : 0;
}

double ElementView::needle_angle() const {
    const auto* n = as<ELEMENT_NEEDLE>(element, ELEMENT_TYPE_NEEDLE);
    return n ? n->angle : 0;
}

// Falls back to -1, not 0, which keeps a missing or wrong element apart from an icon in state 0.
int ElementView::icon_state() const {
    const auto* i = as<ELEMENT_ICON>(element, ELEMENT_TYPE_ICON);
    return i ? i->state : -1;
}

double ElementView::moving_value_x() const {
    const auto* m = as<ELEMENT_MOVING_IMAGE>(element, ELEMENT_TYPE_MOVING_IMAGE);
    return m ? m->x.value : 0;
}

double ElementView::moving_value_y() const {
    const auto* m = as<ELEMENT_MOVING_IMAGE>(element, ELEMENT_TYPE_MOVING_IMAGE);
    return m ? m->y.value : 0;
}

double ElementView::moving_fraction_x() const {
    const auto* m = as<ELEMENT_MOVING_IMAGE>(element, ELEMENT_TYPE_MOVING_IMAGE);
    return m ? m->x.fraction : 0;
}

double ElementView::moving_fraction_y() const {
    const auto* m = as<ELEMENT_MOVING_IMAGE>(element, ELEMENT_TYPE_MOVING_IMAGE);
    return m ? m->y.fraction : 0;
}

PanelTest::PanelTest() {
    main_window = host.add_window("MAIN_PANEL", 1600, 1200, true, 0);
    host.attach_module("Vexal", &vexal::Linkage, vexal::ImportTable);
}

void PanelTest::attach(const std::string& name, GAUGESLINKAGE* linkage, GAUGESIMPORT_ENTRY* imports) {
    host.attach_module(name, linkage, imports);
}

size_t PanelTest::add_window(const std::string& ident, bool open) {
    return host.add_window(ident, 1024, 768, open);
}

size_t PanelTest::place(const std::string& gauge, size_t window, const std::string& module) {
    return host.place(module, gauge, window);
}

// The view points into the placement's draw list and does not copy it, so take a fresh view after
// running frames.
ElementView PanelTest::element(size_t placement, uint32_t index) {
    ElementView v;
    const host::Placement& p = host.placements.at(placement);
    v.element = host::element_at(p.header->elements_list[0], index);
    v.drawn_list = &p.draw;
    // The loop has no break: if several items carry this index, the last one in the list is kept.
    for (const host::DrawItem& d : p.draw)
        if (d.chain_index == index) v.drawn_item = &d;
    return v;
}

int PanelTest::count_sent(uint32_t event, size_t from) const {
    int n = 0;
    for (size_t i = from; i < host.events.size(); ++i) n += host.events[i].event == event;
    return n;
}

bool PanelTest::sent(uint32_t event, uint32_t value, size_t from) const {
    for (size_t i = from; i < host.events.size(); ++i)
        if (host.events[i].event == event && host.events[i].value == value) return true;
    return false;
}

}  // namespace fixture
