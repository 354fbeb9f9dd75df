// panelhost: loads gauge modules and a panel configuration as the simulator
// would and runs them headless.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "host/runtime/host.h"

namespace {

constexpr int exit_usage = 64;
constexpr int exit_load = 2;
constexpr double max_frames = 1e12;

const char* const usage_text =
    "usage:\n"
    "  panelhost run --panel FILE [--frames N] [--gauges DIR] [--set NAME=VALUE]... [--trace FILE]\n"
    "      Load the panel configuration FILE, run N frames (default 1800, 18 a second)\n"
    "      headless and print a summary. --set writes a simulator variable before the\n"
    "      first frame (VALUE may be hexadecimal, 0x1090). --trace writes every key\n"
    "      event, variable write and window change as JSON Lines.\n"
    "  panelhost gauges MODULE.gau\n"
    "      Print the module's gauge names in Linkage order, one a line.\n"
    "  panelhost --help\n";

int usage_error(const std::string& what) {
    std::cerr << "panelhost: " << what << "\n" << usage_text;
    return exit_usage;
}

bool parse_number(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    if (s.rfind("0x", 0) == 0 || s.rfind("0X", 0) == 0) {
        const unsigned long long v = std::strtoull(s.c_str() + 2, &end, 16);
        if (s.size() == 2 || v > 0xFFFFFFFFull) return false;
        out = static_cast<double>(v);
    } else {
        out = std::strtod(s.c_str(), &end);
    }
    return end && *end == '\0' && std::isfinite(out);
}

int list_gauges(const std::string& path) {
    host::Host h;
    try {
        const host::Module& m = h.load_module(path);
        for (GAUGEHDR* const* g = m.linkage->gauge_header_ptr; g && *g; ++g) std::cout << (*g)->gauge_name << "\n";
    } catch (const host::LoadError& e) {
        std::cerr << "panelhost: " << e.what() << "\n";
        return exit_load;
    }
    return 0;
}

void print_summary(const host::Host& h, uint64_t frames) {
    std::cout << "ran " << frames << " frames (" << frames / host::frames_per_second << " s simulated)\n";
    std::cout << "modules:";
    for (const auto& m : h.modules) std::cout << " " << m->name;
    std::cout << "\ngauges placed per window:\n";
    for (const host::Window& w : h.windows) {
        std::cout << "  window " << w.ident;
        if (!w.title.empty()) std::cout << " (" << w.title << ")";
        std::cout << ": " << w.placements.size() << (w.open ? ", open" : ", closed") << "\n";
    }
    std::map<std::string, uint64_t> by_event;
    for (const host::SentEvent& e : h.events) {
        const EventInfo* info = host::find_event(e.event);
        ++by_event[info ? info->name : std::to_string(e.event)];
    }
    std::cout << "key events sent: " << h.events.size() << "\n";
    for (const auto& [name, n] : by_event) std::cout << "  " << name << ": " << n << "\n";
    uint32_t distinct = 0;
    for (uint32_t n : h.reads_by_token) distinct += n != 0;
    std::cout << "variables read: " << h.variable_reads << " lookups of " << distinct << " variables\n";
}

int run(const std::vector<std::string>& args) {
    std::string panel, trace_path, gauge_dir = PANEL_DEFAULT_GAUGE_DIR;
    uint64_t frames = 1800;
    std::vector<std::pair<uint32_t, double>> sets;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
        if (a == "--panel" || a == "--trace" || a == "--gauges" || a == "--frames" || a == "--set") {
            const std::string* v = value();
            if (!v) return usage_error(a + " needs a value");
            if (a == "--panel") panel = *v;
            if (a == "--trace") trace_path = *v;
            if (a == "--gauges") gauge_dir = *v;
            if (a == "--frames") {
                double n = 0;
                if (!parse_number(*v, n) || !(n >= 0 && n <= max_frames) || n != std::floor(n))
                    return usage_error("--frames takes a whole number, got \"" + *v + "\"");
                frames = static_cast<uint64_t>(n);
            }
            if (a == "--set") {
                const size_t eq = v->find('=');
                if (eq == std::string::npos) return usage_error("--set takes NAME=VALUE, got \"" + *v + "\"");
                const VariableInfo* info = host::find_variable(v->substr(0, eq));
                if (!info) return usage_error("no simulator variable named \"" + v->substr(0, eq) + "\"");
                double number = 0;
                if (!parse_number(v->substr(eq + 1), number))
                    return usage_error("--set " + v->substr(0, eq) + " needs a number, got \"" + v->substr(eq + 1) + "\"");
                sets.emplace_back(info->token, number);
            }
        } else {
            return usage_error("unknown option \"" + a + "\"");
        }
    }
    if (panel.empty()) return usage_error("run needs --panel FILE");

    std::ofstream trace;
    host::Host h;
    if (!trace_path.empty()) {
        trace.open(trace_path);
        if (!trace) {
            std::cerr << "panelhost: cannot write the trace file " << trace_path << "\n";
            return exit_load;
        }
        h.set_trace(&trace);
    }
    try {
        h.load_panel(host::read_panel_config(panel), gauge_dir);
    } catch (const host::LoadError& e) {
        std::cerr << "panelhost: " << e.what() << "\n";
        return exit_load;
    }
    for (const auto& [token, value] : sets) h.set_variable(token, value);
    h.start();
    const uint64_t step = frames >= 10 ? frames / 10 : 1;
    for (uint64_t f = 0; f < frames; ++f) {
        h.run_frame();
        if (frames >= 100 && (f + 1) % step == 0) std::cerr << "\rframe " << f + 1 << " of " << frames << std::flush;
    }
    if (frames >= 100) std::cerr << "\n";
    print_summary(h, frames);
    h.unload();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage_error("no command given");
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::cout << usage_text;
        return 0;
    }
    if (args[0] == "gauges") {
        if (args.size() != 2) return usage_error("gauges takes one module file");
        return list_gauges(args[1]);
    }
    if (args[0] == "run") return run(std::vector<std::string>(args.begin() + 1, args.end()));
    return usage_error("unknown command \"" + args[0] + "\"");
}
