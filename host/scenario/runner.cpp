#include "host/scenario/runner.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <map>

#include "host/aircraft/sim_state.h"
#include "host/runtime/elements.h"
#include "host/sound/sound_host.h"

namespace host::scenario {

namespace {

// Sound files are named after their sound-table entry with this prefix.
constexpr const char* sound_file_prefix = "Oskel_";
constexpr int scenario_window_width = 1600;
constexpr int scenario_window_height = 1200;
constexpr const char* scenario_window_ident = "MAIN_PANEL";
// Windows the host makes itself when their key event first comes.
constexpr const char* host_made_windows[] = {"ATC", "MAP"};
constexpr size_t event_values_shown = 60;   // characters of sent values a message lists

bool same_text(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The first placement of a gauge, by name, case-insensitively.
const Placement* find_gauge(const Host& h, const std::string& gauge, size_t* index = nullptr) {
    for (size_t i = 0; i < h.placements.size(); ++i) {
        const char* name = h.placements[i].header->gauge_name;
        if (name && same_text(gauge, name)) {
            if (index) *index = i;
            return &h.placements[i];
        }
    }
    return nullptr;
}

ELEMENT_HEADER* root_of(const Placement& p) { return p.header->elements_list ? p.header->elements_list[0] : nullptr; }

const DrawItem* drawn(const Placement& p, uint32_t index) {
    for (const DrawItem& d : p.draw)
        if (d.chain_index == index) return &d;
    return nullptr;
}

template <class T>
const T* as(const ELEMENT_HEADER* e, uint32_t type) {
    return e && e->element_type == type ? reinterpret_cast<const T*>(e) : nullptr;
}

// A sound's path matches a sound-table name, a file name or a file stem.
bool sound_matches(const std::string& path, const std::string& name) {
    const std::string file = sound::sound_name(path);
    const std::string stem = file.substr(0, file.rfind('.'));
    return same_text(file, name) || same_text(stem, name) || same_text(stem, sound_file_prefix + name);
}

std::string number_text(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

bool compare(Compare op, double got, double want, double tolerance) {
    switch (op) {
        case Compare::eq: return std::fabs(got - want) <= tolerance;
        case Compare::ne: return std::fabs(got - want) > tolerance;
        case Compare::lt: return got < want;
        case Compare::le: return got <= want;
        case Compare::gt: return got > want;
        case Compare::ge: return got >= want;
    }
    return false;
}

struct Mark {
    size_t events = 0;       // index into host.events
    size_t sounds = 0;       // index into the sound library's record
};

struct Ramp {
    uint32_t token;
    double from, to;
    uint64_t start, frames;
};

struct Outcome {
    bool ok;
    std::string got;
};

class Run {
public:
    Run(Host& h, const Scenario& s, const Options& o) : h_(h), s_(s), o_(o) {
        report_.checkpoints.push_back({"(before the first checkpoint)", 0, 0, 0, 0});
        marks_[""] = {};
    }

    Report go() {
        h_.aircraft.flight_model = true;
        for (size_t i = 0; i < s_.steps.size(); ++i) {
            done_ = static_cast<double>(i) / static_cast<double>(s_.steps.size());
            execute(s_.steps[i]);
        }
        done_ = 1;
        finish_checkpoint();
        if (report_.checkpoints.front().passed + report_.checkpoints.front().failed == 0 && report_.checkpoints.size() > 1)
            report_.checkpoints.erase(report_.checkpoints.begin());
        report_.frames = h_.frame();
        return report_;
    }

private:
    // Steps that act only on variables and settings run before the gauges are
    // installed when they come first, like variables set on the command line.
    static bool before_install(Step::Kind k) {
        return k == Step::Kind::set || k == Step::Kind::hold || k == Step::Kind::setting || k == Step::Kind::fail ||
               k == Step::Kind::repair || k == Step::Kind::mark || k == Step::Kind::checkpoint;
    }

    void execute(const Step& st) {
        if (!before_install(st.kind)) h_.start();
        switch (st.kind) {
            case Step::Kind::at: {
                const uint64_t target = frame_at(st.seconds);
                if (target < h_.frame())
                    failure(st.line, "at " + number_text(st.seconds) + "s: the run is already at " +
                                         number_text(static_cast<double>(h_.frame()) / frames_per_second) + "s");
                while (h_.frame() < target) frame();
                break;
            }
            case Step::Kind::after: wait_frames(frame_at(st.seconds)); break;
            case Step::Kind::frames: wait_frames(st.count); break;
            case Step::Kind::set:
                h_.aircraft.release(st.token);
                stop_ramp(st.token);
                h_.set_variable(st.token, st.value);
                break;
            case Step::Kind::hold:
                h_.set_variable(st.token, st.value);
                h_.aircraft.hold(st.token, st.value);
                stop_ramp(st.token);
                break;
            case Step::Kind::unhold:
                h_.aircraft.release(st.token);
                stop_ramp(st.token);
                break;
            case Step::Kind::ramp: {
                stop_ramp(st.token);
                const uint64_t n = std::max<uint64_t>(1, frame_at(st.seconds));
                ramps_.push_back({st.token, h_.aircraft.get(st.token), st.value, h_.frame(), n});
                break;
            }
            case Step::Kind::event: h_.send_event(st.token, st.event_value); break;
            case Step::Kind::click:
            case Step::Kind::press: {
                size_t p = 0;
                if (!find_gauge(h_, st.gauge, &p)) return failure(st.line, "no gauge \"" + st.gauge + "\" on the panel");
                const MouseButton b = st.button == Button::left ? MouseButton::left : MouseButton::right;
                if (st.kind == Step::Kind::click)
                    h_.click(p, {st.x, st.y}, b);
                else
                    h_.mouse_press(p, {st.x, st.y}, b);
                break;
            }
            case Step::Kind::drag: h_.mouse_move({st.x, st.y}); break;
            case Step::Kind::release: h_.mouse_release(); break;
            case Step::Kind::open:
            case Step::Kind::close: {
                Window* w = h_.find_window(st.name);
                if (!w) return failure(st.line, "no window \"" + st.name + "\"");
                h_.set_window_open(static_cast<size_t>(w - h_.windows.data()), st.kind == Step::Kind::open);
                break;
            }
            case Step::Kind::setting: apply_setting(st.name, st.on); break;
            case Step::Kind::fail: h_.set_failure(st.token, true); break;
            case Step::Kind::repair: h_.set_failure(st.token, false); break;
            case Step::Kind::snapshot: snapshot(st.line, st.name); break;
            case Step::Kind::checkpoint:
                finish_checkpoint();
                report_.checkpoints.push_back({st.name, st.line, h_.frame(), 0, 0});
                marks_[st.name] = here();
                break;
            case Step::Kind::mark: marks_[st.name] = here(); break;
            case Step::Kind::expect: {
                const Outcome r = evaluate(st.condition);
                record(st.line, r.ok, "expected " + st.condition.source + ", got " + r.got);
                break;
            }
            case Step::Kind::until: {
                const uint64_t limit = h_.frame() + frame_at(st.seconds);
                Outcome r = evaluate(st.condition);
                while (!r.ok && h_.frame() < limit) {
                    frame();
                    r = evaluate(st.condition);
                }
                record(st.line, r.ok,
                       "until " + st.condition.source + ": not within " + number_text(st.seconds) + "s, got " + r.got);
                break;
            }
        }
    }

    static uint64_t frame_at(double seconds) { return static_cast<uint64_t>(std::llround(seconds * frames_per_second)); }

    void wait_frames(uint64_t n) {
        for (uint64_t i = 0; i < n; ++i) frame();
    }

    void frame() {
        for (auto it = ramps_.begin(); it != ramps_.end();) {
            const uint64_t step = h_.frame() + 1 - it->start;
            const double share = std::min(1.0, static_cast<double>(step) / static_cast<double>(it->frames));
            const double v = it->from + (it->to - it->from) * share;
            h_.aircraft.hold(it->token, v);
            if (share >= 1) {
                h_.set_variable(it->token, v);
                it = ramps_.erase(it);
            } else {
                ++it;
            }
        }
        h_.run_frame();
        if (o_.progress) o_.progress(done_, h_.frame());
    }

    void stop_ramp(uint32_t token) {
        ramps_.erase(std::remove_if(ramps_.begin(), ramps_.end(), [&](const Ramp& r) { return r.token == token; }),
                     ramps_.end());
    }

    Mark here() const { return {h_.events.size(), sound::events().size()}; }

    void apply_setting(const std::string& name, bool on) {
        SimSettings s = sim_settings();
        if (name == "sound") s.sound_on = on;
        if (name == "cockpit-sound") s.cockpit_sound_on = on;
        if (name == "muted") s.muted = on;
        if (name == "panel-unlit") s.panel_unlit = on;
        if (name == "sim-state") s.present = on;
        if (name == "flight-model") h_.aircraft.flight_model = on;
        set_sim_settings(s);
    }

    void snapshot(int line, const std::string& name) {
        if (!o_.snapshot) return;
        std::string error;
        if (!o_.snapshot(name, error)) failure(line, "cannot write the snapshot " + name + ": " + error);
    }

    // The pictures of a checkpoint show the panel when its part of the flight ends.
    void finish_checkpoint() {
        const CheckpointRow& row = report_.checkpoints.back();
        if (row.line == 0) return;
        std::string name;
        for (char c : row.name) name += std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '_';
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%02zu-", report_.checkpoints.size() - 1);
        snapshot(row.line, prefix + name);
    }

    void record(int line, bool ok, const std::string& message) {
        if (!ok) return failure(line, message);
        ++report_.checkpoints.back().passed;
        ++report_.passed;
    }

    void failure(int line, const std::string& message) {
        ++report_.checkpoints.back().failed;
        ++report_.failed;
        Error e{s_.file, line, message + " (at " + number_text(static_cast<double>(h_.frame()) / frames_per_second) + "s, frame " +
                                   std::to_string(h_.frame()) + ")"};
        if (o_.log) *o_.log << e.text() << "\n";
        report_.failures.push_back(e);
    }

    Outcome evaluate(const Condition& c) {
        using K = Condition::Kind;
        switch (c.kind) {
            case K::variable: return number(c, h_.aircraft.get(c.token));
            case K::named: {
                auto it = h_.named.find(c.name);
                if (it == h_.named.end() || !it->second.ptr) return {false, "no named variable " + c.name};
                const NamedVariable& v = it->second;
                double value = 0;
                switch (v.type) {
                    case TYPE_FLOAT64: value = *static_cast<const double*>(v.ptr); break;
                    case TYPE_UINT32: value = *static_cast<const uint32_t*>(v.ptr); break;
                    case TYPE_INT32:
                    case TYPE_NAMED_INT32: value = *static_cast<const int32_t*>(v.ptr); break;
                    default: break;
                }
                return number(c, value);
            }
            case K::sound_started:
            case K::sound_not_started: {
                const auto& all = sound::events();
                bool started = false;
                for (size_t i = std::min(marks_[c.since].sounds, all.size()); i < all.size() && !started; ++i)
                    started = all[i].kind == sound::SoundEvent::start && sound_matches(all[i].path, c.name);
                return {started == (c.kind == K::sound_started), started ? "started" : "not started"};
            }
            case K::sound_playing:
            case K::sound_stopped: {
                bool playing = false;
                for (const sound::PlayingSound& p : sound::playing_sounds()) playing |= sound_matches(p.path, c.name);
                return {playing == (c.kind == K::sound_playing), playing ? "playing" : "not playing"};
            }
            case K::event_sent:
            case K::event_not_sent: {
                int n = 0;
                std::string values;
                for (size_t i = marks_[c.since].events; i < h_.events.size(); ++i) {
                    const SentEvent& e = h_.events[i];
                    if (e.event != c.token) continue;
                    if (!c.event_value || e.value == *c.event_value) ++n;
                    if (values.size() < event_values_shown) {
                        if (!values.empty()) values += ',';
                        values += std::to_string(e.value);
                    }
                }
                const std::string got = n ? std::to_string(n) + " sent" : values.empty() ? "none sent" : "sent with " + values;
                return {(n > 0) == (c.kind == K::event_sent), got};
            }
            default: return element(c);
        }
    }

    Outcome number(const Condition& c, double got) {
        return {compare(c.op, got, c.value, c.tolerance), number_text(got)};
    }

    Outcome element(const Condition& c) {
        using K = Condition::Kind;
        const Placement* p = find_gauge(h_, c.element.gauge);
        ELEMENT_HEADER* e = p ? element_at(root_of(*p), c.element.index) : nullptr;
        if (!e) return {false, "no such element"};
        const DrawItem* d = drawn(*p, c.element.index);
        switch (c.kind) {
            case K::shown:
            case K::hidden: {
                const bool hidden = (e->image_flags & IMAGE_HIDDEN) != 0;
                return {hidden == (c.kind == K::hidden), hidden ? "hidden" : "shown"};
            }
            case K::text: {
                if (!d) return {false, "nothing drawn"};
                const std::string shown(p->draw.text_of(*d));
                return {c.text == shown, "\"" + shown + "\""};
            }
            case K::needle:
            case K::angle: {
                const auto* n = as<ELEMENT_NEEDLE>(e, ELEMENT_TYPE_NEEDLE);
                if (!n) return {false, "not a needle"};
                return number(c, c.kind == K::needle ? n->value : n->angle);
            }
            case K::icon: {
                const auto* i = as<ELEMENT_ICON>(e, ELEMENT_TYPE_ICON);
                if (!i) return {false, "not an icon"};
                return number(c, i->state);
            }
            case K::image_x:
            case K::image_y: {
                const auto* m = as<ELEMENT_MOVING_IMAGE>(e, ELEMENT_TYPE_MOVING_IMAGE);
                if (!m) return {false, "not a moving image"};
                return number(c, c.kind == K::image_x ? m->x.value : m->y.value);
            }
            case K::slider_x:
            case K::slider_y: {
                if (e->element_type != ELEMENT_TYPE_SLIDER) return {false, "not a slider"};
                if (!d) return {false, "nothing drawn"};
                return number(c, c.kind == K::slider_x ? d->offset_x : d->offset_y);
            }
            default: return {false, "?"};
        }
    }

    Host& h_;
    const Scenario& s_;
    const Options& o_;
    Report report_;
    std::map<std::string, Mark> marks_;
    std::vector<Ramp> ramps_;
    double done_ = 0;
};

}  // namespace

std::string panel_file(const Scenario& s, const std::string& default_panel) {
    if (s.panel.empty()) return default_panel;
    const std::filesystem::path p(s.panel);
    if (p.is_absolute()) return s.panel;
    return (std::filesystem::path(s.file).parent_path() / p).lexically_normal().string();
}

void set_up(Host& h, const Scenario& s, const std::string& panel, const std::string& gauge_dir) {
    if (s.placements.empty()) {
        h.load_panel(read_panel_config(panel), gauge_dir);
        return;
    }
    for (const WindowSetup& w : s.windows)
        h.add_window(w.ident, scenario_window_width, scenario_window_height, w.open);
    if (s.windows.empty()) h.add_window(scenario_window_ident, scenario_window_width, scenario_window_height, true);
    for (const GaugePlacement& g : s.placements) {
        size_t window = 0;
        for (size_t i = 0; i < h.windows.size(); ++i)
            if (h.windows[i].ident == g.window) window = i;
        try {
            if (!h.find_module(g.module)) h.load_module(gauge_dir + "/" + g.module + ".gau");
            h.place(g.module, g.gauge, window);
        } catch (const LoadError& e) {
            throw LoadError(s.file, g.line, e.what());
        }
    }
}

std::vector<Error> check(const Host& h, const Scenario& s) {
    std::vector<Error> errors;
    auto gauge = [&](int line, const std::string& name) {
        if (find_gauge(h, name)) return true;
        errors.push_back({s.file, line, "no gauge \"" + name + "\" on the panel"});
        return false;
    };
    for (const Step& st : s.steps) {
        if (st.kind == Step::Kind::click || st.kind == Step::Kind::press) gauge(st.line, st.gauge);
        if ((st.kind == Step::Kind::open || st.kind == Step::Kind::close) &&
            std::none_of(h.windows.begin(), h.windows.end(), [&](const Window& w) { return same_text(w.ident, st.name); }) &&
            std::none_of(std::begin(host_made_windows), std::end(host_made_windows),
                         [&](const char* w) { return same_text(st.name, w); }))
            errors.push_back({s.file, st.line, "no window \"" + st.name + "\" on the panel"});
        if (st.kind != Step::Kind::expect && st.kind != Step::Kind::until) continue;
        const Condition& c = st.condition;
        using K = Condition::Kind;
        if (c.kind == K::variable || c.kind == K::named || c.kind == K::sound_started ||
            c.kind == K::sound_not_started || c.kind == K::sound_playing ||
            c.kind == K::sound_stopped || c.kind == K::event_sent || c.kind == K::event_not_sent)
            continue;
        if (!gauge(st.line, c.element.gauge)) continue;
        const Placement* p = find_gauge(h, c.element.gauge);
        const uint32_t n = chain_length(root_of(*p));
        if (c.element.index >= n)
            errors.push_back({s.file, st.line,
                              "gauge \"" + c.element.gauge + "\" has elements 0 to " + std::to_string(n - 1) + ", not " +
                                  std::to_string(c.element.index)});
    }
    return errors;
}

Report run(Host& h, const Scenario& s, const Options& options) { return Run(h, s, options).go(); }

void print_table(std::ostream& out, const Report& r) {
    size_t width = 10;
    for (const CheckpointRow& row : r.checkpoints) width = std::max(width, row.name.size());
    out << std::left << std::setw(static_cast<int>(width)) << "checkpoint" << "  " << std::right << std::setw(8)
        << "time" << "  " << std::setw(6) << "passed" << "  " << std::setw(6) << "failed" << "  result\n";
    for (const CheckpointRow& row : r.checkpoints) {
        char time[32];
        std::snprintf(time, sizeof time, "%.1fs", static_cast<double>(row.frame) / frames_per_second);
        out << std::left << std::setw(static_cast<int>(width)) << row.name << "  " << std::right << std::setw(8) << time
            << "  " << std::setw(6) << row.passed << "  " << std::setw(6) << row.failed << "  "
            << (row.failed ? "FAIL" : "pass") << "\n";
    }
    out << r.passed << " expectations passed, " << r.failed << " failed; " << r.frames << " frames ("
        << number_text(static_cast<double>(r.frames) / frames_per_second) << " s simulated)\n";
}

}  // namespace host::scenario
