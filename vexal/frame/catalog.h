// The module's 84 gauge headers, in the order Linkage lists them.
#pragma once

#include "sim/gauges.h"

namespace vexal {

// Sets the bound of gauge_headers, which has one more slot, for the null. An initialiser with too
// many entries will not compile, but one with too few leaves extra nulls at the end, and a reader
// stopping at the first null would miss nothing but the absent gauge. Change this count together
// with the declarations below and the array's entries.
inline constexpr int gauge_count = 84;

// Linkage's header list: the 84 headers, then null.
extern GAUGEHDR* const gauge_headers[gauge_count + 1];

// Position 0. The declarations follow the list order, so a gauge's position is the number of
// declarations above it. They are not const, although the array's pointers are: the slots are
// fixed, the headers they point to stay writable.
extern GAUGEHDR test_gauge;
extern GAUGEHDR asi_gauge;
// Position 2, the same number placeholders.cpp passes as the first template argument for this
// gauge. Inserting a declaration higher up shifts that match for each gauge after it.
extern GAUGEHDR altimeter_gauge;
extern GAUGEHDR vsi_gauge;
extern GAUGEHDR adi_gauge;
extern GAUGEHDR rmi_gauge;
extern GAUGEHDR epr_1_gauge;
extern GAUGEHDR epr_2_gauge;
extern GAUGEHDR ra_gauge;
extern GAUGEHDR flap_gauge;
extern GAUGEHDR dimmer_gauge;
extern GAUGEHDR gear_lights_gauge;
extern GAUGEHDR toggle_go_around_gauge;
extern GAUGEHDR toggle_atc_gauge;
extern GAUGEHDR toggle_gps_gauge;
extern GAUGEHDR toggle_overhead1_gauge;
extern GAUGEHDR toggle_overhead1_close_gauge;
extern GAUGEHDR toggle_lights_gauge;
extern GAUGEHDR toggle_map_gauge;
extern GAUGEHDR toggle_throttles_gauge;
extern GAUGEHDR toggle_radio_gauge;
extern GAUGEHDR toggle_radio2_gauge;
extern GAUGEHDR toggle_clock_gauge;
extern GAUGEHDR effects_gauge;
extern GAUGEHDR systems_gauge;
extern GAUGEHDR fuel_qty_left_gauge;
extern GAUGEHDR fuel_qty_center_gauge;
extern GAUGEHDR fuel_qty_right_gauge;
extern GAUGEHDR fuel_ptt_gauge;
extern GAUGEHDR oil_press_1_gauge;
extern GAUGEHDR oil_press_2_gauge;
extern GAUGEHDR sb_lights_gauge;
extern GAUGEHDR n1_1_gauge;
extern GAUGEHDR n1_2_gauge;
extern GAUGEHDR n2_1_gauge;
extern GAUGEHDR n2_2_gauge;
extern GAUGEHDR ff_1_gauge;
extern GAUGEHDR ff_2_gauge;
extern GAUGEHDR egt_1_gauge;
extern GAUGEHDR egt_2_gauge;
// Position 40, as in its placeholder<40, ...> definition; a handy point to check the count from
// when the order is edited.
extern GAUGEHDR hsi_gauge;
extern GAUGEHDR fd_cont_gauge;
extern GAUGEHDR oil_qty_1_gauge;
extern GAUGEHDR oil_qty_2_gauge;
extern GAUGEHDR oil_temp_1_gauge;
extern GAUGEHDR oil_temp_2_gauge;
extern GAUGEHDR ap_gauge;
extern GAUGEHDR apd_gauge;
extern GAUGEHDR ap_disc_gauge;
extern GAUGEHDR engine_lights_gauge;
extern GAUGEHDR windshear_gauge;
extern GAUGEHDR alt_alert_gauge;
extern GAUGEHDR out_of_trim_gauge;
extern GAUGEHDR autobrake_gauge;
extern GAUGEHDR antiskid_gauge;
extern GAUGEHDR le_lights_gauge;
extern GAUGEHDR caution_gauge;
extern GAUGEHDR omi_gauge;
extern GAUGEHDR comparator_gauge;
extern GAUGEHDR marker_switch_gauge;
extern GAUGEHDR lights_gauge;
extern GAUGEHDR yaw_damp_ind_gauge;
extern GAUGEHDR timer_gauge;
extern GAUGEHDR radio1_gauge;
extern GAUGEHDR throttles_gauge;
extern GAUGEHDR throttles2_gauge;
extern GAUGEHDR throttles3_gauge;
extern GAUGEHDR throttles4_gauge;
extern GAUGEHDR gps_switch_gauge;
extern GAUGEHDR ovhd_fuel_gauge;
extern GAUGEHDR ovhd_apu_gauge;
extern GAUGEHDR pdcs_gauge;
extern GAUGEHDR transp_gauge;
extern GAUGEHDR alt_alert_cont_gauge;
extern GAUGEHDR ovhd_seat_belt_gauge;
extern GAUGEHDR radar_gauge;
extern GAUGEHDR memory_gauge;
extern GAUGEHDR pdcs_cdu_gauge;
extern GAUGEHDR fo_gyro_gauge;
extern GAUGEHDR capt_gyro_gauge;
extern GAUGEHDR hf_gauge;
extern GAUGEHDR ovhd_flt_cont_gauge;
extern GAUGEHDR ovhd_compass_1_gauge;
// Position 83, the last one, so the closing null sits at gauge_headers[84].
extern GAUGEHDR ovhd_compass_2_gauge;

}  // namespace vexal
