// A simulator root of the test's own, with WAV files it writes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/sound/sound_host.h"
#include "tests/sound/wav_builder.h"

namespace sound_test {

class SoundRoot {
public:
    SoundRoot() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::path(::testing::TempDir()) / (std::string("sound_root_") + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        host::sound::set_root(folder_.string());
    }
    ~SoundRoot() {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    // Writes `bytes` at `relative` (forward slashes) under the root.
    void write(const std::string& relative, const Bytes& bytes) const {
        const auto path = folder_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void remove(const std::string& relative) const { std::filesystem::remove(folder_ / relative); }
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

// How many recorded events of `kind` there are from index `from` on.
inline int count_events(host::sound::SoundEvent::Kind kind, size_t from = 0) {
    int n = 0;
    const auto& e = host::sound::events();
    for (size_t i = from; i < e.size(); ++i) n += e[i].kind == kind;
    return n;
}

}  // namespace sound_test
