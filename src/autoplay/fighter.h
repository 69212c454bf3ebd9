#pragma once
// The bot in a level, as a first-person player: it looks for enemies (where they stand, and
// whether a ray from its eye reaches them past the props), turns the view onto one with the mouse,
// fires (holding the button for automatic weapons, pressing for the others), reloads when it has a
// moment, picks the weapon that suits the distance with the number keys, throws a grenade (G, aim,
// G) at a group, and moves with W A S D: closing in on enemies it cannot see, keeping its
// distance from those it can, and backing off behind cover when it is hurt. It never writes a
// field: everything goes through its hands.
#include <map>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "autoplay/aim.h"
#include "autoplay/route.h"
#include "platform/core/handle.h"
#include "platform/core/random.h"

namespace engine {
class Engine;
class EnemyBehaviour;
class FPSPlayer;
class MouseLook;
class PlayerWeapons;
class SceneObject;
class WeaponBehavior;
}  // namespace engine

namespace autoplay {

class Hands;

struct FightStats {
    int shotsPressed = 0;  // presses of the fire button
    int reloads = 0;
    int switches = 0;
    int grenades = 0;    // thrown
    int coverMoves = 0;  // times it backed off to cover
};

class Fighter {
public:
    Fighter(engine::Engine& engine, Hands& hands, uint64_t seed);

    // One frame of play, before the frame runs: reads what happened in the last one and feeds
    // this one's keys and mouse. False when there is no first-person player to play.
    bool play();
    // Lets go of everything (a panel came up, the level is over, the clock stopped).
    void rest();
    // A new level or a new scene: forget targets, cover and plans.
    void reset();

    const FightStats& stats() const { return stats_; }
    // The enemy being fought (for tests and the log).
    const engine::SceneObject* target() const;

    // Tuning, as a player's skill.
    float maxTurnPerSecond = 320.0f;  // how fast the hand swings the view
    float hurtBelow = 45.0f;          // hit points at which it backs off to cover
    float healedAbove = 75.0f;

private:
    struct Seen {
        double lastSeen = -1e9;
        double lastChecked = -1e9;
        bool visible = false;
    };
    struct Threat {
        engine::EnemyBehaviour* npc;
        glm::vec3 at;  // where to aim: the middle of its body
        float distance;
        bool visible;
    };

    void look(const std::vector<Threat>& threats);
    std::vector<Threat> threats(const glm::vec3& eye, engine::SceneObject& player);
    bool lineOfSight(const glm::vec3& eye, const glm::vec3& to, const engine::SceneObject& npc,
                     const engine::SceneObject& player) const;
    void chooseWeapon(engine::PlayerWeapons& weapons, const Threat* target);
    bool grenade(engine::PlayerWeapons& weapons, const std::vector<Threat>& threats,
                 const glm::vec3& eye, Angles& want);
    void fire(engine::WeaponBehavior* w, const Threat* target, const glm::vec3& eye,
              const glm::vec3& forward);
    void move(const engine::SceneObject& player, const std::vector<Threat>& threats,
              const Threat* target, float yaw);
    std::optional<glm::vec3> coverFrom(const glm::vec3& me, const std::vector<Threat>& threats);
    void steer(const glm::vec3& direction, float yaw, bool run);

    engine::Engine& engine_;
    Hands& hands_;
    engine::Random random_;
    Aim aim_;
    FightStats stats_;

    std::map<uint32_t, Seen> seen_;  // by the enemy's object index (handles are checked on use)
    engine::ObjectId target_;
    double targetSince_ = 0.0;
    double now_ = 0.0;
    uint64_t frame_ = 0;

    // weapons
    double nextWeaponThought_ = 0.0;
    double lastShot_ = -1e9;
    bool triggerDown_ = false;
    // grenades: 0 idle, 1 taken out, waiting to aim and throw, 2 thrown, switching back
    int grenadeStep_ = 0;
    double grenadeAt_ = 0.0;
    double nextGrenade_ = 0.0;
    glm::vec3 grenadeTarget_{0.0f};

    // movement
    bool hurt_ = false;
    std::optional<glm::vec3> cover_;
    double nextCoverThought_ = 0.0;
    Route route_;
    float strafe_ = 1.0f;
    double nextStrafe_ = 0.0;
    glm::vec3 lastPlace_{0.0f};
    double placeCheckedAt_ = 0.0;
    double unstickUntil_ = 0.0;
    glm::vec3 unstick_{0.0f};
    bool wantedToMove_ = false;
};

}  // namespace autoplay
