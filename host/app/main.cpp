// panelhost: loads gauge modules and a panel configuration as the simulator
// would and runs them headless.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/render/art_files.h"
#include "host/render/render.h"
#include "host/aircraft/sim_state.h"
#include "host/aircraft/electrical_names.h"
#include "host/runtime/files.h"
#include "host/runtime/host.h"
#include "host/runtime/platform.h"
#include "host/scenario/runner.h"
#include "host/sound/sound_host.h"
#include "host/sound/wav.h"
#if PANEL_LIVE_COCKPIT
#include "host/web/live.h"
#include "host/web/server.h"
#endif

namespace {

// Parses the command line, loads gauge modules and a panel into a host, and steps it frame by
// frame, or prints what one module holds. `run` and `snapshot` share one function, which reads and
// checks its inputs first, then loads the panel, opens the outputs and runs either its own frame
// loop or a scenario; `serve` passes a host loaded the same way to a web server. Output files grow
// under temporary names and are renamed at the end, so failures before that leave earlier results
// alone. The signal handler and the loops share one flag, polled between frames. Functions report
// their own errors and return the process's exit status.
constexpr int exit_usage = 64;
// Also the status when an output cannot be written or put in place, not just when an input fails
// to load.
constexpr int exit_load = 2;
constexpr int exit_failed = 1;   // a scenario's expectation failed
constexpr int exit_interrupted = 130;   // stopped by SIGINT or SIGTERM
constexpr int progress_bar_width = 40;
// Frame numbers are often parsed as doubles; up to this limit a double holds each whole number
// exactly (it does so up to 2^53, about 9e15), so the casts to uint64_t lose nothing.
constexpr double max_frames = 1e12;

// `--help` prints this to standard output, while usage_error sends it to standard error after the
// message.
const char* const usage_text =
    "usage:\n"
    "  panelhost run --panel FILE [--frames N] [--gauges DIR] [--art DIR] [--set NAME=VALUE]...\n"
    "                [--trace FILE] [--snapshot DIR [--snapshot-every N]] [--audio FILE] [--sound-root DIR]\n"
    "                [--sim-sound on|off] [--cockpit-sound on|off] [--muted] [--panel-unlit] [--no-sim-state]\n"
    "                [--world FILE] [--record FILE] [--replay FILE]\n"
    "      Load the panel configuration FILE, run N frames (default 1800, 18 a second)\n"
    "      headless and print a summary. --set writes a simulator variable before the\n"
    "      first frame (VALUE may be hexadecimal, 0x1090). --trace writes every key\n"
    "      event, variable write and window change as JSON Lines. --snapshot writes\n"
    "      DIR/IDENT.png for every open window after the last frame, and with\n"
    "      --snapshot-every also DIR/IDENT-FRAME.png every N frames. --art names the\n"
    "      folder of the gauges' bitmaps (default: the repository's assets/art).\n"
    "      --audio writes the cockpit's sound as a WAV file (44.1 kHz stereo, 1/18 s a\n"
    "      frame); the trace lists every start and stop of a sound. --sound-root names\n"
    "      the simulator root the sound paths are relative to (default: the\n"
    "      repository's assets/sounds).\n"
    "      The simulator's own settings, which decide whether the aircraft's sounds play\n"
    "      and whether the panel draws its lighting: --sim-sound on|off and\n"
    "      --cockpit-sound on|off (default on), --muted, --panel-unlit (night lighting\n"
    "      off), --no-sim-state (the simulator's internal state cannot be found: the\n"
    "      aircraft's sounds stay off).\n"
    "      --click GAUGE,X,Y@FRAME (repeatable) clicks the left button at X,Y in the\n"
    "      gauge's own pixels before frame FRAME runs (frames count from 0).\n"
    "      --event NAME[=VALUE]@FRAME (repeatable) sends the key event before frame\n"
    "      FRAME runs (KEY_PANEL_6@0 opens window 6).\n"
    "      --world FILE flies in another navigation world (runway and navaids,\n"
    "      docs/world.md; default: the repository's assets/world/home.world).\n"
    "      --record FILE writes every simulator variable that changed, each frame, as\n"
    "      JSON Lines (frame, name, value). --replay FILE moves the aircraft from such\n"
    "      a recording instead of its model (without a scenario, for as many frames as\n"
    "      it holds unless --frames says otherwise).\n"
    "  panelhost run --scenario FILE [--out DIR] [--panel FILE] [--gauges DIR] [--trace FILE] [--audio FILE] ...\n"
    "      Run a scripted flight (docs/scenarios.md) on the panel it names (default: the\n"
    "      default panel) and print its checkpoint table; a failed expectation prints what\n"
    "      was expected and what was there, and the exit status is 1. --out DIR writes\n"
    "      DIR/trace.jsonl, DIR/audio.wav and DIR/snapshots/ (a picture of every open\n"
    "      window at each checkpoint and snapshot) unless --trace, --audio or --snapshot\n"
    "      name other places. A progress bar shows on a terminal.\n"
    "  panelhost snapshot --panel FILE --out DIR [--frames N] [--gauges DIR] [--art DIR] [--set NAME=VALUE]...\n"
    "      Run N frames (default 1) and write DIR/IDENT.png for every open window.\n"
    "  panelhost serve [--panel FILE] [--scenario FILE [--speed X]] [--port N] [--bind ADDR] [--allow-poke]\n"
    "                  [--gauges DIR] [--art DIR] [--sound-root DIR] [--frames N]\n"
    "      Run the panel live at 18 frames a second (the default panel unless --panel or\n"
    "      the scenario names one) and serve it to browsers at http://127.0.0.1:8018/\n"
    "      (docs/live.md): every window, clickable and heard. --scenario flies the scripted\n"
    "      flight at --speed times real time (default 1); without one the page's keys fly.\n"
    "      --bind names the address to listen on (default 127.0.0.1, this machine only);\n"
    "      --port 0 takes any free port. --allow-poke lets pages set simulator variables\n"
    "      (/inspect). --frames N stops after N frames; Ctrl-C stops it any time.\n"
    "  panelhost gauges MODULE.gau\n"
    "      Print the module's gauge names in Linkage order, one a line.\n"
    "  panelhost --help\n";

// Prints the message and hands back the exit status, so that a caller can write `return
// load_error(...)` in one step.
int load_error(const std::string& what) {
    std::cerr << "panelhost: " << what << "\n";
    return exit_load;
}

// Works like load_error but adds the whole usage text, so it suits mistakes in the command line
// rather than bad files.
int usage_error(const std::string& what) {
    std::cerr << "panelhost: " << what << "\n" << usage_text;
    return exit_usage;
}

// Reads and parses the scenario at `path` into `scenario`, printing every
// error; 0, or the exit status when it cannot be run.
int read_scenario(const std::string& path, host::scenario::Scenario& scenario) {
    std::string text;
    try {
        text = host::read_input_file(path);
    } catch (const host::LoadError& e) {
        return load_error(std::string("cannot read the scenario: ") + e.what());
    }
    const host::scenario::ParseResult parsed = host::scenario::parse(text, path);
    // The parser can report several errors at once; each goes on its own line so that a scenario
    // can be corrected in one pass.
    for (const host::scenario::Error& e : parsed.errors) std::cerr << e.text() << "\n";
    if (!parsed.ok()) return exit_load;
    // Assigned only after ok() holds; on a nonzero status the caller's object keeps what it had.
    scenario = parsed.scenario;
    return 0;
}

// Accepts a decimal number, or hexadecimal after 0x up to 32 bits: "0x1090" gives 4240. The whole
// string has to be used up, so "12a" fails. `out` may already be overwritten when the result is
// false, so callers must not use it then.
bool parse_number(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    if (s.rfind("0x", 0) == 0 || s.rfind("0X", 0) == 0) {
        const unsigned long long v = std::strtoull(s.c_str() + 2, &end, 16);
        // A bare "0x" needs its own test: strtoull would convert nothing, leave `end` at the
        // terminator and so pass for a valid 0. Digits too many for 64 bits come back as the
        // largest value, which the 32-bit limit also turns away.
        if (s.size() == 2 || v > 0xFFFFFFFFull) return false;
        out = static_cast<double>(v);
    } else {
        out = std::strtod(s.c_str(), &end);
    }
    // strtod understands "inf" and "nan" and turns 1e999 into infinity; isfinite keeps these out,
    // so the callers' range and floor checks work on ordinary numbers.
    return end && *end == '\0' && std::isfinite(out);
}

// A scripted click of the headless run.
struct Click {
    std::string gauge;
    int x = 0;
    int y = 0;
    uint64_t frame = 0;
};

// GAUGE,X,Y@FRAME; the gauge name may itself hold commas and spaces.
bool parse_click(const std::string& s, Click& out) {
    // The separators are looked for from the right, because the gauge name comes first and may
    // contain the same characters. "Fuel, Left,12,30@5" splits into gauge "Fuel, Left", x 12, y 30
    // and frame 5.
    const size_t at = s.rfind('@');
    const size_t comma_y = s.rfind(',', at);
    // With comma_y at 0, comma_y - 1 would wrap to the largest size_t and rfind would search the
    // whole string again, so that case counts as no comma found.
    const size_t comma_x = comma_y == std::string::npos || comma_y == 0 ? std::string::npos : s.rfind(',', comma_y - 1);
    // comma_x at 0 means an empty gauge name, which is refused along with a missing '@' or comma.
    if (at == std::string::npos || comma_x == std::string::npos || comma_x == 0) return false;
    char* end = nullptr;
    const std::string x = s.substr(comma_x + 1, comma_y - comma_x - 1), y = s.substr(comma_y + 1, at - comma_y - 1);
    const std::string frame = s.substr(at + 1);
    // strtol and strtoull set errno on overflow but do not clear it on success, so a value left
    // from earlier would make good numbers look bad.
    errno = 0;
    const long xv = std::strtol(x.c_str(), &end, 10);
    // An empty field has to be tested apart, since strtol leaves `end` at its terminator just as
    // after a full conversion. Where long has 32 bits errno catches overflow; where it has 64 the
    // INT_MIN and INT_MAX limits do.
    if (x.empty() || *end || errno || xv < INT_MIN || xv > INT_MAX) return false;
    const long yv = std::strtol(y.c_str(), &end, 10);
    if (y.empty() || *end || errno || yv < INT_MIN || yv > INT_MAX) return false;
    const unsigned long long fv = std::strtoull(frame.c_str(), &end, 10);
    // strtoull takes a minus sign and negates modulo 2^64, so "-18446744073709551615" would come
    // out as frame 1 but for the test of the first character.
    if (frame.empty() || *end || frame[0] == '-' || errno || static_cast<double>(fv) > max_frames) return false;
    out = {s.substr(0, comma_x), static_cast<int>(xv), static_cast<int>(yv), fv};
    return true;
}

// A scripted key event of the headless run.
struct ScriptedEvent {
    uint32_t event = 0;
    uint32_t value = 0;
    uint64_t frame = 0;
};

// NAME[=VALUE]@FRAME.
bool parse_event(const std::string& s, ScriptedEvent& out) {
    // The last '@' separates the frame. "KEY_PANEL_6=0x10@2" gives that event with value 16 before
    // frame 2; value and frame both go through parse_number, so either may be hexadecimal.
    const size_t at = s.rfind('@');
    if (at == std::string::npos) return false;
    const std::string spec = s.substr(0, at), frame = s.substr(at + 1);
    const size_t eq = spec.find('=');
    // Without '=' eq is npos, the substr takes the whole text as the name, and the value stays 0.
    const EventInfo* info = host::find_event(spec.substr(0, eq));
    double value = 0, when = 0;
    if (!info || (eq != std::string::npos && !parse_number(spec.substr(eq + 1), value)) || !parse_number(frame, when))
        return false;
    // The ranges are checked while the numbers are still doubles, because converting a double that
    // does not fit the integer type is undefined. Fractions are refused rather than rounded.
    if (value < 0 || value > UINT32_MAX || value != std::floor(value) || when < 0 || when > max_frames ||
        when != std::floor(when))
        return false;
    out = {info->number, static_cast<uint32_t>(value), static_cast<uint64_t>(when)};
    return true;
}

// The first placement of the gauge named `gauge` (case-insensitively).
bool find_placement(const host::Host& h, const std::string& gauge, size_t& out) {
    for (size_t i = 0; i < h.placements.size(); ++i) {
        // A gauge header may have a null name; it is compared as an empty string.
        const std::string name = h.placements[i].header->gauge_name ? h.placements[i].header->gauge_name : "";
        // tolower is undefined for negative values other than EOF, and plain char can be signed,
        // hence the casts for characters beyond ASCII.
        const auto same = [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        };
        // The sizes are compared first because std::equal reads as many characters from `gauge` as
        // `name` has. When nothing matches, `out` is left as it was.
        if (name.size() == gauge.size() && std::equal(name.begin(), name.end(), gauge.begin(), same)) {
            out = i;
            return true;
        }
    }
    return false;
}

int list_gauges(const std::string& path) {
    host::Host h(host::read_art_sizes);
    try {
        const host::Module& m = h.load_module(path);
        // The header list ends with a null pointer, and the list pointer itself may be null for a
        // module without gauges; the loop condition covers both.
        for (GAUGEHDR* const* g = m.linkage->gauge_header_ptr; g && *g; ++g) std::cout << (*g)->gauge_name << "\n";
    } catch (const host::LoadError& e) {
        std::cerr << "panelhost: " << e.what() << "\n";
        return exit_load;
    }
    return 0;
}

// Every bitmap the module's element chains name, once each in the order first
// named, with the size the host knows for it (0x0: none) and its first user.
int list_bitmaps(const std::string& path) {
    host::Host h(host::read_art_sizes);
    try {
        h.load_module(path);
    } catch (const host::LoadError& e) {
        std::cerr << "panelhost: " << e.what() << "\n";
        return exit_load;
    }
    // Shared by the module's gauges, so a bitmap used by two of them is printed once, with the
    // gauge that comes first in Linkage order.
    std::set<uint32_t> listed;
    for (GAUGEHDR* const* g = h.modules[0]->linkage->gauge_header_ptr; g && *g; ++g) {
        // A gauge may have no element list at all; reading its first entry would then go through a
        // null pointer.
        if (!(*g)->elements_list) continue;
        for (const host::ChainBitmap& b : host::chain_bitmaps((*g)->elements_list[0])) {
            // insert reports false in `second` when the number is already in the set, which makes
            // this both the test and the bookkeeping.
            if (!listed.insert(b.bitmap).second) continue;
            const PIXPOINT size = h.bitmap_size(0, b.bitmap);
            std::cout << b.bitmap << " " << size.x << "x" << size.y << " " << (*g)->gauge_name << " element " << b.element
                      << " (" << b.role << ")\n";
        }
    }
    return 0;
}

void print_summary(const host::Host& h, uint64_t frames) {
    // The cast to double keeps the fraction: at 18 frames a second, 1800 frames print as 100 s and
    // 9 frames as 0.5 s, not 0.
    std::cout << "ran " << frames << " frames (" << static_cast<double>(frames) / host::frames_per_second
              << " s simulated)\n";
    std::cout << "modules:";
    for (const auto& m : h.modules) std::cout << " " << m->name;
    std::cout << "\ngauges placed per window:\n";
    for (const host::Window& w : h.windows) {
        std::cout << "  window " << w.ident;
        if (!w.title.empty()) std::cout << " (" << w.title << ")";
        std::cout << ": " << w.placements.size() << (w.open ? ", open" : ", closed") << "\n";
    }
    // The map orders the counts by name, so two runs that send the same events in another order
    // list them the same way.
    std::map<std::string, uint64_t> by_event;
    for (const host::SentEvent& e : h.events) {
        const EventInfo* info = host::find_event(e.event);
        // An event number without a known name is counted under its decimal digits instead of
        // being dropped.
        ++by_event[info ? info->name : std::to_string(e.event)];
    }
    std::cout << "key events sent: " << h.events.size() << "\n";
    for (const auto& [name, n] : by_event) std::cout << "  " << name << ": " << n << "\n";
    uint32_t distinct = 0;
    // reads_by_token holds one count per variable token; the comparison adds 1 for each token read
    // at least once, however often it was read.
    for (uint32_t n : h.reads_by_token) distinct += n != 0;
    std::cout << "variables read: " << h.variable_reads << " lookups of " << distinct << " variables\n";
}

// A window's file name: its ident, with anything but letters, digits, '-' and
// '_' written as %XX, so that two idents never give one name.
std::string snapshot_name(const host::Window& w) {
    // A window without an ident takes its section number instead, for example "window3".
    const std::string ident = w.ident.empty() ? "window" + std::to_string(w.section) : w.ident;
    std::string name;
    for (const char c : ident) {
        // '%' is not in the allowed set and gets escaped itself: "A B" becomes "A%20B", while an
        // ident that is literally "A%20B" becomes "A%2520B".
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') {
            name += c;
        } else {
            // Four bytes hold '%', two hexadecimal digits and the terminator. The unsigned char
            // cast below keeps to two digits: a negative char would otherwise print as FFFFFF
            // followed by its own two.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            name += escaped;
        }
    }
    return name;
}

// Writes one PNG per open window; `frame_suffix` puts the frame number in the file name.
// The gauges' art and what was last drawn from it, for every snapshot of a run.
struct Drawing {
    // Filled with the host's art folder in `run`; report_art reads its lists of missing bitmaps
    // and problems once drawing is over.
    host::ArtStore art;
    host::RenderCache cache;
};

// Stops at the first picture that cannot be written and leaves those already written in place.
// With no window open it writes nothing and still succeeds. The caller must discard the run's
// other outputs on false.
bool write_snapshots(const host::Host& h, Drawing& drawing, const std::string& dir, bool frame_suffix) {
    std::error_code ec;
    // The error code is not looked at: if the folder could not be made, write_png fails below and
    // its message reaches the user.
    std::filesystem::create_directories(dir, ec);
    for (size_t w = 0; w < h.windows.size(); ++w) {
        if (!h.windows[w].open) continue;
        std::string file = dir + "/" + snapshot_name(h.windows[w]);
        if (frame_suffix) {
            char frame[32];
            // Six padded digits keep a folder listing in frame order up to 999999: frame 36 adds
            // "-000036". Higher numbers just grow wider, and 32 bytes hold even the longest 64-bit
            // number.
            std::snprintf(frame, sizeof frame, "-%06llu", static_cast<unsigned long long>(h.frame()));
            file += frame;
        }
        std::string error;
        if (!host::write_png(host::render_window(h, w, drawing.art, drawing.cache), file + ".png", error)) {
            std::cerr << "panelhost: cannot write the snapshot " << error << "\n";
            return false;
        }
    }
    return true;
}

// Writes DIR/NAME-IDENT.png for every open window.
bool write_named_snapshots(const host::Host& h, Drawing& drawing, const std::string& dir, const std::string& name,
                           std::string& error) {
    // As in write_snapshots, a folder that could not be made shows up as a failed write_png.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (size_t w = 0; w < h.windows.size(); ++w) {
        if (!h.windows[w].open) continue;
        // The message goes back through `error` instead of being printed, since this runs as a
        // callback inside the scenario, perhaps with a progress bar on the line. The name comes
        // before the ident, so one checkpoint's pictures sort together.
        if (!host::write_png(host::render_window(h, w, drawing.art, drawing.cache), dir + "/" + name + "-" + snapshot_name(h.windows[w]) + ".png",
                             error))
            return false;
    }
    return true;
}

// The scenario's progress on a terminal: a bar, the share done and the simulated time.
void show_progress(double done, uint64_t frame) {
    constexpr uint64_t redraw_every = 9;   // frames: twice a simulated second
    if (frame % redraw_every != 0) return;
    // 0.5 fills 20 of the 40 places and leaves 20 blanks. A share above 1 would make the count of
    // blanks negative, which as a string length becomes a huge number and throws.
    const int filled = static_cast<int>(done * progress_bar_width);
    std::fprintf(stderr, "\r[%s%s] %3d%% %7.1f s", std::string(filled, '#').c_str(),
                 std::string(progress_bar_width - filled, ' ').c_str(), static_cast<int>(done * 100),
                 static_cast<double>(frame) / host::frames_per_second);
}

// 100 simulated seconds at 18 frames a second.
constexpr uint64_t default_run_frames = 1800;
constexpr uint64_t default_snapshot_frames = 1;

// The signal that asked the run to stop (SIGINT, SIGTERM), 0 while none has.
volatile std::sig_atomic_t stop_signal = 0;
// Does nothing but store the number; printing or closing files is not allowed in a handler, so
// that work waits until a loop sees the flag.
extern "C" void on_stop_signal(int signal) { stop_signal = signal; }

// The files a run writes. Each is written beside its place under a temporary
// name and renamed into place when the run ends, so that a run that fails
// leaves the previous one whole.
struct Outputs {
    // An empty path means that this output is not wanted; open, finish and discard test the path
    // or the open file before they touch it.
    std::string trace_path, audio_path, record_path;
    // The host is given the addresses of the trace stream and the recorder, and a callback that
    // captures `this`, so the object must stay where it is for as long as the host runs.
    std::ofstream trace, record;
    host::Recorder recorder;
    host::sound::WavOut audio;

    // The temporary file sits in the same folder as the final one, which lets finish rename it
    // within one file system instead of copying: "out/audio.wav" is written as
    // "out/audio.wav.partial".
    static std::string partial(const std::string& path) { return path + ".partial"; }

    // Opens the wanted files and connects them to the host. On failure it prints why, removes the
    // partial files begun before and returns false, so the caller has just to return. The trace
    // comes first and has nothing before it to discard.
    bool open(host::Host& h) {
        if (!trace_path.empty()) {
            trace.open(partial(trace_path), std::ios::binary);
            if (!trace) {
                std::cerr << "panelhost: cannot write the trace file " << trace_path << ": " << std::strerror(errno) << "\n";
                return false;
            }
            h.set_trace(&trace);
        }
        if (!record_path.empty()) {
            record.open(partial(record_path), std::ios::binary);
            if (!record) {
                std::cerr << "panelhost: cannot write the recording " << record_path << ": " << std::strerror(errno) << "\n";
                discard();
                return false;
            }
            recorder.out = &record;
            h.set_recorder(&recorder);
        }
        if (!audio_path.empty()) {
            std::string error;
            if (!host::sound::open_wav_out(audio, partial(audio_path), host::sound::mix_rate, error)) {
                std::cerr << "panelhost: " << audio_path << ": cannot write the file\n";
                discard();
                return false;
            }
            // Sound goes to the file as the host mixes it. A write that fails here is not reported
            // at once; finish hears of it when it closes the file.
            h.set_audio_sink([this](const int16_t* stereo, size_t n) { host::sound::write_wav_out(audio, stereo, n); });
        }
        return true;
    }

    // Closes every output and renames it into place; false (after saying why) when any write failed.
    bool finish(host::Host& h) {
        // Trace and recorder are detached before their streams close, so the host cannot write to
        // a closed file afterwards.
        h.set_trace(nullptr);
        h.set_recorder(nullptr);
        bool ok = true;
        if (!record_path.empty()) {
            // A full disk often shows only when buffered data goes out. The state is therefore
            // taken after the flush, and fail() is asked again after close, which can fail too.
            record.flush();
            const bool written = static_cast<bool>(record);
            record.close();
            if (!written || record.fail()) {
                std::cerr << "panelhost: writing the recording " << record_path << " failed (disk full?)\n";
                ok = false;
            }
        }
        if (!trace_path.empty()) {
            trace.flush();
            const bool written = static_cast<bool>(trace);
            trace.close();
            if (!written || trace.fail()) {
                std::cerr << "panelhost: writing the trace file " << trace_path << " failed (disk full?)\n";
                ok = false;
            }
        }
        if (!audio_path.empty()) {
            std::string error;
            // Closing also tells whether earlier writes went wrong; `too_long` separates a sound
            // that outgrew the format from a disk error.
            if (!host::sound::close_wav_out(audio, error)) {
                std::cerr << "panelhost: writing the audio file " << audio_path
                          << (audio.too_long ? " stopped: the sound is longer than a WAV file holds"
                                             : " failed (disk full?)")
                          << "\n";
                ok = false;
            }
        }
        // One failed output drops them all, so the previous trace, audio and recording stay
        // together as a set from one run.
        if (!ok) {
            discard();
            return false;
        }
        // rename replaces an existing file of that name. A failure here does not stop the loop, so
        // the other outputs may already be in place when the result is false.
        for (const std::string* path : {&trace_path, &audio_path, &record_path}) {
            if (path->empty()) continue;
            std::error_code ec;
            std::filesystem::rename(partial(*path), *path, ec);
            if (ec) {
                std::cerr << "panelhost: cannot put the output in place as " << *path << ": " << ec.message() << "\n";
                ok = false;
            }
        }
        // The length comes from what was written: at 44.1 kHz, 441000 stereo frames print as 10.00
        // s.
        if (ok && !audio_path.empty())
            std::printf("audio: %s, %.2f s\n", audio_path.c_str(), static_cast<double>(audio.frames) / host::sound::mix_rate);
        return ok;
    }

    // Removes what a failed run had begun to write.
    void discard() {
        // Files are closed before they are removed because Windows refuses to delete a file that
        // is still open. It works after a partly failed open as well as after finish, as each file
        // is tested first.
        if (trace.is_open()) trace.close();
        if (record.is_open()) record.close();
        if (audio.file) {
            std::string ignored;
            host::sound::close_wav_out(audio, ignored);
        }
        // Errors are ignored on purpose: a partial file that was not created yet is no problem.
        // The final names are not touched.
        std::error_code ec;
        for (const std::string* path : {&trace_path, &audio_path, &record_path})
            if (!path->empty()) std::filesystem::remove(partial(*path), ec);
    }
};

// The same file, whether or not it exists yet.
bool same_file(const std::string& a, const std::string& b) {
    std::error_code ec;
    // For two existing files `equivalent` compares the files themselves, so links to one file
    // count as the same even when the paths differ.
    if (std::filesystem::exists(a, ec) && std::filesystem::exists(b, ec)) return std::filesystem::equivalent(a, b, ec);
    // A file not yet there has no identity to compare, so the paths are made absolute and
    // normalised instead; "out/../a.wav" and "a.wav" come out equal when out is a plain folder.
    return std::filesystem::weakly_canonical(std::filesystem::absolute(a, ec), ec) ==
           std::filesystem::weakly_canonical(std::filesystem::absolute(b, ec), ec);
}

void print_stopped(const host::Host& h) {
    std::cerr << "panelhost: stopped by signal " << stop_signal << " before frame " << h.frame() << " ("
              << static_cast<double>(h.frame()) / host::frames_per_second << " s simulated); outputs written so far\n";
}

// Says once what the art store could not read, if anything.
void report_art(const Drawing& drawing) {
    if (drawing.art.missing.empty()) return;
    std::cerr << "panelhost: " << drawing.art.missing.size() << " bitmaps could not be read from " << drawing.art.dir
              << " and were not drawn:";
    for (const std::string& problem : drawing.art.problems) std::cerr << "\n  " << problem;
    // The store may keep fewer problem texts than missing bitmaps; the dots show that the list is
    // cut while the count above is complete.
    if (drawing.art.missing.size() > drawing.art.problems.size()) std::cerr << "\n  ...";
    std::cerr << "\n";
}

// Says once which sounds could not be loaded, if any (the trace has every one).
void report_sounds() {
    // Limits the detail, not the count: with seven failures the first line says 7, five paths
    // follow and then the dots.
    constexpr size_t named = 5;
    // Holds pointers into the sound host's own event list, so nothing may add to that list before
    // the printing below is done.
    std::vector<const host::sound::SoundEvent*> failed;
    for (const host::sound::SoundEvent& e : host::sound::events())
        if (e.kind == host::sound::SoundEvent::load_failed) failed.push_back(&e);
    if (failed.empty()) return;
    std::cerr << "panelhost: " << failed.size() << " sounds could not be loaded from " << host::sound::root() << ":";
    for (size_t i = 0; i < failed.size() && i < named; ++i)
        std::cerr << "\n  " << failed[i]->path << ": " << failed[i]->detail;
    if (failed.size() > named) std::cerr << "\n  ...";
    std::cerr << "\n";
}

// Runs a loaded scenario, prints its failures as they happen and its checkpoint table at the end.
int run_scenario(host::Host& h, const host::scenario::Scenario& s, Drawing& drawing, const std::string& snapshot_dir,
                 Outputs& outputs) {
    host::scenario::Options options;
    const bool terminal = host::platform::is_terminal(stderr);
    options.log = terminal ? nullptr : &std::cerr;   // on a terminal, after the progress bar is gone
    // Without a folder the callback stays unset and the scenario takes no pictures. The lambda
    // captures by reference, which is fine because the scenario runs to its end inside this
    // function.
    if (!snapshot_dir.empty())
        options.snapshot = [&](const std::string& name, std::string& error) {
            return write_named_snapshots(h, drawing, snapshot_dir, name, error);
        };
    if (terminal) options.progress = show_progress;
    // The scenario polls this, so a signal ends it through the normal path with a report, not in
    // the middle of a write.
    options.stop = [] { return stop_signal != 0; };
    const host::scenario::Report report = host::scenario::run(h, s, options);
    if (terminal) {
        // Blanks the progress line: the bar with brackets takes 42 columns, the percentage 5 and
        // the time 10, together 57, and 60 spaces cover them. The failures held back during the
        // run are printed after it.
        std::fprintf(stderr, "\r%*s\r", progress_bar_width + 20, "");
        for (const host::scenario::Error& e : report.failures) std::cerr << e.text() << "\n";
    }
    std::cout << "scenario " << s.file << "\n";
    host::scenario::print_table(std::cout, report);
    if (report.stopped) print_stopped(h);
    for (const host::scenario::Error& e : report.output_errors) std::cerr << e.text() << "\n";
    // Modules are unloaded before finish, while trace, recorder and sound file are still
    // connected, so whatever unloading sends to them still lands in the files.
    h.unload();
    report_art(drawing);
    report_sounds();
    // The order of these tests sets the exit status: an output error wins over an interruption,
    // and an interruption over a failed expectation. An interrupted or failed flight still gets
    // its files put in place.
    if (!report.output_errors.empty()) {
        outputs.discard();
        return exit_load;
    }
    if (!outputs.finish(h)) return exit_load;
    if (report.stopped) return exit_interrupted;
    return report.ok() ? 0 : exit_failed;
}

// `run`, and `snapshot` (snapshot_only: --out instead of --snapshot, no trace, no summary).
int run(const std::vector<std::string>& args, bool snapshot_only) {
    std::string panel, trace_path, gauge_dir = PANEL_DEFAULT_GAUGE_DIR, art_dir, snapshot_dir, scenario_path, out_dir;
    bool frames_given = false;
    uint64_t frames = snapshot_only ? default_snapshot_frames : default_run_frames;
    uint64_t snapshot_every = 0;
    // `snapshot` says --out where `run` says --snapshot, and both fill snapshot_dir. In `run`
    // --out has another meaning, the folder for all outputs, so the tests below look at
    // snapshot_only too.
    const std::string snapshot_option = snapshot_only ? "--out" : "--snapshot";
    // Token and number of each --set, kept until the panel is loaded and the aircraft is placed.
    std::vector<std::pair<uint32_t, double>> sets;
    std::string audio_path, sound_root, world_path, record_path, replay_path;
    std::vector<Click> clicks;
    std::vector<ScriptedEvent> scripted_events;
    host::SimSettings sim;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Advances i past the value, so the loop does not see it as an option. It takes whatever
        // comes next, even text that starts with dashes, and gives null at the end of the line.
        auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
        if (a == "--panel" || (a == "--trace" && !snapshot_only) || a == "--gauges" || a == "--frames" || a == "--set" ||
            a == "--art" || a == snapshot_option || (a == "--snapshot-every" && !snapshot_only) ||
            (!snapshot_only && (a == "--scenario" || a == "--out"))) {
            const std::string* v = value();
            if (!v) return usage_error(a + " needs a value");
            if (a == "--panel") panel = *v;
            if (a == "--scenario") scenario_path = *v;
            if (a == "--out" && !snapshot_only) out_dir = *v;
            // Remembered apart from the number, because a scenario refuses --frames and a replay
            // sets the count only when none was given.
            if (a == "--frames") frames_given = true;
            if (a == "--trace") trace_path = *v;
            if (a == "--gauges") gauge_dir = *v;
            if (a == "--art") art_dir = *v;
            if (a == snapshot_option) snapshot_dir = *v;
            if (a == "--frames" || a == "--snapshot-every") {
                double n = 0;
                // A whole number from 0 to max_frames; "1e3" is accepted as 1000, "2.5" and "-1"
                // are not.
                if (!parse_number(*v, n) || !(n >= 0 && n <= max_frames) || n != std::floor(n))
                    return usage_error(a + " takes a whole number, got \"" + *v + "\"");
                (a == "--frames" ? frames : snapshot_every) = static_cast<uint64_t>(n);
            }
            if (a == "--set") {
                const size_t eq = v->find('=');
                if (eq == std::string::npos) return usage_error("--set takes NAME=VALUE, got \"" + *v + "\"");
                const VariableInfo* info = host::find_variable(v->substr(0, eq));
                if (!info) return usage_error("no simulator variable named \"" + v->substr(0, eq) + "\"");
                double number = 0;
                if (!parse_number(v->substr(eq + 1), number))
                    return usage_error("--set " + v->substr(0, eq) + " needs a number, got \"" + v->substr(eq + 1) + "\"");
                // The range spans both signed and unsigned 32-bit values, so -1 and 4294967295 are
                // both accepted for an integer variable, while 1.5 is refused. Other kinds take
                // fractions.
                if (info->kind == ValueKind::integer && (number < INT32_MIN || number > UINT32_MAX || number != std::floor(number)))
                    return usage_error("--set " + v->substr(0, eq) + " takes a whole number from " + std::to_string(INT32_MIN) +
                                       " to " + std::to_string(UINT32_MAX) + ", got " + host::quoted(v->substr(eq + 1)));
                // The order of the command line is kept, so when a name is given twice the later
                // value is written last.
                sets.emplace_back(info->token, number);
            }
        } else if ((a == "--audio" && !snapshot_only) || a == "--sound-root") {
            const std::string* v = value();
            if (!v) return usage_error(a + " needs a value");
            (a == "--audio" ? audio_path : sound_root) = *v;
        } else if (a == "--world" || (!snapshot_only && (a == "--record" || a == "--replay"))) {
            const std::string* v = value();
            if (!v) return usage_error(a + " needs a value");
            (a == "--world" ? world_path : a == "--record" ? record_path : replay_path) = *v;
        } else if (a == "--sim-sound" || a == "--cockpit-sound") {
            const std::string* v = value();
            if (!v || (*v != "on" && *v != "off")) return usage_error(a + " takes on or off");
            (a == "--sim-sound" ? sim.sound_on : sim.cockpit_sound_on) = *v == "on";
        } else if (a == "--click") {
            const std::string* v = value();
            Click c;
            if (!v || !parse_click(*v, c)) return usage_error("--click takes GAUGE,X,Y@FRAME");
            clicks.push_back(c);
        } else if (a == "--event") {
            const std::string* v = value();
            ScriptedEvent e;
            if (!v || !parse_event(*v, e)) return usage_error("--event takes NAME[=VALUE]@FRAME with a known key event");
            scripted_events.push_back(e);
        } else if (a == "--muted") {
            sim.muted = true;
        } else if (a == "--panel-unlit") {
            sim.panel_unlit = true;
        } else if (a == "--no-sim-state") {
            sim.present = false;
        } else {
            return usage_error("unknown option \"" + a + "\"");
        }
    }
    const std::string command = snapshot_only ? "snapshot" : "run";
    host::scenario::Scenario scenario;
    if (!scenario_path.empty()) {
        // Known only after the whole line is parsed, as --frames and --scenario may come in either
        // order.
        if (frames_given) return usage_error("a scenario sets its own time; --frames does not go with --scenario");
        if (const int status = read_scenario(scenario_path, scenario)) return status;
        // An option on the command line wins over what the scenario names, and the built-in
        // default comes last. For this the scenario has to be read before the panel and the world
        // are settled.
        if (panel.empty()) panel = host::scenario::panel_file(scenario, PANEL_DEFAULT_PANEL);
        if (world_path.empty()) world_path = host::scenario::world_file(scenario, PANEL_DEFAULT_WORLD);
    }
    if (world_path.empty()) world_path = PANEL_DEFAULT_WORLD;
    host::World world;
    host::Replay replay;
    try {
        world = host::read_world(world_path);
        if (!replay_path.empty()) replay = host::read_recording(replay_path);
    } catch (const host::LoadError& e) {
        return load_error(e.what());
    }
    // A recording decides the length of the run when neither a scenario nor --frames does.
    if (!replay_path.empty() && scenario_path.empty() && !frames_given) frames = replay.last_frame();
    if (!out_dir.empty()) {
        if (scenario_path.empty()) return usage_error("--out goes with --scenario");
        // --out fills in only the places that no option named, so --trace or --audio can still
        // send one file elsewhere.
        if (trace_path.empty()) trace_path = out_dir + "/trace.jsonl";
        if (audio_path.empty()) audio_path = out_dir + "/audio.wav";
        // Without a renderer --out still writes the trace and the mix; it says once why there are no pictures.
        if (snapshot_dir.empty() && host::can_draw()) snapshot_dir = out_dir + "/snapshots";
        if (!host::can_draw()) std::cerr << "panelhost: " << host::cannot_draw_reason() << "; --out writes no snapshots\n";
    }
    if (panel.empty()) return usage_error(command + " needs --panel FILE");
    if (snapshot_only && snapshot_dir.empty()) return usage_error("snapshot needs --out DIR");
    if (snapshot_every > 0 && snapshot_dir.empty()) return usage_error("--snapshot-every needs --snapshot DIR");

    // Every input is checked before any output is touched.
    if (!art_dir.empty() && !std::filesystem::is_directory(art_dir))
        return load_error("the art folder " + host::quoted(art_dir) + " is not a folder");
    if (!sound_root.empty() && !std::filesystem::is_directory(sound_root))
        return load_error("the sound root " + sound_root + " is not a folder");
    // Pairs each input with the word used for it in messages; options that were not given leave an
    // empty path, which the loop skips.
    const std::vector<std::pair<std::string, std::string>> inputs = {
        {"panel", panel}, {"scenario", scenario_path}, {"world", world_path}, {"replay", replay_path}};
    const std::vector<std::pair<std::string, std::string>> outputs_named = {
        {"--trace", trace_path}, {"--audio", audio_path}, {"--record", record_path}};
    // An output that names an input would replace it when finish renames the file, for example
    // --record on the file that --replay reads. Each output is compared with the inputs and with
    // the outputs after it, so each pair is tested once.
    for (size_t o = 0; o < outputs_named.size(); ++o) {
        const auto& [option, path] = outputs_named[o];
        if (path.empty()) continue;
        for (const auto& [what, input] : inputs)
            if (!input.empty() && same_file(path, input))
                return usage_error(option + " " + host::quoted(path) + " is the " + what + " being read");
        for (size_t other = o + 1; other < outputs_named.size(); ++other)
            if (!outputs_named[other].second.empty() && same_file(path, outputs_named[other].second))
                return usage_error(option + " and " + outputs_named[other].first + " name the same file " +
                                   host::quoted(path));
        if (std::filesystem::is_directory(path)) return usage_error(option + " " + host::quoted(path) + " is a folder");
    }
    // 1800 frames are 100 s, or 4410000 stereo frames at 44.1 kHz. A scenario's length is not
    // known at this point, so there the limit shows up in finish through `too_long`.
    if (!audio_path.empty() && scenario_path.empty() &&
        static_cast<double>(frames) / host::frames_per_second * host::sound::mix_rate > host::sound::max_wav_out_frames)
        return usage_error("--audio: " + std::to_string(frames) + " frames of sound are more than a WAV file holds");
    // Frames count from 0, so with --frames 10 a click at frame 9 is accepted and one at frame 10
    // is refused.
    for (const Click& c : clicks)
        if (scenario_path.empty() && c.frame >= frames)
            return usage_error("--click " + c.gauge + " at frame " + std::to_string(c.frame) + " comes after the last frame (" +
                               std::to_string(frames) + " run)");
    for (const ScriptedEvent& e : scripted_events)
        if (scenario_path.empty() && e.frame >= frames)
            return usage_error("--event at frame " + std::to_string(e.frame) + " comes after the last frame (" +
                               std::to_string(frames) + " run)");

    host::Host h(host::read_art_sizes);
    // The sound root and the art folder are set before the panel loads, so that loading already
    // uses them.
    if (!sound_root.empty()) host::sound::set_root(sound_root);
    if (!art_dir.empty()) h.set_art_dir(art_dir);
    // Takes the folder from the host rather than from the option, so the default applies when
    // --art was not given.
    Drawing drawing{{h.art_dir(), {}, {}, {}}, {}};
    try {
        if (scenario_path.empty())
            h.load_panel(host::read_panel_config(panel), gauge_dir);
        else
            host::scenario::set_up(h, scenario, panel, gauge_dir);
    } catch (const host::LoadError& e) {
        std::cerr << "panelhost: " << e.what() << "\n";
        return exit_load;
    }
    if (!scenario_path.empty()) {
        // Needs the loaded host, so it comes after set_up, but still before any output is opened:
        // a scenario that does not fit the panel leaves earlier results alone.
        const std::vector<host::scenario::Error> errors = host::scenario::check(h, scenario);
        for (const host::scenario::Error& e : errors) std::cerr << e.text() << "\n";
        if (!errors.empty()) return exit_load;
    }
    // Gauge names can be looked up only once the panel is loaded. A wrong name ends the run here
    // instead of being skipped in the frame loop.
    for (const Click& c : clicks) {
        size_t p = 0;
        if (!find_placement(h, c.gauge, p)) return usage_error("--click: no gauge " + host::quoted(c.gauge) + " on the panel");
    }
    if (!out_dir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(out_dir, ec);
        if (ec) return load_error("cannot make the output folder " + host::quoted(out_dir) + ": " + ec.message());
    }
    Outputs outputs;
    outputs.trace_path = trace_path;
    outputs.audio_path = audio_path;
    outputs.record_path = record_path;
    // Opened once the panel has loaded and before the start values go in, so the variable writes
    // below happen with trace and recorder attached.
    if (!outputs.open(h)) return exit_load;
    // The aircraft's electrical variables, as the panel's other gauge modules would register them.
    host::register_electrical_names(h);
    host::place_at_start(h.aircraft, world);
    // The host gets a pointer, so `replay` has to live as long as the run; it is a local of this
    // function for that reason.
    if (!replay_path.empty()) h.set_replay(&replay);
    // Comes after place_at_start, so a value given with --set replaces the one the start position
    // put there.
    for (const auto& [token, value] : sets) h.set_variable(token, value);
    host::set_sim_settings(sim);
    // The scenario takes over the run from here; the frame loop below serves unscripted runs.
    if (!scenario_path.empty()) return run_scenario(h, scenario, drawing, snapshot_dir, outputs);
    h.start();
    const bool terminal = host::platform::is_terminal(stderr);
    // Progress appears about ten times: 1800 frames give a step of 180. Fewer than 10 frames would
    // divide down to 0, which cannot be used as a modulus.
    const uint64_t step = frames >= 10 ? frames / 10 : 1;
    // The flag is read between frames, so a frame that has begun is finished before the run stops.
    for (uint64_t f = 0; f < frames && stop_signal == 0; ++f) {
        // Events go before clicks and both before the frame, each in command-line order, so frame
        // f already sees their effect.
        for (const ScriptedEvent& e : scripted_events)
            if (e.frame == f) h.send_event(e.event, e.value);
        for (const Click& c : clicks) {
            size_t p = 0;
            if (c.frame == f && find_placement(h, c.gauge, p)) h.click(p, {c.x, c.y});
        }
        h.run_frame();
        // With 50 the pictures come after the 50th, 100th and later multiples. Zero means none,
        // and testing it first also keeps it out of the modulus.
        if (snapshot_every > 0 && (f + 1) % snapshot_every == 0 && !write_snapshots(h, drawing, snapshot_dir, true)) {
            outputs.discard();
            return exit_load;
        }
        if (terminal && frames >= 100 && (f + 1) % step == 0) std::cerr << "\rframe " << f + 1 << " of " << frames << std::flush;
    }
    if (terminal && frames >= 100) std::cerr << "\n";
    // Read once, so a signal that arrives while the outputs are being closed does not turn a
    // finished run into an interrupted one.
    const bool stopped = stop_signal != 0;
    if (stopped) print_stopped(h);
    // Also done after an interruption, so the pictures show the panel at the point where the run
    // stopped.
    if (!snapshot_dir.empty() && !write_snapshots(h, drawing, snapshot_dir, false)) {
        outputs.discard();
        return exit_load;
    }
    // Prints the host's own frame count, since a signal may have ended the run early. It has to
    // come before unload, as it lists the modules and placements.
    if (!snapshot_only) print_summary(h, h.frame());
    h.unload();
    report_art(drawing);
    report_sounds();
    if (!outputs.finish(h)) return exit_load;
    return stopped ? exit_interrupted : 0;
}

#if PANEL_LIVE_COCKPIT
// `serve`: the live cockpit.
int serve(const std::vector<std::string>& args) {
    std::string panel, scenario_path, gauge_dir = PANEL_DEFAULT_GAUGE_DIR, art_dir, sound_root;
    host::web::ServerOptions server_options;
    host::web::LiveOptions live;
    bool speed_given = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The one option without a value, handled before the test that demands one.
        if (a == "--allow-poke") {
            live.allow_poke = true;
            continue;
        }
        // Unknown names are refused here, so the separate tests below need no final else.
        if (a != "--panel" && a != "--scenario" && a != "--speed" && a != "--port" && a != "--bind" && a != "--gauges" &&
            a != "--art" && a != "--sound-root" && a != "--frames")
            return usage_error("unknown option " + host::quoted(a));
        if (i + 1 >= args.size()) return usage_error(a + " needs a value");
        const std::string& v = args[++i];
        double n = 0;
        if (a == "--panel") panel = v;
        if (a == "--scenario") scenario_path = v;
        if (a == "--gauges") gauge_dir = v;
        if (a == "--art") art_dir = v;
        if (a == "--sound-root") sound_root = v;
        if (a == "--bind") server_options.bind = v;
        if (a == "--speed") {
            constexpr double fastest = 100;
            // Zero is refused along with negative numbers, since a flight at speed 0 would not
            // advance.
            if (!parse_number(v, n) || !(n > 0 && n <= fastest))
                return usage_error("--speed takes a number above 0 and at most 100, got " + host::quoted(v));
            live.speed = n;
            speed_given = true;
        }
        if (a == "--port") {
            // 0 is allowed and means any free port; the number actually chosen is read back from
            // the server when the address is printed. The check also makes the cast to 16 bits
            // exact.
            if (!parse_number(v, n) || n < 0 || n > 65535 || n != std::floor(n))
                return usage_error("--port takes a port number from 0 to 65535, got " + host::quoted(v));
            server_options.port = static_cast<uint16_t>(n);
        }
        if (a == "--frames") {
            if (!parse_number(v, n) || !(n >= 0 && n <= max_frames) || n != std::floor(n))
                return usage_error("--frames takes a whole number, got " + host::quoted(v));
            live.frames = static_cast<uint64_t>(n);
        }
    }
    if (speed_given && scenario_path.empty()) return usage_error("--speed goes with --scenario");
    host::scenario::Scenario scenario;
    if (!scenario_path.empty()) {
        if (const int status = read_scenario(scenario_path, scenario)) return status;
        if (panel.empty()) panel = host::scenario::panel_file(scenario, PANEL_DEFAULT_PANEL);
    }
    // Unlike `run`, serving needs no --panel: the order is the option, the scenario's panel, then
    // the built-in one.
    if (panel.empty()) panel = PANEL_DEFAULT_PANEL;
    if (!art_dir.empty() && !std::filesystem::is_directory(art_dir))
        return load_error("the art folder " + host::quoted(art_dir) + " is not a folder");
    if (!sound_root.empty() && !std::filesystem::is_directory(sound_root))
        return load_error("the sound root " + host::quoted(sound_root) + " is not a folder");

    host::Host h(host::read_art_sizes);
    if (!sound_root.empty()) host::sound::set_root(sound_root);
    if (!art_dir.empty()) h.set_art_dir(art_dir);
    try {
        if (scenario_path.empty())
            h.load_panel(host::read_panel_config(panel), gauge_dir);
        else
            host::scenario::set_up(h, scenario, panel, gauge_dir);
    } catch (const host::LoadError& e) {
        return load_error(e.what());
    }
    if (!scenario_path.empty()) {
        const std::vector<host::scenario::Error> errors = host::scenario::check(h, scenario);
        for (const host::scenario::Error& e : errors) std::cerr << e.text() << "\n";
        if (!errors.empty()) return exit_load;
    }
    host::register_electrical_names(h);
    server_options.art_dir = h.art_dir();
    // The panel file is read a second time just for the positions. A window that lacks either
    // coordinate gets no entry.
    try {
        // Where the windows sit on the screen, for the page that shows them all.
        for (const host::WindowConfig& w : host::read_panel_config(panel).windows)
            if (w.window_pos_x && w.window_pos_y) live.positions[w.section] = {*w.window_pos_x, *w.window_pos_y};
    } catch (const host::LoadError&) {
        // A scenario's own windows have no places; the page lays them out.
    }
    host::web::Server server(server_options);
    std::string error;
    // The server starts before the address is printed, so a port already in use ends the command
    // with an error and no misleading line.
    if (!server.start(error)) return load_error(error);
    if (!host::web::is_loopback(server_options.bind))
        std::cerr << "panelhost: warning: listening on " << server_options.bind
                  << ", not this machine only: anyone who can reach it can click the panel\n";
    // A colon marks an IPv6 address, which a URL has to put in brackets so that its colons are not
    // taken for the one before the port.
    const bool v6 = server_options.bind.find(':') != std::string::npos;
    // endl flushes, so the line appears at once even when standard output goes to a pipe while the
    // server keeps running.
    std::cout << "live cockpit at http://" << (v6 ? "[" : "") << server_options.bind << (v6 ? "]" : "") << ":"
              << server.port() << "/ (Ctrl-C stops it)" << std::endl;
    live.stop = [] { return stop_signal != 0; };
    live.log = &std::cerr;
    // Blocks until the frame limit or a signal ends it. A null scenario leaves the flying to the
    // page's keys.
    const host::web::LiveStats stats = host::web::run_live(h, server, live, scenario_path.empty() ? nullptr : &scenario);
    // The server stops before the modules are unloaded, so no browser is being served while they
    // go away.
    server.stop();
    h.unload();
    // A run stopped before its first frame has a count of 0, and the tests avoid dividing by it.
    // Seconds become microseconds a frame: 0.09 s over 180 frames is 500.
    std::cout << "ran " << stats.frames << " frames live; " << stats.late_frames << " late; "
              << (stats.frames ? stats.bytes / stats.frames : 0) << " bytes a frame on average; "
              << (stats.frames ? stats.message_seconds / static_cast<double>(stats.frames) * 1e6 : 0) << " us a frame making messages\n";
    report_sounds();
    // Ctrl-C is the ordinary way to end the live cockpit, so a signal gives 0 here and not the
    // interrupted status `run` returns.
    return 0;
}
#else
// The Windows host has no live cockpit (no server library for it here).
int serve(const std::vector<std::string>&) { return load_error("this build has no live cockpit (serve)"); }
#endif

}  // namespace

// Chooses the command by the first argument and returns its status. The try covers the whole body,
// so an exception the commands do not handle, such as a failed allocation or a file system error,
// ends in a message and a status.
int main(int argc, char** argv) try {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage_error("no command given");
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::cout << usage_text;
        return 0;
    }
    // The two listing commands come before the handlers are installed, so Ctrl-C ends them at once
    // in the system's usual way.
    if (args[0] == "gauges") {
        if (args.size() != 2) return usage_error("gauges takes one module file");
        return list_gauges(args[1]);
    }
    if (args[0] == "bitmaps") {
        if (args.size() != 2) return usage_error("bitmaps takes one module file");
        return list_bitmaps(args[1]);
    }
    // Ctrl-C and SIGTERM stop a run at the next frame boundary with its outputs whole.
    std::signal(SIGINT, on_stop_signal);
    std::signal(SIGTERM, on_stop_signal);
    // The command's own name is left out, so `run` sees nothing but options; the flag tells it
    // which of its two commands it serves.
    if (args[0] == "run") return run(std::vector<std::string>(args.begin() + 1, args.end()), false);
    if (args[0] == "snapshot") return run(std::vector<std::string>(args.begin() + 1, args.end()), true);
    if (args[0] == "serve") return serve(std::vector<std::string>(args.begin() + 1, args.end()));
    return usage_error("unknown command " + host::quoted(args[0]));
} catch (const std::exception& e) {
    // Nothing should reach here; if it does, say what it was rather than abort.
    std::cerr << "panelhost: " << e.what() << "\n";
    return exit_load;
}
