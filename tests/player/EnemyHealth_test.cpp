// The floating health bar: shown and facing the camera within 20 units, hidden beyond.
#include <gtest/gtest.h>

#include "support/npc_arena.h"

namespace {

using engine::Key;

// Switches off what would make the soldier react to the player, so walking up to it does not start
// a chase in the middle of the measurement.
const nlohmann::json kStill = {
    {"sightRange", 0}, {"hearing", 0}, {"closeAwareness", 0}, {"hunter", false}};

class HealthBar : public test::NpcArena {
protected:
    // Measured to the soldier's root, not to the bar above its head. The tests compare this
    // distance with the 20-unit limit.
    float cameraDistance() {
        return glm::distance(t.at("Player/Main Camera").transform().position(),
                             t.at("Soldier").transform().position());
    }
    bool shown() { return t.at("Soldier/HealthBar").activeSelf(); }
};

TEST_F(HealthBar, ShowsFromTwentyUnitsAsThePlayerWalksUpAndHidesAsItWalksAway) {
    build({{"soldier", "Soldier", {-10, 0, 26}, 180.0f, kStill}});
    int shownFrames = 0, hiddenFrames = 0;
    // One key is released before the next is pressed, so the approach and the retreat never
    // overlap.
    for (Key key : {Key::W, Key::S}) {
        hold(key, true);
        for (int i = 0; i < 150; ++i) {
            t.frames(1);
            const float d = cameraDistance();
            // The distance is read after the frame and compared on every frame, so the test needs
            // no fixed frame number for the crossing.
            ASSERT_EQ(shown(), d <= 20.0f) << "at " << d << " units";
            (shown() ? shownFrames : hiddenFrames)++;
        }
        hold(key, false);
    }
    // Without these two counts the loop would also pass if the player never crossed the limit.
    EXPECT_GT(shownFrames, 0);
    EXPECT_GT(hiddenFrames, 0);
}

TEST_F(HealthBar, TheEdgeIsTwentyUnitsAndTheBarFacesTheCamera) {
    // The limit is inclusive: 19.99 and 20 show the bar, 20.01 hides it.
    for (float d : {19.99f, 20.0f, 20.01f}) {
        SCOPED_TRACE(d);
        // No navigation here: the enemy stays exactly where it is put.
        t.live(R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [3, 1, 2]},
            {"name": "Soldier", "components": [{"type": "EnemyHealth", "Healthbar": "Soldier/HealthBar"}],
             "children": [{"name": "HealthBar", "position": [0, 2.3, 0]}]}]})");
        // A unit direction times d puts the root d away from the camera. For d = 20 the offset is
        // about (8.73, 4.36, -17.46).
        t.at("Soldier").transform().setPosition(glm::vec3(3, 1, 2) +
                                                glm::normalize(glm::vec3(1, 0.5f, -2)) * d);
        t.frames(1);
        EXPECT_EQ(shown(), d <= 20.0f);
        if (shown()) {
            const glm::vec3 toCamera = t.at("Main Camera").transform().position() -
                                       t.at("Soldier/HealthBar").transform().position();
            // A dot product above 0.9999 allows an error of about 0.8 degrees.
            EXPECT_GT(
                glm::dot(glm::normalize(toCamera), t.at("Soldier/HealthBar").transform().forward()),
                0.9999f);
        }
    }
}

TEST_F(HealthBar, SoldiersThatStartTogetherShareTheCameraAndOneStartedLaterFindsItsReplacement) {
    t.live(R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1, 0]},
        {"name": "Soldier", "position": [0, 0, 8], "components": [{"type": "EnemyHealth", "Healthbar": "Soldier/HealthBar"}],
         "children": [{"name": "HealthBar", "position": [0, 2.3, 0]}]}]})");
    engine::World& world = t->world();
    engine::SceneObject& first = t.at("Main Camera");
    const engine::SceneObject& original = t.at("Soldier");
    // A wave spawning in one frame, then in the next, all turned to the camera there.
    std::vector<engine::SceneObject*> wave;
    // Copies 0 to 2 start together in one frame and 3 to 5 in the next. The farthest, at x = 10,
    // is about 12.8 units from the camera, so all are in range.
    for (int i = 0; i < 6; ++i) {
        wave.push_back(&world.instantiate(original, glm::vec3(float(i) * 2.0f, 0.0f, 8.0f)));
        if (i == 2) t.frames(1);
    }
    t.frames(1);
    auto facing = [](engine::SceneObject& soldier, const engine::SceneObject& camera) {
        engine::SceneObject& bar = *soldier.findChild("HealthBar");
        const glm::vec3 toCamera = camera.transform().position() - bar.transform().position();
        return glm::dot(glm::normalize(toCamera), bar.transform().forward());
    };
    for (engine::SceneObject* s : wave) EXPECT_GT(facing(*s, first), 0.9999f);

    // The camera replaced: a soldier that starts now turns to the new one.
    world.destroy(first);
    // This frame runs with the old camera gone and no new one yet, while the earlier soldiers are
    // still live. The reference `first` must not be used from here on.
    t.frames(1);
    engine::SceneObject& second = world.createObject("Second Camera");
    second.setTag("MainCamera");
    second.transform().setPosition(glm::vec3(-6, 1, 2));
    engine::SceneObject& late = world.instantiate(original, glm::vec3(4.0f, 0.0f, 10.0f));
    t.frames(2);
    EXPECT_GT(facing(late, second), 0.9999f);
    EXPECT_TRUE(late.findChild("HealthBar")->activeSelf());
    // Moving and turning the soldier turns its bar again; so does code turning the bar away.
    late.transform().setPosition(glm::vec3(-4.0f, 0.0f, 12.0f));
    late.transform().setRotation(glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
    t.frames(1);
    EXPECT_GT(facing(late, second), 0.9999f);
    // Neither the soldier nor the camera moves this time, so a bar that turned only when one of
    // them moved would fail here.
    late.findChild("HealthBar")->transform().setRotation(glm::angleAxis(2.0f, glm::vec3(0, 1, 0)));
    t.frames(1);
    EXPECT_GT(facing(late, second), 0.9999f);
}

}  // namespace
