// Speed and memory of the panel host: a frame of the full default panel with
// and without drawing its windows, the frames per second of a headless run and
// of the main job's scripted flight, and the two calls gauges make most
// (lookup_var, hide_element/show_element).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "bench/alloc_counter.h"
#include "host/render/art_files.h"
#include "host/render/render.h"
#include "host/runtime/host.h"
#include "host/scenario/runner.h"
#include "host/scenario/scenario.h"
#include "vexal/frame/display.h"
#include "vexal/frame/module.h"

namespace {

constexpr const char* panel_file = PANEL_BENCH_PANEL;
constexpr const char* gauge_dir = PANEL_BENCH_GAUGE_DIR;
constexpr const char* scenario_file = PANEL_BENCH_SCENARIO;
// Frames a headless run measures: 100 simulated seconds, as `panelhost run` runs by default.
constexpr uint64_t headless_frames = 1800;
// Frames run before measuring, so that engines, lamps and windows have settled.
constexpr uint64_t warm_up_frames = 36;
// Size of the window that holds the gauges the default panel does not place.
constexpr int extra_window_size = 1024;

// Adds the allocations made since `before` to `total`.
void add_heap(bench::HeapCount& total, const bench::HeapCount& before) {
    const bench::HeapCount now = bench::heap_count();
    total.allocations += now.allocations - before.allocations;
    total.bytes += now.bytes - before.bytes;
}

// Places every gauge of every loaded module that the panel left out, on a window of its own.
void place_missing_gauges(host::Host& h) {
    const size_t extra = h.add_window("EVERY_GAUGE", extra_window_size, extra_window_size, true);
    const size_t module_count = h.modules.size();
    for (size_t m = 0; m < module_count; ++m)
        for (GAUGEHDR* const* g = h.modules[m]->linkage->gauge_header_ptr; g && *g; ++g) {
            bool placed = false;
            for (const host::Placement& p : h.placements) placed = placed || p.header == *g;
            if (!placed) h.place(h.modules[m]->name, (*g)->gauge_name, extra);
        }
}

// The default panel with every gauge placed and every window open.
std::unique_ptr<host::Host> full_panel() {
    auto h = std::make_unique<host::Host>(host::read_art_sizes);
    h->load_panel(host::read_panel_config(panel_file), gauge_dir);
    place_missing_gauges(*h);
    for (size_t w = 0; w < h->windows.size(); ++w) h->set_window_open(w, true);
    h->run_frames(warm_up_frames);
    return h;
}

// One frame of every gauge: with the windows closed, the gauges' logic and
// element updates only; with them open, every gauge's draw list as well.
void BM_PanelFrameLogic(benchmark::State& state) {
    const bool windows_open = state.range(0) != 0;
    auto h = full_panel();
    if (!windows_open) {
        for (size_t w = 0; w < h->windows.size(); ++w) h->set_window_open(w, false);
        h->run_frames(warm_up_frames);
    }
    const bench::HeapCount before = bench::heap_count();
    for (auto _ : state) h->run_frame();
    bench::report_heap(state, before);
    state.counters["gauges"] = static_cast<double>(h->placements.size());
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PanelFrameLogic)->ArgName("windows_open")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// How a rendered frame's scene changes from one frame to the next.
enum class Scene {
    at_the_gate,   // parked, nothing moves once the panel has settled
    in_motion,     // speed, height, heading, climb and the engines change every frame
    all_afresh,    // every gauge and window drawn again, as if all had changed
};

// Reads every bitmap of every loaded module into `art`, so that drawing
// measures drawing and not the first reading of a bitmap.
void read_all_art(const host::Host& h, host::ArtStore& art) {
    for (const auto& m : h.modules) {
        std::error_code ec;
        for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(art.dir) / m->name, ec)) {
            const std::string stem = f.path().stem().string();
            if (f.path().extension() == ".png" && !stem.empty() && stem.find_first_not_of("0123456789") == std::string::npos)
                host::find_art(art, m->name, static_cast<uint32_t>(std::stoul(stem)));
        }
    }
}

// A frame, then every open window drawn as the host draws them: only the
// gauges whose draw lists changed are drawn again, and of each window only
// what they cover.
void BM_PanelFrameRendered(benchmark::State& state) {
    const auto scene = static_cast<Scene>(state.range(0));
    auto h = full_panel();
    host::ArtStore art{h->art_dir(), {}, {}, {}};
    host::RenderCache cache;
    read_all_art(*h, art);
    for (size_t w = 0; w < h->windows.size(); ++w) host::render_window(*h, w, art, cache);
    const bench::HeapCount before = bench::heap_count();
    const uint64_t drawn_before = cache.drawings;
    double step = 0;
    for (auto _ : state) {
        if (scene == Scene::in_motion) {
            step += 1;
            h->set_variable(AIRSPEED_INDICATED, 150 + std::fmod(step * 0.5, 100));
            h->set_variable(ALTITUDE, 3000 + step * 2);
            h->set_variable(PLANE_HEADING, std::fmod(step * 0.3, 360));
            h->set_variable(VERTICAL_SPEED, 1500 + std::fmod(step, 500));
            // The engine model rewrites these every frame; holding them moves the engine gauges.
            const double thrust = std::fmod(step * 0.2, 50);
            for (uint32_t n1 : {ENG1_N1, ENG2_N1}) h->aircraft.hold(n1, 40 + thrust);
            for (uint32_t n2 : {ENGINE1_N2, ENGINE2_N2}) h->aircraft.hold(n2, 60 + thrust / 2);
            for (uint32_t ff : {ENGINE1_FUEL_FLOW, ENGINE2_FUEL_FLOW}) h->aircraft.hold(ff, 2000 + thrust * 40);
        } else if (scene == Scene::all_afresh) {
            for (host::RenderCache::Gauge& g : cache.gauges) g.version = 0;
            for (host::RenderCache::WindowImage& w : cache.windows) w.layers.clear();
        }
        h->run_frame();
        for (size_t w = 0; w < h->windows.size(); ++w)
            if (h->windows[w].open) benchmark::DoNotOptimize(host::render_window(*h, w, art, cache));
    }
    bench::report_heap(state, before);
    state.counters["windows"] = static_cast<double>(h->windows.size());
    state.counters["gauges_drawn_per_frame"] =
        static_cast<double>(cache.drawings - drawn_before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PanelFrameRendered)
    ->ArgName("scene")
    ->Arg(static_cast<int>(Scene::at_the_gate))
    ->Arg(static_cast<int>(Scene::in_motion))
    ->Arg(static_cast<int>(Scene::all_afresh))
    ->Unit(benchmark::kMillisecond);

// The frame loop of `panelhost run` on the default panel as configured (the
// main panel open, the others closed), sound mixed.
void BM_HeadlessRun(benchmark::State& state) {
    bench::HeapCount during{};
    for (auto _ : state) {
        state.PauseTiming();
        auto h = std::make_unique<host::Host>(host::read_art_sizes);
        h->load_panel(host::read_panel_config(panel_file), gauge_dir);
        const bench::HeapCount before = bench::heap_count();
        state.ResumeTiming();
        h->run_frames(headless_frames);
        state.PauseTiming();
        add_heap(during, before);
        h.reset();
        state.ResumeTiming();
    }
    const double frames = static_cast<double>(state.iterations() * headless_frames);
    state.counters["allocs_per_frame"] = static_cast<double>(during.allocations) / frames;
    state.counters["bytes_per_frame"] = static_cast<double>(during.bytes) / frames;
    state.counters["frames_per_second"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["times_real_time"] = benchmark::Counter(frames / host::frames_per_second, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessRun)->Unit(benchmark::kMillisecond)->UseRealTime();

// The main job's scripted flight, headless, without pictures: frames per
// second of the whole run, statements and expectations included.
void BM_ScenarioRun(benchmark::State& state) {
    std::ifstream in(scenario_file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const host::scenario::ParseResult parsed = host::scenario::parse(text.str(), scenario_file);
    if (!parsed.ok()) {
        state.SkipWithError(parsed.errors.front().text().c_str());
        return;
    }
    uint64_t frames = 0;
    bench::HeapCount during{};
    for (auto _ : state) {
        state.PauseTiming();
        auto h = std::make_unique<host::Host>(host::read_art_sizes);
        host::scenario::set_up(*h, parsed.scenario, host::scenario::panel_file(parsed.scenario, panel_file), gauge_dir);
        const bench::HeapCount before = bench::heap_count();
        state.ResumeTiming();
        frames += host::scenario::run(*h, parsed.scenario).frames;
        state.PauseTiming();
        add_heap(during, before);
        h.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = static_cast<double>(frames / state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(during.allocations) / static_cast<double>(frames);
    state.counters["bytes_per_frame"] = static_cast<double>(during.bytes) / static_cast<double>(frames);
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["times_real_time"] =
        benchmark::Counter(static_cast<double>(frames) / host::frames_per_second, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScenarioRun)->Unit(benchmark::kMillisecond)->UseRealTime();

// lookup_var as a gauge calls it: through the panel function table.
void BM_LookupVarToken(benchmark::State& state) {
    host::Host h;
    MODULE_VAR v{};
    v.id = AIRSPEED_INDICATED;
    PANELS* table = host::panel_table();
    const bench::HeapCount before = bench::heap_count();
    for (auto _ : state) {
        table->lookup_var(&v);
        benchmark::DoNotOptimize(v.var_value);
    }
    bench::report_heap(state, before);
}
BENCHMARK(BM_LookupVarToken);

// lookup_var of a variable bound by name.
void BM_LookupVarNamed(benchmark::State& state) {
    host::Host h;
    double registered = 1.5;
    PANELS* table = host::panel_table();
    table->register_var_by_name(&registered, TYPE_FLOAT64, "bench_named");
    MODULE_VAR v{};
    table->initialize_var_by_name(&v, "bench_named");
    const bench::HeapCount before = bench::heap_count();
    for (auto _ : state) {
        table->lookup_var(&v);
        benchmark::DoNotOptimize(v.var_value);
    }
    bench::report_heap(state, before);
}
BENCHMARK(BM_LookupVarNamed);

// hide_element and show_element of the last element of the longest element
// chain among the main module's gauges: the farthest walk a gauge makes.
void BM_HideShowElement(benchmark::State& state) {
    ELEMENT_HEADER* longest = nullptr;
    uint32_t length = 0;
    for (GAUGEHDR* const* g = vexal::Linkage.gauge_header_ptr; *g; ++g) {
        ELEMENT_HEADER* root = (*g)->elements_list ? (*g)->elements_list[0] : nullptr;
        if (const uint32_t n = host::chain_length(root); n > length) {
            length = n;
            longest = root;
        }
    }
    const uint32_t last = length - 1;
    const bench::HeapCount before = bench::heap_count();
    for (auto _ : state) {
        vexal::hide_element(longest, last);
        vexal::show_element(longest, last);
        benchmark::ClobberMemory();
    }
    bench::report_heap(state, before);
    state.counters["chain_length"] = length;
}
BENCHMARK(BM_HideShowElement);

}  // namespace

BENCHMARK_MAIN();
