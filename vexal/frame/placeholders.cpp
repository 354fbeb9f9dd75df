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

GAUGEHDR toggle_go_around_gauge = placeholder<12, 4307, 0x4000>("toggle_go_around");
GAUGEHDR fd_cont_gauge = placeholder<41, 8192, 0x4001>("fd_cont");
GAUGEHDR ap_gauge = placeholder<46, 8240, 0x4000>("ap");
GAUGEHDR apd_gauge = placeholder<47, 8272, 0x1>("apd");
GAUGEHDR ap_disc_gauge = placeholder<48, 8300, 0x1>("ap_disc");
GAUGEHDR yaw_damp_ind_gauge = placeholder<61, 8528, 0x4001>("yaw_damp_ind");

}  // namespace vexal
