#include "level/BombDisposal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "game/common/ui.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/npc/player_health.h"
#include "platform/reflect/describe.h"
#include "state/keys.h"

namespace level {

void BombDisposal::describe(engine::Describe<BombDisposal>& d) {
    d.field("sites", &BombDisposal::sites)
        .field("bomb", &BombDisposal::bomb)
        .field("timer", &BombDisposal::timer)
        .field("controller", &BombDisposal::controller)
        .field("defuseControl", &BombDisposal::defuseControl)
        .field("progress", &BombDisposal::progress)
        .field("firstLevelSeconds", &BombDisposal::firstLevelSeconds)
        .field("secondsLessPerLevel", &BombDisposal::secondsLessPerLevel)
        .field("floorSeconds", &BombDisposal::floorSeconds)
        .field("secondBombFromLevel", &BombDisposal::secondBombFromLevel)
        .field("secondBombExtraSeconds", &BombDisposal::secondBombExtraSeconds)
        .field("defuseSeconds", &BombDisposal::defuseSeconds)
        .field("defuseReach", &BombDisposal::defuseReach)
        .field("blastToGameOver", &BombDisposal::blastToGameOver);
}
DEFINE_COMPONENT(BombDisposal)

namespace {

// The time the timer panel has left, in seconds: it shows whole minutes and seconds and counts
// the second under way down in its sub-second counter (100 a second, the second taken off when
// that runs out), so "2:0" with a full counter is 120 seconds.
float timeLeft(const DisplayTimer& t) {
    if (DisplayTimer::minutes <= 0.0f && DisplayTimer::seconds <= 0.0f) return 0.0f;
    return std::max(0.0f, DisplayTimer::minutes * 60.0f + DisplayTimer::seconds - 1.0f +
                              std::clamp(t.miliseconds, 0.0f, 100.0f) / 100.0f);
}

// The other way: `left` seconds as the panel counts them.
void giveTime(DisplayTimer* t, float left) {
    if (left <= 0.0f) {
        DisplayTimer::minutes = 0.0f;
        DisplayTimer::seconds = 0.0f;
        return;
    }
    const float whole = std::ceil(left);
    DisplayTimer::minutes = std::floor(whole / 60.0f);
    DisplayTimer::seconds = whole - 60.0f * DisplayTimer::minutes;
    if (t) t->miliseconds = (left - (whole - 1.0f)) * 100.0f;
}

float flatDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

void BombDisposal::fieldsApplied() {
    // A level with no time, or a defuse that never ends, would be lost or unwinnable at once: the
    // scene's mistake, told and put right.
    const auto atLeast = [this](float& v, float min, const char* name) {
        if (v >= min) return;
        const auto text = [](float f) {
            char out[32];
            std::snprintf(out, sizeof out, "%g", static_cast<double>(f));
            return std::string(out);
        };
        engine::Log::error("BombDisposal on '" + object().path() + "': " + name + " " + text(v) +
                           " is below " + text(min) + "; using " + text(min));
        v = min;
    };
    atLeast(floorSeconds, 1.0f, "floorSeconds");
    atLeast(firstLevelSeconds, floorSeconds, "firstLevelSeconds");
    atLeast(secondsLessPerLevel, 0.0f, "secondsLessPerLevel");
    atLeast(secondBombExtraSeconds, 0.0f, "secondBombExtraSeconds");
    atLeast(defuseSeconds, 0.1f, "defuseSeconds");
    atLeast(defuseReach, 0.1f, "defuseReach");
    atLeast(blastToGameOver, 0.0f, "blastToGameOver");
}

float BombDisposal::secondsForLevel(int level) const {
    const float steps = static_cast<float>(std::max(level, 1) - 1);
    return std::max(floorSeconds, firstLevelSeconds - secondsLessPerLevel * steps);
}

int BombDisposal::bombsForLevel(int level) const {
    return level >= secondBombFromLevel ? 2 : 1;
}

size_t BombDisposal::siteFor(int level, int k, size_t sites) {
    // Each level moves the first bomb on to the next spot, so a map's spots come round in turn;
    // a second bomb stands half the list away, never at the first one's spot.
    const size_t n = std::max<size_t>(sites, 1);
    const size_t first = static_cast<size_t>(std::max(level, 1) - 1) % n;
    return (first + static_cast<size_t>(k) * std::max<size_t>(n / 2, 1)) % n;
}

int BombDisposal::bombsTicking() const {
    int n = 0;
    for (size_t i = 0; i < bombs_.size(); ++i)
        if (Bomb* b = bombAt(i); b && b->ticking()) ++n;
    return n;
}

Bomb* BombDisposal::bombAt(size_t i) const {
    engine::SceneObject* o = bombs_[i].object.get();
    return o ? o->getComponent<Bomb>() : nullptr;
}

int BombDisposal::firstTicking() const {
    // Placed in the order they go off.
    for (size_t i = 0; i < bombs_.size(); ++i)
        if (Bomb* b = bombAt(i); b && b->ticking()) return static_cast<int>(i);
    return -1;
}

Bomb* BombDisposal::tickingWithinReach(const glm::vec3& at) const {
    Bomb* nearest = nullptr;
    float best = defuseReach;
    for (size_t i = 0; i < bombs_.size(); ++i)
        if (Bomb* b = bombAt(i); b && b->ticking()) {
            const float d = flatDistance(at, b->transform().position());
            if (d <= best) {
                best = d;
                nearest = b;
            }
        }
    return nearest;
}

void BombDisposal::lateUpdate() {
    // Armed after the level's first frame has run, and again whenever the level number moves on
    // (the next level plays on in this scene): by then the level controller has settled the
    // number, whichever of the two started first.
    const int level = keys::currlevel1.get();
    if (!armed_ || level != armedLevel_) {
        arm(level);
        return;
    }
    if (failed_ || !followCounted()) return;
    if (DisplayTimer::minutes <= 0.0f && DisplayTimer::seconds <= 0.0f) {
        if (Bomb* b = bombAt(static_cast<size_t>(counted_))) explode(*b);
        return;
    }
    defuseStep();
    followCounted();
}

bool BombDisposal::followCounted() {
    // The bomb the timer counts was defused (here, or by anything else): the next one to go off
    // takes the timer over.
    if (counted_ < 0) return false;
    if (Bomb* b = bombAt(static_cast<size_t>(counted_)); !b || !b->ticking()) handOver();
    return counted_ >= 0;
}

void BombDisposal::arm(int level) {
    engine::World& world = runtime().world();
    for (Placed& p : bombs_)
        if (engine::SceneObject* o = p.object.get()) world.destroy(*o);
    bombs_.clear();
    armed_ = true;
    armedLevel_ = level;
    failed_ = false;
    held_ = 0.0f;
    counted_ = -1;

    std::vector<engine::SceneObject*> spots;
    if (engine::SceneObject* s = sites.get()) spots = s->children();
    const engine::SceneObject* original = bomb.get();
    if (spots.empty() || !original) {
        engine::Log::error("BombDisposal on '" + object().path() +
                           "' has no bomb sites or no bomb to place");
        return;
    }
    const int count = std::min(bombsForLevel(level), static_cast<int>(spots.size()));
    const float seconds = secondsForLevel(level);
    for (int k = 0; k < count; ++k) {
        engine::SceneObject* spot = spots[siteFor(level, k, spots.size())];
        engine::SceneObject& placed = world.instantiate(*original, spot->transform().position(),
                                                        spot->transform().rotation());
        placed.setName("Bomb" + std::to_string(k + 1));
        bombs_.push_back({engine::ObjectRef(&placed), seconds + k * secondBombExtraSeconds});
    }
    if (bombs_.empty()) return;
    counted_ = 0;
    giveTime(timer.get(), seconds);
    if (InGamelevleGreen* c = controller.get()) c->holdClear(true);
    engine::Log::info("bombs armed: " + std::to_string(count) + " at level " +
                      std::to_string(level) + ", " + std::to_string(static_cast<int>(seconds)) +
                      " seconds");
}

void BombDisposal::defuseStep() {
    engine::Runtime& rt = runtime();
    // While the level stands still (paused, over, an ad on the screen) a defuse stands still too.
    if (rt.clock().timeScale() <= 0.0f || rt.clock().held()) return;
    engine::SceneObject* player = rt.world().findWithTag("Player");
    Bomb* near = player ? tickingWithinReach(player->transform().position()) : nullptr;
    common::setShown(defuseControl, near != nullptr);

    // A hit on the player spoils the defuse; a heal (a kill's reward) does not.
    auto* health = player ? player->getComponent<engine::PlayerHealth>() : nullptr;
    const int hp = health ? health->currentHealth : 0;
    const bool hit = hp < lastHealth_;
    lastHealth_ = hp;

    const engine::Input& input = rt.input();
    const bool holding = input.getKey(engine::Key::F) || input.getButton("Defuse");
    if (near && holding && !hit) {
        held_ += rt.clock().deltaTime();
    } else {
        if (held_ > 0.0f) engine::Log::info(hit ? "defuse interrupted: hit" : "defuse interrupted");
        held_ = 0.0f;
    }
    if (near && held_ >= defuseSeconds) {
        held_ = 0.0f;
        near->Defuse();
        common::setShown(defuseControl,
                         tickingWithinReach(player->transform().position()) != nullptr);
    }
    if (engine::Image* ring = progress.get()) ring->setFillAmount(std::min(1.0f, defuseProgress()));
}

void BombDisposal::handOver() {
    DisplayTimer* t = timer.get();
    const float elapsed = bombs_[static_cast<size_t>(counted_)].fuse - (t ? timeLeft(*t) : 0.0f);
    counted_ = firstTicking();
    if (counted_ >= 0) {
        giveTime(t, bombs_[static_cast<size_t>(counted_)].fuse - elapsed);
        return;
    }
    // None ticks: the clock stops where it stood, and the cleared panel may come.
    giveTime(t, 0.0f);
    common::setShown(defuseControl, false);
    if (InGamelevleGreen* c = controller.get()) c->holdClear(false);
}

void BombDisposal::explode(Bomb& b) {
    failed_ = true;
    held_ = 0.0f;
    common::setShown(defuseControl, false);
    if (engine::Image* ring = progress.get()) ring->setFillAmount(0.0f);
    b.Explode();
    startSequence(LoseAfterBlast());
}

engine::Task BombDisposal::LoseAfterBlast() {
    // Long enough to see the blast; a blast that kills the player ends the level sooner.
    co_await engine::seconds(blastToGameOver);
    if (InGamelevleGreen* c = controller.get()) c->MissionFailed();
}

}  // namespace level
