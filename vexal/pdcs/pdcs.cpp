// The performance data computer: an invisible gauge that initialises the
// computer's record whenever electrical power returns, runs its self-test
// sweep, selects the EPR targets, computes the air data for the TEMP 1-2
// page and slews the command-speed and EPR bugs toward their targets.
#include <cmath>
#include <cstdio>
#include <limits>

#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"
#include "vexal/pdcs/pdcs_state.h"

namespace vexal {

namespace {


constexpr uint32_t power_up_command_speed = 440;  // knots; also the top of the self-test sweep
constexpr uint32_t self_test_command_speed = 110;  // knots; bottom of the sweep
constexpr uint32_t power_up_epr = 100;  // EPR x 100; also the bottom of the self-test sweep
constexpr uint32_t self_test_epr = 260;  // EPR x 100; top of the sweep

constexpr uint32_t blink_period = 10;  // pdcs_blink runs 0..10
constexpr uint32_t air_data_period = 10;  // temp_cycle runs 0..10

constexpr double mach_scale = 20480.0;  // MACH is Mach x 20480
constexpr double tat_scale = 256.0;  // TOTAL_AIR_TEMPERATURE is deg C / 256
constexpr double fahrenheit_per_celsius = 1.8;
constexpr double fahrenheit_offset = 32.0;

// ---------------------------------------------------------------- elements

ELEMENT_STATIC_IMAGE background = static_image(4353, {0, 0}, 0);
ElementChain chain{background};

// ---------------------------------------------------------------- mouse

MOUSERECT mouse[] = {mouse_parent(), mouse_end()};

// ---------------------------------------------------------------- variables

MODULE_VAR metric_units = {.id = METRIC_UNITS};
MODULE_VAR ambient_temperature = {.id = AMBIENT_TEMPERATURE};
MODULE_VAR standard_air_temperature = {.id = STANDARD_AIR_TEMPERATURE};
MODULE_VAR total_air_temperature = {.id = TOTAL_AIR_TEMPERATURE};
MODULE_VAR mach = {.id = MACH};

// Truncates toward zero into the 32-bit range; not-a-number reads 0.
int32_t truncate_i32(double v) {
    if (std::isnan(v)) return 0;
    if (v >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

template <size_t N>
void set_text(char (&text)[N], const char* shown) {
    std::snprintf(text, N, "%s", shown);
}

// ---------------------------------------------------------------- logic

void initialise(PdcsState& p) {
    p.pdcs_epr_bug_active_1 = p.pdcs_epr_bug_active_2 = p.pdcs_speed_bug_active = 1;
    p.pdcs_command_speed_target = p.pdcs_command_speed = power_up_command_speed;
    p.pdcs_epr_target_1 = p.pdcs_epr_bug_1 = p.pdcs_epr_target_2 = p.pdcs_epr_bug_2 = power_up_epr;
    lookup_var(&metric_units);
    p.weights_in_kg = metric_units.var_value.n != 0.0 ? 1 : 0;

    set_text(p.oat_c_text, "???");
    p.oat_c = not_entered;
    set_text(p.oat_f_text, "???");
    p.oat_f = not_entered;
    set_text(p.field_elev_text, "????");
    set_text(p.reserve_text, "???");
    set_text(p.zfw_text, "????");
    set_text(p.index_text, "30");
    p.index = 30;
    set_text(p.below_fl_text, "100");
    p.below_fl = 100;
    set_text(p.max_ias_text, "250");
    p.max_ias = 250;
    set_text(p.red_oat_c_text, "???");
    p.red_oat_c = not_entered;
    set_text(p.red_oat_f_text, "???");
    p.red_oat_f = not_entered;
    set_text(p.temp_fl_text, "???");
    p.temp_fl = not_entered;
    set_text(p.temp_sat_text, "???");
    p.temp_sat = not_entered;
    set_text(p.temp_isa_text, "???");
    p.temp_isa = not_entered;

    p.pdcs_ready = p.test_running = p.full_epr_engaged = p.reduced_epr_engaged = 0;
    p.test_speed_phase = p.test_epr_phase_1 = p.test_epr_phase_2 = 0;
    p.pdcs_initialised = 1;
}

uint32_t next_in_cycle(uint32_t counter, uint32_t period) { return counter >= period ? 0 : counter + 1; }

// The command speed runs down to its self-test value and back, one knot a frame.
void sweep_down_and_back(uint32_t& target, int32_t& phase) {
    if (phase == 0) {
        if (target > self_test_command_speed) --target;
        if (target <= self_test_command_speed) phase = 1;
    } else if (target < power_up_command_speed) {
        ++target;
    }
}

// An EPR target runs up to its self-test value and back, 0.01 a frame.
void sweep_up_and_back(uint32_t& target, int32_t& phase) {
    if (phase == 0) {
        if (target < self_test_epr) ++target;
        if (target >= self_test_epr) phase = 1;
    } else if (target > power_up_epr) {
        --target;
    }
}

void select_epr_targets(PdcsState& p) {
    if (p.full_epr_engaged && p.oat_c != not_entered) {
        p.pdcs_epr_target_1 = static_cast<uint32_t>(p.full_epr_1);
        p.pdcs_epr_target_2 = static_cast<uint32_t>(p.full_epr_2);
    } else if (p.reduced_epr_engaged && p.red_oat_c != not_entered) {
        p.pdcs_epr_target_1 = static_cast<uint32_t>(p.red_epr_1);
        p.pdcs_epr_target_2 = static_cast<uint32_t>(p.red_epr_2);
    } else {
        p.pdcs_epr_target_1 = p.pdcs_epr_target_2 = power_up_epr;
    }
}

// One of the air-data values each frame of the cycle.
void compute_air_data(PdcsState& p) {
    const double ambient = ambient_temperature.var_value.n;
    switch (p.temp_cycle) {
        case 0: p.isa_deviation = truncate_i32(ambient - standard_air_temperature.var_value.n); break;
        case 1: p.tat = truncate_i32(total_air_temperature.var_value.n * tat_scale); break;
        case 2: p.sat_c = truncate_i32(ambient); break;
        case 3: p.sat_f = truncate_i32(ambient * fahrenheit_per_celsius + fahrenheit_offset); break;
        case 4: p.tas = true_airspeed(mach.var_value.n / mach_scale, p.tat); break;
        default: break;
    }
}

void slew(uint32_t& shown, uint32_t target) {
    if (shown < target) ++shown;
    if (shown > target) --shown;
}

void pdcs_frame() {
    PdcsState& p = pdcs_state;
    lookup_var(&ambient_temperature);
    lookup_var(&standard_air_temperature);
    lookup_var(&total_air_temperature);
    lookup_var(&mach);

    if (!p.pdcs_initialised) initialise(p);

    if (!either_bus_powered()) {
        p.pdcs_initialised = 0;
    } else {
        p.pdcs_blink = next_in_cycle(p.pdcs_blink, blink_period);
        if (p.pdcs_knob == knob_test && p.pdcs_page == page_self_test && !p.pdcs_ready) p.pdcs_ready = 1;
    }

    p.temp_cycle = next_in_cycle(p.temp_cycle, air_data_period);

    if (p.pdcs_knob == knob_test && p.test_running) {
        sweep_down_and_back(p.pdcs_command_speed_target, p.test_speed_phase);
        sweep_up_and_back(p.pdcs_epr_target_1, p.test_epr_phase_1);
        sweep_up_and_back(p.pdcs_epr_target_2, p.test_epr_phase_2);
    }

    if (p.pdcs_knob == knob_takeoff) select_epr_targets(p);

    if (p.pdcs_page == page_temp_1_2) compute_air_data(p);

    if (p.pdcs_speed_bug_active) slew(p.pdcs_command_speed, p.pdcs_command_speed_target);
    if (p.pdcs_epr_bug_active_1) slew(p.pdcs_epr_bug_1, p.pdcs_epr_target_1);
    if (p.pdcs_epr_bug_active_2) slew(p.pdcs_epr_bug_2, p.pdcs_epr_target_2);
}

// ---------------------------------------------------------------- callback

void SIM_CALL pdcs_callback(GAUGEHDR*, int32_t service, uintptr_t) {
    if (service == PANEL_SERVICE_PRE_DRAW) pdcs_frame();
}

}  // namespace

GAUGEHDR pdcs_gauge = gauge_header<chain>("pdcs", mouse, &pdcs_callback);

}  // namespace vexal
