// Which character a play scene places: the one picked in the character shop when the shop sold
// it, else the starter; and the follow camera aimed at it before it starts.
#include <gtest/gtest.h>

#include "player/FollowCameras.h"
#include "player/PlayedCharacter.h"
#include "support/test_engine.h"

namespace {

// Entries of "characters" and "lockKeys" pair up by index, so pick 2 means template C and needs
// "BoughtC". The start's position and the camera's are what the expected offset below is worked
// out from.
const char* kCharacterScene = R"({"objects": [
  {"name": "Cam", "position": [0, 4, -6], "components": [{"type": "MyCamera"}]},
  {"name": "Start", "position": [2, 0, 3], "rotation": [0, 90, 0], "components": [{"type": "PlayedCharacter",
     "characters": ["template:A", "template:B", "template:C"], "lockKeys": ["BoughtA", "BoughtB", "BoughtC"],
     "follower": "Cam"}]}],
  "templates": [{"name": "A", "tag": "Player"}, {"name": "B", "tag": "Player"}, {"name": "C", "tag": "Player"}]})";

TEST(PlayedCharacter, ThePickPlaysOnlyWhenBought) {
    struct Case {
        const char* what;
        // The marker is -2 because -1 is itself tested as a saved bad pick.
        int picked;  // -2: nothing saved
        bool bought;
        const char* plays;
    };
    for (const Case& c :
         {Case{"nothing picked", -2, false, "A"}, Case{"picked and bought", 2, true, "C"},
          Case{"picked, never bought", 2, false, "A"}, Case{"the starter picked", 0, false, "A"},
          Case{"picked beyond the row", 3, true, "A"}, Case{"a bad pick", -1, true, "A"}}) {
        SCOPED_TRACE(c.what);
        test::TestEngine t;
        if (c.picked != -2) t->prefs().setInt("Player", c.picked);
        // For the picks outside the row, 3 and -1, some other character is marked as bought, so a
        // purchase alone must not let them through.
        if (c.bought) t->prefs().setInt(c.picked == 2 ? "BoughtC" : "BoughtB", 1);
        // The preferences have to be written before this, since the choice is made as the scene
        // starts.
        t.live(kCharacterScene);
        t.frames(1);
        auto& start = *t.at("Start").getComponent<player::PlayedCharacter>();
        // Stops the case here, because the checks below dereference the copy.
        ASSERT_NE(start.spawned.get(), nullptr);
        EXPECT_EQ(start.spawned->name(), c.plays);
        EXPECT_EQ(start.spawned->transform().position(), glm::vec3(2, 0, 3))
            << "placed where the start stands";
        auto& cam = *t.at("Cam").getComponent<player::MyCamera>();
        EXPECT_EQ(cam.target.get(), start.spawned.get());
        // Target minus camera: (2, 0, 3) - (0, 4, -6) = (2, -4, 9).
        EXPECT_NEAR(glm::distance(cam.offset, glm::vec3(2, -4, 9)), 0.0f, 1e-4f)
            << "its offset taken from the copy";
    }
}

}  // namespace
