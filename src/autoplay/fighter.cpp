#include "autoplay/fighter.h"

#include <algorithm>
#include <cmath>

#include "autoplay/hands.h"
#include "autoplay/screen.h"
#include "autoplay/surface.h"
#include "platform/core/clock.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/navigation/navigation.h"
#include "platform/ui/canvas.h"

namespace autoplay {

using engine::SceneObject;

namespace {

// What a player learns of the weapons by playing them, in the order of the number keys (the
// controls' help lists them so): the name the HUD shows, whether it fires while the trigger is
// held, how far it carries well (metres), whether it is a blade, and how fast it brings a soldier
// down as it feels (more is faster).
struct Known {
    const char* name;
    bool automatic;
    float reach;
    bool blade;
    bool sight;  // has a sight to look through
    float punch;
};
constexpr std::array<Known, 8> kArms{{
    {"M1911", false, 35.0f, false, false, 1.0f},
    {"MP5", true, 35.0f, false, false, 2.4f},
    {"M4", true, 70.0f, false, false, 3.0f},
    {"AK47", true, 70.0f, false, false, 3.2f},
    {"SHOTGUN", false, 12.0f, false, false, 2.8f},
    {"SNIPER", false, 200.0f, false, true, 2.0f},
    {"KATANA", false, 2.2f, true, false, 3.0f},
    {"KNIFE", false, 1.6f, true, false, 2.0f},
}};
constexpr int kGrenadeSlot = 8;
constexpr int kSlots = 9;
// The name the HUD shows while the grenade is in hand.
constexpr const char* kGrenadeName = "FRAG GRENADE";
// A grenade thrown with the view level comes down about 13 m off; each metre farther wants about a
// degree and a half more lift (what a player finds after a few throws).
constexpr float kLevelThrow = 13.5f;
constexpr float kLiftPerMetre = 1.6f;
// A soldier's eyes are about this high above its feet.
constexpr float kEyeHeight = 1.6f;
// How far the view sits above the feet of a first-person player.
constexpr float kOwnEyeHeight = 1.6f;

}  // namespace

Fighter::Fighter(Surface& surface, Hands& hands, Profile profile, uint64_t seed)
    : surface_(surface),
      fingers_(hands),
      hands_(makePlayHands(profile.controls, hands)),
      profile_(std::move(profile)),
      random_(seed),
      eyes_([this] { return profile_.reaction(random_); }),
      aim_(hands_->lookGuess()) {}

Fighter::~Fighter() = default;

void Fighter::reset() {
    rest();
    eyes_.forget();
    target_ = {};
    grenadeStep_ = 0;
    nextGrenade_ = 0.0;
    hurt_ = false;
    cover_.reset();
    goal_.reset();
    roam_.reset();
    turnTo_.reset();
    route_.forget();
    nextCoverThought_ = nextWeaponThought_ = 0.0;
    unstickUntil_ = 0.0;
    askedSlot_ = -1;
    swapFrom_ = -1;
    swaps_ = 0;
    owned_.fill(Owned::Unknown);
    aim_.forget();
}

void Fighter::rest() {
    hands_->letGo();
    wantedToMove_ = false;
}

int Fighter::slotInHand() const {
    for (size_t i = 0; i < kArms.size(); ++i)
        if (weaponShown_ == kArms[i].name) return static_cast<int>(i);
    return -1;
}

int Fighter::shownSlot() const {
    return weaponShown_ == kGrenadeName ? kGrenadeSlot : slotInHand();
}

bool Fighter::play(const Screen& screen) {
    hud_ = readHud(screen);
    weaponShown_.clear();
    for (const Known& k : kArms)
        if (screen.shows(k.name)) weaponShown_ = k.name;
    if (screen.shows(kGrenadeName)) weaponShown_ = kGrenadeName;
    // A first-person level: the HUD's health with the rounds or the weapon in hand (a blade
    // shows no rounds), and no melee controls.
    if (!hud_.shown || (hud_.magazine < 0 && weaponShown_.empty()) || screen.find("ATTACK"))
        return false;
    // DEFUSE shows while the player stands at a ticking bomb.
    defuseShown_ = screen.find("DEFUSE") != nullptr;
    hands_->see(screen);
    const engine::Clock& clock = surface_.clock;
    now_ = clock.time();
    eyes_.look(surface_, now_);
    const View& view = eyes_.view();
    if (!view.valid) return false;
    aim_.observe(view.angles);
    if (clock.timeScale() <= 0.0f || clock.held() || hud_.health <= 0.0f || !hands_->ready()) {
        rest();
        return true;
    }
    // A captured pointer sits under the crosshair, as the window keeps it.
    if (profile_.controls == ControlScheme::KeysAndMouse && surface_.input.cursorLocked())
        fingers_.point(engine::screenSize() * 0.5f);

    yaw_ = view.angles.yaw;
    std::vector<Contact> seen;
    for (const Contact& c : eyes_.contacts())
        if (c.noticed) seen.push_back(c);
    const Contact* target = nullptr;
    // Stay on the enemy being fought while it is in sight; otherwise the best one noticed.
    for (const Contact& c : seen)
        if (c.id == target_) target = &c;
    if (!target) {
        float best = 1e9f;
        for (const Contact& c : seen) {
            const float turn =
                std::abs(turnBetween(view.angles.yaw, anglesOf(c.at - view.eye).yaw));
            const float score = c.distance + turn * 0.08f;
            if (score < best) {
                best = score;
                target = &c;
            }
        }
        target_ = target ? target->id : engine::ObjectId{};
    }
    if (!eyes_.contacts().empty()) lastKnown_ = now_;

    chooseWeapon(target, target ? target->distance : 15.0f);

    // Where to look: the enemy fought; else the side a hit came from; where one was last seen;
    // along the way it walks; and now and then round about.
    Angles want = aim_.pointed();
    // Hit by someone out of sight: a look to the side the hit came from, or, when the screen does
    // not tell (every edge flashes), over the shoulder and round again while the hits go on.
    // That comes before the places enemies were last seen: the shot came from elsewhere.
    const bool anyInSight = std::any_of(eyes_.contacts().begin(), eyes_.contacts().end(),
                                        [](const Contact& c) { return c.inSight; });
    if (hud_.hitFrom && !target) {
        const glm::vec2 f = *hud_.hitFrom;
        turnTo_ = view.angles.yaw + glm::degrees(std::atan2(f.x, f.y));
    } else if (hud_.hit && !target && !turnTo_ && !anyInSight) {
        turnTo_ = view.angles.yaw + 150.0f;
    }
    if (target) {
        want = anglesOf(target->at - view.eye);
        turnTo_.reset();
    } else if (turnTo_) {
        want = {*turnTo_, 0.0f};
        if (std::abs(turnBetween(aim_.pointed().yaw, *turnTo_)) < 3.0f) turnTo_.reset();
    } else if (!eyes_.contacts().empty()) {
        want = anglesOf(eyes_.contacts().front().at - view.eye);
    } else if (!route_.empty()) {
        want = anglesOf(flat(route_.front() - view.eye));
        want.pitch = 0.0f;
    } else if (now_ - lastKnown_ > 2.0) {
        // Nobody about: a slow look round.
        want = {aim_.pointed().yaw + 50.0f * clock.unscaledDeltaTime(), 0.0f};
    }
    const bool throwing = grenade(seen, want);
    if (target && !throwing) want = withAimError(want);
    const float maxTurn = profile_.maxTurnPerSecond * clock.unscaledDeltaTime();
    const glm::vec2 asked = aim_.towards(want, maxTurn);
    aim_.delivered(asked, hands_->look(asked));
    const Angles pointed = aim_.pointed();
    const float dt = std::max(clock.unscaledDeltaTime(), 1e-4f);
    turnSpeed_ =
        std::hypot(turnBetween(lastPointed_.yaw, pointed.yaw), pointed.pitch - lastPointed_.pitch) /
        dt;
    lastPointed_ = pointed;

    if (!throwing) fire(target);
    SceneObject* me = eyes_.self(surface_);
    const glm::vec3 feet =
        me ? me->transform().position() : view.eye - glm::vec3(0.0f, kOwnEyeHeight, 0.0f);
    defuse(target);
    move(feet, target, seen);
    return true;
}

Angles Fighter::withAimError(Angles want) {
    if (profile_.aimError <= 0.0f && profile_.aimErrorPerTurn <= 0.0f) return want;
    // The hand wanders round the target: a new offset every quarter second, eased into, the
    // larger the faster the hand was swinging.
    if (now_ >= nextError_) {
        nextError_ = now_ + 0.25;
        const float size = profile_.aimError + profile_.aimErrorPerTurn * turnSpeed_;
        const float a = random_.range(0.0f, 6.2831853f);
        const float r = size * std::sqrt(random_.value());
        errorGoal_ = {r * std::cos(a), r * std::sin(a)};
    }
    error_ += (errorGoal_ - error_) * 0.2f;
    return {want.yaw + error_.x, want.pitch + error_.y};
}

void Fighter::chooseWeapon(const Contact* target, float d) {
    const int inHand = slotInHand();
    if (inHand >= 0) {
        owned_[static_cast<size_t>(inHand)] = Owned::Yes;
        fullMagazine_[static_cast<size_t>(inHand)] =
            std::max(fullMagazine_[static_cast<size_t>(inHand)], hud_.magazine);
    }
    // An answer to the last step of SWAP: it goes through the weapons owned in the order of the
    // number keys, so every place it stepped over holds a weapon not owned.
    if (swapFrom_ >= 0) {
        const int shown = shownSlot();
        if (shown >= 0 && shown != swapFrom_) {
            for (int s = (swapFrom_ + 1) % kSlots; s != shown; s = (s + 1) % kSlots)
                owned_[static_cast<size_t>(s)] = Owned::No;
            owned_[static_cast<size_t>(shown)] = Owned::Yes;
            swapFrom_ = -1;
        } else if (now_ - swapAt_ > 0.8) {
            // Nothing else came: the weapon in hand is the only one.
            for (int s = 0; s < kSlots; ++s)
                if (s != swapFrom_) owned_[static_cast<size_t>(s)] = Owned::No;
            swapFrom_ = -1;
        } else {
            return;
        }
    }
    // An answer to the last pick: the HUD shows the weapon asked for, or it is not owned.
    if (askedSlot_ >= 0) {
        if (inHand == askedSlot_) {
            askedSlot_ = -1;
        } else if (now_ - askedAt_ > 0.8) {
            owned_[static_cast<size_t>(askedSlot_)] = Owned::No;
            askedSlot_ = -1;
        } else {
            return;
        }
    }
    if (grenadeStep_ != 0 || now_ < nextWeaponThought_) return;
    nextWeaponThought_ = now_ + 0.5;
    const bool empty = hud_.magazine == 0 && hud_.spare == 0;
    // Mid-burst on an enemy in sight: keep firing what is in hand while it has rounds.
    if (inHand >= 0 && target && hands_->triggerHeld() && hud_.magazine > 0) return;
    auto score = [&](size_t i) -> float {
        const Known& k = kArms[i];
        if (owned_[i] == Owned::No) return -1.0f;
        if (i == size_t(inHand) && empty) return 0.0f;
        if (k.blade) return d <= k.reach + 0.3f ? 50.0f : 0.05f;
        if (d > k.reach) return 0.1f * k.punch;
        float s = k.punch;
        if (k.sight) s *= d > 25.0f ? 2.0f : 0.3f;  // a sniper rifle wants distance
        if (owned_[i] == Owned::Unknown) s *= 0.9f;
        return s;
    };
    int best = -1;
    float bestScore = 0.0f;
    for (size_t i = 0; i < kArms.size(); ++i)
        if (const float s = score(i); s > bestScore) {
            bestScore = s;
            best = static_cast<int>(i);
        }
    if (best < 0 || best == inHand) return;
    // Not for a small gain: each change costs the time to draw the weapon.
    if (inHand >= 0 && score(size_t(inHand)) * 1.25f >= bestScore) return;
    if (hands_->pick(best)) {
        askedSlot_ = best;
        askedAt_ = now_;
        ++stats_.switches;
    } else if (swaps_ < 8 && shownSlot() >= 0) {
        // Touch steps through what is owned: one step at a time, watching the HUD.
        hands_->nextWeapon();
        swapFrom_ = shownSlot();
        swapAt_ = now_;
        ++swaps_;
        ++stats_.switches;
    }
}

bool Fighter::grenade(const std::vector<Contact>& seen, Angles& want) {
    const glm::vec3 eye = eyes_.view().eye;
    if (grenadeStep_ == 0) {
        if (now_ < nextGrenade_ || hud_.grenades <= 0) return false;
        // A group: three or more within 4 m of one in sight, not too near to throw at.
        for (const Contact& t : seen) {
            if (!t.inSight || t.distance < 8.0f || t.distance > 22.0f) continue;
            glm::vec3 sum(0.0f);
            int n = 0;
            for (const Contact& o : seen)
                if (glm::distance(flat(o.at), flat(t.at)) <= 4.0f) {
                    sum += o.at;
                    ++n;
                }
            if (n < 3) continue;
            grenadeTarget_ = sum / float(n) - glm::vec3(0.0f, kBodyMiddle, 0.0f);
            hands_->trigger(false);
            hands_->grenade();  // takes the grenade out
            grenadeStep_ = 1;
            grenadeAt_ = now_;
            return true;
        }
        return false;
    }
    const glm::vec3 to = grenadeTarget_ - eye;
    const float range = std::sqrt(to.x * to.x + to.z * to.z);
    want = {anglesOf(to).yaw, -kLiftPerMetre * (range - kLevelThrow)};
    if (grenadeStep_ == 1) {
        // It takes a moment to have the grenade in hand; then the throw once the view is on it.
        const Angles pointed = aim_.pointed();
        const bool ready = now_ - grenadeAt_ >= 0.9;
        if (ready && std::abs(turnBetween(pointed.yaw, want.yaw)) < 2.0f &&
            std::abs(pointed.pitch - want.pitch) < 2.0f) {
            hands_->grenade();  // throws it
            ++stats_.grenades;
            grenadeStep_ = 2;
            grenadeAt_ = now_;
        } else if (now_ - grenadeAt_ > 2.5) {
            grenadeStep_ = 2;  // could not line it up: back to the gun
        }
        return true;
    }
    // Thrown (or given up): the gun again once the throw has gone.
    if (now_ - grenadeAt_ >= 0.5) {
        grenadeStep_ = 0;
        nextGrenade_ = now_ + 8.0;
        nextWeaponThought_ = 0.0;
        if (slotInHand() < 0) {
            // The grenade is still in hand: the best gun it owns, chosen afresh next frame.
            for (size_t i = 0; i < kArms.size(); ++i)
                if (owned_[i] == Owned::Yes && !kArms[i].blade) {
                    if (!hands_->pick(static_cast<int>(i))) hands_->nextWeapon();
                    break;
                }
        }
    }
    return grenadeStep_ != 0;
}

void Fighter::fire(const Contact* target) {
    const View& view = eyes_.view();
    const int inHand = slotInHand();
    const Known* k = inHand >= 0 ? &kArms[static_cast<size_t>(inHand)] : nullptr;
    bool shoot = false;
    if (k && target && target->inSight) {
        const glm::vec3 to = glm::normalize(target->at - view.eye);
        // On target when the crosshair is within the body's half width of where it stands.
        const float within = std::atan(0.3f / std::max(target->distance, 0.5f));
        const bool onTarget = std::acos(std::clamp(glm::dot(glm::normalize(view.forward), to),
                                                   -1.0f, 1.0f)) <= within;
        shoot = onTarget && target->distance <= k->reach * (k->blade ? 1.1f : 1.6f) &&
                (k->blade || hud_.magazine > 0);
    }
    // The sight for a far target.
    hands_->sight(k && k->sight && target && target->inSight && target->distance > 15.0f);
    if (!shoot) {
        hands_->trigger(false);
    } else if (k->automatic) {
        if (!hands_->triggerHeld()) ++stats_.shotsPressed;
        hands_->trigger(true);
    } else {
        // One shot per press: press and let go in turn.
        const bool down = !hands_->triggerHeld();
        if (down) ++stats_.shotsPressed;
        hands_->trigger(down);
    }
    if (shoot) lastShot_ = now_;

    // A reload when there is a moment: the magazine low and nothing close in sight.
    const int full = inHand >= 0 ? fullMagazine_[static_cast<size_t>(inHand)] : 0;
    if (k && !k->blade && hud_.spare > 0 && hud_.magazine < std::max(1, full / 3) &&
        (!target || target->distance > 12.0f) && now_ - lastShot_ > 0.3 && now_ - lastShot_ < 1e8) {
        hands_->reload();
        ++stats_.reloads;
        lastShot_ = -1e9;  // once per lull
    }
}

std::optional<glm::vec3> Fighter::coverFrom(const glm::vec3& me, const std::vector<Contact>& seen) {
    engine::Scene* scene = surface_.world.activeScene();
    engine::NavMesh* mesh = scene ? engine::Navigation::meshOf(*scene) : nullptr;
    if (!mesh) return std::nullopt;
    std::vector<glm::vec3> shooters;
    for (const Contact& t : seen)
        if (t.inSight && shooters.size() < 4)
            shooters.push_back(t.at + glm::vec3(0.0f, kEyeHeight - kBodyMiddle, 0.0f));
    if (shooters.empty()) return std::nullopt;
    // Points round about, on the mesh; the best hides from the most shooters and is near.
    std::optional<glm::vec3> best;
    float bestScore = -1e9f;
    for (int ring = 1; ring <= 3; ++ring)
        for (int k = 0; k < 12; ++k) {
            const float a = glm::radians(30.0f * float(k) + 15.0f * float(ring));
            const glm::vec3 wanted =
                me + glm::vec3(std::sin(a), 0.0f, std::cos(a)) * (2.5f * float(ring));
            engine::NavPolyId ref{};
            glm::vec3 p;
            if (!mesh->nearest(wanted, ref, p)) continue;
            int hidden = 0;
            for (const glm::vec3& from : shooters)
                if (!eyes_.clear(surface_, from, p + glm::vec3(0.0f, 0.9f, 0.0f))) ++hidden;
            const float score = float(hidden) * 10.0f - glm::distance(me, p);
            if (hidden > 0 && score > bestScore) {
                bestScore = score;
                best = p;
            }
        }
    return best;
}

bool Fighter::bombFirst(const Contact* target) const {
    if (hud_.bombSeconds < 0) return false;
    if (!target) return true;
    // An enemy in sight is fought first while the clock leaves time to reach the bomb after (a
    // player's rough sense of it: walking pace, the defuse, and a fight on the way).
    const std::vector<BombSighting>& bombs = eyes_.bombs();
    const float way = bombs.empty() ? 40.0f : bombs.front().distance;
    return float(hud_.bombSeconds) < 25.0f + way / 2.5f;
}

void Fighter::defuse(const Contact* target) {
    // At a ticking bomb DEFUSE is held until the ring completes, firing at whoever comes in sight
    // meanwhile (only a hit spoils it); a bomb-disposal level has no other control there.
    const bool hold = defuseShown_ && hud_.bombSeconds > 0 && (grenadeStep_ == 0 || !target);
    hands_->defuse(hold);
    defusing_ = hold;
}

void Fighter::move(const glm::vec3& me, const Contact* target, const std::vector<Contact>& seen) {
    goal_.reset();
    if (hud_.health >= 0.0f && hud_.health < hurtBelow) {
        if (!hurt_) ++stats_.coverMoves;
        hurt_ = true;
    } else if (hud_.health > healedAbove) {
        hurt_ = false;
        cover_.reset();
    }

    // Stuck against something: a jump and a step aside.
    if (now_ - placeCheckedAt_ >= 0.75) {
        if (wantedToMove_ && glm::distance(flat(me), flat(lastPlace_)) < 0.25f) {
            hands_->jump();
            const float a = random_.range(0.0f, 6.2831853f);
            unstick_ = glm::vec3(std::sin(a), 0.0f, std::cos(a));
            unstickUntil_ = now_ + 0.5;
            route_.clear();
            roam_.reset();
        }
        lastPlace_ = me;
        placeCheckedAt_ = now_;
    }
    if (now_ < unstickUntil_) {
        steer(unstick_, false);
        return;
    }

    if (defusing_ && bombFirst(target)) {
        steer(glm::vec3(0.0f), false);  // moving off would spoil it
        return;
    }
    if (hurt_ && target) {
        if (now_ >= nextCoverThought_) {
            nextCoverThought_ = now_ + 1.0;
            cover_ = coverFrom(me, seen);
        }
        if (cover_ && glm::distance(flat(*cover_), flat(me)) > 0.5f) {
            walkTo(me, *cover_, true);
            return;
        }
    }
    // The bomb: to the one seen nearest when the clock says so, or when nobody is in sight.
    if (bombFirst(target) && !eyes_.bombs().empty()) {
        const BombSighting& b = eyes_.bombs().front();
        walkTo(me, b.at, b.distance > 6.0f);
        return;
    }
    if (target) {
        // In sight: keep out of reach of a rush, come nearer to a far one, else side-step.
        const glm::vec3 away = flat(me - target->at);
        const float d = target->distance;
        if (now_ >= nextStrafe_) {
            strafe_ = random_.value() < 0.5f ? -1.0f : 1.0f;
            nextStrafe_ = now_ + random_.range(1.2f, 2.8f);
        }
        const glm::vec3 side =
            glm::normalize(glm::cross(glm::vec3(0, 1, 0), away + glm::vec3(1e-4f, 0, 0))) * strafe_;
        if (d < 6.0f)
            steer(away, false);
        else if (d > 22.0f)
            walkTo(me, target->at, false);
        else
            steer(side, false);
        return;
    }
    // Nobody in sight: to where it last saw one (unless a bomb is still to be found against the
    // clock: then the map is walked for its beam).
    const bool findBomb = hud_.bombSeconds >= 0 && hud_.bombSeconds < 100;
    if (!eyes_.contacts().empty() && !findBomb) {
        const Contact& c = eyes_.contacts().front();
        walkTo(me, c.at, c.distance > 12.0f);
        return;
    }
    // Knows of nobody: after a moment's look round, walks the map to a place a way off.
    if (now_ - lastKnown_ < 3.0) {
        steer(glm::vec3(0.0f), false);
        return;
    }
    engine::Scene* scene = surface_.world.activeScene();
    engine::NavMesh* mesh = scene ? engine::Navigation::meshOf(*scene) : nullptr;
    if (mesh && (!roam_ || now_ >= roamUntil_ || glm::distance(flat(*roam_), flat(me)) < 1.5f)) {
        roam_.reset();
        for (int tries = 0; tries < 6 && !roam_; ++tries) {
            const float a = random_.range(0.0f, 6.2831853f);
            const float r = random_.range(10.0f, 25.0f);
            engine::NavPolyId ref{};
            glm::vec3 p;
            if (mesh->nearest(me + glm::vec3(std::sin(a) * r, 0.0f, std::cos(a) * r), ref, p,
                              {4.0f, 6.0f, 4.0f}) &&
                glm::distance(flat(p), flat(me)) > 5.0f)
                roam_ = p;
        }
        roamUntil_ = now_ + 10.0;
    }
    if (roam_)
        walkTo(me, *roam_, false);
    else
        steer(glm::vec3(0.0f), false);
}

void Fighter::walkTo(const glm::vec3& me, const glm::vec3& to, bool run) {
    goal_ = to;
    glm::vec3 next;
    if (route_.next(surface_.world, now_, me, to, next))
        steer(flat(next - me), run);
    else
        steer(flat(to - me), run);
}

void Fighter::steer(const glm::vec3& direction, bool run) {
    const float length = glm::length(direction);
    glm::vec2 way(0.0f);
    if (length > 1e-3f) {
        const glm::vec3 d = direction / length;
        const float y = glm::radians(yaw_);
        way.y = d.x * std::sin(y) + d.z * std::cos(y);
        way.x = d.x * std::cos(y) - d.z * std::sin(y);
    }
    hands_->move(way, run);
    wantedToMove_ = glm::length(way) > 0.38f;
}

}  // namespace autoplay
