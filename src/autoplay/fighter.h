#pragma once
// The bot in a level, as a first-person player: it looks for enemies with its eyes (eyes.h), turns
// the view onto one it has noticed with its hand, fires when the crosshair is on it (holding the
// trigger of an automatic weapon, pressing for the others), reloads when it has a moment, picks the
// weapon that suits the distance, throws a grenade at a group, and moves: keeping its distance
// from those it sees, going to where it last saw one, turning to the side a hit came from, looking
// round and walking the map when it knows of nobody, and backing off behind cover when it is hurt.
// What it knows of the weapons is what a player learns by playing them (their rough reach, which
// fire while held, that a grenade arcs); which ones it owns it finds out by picking them.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "autoplay/aim.h"
#include "autoplay/controls.h"
#include "autoplay/eyes.h"
#include "autoplay/hud.h"
#include "autoplay/profile.h"
#include "autoplay/route.h"
#include "platform/core/handle.h"
#include "platform/core/random.h"

namespace autoplay {

class Hands;
struct Screen;
struct Surface;

struct FightStats {
    int shotsPressed = 0;  // presses of the fire button
    int reloads = 0;
    int switches = 0;
    int grenades = 0;    // thrown
    int coverMoves = 0;  // times it backed off to cover
};

class Fighter {
public:
    Fighter(Surface& surface, Hands& hands, Profile profile, uint64_t seed);
    ~Fighter();

    // One frame of play, before the frame runs: reads what the screen shows and feeds this frame's
    // input. False when the screen shows no first-person level.
    bool play(const Screen& screen);
    // Lets go of everything (a panel came up, the level is over, the clock stopped).
    void rest();
    // A new level or a new scene: forget targets, cover and plans.
    void reset();

    const FightStats& stats() const { return stats_; }
    const Eyes& eyes() const { return eyes_; }
    const Aim& aim() const { return aim_; }
    // The enemy being fought (none when it has noticed nobody), and where it walks to.
    engine::ObjectId target() const { return target_; }
    std::optional<glm::vec3> goal() const { return goal_; }

    float hurtBelow = 0.45f;  // the health bar's fill at which it backs off to cover
    float healedAbove = 0.75f;

private:
    void chooseWeapon(const Contact* target, float distance);
    bool grenade(const std::vector<Contact>& seen, Angles& want);
    void fire(const Contact* target);
    bool bombFirst(const Contact* target) const;
    void defuse(const Contact* target);
    void move(const glm::vec3& me, const Contact* target, const std::vector<Contact>& seen);
    std::optional<glm::vec3> coverFrom(const glm::vec3& me, const std::vector<Contact>& seen);
    void walkTo(const glm::vec3& me, const glm::vec3& to, bool run);
    void steer(const glm::vec3& direction, bool run);
    Angles withAimError(Angles want);
    // The weapon the HUD shows in hand, of those above (-1: none of them).
    int slotInHand() const;
    // The same, the grenade counted (as the ninth place).
    int shownSlot() const;

    Surface& surface_;
    Hands& fingers_;
    std::unique_ptr<PlayHands> hands_;
    Profile profile_;
    engine::Random random_;
    Eyes eyes_;
    Aim aim_;
    Hud hud_;
    FightStats stats_;

    engine::ObjectId target_;
    double now_ = 0.0;
    float yaw_ = 0.0f;  // where the view faces, for walking

    // weapons: what it has learned of each slot (owned or not), the magazine it has seen full
    enum class Owned { Unknown, Yes, No };
    std::array<Owned, 9> owned_{};
    std::array<int, 9> fullMagazine_{};
    std::string weaponShown_;
    double nextWeaponThought_ = 0.0;
    int askedSlot_ = -1;
    double askedAt_ = 0.0;
    int swaps_ = 0;
    int swapFrom_ = -1;  // the place SWAP was last tapped from, until the HUD answers
    double swapAt_ = 0.0;
    double lastShot_ = -1e9;
    // grenades: 0 idle, 1 taken out, waiting to aim and throw, 2 thrown, switching back
    int grenadeStep_ = 0;
    double grenadeAt_ = 0.0;
    double nextGrenade_ = 0.0;
    glm::vec3 grenadeTarget_{0.0f};
    // the hand's aim error, and how fast it has been turning
    glm::vec2 error_{0.0f};
    glm::vec2 errorGoal_{0.0f};
    double nextError_ = 0.0;
    float turnSpeed_ = 0.0f;
    Angles lastPointed_;

    // a bomb-disposal level: DEFUSE shown (at a ticking bomb), and held
    bool defuseShown_ = false;
    bool defusing_ = false;

    // movement
    bool hurt_ = false;
    std::optional<glm::vec3> cover_;
    std::optional<glm::vec3> goal_;
    double nextCoverThought_ = 0.0;
    Route route_;
    float strafe_ = 1.0f;
    double nextStrafe_ = 0.0;
    glm::vec3 lastPlace_{0.0f};
    double placeCheckedAt_ = 0.0;
    double unstickUntil_ = 0.0;
    glm::vec3 unstick_{0.0f};
    bool wantedToMove_ = false;
    // looking round and walking the map when it knows of nobody
    std::optional<glm::vec3> roam_;
    double roamUntil_ = 0.0;
    double lastKnown_ = 0.0;       // when it last saw or remembered anyone
    std::optional<float> turnTo_;  // a yaw it turns to: the side a hit came from
};

}  // namespace autoplay
