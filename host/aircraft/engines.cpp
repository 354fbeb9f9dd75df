/*
 * Models two jet engines whose whole state lives in the aircraft's variables, with N2 as the
 * quantity that drives the rest. Each frame the step decides whether the engine is lit, moves N2,
 * derives N1 from it, and from those sets thrust, fuel flow, temperatures and oil pressure.
 * Key-event functions only change the valve, lever or N2, and the next step works out the
 * consequences. The ambient temperature must be set before a reset or a step, because cold engines
 * settle to it.
 */
#include "host/aircraft/engines.h"

#include <algorithm>
#include <cmath>

#include "host/aircraft/aircraft.h"

namespace host {

namespace {

// The variable tokens of one engine, so that the same step code serves both.
struct EngineTokens {
    uint32_t n1, n2, fuel_flow, egt, oil_pressure, oil_temperature, running, thrust, fuel_valve, throttle, tank;
    uint32_t rpm;  // 0: the simulator has no rpm variable for this engine
};

constexpr EngineTokens engines[engine_count] = {
    {ENG1_N1, ENGINE1_N2, ENGINE1_FUEL_FLOW, ENGINE1_EGT, ENGINE1_OIL_PRESSURE, ENGINE1_OIL_TEMPERATURE, ENG1_RUNNING,
     ENG1_THRUST, ENGINE1_FUEL_VALVE, THROTTLE1_LEVER, FUEL_TANK_LEFT_QUANTITY, ENGINE1_RPM},
    {ENG2_N1, ENGINE2_N2, ENGINE2_FUEL_FLOW, ENGINE2_EGT, ENGINE2_OIL_PRESSURE, ENGINE2_OIL_TEMPERATURE, ENG2_RUNNING,
     ENG2_THRUST, ENGINE2_FUEL_VALVE, THROTTLE2_LEVER, FUEL_TANK_RIGHT_QUANTITY, 0},
};

// Spool: percent N2 per frame.
constexpr double starter_push = 0.28;           // a held starter
// At 50 % N2 the drag is 0.02 + 0.004 * 50 = 0.22 per frame, still less than the starter's 0.28,
// so it is this cap that ends the cranking.
constexpr double starter_max_n2 = 50;           // the starter cannot turn the engine faster
constexpr double drag_base = 0.02;              // an unlit engine runs down by this
constexpr double drag_per_n2 = 0.004;           // plus this share of its N2
constexpr double light_off_n2 = 20;             // fuel lights at this N2 with the valve open
constexpr double self_sustaining_n2 = 35;       // below it a lit engine accelerates only slowly
constexpr double light_off_accel = 0.08;
// With this gain the acceleration limit applies while N2 is more than 0.35 / 0.02 = 17.5 below its
// target, and the deceleration limit while it is more than 22.5 above. Closer in, N2 eases toward
// the target.
constexpr double spool_gain = 0.02;             // share of the N2 error closed per frame
constexpr double max_accel = 0.35;
constexpr double max_decel = 0.45;

// Operating points.
constexpr double idle_n1 = 22, idle_n2 = 60;
constexpr double takeoff_n1 = 95, takeoff_n2 = 98;
constexpr double reverse_max_n1 = 85;
constexpr double rpm_at_full_n2 = 12250;       // high-pressure spool speed at 100 % N2
constexpr double lever_full = 16384, lever_full_reverse = -4096;
constexpr double takeoff_thrust_lb = 14500;
constexpr double thrust_exponent = 2.5;
constexpr double reverse_efficiency = 0.5;

constexpr double start_fuel_flow = 600;         // pounds per hour at light-off
constexpr double idle_fuel_flow = 950;
constexpr double takeoff_fuel_flow = 8500;
constexpr double fuel_flow_exponent = 1.3;
constexpr double pounds_per_gallon = 6.6992;
constexpr double seconds_per_hour = 3600;

constexpr double start_egt_c = 450;             // a starting engine runs hot
constexpr double idle_egt_c = 380;
constexpr double takeoff_egt_c = 580;
constexpr double egt_follow = 0.03;
constexpr double egt_raw_per_c = 1.8076, egt_raw_zero = 488.94;

constexpr double oil_pressure_per_n2 = 40;      // 4000 (55 psi) at 100 % N2
constexpr double oil_pressure_follow = 0.05;
constexpr double oil_temp_units_per_c = 6;
constexpr double running_oil_temp_c = 80, takeoff_oil_temp_rise_c = 20;
constexpr double oil_temp_follow = 0.0005;

// Two straight lines that meet at idle: (0, 0) to (60, 22), then on to (98, 95). N2 of 79 gives 22
// + 19 * 73 / 38 = 58.5 % N1.
double n1_for_n2(double n2) {
    if (n2 <= idle_n2) return n2 * idle_n1 / idle_n2;
    return idle_n1 + (n2 - idle_n2) * (takeoff_n1 - idle_n1) / (takeoff_n2 - idle_n2);
}

// Inverts only the line above idle. That is enough because lever_n1 never returns less than idle
// N1.
double n2_for_n1(double n1) { return idle_n2 + (n1 - idle_n1) * (takeoff_n2 - idle_n2) / (takeoff_n1 - idle_n1); }

// The N1 the lever asks for.
double lever_n1(double lever) {
    if (lever < 0) return idle_n1 + std::clamp(lever / lever_full_reverse, 0.0, 1.0) * (reverse_max_n1 - idle_n1);
    return idle_n1 + std::clamp(lever / lever_full, 0.0, 1.0) * (takeoff_n1 - idle_n1);
}

// 0 at idle, 1 at takeoff.
double power_fraction(double n1) { return std::clamp((n1 - idle_n1) / (takeoff_n1 - idle_n1), 0.0, 1.0); }

void step_engine(Aircraft& a, const EngineTokens& t) {
    const double ambient = a.vars[AMBIENT_TEMPERATURE];
    const bool fuel = a.vars[t.fuel_valve] != 0 && a.vars[t.tank] > 0;
    double n2 = a.vars[t.n2];
    // A running engine stays lit at any N2 while it has fuel; the light-off speed matters only for
    // lighting. Reopening the valve above 20 % N2 therefore relights the engine without the
    // starter.
    bool lit = a.vars[t.running] != 0 && fuel;
    if (!lit && fuel && n2 >= light_off_n2) lit = true;

    // Unlit, N2 runs down to 0. Just lit, it creeps up at a fixed rate, to which a held starter
    // adds. From 35 % it follows the lever, whose lowest target is idle.
    if (!lit)
        n2 = std::max(0.0, n2 - (drag_base + drag_per_n2 * n2));
    else if (n2 < self_sustaining_n2)
        n2 += light_off_accel;
    else
        n2 += std::clamp((n2_for_n1(lever_n1(a.vars[t.throttle])) - n2) * spool_gain, -max_decel, max_accel);
    const double n1 = n1_for_n2(n2);
    const double power = power_fraction(n1);

    double thrust = 0, fuel_flow = 0, egt_target = ambient, oil_temp_target = ambient;
    if (lit) {
        thrust = takeoff_thrust_lb * std::pow(n1 / takeoff_n1, thrust_exponent);
        // The lever's sign turns the thrust around at once, while its size still follows the
        // lagging N1.
        if (a.vars[t.throttle] < 0) thrust *= -reverse_efficiency;
        // Both branches give 950 at idle N2, so the flow does not jump there: 600 + 350 * 60 / 60
        // below, and a power of 0 above.
        fuel_flow = n2 < idle_n2 ? start_fuel_flow + (idle_fuel_flow - start_fuel_flow) * n2 / idle_n2
                                 : idle_fuel_flow + (takeoff_fuel_flow - idle_fuel_flow) * std::pow(power, fuel_flow_exponent);
        egt_target = n2 < self_sustaining_n2 ? start_egt_c : idle_egt_c + (takeoff_egt_c - idle_egt_c) * power;
        oil_temp_target = running_oil_temp_c + takeoff_oil_temp_rise_c * power;
    }
    const double egt = egt_celsius(a.vars[t.egt]);
    const double oil_temp = a.vars[t.oil_temperature] / oil_temp_units_per_c;

    a.vars[t.n2] = n2;
    a.vars[t.n1] = n1;
    if (t.rpm) a.vars[t.rpm] = n2 / 100 * rpm_at_full_n2;
    a.vars[t.running] = lit ? 1 : 0;
    a.vars[t.thrust] = thrust;
    a.vars[t.fuel_flow] = fuel_flow;
    // Pounds per hour become gallons per frame. The tank stops at 0, and the next step then finds
    // no fuel and puts the engine out.
    a.vars[t.tank] = std::max(0.0, a.vars[t.tank] - fuel_flow / seconds_per_hour / frames_per_second / pounds_per_gallon);
    a.vars[t.egt] = egt_raw(egt + (egt_target - egt) * egt_follow);
    a.vars[t.oil_pressure] += (oil_pressure_per_n2 * n2 - a.vars[t.oil_pressure]) * oil_pressure_follow;
    a.vars[t.oil_temperature] = (oil_temp + (oil_temp_target - oil_temp) * oil_temp_follow) * oil_temp_units_per_c;
}

}  // namespace

double egt_raw(double celsius) { return celsius * egt_raw_per_c + egt_raw_zero; }
double egt_celsius(double raw) { return (raw - egt_raw_zero) / egt_raw_per_c; }

void reset_engines(Aircraft& a) {
    for (const EngineTokens& t : engines) {
        // A raw EGT of 0 would read as about -270 degrees C, so both temperatures are seeded from
        // the outside air. The other engine variables are left as they are.
        a.vars[t.egt] = egt_raw(a.vars[AMBIENT_TEMPERATURE]);
        a.vars[t.oil_temperature] = a.vars[AMBIENT_TEMPERATURE] * oil_temp_units_per_c;
    }
}

void step_engines(Aircraft& a) {
    for (const EngineTokens& t : engines) step_engine(a, t);
}

void set_engine_running(Aircraft& a, int engine, double lever) {
    const EngineTokens& t = engines[engine];
    a.vars[t.fuel_valve] = 1;
    a.vars[t.running] = 1;
    a.vars[t.throttle] = std::clamp(lever, lever_full_reverse, lever_full);
    // N2 starts on its target, so the step below leaves it there and fills in N1, thrust and fuel
    // flow. The tank must hold fuel or that step puts the engine out. EGT and oil readings move
    // only one frame's share and catch up later.
    a.vars[t.n2] = n2_for_n1(lever_n1(a.vars[t.throttle]));
    step_engine(a, t);
}

void hold_starter(Aircraft& a, int engine) {
    double& n2 = a.vars[engines[engine].n2];
    // The test keeps the cap from pulling down an engine that already turns faster than 50 %.
    if (n2 < starter_max_n2) n2 = std::min(n2 + starter_push, starter_max_n2);
}

void set_fuel_valve(Aircraft& a, int engine, bool open) { a.vars[engines[engine].fuel_valve] = open ? 1 : 0; }

void set_throttle(Aircraft& a, int engine, uint32_t value) {
    // Reverse arrives as a negative number in an unsigned value: 0xFFFFF000 is -4096, full
    // reverse.
    const double lever = static_cast<int32_t>(value);
    a.vars[engines[engine].throttle] = std::clamp(lever, lever_full_reverse, lever_full);
}

void pull_fire_handle(Aircraft& a, int engine) { set_fuel_valve(a, engine, false); }

}  // namespace host
