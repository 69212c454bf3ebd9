// The bot's eyes: it knows of an enemy only once it has seen it, and remembers it where it saw it.
// A figure behind a wall is neither aimed at, fired at nor walked to; in the open it is noticed and
// fought; one that leaves the view is looked for where it was last seen, not where it went; and
// on a touch screen's controls the bot clears a training yard of three riflemen.
#include <cmath>

#include <gtest/gtest.h>

#include "autoplay/fighter.h"
#include "autoplay/hands.h"
#include "autoplay/profile.h"
#include "autoplay/screen.h"
#include "autoplay/surface.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/npc/enemy_behaviour.h"
#include "platform/npc/player_health.h"
#include "support/test_engine.h"

namespace {

std::string fixture(const char* name) {
    return std::string(GAME_SOURCE_DIR) + "/tests/fixtures/scenes/" + name;
}

class BotEyes : public ::testing::Test {
protected:
    explicit BotEyes(const char* profile = "expert")
        : surface{t->world(),   t->clock(),   t->input(),
                  t->pointer(), t->physics(), t->ads().screen()},
          hands(t->input()),
          fighter(surface, hands, *autoplay::profileNamed(profile), 5) {}

    void load(const char* scene) {
        t->scenes().loadFile(fixture(scene));
        t.frames(2);
    }
    // Plays for `seconds`, calling `each` after every frame.
    template <class F>
    void play(double seconds, F each) {
        for (int f = 0; f < int(seconds * 60.0); ++f) {
            fighter.play(autoplay::readScreen(surface));
            t.frames(1);
            each();
        }
    }
    void play(double seconds) {
        play(seconds, [] {});
    }
    engine::SceneObject& figure() { return t.at("Figure"); }
    void place(const glm::vec3& at) { figure().transform().setPosition(at); }
    bool targets(engine::SceneObject& o) const { return fighter.target() == o.id(); }

    test::TestEngine t;
    autoplay::Surface surface;
    autoplay::Hands hands;
    autoplay::Fighter fighter;
};

TEST_F(BotEyes, AnEnemyBehindAWallIsNeitherAimedAtNorWalkedToUntilItIsSeen) {
    load("autoplay_sight.json");
    const glm::vec3 hidden = figure().transform().position();
    play(4.0, [&] {
        EXPECT_FALSE(targets(figure())) << "it fought what it could not see";
        EXPECT_TRUE(fighter.eyes().contacts().empty()) << "it knew of a figure behind the wall";
        if (auto goal = fighter.goal()) {
            EXPECT_GT(glm::distance(*goal, hidden), 3.0f) << "it walked to a figure it never saw";
        }
    });
    EXPECT_EQ(fighter.stats().shotsPressed, 0);
    // Out from behind the wall, into the open where the view now looks.
    const engine::Transform& eye = t.at("Player/Main Camera").transform();
    glm::vec3 ahead = eye.forward();
    ahead.y = 0.0f;
    place(eye.position() * glm::vec3(1, 0, 1) + glm::normalize(ahead) * 8.0f);
    bool fought = false;
    play(2.0, [&] { fought = fought || targets(figure()); });
    EXPECT_TRUE(fought) << "a figure in the open was not noticed";
    EXPECT_GT(fighter.stats().shotsPressed, 0) << "a figure in sight was not fired at";
}

TEST_F(BotEyes, AnEnemyThatLeavesTheViewIsRememberedWhereItWasLastSeen) {
    load("autoplay_sight.json");
    place({5.0f, 0.0f, 8.0f});
    play(1.5);
    ASSERT_TRUE(targets(figure()));
    const glm::vec3 seenAt = fighter.eyes().contacts().front().at;
    // It goes out of the view (down into the ground, where no eye reaches it again).
    const glm::vec3 gone{-10.0f, -20.0f, -20.0f};
    place(gone);
    play(1.0);
    ASSERT_EQ(fighter.eyes().contacts().size(), 1u) << "it forgot the figure at once";
    const autoplay::Contact& c = fighter.eyes().contacts().front();
    EXPECT_FALSE(c.inSight);
    EXPECT_LT(glm::distance(c.at, seenAt), 0.01f) << "remembered where the figure went, not where "
                                                     "it was seen";
    ASSERT_TRUE(fighter.goal().has_value());
    EXPECT_LT(glm::distance(*fighter.goal(), seenAt), 0.01f) << "it went to look elsewhere";
    EXPECT_LT(c.certainty, 1.0f) << "the memory does not fade";
    // Long after, with nothing seen since, the memory has faded away.
    play(autoplay::Eyes::kMemorySeconds);
    EXPECT_TRUE(fighter.eyes().contacts().empty());
}

class TouchBot : public BotEyes {
protected:
    TouchBot() : BotEyes("touch") {}
};

TEST_F(TouchBot, ClearsTheTrainingYardOnTheTouchControls) {
    load("autoplay_training.json");
    engine::EnemyBehaviour::death_counter = 0;
    const auto* health = t.at("Player").getComponent<engine::PlayerHealth>();
    int mouseUsed = 0;
    play(60.0, [&] {
        for (int b = 0; b < engine::Input::kMouseButtons; ++b)
            mouseUsed += t->input().getMouseButton(b) ? 1 : 0;
    });
    EXPECT_EQ(engine::EnemyBehaviour::death_counter, 3) << "not every rifleman is down";
    EXPECT_GT(health->currentHealth, 0) << "the player fell";
    EXPECT_EQ(mouseUsed, 0) << "the touch hands used the mouse";
}

}  // namespace
