// "Quorin Jet Auxiliary Power Unit": an APU panel with its power indicator, a
// START / RUN / OFF rocker, a power-source selector (off, APU, ground power),
// the ground power unit's connect button and power switch, and four lamps.
// It plays its own sounds and exchanges electrical state with the panel's
// other modules through named variables only. An old-style gauge: its header
// carries its own seven routines and no callback.
#include "quorin_apu/apu.h"

#include <cmath>

#include "quorin_apu/module.h"
#include "quorin_apu/sounds.h"
#include "sim/catalog.h"
#include "sim/records.h"

namespace quorin_apu {

ApuState apu;
int32_t generator_ok[generator_count];

namespace {

// ---- elements

enum Element : uint32_t {
    // These values index `chain`, so they must stand in the order of its initializer. The
    // assertion there compares only the counts: two swapped entries would still compile, and
    // `show` and `hide` would act on the wrong image.
    el_background,
    el_power_needle,
    el_gpu_power_lamp,
    el_gpu_connected_lamp,
    el_apu_starting_lamp,
    el_apu_running_lamp,
    el_gpu_switch_on,
    el_rocker_off,
    el_rocker_start,
    el_selector_gpu,
    el_selector_apu,
    el_selector_off,
    element_count,
};

constexpr uint32_t apu_background = 4096;
constexpr PIXPOINT background_size = {428, 110};
constexpr uint32_t overlay_flags = IMAGE_USE_TRANSPARENCY;
constexpr uint32_t needle_failure_key = 1;

const FAILURE_RECORD needle_failure[] = {{needle_failure_key, FAIL_ACTION_NONE}, {FAIL_NONE, FAIL_ACTION_NONE}};

// The power indicator's scale: `apu_counter` to the point on the panel.
NONLINEARITY power_scale[] = {
    {{23, 83}, 0, 0},
    {{11, 54}, 50, 0},
    {{92, 54}, 300, 0},
};

// A single image shown or hidden through its hidden flag.
constexpr ELEMENT_ICON lamp(uint32_t bitmap, PIXPOINT at, bool shown) {
    return icon(bitmap, at, overlay_flags | (shown ? 0 : IMAGE_HIDDEN), 1, nullptr);
}

double SIM_CALL power_needle(ELEMENT_NEEDLE*) { return apu.apu_counter; }

ELEMENT_STATIC_IMAGE background = static_image(apu_background, {0, 0}, 0);
ELEMENT_NEEDLE power_indicator = needle(4120, {0, 3}, {52, 54}, overlay_flags,
                                        {.value = power_needle}, needle_scale(power_scale), 0, needle_failure);
ELEMENT_ICON gpu_power_lamp = lamp(4111, {331, 6}, false);
ELEMENT_ICON gpu_connected_lamp = lamp(4108, {331, 61}, false);
ELEMENT_ICON apu_starting_lamp = lamp(4114, {107, 61}, false);
ELEMENT_ICON apu_running_lamp = lamp(4117, {107, 6}, false);
ELEMENT_ICON gpu_switch_on = lamp(4099, {380, 21}, false);
// The two rocker images share one place, and the rest position has none of its own: it is what
// remains when both are hidden.
ELEMENT_ICON rocker_off = lamp(4105, {157, 20}, false);
ELEMENT_ICON rocker_start = lamp(4102, {157, 20}, false);
// One of the three selector images is visible at a time. The one shown at load has to agree with
// `source_selector`, which starts at 0 (off).
ELEMENT_ICON selector_gpu = lamp(4129, {231, 27}, false);
ELEMENT_ICON selector_apu = lamp(4126, {231, 27}, false);
ELEMENT_ICON selector_off = lamp(4123, {231, 27}, true);

ElementChain chain{background,        power_indicator,  gpu_power_lamp, gpu_connected_lamp,
                   apu_starting_lamp, apu_running_lamp, gpu_switch_on,  rocker_off,
                   rocker_start,      selector_gpu,     selector_apu,   selector_off};
static_assert(decltype(chain)::size == element_count);

void show(Element e) { chain[e]->image_flags &= ~IMAGE_HIDDEN; }
void hide(Element e) { chain[e]->image_flags |= IMAGE_HIDDEN; }

// ---- simulator and named variables

MODULE_VAR airspeed = {AIRSPEED_INDICATED};
MODULE_VAR engine_1_rpm = {ENGINE1_RPM};
MODULE_VAR tick18 = {TICK18};

const char* const generator_names[generator_count] = {"gen1_ok", "gen2_ok", "gen3_ok", "gen4_ok"};

// The other modules' electrical "on" variables, in the order they are bound.
constexpr int electrical_count = 33;
const char* const electrical_names[electrical_count] = {
    "volts_on", "startvolts1_on", "gen_on",  "nav_on",  "land_on",  "pitot_on",       "strobe_on",
    "av_on",    "lowvolts_on",    "gen2_on", "volts2_on", "startvolts2_on", "flaps_on", "gen3_on",
    "volts3_on", "startvolts3_on", "gen4_on", "volts4_on", "startvolts4_on", "spare0",  "spare1",
    "spare2",   "spare3",         "spare4",  "spare5",  "spare6",   "spare7",         "spare8",
    "spare9",   "volts1_ok",      "volts2_ok", "volts3_ok", "volts4_ok",
};
// `initialize` binds entry i to `electrical_names[i]`. Until then `var_ptr` is null, which
// `distribute_power` checks before it writes.
MODULE_VAR electrical[electrical_count];

// ---- timing

constexpr int32_t no_tick = -1;
constexpr double start_hold_ticks = 7;
constexpr double crash_brake_ticks = 18;
constexpr double crash_speed_knots = 5.0;
constexpr double damaged_prop_rpm = 100;
// Both thresholds are values of `apu_counter`, which moves by at most one per update, so the
// equality tests in `apu_speed` cannot step over them.
constexpr int32_t running_sound_counter = 140;
constexpr int32_t full_speed_counter = 300;

// Counts from the tick stored by the last lookup: with 100 stored, a wait of 7 ticks gives 107.
int32_t tick_after(double ticks) { return static_cast<int32_t>(std::trunc(tick18.var_value.n + ticks)); }
// Without the `no_tick` test an idle timer would fire at once, since a tick count of 0 or more is
// already past -1.
bool tick_reached(int32_t tick) { return tick != no_tick && tick18.var_value.n >= tick; }

void click() { play_sound(sound_master, false); }

// The bus loses the source that went away unless the other source is selected and available.
bool gpu_supplies() { return apu.source_selector == 2 && apu.gpu_available; }
bool apu_supplies() { return apu.source_selector == 1 && apu.apu_available; }

// ---- mouse handlers

int32_t SIM_CALL rocker_upper(PIXPOINT*, uint32_t) {
    // The upper half moves the rocker up one position, from OFF to rest or from rest to START.
    // While START is still held (1) neither branch applies and the click does nothing.
    if (apu.apu_rocker == 2) {
        hide(el_rocker_off);
        apu.apu_rocker = 0;
        click();
    } else if (apu.apu_rocker == 0) {
        click();
        show(el_rocker_start);
        show(el_apu_starting_lamp);
        apu.apu_rocker = 1;
        // The stored tick dates from an earlier lookup, so it is read again here to time the hold
        // from the click itself.
        Panel::lookup_var(&tick18);
        apu.start_release_tick = tick_after(start_hold_ticks);
        play_sound(sound_apu_up, false);
        apu.apu_run_state = 1;
    }
    return 0;
}

int32_t SIM_CALL rocker_lower(PIXPOINT*, uint32_t) {
    if (apu.apu_rocker != 0) return 0;
    click();
    show(el_rocker_off);
    hide(el_apu_starting_lamp);
    hide(el_apu_running_lamp);
    apu.apu_rocker = 2;
    // Supply ends at once, but the speed does not: state 0 makes `apu_speed` count down from
    // wherever the counter stands.
    apu.apu_run_state = 0;
    apu.apu_available = 0;
    if (!gpu_supplies()) apu.bus_powered = 0;
    return 0;
}

int32_t SIM_CALL selector_to_off(PIXPOINT*, uint32_t) {
    if (apu.source_selector != 1 && apu.source_selector != 2) return 0;
    click();
    show(el_selector_off);
    hide(el_selector_gpu);
    hide(el_selector_apu);
    apu.source_selector = 0;
    apu.bus_powered = 0;
    return 0;
}

int32_t SIM_CALL selector_to_apu(PIXPOINT*, uint32_t) {
    if (apu.source_selector != 0 && apu.source_selector != 2) return 0;
    click();
    show(el_selector_apu);
    hide(el_selector_gpu);
    hide(el_selector_off);
    apu.source_selector = 1;
    // Copies the availability at the moment of the click: 1 once the run-up has finished, 0 while
    // the counter is still climbing.
    apu.bus_powered = apu.apu_available;
    return 0;
}

int32_t SIM_CALL selector_to_gpu(PIXPOINT*, uint32_t) {
    if (apu.source_selector != 0 && apu.source_selector != 1) return 0;
    click();
    show(el_selector_gpu);
    hide(el_selector_apu);
    hide(el_selector_off);
    apu.source_selector = 2;
    apu.bus_powered = apu.gpu_available;
    return 0;
}

int32_t SIM_CALL gpu_switch_to_on(PIXPOINT*, uint32_t) {
    if (apu.gpu_switch != 0) return 0;
    click();
    show(el_gpu_switch_on);
    apu.gpu_switch = 1;
    // This is the one place where the GPU becomes available, and it must already be connected.
    // Otherwise the switch moves but its lamp stays dark.
    if (apu.gpu_connected) {
        apu.gpu_available = 1;
        show(el_gpu_power_lamp);
    }
    return 0;
}

int32_t SIM_CALL gpu_switch_to_off(PIXPOINT*, uint32_t) {
    if (apu.gpu_switch != 1) return 0;
    click();
    hide(el_gpu_switch_on);
    hide(el_gpu_power_lamp);
    apu.gpu_switch = 0;
    apu.gpu_available = 0;
    if (!apu_supplies()) apu.bus_powered = 0;
    return 0;
}

int32_t SIM_CALL gpu_connect_button(PIXPOINT*, uint32_t) {
    apu.gpu_button = !apu.gpu_button;
    if (apu.gpu_button) {
        apu.gpu_connected = 1;
        show(el_gpu_connected_lamp);
    } else {
        hide(el_gpu_connected_lamp);
        hide(el_gpu_power_lamp);
        apu.gpu_connected = 0;
        apu.gpu_available = 0;
        if (!apu_supplies()) apu.bus_powered = 0;
    }
    return 0;
}

constexpr MOUSERECT area(PIXBOX box, MOUSE_FUNCTION handler) { return mouse_area(box, CURSOR_HAND, MOUSE_LEFTSINGLE, handler); }

// The two halves of a switch meet without overlapping: the rocker's upper area starts at y 21 and
// is 32 high, so it ends at 53, where the lower one begins.
MOUSERECT mouse_areas[] = {
    mouse_parent({0, 0, background_size.x, background_size.y}),
    area({158, 21, 40, 32}, rocker_upper),
    area({158, 53, 40, 32}, rocker_lower),
    area({250, 11, 23, 20}, selector_to_off),
    area({210, 32, 23, 20}, selector_to_apu),
    area({290, 32, 23, 20}, selector_to_gpu),
    area({381, 21, 40, 32}, gpu_switch_to_on),
    area({381, 53, 40, 32}, gpu_switch_to_off),
    area({330, 61, 41, 41}, gpu_connect_button),
    mouse_end(),
};

// ---- the frame

void distribute_power() {
    // One supply is enough: the bus, or a generator whose flag is exactly 1. The result overwrites
    // every bound variable on each update, so a value another module stores there does not last.
    bool on = apu.bus_powered == 1;
    for (int32_t g : generator_ok) on = on || g == 1;
    for (MODULE_VAR& v : electrical)
        if (v.var_ptr) *static_cast<int32_t*>(v.var_ptr) = on ? 1 : 0;
}

void ground_power_crash() {
    if (!apu.gpu_connected) return;
    // Each update above 5 knots sets `crash_tick` anew, so the brake event waits for 18 ticks
    // after the last such update. If that was at tick 100, the event goes out at the first update
    // from tick 118 on, provided the GPU is still connected.
    if (airspeed.var_value.n > crash_speed_knots) {
        play_sound(sound_gpucrash, false);
        play_sound(sound_damprop, true);
        Panel::trigger_key_event(KEY_MIXTURE2_LEAN, 0);
        Panel::trigger_key_event(KEY_EVENT_100B9, 0);
        apu.crash_tick = tick_after(crash_brake_ticks);
    }
    if (tick_reached(apu.crash_tick)) {
        Panel::trigger_key_event(KEY_PARKING_BRAKES, 0);
        apu.crash_tick = no_tick;
    }
    if (engine_1_rpm.var_value.n < damaged_prop_rpm) stop_sound(sound_damprop);
}

void spring_back_start() {
    if (!tick_reached(apu.start_release_tick)) return;
    // Clearing the tick makes the release happen once. Only the rocker returns to rest;
    // `apu_run_state` is left alone, so the run-up continues.
    apu.start_release_tick = no_tick;
    hide(el_rocker_start);
    apu.apu_rocker = 0;
    click();
}

void apu_speed() {
    // The counter gains one per update. From 0 it stands at 140 after 140 updates, and the 141st
    // comes here. This branch must count on to 141 itself, or it would restart the sound on each
    // update. The counter reaches 300 on update 300, and update 301 declares the APU running.
    if (apu.apu_counter == running_sound_counter && apu.apu_run_state == 1) {
        hide(el_apu_starting_lamp);
        play_sound(sound_apu_const, true);
        ++apu.apu_counter;
    } else if (apu.apu_run_state == 1) {
        if (apu.apu_counter < full_speed_counter) {
            ++apu.apu_counter;
        } else if (apu.apu_counter == full_speed_counter) {
            apu.apu_run_state = 2;
            apu.apu_available = 1;
            show(el_apu_running_lamp);
        }
    } else if (apu.apu_run_state == 0 && apu.apu_counter > 0) {
        // A run-down from 300 swaps the sounds after 160 updates. One that begins at 140 or below
        // never arrives at this value from above, so it passes without the run-down sound.
        if (--apu.apu_counter == running_sound_counter) {
            stop_sound(sound_apu_const);
            play_sound(sound_apu_dn, false);
        }
    }
}

// ---- the seven routines

// Placements of this gauge that are installed: the sounds and the module's
// own named variables exist once, from the first install to the last kill.
int installed = 0;

void SIM_CALL query() { Panel::element_list_query(chain.root()); }

void SIM_CALL install(void* resources) {
    Panel::element_list_install(chain.root(), resources);
    // The count rises here and falls in `kill`. With two placements it goes 0, 1, 2 and back: only
    // the step from 0 to 1 loads and registers, and only the step from 1 to 0 releases.
    const bool first = installed++ == 0;
    if (first) load_sounds(resources);
    PIXPOINT size = background_size;
    Panel::mouse_list_install(mouse_areas, &apu_gauge, &size);
    Panel::mouse_list_register(mouse_areas, &apu_gauge);
    if (first)
        for (int i = 0; i < generator_count; ++i)
            Panel::register_var_by_name(&generator_ok[i], TYPE_NAMED_INT32, generator_names[i]);
}

void SIM_CALL initialize() {
    Panel::element_list_initialize(chain.root());
    for (int i = 0; i < electrical_count; ++i) Panel::initialize_var_by_name(&electrical[i], electrical_names[i]);
}

void SIM_CALL update() {
    // Works from the state left by clicks and the previous update. The lookups must come before
    // the three steps after them, which read the stored values, and the element update comes last
    // so that the needle shows this update's counter.
    distribute_power();
    Panel::lookup_var(&airspeed);
    Panel::lookup_var(&engine_1_rpm);
    Panel::lookup_var(&tick18);
    ground_power_crash();
    spring_back_start();
    apu_speed();
    Panel::element_list_update(chain.root());
}

void SIM_CALL generate(uint32_t phase) { Panel::element_list_generate(chain.root(), phase); }
void SIM_CALL draw() { Panel::element_list_plot(chain.root()); }

void SIM_CALL kill() {
    // Decided before the count drops. A call with the count already at 0 gives false, so nothing
    // is released twice.
    const bool last = installed == 1;
    if (installed > 0) --installed;
    if (last) release_sounds();
    Panel::mouse_list_unregister(mouse_areas, &apu_gauge);
    Panel::element_list_kill(chain.root());
    if (last)
        for (const char* name : generator_names) Panel::unregister_var_by_name(name);
}

constexpr uint32_t apu_size_mm = 100;

}  // namespace

// The record starts out zeroed, so fields not assigned here, such as `mouse_rect` and
// `gauge_callback`, stay null. The mouse areas reach the panel system through `install` instead.
GAUGEHDR apu_gauge = [] {
    GAUGEHDR h{};
    h.gauge_header_version = GAUGE_HEADER_VERSION_610;
    h.gauge_name = "Quorin Jet Auxiliary Power Unit";
    h.elements_list = chain.list;
    h.query_routine = query;
    h.install_routine = install;
    h.initialize_routine = initialize;
    h.update_routine = update;
    h.generate_routine = generate;
    h.draw_routine = draw;
    h.kill_routine = kill;
    h.size_x_mm = apu_size_mm;
    return h;
}();

}  // namespace quorin_apu
