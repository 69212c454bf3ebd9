// The loading routine's variants: what each shows and when it lets the new scene in.
#include <gtest/gtest.h>

#include <algorithm>

#include "level/InGamelevleGreen.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "state/AsynchronousLoad.h"
#include "state/LevelLoader.h"
#include "support/play_scene.h"

namespace {

// Each ratio is scaled by 100 and rounded to a whole number, with ties going to the even
// neighbour: 0.125 is 12.5 and gives 12, while 0.135 is 13.5 and gives 14. Nothing is clamped, so
// 1 / 0.9 comes out as 111%.
TEST(PercentText, RoundsHalvesToEven) {
    struct Case {
        float ratio;
        const char* text;
    };
    for (const Case& c :
         {Case{0.5f, "50%"}, Case{0.0f, "0%"}, Case{1.0f, "100%"}, Case{0.125f, "12%"},
          Case{0.135f, "14%"}, Case{0.005f, "0%"}, Case{0.015f, "2%"}, Case{1.0f / 0.9f, "111%"}})
        EXPECT_EQ(state::percentText(c.ratio), c.text) << c.ratio;
}

class Loading : public test::PlayScene {
protected:
    // Runs frames until the scene changes, recording what the loading screen showed each frame.
    std::vector<std::pair<float, std::string>> watch(const std::string& bar,
                                                     const std::string& text) {
        const std::string before = t->scenes().activeSceneName();
        std::vector<std::pair<float, std::string>> seen;
        // The refs turn null when their objects are destroyed, which is how the loop notices the
        // switch. The scene's name would not do, since one test reloads "Dry" from "Dry".
        engine::ObjectRef barObj(&t.at(bar)), textObj(&t.at(text));
        // The cap of 200 frames ends the loop even if a load never finishes.
        for (int i = 0; i < 200 && barObj; ++i) {
            t.frames(1);
            // The frame just run may have destroyed the bar, so it is checked again before being
            // read. The last entry is therefore the last frame the old scene showed.
            if (!barObj) break;
            seen.emplace_back(barObj->getComponent<engine::Image>()->fillAmount(),
                              textObj->getComponent<engine::Text>()->text);
        }
        return seen;
    }
    // Drops the final percent sign before parsing, so "111%" gives 111.
    static int percent(const std::string& s) { return std::stoi(s.substr(0, s.size() - 1)); }
};

TEST_F(Loading, TheLevelControllersBarNeverPassesOneNorItsTextOneHundredAndItActivatesAtPointNine) {
    load("Dry");
    t.frames(1);
    t.at("LevelController").getComponent<level::InGamelevleGreen>()->Restrat_levelMode();
    const auto seen = watch("Canvas/Loading/Bar", "Canvas/Loading/Percent");
    // Also guards the back() below, which must not be called on an empty vector.
    ASSERT_GE(seen.size(), 4u) << "the load runs over several frames";
    for (const auto& [fill, text] : seen) {
        EXPECT_LE(fill, 1.0f);
        EXPECT_LE(percent(text), 100);
    }
    EXPECT_EQ(seen.back().second, "100%")
        << "the last frame before the switch shows the held load at 100%";
    EXPECT_EQ(t->scenes().activeSceneName(), "Dry");
}

TEST_F(Loading, TheLevelLoadersBarShowsRawProgressAndItsTextPassesOneHundred) {
    load("LevelSelector 1");
    t.frames(1);
    t.at("Loader").getComponent<state::LevelLoader>()->laod_scen(7);
    // Checked before another frame runs, so the panel has to appear within the call itself.
    EXPECT_TRUE(t.at("Canvas/Loading").activeInHierarchy());
    const auto seen = watch("Canvas/Loading/Bar", "Canvas/Loading/Percent");
    ASSERT_GE(seen.size(), 3u);
    EXPECT_FLOAT_EQ(seen.back().first, 0.9f) << "raw progress rests at 0.9";
    // Bar and text use different scales: at rest the fill stays at 0.9 while the text already
    // reads 100%.
    EXPECT_EQ(seen.back().second, "100%");
    float highest = 0;
    for (const auto& s : seen) highest = std::max(highest, s.first);
    EXPECT_LE(highest, 0.9f);
    EXPECT_EQ(t->scenes().activeSceneName(), "Dry");
}

TEST_F(Loading, ALevelLoaderButtonWithABadIndexNamesTheIndexAndStays) {
    // One index below the list and one beyond it. The message carries the index, so the line
    // logged for -1 can't satisfy the check for 99.
    for (const int index : {-1, 99}) {
        SCOPED_TRACE(index);
        load("LevelSelector 1");
        t.frames(1);
        t.at("Loader").getComponent<state::LevelLoader>()->laod_scen(index);
        t.frames(3);
        EXPECT_TRUE(engine::Log::contains("no scene at build index " + std::to_string(index) +
                                          "; staying in 'LevelSelector 1'"));
        EXPECT_EQ(t->scenes().activeSceneName(), "LevelSelector 1");
    }
}

}  // namespace
