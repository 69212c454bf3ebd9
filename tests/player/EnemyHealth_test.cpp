// The floating health bar: shown and facing the camera within 20 units, hidden beyond.
#include <gtest/gtest.h>

#include "support/npc_arena.h"

namespace {

using engine::Key;

// With no sight, hearing or close awareness the soldier has nothing to react to, so it is the
// player's walking that changes the distance.
const nlohmann::json kStill = {
    {"sightRange", 0}, {"hearing", 0}, {"closeAwareness", 0}, {"hunter", false}};

class HealthBar : public test::NpcArena {
protected:
    // Measured from the camera, not the player, to the soldier's root, not its bar: these are the
    // two points the 20 unit edge is about.
    float cameraDistance() {
        return glm::distance(t.at("Player/Main Camera").transform().position(),
                             t.at("Soldier").transform().position());
    }
    bool shown() { return t.at("Soldier/HealthBar").activeSelf(); }
};

TEST_F(HealthBar, ShowsFromTwentyUnitsAsThePlayerWalksUpAndHidesAsItWalksAway) {
    build({{"soldier", "Soldier", {-10, 0, 26}, 180.0f, kStill}});
    int shownFrames = 0, hiddenFrames = 0;
    // Walking in and then back out crosses the edge in both directions.
    for (Key key : {Key::W, Key::S}) {
        hold(key, true);
        for (int i = 0; i < 150; ++i) {
            t.frames(1);
            const float d = cameraDistance();
            // The bar is held against the distance of the same frame, so one that switched a frame
            // late at the crossing would fail.
            ASSERT_EQ(shown(), d <= 20.0f) << "at " << d << " units";
            (shown() ? shownFrames : hiddenFrames)++;
        }
        hold(key, false);
    }
    // Without these counts a walk that never crossed 20 units would pass the loop above unnoticed.
    EXPECT_GT(shownFrames, 0);
    EXPECT_GT(hiddenFrames, 0);
}

TEST_F(HealthBar, TheEdgeIsTwentyUnitsAndTheBarFacesTheCamera) {
    for (float d : {19.99f, 20.0f, 20.01f}) {
        SCOPED_TRACE(d);
        // No navigation here: the enemy stays exactly where it is put.
        t.live(R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [3, 1, 2]},
            {"name": "Soldier", "components": [{"type": "EnemyHealth", "Healthbar": "Soldier/HealthBar"}],
             "children": [{"name": "HealthBar", "position": [0, 2.3, 0]}]}]})");
        // The direction is scaled to length 1 and then by d, which gives the distance directly. It
        // is skewed on purpose: the bar must turn both sideways and up or down to face the camera.
        t.at("Soldier").transform().setPosition(glm::vec3(3, 1, 2) +
                                                glm::normalize(glm::vec3(1, 0.5f, -2)) * d);
        t.frames(1);
        EXPECT_EQ(shown(), d <= 20.0f);
        if (shown()) {
            const glm::vec3 toCamera = t.at("Main Camera").transform().position() -
                                       t.at("Soldier/HealthBar").transform().position();
            // A dot product above 0.9999 allows less than one degree of error. The direction
            // starts at the bar, which hangs 2.3 above the soldier's root.
            EXPECT_GT(
                glm::dot(glm::normalize(toCamera), t.at("Soldier/HealthBar").transform().forward()),
                0.9999f);
        }
    }
}

}  // namespace
