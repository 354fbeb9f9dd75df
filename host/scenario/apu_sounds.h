// The APU module's sounds as the host knows them: the module fills audio
// buffers from its own copies of these files, so a buffer is named by the
// file whose samples it holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/sound/wav.h"

namespace host::scenario {

// The names of the module's sounds, as scenarios and traces use them.
inline constexpr const char* apu_sound_names[] = {"APU_UP", "APU_CONST", "APU_DN", "DAMPROP", "GPUCRASH", "MASTER"};

// The repository's copies of the module's sound files.
std::string default_apu_sound_dir();

// Names audio buffers by the file of `dir` (NAME.wav) whose samples they
// hold. The files are read on first use; one that cannot be read names
// nothing.
class ApuSounds {
public:
    explicit ApuSounds(std::string dir = default_apu_sound_dir());

    // Names the buffers filled or started since the last call while they live.
    void name_new_buffers();
    // The sound a buffer was named after, or null.
    const std::string* name(uint32_t buffer) const;
    // The file of a sound named here.
    std::string path(const std::string& name) const { return dir_ + "/" + name + ".wav"; }

private:
    const std::vector<std::pair<std::string, sound::Pcm>>& sounds();

    std::string dir_;
    bool loaded_ = false;
    std::vector<std::pair<std::string, sound::Pcm>> pcm_;
    std::map<uint32_t, std::string> names_;
    size_t events_seen_ = 0;
};

}  // namespace host::scenario
