// Runs a parsed scenario on a host: sets up its panel, steps through its
// statements frame by frame, checks its expectations and keeps the results
// by checkpoint.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "host/runtime/host.h"
#include "host/scenario/scenario.h"

namespace host::scenario {

// The panel configuration file a scenario runs on: its own `panel`, relative
// to the scenario's folder, or `default_panel` when it names none.
std::string panel_file(const Scenario& s, const std::string& default_panel);
// The world file it flies in: its own `world`, relative to its folder, or `default_world`.
std::string world_file(const Scenario& s, const std::string& default_world);

// Makes the scenario's windows and places its gauges (modules not yet
// attached are loaded from `gauge_dir`); a scenario that places none loads
// `panel` instead. Throws LoadError naming the scenario's line for a gauge
// that cannot be placed.
void set_up(Host& h, const Scenario& s, const std::string& panel, const std::string& gauge_dir);

// What the statements name that the placed panel lacks: gauges, element
// indices past a gauge's chain, windows.
std::vector<Error> check(const Host& h, const Scenario& s);

struct Options {
    // Writes a picture of every open window under the given name; null: no pictures.
    std::function<bool(const std::string& name, std::string& error)> snapshot;
    // Called after every frame with the share of the statements done.
    std::function<void(double done, uint64_t frame)> progress;
    std::ostream* log = nullptr;   // each failure as it happens
    // Asked before every frame; true stops the run there (Report::stopped).
    std::function<bool()> stop;
    // Where the APU module's sounds are found as WAV files, to name its audio
    // buffers by the samples they hold; empty: the repository's assets/sounds/apu.
    std::string apu_sound_dir;
};

// The expectations of one checkpoint: those from its line to the next checkpoint.
struct CheckpointRow {
    std::string name;
    int line = 0;                  // 0: before the first checkpoint
    uint64_t frame = 0;            // frame the checkpoint was reached
    int passed = 0;
    int failed = 0;
};

struct Report {
    std::vector<CheckpointRow> checkpoints;
    std::vector<Error> failures;   // in the order they happened
    uint64_t frames = 0;
    int passed = 0;
    int failed = 0;
    bool stopped = false;          // the run was stopped before its end
    std::vector<Error> output_errors;   // pictures that could not be written
    bool ok() const { return failed == 0; }
};

// Runs the scenario from frame 0 (the host must not have run a frame yet).
Report run(Host& h, const Scenario& s, const Options& options = {});

// The checkpoint table as the command line prints it.
void print_table(std::ostream& out, const Report& r);

}  // namespace host::scenario
