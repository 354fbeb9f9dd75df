// The APU gauge's state: module-wide 32-bit integers, 0 at load unless stated.
#pragma once

#include <cstdint>

namespace quorin_apu {

struct ApuState {
    int32_t apu_rocker = 0;            // 0 rest (RUN), 1 START held, 2 OFF
    int32_t apu_run_state = 0;         // 0 off, 1 starting, 2 running
    int32_t apu_counter = 0;           // APU speed, 0 to 300; the indicator shows it
    int32_t apu_available = 0;         // the APU can supply the bus (running)
    int32_t gpu_button = 0;            // GPU connect button state
    int32_t gpu_connected = 0;         // the GPU is connected
    int32_t gpu_switch = 0;            // GPU power switch: 0 OFF, 1 ON
    int32_t gpu_available = 0;         // the GPU can supply the bus
    int32_t source_selector = 0;       // power source: 0 off, 1 APU, 2 GPU
    int32_t bus_powered = 0;           // the selected source supplies the bus
    int32_t start_release_tick = -1;   // tick at which START springs back; -1 none
    int32_t crash_tick = -1;           // tick of the second crash event; -1 none
};

extern ApuState apu;

// gen1_ok to gen4_ok: registered by this module, set by other modules while
// their engine generators are good.
inline constexpr int generator_count = 4;
extern int32_t generator_ok[generator_count];

}  // namespace quorin_apu
