// The sound library the main module imports: sounds are WAV files under the
// host's simulator root; each load gets a new identifier and a voice on the
// cockpit mixer.
#define SOUND_LIBRARY_BUILD
#include "sim/sound_library.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

#include "host/sound/sound_host.h"

#if !defined(SOUND_DEFAULT_ROOT)
#define SOUND_DEFAULT_ROOT "."
#endif

namespace host::sound {

namespace {

struct Loaded {
    std::string path;   // as the plug-in gave it
    VoiceId voice = 0;
};

struct Library {
    std::string root = SOUND_DEFAULT_ROOT;
    uint32_t next_id = 1;
    std::map<uint32_t, Loaded> sounds;
    Mixer mixer;
    std::vector<SoundEvent> events;
    std::function<void(const SoundEvent&)> listener;
    std::vector<VoiceId> ended;          // scratch for advance
};

Library& library() {
    static Library l;
    return l;
}

// tolower is undefined for negative values other than EOF, hence the cast through unsigned char.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool same_ignoring_case(const std::string& a, const std::string& b) {
    // The length test comes first because std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

void record(SoundEvent e) {
    Library& l = library();
    l.events.push_back(std::move(e));
    if (l.listener) l.listener(l.events.back());
}

Loaded* find(uint32_t id) {
    auto it = library().sounds.find(id);
    return it == library().sounds.end() ? nullptr : &it->second;
}

}  // namespace

void set_root(const std::string& folder) { library().root = folder; }
const std::string& root() { return library().root; }

std::string resolve_path(const char* path) {
    if (!path) return {};
    namespace fs = std::filesystem;
    fs::path at = library().root;
    std::error_code ec;
    const std::string all = path;
    // Walks the path one part at a time from the root: for Sound\Bell.wav it looks for Sound, then
    // for Bell.wav inside it. After the last part, begin is one past the size, which ends the
    // loop.
    for (size_t begin = 0; begin <= all.size();) {
        size_t end = all.find('\\', begin);
        if (end == std::string::npos) end = all.size();
        const std::string part = all.substr(begin, end - begin);
        begin = end + 1;
        if (part.empty() || part == ".") continue;
        // Appending a part that is absolute or names a drive would replace the folder reached so
        // far instead of extending it, and ".." would climb out of it.
        if (part == ".." || part.find('/') != std::string::npos || part.find(':') != std::string::npos) return {};
        if (fs::exists(at / part, ec)) {  // the exact spelling first
            at /= part;
            continue;
        }
        fs::path next;
        // Reached when no entry has the exact spelling. A folder that cannot be listed sets ec and
        // leaves `next` empty, so the path resolves to nothing.
        for (fs::directory_iterator it(at, ec), last; !ec && it != last; it.increment(ec))
            if (same_ignoring_case(it->path().filename().string(), part)) {
                next = it->path();
                break;
            }
        if (next.empty()) return {};
        at = next;
    }
    // A path that ends on a folder, as an empty one does at the root, names no sound file.
    return fs::is_regular_file(at, ec) ? at.string() : std::string{};
}

// With no backslash, find_last_of gives npos, and npos + 1 is 0, so the whole path is returned.
std::string sound_name(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

const char* kind_name(SoundEvent::Kind kind) {
    switch (kind) {
        case SoundEvent::load: return "load";
        case SoundEvent::load_failed: return "load_failed";
        case SoundEvent::play_failed: return "play_failed";
        case SoundEvent::start: return "start";
        case SoundEvent::stop: return "stop";
        case SoundEvent::end: return "end";
        case SoundEvent::unload: return "unload";
    }
    return "?";
}

const std::vector<SoundEvent>& events() { return library().events; }
void set_listener(std::function<void(const SoundEvent&)> listener) { library().listener = std::move(listener); }

std::vector<PlayingSound> playing_sounds() {
    std::vector<PlayingSound> out;
    const Library& l = library();
    for (const auto& [id, s] : l.sounds) {
        auto v = l.mixer.voices.find(s.voice);
        if (v != l.mixer.voices.end() && v->second.playing) out.push_back({id, s.path, v->second.loop});
    }
    return out;
}

bool playing(const std::string& name) {
    for (const PlayingSound& s : playing_sounds())
        if (same_ignoring_case(s.path, name) || same_ignoring_case(sound_name(s.path), name)) return true;
    return false;
}

Mixer& cockpit_mixer() { return library().mixer; }

void advance(int16_t* out, size_t frames) {
    Library& l = library();
    // render and skip append to this list, so the voices of the previous call must go first.
    l.ended.clear();
    if (out)
        render(l.mixer, out, frames, &l.ended);
    else
        skip(l.mixer, frames, &l.ended);
    // Voices are made in the order sounds are loaded: in voice order, ends come in the order of the sounds.
    std::sort(l.ended.begin(), l.ended.end());
    // The mixer also holds voices that are not loaded sounds, such as those of audio buffers; they
    // match no entry here and record no end.
    for (VoiceId voice : l.ended)
        for (const auto& [id, s] : l.sounds)
            if (s.voice == voice) record({SoundEvent::end, id, s.path, false, {}});
}

void drop(uint32_t id) {
    Library& l = library();
    auto it = l.sounds.find(id);
    if (it == l.sounds.end()) return;
    const bool was_playing = voice_playing(l.mixer, it->second.voice);
    remove_voice(l.mixer, it->second.voice);
    // Copied because the event needs the path after the entry is gone.
    const std::string path = it->second.path;
    l.sounds.erase(it);
    if (was_playing) record({SoundEvent::stop, id, path, false, "dropped"});
}

void reset() {
    Library& l = library();
    // Only the library's own voices go, since the mixer may hold others. The root, the listener
    // and next_id stay, so identifiers keep rising instead of starting again at 1.
    for (const auto& [id, s] : l.sounds) remove_voice(l.mixer, s.voice);
    l.sounds.clear();
    l.events.clear();
}

}  // namespace host::sound

using namespace host::sound;

SOUND_API int32_t SIM_CALL sound_load(uint32_t* id, const char* path) {
    // *id is written only when the load succeeds; a failed one leaves the caller's value alone.
    if (!id || !path) return 0;
    const std::string file = resolve_path(path);
    if (file.empty()) {
        record({SoundEvent::load_failed, 0, path, false, "no such file under " + root()});
        return 0;
    }
    Pcm pcm;
    std::string error;
    if (!read_wav_file(file, pcm, error)) {
        record({SoundEvent::load_failed, 0, path, false, error});
        return 0;
    }
    Library& l = library();
    const VoiceId voice = add_voice(l.mixer, std::move(pcm));
    if (voice == 0) return 0;
    *id = l.next_id++;
    l.sounds[*id] = Loaded{path, voice};
    record({SoundEvent::load, *id, path, false, {}});
    return 1;
}

SOUND_API int32_t SIM_CALL sound_play(uint32_t id, int32_t loop) {
    Library& l = library();
    const Loaded* s = find(id);
    if (!s) {
        record({SoundEvent::play_failed, id, {}, loop != 0, {}});
        return 0;
    }
    // A sound that plays continues: gauges call play on every frame while
    // their condition holds.
    const bool was_playing = voice_playing(l.mixer, s->voice);
    // Also runs for a sound already playing, so its loop flag follows the latest call although no
    // event is recorded. was_playing has to be read before this sets the playing flag.
    start_voice(l.mixer, s->voice, loop != 0);
    if (!was_playing) record({SoundEvent::start, id, s->path, loop != 0, {}});
    return 1;
}

SOUND_API int32_t SIM_CALL sound_is_playing(uint32_t id) {
    const Loaded* s = find(id);
    return s && voice_playing(library().mixer, s->voice);
}

SOUND_API int32_t SIM_CALL sound_stop(uint32_t id) {
    Library& l = library();
    const Loaded* s = find(id);
    if (!s) return 0;
    // Tested before stop_voice clears the playing flag, or no stop would be recorded.
    if (voice_playing(l.mixer, s->voice)) record({SoundEvent::stop, id, s->path, false, {}});
    stop_voice(l.mixer, s->voice);
    // stop_voice keeps the position; without the rewind the next play would resume partway
    // through.
    rewind_voice(l.mixer, s->voice);
    return 1;
}

SOUND_API int32_t SIM_CALL sound_unload(uint32_t* id) {
    if (!id) return 0;
    Library& l = library();
    auto it = l.sounds.find(*id);
    if (it == l.sounds.end()) return 0;
    if (voice_playing(l.mixer, it->second.voice)) record({SoundEvent::stop, *id, it->second.path, false, "unloaded"});
    remove_voice(l.mixer, it->second.voice);
    // Built before the entry is erased and *id is zeroed, since it copies from both. A sound that
    // was playing records a stop first, then this unload.
    const SoundEvent unloaded{SoundEvent::unload, *id, it->second.path, false, {}};
    l.sounds.erase(it);
    *id = 0;
    record(unloaded);
    return 1;
}
