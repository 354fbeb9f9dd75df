// The WAV reader on good files and on every kind of broken one.
#include <gtest/gtest.h>

#include "host/sound/wav.h"
#include "tests/sound/wav_builder.h"

namespace {

using namespace sound_test;
using host::sound::Pcm;
using host::sound::parse_wav;

// Feeds byte images made by the WAV builder to parse_wav and checks both outcomes. A good image
// must give the expected rate, channel count and 16-bit samples; a broken one must return false,
// explain why and leave the result empty. The cases are tables of Good and Bad rows, each run as a
// test of its own, so a new case needs only a new row. The last tests go through real files: the
// reader's error for a missing path, and a WavOut that is opened, written, closed and then read
// back.
const Bytes fmt_mono16 = chunk("fmt ", fmt_body(1, 1, 22050, 16));
// Eight bytes of data, which make four mono frames or two stereo ones, so the rows for both
// layouts share it. The negative values and -32768 show that the sign survives the two-byte
// little-endian form.
const Bytes four_samples = chunk("data", samples16({1, -2, 3000, -32768}));

struct Good {
    const char* what;
    Bytes file;
    uint32_t rate;
    uint16_t channels;
    std::vector<int16_t> samples;
};

// GoogleTest calls this to show the parameter; without it a failure would dump the raw bytes of
// the struct.
void PrintTo(const Good& g, std::ostream* os) { *os << g.what; }

class GoodWav : public ::testing::TestWithParam<Good> {};

TEST_P(GoodWav, DecodesToSixteenBitSamples) {
    const Good& g = GetParam();
    Pcm pcm;
    std::string error;
    ASSERT_TRUE(parse_wav(g.file.data(), g.file.size(), pcm, error)) << error;
    EXPECT_EQ(pcm.rate, g.rate);
    EXPECT_EQ(pcm.channels, g.channels);
    EXPECT_EQ(pcm.samples, g.samples);
}

Bytes bytes8(std::initializer_list<uint8_t> v) { return Bytes(v); }

// Some expected values need working out. An 8-bit sample becomes (value - 128) * 256, so 0 gives
// -32768 and 255 gives 32512. Three 16-bit values in stereo are 6 bytes with 4 to a frame, so 7 is
// dropped. In the last row the pad byte is removed and the RIFF size lowered by one to match; of
// the three data bytes, 0x10 and 0x20 make 0x2010 and the third is half a sample.
INSTANTIATE_TEST_SUITE_P(
    WavFiles, GoodWav,
    ::testing::Values(
        Good{"mono 16", riff({fmt_mono16, four_samples}), 22050, 1, {1, -2, 3000, -32768}},
        Good{"stereo 16 at 44.1 kHz", riff({chunk("fmt ", fmt_body(1, 2, 44100, 16)), four_samples}), 44100, 2,
             {1, -2, 3000, -32768}},
        Good{"8 bit is unsigned around 128", riff({chunk("fmt ", fmt_body(1, 1, 8000, 8)), chunk("data", bytes8({0, 128, 255}))}),
             8000, 1, {-32768, 0, 32512}},
        Good{"other chunks before and between", riff({chunk("LIST", bytes8({1, 2, 3})), fmt_mono16, chunk("fact", bytes8({0, 0, 0, 0})), four_samples}),
             22050, 1, {1, -2, 3000, -32768}},
        Good{"data before fmt", riff({four_samples, fmt_mono16}), 22050, 1, {1, -2, 3000, -32768}},
        Good{"fmt with an extension size", riff({chunk("fmt ", [] { Bytes b = fmt_body(1, 1, 11025, 16); put16(b, 0); return b; }()), four_samples}),
             11025, 1, {1, -2, 3000, -32768}},
        Good{"a trailing partial frame is dropped", riff({chunk("fmt ", fmt_body(1, 2, 22050, 16)), chunk("data", samples16({5, 6, 7}))}),
             22050, 2, {5, 6}},
        Good{"bytes after the RIFF chunk are ignored", [] { Bytes b = riff({fmt_mono16, four_samples}); b.insert(b.end(), {'j', 'u', 'n', 'k'}); return b; }(),
             22050, 1, {1, -2, 3000, -32768}},
        Good{"the last pad byte may be missing", [] { Bytes b = riff({fmt_mono16, chunk("data", bytes8({0x10, 0x20, 0x30}))}); b.pop_back(); b[4] -= 1; return b; }(),
             22050, 1, {0x2010}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "mono 16" becomes
        // "mono_16". Names must stay distinct after this change, or the suite cannot register
        // them.
        std::string n = info.param.what;
        for (char& c : n) if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

struct Bad {
    const char* what;
    Bytes file;
    const char* says;  // a part of the message
};

void PrintTo(const Bad& b, std::ostream* os) { *os << b.what; }

class BadWav : public ::testing::TestWithParam<Bad> {};

TEST_P(BadWav, FailsCleanlyWithAReason) {
    const Bad& b = GetParam();
    Pcm pcm;
    // Old samples are put in first, so the test shows that a failed parse empties the result
    // instead of leaving what the caller had.
    pcm.samples = {1, 2, 3};
    std::string error;
    EXPECT_FALSE(parse_wav(b.file.data(), b.file.size(), pcm, error));
    EXPECT_NE(error.find(b.says), std::string::npos) << error;
    EXPECT_TRUE(pcm.samples.empty());
    // Rows such as "no data" hold a valid fmt chunk with one channel; even then the count must not
    // be left in the result.
    EXPECT_EQ(pcm.channels, 0);
}

// Takes its own copy, so the image passed in stays whole. A keep above the size would add zeros
// instead of cutting.
Bytes truncated(Bytes b, size_t keep) {
    b.resize(keep);
    return b;
}

// Each row breaks one thing, and the text must occur in the message, so a file refused for another
// reason fails the test. The sizes near 4 GiB test the bounds arithmetic: 0xFFFFFFF8 plus an
// 8-byte chunk header wraps to 0 in 32 bits. The builder takes claimed sizes as 64-bit numbers, so
// 0xFFFFFFFF is not mistaken for its default of -1. The whole image is 52 bytes, so keeping 40
// cuts into the data chunk.
INSTANTIATE_TEST_SUITE_P(
    WavFiles, BadWav,
    ::testing::Values(
        Bad{"empty", {}, "too short"},
        Bad{"eleven bytes", truncated(riff({}), 11), "too short"},
        Bad{"not RIFF", [] { Bytes b = riff({fmt_mono16, four_samples}); b[0] = 'X'; return b; }(), "not a RIFF"},
        Bad{"not WAVE", [] { Bytes b = riff({fmt_mono16, four_samples}); b[8] = 'A'; return b; }(), "not a RIFF"},
        Bad{"truncated file", truncated(riff({fmt_mono16, four_samples}), 40), "truncated"},
        Bad{"RIFF size smaller than its header", riff({fmt_mono16, four_samples}, 0), "less than its own"},
        Bad{"RIFF size near 4 GiB", riff({fmt_mono16, four_samples}, 0xFFFFFFFF), "truncated"},
        Bad{"data size past the end", riff({fmt_mono16, chunk("data", samples16({1, 2}), 1000)}), "claims 1000"},
        Bad{"data size near 4 GiB", riff({fmt_mono16, chunk("data", samples16({1, 2}), 0xFFFFFFF8)}), "claims"},
        Bad{"fmt size past the end", riff({chunk("fmt ", fmt_body(1, 1, 22050, 16), 0xFFFFFFFF)}), "claims"},
        Bad{"fmt too small", riff({chunk("fmt ", Bytes(14, 1)), four_samples}), "needs 16"},
        Bad{"no fmt", riff({four_samples}), "no fmt"},
        Bad{"no data", riff({fmt_mono16}), "no data"},
        Bad{"second fmt", riff({fmt_mono16, fmt_mono16, four_samples}), "second fmt"},
        Bad{"second data", riff({fmt_mono16, four_samples, four_samples}), "second data"},
        Bad{"float samples", riff({chunk("fmt ", fmt_body(3, 1, 22050, 32)), four_samples}), "not PCM"},
        Bad{"extensible format", riff({chunk("fmt ", fmt_body(0xFFFE, 1, 22050, 16)), four_samples}), "not PCM"},
        Bad{"three channels", riff({chunk("fmt ", fmt_body(1, 3, 22050, 16)), four_samples}), "channels"},
        Bad{"no channels", riff({chunk("fmt ", fmt_body(1, 0, 22050, 16)), four_samples}), "channels"},
        Bad{"24 bit", riff({chunk("fmt ", fmt_body(1, 1, 22050, 24)), four_samples}), "bits"},
        Bad{"rate 0", riff({chunk("fmt ", fmt_body(1, 1, 0, 16)), four_samples}), "sample rate"},
        Bad{"block size wrong", riff({chunk("fmt ", fmt_body(1, 2, 22050, 16, 2)), four_samples}), "block size"},
        Bad{"block size 0", riff({chunk("fmt ", fmt_body(1, 1, 22050, 16, 0)), four_samples}), "block size"},
        Bad{"zero-length data", riff({fmt_mono16, chunk("data", {})}), "no samples"},
        Bad{"less than one frame", riff({chunk("fmt ", fmt_body(1, 2, 22050, 16)), chunk("data", samples16({1}))}), "no samples"}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (char& c : n) if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST(WavFile, ErrorsNameTheFile) {
    Pcm pcm;
    std::string error;
    EXPECT_FALSE(host::sound::read_wav_file("/nonexistent/x.wav", pcm, error));
    // The whole message is compared: the path, a colon, then the reason.
    EXPECT_EQ(error, "/nonexistent/x.wav: cannot open the file");
}

TEST(WavOut, WritesAFileTheReaderReadsBack) {
    const std::string path = ::testing::TempDir() + "wav_out_test.wav";
    host::sound::WavOut out;
    std::string error;
    ASSERT_TRUE(host::sound::open_wav_out(out, path, 44100, error)) << error;
    const int16_t first[] = {1, -1, 2, -2};
    const int16_t second[] = {32767, -32768};
    // The count is in stereo frames, not values: four values are 2 frames, and the two in the
    // second array are 1.
    host::sound::write_wav_out(out, first, 2);
    host::sound::write_wav_out(out, second, 1);
    ASSERT_TRUE(host::sound::close_wav_out(out, error)) << error;
    Pcm pcm;
    ASSERT_TRUE(host::sound::read_wav_file(path, pcm, error)) << error;
    EXPECT_EQ(pcm.rate, 44100u);
    EXPECT_EQ(pcm.channels, 2);
    EXPECT_EQ(pcm.samples, (std::vector<int16_t>{1, -1, 2, -2, 32767, -32768}));
}

TEST(WavOut, SoundLongerThanTheHeaderCanCountIsRefusedNotMiscounted) {
    const std::string path = ::testing::TempDir() + "wav_out_long_test.wav";
    host::sound::WavOut out;
    std::string error;
    ASSERT_TRUE(host::sound::open_wav_out(out, path, 44100, error)) << error;
    const int16_t frame[] = {1, -1, 2, -2};
    // As if the run had already written all but one of the frames a WAV file can count.
    out.frames = host::sound::max_wav_out_frames - 1;
    // This frame brings the count exactly to the limit, which is still allowed; the next one goes
    // over it, sets too_long and makes the close fail.
    host::sound::write_wav_out(out, frame, 1);
    EXPECT_FALSE(out.failed);
    host::sound::write_wav_out(out, frame, 1);
    EXPECT_TRUE(out.too_long);
    EXPECT_FALSE(host::sound::close_wav_out(out, error));
    EXPECT_NE(error.find("longer than a WAV file holds"), std::string::npos) << error;
}

}  // namespace
