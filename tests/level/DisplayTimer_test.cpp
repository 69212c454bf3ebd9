// The mission timer's countdown for a mission time set from outside, and its two links.
#include <optional>

#include <gtest/gtest.h>

#include "level/DisplayTimer.h"
#include "platform/ui/text.h"
#include "support/play_scene.h"

namespace {

using level::DisplayTimer;

// Stands in for the first-person player's copy of its hit points, published under its name.
float playerHealthCopy = 0.0f;

class Timer : public ::testing::Test {
protected:
    Timer() {
        test::resetProcessWideState();
        if (const engine::SharedValue* real = engine::SharedValues::find(kCopy)) realCopy = *real;
        engine::SharedValues::add(kCopy, &playerHealthCopy);
        playerHealthCopy = 0.0f;
    }
    ~Timer() override {
        // The table is left as it was found: with the first-person player's own copy, or without
        // one.
        if (realCopy)
            engine::SharedValues::add(kCopy, *realCopy);
        else
            engine::SharedValues::remove(kCopy);
    }
    static constexpr const char* kCopy = "FPSPlayer.curr_health";
    std::optional<engine::SharedValue> realCopy;
    void build() {
        t.live(
            R"json({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Time", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "--:--"}]},
            {"name": "Panel", "components": [{"type": "DisplayTimer", "timer": "Canvas/Time",
              "ashgrove_link": "https://example.com/ashgrove", "velmora_link": "javascript:alert(1)"}]}]}]})json");
    }
    std::string shown() { return t.at("Canvas/Time").getComponent<engine::Text>()->text; }
    DisplayTimer& timer() { return *t.at("Canvas/Panel").getComponent<DisplayTimer>(); }
    test::TestEngine t;
};

TEST_F(Timer, WithNoTimeLeftTheFirstFrameRaisesGameOverAndKeepsTheText) {
    build();
    t.frames(1);
    EXPECT_TRUE(DisplayTimer::isGameOver);
    EXPECT_EQ(shown(), "--:--");
}

TEST_F(Timer, ATimeGivenFromOutsideCountsDownInWholeSecondsAndMinutes) {
    build();
    DisplayTimer::minutes = 1.0f;
    DisplayTimer::seconds = 1.0f;
    // The health copy of a first-person player decides too; give it one that is alive.
    playerHealthCopy = 100.0f;
    t.frames(1);
    EXPECT_FALSE(DisplayTimer::isGameOver);
    EXPECT_EQ(shown(), "1:0") << "the first step takes a second off at once";
    t.seconds(1.05);
    EXPECT_EQ(shown(), "0:59") << "at 0 seconds a minute goes";
    t.seconds(59.0);
    EXPECT_EQ(DisplayTimer::minutes, 0.0f);
    EXPECT_LE(DisplayTimer::seconds, 1.0f);
    t.seconds(1.5);
    EXPECT_TRUE(DisplayTimer::isGameOver) << "no time left";
}

TEST_F(Timer, AHealthCopyOfOneOrLessEndsTheMission) {
    build();
    DisplayTimer::minutes = 5.0f;
    playerHealthCopy = 1.0f;
    t.frames(1);
    EXPECT_TRUE(DisplayTimer::isGameOver);
    playerHealthCopy = 1.5f;
    DisplayTimer::isGameOver = false;
    t.frames(1);
    EXPECT_FALSE(DisplayTimer::isGameOver);
    EXPECT_EQ(shown(), "4:59");
}

TEST_F(Timer, TheLinksOpenThroughTheLinkOpenerWhichRefusesAnythingButWebLinks) {
    build();
    timer().Ashgrove();
    timer().Velmora();
    ASSERT_EQ(t.openedLinks.size(), 1u);
    EXPECT_EQ(t.openedLinks[0], "https://example.com/ashgrove");
}

}  // namespace
