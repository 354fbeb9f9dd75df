// Gauges whose logic is not written yet: each shows its background and has
// an empty mouse list, so that it loads, places and draws like the others.
#include "vexal/frame/catalog.h"
#include "vexal/frame/gauge.h"

namespace vexal {

namespace {

// Index is not used in the body, yet it makes each instantiation a separate type with its own
// image, list and mouse table. ovhd_compass_1 and ovhd_compass_2 both use bitmap 20720 with flags
// 0x1, so without the differing 82 and 83 they would share one set of these objects.
template <int Index, uint32_t Bitmap, uint32_t Flags>
struct Background {
    static inline ELEMENT_STATIC_IMAGE image = static_image(Bitmap, {0, 0}, Flags, nullptr);
    // The null entry ends the list after its single element. The list needs static storage because
    // gauge_header takes it as a reference template argument.
    static inline ELEMENT_HEADER* list[] = {&image.header, nullptr};
    static inline MOUSERECT mouse[] = {mouse_parent(), mouse_end()};
};

template <int Index, uint32_t Bitmap, uint32_t Flags>
constexpr GAUGEHDR placeholder(const char* name) {
    using B = Background<Index, Bitmap, Flags>;
    // The header stores the address of B::mouse, which stays valid because the table is static;
    // the null callback means that no gauge function is supplied.
    return gauge_header<B::list>(name, B::mouse, nullptr);
}

}  // namespace

// Here bitmap 4128 is placed at {0, 0} with flags 0x4001. A new entry needs an index that differs
// from those of entries with the same bitmap and flags.
GAUGEHDR altimeter_gauge = placeholder<2, 4128, 0x4001>("altimeter");
GAUGEHDR vsi_gauge = placeholder<3, 4144, 0x4003>("vsi");
GAUGEHDR adi_gauge = placeholder<4, 4160, 0x4001>("adi");
GAUGEHDR rmi_gauge = placeholder<5, 4192, 0x4001>("rmi");
GAUGEHDR ra_gauge = placeholder<8, 4241, 0x4001>("ra");
GAUGEHDR hsi_gauge = placeholder<40, 4448, 0x4011>("hsi");
GAUGEHDR windshear_gauge = placeholder<50, 8321, 0x1>("windshear");
GAUGEHDR alt_alert_gauge = placeholder<51, 8336, 0x1>("alt_alert");
GAUGEHDR autobrake_gauge = placeholder<53, 8368, 0x4001>("autobrake");
GAUGEHDR antiskid_gauge = placeholder<54, 8384, 0x1>("antiskid");
GAUGEHDR omi_gauge = placeholder<57, 8433, 0x1>("omi");
GAUGEHDR comparator_gauge = placeholder<58, 8464, 0x1>("comparator");
GAUGEHDR marker_switch_gauge = placeholder<59, 8480, 0x4001>("marker_switch");
GAUGEHDR timer_gauge = placeholder<62, 8560, 0x0>("timer");
GAUGEHDR radio1_gauge = placeholder<63, 12288, 0x0>("radio1");
GAUGEHDR gps_switch_gauge = placeholder<68, 12352, 0x1>("gps_switch");
GAUGEHDR ovhd_fuel_gauge = placeholder<69, 16384, 0x0>("ovhd_fuel");
GAUGEHDR ovhd_apu_gauge = placeholder<70, 16416, 0x0>("ovhd_apu");
GAUGEHDR transp_gauge = placeholder<72, 20512, 0x1>("transp");
GAUGEHDR alt_alert_cont_gauge = placeholder<73, 20531, 0x1>("alt_alert_cont");
GAUGEHDR radar_gauge = placeholder<75, 20592, 0x1>("radar");
GAUGEHDR memory_gauge = placeholder<76, 20624, 0x1>("memory");
GAUGEHDR fo_gyro_gauge = placeholder<78, 20640, 0x1>("fo_gyro");
GAUGEHDR capt_gyro_gauge = placeholder<79, 20672, 0x1>("capt_gyro");
GAUGEHDR hf_gauge = placeholder<80, 20656, 0x1>("hf");
GAUGEHDR ovhd_compass_1_gauge = placeholder<82, 20720, 0x1>("ovhd_compass_1");
GAUGEHDR ovhd_compass_2_gauge = placeholder<83, 20720, 0x1>("ovhd_compass_2");

}  // namespace vexal
