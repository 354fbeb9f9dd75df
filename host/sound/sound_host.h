// The host's side of the sound library: where sound files are found, and a
// record of what the plug-ins played.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host::sound {

// The folder that sound paths are relative to (the simulator's root folder).
void set_root(const std::string& folder);

struct SoundEvent {
    enum Kind { load, play, stop, unload } kind;
    uint32_t id;
    std::string path;   // the path as the plug-in gave it
    bool loop;
};

// Every operation that took effect, in order.
const std::vector<SoundEvent>& events();

// Whether a sound with this path (as the plug-in gives it) is playing now.
bool playing(const std::string& path);

// Forgets every loaded sound and the record.
void reset();

}  // namespace host::sound
