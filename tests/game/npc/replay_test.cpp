// A minute of fighting, played twice from the same seed and the same input: every character's
// placement and health, the player's health and every shot land on the same bits.
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/npc/npc_world.h"
#include "support/npc_arena.h"
#include "support/play_scene.h"

namespace {

using engine::Key;
using test::Placement;

// Bits of every float, int and flag worth comparing, in a fixed order.
struct Trace {
    std::vector<uint32_t> words;
    void add(float f) {
        uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        words.push_back(u);
    }
    void add(int i) { words.push_back(static_cast<uint32_t>(i)); }
};

// One run in an engine of its own: a fresh clock, random numbers and world, as a new process.
class OneRun : public test::NpcArena {
public:
    OneRun() = default;
    void TestBody() override {}
    int deaths = 0;
    int hitsTaken = 0;
    Trace play() {
        test::resetProcessWideState();
        build({{"soldier", "Soldier", {6, 0, 20}, 200.0f, {{"hunter", true}}},
               {"heavy", "Heavy", {14, 0, 4}, 270.0f, {{"hunter", true}}},
               {"scout", "Scout", {16, 0, -12}, 300.0f, {{"hunter", true}}},
               {"zombie", "Zombie", {-4, 0, 24}, 180.0f, {{"hunter", true}}},
               {"civilian", "Civilian", {-14, 0, 8}, 90.0f},
               {"companion", "Friend", {-12, 0, -2}, 0.0f},
               {"dog", "Dog", {-9, 0, -2}, 0.0f}});
        health().currentHealth = 100000;  // the player lasts the minute
        health().onDamage.addListener([this](const engine::Arg&) { ++hitsTaken; });
        Trace trace;
        // The input: walk a square, turning, firing in bursts.
        const Key walk[4] = {Key::W, Key::D, Key::S, Key::A};
        for (int second = 0; second < 60; ++second) {
            for (Key k : walk) hold(k, false);
            hold(walk[(second / 3) % 4], second % 5 != 4);
            t->input().setAxis("Mouse X", (second % 7) < 2 ? 0.6f : 0.0f);
            fire(second % 3 == 0);
            t.seconds(1.0);
            for (const char* name :
                 {"Player", "Soldier", "Heavy", "Scout", "Zombie", "Civilian", "Friend", "Dog"}) {
                engine::SceneObject* o = t->world().findPath(name);
                trace.add(o ? 1 : 0);
                if (!o) continue;
                const glm::vec3 p = o->transform().position();
                const glm::quat q = o->transform().rotation();
                for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) trace.add(f);
                if (auto* ai = o->getComponent<engine::EnemyBehaviour>()) {
                    trace.add(ai->health);
                    trace.add(ai->shotsFired());
                    trace.add(static_cast<int>(ai->state()));
                }
            }
            trace.add(health().currentHealth);
            trace.add(engine::EnemyBehaviour::death_counter);
        }
        fire(false);
        deaths = engine::EnemyBehaviour::death_counter;
        return trace;
    }
};

TEST(Replay, TheSameSeedAndInputGiveTheSameFightBitForBit) {
    // One after the other: components reach the engine made last.
    auto a = std::make_unique<OneRun>();
    const Trace first = a->play();
    const int deaths = a->deaths, hitsTaken = a->hitsTaken;
    a.reset();
    auto b = std::make_unique<OneRun>();
    const Trace second = b->play();
    ASSERT_EQ(first.words.size(), second.words.size());
    for (size_t i = 0; i < first.words.size(); ++i)
        ASSERT_EQ(first.words[i], second.words[i]) << "they part at word " << i;
    // A real fight happened: someone died and the player was hit.
    EXPECT_GT(deaths, 0);
    EXPECT_GT(hitsTaken, 0);
}

}  // namespace
