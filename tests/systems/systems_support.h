// A panel with the systems model and the effects gauge, every sound of the
// table as a one-sample file (each play that starts a sound is on record in
// the frame it happens), and the simulator's settings at their defaults.
#pragma once

#include <string>

#include "host/aircraft/engines.h"
#include "host/aircraft/sim_state.h"
#include "host/sound/sound_host.h"
#include "tests/sound/sound_root.h"
#include "tests/sound/wav_builder.h"
#include "tests/support/panel_fixture.h"
#include "vexal/frame/sounds.h"

namespace systems_test {

class SystemsTest : public fixture::PanelTest {
protected:
    SystemsTest() {
        for (const vexal::SoundRecord& s : vexal::sounds)
            root_.write("Aircraft/Quenmar/panel.Vexal/" + ::host::sound::sound_name(s.path), sound_test::mono16(44100, {0}));
        ::host::set_sim_settings({});
    }

    size_t sound_mark() const { return ::host::sound::events().size(); }

    // Starts of the entry's sound recorded since `from`.
    int starts(vexal::Sound s, size_t from = 0) const {
        int n = 0;
        const auto& e = ::host::sound::events();
        for (size_t i = from; i < e.size(); ++i)
            n += e[i].kind == ::host::sound::SoundEvent::start && e[i].path == vexal::sounds[s].path;
        return n;
    }
    bool playing(vexal::Sound s) const { return ::host::sound::playing(vexal::sounds[s].path); }

    // The APU at full speed carries both buses (nothing else moves it while no start or stop is commanded).
    void power() { shared().apu_rpm = 100; }
    // Flaps and their handle together, so that the flaps do not travel.
    void set_flaps(double v) {
        set(FLAPS_HANDLE_POSITION, v);
        set(FLAPS_POSITION, v);
    }
    // Speed brake surfaces and their handle together, for the same reason.
    void set_spoilers(double v) {
        set(SPOILERS_HANDLE_POSITION, v);
        set(SPOILERS_LEFT_POSITION, v);
        set(SPOILERS_RIGHT_POSITION, v);
    }
    void run_engine(int engine, double lever) { ::host::set_engine_running(host.aircraft, engine, lever); }

    sound_test::SoundRoot root_;
};

}  // namespace systems_test
