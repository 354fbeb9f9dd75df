// Gauges whose logic is not written yet: each shows its background and has
// an empty mouse list, so that it loads, places and draws like the others.
#include "vexal/frame/catalog.h"
#include "vexal/frame/gauge.h"

namespace vexal {

namespace {

template <int Index, uint32_t Bitmap, uint32_t Flags>
struct Background {
    static inline ELEMENT_STATIC_IMAGE image = static_image(Bitmap, {0, 0}, Flags, nullptr);
    static inline ELEMENT_HEADER* list[] = {&image.header, nullptr};
    static inline MOUSERECT mouse[] = {mouse_parent(), mouse_end()};
};

template <int Index, uint32_t Bitmap, uint32_t Flags>
constexpr GAUGEHDR placeholder(const char* name) {
    using B = Background<Index, Bitmap, Flags>;
    return gauge_header<B::list>(name, B::mouse, nullptr);
}

}  // namespace

GAUGEHDR test_gauge = placeholder<0, 2448, 0x1>("test");
GAUGEHDR asi_gauge = placeholder<1, 4096, 0x4001>("asi");
GAUGEHDR altimeter_gauge = placeholder<2, 4128, 0x4001>("altimeter");
GAUGEHDR vsi_gauge = placeholder<3, 4144, 0x4003>("vsi");
GAUGEHDR adi_gauge = placeholder<4, 4160, 0x4001>("adi");
GAUGEHDR rmi_gauge = placeholder<5, 4192, 0x4001>("rmi");
GAUGEHDR epr_1_gauge = placeholder<6, 4224, 0x4001>("epr_1");
GAUGEHDR epr_2_gauge = placeholder<7, 4224, 0x4001>("epr_2");
GAUGEHDR ra_gauge = placeholder<8, 4241, 0x4001>("ra");
GAUGEHDR flap_gauge = placeholder<9, 4256, 0x4001>("flap");
GAUGEHDR dimmer_gauge = placeholder<10, 4272, 0x0>("dimmer");
GAUGEHDR gear_lights_gauge = placeholder<11, 4288, 0x0>("gear_lights");
GAUGEHDR toggle_go_around_gauge = placeholder<12, 4307, 0x4000>("toggle_go_around");
GAUGEHDR toggle_atc_gauge = placeholder<13, 4308, 0x4000>("toggle_atc");
GAUGEHDR toggle_gps_gauge = placeholder<14, 4309, 0x4000>("toggle_gps");
GAUGEHDR toggle_overhead1_gauge = placeholder<15, 4310, 0x4000>("toggle_overhead1");
GAUGEHDR toggle_overhead1_close_gauge = placeholder<16, 4315, 0x1>("toggle_overhead1_close");
GAUGEHDR toggle_lights_gauge = placeholder<17, 4311, 0x4000>("toggle_lights");
GAUGEHDR toggle_map_gauge = placeholder<18, 4312, 0x4000>("toggle_map");
GAUGEHDR toggle_throttles_gauge = placeholder<19, 4314, 0x4000>("toggle_throttles");
GAUGEHDR toggle_radio_gauge = placeholder<20, 4313, 0x4000>("toggle_radio");
GAUGEHDR toggle_radio2_gauge = placeholder<21, 4313, 0x4000>("toggle_radio2");
GAUGEHDR toggle_clock_gauge = placeholder<22, 4316, 0x4000>("toggle_clock");
GAUGEHDR effects_gauge = placeholder<23, 4336, 0x0>("effects");
GAUGEHDR systems_gauge = placeholder<24, 4352, 0x0>("systems");
GAUGEHDR fuel_qty_left_gauge = placeholder<25, 4357, 0x4001>("fuel_qty_left");
GAUGEHDR fuel_qty_center_gauge = placeholder<26, 4358, 0x4001>("fuel_qty_center");
GAUGEHDR fuel_qty_right_gauge = placeholder<27, 4359, 0x4001>("fuel_qty_right");
GAUGEHDR fuel_ptt_gauge = placeholder<28, 4362, 0x1>("fuel_ptt");
GAUGEHDR oil_press_1_gauge = placeholder<29, 4384, 0x4001>("oil_press_1");
GAUGEHDR oil_press_2_gauge = placeholder<30, 4385, 0x4001>("oil_press_2");
GAUGEHDR sb_lights_gauge = placeholder<31, 4400, 0x0>("sb_lights");
GAUGEHDR n1_1_gauge = placeholder<32, 4416, 0x4001>("n1_1");
GAUGEHDR n1_2_gauge = placeholder<33, 4416, 0x4001>("n1_2");
GAUGEHDR n2_1_gauge = placeholder<34, 4417, 0x4001>("n2_1");
GAUGEHDR n2_2_gauge = placeholder<35, 4417, 0x4001>("n2_2");
GAUGEHDR ff_1_gauge = placeholder<36, 4421, 0x4001>("ff_1");
GAUGEHDR ff_2_gauge = placeholder<37, 4421, 0x4001>("ff_2");
GAUGEHDR egt_1_gauge = placeholder<38, 4432, 0x4001>("egt_1");
GAUGEHDR egt_2_gauge = placeholder<39, 4432, 0x4001>("egt_2");
GAUGEHDR hsi_gauge = placeholder<40, 4448, 0x4011>("hsi");
GAUGEHDR fd_cont_gauge = placeholder<41, 8192, 0x4001>("fd_cont");
GAUGEHDR oil_qty_1_gauge = placeholder<42, 8208, 0x4001>("oil_qty_1");
GAUGEHDR oil_qty_2_gauge = placeholder<43, 8208, 0x4001>("oil_qty_2");
GAUGEHDR oil_temp_1_gauge = placeholder<44, 8224, 0x4001>("oil_temp_1");
GAUGEHDR oil_temp_2_gauge = placeholder<45, 8224, 0x4001>("oil_temp_2");
GAUGEHDR ap_gauge = placeholder<46, 8240, 0x4000>("ap");
GAUGEHDR apd_gauge = placeholder<47, 8272, 0x1>("apd");
GAUGEHDR ap_disc_gauge = placeholder<48, 8300, 0x1>("ap_disc");
GAUGEHDR engine_lights_gauge = placeholder<49, 8304, 0x0>("engine_lights");
GAUGEHDR windshear_gauge = placeholder<50, 8321, 0x1>("windshear");
GAUGEHDR alt_alert_gauge = placeholder<51, 8336, 0x1>("alt_alert");
GAUGEHDR out_of_trim_gauge = placeholder<52, 8352, 0x0>("out_of_trim");
GAUGEHDR autobrake_gauge = placeholder<53, 8368, 0x4001>("autobrake");
GAUGEHDR antiskid_gauge = placeholder<54, 8384, 0x1>("antiskid");
GAUGEHDR le_lights_gauge = placeholder<55, 8400, 0x0>("le_lights");
GAUGEHDR caution_gauge = placeholder<56, 8416, 0x0>("caution");
GAUGEHDR omi_gauge = placeholder<57, 8433, 0x1>("omi");
GAUGEHDR comparator_gauge = placeholder<58, 8464, 0x1>("comparator");
GAUGEHDR marker_switch_gauge = placeholder<59, 8480, 0x4001>("marker_switch");
GAUGEHDR lights_gauge = placeholder<60, 8496, 0x0>("lights");
GAUGEHDR yaw_damp_ind_gauge = placeholder<61, 8528, 0x4001>("yaw_damp_ind");
GAUGEHDR timer_gauge = placeholder<62, 8560, 0x0>("timer");
GAUGEHDR radio1_gauge = placeholder<63, 12288, 0x0>("radio1");
GAUGEHDR throttles_gauge = placeholder<64, 12360, 0x0>("throttles");
GAUGEHDR throttles2_gauge = placeholder<65, 12379, 0x1>("throttles2");
GAUGEHDR throttles3_gauge = placeholder<66, 12380, 0x1>("throttles3");
GAUGEHDR throttles4_gauge = placeholder<67, 12381, 0x1>("throttles4");
GAUGEHDR gps_switch_gauge = placeholder<68, 12352, 0x1>("gps_switch");
GAUGEHDR ovhd_fuel_gauge = placeholder<69, 16384, 0x0>("ovhd_fuel");
GAUGEHDR ovhd_apu_gauge = placeholder<70, 16416, 0x0>("ovhd_apu");
GAUGEHDR pdcs_gauge = placeholder<71, 4353, 0x0>("pdcs");
GAUGEHDR transp_gauge = placeholder<72, 20512, 0x1>("transp");
GAUGEHDR alt_alert_cont_gauge = placeholder<73, 20531, 0x1>("alt_alert_cont");
GAUGEHDR ovhd_seat_belt_gauge = placeholder<74, 20560, 0x0>("ovhd_seat_belt");
GAUGEHDR radar_gauge = placeholder<75, 20592, 0x1>("radar");
GAUGEHDR memory_gauge = placeholder<76, 20624, 0x1>("memory");
GAUGEHDR pdcs_cdu_gauge = placeholder<77, 20480, 0x1>("pdcs_cdu");
GAUGEHDR fo_gyro_gauge = placeholder<78, 20640, 0x1>("fo_gyro");
GAUGEHDR capt_gyro_gauge = placeholder<79, 20672, 0x1>("capt_gyro");
GAUGEHDR hf_gauge = placeholder<80, 20656, 0x1>("hf");
GAUGEHDR ovhd_flt_cont_gauge = placeholder<81, 20688, 0x0>("ovhd_flt_cont");
GAUGEHDR ovhd_compass_1_gauge = placeholder<82, 20720, 0x1>("ovhd_compass_1");
GAUGEHDR ovhd_compass_2_gauge = placeholder<83, 20720, 0x1>("ovhd_compass_2");

}  // namespace vexal
