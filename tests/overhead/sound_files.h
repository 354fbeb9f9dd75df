// Gives gauge tests sound files to load: a short WAV for each named sound in
// a private folder that the sound library reads from, and a count of how
// often each sound started.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "host/sound/sound_host.h"
#include "vexal/frame/sounds.h"

namespace sound_files {

class Folder {
public:
    // Call before the gauges are installed: they load their sounds then.
    explicit Folder(std::initializer_list<vexal::Sound> entries) {
        root_ = std::filesystem::temp_directory_path() / ("gauge_sounds_" + std::to_string(::getpid()));
        for (vexal::Sound s : entries) write_wav(root_ / relative(vexal::sounds[s].path));
        host::sound::set_root(root_.string());
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

private:
    static std::string relative(std::string path) {
        std::replace(path.begin(), path.end(), '\\', '/');
        return path;
    }

    // 16-bit mono, a few milliseconds: it ends within the frame it starts in.
    static void write_wav(const std::filesystem::path& file) {
        std::filesystem::create_directories(file.parent_path());
        constexpr uint32_t rate = 22050;
        constexpr uint32_t samples = 32;
        constexpr uint32_t data_bytes = samples * 2;
        std::ofstream out(file, std::ios::binary);
        auto put = [&out](uint32_t v, int bytes) {
            for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
        };
        out.write("RIFF", 4);
        put(36 + data_bytes, 4);
        out.write("WAVEfmt ", 8);
        put(16, 4);
        put(1, 2);  // PCM
        put(1, 2);  // mono
        put(rate, 4);
        put(rate * 2, 4);
        put(2, 2);
        put(16, 2);
        out.write("data", 4);
        put(data_bytes, 4);
        for (uint32_t i = 0; i < samples; ++i) put(i % 2 ? 0x1000 : 0xF000, 2);
    }

    std::filesystem::path root_;
};

// Times the sound started playing since the program began.
inline int starts(vexal::Sound s) {
    int n = 0;
    for (const host::sound::SoundEvent& e : host::sound::events())
        n += e.kind == host::sound::SoundEvent::start && e.path == vexal::sounds[s].path;
    return n;
}

}  // namespace sound_files
