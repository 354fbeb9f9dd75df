// The APU gauge placed on a panel, with what a pilot hears from it.
#pragma once

#include <cctype>
#include <string>

#include "host/aircraft/electrical_names.h"
#include "host/sound/audio_buffers.h"
#include "quorin_apu/apu.h"
#include "quorin_apu/module.h"
#include "quorin_apu/sounds.h"
#include "tests/support/panel_fixture.h"

namespace apu_test {

using quorin_apu::ApuSound;

// Mouse areas, a point inside each.
inline constexpr PIXPOINT rocker_upper = {170, 30};
inline constexpr PIXPOINT rocker_lower = {170, 70};
inline constexpr PIXPOINT selector_off = {260, 20};
inline constexpr PIXPOINT selector_apu = {220, 40};
inline constexpr PIXPOINT selector_gpu = {300, 40};
inline constexpr PIXPOINT gpu_on = {390, 30};
inline constexpr PIXPOINT gpu_off = {390, 70};
inline constexpr PIXPOINT gpu_button = {350, 80};

// Elements.
inline constexpr uint32_t needle = 1, gpu_power_lamp = 2, gpu_connected_lamp = 3, apu_starting_lamp = 4,
                          apu_running_lamp = 5, gpu_switch_on = 6, rocker_off = 7, rocker_start = 8, selector_at_gpu = 9,
                          selector_at_apu = 10, selector_at_off = 11;

inline constexpr const char* gauge_name = "Quorin Jet Auxiliary Power Unit";

// A table case's test name: its description with anything but letters and digits as '_'.
struct CaseName {
    template <class Info>
    std::string operator()(const Info& info) const {
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    }
};

class ApuTest : public fixture::PanelTest {
protected:
    // `with_electrical`: the aircraft registers its 33 electrical variables first.
    void place_apu(bool with_electrical = true) {
        if (with_electrical) host::register_electrical_names(host);
        attach("quorin_apu", &quorin_apu::Linkage, quorin_apu::ImportTable);
        apu = place(gauge_name, main_window, "quorin_apu");
        start();
    }

    void click_at(PIXPOINT p) { click(apu, p.x, p.y); }

    quorin_apu::ApuState& state() { return quorin_apu::apu; }

    bool shown(uint32_t e) { return element(apu, e).shown(); }

    uint32_t status(ApuSound s) {
        const quorin_apu::SoundObject* o = quorin_apu::sound_table[s].object;
        uint32_t st = 0;
        if (o && o->buffers[0]) audio_buffer_get_status(o->buffers[0], &st);
        return st;
    }
    bool playing(ApuSound s) { return status(s) & AUDIO_STATUS_PLAYING; }
    bool looping(ApuSound s) { return status(s) & AUDIO_STATUS_LOOPING; }

    // Starts of the sound's buffer since load; buffers are numbered in table order.
    int starts(ApuSound s) {
        int n = 0;
        for (const host::sound::BufferEvent& e : host::sound::buffer_events())
            n += e.kind == host::sound::BufferEvent::start && e.buffer == s + 1u;
        return n;
    }

    int32_t named(const std::string& name) { return *static_cast<int32_t*>(host.named.at(name).ptr); }

    size_t apu = 0;
};

}  // namespace apu_test
