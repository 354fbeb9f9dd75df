// The module-wide aircraft state the gauges of the main module share. Each
// field has one owner gauge (a control panel and the systems model share
// the spring-loaded switches); the default member initialisers are the
// values at module load.
#pragma once

#include <cstdint>

namespace vexal {

// Read through sim_elevator_trim_raw until the effects gauge binds it.
inline constexpr int16_t unbound_trim = 0;

struct SharedState {
    // ---- systems model
    int32_t apu_bottle_discharged = 0;  // APU bottle discharged (APU handle at 2 or 3 for 143 frames)
    double apu_egt = 0.0;  // APU exhaust temperature shown, deg C; follows 3 x apu_rpm + outside air temperature
    int32_t apu_fault_light = 0;  // apu_fault_latch set or apu_rpm > 104
    double apu_rpm = 0.0;  // APU speed, percent 0..100; 0 at load
    int32_t apu_starting = 0;  // APU start in progress and 0 < apu_rpm < 30
    int32_t bottle_a_discharged = 0;  // engine bottle A discharged (an engine handle at 3 for 143 frames)
    int32_t bottle_b_discharged = 0;  // engine bottle B discharged (an engine handle at 2 for 143 frames)
    uint8_t bus_1_volts = 0;  // electrical bus 1: 26 when engine 1 N2 > 10 % or APU rpm > 95 %, else 0; readers treat > 22 (or >= 26, or > 0) as powered; 0 at load
    uint8_t bus_2_volts = 0;  // electrical bus 2: 26 when engine 2 N2 > 10 % or APU rpm > 95 %, else 0; 0 at load
    uint8_t clock_hours = 0;  // panel clock hours (from simulator local time at install)
    uint8_t clock_minutes = 0;  // panel clock minutes
    uint8_t clock_seconds = 0;  // panel clock seconds
    uint8_t eng_valve_light_1 = 0;  // engine 1 fuel valve light: 2 bright (50 frames after a change), 1 dim (valve closed), 0 off
    uint8_t eng_valve_light_2 = 0;  // engine 2 fuel valve light, same
    uint8_t et_hours = 0;  // elapsed-time clock hours (random at install)
    uint8_t et_minutes = 0;  // elapsed-time clock minutes
    uint8_t et_seconds = 0;  // elapsed-time clock seconds
    uint16_t fire_timer_1 = 0;  // frames since engine 1 handle pulled, to 414; key at 413
    uint16_t fire_timer_2 = 0;  // frames since engine 2 handle pulled
    uint16_t fire_timer_apu = 0;  // frames since APU handle pulled
    int32_t flap_relief_active = 0;  // flap load relief has retracted the flaps
    uint8_t flight_hours = 0;  // flight-time clock hours (random 0..2 at install); runs while airborne
    uint8_t flight_minutes = 0;  // flight-time clock minutes
    uint8_t flight_seconds = 0;  // flight-time clock seconds
    int32_t fuel_filter_bypass_1 = 0;  // filter bypass 1: fuel_temp_1 below -55 for 5500 frames
    int32_t fuel_filter_bypass_2 = 0;  // filter bypass 2: fuel_temp_2 below -55 for 5660 frames
    uint16_t fuel_heat_timer_1 = 0;  // frames since fuel heat 1 started, counts to 1100
    uint16_t fuel_heat_timer_2 = 0;  // frames since fuel heat 2 started, counts to 1100
    uint8_t fuel_press_c1 = 0;  // center pump 1 pressure 0..38
    uint8_t fuel_press_c2 = 0;  // center pump 2 pressure 0..38
    uint8_t fuel_press_l1 = 0;  // left pump 1 output pressure 0..38 (low-pressure lights below 38)
    uint8_t fuel_press_l2 = 0;  // left pump 2 pressure 0..38
    uint8_t fuel_press_r1 = 0;  // right pump 1 pressure 0..38
    uint8_t fuel_press_r2 = 0;  // right pump 2 pressure 0..38
    double fuel_temp_1 = 0.0;  // fuel temperature tank 1, deg C (base + heater)
    double fuel_temp_2 = 0.0;  // fuel temperature tank 2, deg C
    uint32_t gyro_spin = 0;  // gyro spin counter 0..1100: +1 per frame with any bus powered, -1 without; 1100 on the first frame if powered
    uint8_t memory_random_0 = 0;  // random 0..8 chosen on the first frame (memory gauge digits)
    uint8_t memory_random_1 = 0;  // random 0..8
    uint8_t memory_random_2 = 0;  // random 0..8
    uint8_t memory_random_3 = 0;  // random 0..8
    int32_t nav1_is_ils = 0;  // NAV 1 tuned to a localizer frequency (108.10..111.95, odd tenths incl. .x5)
    int32_t nav2_is_ils = 0;  // NAV 2 tuned to a localizer frequency
    int32_t selected_bus_off_light = 0;  // the bus chosen by bus_select_switch is below 26
    uint8_t slow_cycle = 0;  // free counter 0..40 advanced each frame by systems
    uint8_t valve_sample_phase = 0;  // private to systems: 0..3 frame phase for engine valve sampling

    // ---- aural alerts and effects
    int32_t gear_horn_armed = 1;  // gear warning horn may sound; the horn cutout clears it; re-armed by gear/flaps/throttle
    uint16_t gpws_blink = 0;  // 0..40 frame cycle for GPWS light blinking and repeats
    uint16_t gpws_test_frames = 0;  // frames the GPWS test button has been held, 0..1000
    uint16_t gpws_test_hold = 18;  // set to 0 by the test button; counts to 18
    int32_t gs_inhibit = 0;  // below-glideslope warning inhibited (pressed); cleared when climbing
    int32_t panel_unlit = 0;  // simulator state byte reads 1: gauges show no panel lighting
    const int16_t* sim_elevator_trim_raw = &unbound_trim;  // the simulator's current stabilizer trim in its internal scale, bound by the effects gauge on service 14; reads 0 while unbound
    int32_t sound_enabled = 0;  // aircraft sounds may play (simulator sound settings allow)

    // ---- annunciators
    uint8_t out_of_trim_timer = 18;  // out-of-trim light timer; effects sets 0 when the autopilot moves the trim

    // ---- overhead fuel and APU panels
    int32_t fuel_heat_on_1 = 0;  // fuel heat 1 switch held on; systems clears it (with a click) when the heat period ends
    int32_t fuel_heat_on_2 = 0;  // fuel heat 2 switch held on
    uint8_t fuel_panel_timer = 35;  // counts up to 35 per frame (systems); reset by the fuel panel
    int32_t fuel_pump_c1_on = 0;  // center tank pump 1 switch on
    int32_t fuel_pump_c2_on = 0;  // center tank pump 2 switch on
    int32_t fuel_pump_l1_on = 0;  // left tank pump 1 switch on
    int32_t fuel_pump_l2_on = 0;  // left tank pump 2 switch on
    int32_t fuel_pump_r1_on = 0;  // right tank pump 1 switch on
    int32_t fuel_pump_r2_on = 0;  // right tank pump 2 switch on

    // ---- overhead lights, signs and flight controls
    uint8_t annun_brightness = 1;  // annunciator switch 0 = dim, 1 = bright, 2 = test; 1 at load
    int32_t annun_test = 0;  // annunciator test active: annun_brightness at 2 (test) and main bus voltage > 0
    int32_t apu_fault_latch = 0;  // set when the APU is switched off before reaching 100 %; cleared when a later start passes 99.8 %
    uint8_t apu_start_blink = 60;  // APU start annunciation blink counter 0..60 (lights gauge); systems sets 0 when a start ends; 60 at load
    int32_t apu_start_cmd = 0;  // APU start in progress (set by the lights gauge APU switch at START with battery on; cleared at 100 % or battery off)
    int32_t apu_stop_cmd = 0;  // APU shutdown in progress (set by APU switch OFF, battery loss or APU fire handle; cleared at 0 rpm)
    uint8_t belts_sign_switch = 0;  // fasten-belts sign switch 0 = off, 1 = auto (on with flaps), 2 = on; systems sets 2 on the first frame when airborne
    int32_t bus_select_switch = 0;  // 0 = bus 1, 1 = bus 2 (overhead selector)
    int32_t emer_exit_lights_armed = 0;  // emergency exit light switch armed (guard closed)
    uint8_t engine_start_switch_1 = 1;  // engine 1 start switch 0 = GRD, 1 = OFF, 2, 3; 1 at load; systems returns it from 0 to 1 when N2 > 38 with APU air
    uint8_t engine_start_switch_2 = 1;  // engine 2 start switch, same
    int32_t panel_lights_overhead = 0;  // overhead panel lighting switch on
    uint8_t smoking_sign_switch = 0;  // no-smoking sign switch 0 = off, 1 = auto (on with gear down), 2 = on
    uint8_t wiper_switch = 1;  // windshield wiper selector 0 = park, 1 = off, 2..5 = speeds 1..4; 1 at load
    int32_t yaw_damper_switch = 0;  // yaw damper switch on; trips off when both buses lose power

    // ---- airspeed indicator
    uint16_t speed_bugs[5] = {120, 135, 165, 180, 210};  // ASI speed bugs 1..5, knots; takeoff: V1, VR (read by effects callouts: IAS > bug1-5, IAS > bug2)

    // ---- attitude director
    uint16_t adi_test_frames = 18;  // frames since the ADI test button, counting to 18 (initial 18); comparator VG warning while < 18
    int32_t fd_on_beam = 0;  // FD beam reached (deviation needle within 5 of centre); adi sets; cleared with fd_beam_captured

    // ---- radio altimeter
    int32_t below_dh = 0;  // radio_alt_ft below dh_setting (1) or not (0)
    uint16_t dh_setting = 0;  // decision height bug, feet (0 = not set)
    double radio_alt_ft = 0.0;  // radio altitude in feet (RADIO_HEIGHT x 3.28084), written every frame by the ra gauge

    // ---- instrument transfer panels
    int32_t capt_gyro_switch_a = 0;  // solenoid-held switch on the captain's gyro panel
    int32_t capt_gyro_switch_b = 0;  // second such switch, captain's gyro panel
    uint8_t compass_transfer = 1;  // captain's COMPASS transfer selector 0 BOTH ON 1, 1 NORMAL, 2 BOTH ON 2; initial 1
    int32_t fo_gyro_switch_a = 0;  // solenoid-held switch on the first officer's gyro panel; trips off when both buses are 0
    int32_t fo_gyro_switch_b = 0;  // second such switch, first officer's gyro panel

    // ---- engine and fuel gauges
    uint16_t fuel_test_frames = 16;  // frames since the fuel quantity test button (fuel_ptt) was pressed, counting to 16; fuel quantity pointers run down while < 16; initial 16

    // ---- autopilot
    int32_t ap_aileron_engaged = 0;  // autopilot aileron (roll) channel engaged, 0/1; initial 0
    int32_t ap_disconnect_warning = 0;  // autopilot disconnect light requested (flashes in ap_disc), 0/1; cleared by a click on the light
    int32_t ap_elevator_engaged = 0;  // autopilot elevator (pitch) channel engaged, 0/1; initial 0
    int32_t ap_gs_captured = 0;  // autopilot glideslope captured / tracking (modes 2-3), 0/1
    uint8_t ap_mode_selector = 0;  // autopilot mode selector position 0..3 (0 MAN, 1 VOR LOC, 2 AUTO APP, 3 MAN G/S); initial 0
    int32_t ap_nav_captured = 0;  // autopilot radio course captured (modes 1-3), 0/1

    // ---- flight director
    int32_t fd_alt_hold_active = 0;  // FD altitude hold active
    int32_t fd_alt_hold_switch = 0;  // FD ALT HOLD switch on; adi clears it at GS capture
    int32_t fd_beam_captured = 0;  // FD lateral beam captured (adi sets; fd_cont clears on mode change)
    int32_t fd_go_around = 0;  // FD go-around command; toggle_go_around sets in modes 4-6; fd_cont clears; adi sets when mode 0
    int32_t fd_gs_captured = 0;  // FD glideslope captured (adi sets; fd_cont clears on mode change)
    uint32_t fd_hold_altitude = 0;  // FD held altitude, feet (ALTITUDE truncated when ALT HOLD switched on)
    uint16_t fd_mode = 1;  // flight director mode selector 0 GA,1 OFF,2 HDG,3 VOR/LOC,4 AUTO APP,5 MAN G/S,6 BB; adi sets 0 when GA in 4..6
    double fd_pitch_command = 5.0;  // FD PITCH CMD knob, degrees (-10..15, steps 1 / 0.1)

    // ---- NAV control heads
    uint8_t nav1_power = 0;  // NAV 1 control head O-RIDE / DME / STBY switch: 2 O-RIDE, 1 DME, 0 STBY; systems sets 2 at install when airborne or powered
    uint8_t nav2_power = 0;  // NAV 2 control head mode, 0 = off

    // ---- radio pedestal
    int32_t panel_lights_main = 0;  // main panel lighting switch on (read by main-panel and pedestal gauges)
    int32_t panel_lights_pedestal = 0;  // pedestal lighting switch on

    // ---- clock
    uint8_t clock_advance_gate = 18;  // while below 18, each clock second adds extra seconds; the timer knob sets it to 0; 18 at load
    uint8_t clock_run_gate = 18;  // clock runs when this equals 18; the timer knob sets it to 0 and it counts back to 18; 18 at load
    uint8_t et_mode = 0;  // elapsed-time switch 0 = run, 1 = hold, 2 = reset (springs to 1)

    // ---- NAV control heads
    uint16_t dme1_test_timer = 270;  // updates since the left NAV head DME TEST button, saturating at 270 (initial 270); read by HSI and RMI (RMI DME shows 0 while < 270)
    uint16_t dme2_test_timer = 270;  // updates since the right NAV head DME TEST button, saturating at 270; read by the RMI
    uint8_t nav1_down_right_test_timer = 16;  // updates since the left NAV head DN/RT TEST button, saturating at 16 (initial 16); read by ADI and HSI
    uint8_t nav1_up_left_test_timer = 16;  // updates since the left NAV head UP/LT TEST button, saturating at 16 (initial 16); read by ADI and HSI
    uint8_t nav1_vor_test_timer = 16;  // updates since the left NAV head VOR TEST button, saturating at 16 (initial 16); read by HSI and RMI
    uint8_t nav2_vor_test_timer = 16;  // updates since the right NAV head VOR TEST button, saturating at 16; read by the RMI

    // ---- ADF panels
    uint8_t adf1_mode = 2;  // ADF 1 mode selector: 0 OFF, 1 ANT, 2 ADF; initial 2; read by the RMI
    uint8_t adf1_test_timer = 18;  // updates since the ADF 1 TEST button was pressed, saturating at 18 (initial 18 = no test); test active while < 18; read by the RMI

    // ---- performance data computer: its bug, target and mode fields live in PdcsState

    // ---- throttle quadrant
    uint8_t stab_trim_ap_cutout = 0;  // toggle switch on the throttle quadrant; non-zero drops the AP elevator channel
    uint8_t stab_trim_cutout = 0;  // stabilizer trim cutout: trim held at stab_trim_hold
    double stab_trim_hold = 0.0;  // trim value captured when the cutout was set
    uint8_t trim_wheel_motion = 0;  // set to 6 on every frame the elevator trim changes (its owner counts it down)

    // ---- autobrake and antiskid
    int32_t antiskid_inbd = 1;  // INBD antiskid switch on, initial 1; read by the antiskid lights
    int32_t antiskid_outbd = 1;  // OUTBD antiskid switch on, initial 1
    int32_t autobrake_rto = 0;  // autobrake rejected-takeoff trigger, set by the automatic speed brake on a rejected takeoff

    // ---- fire protection panel
    uint8_t fire_bell_state = 1;  // fire warning state of the fire panel; 2 = bell rings (with battery)
    uint8_t fire_handle_1 = 0;  // engine 1 fire handle 0 = in, 1 = pulled, 2/3 = rotated
    uint8_t fire_handle_2 = 0;  // engine 2 fire handle, same
    uint8_t fire_handle_apu = 0;  // APU fire handle, same
};

extern SharedState shared;

}  // namespace vexal
