// The sound library the main module imports: sounds are files under the
// host's simulator root, found case-insensitively with backslashes as
// separators; each load gets a new identifier.
#define SOUND_LIBRARY_BUILD
#include "sim/sound_library.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <sstream>

#include "host/sound/sound_host.h"

namespace host::sound {

namespace {

struct Loaded {
    std::string path;
    bool playing = false;
    bool loop = false;
};

struct Library {
    std::filesystem::path root = ".";
    uint32_t next_id = 1;
    std::map<uint32_t, Loaded> sounds;
    std::vector<SoundEvent> events;
};

Library& library() {
    static Library l;
    return l;
}

bool same_ignoring_case(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The file a plug-in's path names, or empty when there is none. Paths that
// climb out of the root are refused.
std::filesystem::path resolve(const char* path) {
    if (!path) return {};
    std::filesystem::path at = library().root;
    std::stringstream parts(path);
    std::string part;
    std::error_code ec;
    while (std::getline(parts, part, '\\')) {
        if (part.empty() || part == ".") continue;
        if (part == ".." || part.find('/') != std::string::npos) return {};
        std::filesystem::path next;
        for (const auto& entry : std::filesystem::directory_iterator(at, ec))
            if (same_ignoring_case(entry.path().filename().string(), part)) {
                next = entry.path();
                break;
            }
        if (next.empty()) return {};
        at = next;
    }
    return std::filesystem::is_regular_file(at, ec) ? at : std::filesystem::path{};
}

}  // namespace

void set_root(const std::string& folder) { library().root = folder; }
const std::vector<SoundEvent>& events() { return library().events; }

bool playing(const std::string& path) {
    for (const auto& [id, s] : library().sounds)
        if (s.playing && s.path == path) return true;
    return false;
}

void reset() {
    library().sounds.clear();
    library().events.clear();
}

}  // namespace host::sound

using namespace host::sound;

SOUND_API int32_t SIM_CALL sound_load(uint32_t* id, const char* path) {
    if (!id || resolve(path).empty()) return 0;
    Library& l = library();
    *id = l.next_id++;
    l.sounds[*id] = Loaded{path, false, false};
    l.events.push_back({SoundEvent::load, *id, path, false});
    return 1;
}

SOUND_API int32_t SIM_CALL sound_play(uint32_t id, int32_t loop) {
    Library& l = library();
    auto it = l.sounds.find(id);
    if (it == l.sounds.end()) return 0;
    it->second.playing = true;
    it->second.loop = loop != 0;
    l.events.push_back({SoundEvent::play, id, it->second.path, loop != 0});
    return 1;
}

SOUND_API int32_t SIM_CALL sound_is_playing(uint32_t id) {
    auto it = library().sounds.find(id);
    return it != library().sounds.end() && it->second.playing;
}

SOUND_API int32_t SIM_CALL sound_stop(uint32_t id) {
    Library& l = library();
    auto it = l.sounds.find(id);
    if (it == l.sounds.end()) return 0;
    it->second.playing = false;
    l.events.push_back({SoundEvent::stop, id, it->second.path, false});
    return 1;
}

SOUND_API int32_t SIM_CALL sound_unload(uint32_t* id) {
    if (!id) return 0;
    Library& l = library();
    auto it = l.sounds.find(*id);
    if (it == l.sounds.end()) return 0;
    l.events.push_back({SoundEvent::unload, *id, it->second.path, false});
    l.sounds.erase(it);
    return 1;
}
