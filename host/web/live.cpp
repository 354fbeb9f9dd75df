/*
 * Runs the panel frame by frame in real time for the pages connected to a server. run_live repeats
 * one cycle: a frame runs, after_frame sends what changed, pace waits, and between_frames applies
 * what pages sent; during a scenario its progress callback does the last three steps. Both halves
 * share Live::State, which remembers what pages have been told, how far the sound records have
 * been read, who holds the mouse and which controls are down.
 */
#include "host/web/live.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <set>
#include <thread>

#include "host/scenario/apu_sounds.h"
#include "host/scenario/runner.h"
#include "host/sound/audio_buffers.h"
#include "host/sound/sound_host.h"
#include "host/web/messages.h"

namespace host::web {

namespace {

using clock = std::chrono::steady_clock;

// The column and wheel fully over while their key is held, and the brakes
// fully on (BRAKE_POSITION at full application).
constexpr double column_full = 1.0;
constexpr double brakes_full = 16384;

// Null marks the kinds that pages are not told about; after_frame skips those.
const char* page_event(sound::SoundEvent::Kind kind) {
    switch (kind) {
        case sound::SoundEvent::start: return "start";
        case sound::SoundEvent::stop: return "stop";
        case sound::SoundEvent::end: return "end";
        case sound::SoundEvent::unload: return "unload";
        default: return nullptr;
    }
}

// The pages' sound ids of the APU module's audio buffers, apart from the
// sound library's.
constexpr uint32_t buffer_sound_ids = 0x80000000u;

}  // namespace

// The host and the server are held by reference, so both must outlive the Live that owns this
// state.
struct Live::State {
    Host& h;
    Server& server;
    LiveOptions options;
    HelloOptions hello;
    PanelShape shape;
    SentState sent;
    std::vector<PageSound> sounds;     // this frame's
    size_t sounds_seen = 0;            // sound events already sent
    scenario::ApuSounds apu;           // names the APU module's buffers by their samples
    size_t buffers_seen = 0;           // audio-buffer events already sent
    uint64_t holder = 0;               // the page holding the mouse button; 0 none
    size_t held_gauge = 0;
    std::map<uint64_t, std::set<Control>> controls;   // held down, by page

    State(Host& host, Server& s, const LiveOptions& o) : h(host), server(s), options(o) {}

    AnnounceFile announce() {
        return [this](const ServedFile& f) { server.add_file(f); };
    }

    // A page that lost the button to another page's press no longer matches `holder`, so its late
    // release cannot end the new press.
    void release_mouse(uint64_t client) {
        if (holder != client || holder == 0) return;
        h.mouse_release();
        holder = 0;
    }

    // The column, wheel and brakes from the keys every page holds.
    void apply_controls() {
        // Merging the sets keeps a control on until the last page holding it lets go. Opposite
        // keys held together cancel: 1.0 minus 1.0 leaves the column centred.
        std::set<Control> down;
        for (const auto& [client, held] : controls) down.insert(held.begin(), held.end());
        const double pitch = (down.count(Control::pitch_up) ? column_full : 0) - (down.count(Control::pitch_down) ? column_full : 0);
        const double roll = (down.count(Control::roll_right) ? column_full : 0) - (down.count(Control::roll_left) ? column_full : 0);
        const double brakes = down.count(Control::brakes) ? brakes_full : 0;
        for (const auto& [token, value] : {std::pair{YOKE_PITCH_INPUT, pitch}, std::pair{YOKE_ROLL_INPUT, roll},
                                           std::pair{BRAKE_POSITION, brakes}})
            if (h.aircraft.get(token) != value) h.set_variable(token, value);
    }

    // Applies one page's message; false (with `why`) when it must be closed.
    bool apply(uint64_t client, const std::string& text, std::string& why) {
        const ParseResult r = parse_client_message(text, shape, options.allow_poke);
        if (!r.ok) {
            why = r.error;
            return false;
        }
        const Command& c = r.command;
        switch (c.kind) {
            case Command::press:
                // A new press takes the button from whoever holds it. The old press is released
                // first so that presses and releases stay paired, and another page that held it
                // then has its moves and release ignored.
                if (holder != 0) h.mouse_release();
                h.mouse_press(c.gauge, {c.x, c.y}, c.right ? MouseButton::right : MouseButton::left);
                holder = client;
                held_gauge = c.gauge;
                break;
            case Command::move:
                if (holder == client && held_gauge == c.gauge) h.mouse_move({c.x, c.y});
                break;
            case Command::release:
                release_mouse(client);
                break;
            case Command::window:
                h.set_window_open(c.window_index, c.open);
                break;
            case Command::control:
                // The flag is set once, when Live is constructed, so these keys stay ignored after
                // the scenario has ended. The page is not closed for sending them.
                if (!hello.controls) break;   // a scenario is flying
                if (c.down)
                    controls[client].insert(c.control_name);
                else
                    controls[client].erase(c.control_name);
                apply_controls();
                break;
            case Command::poke: {
                const VariableInfo* info = find_variable(c.variable);
                if (!info) {
                    why = "unknown variable";
                    return false;
                }
                // The range spans signed and unsigned 32-bit values, so -1 and 4294967295 both
                // pass. 2.5 fails the floor test, NaN fails it by being unequal to itself, and
                // infinity fails the range.
                if (info->kind == ValueKind::integer &&
                    (c.value != std::floor(c.value) || c.value < INT32_MIN || c.value > UINT32_MAX)) {
                    why = "the variable takes a whole number from " + std::to_string(INT32_MIN) + " to " +
                          std::to_string(UINT32_MAX);
                    return false;
                }
                h.set_variable(info->token, c.value);
                break;
            }
            case Command::variables:
                server.send(client, std::make_shared<const std::string>(variables_message(h)));
                break;
        }
        return true;
    }
};

Live::Live(Host& h, Server& server, const LiveOptions& options, bool controls)
    : state_(std::make_unique<State>(h, server, options)) {
    State& s = *state_;
    s.hello = {controls, options.allow_poke, options.speed, options.positions};
    s.shape = panel_shape(h);
    // Both counts start at the present end of their records, so sounds from before this Live
    // existed are not sent.
    s.sounds_seen = sound::events().size();
    s.buffers_seen = sound::buffer_events().size();
}

// Defined here, where State is a complete type, because unique_ptr needs that to delete it.
Live::~Live() = default;

void Live::between_frames() {
    State& s = *state_;
    for (Inbound& in : s.server.take()) {
        switch (in.kind) {
            case Inbound::connected:
                // Uses the same `sent` as the frame messages, so the font and sound indexes in a
                // hello agree with those that follow.
                s.server.greet(in.client, std::make_shared<const std::string>(hello_message(s.h, s.hello, s.sent, s.announce())));
                break;
            case Inbound::message: {
                std::string why;
                if (!s.apply(in.client, in.text, why)) {
                    ++stats_.closed_for_errors;
                    if (s.options.log) *s.options.log << "panelhost: closing page " << in.client << ": " << why << "\n";
                    s.server.close(in.client, why);
                    // The page may still hold the mouse or some keys, and dropping them here keeps
                    // them from staying pressed. If a closed event follows for the same page, it
                    // finds nothing left to undo.
                    s.release_mouse(in.client);
                    s.controls.erase(in.client);
                    s.apply_controls();
                }
                break;
            }
            case Inbound::closed:
                s.release_mouse(in.client);
                // erase returns 0 for a page with no entry, and the aircraft's inputs are then
                // left alone.
                if (s.controls.erase(in.client)) s.apply_controls();
                break;
        }
    }
}

void Live::after_frame() {
    State& s = *state_;
    const auto began = clock::now();
    // The sound library's record since the last frame (its listener is the trace's).
    const std::vector<sound::SoundEvent>& record = sound::events();
    if (s.sounds_seen > record.size()) s.sounds_seen = 0;   // the record was reset
    for (; s.sounds_seen < record.size(); ++s.sounds_seen) {
        const sound::SoundEvent& e = record[s.sounds_seen];
        // The path is resolved for a start alone; the other events refer to a sound by its id.
        if (const char* event = page_event(e.kind))
            s.sounds.push_back({event, e.id, e.kind == sound::SoundEvent::start ? sound::resolve_path(e.path.c_str()) : "",
                                e.loop});
    }
    // The APU module's buffers, as the files whose samples they hold.
    s.apu.name_new_buffers();
    const std::vector<sound::BufferEvent>& buffers = sound::buffer_events();
    if (s.buffers_seen > buffers.size()) s.buffers_seen = 0;
    for (; s.buffers_seen < buffers.size(); ++s.buffers_seen) {
        const sound::BufferEvent& e = buffers[s.buffers_seen];
        const std::string* name = s.apu.name(e.buffer);
        // A buffer without a name has no file a page could play, so its event is passed over and
        // not tried again.
        if (!name) continue;
        // Buffer 3 goes out as sound 0x80000003. A release is sent to pages as a stop.
        if (e.kind == sound::BufferEvent::start)
            s.sounds.push_back({"start", buffer_sound_ids | e.buffer, s.apu.path(*name), e.loop});
        else if (e.kind == sound::BufferEvent::stop || e.kind == sound::BufferEvent::release)
            s.sounds.push_back({"stop", buffer_sound_ids | e.buffer, "", false});
    }
    // One text is shared by the pages it is broadcast to. Building it also brings `sent` up to
    // date, so a second call in the same frame would miss the changes.
    auto message = std::make_shared<const std::string>(frame_message(s.h, s.sounds, s.sent, s.announce()));
    s.sounds.clear();
    stats_.message_seconds += std::chrono::duration<double>(clock::now() - began).count();
    // The size is read before the pointer is moved into broadcast.
    stats_.bytes += message->size();
    ++stats_.frames;
    s.server.broadcast(std::move(message));
}

LiveStats run_live(Host& h, Server& server, const LiveOptions& options, const scenario::Scenario* script) {
    if (!script) h.aircraft.flight_model = true;   // the pages fly it
    Live live(h, server, options, script == nullptr);
    // Speed shortens the period: at 2 it is half as long as at 1. The value must be above zero.
    const auto period = std::chrono::duration_cast<clock::duration>(
        std::chrono::duration<double>(1.0 / (frames_per_second * options.speed)));
    auto next = clock::now();
    uint64_t late = 0;
    // Waits for the next frame's time; a frame more than a period late starts the count afresh.
    const auto pace = [&] {
        // Counting from the due time and not from now stops small delays adding up: after a frame
        // half a period late, the next starts at once and the one after waits less.
        next += period;
        const auto now = clock::now();
        // Starting afresh keeps a long stall from being followed by a burst of hurried frames.
        if (now > next + period) {
            ++late;
            next = now;
        } else {
            std::this_thread::sleep_until(next);
        }
    };
    const auto stopping = [&] {
        return (options.stop && options.stop()) || (options.frames > 0 && live.stats().frames >= options.frames);
    };
    // Applies what is already waiting, such as pages that have connected, before the first frame
    // runs.
    live.between_frames();
    if (script) {
        scenario::Options run_options;
        run_options.log = options.log;
        // The same test ends the script and the loop below, so options.frames counts scripted
        // frames as well.
        run_options.stop = stopping;
        run_options.progress = [&](double, uint64_t) {
            live.after_frame();
            pace();
            live.between_frames();
        };
        scenario::run(h, *script, run_options);
    } else {
        h.start();
    }
    while (!stopping()) {
        h.run_frame();
        live.after_frame();
        pace();
        live.between_frames();
    }
    LiveStats stats = live.stats();
    stats.late_frames = late;
    return stats;
}

}  // namespace host::web
