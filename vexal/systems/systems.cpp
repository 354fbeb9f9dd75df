// systems: the invisible systems model. Electrical buses, APU, fuel boost
// pumps, fuel heat and temperatures, filter bypass, engine fuel valve
// lights, ground starts, the three panel clocks, localizer detection, flap
// load relief, stabilizer trim hold, fire handle timing and bottles, the yaw
// damper, and switches that trip when power is lost. One step per frame
// (service 10).
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <initializer_list>

#include "vexal/frame/catalog.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"
#include "vexal/frame/sounds.h"
#include "vexal/systems/effects.h"

namespace vexal {

namespace {

// ---------------------------------------------------------------- elements

constexpr uint32_t bitmap_background = 4352;

ELEMENT_STATIC_IMAGE background = static_image(bitmap_background, {0, 0}, 0);
ElementChain chain{background};

// ---------------------------------------------------------------- mouse

MOUSERECT mouse[] = {mouse_parent(), mouse_end()};  // no areas

// ---------------------------------------------------------------- limits and rates

constexpr uint8_t bus_volts = 26;                // a powered bus
constexpr double bus_n2_percent = 10;            // an engine above this N2 powers its bus
constexpr double apu_bus_rpm = 95;               // the APU above this powers both buses
constexpr double apu_starter_rpm = 98;           // the APU above this drives ground starts
constexpr double starter_cutout_n2 = 38;         // the start switch returns to OFF above this N2

constexpr uint8_t start_switch_grd = 0;
constexpr uint8_t start_switch_off = 1;

constexpr double pump_tank_minimum = 30;         // a tank holding more feeds its pumps
constexpr uint8_t pump_pressure_full = 38;

constexpr uint32_t valve_bright_frames = 50;     // the valve light is bright this long after a change
constexpr uint8_t valve_light_off = 0;
constexpr uint8_t valve_light_dim = 1;
constexpr uint8_t valve_light_bright = 2;
// Two samples of each valve are taken two frames apart in a four-frame cycle, so a movement shows
// up as a disagreement between them.
constexpr uint8_t valve_sample_phases = 4;
constexpr uint8_t valve_sample_phase_a = 0;
constexpr uint8_t valve_sample_phase_b = 2;

constexpr uint16_t fuel_heat_period = 1100;      // powered frames of one heat period
constexpr double fuel_heat_max = 25;
constexpr double fuel_heat_rise = 0.01;
constexpr double fuel_heat_decay = 0.001;
constexpr double fuel_temp_below_air = 10;       // fuel settles this far below outside air
constexpr double fuel_temp_creep = 0.0001;
constexpr double filter_icing_temp = -55;
constexpr uint16_t filter_bypass_frames_1 = 5500;
constexpr uint16_t filter_bypass_frames_2 = 5660;
constexpr uint8_t fuel_panel_timer_limit = 35;

constexpr uint8_t gate_idle = 18;                // clock run and advance gates at rest
constexpr uint8_t last_second = 59;
constexpr uint8_t last_minute = 59;
constexpr uint8_t last_hour = 23;
constexpr int flight_hours_range = 3;            // random flight time at install: 0..2 h
// The ranges from here down are exclusive, because a remainder is taken: 23 gives 0 to 22 and 59
// gives 0 to 58.
constexpr int et_hours_range = 23;
constexpr int random_minutes_range = 59;
constexpr int random_byte_mask = 255;
constexpr int memory_digit_range = 9;

constexpr uint8_t slow_cycle_last = 40;
constexpr uint8_t localizer_decode_cycle = 39;   // receivers are decoded on this slow_cycle value
// On whole hundredths a strict window of 1 accepts the exact channel only; 2 would also let in the
// neighbours one hundredth away.
constexpr long localizer_half_window = 1;        // hundredths of a MHz, strictly inside
constexpr int localizer_first_mhz = 8;           // 108 MHz, counted from 100
constexpr int localizer_last_mhz = 11;

constexpr uint8_t startup_pulse_frames = 18;
constexpr uint8_t startup_pulse_first = 1;
constexpr uint8_t startup_pulse_second = 17;

constexpr double apu_full_rpm = 100;
constexpr double apu_start_rate = 0.2;           // percent per frame
constexpr double apu_stop_rate = 0.1;
constexpr double apu_starting_below_rpm = 30;
constexpr double apu_fault_clear_rpm = 99.8;
constexpr double apu_overspeed_rpm = 104;
constexpr double apu_egt_per_rpm = 3;
constexpr double apu_egt_rise = 1;
constexpr double apu_egt_fall = 0.1;

constexpr double flap_relief_speed = 158;        // knots
// The ten knots between the two speeds keep the flaps from cycling when the airspeed hovers around
// either one.
constexpr double flap_relief_end_speed = 148;
constexpr double flaps_relief_detent = 14336;    // second-to-last detent
constexpr uint32_t flaps_full = 16384;

constexpr uint16_t fire_key_frame = 413;
// One past the key frame, so the counter moves off 413 and comes to rest where it can't fire
// again. The bottle limit below works the same way.
constexpr uint16_t fire_timer_limit = 414;
constexpr uint8_t bottle_discharge_frame = 143;
constexpr uint8_t bottle_timer_limit = 144;
constexpr uint8_t handle_rotated_a = 3;          // engine handle turned to bottle A
constexpr uint8_t handle_rotated_b = 2;          // engine handle turned to bottle B

constexpr uint32_t gyro_spin_full = 1100;
constexpr double emer_exit_n2_percent = 10;
constexpr uint8_t sign_switch_on = 2;
constexpr uint8_t nav_power_override = 2;

// ---------------------------------------------------------------- simulator variables

MODULE_VAR battery = {ELECTRICAL_MASTER_BATTERY};
MODULE_VAR clock_hour = {CLOCK_HOUR};
MODULE_VAR clock_minute = {CLOCK_MINUTE};
MODULE_VAR clock_second = {CLOCK_SECOND};
MODULE_VAR tank_left = {FUEL_TANK_LEFT_QUANTITY};
MODULE_VAR tank_right = {FUEL_TANK_RIGHT_QUANTITY};
MODULE_VAR tank_center = {FUEL_TANK_CENTER_QUANTITY};
MODULE_VAR outside_air = {AMBIENT_TEMPERATURE};
MODULE_VAR nav1_frequency = {NAV1_FREQUENCY};
MODULE_VAR nav2_frequency = {NAV2_FREQUENCY};
MODULE_VAR on_ground = {ON_GROUND};
MODULE_VAR fuel_valve_1 = {ENGINE1_FUEL_VALVE};
MODULE_VAR fuel_valve_2 = {ENGINE2_FUEL_VALVE};
MODULE_VAR fuel_flow_1 = {ENGINE1_FUEL_FLOW};
MODULE_VAR fuel_flow_2 = {ENGINE2_FUEL_FLOW};
MODULE_VAR airspeed = {AIRSPEED_INDICATED};
MODULE_VAR flaps = {FLAPS_POSITION};
MODULE_VAR flaps_handle = {FLAPS_HANDLE_POSITION};
MODULE_VAR panel_lights = {PANEL_LIGHTS};
MODULE_VAR n2_1 = {ENGINE1_N2};
MODULE_VAR n2_2 = {ENGINE2_N2};
MODULE_VAR yaw_damper = {YAW_DAMPER_ACTIVE};
// ELEVATOR_TRIM is read as the effects gauge last looked it up.
const MODULE_VAR& elevator_trim = effects_elevator_trim;

// Looked up at the start of every frame (the clock hour and minute only at install).
MODULE_VAR* const frame_vars[] = {
    &battery,      &clock_second, &tank_left,    &tank_right,   &tank_center,  &outside_air,
    &nav1_frequency, &nav2_frequency, &on_ground, &fuel_valve_1, &fuel_valve_2, &fuel_flow_1,
    &fuel_flow_2,  &airspeed,     &flaps,        &flaps_handle, &panel_lights, &n2_1,
    &n2_2,         &yaw_damper,
};

// Reads the floating-point member of the variable as last looked up. The packed nav frequencies
// need the integer member instead, see decode_nav.
double value(const MODULE_VAR& v) { return v.var_value.n; }

// ---------------------------------------------------------------- private state

int32_t systems_started = 0;
// Starts at its limit, meaning no pulse is due; install() winds it back to 0 when the battery is
// off.
uint8_t startup_counter = startup_pulse_frames;
int32_t valve_sample_1a = 0;
int32_t valve_sample_1b = 0;
int32_t valve_sample_2a = 0;
int32_t valve_sample_2b = 0;
// Starting at the limit means no bright spell is pending, but the samples above start at 0, so a
// valve that is already open at load still reads as a movement.
uint32_t valve_timer_1 = valve_bright_frames;
uint32_t valve_timer_2 = valve_bright_frames;
double fuel_heat_1 = 0;
double fuel_heat_2 = 0;
// The base temperature follows outside air without the heater's share, which is kept apart in
// fuel_heat_1 and fuel_heat_2 and added on each frame.
double fuel_temp_base_1 = 0;
double fuel_temp_base_2 = 0;
uint16_t filter_timer_1 = 0;
uint16_t filter_timer_2 = 0;
int32_t second_sample_toggle = 0;
uint8_t second_sample_a = 0;
uint8_t second_sample_b = 0;
double nav1_decoded = 0;
double nav2_decoded = 0;
double apu_egt_target = 0;
// Both engine handles work the same A and B timers, so the timers belong to the bottles and not to
// the handles.
uint8_t bottle_timer_a = 0;
uint8_t bottle_timer_b = 0;
uint8_t bottle_timer_apu = 0;

// ---------------------------------------------------------------- helpers


int random_in(int range) { return (std::rand() & random_byte_mask) % range; }

// One pump's pressure one step toward its switch: up while on, down while off.
void step_pump(uint8_t& pressure, int32_t switch_on) {
    // One unit per frame, so a pump needs 38 frames to go from 0 to full pressure, and as many to
    // fall back.
    if (switch_on && pressure < pump_pressure_full) ++pressure;
    if (!switch_on && pressure > 0) --pressure;
}

void drain_pump(uint8_t& pressure) {
    if (pressure > 0) --pressure;
}

// Without power or with 30 or less in the tank both pressures bleed down whatever the switches
// say. The switches themselves are left alone, so pressure builds again by itself once the tank
// and power are back.
void step_tank_pumps(double quantity, uint8_t& pressure_1, int32_t on_1, uint8_t& pressure_2, int32_t on_2) {
    if (either_bus_powered() && quantity > pump_tank_minimum) {
        step_pump(pressure_1, on_1);
        step_pump(pressure_2, on_2);
    } else {
        drain_pump(pressure_1);
        drain_pump(pressure_2);
    }
}

// Bright for 50 frames after the valve moved, then dim while closed, off while open.
void step_valve_light(double valve, int32_t& sample_a, int32_t& sample_b, uint32_t& timer, uint8_t& light) {
    // The samples hold whole numbers, so a move within the same whole value, say 0.2 to 0.6,
    // doesn't count as a change. The light's dim or off choice below uses the unrounded value.
    const int32_t reading = static_cast<int32_t>(valve);
    if (shared.valve_sample_phase == valve_sample_phase_a) sample_a = reading;
    if (shared.valve_sample_phase == valve_sample_phase_b) sample_b = reading;
    // The samples disagree for two frames after a change, and the timer restarts on both. It then
    // runs from 1 up to 50, once the second sample has caught up, so the light is bright for 51
    // frames in all.
    if (sample_a != sample_b) timer = 0;
    if (timer < valve_bright_frames) {
        ++timer;
        light = valve_light_bright;
    } else {
        light = valve == 0 ? valve_light_dim : valve_light_off;
    }
}

// The timer counts powered frames whether or not the switch is on, and nothing here winds it back:
// a new heat period needs the shared timer set below 1100. A full period with fuel flowing adds
// 1100 x 0.01 = 11 degrees. If the flow stops during the period, the heat neither rises nor
// decays.
void step_fuel_heat(double fuel_flow, uint16_t& timer, double& heat, int32_t& heat_switch) {
    if (either_bus_powered() && timer < fuel_heat_period) {
        ++timer;
        if (fuel_flow > 0 && heat < fuel_heat_max) heat += fuel_heat_rise;
    } else {
        // Reached when the period has run out or power is lost. Testing the switch first makes it
        // click once, not on every frame that follows.
        if (heat_switch) {
            heat_switch = 0;
            play_when_enabled(toggle_light);
        }
        // Decay is ten times slower than the rise, so 11 degrees take about 11000 frames to fade.
        // The last step can leave the heat a hair below zero, where it stays.
        if (heat > 0) heat -= fuel_heat_decay;
    }
}

void creep_fuel_temp_base(double& base) {
    const double settled = value(outside_air) - fuel_temp_below_air;
    // The second test sees the base as the first one left it. With base and settled value both at
    // 5, the base goes to 5.0001 and straight back, so it rests there instead of drifting upward.
    if (!(settled < base)) base += fuel_temp_creep;
    if (settled < base) base -= fuel_temp_creep;
}

void step_filter(double fuel_temp, uint16_t& timer, uint16_t limit, int32_t& bypass) {
    // The cold frames must be consecutive: a single frame at -55 or warmer clears the count and,
    // with it, the bypass. The two filters have different limits, so if both turn cold on the same
    // frame, the second bypasses 160 frames after the first.
    if (fuel_temp < filter_icing_temp) {
        if (timer < limit) ++timer;
    } else {
        timer = 0;
    }
    bypass = timer == limit;
}

void advance_minutes(uint8_t& hours, uint8_t& minutes) {
    if (minutes < last_minute) {
        ++minutes;
        return;
    }
    minutes = 0;
    // Hours wrap without carrying into a day, so 23:59 is followed by 0:00.
    hours = hours < last_hour ? hours + 1 : 0;
}

void advance_clock(uint8_t& hours, uint8_t& minutes, uint8_t& seconds) {
    if (seconds < last_second) {
        ++seconds;
        return;
    }
    seconds = 0;
    advance_minutes(hours, minutes);
}

// The panel clock stops while its run gate is pulled and races while the advance gate is.
void tick_panel_clock() {
    // The test is for less than 59, not for equality, so a count that has been pushed past 59 by
    // the extra steps also rolls over to 0 on the next tick.
    if (shared.clock_seconds < last_second) {
        if (shared.clock_run_gate == gate_idle) ++shared.clock_seconds;
        if (shared.clock_advance_gate < gate_idle) ++shared.clock_seconds;
    } else {
        shared.clock_seconds = 0;
        advance_minutes(shared.clock_hours, shared.clock_minutes);
    }
}

// Four packed-decimal digits d3 d2 d1 d0 read as (10 d3 + d2) + 0.1 d1 + 0.01 d0.
double decode_nav(const MODULE_VAR& frequency) {
    // The digits come from the integer member and leave out the leading hundred of the frequency.
    // 110.30 MHz arrives as 0x1030, giving digits 1, 0, 3, 0 and the result 10.30.
    const uint32_t v = frequency.var_value.d;
    const double d3 = (v >> 12) & 0xF, d2 = (v >> 8) & 0xF, d1 = (v >> 4) & 0xF, d0 = v & 0xF;
    return (10 * d3 + d2) + 0.1 * d1 + 0.01 * d0;
}

// Localizers sit on odd tenths and the fifties after them, 108.10 to 111.95.
// Compared in whole hundredths so that the window edges do not depend on rounding.
int32_t is_localizer(double decoded) {
    // Traced for 10.30: it becomes 1030, and the centre 10 x 100 + 3 x 10 + 0 matches it, so the
    // result is 1. 10.40 becomes 1040, which falls between the centres 1035 and 1050 and gives 0.
    // A receiver not decoded yet holds 0 and gives 0 as well.
    const long hundredths = std::lround(decoded * 100);
    for (int mhz = localizer_first_mhz; mhz <= localizer_last_mhz; ++mhz)
        for (int tenth = 1; tenth <= 9; tenth += 2)
            for (int fifty : {0, 5}) {
                const long centre = mhz * 100 + tenth * 10 + fifty;
                if (std::labs(hundredths - centre) < localizer_half_window) return 1;
            }
    return 0;
}

void ground_start(uint8_t& start_switch, KeyEvent starter, const MODULE_VAR& n2) {
    // Nothing happens unless the switch is in GRD and the APU is above 98. If the APU slows during
    // a start, the switch stays in GRD and the start resumes when the speed returns.
    if (start_switch != start_switch_grd || !(shared.apu_rpm > apu_starter_rpm)) return;
    // Sent again on every frame of the start, including the one on which the switch drops back to
    // OFF.
    trigger_key_event(starter, 0);
    if (value(n2) > starter_cutout_n2) {
        start_switch = start_switch_off;
        play_sound(starter_pop, 0);
    }
}

// The order matters: the exhaust temperature and the starting flag use the speed left by the
// previous frame, then the start and stop commands move the speed, and the fault light is judged
// on the result.
void step_apu() {
    const bool battery_on = value(battery) != 0;
    // At 100 percent and 15 degrees outside the target is 3 x 100 + 15 = 315.
    apu_egt_target = apu_egt_per_rpm * shared.apu_rpm + value(outside_air);
    // The temperature climbs by 1 while it is at least 1 short of the target, and sinks by 0.1
    // once it is within 0.1 of it or above. Between those gaps it holds, so it settles slightly
    // below the target instead of hunting around it.
    if (apu_egt_target - shared.apu_egt >= apu_egt_rise) shared.apu_egt += apu_egt_rise;
    if (apu_egt_target - shared.apu_egt <= apu_egt_fall) shared.apu_egt -= apu_egt_fall;

    shared.apu_starting = shared.apu_rpm > 0 && shared.apu_rpm < apu_starting_below_rpm && shared.apu_start_cmd;

    // A start from rest takes about 500 frames at 0.2 each. The cap makes the speed land on
    // exactly 100 despite rounding, and the branch below then ends the command on the following
    // frame. Losing the battery ends it too.
    if (shared.apu_start_cmd && shared.apu_rpm < apu_full_rpm && battery_on) {
        shared.apu_rpm = std::fmin(shared.apu_rpm + apu_start_rate, apu_full_rpm);
    } else if (shared.apu_start_cmd) {
        shared.apu_start_cmd = 0;
        shared.apu_start_blink = 0;
    }
    // Losing the battery turns a running APU's start into a stop. Because this comes before the
    // stop step, the rundown begins on the same frame.
    if (!battery_on && shared.apu_rpm > 0) {
        shared.apu_start_cmd = 0;
        shared.apu_stop_cmd = 1;
    }
    if (shared.apu_stop_cmd && shared.apu_rpm > 0)
        shared.apu_rpm = std::fmax(shared.apu_rpm - apu_stop_rate, 0.0);
    else
        shared.apu_stop_cmd = 0;

    // The start command is still set on the frame the speed reaches 100, since the branch above
    // drops it one frame later. Clearing it as soon as 100 is reached would leave no frame on
    // which the latch could clear.
    if (shared.apu_fault_latch && shared.apu_start_cmd && shared.apu_rpm > apu_fault_clear_rpm) shared.apu_fault_latch = 0;
    shared.apu_fault_light = shared.apu_fault_latch || shared.apu_rpm > apu_overspeed_rpm;
}

void step_flap_relief() {
    // The active flag keeps the event from being sent on every frame while the flaps are still
    // travelling up to the detent.
    if (value(airspeed) > flap_relief_speed && value(flaps) > flaps_relief_detent && !shared.flap_relief_active) {
        shared.flap_relief_active = 1;
        trigger_key_event(KEY_FLAPS_SET, static_cast<uint32_t>(flaps_relief_detent));
    }
    // This comes before the handle test below, and clears the flag, so a relief that ends through
    // low speed isn't also treated as cancelled.
    if (shared.flap_relief_active && value(airspeed) < flap_relief_end_speed) {
        trigger_key_event(KEY_FLAPS_SET, flaps_full);
        shared.flap_relief_active = 0;
    }
    // The comparison is strict because the relief itself asks for the detent value; only a handle
    // moved further up cancels it. The flaps are then not sent back to full when the speed drops.
    if (shared.flap_relief_active && value(flaps_handle) < flaps_relief_detent) {
        shared.flap_relief_active = 0;
        trigger_key_event(KEY_EVENT_100DE, 0);
    }
}

// The hold is on the trim event's signed 16-bit scale and ELEVATOR_TRIM is a
// fraction, so while the cutout is set the event goes out every frame; each
// one sets the trim to the held value again.
void hold_trim() {
    // The value goes through a signed integer first, because converting a negative floating-point
    // number straight to unsigned is undefined. A hold of -2000 is sent as the two's complement
    // pattern 0xFFFFF830.
    if (shared.stab_trim_cutout && shared.stab_trim_hold != value(elevator_trim))
        trigger_key_event(KEY_ELEVATOR_TRIM_SET, static_cast<uint32_t>(static_cast<int32_t>(shared.stab_trim_hold)));
}

// True on the frame the pulled handle's timer reaches the key frame.
bool time_fire_handle(uint8_t handle, uint16_t& timer) {
    // Stowing the handle pauses the timer but doesn't clear it. A handle pulled for 200 frames,
    // stowed and pulled again fires after 213 more. Once past the key frame the timer stays at its
    // limit, so the result is true once only.
    if (handle == 0 || timer >= fire_timer_limit) return false;
    ++timer;
    return timer == fire_key_frame;
}

void time_bottle(bool discharging, uint8_t& timer, int32_t& discharged) {
    // Turning the handle away pauses the count as well, and the discharged flag is set here but
    // never cleared.
    if (!discharging || timer >= bottle_timer_limit) return;
    ++timer;
    if (timer == bottle_discharge_frame) discharged = 1;
}

void trip_gyro_switch(int32_t& gyro_switch) {
    if (!gyro_switch) return;
    gyro_switch = 0;
    play_when_enabled(toggle_light);
}

// ---------------------------------------------------------------- services

constexpr Sound gauge_sounds[] = {toggle_light, starter_pop, rotary_click};

void install() {
    load_sounds(gauge_sounds);
    // Only what install() itself needs is looked up here; the remaining variables get their first
    // values at the start of the first frame.
    for (MODULE_VAR* v : {&battery, &clock_hour, &clock_minute, &clock_second, &tank_center, &outside_air}) lookup_var(v);

    shared.clock_hours = static_cast<uint8_t>(value(clock_hour));
    shared.clock_minutes = static_cast<uint8_t>(value(clock_minute));
    shared.clock_seconds = static_cast<uint8_t>(value(clock_second));

    std::srand(static_cast<unsigned>(std::time(nullptr)));
    shared.flight_hours = static_cast<uint8_t>(random_in(flight_hours_range));
    shared.flight_minutes = static_cast<uint8_t>(random_in(random_minutes_range));
    shared.flight_seconds = static_cast<uint8_t>(random_in(random_minutes_range));
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    shared.et_hours = static_cast<uint8_t>(random_in(et_hours_range));
    shared.et_minutes = static_cast<uint8_t>(random_in(random_minutes_range));
    shared.et_seconds = static_cast<uint8_t>(random_in(random_minutes_range));

    // ON_GROUND as last looked up (0 on a fresh load), so both receivers come up on.
    const uint8_t nav_power = value(on_ground) == 0 || either_bus_powered() ? nav_power_override : 0;
    shared.nav1_power = nav_power;
    shared.nav2_power = nav_power;

    const bool battery_on = value(battery) != 0;
    if (battery_on) {
        // With the battery on at load the pumps come up already at full pressure, skipping the
        // 38-frame build-up. The center pumps join them only if their tank could feed them, as
        // otherwise the first frames would drain them again.
        shared.fuel_pump_l1_on = shared.fuel_pump_l2_on = shared.fuel_pump_r1_on = shared.fuel_pump_r2_on = 1;
        shared.fuel_press_l1 = shared.fuel_press_l2 = shared.fuel_press_r1 = shared.fuel_press_r2 = pump_pressure_full;
        if (value(tank_center) > pump_tank_minimum) {
            shared.fuel_pump_c1_on = shared.fuel_pump_c2_on = 1;
            shared.fuel_press_c1 = shared.fuel_press_c2 = pump_pressure_full;
        }
    }
    // Starting at the settled value matters because the creep is so slow: a single degree takes
    // 10000 frames.
    fuel_temp_base_1 = fuel_temp_base_2 = value(outside_air) - fuel_temp_below_air;
    if (!battery_on) startup_counter = 0;
    shared.apu_egt = apu_egt_target = value(outside_air);
}

// Runs from frame() and not from install(), because the engine speeds, panel lights and yaw damper
// it reads have their first values only after that frame's lookup.
void first_frame() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    shared.memory_random_3 = static_cast<uint8_t>(std::rand() % memory_digit_range);
    shared.memory_random_2 = static_cast<uint8_t>(std::rand() % memory_digit_range);
    shared.memory_random_1 = static_cast<uint8_t>(std::rand() % memory_digit_range);
    shared.memory_random_0 = static_cast<uint8_t>(std::rand() % memory_digit_range);
    if (shared.panel_unlit == 0 && value(panel_lights) != 0)
        shared.panel_lights_main = shared.panel_lights_pedestal = shared.panel_lights_overhead = 1;
    if (value(on_ground) == 0) {
        shared.belts_sign_switch = shared.smoking_sign_switch = sign_switch_on;
        shared.emer_exit_lights_armed = 1;
    }
    if (value(n2_1) > emer_exit_n2_percent || value(n2_2) > emer_exit_n2_percent) shared.emer_exit_lights_armed = 1;
    // Gyros start at speed when power is already there, sparing the 1100-frame spin-up.
    if (either_bus_powered()) shared.gyro_spin = gyro_spin_full;
    // Takes over the simulator's state before the yaw damper step at the end of this frame, which
    // would otherwise see the switch off and turn an engaged damper off.
    if (value(yaw_damper) != 0) shared.yaw_damper_switch = 1;
    systems_started = 1;
}

void frame() {
    // The lookup comes before everything else so that all steps of a frame work from the same set
    // of readings.
    for (MODULE_VAR* v : frame_vars) lookup_var(v);
    if (!systems_started) first_frame();

    // Fuel boost pumps.
    step_tank_pumps(value(tank_left), shared.fuel_press_l1, shared.fuel_pump_l1_on, shared.fuel_press_l2,
                    shared.fuel_pump_l2_on);
    step_tank_pumps(value(tank_right), shared.fuel_press_r1, shared.fuel_pump_r1_on, shared.fuel_press_r2,
                    shared.fuel_pump_r2_on);
    step_tank_pumps(value(tank_center), shared.fuel_press_c1, shared.fuel_pump_c1_on, shared.fuel_press_c2,
                    shared.fuel_pump_c2_on);

    // Engine fuel valve lights.
    shared.valve_sample_phase = static_cast<uint8_t>((shared.valve_sample_phase + 1) % valve_sample_phases);
    // The phase is advanced once, above, for both engines; moving that into step_valve_light would
    // advance it twice a frame and upset the sampling.
    step_valve_light(value(fuel_valve_1), valve_sample_1a, valve_sample_1b, valve_timer_1, shared.eng_valve_light_1);
    step_valve_light(value(fuel_valve_2), valve_sample_2a, valve_sample_2b, valve_timer_2, shared.eng_valve_light_2);

    // Fuel heat, temperatures and filters.
    step_fuel_heat(value(fuel_flow_1), shared.fuel_heat_timer_1, fuel_heat_1, shared.fuel_heat_on_1);
    step_fuel_heat(value(fuel_flow_2), shared.fuel_heat_timer_2, fuel_heat_2, shared.fuel_heat_on_2);
    creep_fuel_temp_base(fuel_temp_base_1);
    creep_fuel_temp_base(fuel_temp_base_2);
    // Computed after the heat and base steps and before the filters, which judge icing on this
    // frame's temperature.
    shared.fuel_temp_1 = fuel_temp_base_1 + fuel_heat_1;
    shared.fuel_temp_2 = fuel_temp_base_2 + fuel_heat_2;
    step_filter(shared.fuel_temp_1, filter_timer_1, filter_bypass_frames_1, shared.fuel_filter_bypass_1);
    step_filter(shared.fuel_temp_2, filter_timer_2, filter_bypass_frames_2, shared.fuel_filter_bypass_2);
    if (shared.fuel_panel_timer < fuel_panel_timer_limit) ++shared.fuel_panel_timer;

    // Clocks, on the simulator's second.
    second_sample_toggle = !second_sample_toggle;
    (second_sample_toggle ? second_sample_a : second_sample_b) = static_cast<uint8_t>(value(clock_second));
    // Each frame overwrites the older sample, so the two hold this frame's second and the last
    // one's. When the clock goes from 12 to 13 they differ for one frame, then both hold 13. One
    // change gives one tick, however many seconds the clock jumped.
    if (second_sample_a != second_sample_b) {
        tick_panel_clock();
        if (shared.et_mode == 0) advance_clock(shared.et_hours, shared.et_minutes, shared.et_seconds);
        // Flight time accumulates only off the ground.
        if (value(on_ground) == 0) advance_clock(shared.flight_hours, shared.flight_minutes, shared.flight_seconds);
        // A further step on top of those in tick_panel_clock: with the run gate at rest and the
        // advance gate pulled, a count of 10 goes to 13 on one tick.
        if (shared.clock_advance_gate < gate_idle) ++shared.clock_seconds;
    }

    // Localizer detection.
    shared.slow_cycle = shared.slow_cycle < slow_cycle_last ? shared.slow_cycle + 1 : 0;
    // The counter runs from 0 to 40, so the receivers are decoded once in 41 frames. The tests
    // below run every frame on the kept values, and a newly tuned frequency can take that long to
    // show.
    if (shared.slow_cycle == localizer_decode_cycle) {
        nav1_decoded = decode_nav(nav1_frequency);
        nav2_decoded = decode_nav(nav2_frequency);
    }
    shared.nav1_is_ils = is_localizer(nav1_decoded);
    shared.nav2_is_ils = is_localizer(nav2_decoded);

    // Buses.
    shared.bus_1_volts = value(n2_1) > bus_n2_percent || shared.apu_rpm > apu_bus_rpm ? bus_volts : 0;
    // The APU alone powers both buses, while each engine powers just its own. The speed used is
    // the one before step_apu runs, and the pump and fuel heat steps above have already run, so
    // they can't see these new values until the next frame.
    shared.bus_2_volts = value(n2_2) > bus_n2_percent || shared.apu_rpm > apu_bus_rpm ? bus_volts : 0;

    // Startup pulse.
    if (startup_counter < startup_pulse_frames) {
        ++startup_counter;
        // Two events, 16 frames apart, after which the counter rests at its limit of 18 and the
        // pulse is over.
        if (startup_counter == startup_pulse_first || startup_counter == startup_pulse_second)
            trigger_key_event(KEY_EVENT_102C1, 0);
    }

    ground_start(shared.engine_start_switch_1, KEY_SET_STARTER1_HELD, n2_1);
    ground_start(shared.engine_start_switch_2, KEY_SET_STARTER2_HELD, n2_2);
    step_apu();
    step_flap_relief();
    hold_trim();

    // Fire handles and bottles.
    if (time_fire_handle(shared.fire_handle_1, shared.fire_timer_1)) trigger_key_event(KEY_ENGINE1_FIRE_HANDLE, 0);
    if (time_fire_handle(shared.fire_handle_2, shared.fire_timer_2)) trigger_key_event(KEY_ENGINE2_FIRE_HANDLE, 0);
    // Set after step_apu has run, so the APU starts to run down on the next frame.
    if (time_fire_handle(shared.fire_handle_apu, shared.fire_timer_apu)) shared.apu_stop_cmd = 1;
    // Turning both engine handles to the same bottle counts one step per frame, not two, because
    // the conditions are joined before the timer is touched.
    time_bottle(shared.fire_handle_1 == handle_rotated_a || shared.fire_handle_2 == handle_rotated_a, bottle_timer_a,
                shared.bottle_a_discharged);
    time_bottle(shared.fire_handle_1 == handle_rotated_b || shared.fire_handle_2 == handle_rotated_b, bottle_timer_b,
                shared.bottle_b_discharged);
    // The APU has a single bottle, so either direction of its handle discharges it.
    time_bottle(shared.fire_handle_apu == handle_rotated_a || shared.fire_handle_apu == handle_rotated_b,
                bottle_timer_apu, shared.apu_bottle_discharged);

    // Yaw damper, re-sent until the simulator agrees; it trips without power.
    if (!shared.yaw_damper_switch && value(yaw_damper) != 0) trigger_key_event(KEY_YAW_DAMPER_OFF, 0);
    if (shared.yaw_damper_switch && value(yaw_damper) == 0) trigger_key_event(KEY_YAW_DAMPER_ON, 0);
    // Tripping after the two checks above means the OFF event goes out on the next frame, when the
    // switch is off and the simulator still reports the damper engaged.
    if (shared.bus_1_volts < bus_volts && shared.bus_2_volts < bus_volts && shared.yaw_damper_switch) {
        shared.yaw_damper_switch = 0;
        play_sound(toggle_light, 0);
    }

    shared.selected_bus_off_light =
        (shared.bus_select_switch == 0 ? shared.bus_1_volts : shared.bus_2_volts) < bus_volts;

    if (shared.bus_1_volts == 0 && shared.bus_2_volts == 0) {
        trip_gyro_switch(shared.fo_gyro_switch_a);
        trip_gyro_switch(shared.capt_gyro_switch_a);
        trip_gyro_switch(shared.fo_gyro_switch_b);
        trip_gyro_switch(shared.capt_gyro_switch_b);
    }
    if (shared.bus_1_volts > 0 || shared.bus_2_volts > 0) {
        // The spin moves one step a frame both ways, so a short power loss costs only as many
        // frames of spin as it lasted, and as many again to regain.
        if (shared.gyro_spin < gyro_spin_full) ++shared.gyro_spin;
    } else if (shared.gyro_spin > 0) {
        --shared.gyro_spin;
    }
}

void kill() {
    // Must name the same list that install() loads, so that each loaded sound is released.
    unload_sounds(gauge_sounds);
}

// Connects the three phases to the panel's services: install once before the frames begin, one
// step before each draw, and the release of the sounds at the end. Other services are ignored.
void SIM_CALL systems_callback(GAUGEHDR*, int32_t service, uintptr_t) {
    switch (service) {
        case PANEL_SERVICE_PRE_INSTALL: install(); break;
        case PANEL_SERVICE_PRE_DRAW: frame(); break;
        case PANEL_SERVICE_PRE_KILL: kill(); break;
        default: break;
    }
}

}  // namespace

// The only name here outside the unnamed namespace, so it is the one through which the rest of the
// program reaches this model.
GAUGEHDR systems_gauge = gauge_header<chain>("systems", mouse, systems_callback);

}  // namespace vexal
