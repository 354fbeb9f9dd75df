// What the live cockpit sends its pages: the first message whole, then only
// what each frame changed, and each file named once.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "host/render/art_files.h"
#include "host/runtime/host.h"
#include "host/web/messages.h"
#include "tests/fixtures/fixture_gauges.h"

namespace {

using nlohmann::json;

class Messages : public ::testing::Test {
protected:
    // The panel draws once before the first message, so hello holds filled draw lists. That
    // message also records in sent what the page now has, which is the baseline for the first
    // frame().
    Messages() {
        host.add_window("MAIN", 200, 100, true);
        host.add_window("SECOND", 100, 100, false);
        host.load_module(FIXTURE_GAUGES_PATH);
        gauge = host.place("fixture_gauges", "elements", 0);
        host.start();
        host.run_frame();
        hello = json::parse(host::web::hello_message(host, {}, sent, announce()));
    }

    host::web::AnnounceFile announce() {
        return [this](const host::web::ServedFile& f) { announced.push_back(f); };
    }
    // Each call compares against sent and updates it, so the same change shows up in one call
    // only.
    json frame(const std::vector<host::web::PageSound>& sounds = {}) {
        return json::parse(host::web::frame_message(host, sounds, sent, announce()));
    }

    host::Host host{host::read_art_sizes};
    size_t gauge = 0;
    host::web::SentState sent;
    std::vector<host::web::ServedFile> announced;
    json hello;
};

TEST_F(Messages, FirstMessageCarriesEveryDrawList) {
    ASSERT_EQ(hello["gauges"].size(), 1u);
    const json& draw = hello["gauges"][0]["draw"];
    ASSERT_EQ(draw.size(), host.placements[gauge].draw.items.size());
    for (size_t i = 0; i < draw.size(); ++i) {
        const host::DrawItem& d = host.placements[gauge].draw.items[i];
        EXPECT_EQ(draw[i]["t"], d.type);
        EXPECT_EQ(draw[i]["i"], d.chain_index);
        EXPECT_EQ(draw[i]["x"], d.at.x);
        if (d.type == ELEMENT_TYPE_NEEDLE) {
            // Angles travel rounded to four decimals: 0.123456 becomes 1234.56, then 1235, then
            // 0.1235.
            EXPECT_DOUBLE_EQ(draw[i]["a"].get<double>(), std::round(d.angle * 1e4) / 1e4);
            EXPECT_EQ(draw[i]["px"], d.pivot.x);
        }
        if (d.type == ELEMENT_TYPE_STRING) {
            EXPECT_EQ(draw[i]["s"], std::string(host.placements[gauge].draw.text_of(d)));
        }
    }
}

TEST_F(Messages, FrameCarriesOnlyWhatChanged) {
    // Indexing a missing key gives null, which also counts as empty, so this passes whether the
    // list is empty or left out.
    EXPECT_TRUE(frame()["gauges"].empty()) << "nothing ran since the first message";
    // Editing the draw list directly, without running a frame, leaves exactly one difference to
    // send.
    host.placements[gauge].draw.items[0].at.x += 1;
    const json changed = frame();
    ASSERT_EQ(changed["gauges"].size(), 1u);
    // In a frame a gauge is an array of placement index and draw items, not an object as in the
    // first message.
    EXPECT_EQ(changed["gauges"][0][0], gauge);
    EXPECT_EQ(changed["gauges"][0][1][0]["x"], host.placements[gauge].draw.items[0].at.x);
    EXPECT_TRUE(frame()["gauges"].empty()) << "sent once";
}

TEST_F(Messages, WindowChangesAreSentOnce) {
    // Window 1 starts closed in the fixture, so opening it is a real change.
    host.set_window_open(1, true);
    EXPECT_EQ(frame()["windows"], json::parse("[[1,true]]"));
    EXPECT_FALSE(frame().contains("windows"));
}

TEST_F(Messages, SoundFilesAreNamedAndAnnouncedOnce) {
    const json first = frame({{"start", 7, "/sounds/bell.wav", true}, {"stop", 3, "", false}});
    ASSERT_EQ(first["sounds"].size(), 2u);
    EXPECT_EQ(first["sounds"][0], json::parse(R"({"event":"start","id":7,"url":"/sound/0.wav","loop":true})"));
    // Comparing the whole object also proves that a stop carries no url or loop.
    EXPECT_EQ(first["sounds"][1], json::parse(R"({"event":"stop","id":3})"));
    // The bell keeps number 0 although its id differs, since sent outlives the call; the horn gets
    // the next number.
    const json again = frame({{"start", 8, "/sounds/bell.wav", false}, {"start", 9, "/sounds/horn.wav", false}});
    EXPECT_EQ(again["sounds"][0]["url"], "/sound/0.wav");
    EXPECT_EQ(again["sounds"][1]["url"], "/sound/1.wav");
    std::vector<std::string> sounds;
    for (const host::web::ServedFile& f : announced)
        if (f.content_type == "audio/wav") sounds.push_back(f.path);
    EXPECT_EQ(sounds, (std::vector<std::string>{"/sounds/bell.wav", "/sounds/horn.wav"}));
}

TEST_F(Messages, TextThatIsNotUtf8StillMakesAMessage) {
    // A lone 0xB0 is a UTF-8 continuation byte with nothing before it to continue, and the JSON
    // library by default throws when it writes such text.
    for (host::DrawItem& d : host.placements[gauge].draw.items)
        if (d.type == ELEMENT_TYPE_STRING && d.text_size > 0) host.placements[gauge].draw.text[d.text_begin] = '\xB0';
    EXPECT_NO_THROW(frame());
}

}  // namespace
