/*
 * Recognises audio buffers by their content: name_new_buffers walks the shared event record from
 * where it last stopped and compares a newly filled or started buffer with the loaded files until
 * one matches. The match is kept in names_, where name looks it up without reading anything, so it
 * answers null for a buffer until such a pass has matched it.
 */
#include "host/scenario/apu_sounds.h"

#include "host/sound/audio_buffers.h"

namespace host::scenario {

std::string default_apu_sound_dir() {
#if defined(PANEL_APU_SOUND_DIR)
    return PANEL_APU_SOUND_DIR;
#else
    return "assets/sounds/apu";
#endif
}

ApuSounds::ApuSounds(std::string dir) : dir_(std::move(dir)) {}

const std::vector<std::pair<std::string, sound::Pcm>>& ApuSounds::sounds() {
    if (!loaded_) {
        // Set before the reading, so files that fail to load are not tried again.
        loaded_ = true;
        for (const char* n : apu_sound_names) {
            sound::Pcm pcm;
            std::string error;
            if (sound::read_wav_file(path(n), pcm, error)) pcm_.emplace_back(n, std::move(pcm));
        }
    }
    return pcm_;
}

void ApuSounds::name_new_buffers() {
    const std::vector<sound::BufferEvent>& all = sound::buffer_events();
    if (events_seen_ > all.size()) events_seen_ = 0;  // the record was cleared
    for (; events_seen_ < all.size(); ++events_seen_) {
        const sound::BufferEvent& e = all[events_seen_];
        if (e.kind != sound::BufferEvent::fill && e.kind != sound::BufferEvent::start) continue;
        if (names_.count(e.buffer)) continue;
        for (const auto& [n, pcm] : sounds())
            if (sound::buffer_holds(e.buffer, pcm)) {
                names_[e.buffer] = n;
                break;
            }
    }
}

const std::string* ApuSounds::name(uint32_t buffer) const {
    auto it = names_.find(buffer);
    return it == names_.end() ? nullptr : &it->second;
}

}  // namespace host::scenario
