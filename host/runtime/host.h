// The panel host: loads gauge modules as the simulator would, places their
// gauges on panel windows, runs frames, routes the mouse, owns the aircraft
// and the named variables, and records what the gauges did.
#pragma once

#include <array>
#include <functional>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "host/aircraft/aircraft.h"
#include "host/aircraft/recording.h"
#include "host/runtime/elements.h"
#include "host/runtime/marker_tones.h"
#include "host/runtime/panel_config.h"
#include "sim/gauges.h"

namespace host {

struct Module {
    std::string name;                      // "Vexal"
    std::string path;                      // file it was loaded from; empty when attached
    void* handle = nullptr;                // the loaded library; null when attached
    GAUGESLINKAGE* linkage = nullptr;
    GAUGESIMPORT_ENTRY* imports = nullptr;
    bool initialised = false;              // module_init called
    const BitmapSizes* bitmap_sizes = nullptr;  // the host's sizes of its bitmaps
};

struct Window {
    int section = 0;                       // [WindowNN]
    std::string title;
    std::string ident;
    int width = 0;                         // design size in panel pixels
    int height = 0;
    bool open = false;
    std::vector<size_t> placements;        // in placement order
};

struct Placement {
    size_t module = 0;
    GAUGEHDR* header = nullptr;
    size_t window = 0;
    PIXBOX rect{};                         // on the window, in window pixels
    PIXPOINT gauge_size{};                 // the gauge's own size in gauge pixels
    std::string param;
    DrawList draw;                         // what the last frame drew
    bool installed = false;
};

struct SentEvent {
    uint64_t frame;
    uint32_t event;
    uint32_t value;
};

enum class MouseButton { left, right };

// A named variable some module (or the host's aircraft) registered. A name
// nobody registered binds to nothing.
struct NamedVariable {
    void* ptr = nullptr;                   // the registrant's variable
    uint32_t type = TYPE_FLOAT64;
    double traced = 0;                     // value the trace last showed
};

// Adds to `into` the sizes of `module`'s bitmaps found in the art folder
// `art_dir`: the pictures layer's read_art_sizes (host/render/art_files.h).
using ArtSizeReader = void (*)(const std::string& art_dir, const std::string& module, BitmapSizes& into);

class Host {
public:
    // Without an art reader no bitmap sizes come from the art folder: gauges
    // take the sizes set by set_bitmap_size, or their module's resources.
    explicit Host(ArtSizeReader art_reader = nullptr);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // ---- modules and placement
    Module& load_module(const std::string& path);   // throws LoadError
    Module& attach_module(const std::string& name, GAUGESLINKAGE* linkage, GAUGESIMPORT_ENTRY* imports);
    Module* find_module(const std::string& name);
    size_t add_window(const std::string& ident, int width, int height, bool open, int section = -1,
                      const std::string& title = "");
    // Places a gauge by name; w or h of 0 takes the gauge's own size. Throws LoadError.
    size_t place(const std::string& module, const std::string& gauge, size_t window, PIXBOX rect = {0, 0, 0, 0},
                 const std::string& param = "");
    // Loads every module a panel configuration names from `gauge_dir` and places its gauges.
    void load_panel(const PanelConfig& config, const std::string& gauge_dir);

    // ---- running
    void start();                          // install every placed gauge, connect open windows
    void run_frame();
    void run_frames(uint64_t n);
    void unload();                         // kill every gauge, deinit and release modules
    bool started() const { return started_; }

    void set_window_open(size_t window, bool open);
    Window* find_window(const std::string& ident);
    // The window with that ident; the host's own windows (ATC, map) are made, closed, when first named.
    Window* window_named(const std::string& ident);

    // ---- mouse, in gauge pixels of a placement
    void mouse_press(size_t placement, PIXPOINT at, MouseButton button = MouseButton::left);
    void mouse_move(PIXPOINT at);
    void mouse_release();
    void click(size_t placement, PIXPOINT at, MouseButton button = MouseButton::left);
    // A press with an explicit flag word: the first area that takes any of its
    // flags gets it (none: nothing happens); held, it repeats and drags as a
    // press of that word would.
    void mouse_press_flags(size_t placement, PIXPOINT at, uint32_t flags);
    void click_flags(size_t placement, PIXPOINT at, uint32_t flags);

    // ---- one placement on its own, for testing a gauge in isolation
    void send_service(size_t placement, int32_t service);
    // Kills one placement (pre-kill service, then its kill routine); it runs and draws no more.
    void kill(size_t placement);

    // ---- variables and events
    void set_variable(uint32_t token, double value);   // traced
    void send_event(uint32_t event, uint32_t value);    // as trigger_key_event
    void set_failure(uint32_t key, bool failed);
    bool failed(uint32_t key) const { return failures_.count(key) != 0; }
    void set_bitmap_size(const std::string& module, uint32_t bitmap, PIXPOINT size);
    PIXPOINT bitmap_size(size_t module, uint32_t bitmap) const;
    // Folder of the generated art (<dir>/<module>/<id>.png). Bitmap sizes are
    // read from it (by the art reader) for every module attached or loaded
    // afterwards, and for those already there, except a loaded module that
    // carries its bitmaps as resources (Windows); a size already known (set by
    // set_bitmap_size or read before) is kept.
    void set_art_dir(const std::string& dir);
    const std::string& art_dir() const { return art_dir_; }
    void set_trace(std::ostream* out) { trace_ = out; }
    // Each frame, after the aircraft has moved, the recorder (when set) writes
    // what changed; a replay (when set) moves the aircraft in place of its model.
    void set_recorder(Recorder* r) { recorder_ = r; }
    void set_replay(Replay* r) { replay_ = r; }
    // Each frame first advances the cockpit mix by one frame's worth (44.1 kHz
    // stereo, interleaved); the sink, when set, receives it.
    void set_audio_sink(std::function<void(const int16_t* stereo, size_t frames)> sink) { audio_sink_ = std::move(sink); }

    // ---- what the panel system does for the plug-ins (the PANELS table)
    void lookup_var(MODULE_VAR* var);
    void trigger_key_event(uint32_t event, uint32_t value);
    void register_var_by_name(void* var, uint32_t type, const char* name);
    void initialize_var_by_name(MODULE_VAR* var, const char* name);
    void unregister_var_by_name(const char* name);
    void element_list_install(ELEMENT_HEADER* root);
    void element_list_update(ELEMENT_HEADER* root);
    void element_list_plot(ELEMENT_HEADER* root);
    void mouse_list_register(MOUSERECT* rect, GAUGEHDR* gauge);
    void mouse_list_unregister(MOUSERECT* rect, GAUGEHDR* gauge);

    // ---- state, read by tests, the command line and the renderer
    Aircraft aircraft;
    std::vector<std::unique_ptr<Module>> modules;
    std::vector<Window> windows;
    std::vector<Placement> placements;
    std::vector<SentEvent> events;                     // every key event sent, in order
    std::map<std::string, NamedVariable> named;
    uint64_t variable_reads = 0;                       // lookup_var calls
    std::array<uint32_t, max_token> reads_by_token{};

    uint64_t frame() const { return aircraft.frame; }
    // The marker beacon tone sounding in the cockpit (MARKER_BEACON_STATE's numbers, 0: none).
    int marker_tone() const { return marker_tones_.sounding; }
    const MOUSERECT* mouse_list(const Placement& p) const;

private:
    void call_gauge(size_t placement, int32_t service);
    void install_placement(size_t placement);
    void kill_placement(size_t placement);
    void connect_window(size_t window);
    void apply_pending_events();
    void deliver_mouse(size_t placement, const MOUSERECT& area, PIXPOINT gauge_point, uint32_t flags);
    void trace_line(const std::string& json);
    void advance_sound();
    void sound_marker_tones();
    void trace_named_changes();
    void load_art_sizes(const std::string& module);
    ElementContext element_context();

    std::string art_dir_;
    ArtSizeReader art_reader_ = nullptr;
    bool started_ = false;
    std::set<uint32_t> failures_;
    std::map<std::string, BitmapSizes> bitmap_sizes_;  // by module name
    std::set<std::string> own_bitmaps_;                // modules whose sizes are their own resources'
    std::map<const GAUGEHDR*, MOUSERECT*> registered_mouse_;
    NeedleStates needles_;                             // the element engine's per-needle state
    std::vector<SentEvent> pending_;
    std::ostream* trace_ = nullptr;
    Recorder* recorder_ = nullptr;
    MarkerTones marker_tones_;
    Replay* replay_ = nullptr;
    size_t current_ = SIZE_MAX;                        // placement whose routine is running
    std::function<void(const int16_t*, size_t)> audio_sink_;
    std::vector<int16_t> mix_;                         // one frame of the cockpit mix

    struct Held {
        size_t placement;
        const MOUSERECT* area;
        uint32_t flags;                                // the press's flag word
        bool drag;                                     // moves are delivered, past the area's edges too
        PIXPOINT at;                                   // last point, gauge pixels
    };
    std::optional<Held> held_;
};

// The host the panel function table talks to (one per process at a time).
Host* current_host();

// The table stored into every module's import entry.
PANELS* panel_table();

}  // namespace host
