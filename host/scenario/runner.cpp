/*
 * Plays the steps of a scenario against a Host and reports which expectations held. set_up fills
 * the host with windows and gauges, check compares the steps with what was placed, run hands both
 * to a Run object, and print_table writes out the resulting report. Run walks the steps by index,
 * so that a repeat can jump back, and moves simulated time forward in its frame method, which also
 * carries out ramps and the stop request. Conditions are judged from the host's recorded events,
 * the sound records and the drawn elements, counted from named marks. A failed expectation is
 * recorded and the run goes on.
 */
#include "host/scenario/runner.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <map>

#include "host/aircraft/sim_state.h"
#include "host/scenario/apu_sounds.h"
#include "host/runtime/elements.h"
#include "host/sound/audio_buffers.h"
#include "host/sound/sound_host.h"
#include "host/sound/wav.h"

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

// The size test comes first because this form of std::equal reads as many characters from b as a
// has. The casts to unsigned char are needed because tolower is undefined for negative char
// values.
bool same_text(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The n-th placement (from 1) of a gauge, by name, case-insensitively.
const Placement* find_gauge(const Host& h, const std::string& gauge, size_t* index = nullptr, uint32_t nth = 1) {
    // Counts only the placements whose name matches, since ++seen is reached after the name test.
    // With gauges A, B, A, asking for A with nth 2 gives index 2. An nth of 0 finds nothing.
    uint32_t seen = 0;
    for (size_t i = 0; i < h.placements.size(); ++i) {
        const char* name = h.placements[i].header->gauge_name;
        if (name && same_text(gauge, name) && ++seen == nth) {
            // The index is written only on success, so a caller must test the returned pointer
            // before using it.
            if (index) *index = i;
            return &h.placements[i];
        }
    }
    return nullptr;
}

// A gauge as a scenario names it: NAME, or NAME#N past the first placement.
std::string gauge_text(const std::string& gauge, uint32_t nth) {
    return nth == 1 ? gauge : gauge + "#" + std::to_string(nth);
}

// The first entry of the elements list is the root of the gauge's chain; a gauge without a list
// gives null.
ELEMENT_HEADER* root_of(const Placement& p) { return p.header->elements_list ? p.header->elements_list[0] : nullptr; }

// Ties an element's index to what was drawn for it. Null means that the draw list holds no item
// for that index, which callers report as "nothing drawn".
const DrawItem* drawn(const Placement& p, uint32_t index) {
    for (const DrawItem& d : p.draw)
        if (d.chain_index == index) return &d;
    return nullptr;
}

// A checked downcast by type tag: null for a null element or another type. The caller must pair T
// with the type constant that belongs to it, since the compiler cannot verify the cast.
template <class T>
const T* as(const ELEMENT_HEADER* e, uint32_t type) {
    return e && e->element_type == type ? reinterpret_cast<const T*>(e) : nullptr;
}

// A sound's path is the file of a sound-table entry ("Oskel_" + its file name + ".wav").
bool sound_matches(const std::string& path, const std::string& file_name) {
    const std::string file = sound::sound_name(path);
    // Cuts at the last dot. Without a dot rfind gives npos, and substr then keeps the whole name.
    const std::string stem = file.substr(0, file.rfind('.'));
    return same_text(stem, sound_file_prefix + file_name);
}

// A string matches a pattern in which * stands for any run of characters and ? for one.
bool pattern_matches(const std::string& text, const std::string& pattern) {
    // Walks both strings and remembers the last star, so that a later mismatch can return to it in
    // place of recursing. Letters compare with case. For text "12.5" and pattern "*5", the star
    // first takes nothing, then one more character per mismatch, until the 5 at index 3 matches.
    size_t t = 0, p = 0, star = std::string::npos, resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++t;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // The star is first taken to match an empty run; resume marks the text position where
            // the rest of the pattern is tried.
            star = p++;
            resume = t;
        } else if (star != std::string::npos) {
            // After a mismatch the star swallows one more character and the rest of the pattern
            // starts over behind it.
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The text is used up here, so the match holds only if no pattern is left; stars at the end
    // were skipped because they can stand for nothing.
    return p == pattern.size();
}

std::string number_text(double v) {
    // Six significant digits are for messages only: 1234567 is shown as 1.23457e+06. Two values
    // that differ further down therefore look the same in a failure text, though the comparison
    // used the full doubles.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

// The tolerance counts for eq and ne alone; the ordering comparisons are exact. With want 10 and
// tolerance 0.05, a value of 10.04 passes eq and fails ne. A NaN fails all six, ne included,
// because each comparison with it is false.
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

// Three record lengths taken at one moment. A condition that counts since a mark starts reading at
// these indexes, so what was recorded earlier is left out.
struct Mark {
    size_t events = 0;       // index into host.events
    size_t sounds = 0;       // index into the sound library's record
    size_t buffers = 0;      // index into the audio buffers' record
};

// A repeat being run: its step and the passes made.
struct Pass {
    // Index of the repeat step in the scenario's steps. The done count beside it is 0 during the
    // first pass.
    size_t repeat;
    uint64_t done;
};

// A straight-line change of one variable over a number of frames, counted from the frame where the
// ramp step ran. The frame count is at least 1, as it is used as a divisor.
struct Ramp {
    uint32_t token;
    double from, to;
    uint64_t start, frames;
};

// The result of a condition and the text that follows "got" in a message. When nothing could be
// observed, the text gives the reason instead of a value.
struct Outcome {
    bool ok;
    std::string got;
};

class Run {
public:
    // Host, scenario and options are kept as references, so they must outlive this object.
    Run(Host& h, const Scenario& s, const Options& o)
        : h_(h), s_(s), o_(o), apu_(o.apu_sound_dir.empty() ? default_apu_sound_dir() : o.apu_sound_dir) {
        report_.checkpoints.push_back({"(before the first checkpoint)", 0, 0, 0, 0});
        // The empty name is the mark for the start of the records, used by a condition whose since
        // is empty.
        marks_[""] = {};
    }

    Report go() {
        // Switched on ahead of the first step, so a setting step can still turn it off.
        h_.aircraft.flight_model = true;
        follow_elevator_trim();
        try {
            size_t i = 0;
            while (i < s_.steps.size()) {
                // The share of the steps reached, handed to the progress callback: step 3 of 12
                // gives 0.25. It falls back when a repeat starts another pass.
                done_ = static_cast<double>(i) / static_cast<double>(s_.steps.size());
                i = execute(i);
                // A step may leave new audio buffers without having passed through frame, so they
                // are named here before the next step's condition looks for them.
                name_new_buffers();
            }
            done_ = 1;
        } catch (const Stopped&) {
            // The results gathered so far are kept; the last checkpoint is still closed and the
            // report returned as after a full run.
            report_.stopped = true;
        }
        // Closes the last checkpoint, which has no later checkpoint step to do so. It must come
        // before the first row is erased, because the pictures are numbered by the count of rows.
        finish_checkpoint();
        // Drops the opening row when it counted nothing, but keeps it when it is the only one, so
        // the report has at least one row.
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
               k == Step::Kind::repair || k == Step::Kind::mark || k == Step::Kind::checkpoint ||
               k == Step::Kind::set_aircraft || k == Step::Kind::trim;
    }

    // Runs step i; the index of the step that comes next.
    size_t execute(size_t i) {
        const Step& st = s_.steps[i];
        // Called ahead of each step of another kind, not just the first, so start has to bear
        // repeated calls. A leading set or hold is thus in place before the host starts.
        if (!before_install(st.kind)) h_.start();
        switch (st.kind) {
            // The two ends of a loop choose the next index themselves. The end field of a repeat
            // step holds the index of its end step, and that of an end step the index of its
            // repeat.
            case Step::Kind::repeat: return begin_pass(i, true);
            case Step::Kind::end: return begin_pass(st.end, false);
            default: run_step(st); return i + 1;
        }
    }

    // Starts the next pass of the repeat at step r, or leaves it.
    size_t begin_pass(size_t r, bool entering) {
        // Entered from the repeat step and again from its end step. With count 3, a repeat at step
        // 4 and its end at step 7, done goes 0, 1, 2 and each time step 5 follows; at 3 the pass
        // is dropped and step 8 comes next. A count of 0 skips the body.
        const Step& st = s_.steps[r];
        // Nested repeats stack up, so the last entry belongs to the innermost one, which is the
        // one an end step closes.
        if (entering) passes_.push_back({r, 0});
        else ++passes_.back().done;
        const uint64_t done = passes_.back().done;
        if (st.on) {   // until a condition, at most count passes
            // The condition is tested before each pass and once more after the last. If it holds
            // on entry, the body does not run at all. Leaving records one result: passed if the
            // condition held, failed if the passes ran out.
            const Outcome o = evaluate(st.condition);
            if (o.ok || done >= st.count) {
                passes_.pop_back();
                record(st.line, o.ok,
                       "repeat until " + st.condition.source + ": not after " + std::to_string(st.count) +
                           " passes, got " + o.got);
                return st.end + 1;
            }
        } else if (done >= st.count) {
            passes_.pop_back();
            return st.end + 1;
        }
        return r + 1;
    }

    void run_step(const Step& st) {
        switch (st.kind) {
            case Step::Kind::at: {
                // The time counts from the start of the run, whereas an after step counts from the
                // current frame. A time already past is recorded as a failure, the loop then runs
                // no frames, and the scenario continues.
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
                // A plain set ends an earlier hold and ramp. A ramp left in the list would put its
                // own value back on the next frame.
                h_.aircraft.release(st.token);
                stop_ramp(st.token);
                h_.set_variable(st.token, st.value);
                break;
            case Step::Kind::set_aircraft:
                // Gross weight is the one token acted on here; another token changes nothing.
                if (st.token == AIRCRAFT_VAR_GROSS_WEIGHT) h_.aircraft.gross_weight_kg = st.value;
                break;
            case Step::Kind::set_named: {
                auto it = h_.named.find(st.name);
                // An entry without a pointer counts as not registered, since there is nowhere to
                // write. The name is looked up when the step runs; check does not cover it.
                if (it == h_.named.end() || !it->second.ptr)
                    return failure(st.line, "no named variable " + st.name + " is registered");
                write_named(it->second, st.value);
                break;
            }
            case Step::Kind::hold:
                h_.set_variable(st.token, st.value);
                h_.aircraft.hold(st.token, st.value);
                // Without this a running ramp would replace the held value on the next frame.
                stop_ramp(st.token);
                break;
            case Step::Kind::unhold:
                h_.aircraft.release(st.token);
                stop_ramp(st.token);
                break;
            case Step::Kind::ramp: {
                // Keeps the list to one ramp per variable; two would overwrite each other on each
                // frame.
                stop_ramp(st.token);
                // At least one frame, so that a ramp of 0 seconds reaches its target on the next
                // frame and the division by the frame count in frame stays defined.
                const uint64_t n = std::max<uint64_t>(1, frame_at(st.seconds));
                // Starts from the variable's present value. The step runs no frames itself: the
                // ramp advances during whatever later steps run frames.
                ramps_.push_back({st.token, h_.aircraft.get(st.token), st.value, h_.frame(), n});
                break;
            }
            case Step::Kind::event: h_.send_event(st.token, st.event_value); break;
            case Step::Kind::click:
            case Step::Kind::press: {
                size_t p = 0;
                // Fills p with the index into the placements, which is how the host's mouse calls
                // name a gauge.
                if (!find_gauge(h_, st.gauge, &p, st.placement))
                    return failure(st.line, "no gauge \"" + gauge_text(st.gauge, st.placement) + "\" on the panel");
                const MouseButton b = st.button == Button::left ? MouseButton::left : MouseButton::right;
                // Flags given by the step are passed on as they are, and the button is then not
                // used.
                if (st.flags && st.kind == Step::Kind::click)
                    h_.click_flags(p, {st.x, st.y}, *st.flags);
                else if (st.flags)
                    h_.mouse_press_flags(p, {st.x, st.y}, *st.flags);
                else if (st.kind == Step::Kind::click)
                    h_.click(p, {st.x, st.y}, b);
                else
                    h_.mouse_press(p, {st.x, st.y}, b);
                break;
            }
            case Step::Kind::drag: h_.mouse_move({st.x, st.y}); break;
            case Step::Kind::release: h_.mouse_release(); break;
            case Step::Kind::service:
            case Step::Kind::kill: {
                size_t p = 0;
                if (!find_gauge(h_, st.gauge, &p, st.placement))
                    return failure(st.line, "no gauge \"" + gauge_text(st.gauge, st.placement) + "\" on the panel");
                // A service step carries its service number in count.
                if (st.kind == Step::Kind::service)
                    h_.send_service(p, static_cast<int32_t>(st.count));
                else
                    h_.kill(p);
                break;
            }
            case Step::Kind::open:
            case Step::Kind::close: {
                Window* w = h_.window_named(st.name);
                if (!w) return failure(st.line, "no window \"" + st.name + "\"");
                // The pointer is turned into an index by subtraction, which holds only while
                // window_named returns an element of h_.windows.
                h_.set_window_open(static_cast<size_t>(w - h_.windows.data()), st.kind == Step::Kind::open);
                break;
            }
            case Step::Kind::setting: apply_setting(st.name, st.on); break;
            case Step::Kind::trim:
                // With on, the trim follows the variable again and its present value is published
                // at once; otherwise the internal trim is set to the step's value, with any
                // fraction cut off.
                if (st.on) {
                    follow_elevator_trim();
                    publish_elevator_trim(h_.aircraft.get(ELEVATOR_TRIM));
                } else {
                    set_internal_trim(static_cast<int16_t>(st.value));
                }
                break;
            case Step::Kind::fail: h_.set_failure(st.token, true); break;
            case Step::Kind::repair: h_.set_failure(st.token, false); break;
            case Step::Kind::snapshot: snapshot(st.line, st.name); break;
            case Step::Kind::checkpoint:
                // The earlier checkpoint must be closed before the new row is added, because
                // finish_checkpoint works on the last row.
                finish_checkpoint();
                report_.checkpoints.push_back({st.name, st.line, h_.frame(), 0, 0});
                // A checkpoint is also a mark under its own name, so conditions can count since
                // it. A later mark or checkpoint of the same name replaces this one.
                marks_[st.name] = here();
                break;
            case Step::Kind::mark: marks_[st.name] = here(); break;
            case Step::Kind::keep: {
                double v = 0;
                std::string why;
                // If nothing can be measured, a value kept earlier under this name stays as it
                // was.
                if (!measure(st.condition, v, why)) return failure(st.line, "cannot keep " + st.condition.source + ": " + why);
                kept_[st.name] = v;
                break;
            }
            case Step::Kind::expect: {
                const Outcome r = evaluate(st.condition);
                record(st.line, r.ok, "expected " + st.condition.source + ", got " + r.got);
                break;
            }
            case Step::Kind::until: {
                // The limit is an absolute frame. Starting at frame 100 with 10 frames allowed, it
                // is 110.
                const uint64_t limit = h_.frame() + (st.in_frames ? st.count : frame_at(st.seconds));
                // Tested before the first frame, so a condition that already holds costs no
                // simulated time. The test after the last allowed frame still counts.
                Outcome r = evaluate(st.condition);
                while (!r.ok && h_.frame() < limit) {
                    frame();
                    r = evaluate(st.condition);
                }
                const std::string within =
                    st.in_frames ? std::to_string(st.count) + " frames" : number_text(st.seconds) + "s";
                record(st.line, r.ok, "until " + st.condition.source + ": not within " + within + ", got " + r.got);
                break;
            }
            case Step::Kind::repeat:
            case Step::Kind::end: break;   // run by execute
        }
    }

    // Rounds to the nearest frame. Plain truncation would lose a frame when the product falls just
    // below a whole number.
    static uint64_t frame_at(double seconds) { return static_cast<uint64_t>(std::llround(seconds * frames_per_second)); }

    void wait_frames(uint64_t n) {
        for (uint64_t i = 0; i < n; ++i) frame();
    }

    // Thrown at a frame boundary when the caller asks the run to stop.
    struct Stopped {};

    void frame() {
        // Asked before any work on the frame, so a stop leaves no ramp or frame half done. Steps
        // that run no frames are not interrupted.
        if (o_.stop && o_.stop()) throw Stopped{};
        for (auto it = ramps_.begin(); it != ramps_.end();) {
            // Adds 1 because the value is for the frame about to run. A ramp from 0 to 8 over 4
            // frames that starts at frame 100 holds 2 then, and 4, 6 and 8 at frames 101 to 103.
            const uint64_t step = h_.frame() + 1 - it->start;
            const double share = std::min(1.0, static_cast<double>(step) / static_cast<double>(it->frames));
            const double v = it->from + (it->to - it->from) * share;
            h_.aircraft.hold(it->token, v);
            // At its end the ramp also sets the variable and leaves the list. The hold from the
            // line above is not released, so the target stays held until a set or unhold step.
            if (share >= 1) {
                h_.set_variable(it->token, v);
                it = ramps_.erase(it);
            } else {
                ++it;
            }
        }
        h_.run_frame();
        // New buffers need their names before the calling step evaluates its condition on this
        // frame.
        name_new_buffers();
        if (o_.progress) o_.progress(done_, h_.frame());
    }

    void stop_ramp(uint32_t token) {
        // Only forgets the ramp. The value it last held stays held until the caller releases or
        // replaces it.
        ramps_.erase(std::remove_if(ramps_.begin(), ramps_.end(), [&](const Ramp& r) { return r.token == token; }),
                     ramps_.end());
    }

    Mark here() const { return {h_.events.size(), sound::events().size(), sound::buffer_events().size()}; }

    static void write_named(NamedVariable& v, double value) {
        // The type decides what the pointer is written as; types not listed are left untouched.
        // The integer types drop the fraction, so 2.9 is stored as 2. The pointer must not be
        // null, which the set_named step checks first.
        switch (v.type) {
            case TYPE_FLOAT64: *static_cast<double*>(v.ptr) = value; break;
            case TYPE_UINT32: *static_cast<uint32_t*>(v.ptr) = static_cast<uint32_t>(value); break;
            case TYPE_INT32:
            case TYPE_NAMED_INT32: *static_cast<int32_t*>(v.ptr) = static_cast<int32_t>(value); break;
            default: break;
        }
    }

    void apply_setting(const std::string& name, bool on) {
        // Works on a copy of the current settings and stores it whole at the end, so settings that
        // are not named keep their values.
        SimSettings s = sim_settings();
        Aircraft& a = h_.aircraft;
        if (name == "sound") s.sound_on = on;
        if (name == "cockpit-sound") s.cockpit_sound_on = on;
        if (name == "muted") s.muted = on;
        if (name == "panel-unlit") s.panel_unlit = on;
        if (name == "sim-state") s.present = on;
        // Separate tests rather than an else chain, because "models" switches five of them
        // together. An unknown name changes nothing.
        if (name == "flight-model" || name == "models") a.flight_model = on;
        if (name == "engine-model" || name == "models") a.engine_model = on;
        if (name == "flap-travel" || name == "models") a.flap_travel = on;
        if (name == "clock" || name == "models") a.clock_running = on;
        if (name == "event-effects" || name == "models") a.event_effects = on;
        set_sim_settings(s);
    }

    void snapshot(int line, const std::string& name) {
        if (!o_.snapshot) return;
        std::string error;
        // A picture that cannot be written goes to the output errors, not the failures, so it does
        // not change the count of failed expectations.
        if (!o_.snapshot(name, error)) report_.output_errors.push_back({s_.file, line, "cannot write the snapshot " + name + ": " + error});
    }

    // The pictures of a checkpoint show the panel when its part of the flight ends.
    void finish_checkpoint() {
        // This reference stays valid through the snapshot call below, which may add an output
        // error but no checkpoint row.
        const CheckpointRow& row = report_.checkpoints.back();
        // The opening row stands for no checkpoint step and gets no picture.
        if (row.line == 0) return;
        std::string name;
        // Cut so that the picture's file name, with its prefix and window ident, stays a valid name.
        constexpr size_t longest_checkpoint_name = 120;
        // Letters, digits and hyphens stay and other bytes become underscores: "Engine start 1"
        // turns into "Engine_start_1".
        for (char c : row.name.substr(0, longest_checkpoint_name))
            name += std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '_';
        char prefix[16];
        // The opening row is still in the list here, so the first named checkpoint has two rows
        // and gets "01-". The number also keeps apart checkpoints whose names come out alike.
        std::snprintf(prefix, sizeof prefix, "%02zu-", report_.checkpoints.size() - 1);
        snapshot(row.line, prefix + name);
    }

    // The message is used only for a failure, so callers word it as one.
    void record(int line, bool ok, const std::string& message) {
        if (!ok) return failure(line, message);
        ++report_.checkpoints.back().passed;
        ++report_.passed;
    }

    void failure(int line, const std::string& message) {
        // Counted both in the current row and in the total. Steps that could not be carried out,
        // such as a click on a missing gauge, arrive here too and count as failed expectations.
        ++report_.checkpoints.back().failed;
        ++report_.failed;
        Error e{s_.file, line, message + " (at " + number_text(static_cast<double>(h_.frame()) / frames_per_second) + "s, frame " +
                                   std::to_string(h_.frame()) + ")"};
        if (o_.log) *o_.log << e.text() << "\n";
        report_.failures.push_back(e);
    }

    // The APU module's sounds: its audio buffers, named by the samples they hold.
    void name_new_buffers() { apu_.name_new_buffers(); }

    bool buffer_is(uint32_t buffer, const std::string& name) const {
        // A buffer that has no name yet matches no sound.
        const std::string* n = apu_.name(buffer);
        return n && same_text(*n, name);
    }

    // ---- conditions

    // The value a comparison's operand stands for; false when its kept value is missing.
    bool operand_value(const Operand& o, double& v, std::string& why) const {
        // The operand is a kept value plus an offset, or the offset alone when no name is given.
        // With 1000 kept and an offset of 50, the value to compare with is 1050.
        v = o.offset;
        if (o.kept.empty()) return true;
        auto it = kept_.find(o.kept);
        if (it == kept_.end()) {
            why = "nothing kept as " + o.kept + " yet";
            return false;
        }
        v += it->second;
        return true;
    }

    Outcome number(const Condition& c, double got) {
        const std::string text = number_text(got);
        // A condition without operands compares with its single value. With operands it is enough
        // that the comparison holds for one of them.
        if (c.operands.empty()) return {compare(c.op, got, c.value, c.tolerance), text};
        bool ok = false;
        for (const Operand& o : c.operands) {
            double want = 0;
            std::string why;
            // A missing kept value fails the whole condition, even if an earlier operand has
            // already matched.
            if (!operand_value(o, want, why)) return {false, text + " (" + why + ")"};
            ok |= compare(c.op, got, want, c.tolerance);
        }
        return {ok, text};
    }

    Outcome evaluate(const Condition& c) {
        using K = Condition::Kind;
        switch (c.kind) {
            case K::sound_started:
            case K::sound_not_started: {
                uint64_t n = 0;
                if (c.apu_sound) {
                    const auto& all = sound::buffer_events();
                    // Each comparison adds 0 or 1 to the count. The min covers a record that is
                    // shorter than the mark: nothing is counted then.
                    for (size_t i = std::min(marks_[c.since].buffers, all.size()); i < all.size(); ++i)
                        n += all[i].kind == sound::BufferEvent::start && buffer_is(all[i].buffer, c.sound_file);
                } else {
                    const auto& all = sound::events();
                    for (size_t i = std::min(marks_[c.since].sounds, all.size()); i < all.size(); ++i)
                        n += all[i].kind == sound::SoundEvent::start && sound_matches(all[i].path, c.sound_file);
                }
                const std::string got = n == 0 ? "not started" : n == 1 ? "started once" : "started " + std::to_string(n) + " times";
                // A required number of times must be met exactly: with 2 wanted, 3 starts fail.
                if (c.times) return {n == *c.times, got};
                return {(n > 0) == (c.kind == K::sound_started), n ? "started" : "not started"};
            }
            case K::marker_tone: {
                const std::string got = marker_tone_name(h_.marker_tone());
                return {got == c.name, got};
            }
            case K::sound_playing:
            case K::sound_stopped:
            case K::sound_looping: {
                // Several instances of one sound may be playing together; one that loops is enough
                // to call the sound looping.
                bool playing = false, looping = false;
                if (c.apu_sound) {
                    for (const sound::PlayingBuffer& b : sound::playing_buffers())
                        if (buffer_is(b.buffer, c.sound_file)) {
                            playing = true;
                            looping |= b.loop;
                        }
                } else {
                    for (const sound::PlayingSound& p : sound::playing_sounds())
                        if (sound_matches(p.path, c.sound_file)) {
                            playing = true;
                            looping |= p.loop;
                        }
                }
                const std::string got = looping ? "playing, looping" : playing ? "playing once" : "not playing";
                if (c.kind == K::sound_looping) return {looping, got};
                return {playing == (c.kind == K::sound_playing), playing ? "playing" : "not playing"};
            }
            case K::event_sent:
            case K::event_not_sent: {
                uint64_t n = 0;
                std::string values;
                // Starts at the mark; an index at the end of the events simply gives an empty
                // count.
                for (size_t i = marks_[c.since].events; i < h_.events.size(); ++i) {
                    const SentEvent& e = h_.events[i];
                    if (e.event != c.token) continue;
                    // Only sends with the wanted value are counted, but the list below takes the
                    // values of this event whatever they are, so that a failure can show what was
                    // sent instead.
                    if (!c.event_value || e.value == *c.event_value) ++n;
                    // The length is tested before a value is added, so the list may run a little
                    // past the limit but does not cut a number in half.
                    if (values.size() < event_values_shown) {
                        if (!values.empty()) values += ',';
                        values += std::to_string(e.value);
                    }
                }
                // If 4 was wanted and the event came with 3 and 5, the text reads "sent with 3,5".
                const std::string got = n ? std::to_string(n) + " sent" : values.empty() ? "none sent" : "sent with " + values;
                if (c.times) return {n == *c.times, got};
                return {(n > 0) == (c.kind == K::event_sent), got};
            }
            case K::event_before: {
                // SIZE_MAX means not found yet. Just the first matching send of each event since
                // the mark is kept, and both must have been sent: 12 and 15 pass, 15 and 12 fail,
                // and later repeats make no difference.
                size_t first = SIZE_MAX, second = SIZE_MAX;
                for (size_t i = marks_[c.since].events; i < h_.events.size(); ++i) {
                    const SentEvent& e = h_.events[i];
                    if (first == SIZE_MAX && e.event == c.token && (!c.event_value || e.value == *c.event_value)) first = i;
                    if (second == SIZE_MAX && e.event == c.other_token && (!c.other_value || e.value == *c.other_value))
                        second = i;
                }
                const std::string got = first == SIZE_MAX    ? c.name + " not sent"
                                        : second == SIZE_MAX ? c.other + " not sent"
                                        : first < second     ? c.name + " first"
                                                             : c.other + " first";
                return {first != SIZE_MAX && second != SIZE_MAX && first < second, got};
            }
            case K::shown:
            case K::hidden:
            case K::text:
            case K::text_starts:
            case K::text_matches: return element(c);
            default: {
                double v = 0;
                std::string why;
                // A value that cannot be measured makes the condition false with its reason, so an
                // until step simply tries again after the next frame.
                if (!measure(c, v, why)) return {false, why};
                return number(c, v);
            }
        }
    }

    // The element a condition names, once a frame has drawn it.
    ELEMENT_HEADER* element_of(const Condition& c, const Placement*& p, std::string& why) const {
        // Sets p for the caller as well, since the drawn items are kept with the placement and not
        // with the element.
        p = find_gauge(h_, c.element.gauge, nullptr, c.element.placement);
        ELEMENT_HEADER* e = p ? element_at(root_of(*p), c.element.index) : nullptr;
        if (!e) why = "no such element";
        else if (h_.frame() == 0) why = "not drawn yet";   // values come from the first frame's update and draw
        // Success is judged by why being empty, so callers must pass in an empty string.
        return why.empty() ? e : nullptr;
    }

    // The number a numeric condition or a keep observes; false (with why) when there is none.
    bool measure(const Condition& c, double& v, std::string& why) {
        using K = Condition::Kind;
        // These kinds need no gauge, so they return before an element is looked up and work even
        // at frame 0.
        switch (c.kind) {
            case K::variable: v = h_.aircraft.get(c.token); return true;
            case K::aircraft_variable: v = c.token == AIRCRAFT_VAR_GROSS_WEIGHT ? h_.aircraft.gross_weight_kg : 0; return true;
            case K::position: {
                const Navigation& n = h_.aircraft.navigation;
                // Names other than east, north and along give the distance to the right of the
                // runway.
                v = c.name == "east"    ? n.east_m
                    : c.name == "north" ? n.north_m
                    : c.name == "along" ? runway_along_m(h_.aircraft)
                                        : runway_right_m(h_.aircraft);
                return true;
            }
            case K::named: {
                auto it = h_.named.find(c.name);
                if (it == h_.named.end() || !it->second.ptr) {
                    why = "no named variable " + c.name;
                    return false;
                }
                const NamedVariable& n = it->second;
                switch (n.type) {
                    case TYPE_FLOAT64: v = *static_cast<const double*>(n.ptr); break;
                    case TYPE_UINT32: v = *static_cast<const uint32_t*>(n.ptr); break;
                    case TYPE_INT32:
                    case TYPE_NAMED_INT32: v = *static_cast<const int32_t*>(n.ptr); break;
                    // A variable of a type not listed reads as 0 and still counts as measured.
                    default: v = 0; break;
                }
                return true;
            }
            default: break;
        }
        const Placement* p = nullptr;
        ELEMENT_HEADER* e = element_of(c, p, why);
        if (!e) return false;
        switch (c.kind) {
            case K::needle:
            case K::angle: {
                const auto* n = as<ELEMENT_NEEDLE>(e, ELEMENT_TYPE_NEEDLE);
                // The comma sets the reason and then returns false in one statement; the same form
                // is used for the other types below.
                if (!n) return why = "not a needle", false;
                v = c.kind == K::needle ? n->value : n->angle;
                return true;
            }
            case K::icon: {
                const auto* i = as<ELEMENT_ICON>(e, ELEMENT_TYPE_ICON);
                if (!i) return why = "not an icon", false;
                v = i->state;
                return true;
            }
            case K::image_x:
            case K::image_y: {
                const auto* m = as<ELEMENT_MOVING_IMAGE>(e, ELEMENT_TYPE_MOVING_IMAGE);
                if (!m) return why = "not a moving image", false;
                v = c.kind == K::image_x ? m->x.value : m->y.value;
                return true;
            }
            case K::slider_x:
            case K::slider_y: {
                // A slider's position is read from its drawn item, unlike the kinds that read the
                // element itself, so it can fail with "nothing drawn" though the element exists.
                if (e->element_type != ELEMENT_TYPE_SLIDER) return why = "not a slider", false;
                const DrawItem* d = drawn(*p, c.element.index);
                if (!d) return why = "nothing drawn", false;
                v = c.kind == K::slider_x ? d->offset_x : d->offset_y;
                return true;
            }
            case K::sprite_x:
            case K::sprite_y:
            case K::sprite_rotation: {
                const auto* s = as<ELEMENT_SPRITE>(e, ELEMENT_TYPE_SPRITE);
                if (!s) return why = "not a sprite", false;
                v = c.kind == K::sprite_x ? s->x.value : c.kind == K::sprite_y ? s->y.value : s->rotation.value;
                return true;
            }
            default: return why = "?", false;
        }
    }

    Outcome element(const Condition& c) {
        using K = Condition::Kind;
        const Placement* p = nullptr;
        std::string why;
        ELEMENT_HEADER* e = element_of(c, p, why);
        if (!e) return {false, why};
        if (c.kind == K::shown || c.kind == K::hidden) {
            // Answered from the element's own flag before the drawn item is asked for, so a hidden
            // element with no drawn item still gets an answer.
            const bool hidden = (e->image_flags & IMAGE_HIDDEN) != 0;
            return {hidden == (c.kind == K::hidden), hidden ? "hidden" : "shown"};
        }
        const DrawItem* d = drawn(*p, c.element.index);
        // Without a drawn item a text condition fails, even one that asks for an empty text.
        if (!d) return {false, "nothing drawn"};
        const std::string shown(p->draw.text_of(*d));
        // Compared with case. For text_starts, compare uses at most the characters that are there,
        // so a shown "12" does not start with "123".
        const bool ok = c.kind == K::text          ? c.text == shown
                        : c.kind == K::text_starts ? shown.compare(0, c.text.size(), c.text) == 0
                                                   : pattern_matches(shown, c.text);
        return {ok, "\"" + shown + "\""};
    }

    Host& h_;
    const Scenario& s_;
    const Options& o_;
    Report report_;
    // Event and sound positions by mark or checkpoint name. Looking up an unknown name adds a mark
    // of zeros, which counts from the start.
    std::map<std::string, Mark> marks_;
    // Numbers stored by keep steps, which later conditions use as operands.
    std::map<std::string, double> kept_;
    std::vector<Ramp> ramps_;
    // The repeats now open, outermost first.
    std::vector<Pass> passes_;
    ApuSounds apu_;
    double done_ = 0;
};

}  // namespace

namespace {
std::string beside_scenario(const Scenario& s, const std::string& file) {
    // A relative path is taken from the scenario's folder, not the working directory:
    // "../panels/p.cfg" named in "flights/a.txt" gives "panels/p.cfg". The path is simplified as
    // text, without looking at the disk.
    const std::filesystem::path p(file);
    if (p.is_absolute()) return file;
    return (std::filesystem::path(s.file).parent_path() / p).lexically_normal().string();
}
}  // namespace

std::string panel_file(const Scenario& s, const std::string& default_panel) {
    // The default is returned as given; only a path written in the scenario is resolved against
    // its folder.
    return s.panel.empty() ? default_panel : beside_scenario(s, s.panel);
}

std::string world_file(const Scenario& s, const std::string& default_world) {
    return s.world.empty() ? default_world : beside_scenario(s, s.world);
}

void set_up(Host& h, const Scenario& s, const std::string& panel, const std::string& gauge_dir) {
    // A scenario that places no gauges takes the whole panel from the panel file, and its own
    // window list is then not used. With placements, the panel file is not read.
    if (s.placements.empty()) {
        h.load_panel(read_panel_config(panel), gauge_dir);
        return;
    }
    for (const WindowSetup& w : s.windows)
        h.add_window(w.ident, scenario_window_width, scenario_window_height, w.open);
    // Gauges need a window to go into, so a scenario that names none gets one that is open.
    if (s.windows.empty()) h.add_window(scenario_window_ident, scenario_window_width, scenario_window_height, true);
    for (const GaugePlacement& g : s.placements) {
        // Stays 0 when no window has the gauge's ident, which puts the gauge into the first
        // window. Idents are compared exactly here.
        size_t window = 0;
        for (size_t i = 0; i < h.windows.size(); ++i)
            if (h.windows[i].ident == g.window) window = i;
        try {
            // A module is loaded for the first gauge that needs it and reused for later ones.
            if (!h.find_module(g.module)) h.load_module(gauge_dir + "/" + g.module + ".gau");
            h.place(g.module, g.gauge, window);
        } catch (const LoadError& e) {
            // Thrown anew with the scenario's file and line, so that the message points to the
            // placement that asked for the module or gauge.
            throw LoadError(s.file, g.line, e.what());
        }
    }
}

std::vector<Error> check(const Host& h, const Scenario& s) {
    // Gathers errors over the whole scenario instead of ending at the first. It reads the host's
    // placements and windows, so the host must have been set up before.
    std::vector<Error> errors;
    // Reports a missing gauge and returns false, so that the caller can skip tests that need the
    // gauge.
    auto gauge = [&](int line, const std::string& name, uint32_t nth) {
        if (find_gauge(h, name, nullptr, nth)) return true;
        errors.push_back({s.file, line, "no gauge \"" + gauge_text(name, nth) + "\" on the panel"});
        return false;
    };
    for (const Step& st : s.steps) {
        if (st.kind == Step::Kind::click || st.kind == Step::Kind::press || st.kind == Step::Kind::service ||
            st.kind == Step::Kind::kill)
            gauge(st.line, st.gauge, st.placement);
        // Windows that the host makes itself are accepted by name, as they may not exist yet when
        // the check is made. Case does not matter here.
        if ((st.kind == Step::Kind::open || st.kind == Step::Kind::close) &&
            std::none_of(h.windows.begin(), h.windows.end(), [&](const Window& w) { return same_text(w.ident, st.name); }) &&
            std::none_of(std::begin(host_made_windows), std::end(host_made_windows),
                         [&](const char* w) { return same_text(st.name, w); }))
            errors.push_back({s.file, st.line, "no window \"" + st.name + "\" on the panel"});
        // Only these kinds of step evaluate their condition; a repeat does so just when it has one
        // to wait for.
        if (st.kind != Step::Kind::expect && st.kind != Step::Kind::until && st.kind != Step::Kind::keep &&
            !(st.kind == Step::Kind::repeat && st.on))
            continue;
        const Condition& c = st.condition;
        if (c.element.gauge.empty()) continue;   // not a condition on an element
        if (!gauge(st.line, c.element.gauge, c.element.placement)) continue;
        const Placement* p = find_gauge(h, c.element.gauge, nullptr, c.element.placement);
        const uint32_t n = chain_length(root_of(*p));
        // Indexes start at 0, so a gauge with 5 elements accepts 0 to 4, and 5 is reported.
        if (c.element.index >= n)
            errors.push_back({s.file, st.line,
                              "gauge \"" + gauge_text(c.element.gauge, c.element.placement) + "\" has elements 0 to " +
                                  std::to_string(n - 1) + ", not " + std::to_string(c.element.index)});
    }
    return errors;
}

// The Run object lives for this call only; the host keeps the state the scenario left it in.
Report run(Host& h, const Scenario& s, const Options& options) { return Run(h, s, options).go(); }

void print_table(std::ostream& out, const Report& r) {
    // The length of the heading "checkpoint", so the column is no narrower than its title and
    // grows with the longest name.
    size_t width = 10;
    for (const CheckpointRow& row : r.checkpoints) width = std::max(width, row.name.size());
    out << std::left << std::setw(static_cast<int>(width)) << "checkpoint" << "  " << std::right << std::setw(8)
        << "time" << "  " << std::setw(6) << "passed" << "  " << std::setw(6) << "failed" << "  result\n";
    for (const CheckpointRow& row : r.checkpoints) {
        // The time is the one at which the checkpoint began, not when it ended.
        char time[32];
        std::snprintf(time, sizeof time, "%.1fs", static_cast<double>(row.frame) / frames_per_second);
        // The width applies to the next output only, while left and right persist, so both are
        // given anew for each row.
        out << std::left << std::setw(static_cast<int>(width)) << row.name << "  " << std::right << std::setw(8) << time
            << "  " << std::setw(6) << row.passed << "  " << std::setw(6) << row.failed << "  "
            << (row.failed ? "FAIL" : "pass") << "\n";
    }
    out << r.passed << " expectations passed, " << r.failed << " failed; " << r.frames << " frames ("
        << number_text(static_cast<double>(r.frames) / frames_per_second) << " s simulated)\n";
}

}  // namespace host::scenario
