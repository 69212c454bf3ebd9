/*
 * Plays one frame of a hand-to-hand level by turning what the scene shows into mouse and key input
 * through the shared Hands. Each play() picks the nearest living hostile, turns towards it or the
 * next point of the route, then decides on attacking, walking and getting unstuck. Timed moves are
 * kept as deadlines on the game clock and compared with now_, so play() has to run once before
 * every frame. rest() lets go of the input, and reset() also drops the route and the deadlines.
 */
#include "autoplay/brawler.h"

#include <algorithm>
#include <cmath>

#include "autoplay/aim.h"
#include "autoplay/fighter.h"
#include "autoplay/hands.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/npc/enemy_behaviour.h"
#include "platform/npc/npc_world.h"
#include "platform/npc/player_health.h"
#include "player/FollowCameras.h"
#include "player/MeleeCharacterController.h"

namespace autoplay {

using engine::Key;
using engine::SceneObject;

namespace {

SceneObject* meleeCharacter(engine::Engine& engine) {
    SceneObject* o = engine.npcs().player();
    return o && o->getComponent<player::MeleeCharacterController>() ? o : nullptr;
}

}  // namespace

Brawler::Brawler(engine::Engine& engine, Hands& hands, FightStats& stats, uint64_t seed)
    : engine_(engine), hands_(hands), stats_(stats), random_(seed) {}

// Clearing walking_ keeps a pause from counting as being blocked when play resumes.
void Brawler::rest() {
    hands_.letGo();
    attacking_ = false;
    walking_ = false;
}

void Brawler::reset() {
    rest();
    route_.forget();
    backUntil_ = nextBack_ = sidestepUntil_ = 0.0;
}

bool Brawler::play() {
    engine::World& world = engine_.world();
    SceneObject* me = meleeCharacter(engine_);
    if (!me) return false;
    const engine::Clock& clock = engine_.clock();
    const auto* health = me->getComponent<engine::PlayerHealth>();
    // Still true here: the character exists, it just cannot act now.
    if (clock.timeScale() <= 0.0f || clock.held() || (health && health->currentHealth <= 0)) {
        rest();
        return true;
    }
    now_ = clock.time();
    // The follow camera turns the character by Mouse X times its speed.
    const player::MyCamera* camera = nullptr;
    if (SceneObject* c = world.find("Main Camera")) camera = c->getComponent<player::MyCamera>();
    // Zero means no usable camera speed; the look below is then skipped, which also avoids
    // dividing by zero.
    const float degreesPerUnit = camera && camera->rotateSpeed > 0.0f ? camera->rotateSpeed : 0.0f;

    const glm::vec3 at = me->transform().position();
    const float yaw = anglesOf(me->transform().forward()).yaw;
    engine::EnemyBehaviour* target = nullptr;
    float best = 1e9f;
    int near = 0;
    for (engine::EnemyBehaviour* npc : engine_.npcs().members()) {
        if (!npc->alive() || !npc->hostile() || !npc->object().activeInHierarchy()) continue;
        const float d = glm::distance(flat(npc->transform().position()), flat(at));
        if (d < 3.5f) ++near;
        if (d < best) {
            best = d;
            target = npc;
        }
    }

    // When hurt in a crowd: a second or so backwards, attacking on the way, then in again.
    const float hp = health ? float(health->currentHealth) : 100.0f;
    // The next retreat can start 4 s after this one began, so at least 3 s of fighting lie between
    // two.
    if (hp < hurtBelow && near >= 2 && now_ >= nextBack_) {
        backUntil_ = now_ + 1.0;
        nextBack_ = now_ + 4.0;
        ++stats_.coverMoves;
    }

    glm::vec3 goal = target ? target->transform().position() : at;
    glm::vec3 next = goal;
    // Within twice the reach (3.8 m by default) it heads straight for the enemy without asking for
    // a route.
    if (target && best > reach * 2.0f) route_.next(engine_.world(), now_, at, goal, next);
    float turn = target ? turnBetween(yaw, anglesOf(flat(next - at)).yaw) : 0.0f;
    if (now_ < sidestepUntil_) turn = sidestepTurn_;
    const float maxTurn = maxTurnPerSecond * clock.unscaledDeltaTime();
    // At 360 degrees a second and a 1/60 s frame, a 90 degree turn is cut to a 6 degree step.
    const float step = std::clamp(turn, -maxTurn, maxTurn);
    if (degreesPerUnit > 0.0f) hands_.look({step / degreesPerUnit, 0.0f});

    const bool facing = std::abs(turn) < 25.0f;
    const bool inReach = target && best <= reach;
    const bool attack = inReach && facing && now_ >= sidestepUntil_;
    // Click by click, as a player does (three frames down, three up): each attack shows the
    // weapon's reach anew, so a body already in it is a new hit.
    if (!attack) {
        click_ = 0;
    } else {
        // Counted only as a click begins, so six frames of steady attack add one.
        if (click_ == 0) ++stats_.shotsPressed;
        click_ = (click_ + 1) % 6;
    }
    attacking_ = attack;
    hands_.mouse(1, attack && click_ >= 1 && click_ <= 3);

    const bool back = now_ < backUntil_;
    const bool forward = !back && target && !inReach && std::abs(turn) < 60.0f;
    hands_.hold(Key::S, back);
    hands_.hold(Key::W, forward);
    hands_.hold(Key::LeftShift, forward && best > 8.0f);

    // Walked into something: a jump and a turn to go round it.
    if (now_ - placeCheckedAt_ >= 0.75) {
        // walking_ still holds the previous frame's choice here, since it is updated only at the
        // end.
        if (walking_ && glm::distance(flat(at), flat(lastPlace_)) < 0.25f) {
            hands_.press(Key::Space);
            // Relative to the current heading, so it keeps turning that way until the 0.4 s are
            // over.
            sidestepTurn_ = random_.value() < 0.5f ? -90.0f : 90.0f;
            sidestepUntil_ = now_ + 0.4;
            route_.clear();
        }
        lastPlace_ = at;
        placeCheckedAt_ = now_;
    }
    walking_ = forward || back;
    return true;
}

}  // namespace autoplay
