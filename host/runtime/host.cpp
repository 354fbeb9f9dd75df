/*
 * Runs gauge modules against a simulated aircraft: it attaches modules, places their gauges in
 * windows, steps them frame by frame and serves the calls they make back through a table of plain
 * functions. Those functions carry no context, so they reach the host through one global pointer,
 * and current_ tells which placement is running. A module must be attached before its gauges are
 * placed; start installs the placements, and run_frame then moves sound and aircraft on before the
 * gauges update and draw. Events that gauges send wait in a queue until the callback is over.
 * Unloading kills the gauges before it closes their libraries.
 */
#include "host/runtime/host.h"
#include "host/aircraft/sim_state.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "host/runtime/module_file.h"
#include "host/runtime/mouse.h"
#include "host/runtime/platform.h"
#include "host/sound/audio_buffers.h"
#include "host/sound/sound_host.h"

namespace host {

namespace {

// A Host constructed later takes this over; a destructor clears it only if it still points to the
// host being destroyed.
Host* active_host = nullptr;

// Window events and the ident of the window each toggles: panel windows 1 to
// 7 of the panel configuration, and the host's own ATC and map windows, which
// hold nothing and are made, closed, when their event first comes.
struct WindowEvent {
    uint32_t event;
    const char* ident;
    const char* own_title;  // null: a window of the panel configuration
    // Read only when own_title is set, so the panel rows leave it zero.
    PIXPOINT own_size;
};

constexpr WindowEvent window_events[] = {
    {KEY_PANEL_1, "1", nullptr, {0, 0}},
    {KEY_PANEL_2, "2", nullptr, {0, 0}},
    {KEY_PANEL_3, "3", nullptr, {0, 0}},
    {KEY_PANEL_4, "4", nullptr, {0, 0}},
    {KEY_PANEL_5, "5", nullptr, {0, 0}},
    {KEY_PANEL_6, "6", nullptr, {0, 0}},
    {KEY_PANEL_7, "7", nullptr, {0, 0}},
    {KEY_TOGGLE_ATC_WINDOW, "ATC", "ATC", {480, 240}},
    {KEY_TOGGLE_MAP_WINDOW, "MAP", "Map", {800, 600}},
};

// Used when the size of a gauge's root bitmap is unknown, so that a placement without its own
// width and height still covers some area.
constexpr PIXPOINT fallback_gauge_size = {100, 100};

#if defined(PANEL_DEFAULT_ART_DIR)
constexpr const char* default_art_dir = PANEL_DEFAULT_ART_DIR;
#else
constexpr const char* default_art_dir = "assets/art";
#endif

// Ignores case; a null b matches nothing, not even an empty a. The casts are needed because
// tolower is undefined for negative values other than EOF.
bool same_name(const std::string& a, const char* b) {
    if (!b || a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

std::string event_name(uint32_t event) {
    if (const EventInfo* e = find_event(event)) return e->name;
    // An event missing from the event table is shown in hex: 26 would read 0x1A. The longest
    // result, 0x and eight digits, fits with room to spare.
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%X", event);
    return buf;
}

std::string json_string(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The message start of a placement whose module lacks the gauge.
constexpr const char* no_gauge_reason = "module has no gauge ";

// One JSON line of the trace: {"frame":F,"kind":"K", then each field in turn.
class TraceRecord {
public:
    // The line stays without its closing brace until str adds one to a copy, so fields can be
    // chained on in any number and keep the order of the calls.
    TraceRecord(uint64_t frame, const char* kind) {
        line_ = "{\"frame\":" + std::to_string(frame) + ",\"kind\":" + json_string(kind);
    }
    TraceRecord& text(const char* key, const std::string& value) { return field(key, json_string(value)); }
    TraceRecord& integer(const char* key, uint64_t value) { return field(key, std::to_string(value)); }
    TraceRecord& flag(const char* key, bool value) { return field(key, value ? "true" : "false"); }
    // A double that reads back exactly.
    TraceRecord& number(const char* key, double value) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.17g", value);
        return field(key, buf);
    }
    std::string str() const { return line_ + "}"; }

private:
    // Both arguments go in as they are: json must already be a valid JSON value, and key must need
    // no escaping.
    TraceRecord& field(const char* key, const std::string& json) {
        line_ += ",\"";
        line_ += key;
        line_ += "\":";
        line_ += json;
        return *this;
    }
    std::string line_;
};

// Makes a placement the running one (whose calls the panel table serves)
// for the guard's lifetime, and restores the one before.
class RunningPlacement {
public:
    // saved_ is set in the initialiser list, before the body overwrites current. Guards therefore
    // nest: if placement 5 is running and one for 2 begins, its end brings back 5, also when an
    // exception unwinds the scope.
    RunningPlacement(size_t& current, size_t placement) : current_(current), saved_(current) { current = placement; }
    ~RunningPlacement() { current_ = saved_; }
    RunningPlacement(const RunningPlacement&) = delete;
    RunningPlacement& operator=(const RunningPlacement&) = delete;

private:
    // Refers to the host's own index, so a guard must not outlive its host.
    size_t& current_;
    size_t saved_;
};

// A named variable's value as a double, whatever its type.
double named_value(const NamedVariable& n) {
    if (!n.ptr) return 0;
    switch (n.type) {
        case TYPE_FLOAT64: return *static_cast<const double*>(n.ptr);
        case TYPE_UINT32: return *static_cast<const uint32_t*>(n.ptr);
        case TYPE_INT32:
        case TYPE_NAMED_INT32: return *static_cast<const int32_t*>(n.ptr);
        // Other types count as 0, so trace_named_changes sees no change in them and writes no
        // line.
        default: return 0;
    }
}

std::string module_name_of(const std::string& path) {
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
    // path.
    std::string base = path.substr(path.find_last_of("/\\") + 1);
    // "gauges/Fuel.GAU" gives "Fuel". A file called just ".gau" keeps its name, since an empty
    // module name would be left otherwise.
    if (base.size() > 4 && same_name(base.substr(base.size() - 4), ".gau")) base.resize(base.size() - 4);
    return base;
}

// ---- the panel function table

Host& h() { return *active_host; }

// Services the host has no work for are empty functions rather than null entries, so a module that
// calls one simply gets control back.
void SIM_CALL pt_query(ELEMENT_HEADER*) {}
void SIM_CALL pt_install(ELEMENT_HEADER* e, void*) { h().element_list_install(e); }
void SIM_CALL pt_initialize(ELEMENT_HEADER*) {}
void SIM_CALL pt_update(ELEMENT_HEADER* e) { h().element_list_update(e); }
void SIM_CALL pt_generate(ELEMENT_HEADER*, uint32_t) {}
void SIM_CALL pt_plot(ELEMENT_HEADER* e) { h().element_list_plot(e); }
void SIM_CALL pt_erase(ELEMENT_HEADER*) {}
void SIM_CALL pt_kill(ELEMENT_HEADER*) {}
void SIM_CALL pt_mouse_install(MOUSERECT*, GAUGEHDR*, PIXPOINT*) {}
void SIM_CALL pt_mouse_register(MOUSERECT* r, GAUGEHDR* g) { h().mouse_list_register(r, g); }
void SIM_CALL pt_mouse_unregister(MOUSERECT* r, GAUGEHDR* g) { h().mouse_list_unregister(r, g); }
void SIM_CALL pt_lookup_var(MODULE_VAR* v) { h().lookup_var(v); }
void SIM_CALL pt_trigger_key_event(uint32_t e, uint32_t v) { h().trigger_key_event(e, v); }
// Only the exact lower-case name "enum" has an id; another name, or null, gives 0.
uint32_t SIM_CALL pt_get_units_enum(const char* name) { return name && std::strcmp(name, "enum") == 0 ? units_enum_id : 0; }
// Answers a single query, the gross weight asked for with the enum units at index 0, and gives 0
// for the rest.
double SIM_CALL pt_aircraft_varget(uint32_t var, uint32_t units, uint32_t index) {
    if (var == AIRCRAFT_VAR_GROSS_WEIGHT && units == units_enum_id && index == 0) return h().aircraft.gross_weight_kg;
    return 0;
}
void SIM_CALL pt_register_var(void* var, uint32_t type, const char* name) { h().register_var_by_name(var, type, name); }
void SIM_CALL pt_initialize_var(MODULE_VAR* v, const char* name) { h().initialize_var_by_name(v, name); }
void SIM_CALL pt_unregister_var(const char* name) { h().unregister_var_by_name(name); }

// The entries are matched to the fields of PANELS by position, so the order here must follow that
// struct.
PANELS the_panel_table = {
    PANELS_VERSION,     pt_query,           pt_install,           pt_initialize,    pt_update,
    pt_generate,        pt_plot,            pt_erase,             pt_kill,          pt_mouse_install,
    pt_mouse_register,  pt_mouse_unregister, pt_lookup_var,       pt_trigger_key_event,
    pt_get_units_enum,  pt_aircraft_varget, pt_register_var,      pt_initialize_var, pt_unregister_var,
};

}  // namespace

Host* current_host() { return active_host; }
PANELS* panel_table() { return &the_panel_table; }

Host::Host(ArtSizeReader art_reader) : art_dir_(default_art_dir), art_reader_(art_reader) {
    reset_aircraft(aircraft);
    // Set in the constructor, ahead of any attach_module, because a module's init may already call
    // the panel table, whose functions go through this pointer.
    active_host = this;
    // Starts and stops of sounds go into the trace with the frame they happened in.
    sound::set_listener([this](const sound::SoundEvent& e) {
        using K = sound::SoundEvent;
        // Tested at each sound event and not once at registration, so a trace that is set later
        // still gets its lines.
        if (!trace_) return;
        if (e.kind != K::start && e.kind != K::stop && e.kind != K::end && e.kind != K::load_failed) return;
        TraceRecord r(frame(), "sound");
        r.text("action", sound::kind_name(e.kind)).text("name", sound::sound_name(e.path)).integer("id", e.id);
        if (e.kind == K::start) r.flag("loop", e.loop);
        if (!e.detail.empty()) r.text("detail", e.detail);
        trace_line(r.str());
    });
    // So do the audio buffers' starts and stops, with the format of what they hold.
    sound::set_buffer_listener([this](const sound::BufferEvent& e) {
        using K = sound::BufferEvent;
        if (!trace_) return;
        if (e.kind != K::create && e.kind != K::start && e.kind != K::stop) return;
        TraceRecord r(frame(), "buffer");
        r.text("action", sound::kind_name(e.kind)).integer("buffer", e.buffer);
        // A stop is identified by its buffer alone; create and start also tell the format.
        if (e.kind != K::stop) r.integer("rate", e.rate).integer("channels", e.channels).integer("bits", e.bits).integer("bytes", e.bytes);
        if (e.kind == K::start) r.flag("loop", e.loop);
        trace_line(r.str());
    });
}

Host::~Host() {
    // Runs while active_host is still set, since the kill routines and module_deinit may call back
    // through the panel table.
    unload();
    // If a later host has taken over, the pointer and the listeners are that host's and must stay.
    if (active_host == this) {
        active_host = nullptr;
        sound::set_listener(nullptr);
        sound::set_buffer_listener(nullptr);
    }
}

// ---------------------------------------------------------------- modules

Module& Host::attach_module(const std::string& name, GAUGESLINKAGE* linkage, GAUGESIMPORT_ENTRY* imports) {
    auto m = std::make_unique<Module>();
    m->name = name;
    m->linkage = linkage;
    m->imports = imports;
    load_art_sizes(name);
    // The module shares the host's table instead of holding a copy, so sizes that set_bitmap_size
    // or set_art_dir store later under this name reach it too.
    m->bitmap_sizes = &bitmap_sizes_[name];
    // Only the panel entry is written: a module may keep its own records right after it.
    for (GAUGESIMPORT_ENTRY* e = imports; e && e->fn_id != 0; ++e)
        if (e->fn_id == PANELS_IMPORT_ID) {
            // Filled in before module_init runs, as the module may call through it from there. The
            // list ends at the entry whose fn_id is 0.
            e->fnptr = panel_table();
            break;
        }
    if (linkage->module_init) linkage->module_init();
    m->initialised = true;
    // The module joins the list only after its init, so find_module does not see it before. The
    // list holds pointers, so the returned reference stays good when more modules are added, until
    // unload.
    modules.push_back(std::move(m));
    return *modules.back();
}

Module& Host::load_module(const std::string& path) {
    std::string error;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) throw LoadError(path, 0, "no such file");
    if (std::filesystem::is_directory(path, ec)) throw LoadError(path, 0, "is a folder, not a module");
    // The file checks come before open_library, so a path that fails them throws with no handle to
    // close.
    if (!complete_module_file(path, error)) throw LoadError(path, 0, error);
    void* handle = platform::open_library(path, error);
    if (!handle) throw LoadError(path, 0, error);
    auto* linkage = static_cast<GAUGESLINKAGE*>(platform::library_symbol(handle, "Linkage"));
    auto* imports = static_cast<GAUGESIMPORT_ENTRY*>(platform::library_symbol(handle, "ImportTable"));
    if (!linkage || !imports) {
        // No Module owns the handle yet, and unload closes only handles held by modules, so it has
        // to be closed before the throw.
        platform::close_library(handle);
        throw LoadError(path, 0, "the module does not export Linkage and ImportTable");
    }
    const std::string name = module_name_of(path);
    // Where the module carries its own bitmaps, their sizes are its resources' and no art file's.
    if (platform::read_module_bitmaps(handle, bitmap_sizes_[name])) own_bitmaps_.insert(name);
    // Must follow the filling of own_bitmaps_: attach_module calls load_art_sizes, which passes
    // over the modules named there.
    Module& m = attach_module(name, linkage, imports);
    // A module attached without a file keeps an empty path and a null handle. place then names it
    // in errors by its name, and unload has no library to close.
    m.path = path;
    m.handle = handle;
    return m;
}

Module* Host::find_module(const std::string& name) {
    for (auto& m : modules)
        if (same_name(name, m->name.c_str())) return m.get();
    return nullptr;
}

size_t Host::add_window(const std::string& ident, int width, int height, bool open, int section, const std::string& title) {
    Window w;
    // A negative section stands for the window's own position: the third window added gets section
    // 2.
    w.section = section < 0 ? static_cast<int>(windows.size()) : section;
    w.ident = ident;
    w.title = title;
    w.width = width;
    w.height = height;
    w.open = open;
    windows.push_back(std::move(w));
    // An index stays valid as windows are added, while a Window pointer or reference may not,
    // because push_back can move them all.
    return windows.size() - 1;
}

size_t Host::place(const std::string& module, const std::string& gauge, size_t window, PIXBOX rect, const std::string& param) {
    Module* m = find_module(module);
    if (!m) throw LoadError(module, 0, "module is not loaded");
    if (window >= windows.size()) throw LoadError(module, 0, "no such window");
    GAUGEHDR* header = nullptr;
    // The header list ends at a null pointer, and the first header with this name, case ignored,
    // is taken.
    for (GAUGEHDR* const* g = m->linkage->gauge_header_ptr; g && *g; ++g)
        if (same_name(gauge, (*g)->gauge_name)) {
            header = *g;
            break;
        }
    if (!header) throw LoadError(m->path.empty() ? m->name : m->path, 0, no_gauge_reason + ("\"" + gauge + "\""));
    Placement p;
    for (size_t i = 0; i < modules.size(); ++i)
        if (modules[i].get() == m) p.module = i;
    p.header = header;
    p.window = window;
    p.param = param;
    ELEMENT_HEADER* root = header->elements_list ? header->elements_list[0] : nullptr;
    // A gauge without a root element, or one whose bitmap has no known size, gives 0 by 0 and so
    // gets the fallback on the next line.
    const PIXPOINT own = root ? bitmap_size(p.module, root->resource_id) : PIXPOINT{0, 0};
    p.gauge_size = own.x > 0 && own.y > 0 ? own : fallback_gauge_size;
    p.rect = rect;
    // If either side is missing both are replaced: 200 by 0 asked for a gauge of 120 by 90 becomes
    // 120 by 90, not 200 by 90. The position is kept.
    if (p.rect.w <= 0 || p.rect.h <= 0) {
        p.rect.w = p.gauge_size.x;
        p.rect.h = p.gauge_size.y;
    }
    placements.push_back(std::move(p));
    const size_t index = placements.size() - 1;
    windows[window].placements.push_back(index);
    // Before the start, installing is left to start, which goes through all placements. One added
    // later has to catch up here, window service included.
    if (started_) {
        install_placement(index);
        if (windows[window].open) call_gauge(index, PANEL_SERVICE_CONNECT_TO_WINDOW);
    }
    return index;
}

void Host::load_panel(const PanelConfig& config, const std::string& gauge_dir) {
    for (const WindowConfig& wc : config.windows) {
        const size_t w = add_window(wc.ident, wc.size_w, wc.size_h, wc.visible, wc.section, wc.title);
        for (const GaugeConfig& g : wc.gauges) {
            // Gauges of one module share it: the file is loaded for the first of them, and a
            // module attached beforehand under this name is used without looking for a file.
            if (!find_module(g.module)) {
                const std::string path = gauge_dir + "/" + g.module + ".gau";
                try {
                    load_module(path);
                } catch (const LoadError& e) {
                    // Thrown again with the configuration's file and the gauge's line, so the
                    // message leads to the entry that asked for the module.
                    throw LoadError(config.file, g.line, std::string("cannot load module ") + g.module + ": " + e.what());
                }
            }
            try {
                // A width or height left out goes in as 0, which makes place use the gauge's own
                // size for both.
                place(g.module, g.gauge, w, {g.x, g.y, g.w.value_or(0), g.h.value_or(0)}, g.param);
            } catch (const LoadError& e) {
                // rfind from position 0 can match only at the very start, so this tests for the
                // prefix that place puts before a missing gauge's name.
                if (e.reason.rfind(no_gauge_reason, 0) == 0)
                    throw LoadError(config.file, g.line, "module " + g.module + " has no gauge \"" + g.gauge + "\"");
                throw LoadError(config.file, g.line, "cannot place " + g.module + "!" + g.gauge + ": " + e.reason);
            }
        }
    }
}

// ---------------------------------------------------------------- running

void Host::call_gauge(size_t placement, int32_t service) {
    GAUGEHDR* g = placements[placement].header;
    if (!g->gauge_callback) return;
    // Held for the whole callback, so that what the gauge asks of the panel table, such as
    // plotting elements, is done for this placement.
    const RunningPlacement running(current_, placement);
    g->gauge_callback(g, service, 0);
}

void Host::install_placement(size_t placement) {
    Placement& p = placements[placement];
    GAUGEHDR* g = p.header;
    // The guard inside call_gauge ends with each service; this one also covers the install and
    // initialize routines, which are called directly.
    const RunningPlacement running(current_, placement);
    call_gauge(placement, PANEL_SERVICE_PRE_INSTALL);
    if (g->install_routine) g->install_routine(modules[p.module]->handle);
    call_gauge(placement, PANEL_SERVICE_PRE_INITIALIZE);
    if (g->initialize_routine) g->initialize_routine();
    // For other header versions the list in the header is taken over here, after the gauge's own
    // routines have run. A version 610 gauge has mouse areas only if it registers them through the
    // panel table.
    if (g->mouse_rect && g->gauge_header_version != GAUGE_HEADER_VERSION_610) registered_mouse_[g] = g->mouse_rect;
    // Set last: until then frames, mouse presses and connect_window pass this placement over.
    p.installed = true;
}

void Host::kill_placement(size_t placement) {
    GAUGEHDR* g = placements[placement].header;
    const RunningPlacement running(current_, placement);
    call_gauge(placement, PANEL_SERVICE_PRE_KILL);
    if (g->kill_routine) g->kill_routine();
    // Later frames, kills and unload skip the placement from here on, so its kill routine runs
    // once per installation.
    placements[placement].installed = false;
}

void Host::start() {
    if (started_) return;
    for (size_t i = 0; i < placements.size(); ++i) install_placement(i);
    // Must be set before the pending events are applied, because set_window_open sends no services
    // to gauges while the host is not started.
    started_ = true;
    for (size_t w = 0; w < windows.size(); ++w)
        if (windows[w].open) connect_window(w);
    // Events the gauges sent while being installed have waited until now, when all placements are
    // in and the open windows are connected.
    apply_pending_events();
}

// Placements killed on their own get no more window services.
void Host::connect_window(size_t window) {
    for (size_t p : windows[window].placements)
        if (placements[p].installed) call_gauge(p, PANEL_SERVICE_CONNECT_TO_WINDOW);
}

void Host::run_frame() {
    if (!started_) start();
    // Comes first, so a sound that a gauge starts further down is not yet part of this frame's
    // mix.
    advance_sound();
    if (replay_)
        step_replay(*replay_, aircraft);
    else
        step_aircraft(aircraft);
    // Taken after the step or replay and before any gauge runs, so the recorder is given the
    // aircraft as the step left it, without the effects of this frame's gauges and events.
    if (recorder_) record_frame(*recorder_, aircraft);
    sound_marker_tones();
    // A held click area marked for repeat gets its press again in each frame: one held over three
    // frames is called four times, the first at the press itself. Drag areas are called when the
    // mouse moves instead.
    if (held_ && !held_->drag && (held_->area->mouse_flags & MOUSE_DOWN_REPEAT))
        deliver_mouse(held_->placement, *held_->area, held_->at, held_->flags);
    for (size_t i = 0; i < placements.size(); ++i) {
        Placement& p = placements[i];
        if (!p.installed) continue;   // killed on its own
        GAUGEHDR* g = p.header;
        // The callbacks below do not go through call_gauge, and the update and draw routines need
        // the running placement as well.
        const RunningPlacement running(current_, i);
        if (g->gauge_callback) {
            // Both services go out before update_routine, also to gauges in a closed window; only
            // draw_routine depends on the window being open.
            g->gauge_callback(g, PANEL_SERVICE_PRE_UPDATE, 0);
            g->gauge_callback(g, PANEL_SERVICE_PRE_DRAW, 0);
        }
        if (g->update_routine) g->update_routine();
        // Emptied in each frame even if the window is closed, so no old drawing remains where
        // nothing draws anew.
        p.draw.clear();
        if (windows[p.window].open && g->draw_routine) g->draw_routine();
    }
    trace_named_changes();
    // What the gauges sent in the loop takes effect only now, so no gauge sees the effect of an
    // event that an earlier one in the same loop did not.
    apply_pending_events();
}

// The simulator's own marker tones follow the marker receiver, while marker
// audio is on and the simulator's sound settings let them be heard.
void Host::sound_marker_tones() {
    const SimSettings& s = sim_settings();
    const bool audible = s.sound_on && s.cockpit_sound_on && !s.muted && aircraft.get(MARKER_AUDIO) != 0;
    // With any of the switches off the marker counts as 0, the same value unload passes, so a tone
    // that is sounding is not simply left alone.
    const int marker = audible ? static_cast<int>(aircraft.get(MARKER_BEACON_STATE)) : 0;
    // sound_marker has to stay first in the condition, since it must run whether or not there is a
    // trace.
    if (sound_marker(marker_tones_, marker) && trace_)
        trace_line("{\"frame\":" + std::to_string(frame()) + ",\"kind\":\"marker\",\"tone\":\"" +
                   marker_tone_name(marker_tones_.sounding) + "\"}");
}

// The mix of the time since the last frame: a sound started on frame F
// (during it or after it, by the mouse) is heard from F / 18 s on.
void Host::advance_sound() {
    constexpr size_t mix_frames = static_cast<size_t>(sound::mix_rate / frames_per_second);
    // At 18 frames a second a rate of 44100 would pass with 2450 mix frames, while 48000 would
    // not: 2666 times 18 is 47988, and the sound would fall behind.
    static_assert(mix_frames * frames_per_second == sound::mix_rate, "a frame holds a whole number of mix frames");
    if (!audio_sink_) {
        sound::advance(nullptr, mix_frames);  // nobody listens: the sounds only move on
        return;
    }
    // The buffer is used again for the next frame, so a sink that needs the samples for longer
    // must copy them.
    mix_.resize(mix_frames * sound::mix_channels);
    sound::advance(mix_.data(), mix_frames);
    audio_sink_(mix_.data(), mix_frames);
}

void Host::run_frames(uint64_t n) {
    for (uint64_t i = 0; i < n; ++i) run_frame();
}

void Host::send_service(size_t placement, int32_t service) {
    if (!started_) start();
    call_gauge(placement, service);
    apply_pending_events();
}

void Host::kill(size_t placement) {
    if (!started_) start();
    Placement& p = placements.at(placement);
    // A placement already killed is left alone, so killing twice does nothing the second time.
    if (!p.installed) return;
    // The hold is dropped without a release call, and before the gauge's kill routine runs.
    if (held_ && held_->placement == placement) held_.reset();
    kill_placement(placement);
    p.draw.clear();
    apply_pending_events();
}

void Host::unload() {
    // The held area is memory a module supplied, so the hold must go before the modules do.
    held_.reset();
    sound_marker(marker_tones_, 0);
    for (size_t i = 0; i < placements.size(); ++i) {
        if (!placements[i].installed) continue;
        kill_placement(i);
    }
    // Events sent by the kill routines are dropped, since applying them could open or close
    // windows whose gauges are gone.
    pending_.clear();
    // Runs only after all gauges of all modules are killed, because a kill routine may still use a
    // named variable that another module holds.
    for (auto& m : modules) {
        if (m->initialised && m->linkage->module_deinit) m->linkage->module_deinit();
        m->initialised = false;
        // The library holds the code of module_deinit and the linkage itself, so it is closed
        // after their last use.
        if (m->handle) platform::close_library(m->handle);
        m->handle = nullptr;
    }
    modules.clear();
    placements.clear();
    // The windows themselves stay, with their size and open state, so their indexes remain valid;
    // only the links to placements go.
    for (Window& w : windows) w.placements.clear();
    // Keyed by header address, which a module loaded later could come to use, so no old entry may
    // remain.
    registered_mouse_.clear();
    needles_.clear();
    started_ = false;
}

void Host::set_window_open(size_t window, bool open) {
    Window& w = windows.at(window);
    if (w.open == open) return;
    w.open = open;
    if (trace_)
        trace_line(TraceRecord(frame(), "window").text("window", w.ident).flag("open", open).str());
    // Before the start only the flag changes, and start itself connects the windows that are open
    // by then.
    if (!started_) return;
    if (open) {
        connect_window(window);
    } else {
        // A button held on a gauge of the closing window lets go of it: its repeat stops.
        if (held_ && placements[held_->placement].window == window) held_.reset();
        // The close service goes to the installed gauges of all windows, whereas opening tells
        // only the gauges of the window concerned.
        for (size_t i = 0; i < placements.size(); ++i)
            if (placements[i].installed) call_gauge(i, PANEL_SERVICE_PANEL_CLOSE);
        for (size_t p : w.placements) placements[p].draw.clear();
    }
}

Window* Host::find_window(const std::string& ident) {
    for (Window& w : windows)
        if (same_name(ident, w.ident.c_str())) return &w;
    return nullptr;
}

Window* Host::window_named(const std::string& ident) {
    if (Window* w = find_window(ident)) return w;
    // Only the ATC and MAP rows have a title, so a panel key without a configured window ends in
    // null and its event has no effect. A window made here starts closed, so that the toggle which
    // asked for it opens it; later requests find it by its ident.
    for (const WindowEvent& we : window_events)
        if (we.own_title && same_name(ident, we.ident))
            return &windows[add_window(we.ident, we.own_size.x, we.own_size.y, false, -1, we.own_title)];
    return nullptr;
}

// ---------------------------------------------------------------- mouse

const MOUSERECT* Host::mouse_list(const Placement& p) const {
    // The list belongs to the header, so placements of the same gauge share it.
    auto it = registered_mouse_.find(p.header);
    return it == registered_mouse_.end() ? nullptr : it->second;
}

void Host::deliver_mouse(size_t placement, const MOUSERECT& area, PIXPOINT gauge_point, uint32_t flags) {
    if (area.mouse_function) {
        // A drag follows the mouse past the area's edges; the gauge limits the travel.
        PIXPOINT relative = flags & MOUSE_LEFTDRAG ? point_from_area(area, gauge_point) : point_in_area(area, gauge_point);
        const RunningPlacement running(current_, placement);
        // The function gets the address of a local point, so it may write to it without moving the
        // held position.
        area.mouse_function(&relative, flags);
    } else if (area.event_id != 0) {
        // An area without a function sends its event instead, with the value 0.
        trigger_key_event(area.event_id, 0);
    }
    // Outside the guard's block, so effects such as window services run under guards of their own.
    // They show at once and do not wait for the next frame.
    apply_pending_events();
}

void Host::mouse_press(size_t placement, PIXPOINT at, MouseButton button) {
    if (!started_) start();
    // Only one button is held at a time: a new press first releases the old one, even if the new
    // press then hits nothing.
    mouse_release();
    const Placement& p = placements.at(placement);
    if (!windows[p.window].open || !p.installed) return;
    const MOUSERECT* list = mouse_list(p);
    const uint32_t single = button == MouseButton::left ? MOUSE_LEFTSINGLE : MOUSE_RIGHTSINGLE;
    // The first listed area that takes the press wins, a click area or a drag area.
    const uint32_t takes = button == MouseButton::left ? single | MOUSE_LEFTDRAG : single;
    const MOUSERECT* area = find_mouse_area(list, at, takes);
    if (!area) return;
    // An area that takes both the click and the drag counts as a click area.
    const bool drag = !(area->mouse_flags & single);
    const uint32_t flags = drag ? MOUSE_LEFTDRAG : single;
    // Recorded before the delivery, because the delivery may close the window or withdraw the
    // mouse list, which drops the hold. Set afterwards, it would bring the dropped hold back.
    held_ = Held{placement, area, flags, drag, at};
    deliver_mouse(placement, *area, at, flags);
}

void Host::mouse_move(PIXPOINT at) {
    if (!held_) return;
    // Stored for click areas too, whose repeats and release are delivered at the latest point
    // rather than where the press was.
    held_->at = at;
    if (held_->drag) deliver_mouse(held_->placement, *held_->area, at, MOUSE_LEFTDRAG);
}

void Host::mouse_release() {
    if (!held_) return;
    const Held h = *held_;
    // Cleared before the delivery and used from the copy, so nothing the release sets off finds
    // the button still held.
    held_.reset();
    const uint32_t release = h.flags & MOUSE_RIGHTSINGLE ? MOUSE_RIGHTRELEASE
                             : h.flags & (MOUSE_LEFTSINGLE | MOUSE_LEFTDRAG) ? MOUSE_LEFTRELEASE
                                                                            : MOUSE_NONE;
    // Only an area that lists the release flag gets it. The test for a function matters as well:
    // without it, an area with just an event_id would send its event a second time on release.
    if (release != MOUSE_NONE && h.area->mouse_function && (h.area->mouse_flags & release))
        deliver_mouse(h.placement, *h.area, h.at, release);
}

void Host::click(size_t placement, PIXPOINT at, MouseButton button) {
    // No frame runs between press and release, so an area marked for repeat is called only for the
    // press itself.
    mouse_press(placement, at, button);
    mouse_release();
}

void Host::mouse_press_flags(size_t placement, PIXPOINT at, uint32_t flags) {
    if (!started_) start();
    mouse_release();
    const Placement& p = placements.at(placement);
    if (!windows[p.window].open || !p.installed) return;
    // Here the caller's flags are both the search mask and what the area's function receives,
    // while mouse_press picks click or drag from the area it finds.
    const MOUSERECT* area = find_mouse_area(mouse_list(p), at, flags);
    if (!area) return;
    // MOUSE_LEFTDRAG among the flags makes this a drag, even next to a click flag, so it follows
    // moves and does not repeat.
    held_ = Held{placement, area, flags, (flags & MOUSE_LEFTDRAG) != 0, at};
    deliver_mouse(placement, *area, at, flags);
}

void Host::click_flags(size_t placement, PIXPOINT at, uint32_t flags) {
    mouse_press_flags(placement, at, flags);
    mouse_release();
}

// ---------------------------------------------------------------- variables and events

void Host::set_variable(uint32_t token, double value) {
    aircraft.set(token, value);
    if (!trace_) return;
    // A token without an entry in the variable table is traced under its decimal number.
    const VariableInfo* info = find_variable(token);
    trace_line(TraceRecord(frame(), "set").text("name", info ? info->name : std::to_string(token)).number("value", value).str());
}

void Host::send_event(uint32_t event, uint32_t value) {
    // For callers outside a gauge: the event is queued and applied before this returns. Gauges
    // reach trigger_key_event directly, which only queues.
    trigger_key_event(event, value);
    apply_pending_events();
}

void Host::trigger_key_event(uint32_t event, uint32_t value) {
    const SentEvent e{frame(), event, value};
    // events is the lasting record, which unload leaves as it is; pending_ holds an event only
    // until it is applied or dropped.
    events.push_back(e);
    pending_.push_back(e);
    if (!trace_) return;
    trace_line(TraceRecord(frame(), "event").text("name", event_name(event)).integer("value", value).str());
}

void Host::apply_pending_events() {
    // Effects may send further events (a window opening connects its gauges),
    // which join the end of the queue; it is emptied once all have been applied.
    for (size_t i = 0; i < pending_.size(); ++i) {
        // A copy, because an effect can add to pending_ and so move its elements while this one is
        // still in use.
        const SentEvent e = pending_[i];
        bool window_event = false;
        for (const WindowEvent& we : window_events)
            if (e.event == we.event) {
                window_event = true;
                Window* w = window_named(we.ident);
                // Each event toggles, so two of the same kind in one queue leave the window as it
                // was.
                if (w) set_window_open(static_cast<size_t>(w - windows.data()), !w->open);
            }
        // Window events never reach the aircraft; the others do so only while event_effects is on.
        if (!window_event && aircraft.event_effects) apply_aircraft_event(aircraft, e.event, e.value);
    }
    pending_.clear();
}

void Host::set_failure(uint32_t key, bool on) {
    if (on)
        failures_.insert(key);
    else
        failures_.erase(key);
}

void Host::set_bitmap_size(const std::string& module, uint32_t bitmap, PIXPOINT size) {
    // The entry is made on demand, so a size can be given before the module is attached;
    // attach_module then points the module to the same table.
    bitmap_sizes_[module][bitmap] = size;
}

PIXPOINT Host::bitmap_size(size_t module, uint32_t bitmap) const {
    // The qualifier is needed: inside the class the bare name finds this member and hides the free
    // function.
    return module < modules.size() ? host::bitmap_size(modules[module]->bitmap_sizes, bitmap) : PIXPOINT{0, 0};
}

void Host::set_art_dir(const std::string& dir) {
    art_dir_ = dir;
    // Modules already attached are read again from the new folder; those attached later use it
    // through attach_module.
    for (const auto& m : modules) load_art_sizes(m->name);
}

void Host::load_art_sizes(const std::string& module) {
    // Sizes taken from a module's own resources must not be mixed with those of an art file, and a
    // host without a reader has none to load.
    if (own_bitmaps_.count(module) || !art_reader_) return;
    art_reader_(art_dir_, module, bitmap_sizes_[module]);
}

void Host::lookup_var(MODULE_VAR* v) {
    ++variable_reads;
    // The previous value is kept before the new one is read, so a gauge can tell a change by
    // comparing the two.
    v->var_old = v->var_value;
    // A bound pointer marks a named variable, read straight from its registrant's memory; without
    // one the id is a token of the aircraft.
    if (v->var_ptr) {
        UNIVERSAL_VAR value{};
        switch (v->var_type) {
            case TYPE_FLOAT64: value.n = *static_cast<const double*>(v->var_ptr); break;
            case TYPE_UINT32: value.d = *static_cast<const uint32_t*>(v->var_ptr); break;
            case TYPE_INT32:
            case TYPE_NAMED_INT32: value.i = *static_cast<const int32_t*>(v->var_ptr); break;
            default: break;
        }
        v->var_value = value;
        return;
    }
    // The bound protects the counters only: a token beyond it is still read, just not counted by
    // token.
    if (v->id < max_token) ++reads_by_token[v->id];
    v->var_value = aircraft.read(v->id);
}

void Host::register_var_by_name(void* var, uint32_t type, const char* name) {
    if (!name || !var) return;
    NamedVariable& n = named[name];
    n.ptr = var;
    n.type = type;
    // The starting value counts as already traced, so the first line comes when the variable moves
    // away from it.
    n.traced = named_value(n);
}

// Binds to the registrant's variable; a name nobody registered leaves the
// binding empty, and the gauge skips it.
void Host::initialize_var_by_name(MODULE_VAR* var, const char* name) {
    if (!var || !name) return;
    auto it = named.find(name);
    // The pointer is copied, so registering the name again or removing it later does not reach
    // this binding. The variable must live as long as a gauge may read it.
    var->var_ptr = it == named.end() ? nullptr : it->second.ptr;
    var->var_type = it == named.end() ? VAR_TYPE_NONE : it->second.type;
}

void Host::unregister_var_by_name(const char* name) {
    // trace_named_changes reads through the stored pointer in each frame, so a registrant has to
    // unregister before its variable goes away.
    if (name) named.erase(name);
}

// Values written through named variables go into the trace when they change.
void Host::trace_named_changes() {
    for (auto& [name, n] : named) {
        const double value = named_value(n);
        if (value == n.traced) continue;
        // Updated even without a trace, so a trace switched on later does not begin with changes
        // from before.
        n.traced = value;
        if (!trace_) continue;
        trace_line(TraceRecord(frame(), "named").text("name", name).number("value", value).str());
    }
}

// ---------------------------------------------------------------- elements and mouse lists

// The engine's view of the panel: this host's variables and failures, and
// the bitmaps of the module whose gauge is running.
ElementContext Host::element_context() {
    ElementContext ctx;
    // Captures nothing and gets the host back from the panel pointer set on the next line.
    ctx.lookup = [](void* panel, MODULE_VAR* v) { static_cast<Host*>(panel)->lookup_var(v); };
    ctx.panel = this;
    // The context points into this host and also holds the frame and the running module's bitmaps,
    // so it is built afresh for each call and not kept.
    ctx.failures = &failures_;
    ctx.needles = &needles_;
    ctx.frame = frame();
    if (current_ < placements.size()) ctx.bitmap_sizes = modules[placements[current_].module]->bitmap_sizes;
    return ctx;
}

void Host::element_list_install(ELEMENT_HEADER* root) {
    // An index outside the list means that no placement is running, and the elements are then
    // installed with a null header.
    GAUGEHDR* g = current_ < placements.size() ? placements[current_].header : nullptr;
    install_elements(root, g, element_context());
}

void Host::element_list_update(ELEMENT_HEADER* root) { update_elements(root, element_context()); }

void Host::element_list_plot(ELEMENT_HEADER* root) {
    // The drawing goes into the running placement's own list, so without one there is nowhere to
    // plot.
    if (current_ >= placements.size()) return;
    plot_elements(root, element_context(), placements[current_].draw);
}

void Host::mouse_list_register(MOUSERECT* rect, GAUGEHDR* gauge) {
    if (gauge) registered_mouse_[gauge] = rect;
}

void Host::mouse_list_unregister(MOUSERECT*, GAUGEHDR* gauge) {
    // The held area may lie in the list being withdrawn, so the hold is dropped without a release.
    // The test is by header, which covers other placements of the same gauge too.
    if (held_ && placements[held_->placement].header == gauge) held_.reset();
    registered_mouse_.erase(gauge);
}

void Host::trace_line(const std::string& json) {
    // Callers test trace_ themselves only to save building the text.
    if (trace_) *trace_ << json << '\n';
}

}  // namespace host
