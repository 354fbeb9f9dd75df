// The random-input soak. Every gauge is placed (the default panel, and the
// gauges it leaves out on a window of their own); then, frame after frame,
// random simulator variables take random values across their ranges and
// random mouse areas of random gauges are clicked, held and dragged. It passes
// when no sanitizer reports, no frame throws and every text element stays
// within its character count. The seed of a failing run is in its message.
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "host/render/art_files.h"
#include "host/runtime/host.h"
#include "host/sound/audio_buffers.h"
#include "host/sound/sound_host.h"
#include "sim/catalog.h"

namespace {

constexpr uint64_t frames_per_seed = SOAK_FRAMES_PER_SEED;
constexpr int extra_window_size = 1024;

// The range a variable's random values are drawn from, by a fragment of its
// name; the first row that matches wins, and a variable no row names is a
// switch (0 or 1).
struct Range {
    const char* fragment;
    double low;
    double high;
    bool whole;  // whole numbers only
};

constexpr double bcd_word = 0xFFFF;        // any 16-bit packed-decimal word, digits above 9 included
constexpr double bcd_squawk = 0x7777;
constexpr double lever_travel = 16384;     // levers, handles, gear and brakes
constexpr double lever_reverse = -4096;

constexpr Range ranges[] = {
    {"TRANSPONDER_CODE", 0, bcd_squawk, true},
    {"FREQUENCY", 0, bcd_word, true},
    {"TICK18", 0, 1e7, true},
    {"CLOCK_HOUR", 0, 23, true},
    {"CLOCK_MINUTE", 0, 59, true},
    {"CLOCK_SECOND", 0, 59, true},
    {"NAV1_TOFROM", 0, 2, true},
    {"MARKER_BEACON_STATE", 0, 3, true},
    {"SPOILER_LAMP_MODE", 0, 2, true},
    {"DME_DISTANCE", 0, 300, false},
    {"GPS_WP_DISTANCE", 0, 3000, false},
    {"CROSS_TRACK", -20, 20, false},
    {"CDI_NEEDLE", -127, 127, false},
    {"GSI_NEEDLE", -119, 119, false},
    {"TURN_BALL", -127, 127, false},
    {"ADF_NEEDLE", 0, 360, false},
    {"BEARING", 0, 360, false},
    {"HEADING", 0, 360, false},
    {"TRACK", 0, 360, false},
    {"OBS", 0, 360, false},
    {"AIRSPEED", 0, 450, false},
    {"BARBER_POLE", 150, 400, false},
    {"MACH", 0, 0.95, false},
    {"VERTICAL_SPEED", -8000, 8000, false},
    {"RADIO_HEIGHT", 0, 2600, false},
    {"ALTITUDE", -1500, 45000, false},
    {"KOHLSMAN_SETTING_MB", 900, 1080, false},
    {"KOHLSMAN_SETTING_HG", 26.5, 31.9, false},
    {"ATTITUDE_PITCH", -90, 90, false},
    {"ATTITUDE_BANK", -180, 180, false},
    {"OIL_TEMPERATURE", -40, 180, false},
    {"OIL_PRESSURE", 0, 100, false},
    {"EGT", 0, 1200, false},
    {"TEMPERATURE", -70, 60, false},
    {"EPR_", 0, 2.5, false},
    {"N1", 0, 110, false},
    {"N2", 0, 110, false},
    {"ENGINE1_RPM", 0, 14000, false},
    {"THRUST", 0, 16000, false},
    {"FUEL_FLOW", 0, 10000, false},
    {"QUANTITY", 0, 6000, false},
    {"GROUND_VELOCITY", 0, 600, false},
    {"WIND_VELOCITY", 0, 150, false},
    {"THROTTLE", lever_reverse, lever_travel, false},
    {"_POSITION", 0, 2 * lever_travel, false},
    {"ELEVATOR_TRIM", -1, 1, false},
    {"RUDDER_TRIM", -1, 1, false},
    {"YOKE", -1, 1, false},
    {"SIGNAL", 0, 1, false},
    {"MAIN_BUS_POWER", 0, 30, false},
};

constexpr Range switch_range = {"", 0, 1, true};

const Range& range_of(const VariableInfo& v) {
    for (const Range& r : ranges)
        if (std::string_view(v.name).find(r.fragment) != std::string_view::npos) return r;
    return switch_range;
}

// What the random mouse is doing across frames.
struct Gesture {
    enum class Kind { none, hold, drag } kind = Kind::none;
    uint64_t frames_left = 0;
    PIXBOX area{};
};

// The child areas of a placement's mouse list.
std::vector<const MOUSERECT*> areas_of(const host::Host& h, const host::Placement& p) {
    std::vector<const MOUSERECT*> out;
    for (const MOUSERECT* r = h.mouse_list(p); r && r->rect_flags != MOUSE_RECT_EOL; ++r)
        if (r->rect_flags == MOUSE_RECT_CHILD) out.push_back(r);
    return out;
}

void place_missing_gauges(host::Host& h) {
    const size_t extra = h.add_window("EVERY_GAUGE", extra_window_size, extra_window_size, true);
    const size_t module_count = h.modules.size();
    for (size_t m = 0; m < module_count; ++m)
        for (GAUGEHDR* const* g = h.modules[m]->linkage->gauge_header_ptr; g && *g; ++g) {
            bool placed = false;
            for (const host::Placement& p : h.placements) placed = placed || p.header == *g;
            if (!placed) h.place(h.modules[m]->name, (*g)->gauge_name, extra);
        }
}

// The first text element longer than its character count, as "gauge element N: ...", or "".
std::string overlong_text(const host::Host& h) {
    for (const host::Placement& p : h.placements) {
        uint32_t index = 0;
        for (ELEMENT_HEADER* e = p.header->elements_list[0]; e; e = e->next_element ? e->next_element[0] : nullptr, ++index) {
            if (e->element_type != ELEMENT_TYPE_STRING) continue;
            const auto* s = reinterpret_cast<const ELEMENT_STRING*>(e);
            const size_t length = strnlen(s->string, STRING_BUFFER_SIZE);
            if (length > s->max_chars)
                return std::string(p.header->gauge_name) + " element " + std::to_string(index) + ": \"" +
                       std::string(s->string, length) + "\" has " + std::to_string(length) + " characters, at most " +
                       std::to_string(s->max_chars);
        }
    }
    return "";
}

class SoakRun {
public:
    explicit SoakRun(uint64_t seed) : rng_(seed) {
        h_.load_panel(host::read_panel_config(SOAK_PANEL), SOAK_GAUGE_DIR);
        place_missing_gauges(h_);
        for (size_t w = 0; w < h_.windows.size(); ++w) h_.set_window_open(w, true);
        h_.start();
    }

    host::Host& host() { return h_; }

    // One frame of random input; "" or what went wrong.
    std::string frame() {
        try {
            set_random_variables();
            use_the_mouse();
            if (chance(window_toggle_chance)) {
                const size_t w = pick(h_.windows.size());
                h_.set_window_open(w, !h_.windows[w].open);
            }
            h_.run_frame();
        } catch (const std::exception& e) {
            return std::string("the frame or its input threw: ") + e.what();
        } catch (...) {
            return "the frame or its input threw";
        }
        return overlong_text(h_);
    }

private:
    static constexpr double variables_chance = 0.5;       // a frame sets some variables
    static constexpr size_t max_variables_per_frame = 8;
    static constexpr double window_toggle_chance = 0.01;
    static constexpr double gesture_chance = 0.3;         // an idle mouse starts a gesture
    static constexpr uint64_t max_gesture_frames = 40;

    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, std::max(low, high))(rng_); }
    PIXPOINT point_in(const PIXBOX& b) { return {between(b.x, b.x + b.w - 1), between(b.y, b.y + b.h - 1)}; }

    void set_random_variables() {
        if (!chance(variables_chance)) return;
        const size_t n = 1 + pick(max_variables_per_frame);
        for (size_t i = 0; i < n; ++i) {
            const VariableInfo& v = variable_catalog[pick(std::size(variable_catalog))];
            const Range& r = range_of(v);
            double value = std::uniform_real_distribution<double>(r.low, r.high)(rng_);
            if (r.whole || v.kind == ValueKind::integer) value = std::round(value);
            h_.set_variable(v.token, value);
        }
    }

    void use_the_mouse() {
        if (gesture_.kind != Gesture::Kind::none) {
            if (gesture_.frames_left-- == 0) {
                h_.mouse_release();
                gesture_.kind = Gesture::Kind::none;
            } else if (gesture_.kind == Gesture::Kind::drag) {
                // Drags wander past the area's edges too.
                const PIXBOX& b = gesture_.area;
                h_.mouse_move({between(b.x - b.w, b.x + 2 * b.w), between(b.y - b.h, b.y + 2 * b.h)});
            }
            return;
        }
        if (!chance(gesture_chance)) return;
        const size_t p = pick(h_.placements.size());
        if (!h_.windows[h_.placements[p].window].open) return;
        const std::vector<const MOUSERECT*> areas = areas_of(h_, h_.placements[p]);
        if (areas.empty()) return;
        const MOUSERECT& area = *areas[pick(areas.size())];
        const PIXPOINT at = point_in(area.relative_box);
        const bool right = (area.mouse_flags & MOUSE_RIGHTSINGLE) && chance(0.5);
        switch (pick(3)) {
            case 0:
                h_.click(p, at, right ? host::MouseButton::right : host::MouseButton::left);
                break;
            case 1:
                h_.mouse_press(p, at, right ? host::MouseButton::right : host::MouseButton::left);
                gesture_ = {Gesture::Kind::hold, 1 + pick(max_gesture_frames), area.relative_box};
                break;
            default:
                h_.mouse_press(p, at);
                gesture_ = {Gesture::Kind::drag, 1 + pick(max_gesture_frames), area.relative_box};
                break;
        }
    }

    host::Host h_{host::read_art_sizes};
    std::mt19937_64 rng_;
    Gesture gesture_;
};

class Soak : public ::testing::TestWithParam<uint64_t> {};

TEST_P(Soak, every_gauge_survives_random_variables_and_mouse) {
    const uint64_t seed = GetParam();
    SoakRun soak(seed);
    ASSERT_GT(soak.host().placements.size(), 0u);
    for (uint64_t f = 0; f < frames_per_seed; ++f) {
        const std::string problem = soak.frame();
        ASSERT_EQ(problem, "") << "seed " << seed << ", frame " << f;
    }
    // The mouse reached the gauges: some of its presses sent key events.
    EXPECT_FALSE(soak.host().events.empty()) << "seed " << seed;
}

// Fixed seeds, so that a failure can be run again.
INSTANTIATE_TEST_SUITE_P(seeds, Soak, ::testing::Values(1u, 2u, 3u, 4u),
                         [](const auto& info) { return "seed_" + std::to_string(info.param); });

#if SOAK_MEMORY_CHECK
constexpr uint64_t memory_seed = 5;
constexpr uint64_t memory_frames = 1000000;
constexpr uint64_t memory_warm_up_frames = 20000;
// Heap growth allowed over the run after the warm-up: allocator noise, not a leak.
constexpr size_t allowed_growth_bytes = 256 * 1024;

size_t heap_in_use() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Heap bytes of a string's characters, with the allocator's word before them; 0 when held inside the string.
size_t string_heap_bytes(const std::string& s) {
    const bool inside = s.data() >= reinterpret_cast<const char*>(&s) && s.data() < reinterpret_cast<const char*>(&s + 1);
    return inside ? 0 : malloc_usable_size(const_cast<char*>(s.data())) + sizeof(size_t);
}

// Heap bytes of the records that keep every operation by design: the sound
// library's and the audio buffers'.
size_t record_bytes() {
    const std::vector<host::sound::SoundEvent>& sounds = host::sound::events();
    size_t bytes = sounds.capacity() * sizeof(host::sound::SoundEvent);
    for (const host::sound::SoundEvent& e : sounds) bytes += string_heap_bytes(e.path) + string_heap_bytes(e.detail);
    return bytes + host::sound::buffer_events().capacity() * sizeof(host::sound::BufferEvent);
}

// A million frames of random input; the heap must not grow after the warm-up,
// but for the records that grow by design: the host's record of sent key
// events, emptied as it goes, and those of record_bytes, left out of the count.
TEST(SoakMemory, a_million_frames_do_not_grow_the_heap) {
    SoakRun soak(memory_seed);
    size_t after_warm_up = 0;
    for (uint64_t f = 0; f < memory_frames; ++f) {
        const std::string problem = soak.frame();
        ASSERT_EQ(problem, "") << "seed " << memory_seed << ", frame " << f;
        soak.host().events.clear();
        if (f + 1 == memory_warm_up_frames) after_warm_up = heap_in_use() - record_bytes();
    }
    const size_t at_end = heap_in_use() - record_bytes();
    EXPECT_LE(at_end, after_warm_up + allowed_growth_bytes)
        << "the heap, less the records, grew from " << after_warm_up << " to " << at_end << " bytes";
}
#endif

}  // namespace
