#include "autoplay/fighter.h"

#include <algorithm>
#include <cmath>

#include "autoplay/hands.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/fps/fps_player.h"
#include "platform/fps/look_settings.h"
#include "platform/fps/mouse_look.h"
#include "platform/fps/player_weapons.h"
#include "platform/fps/weapon.h"
#include "platform/navigation/navigation.h"
#include "platform/npc/enemy_behaviour.h"
#include "platform/npc/npc_world.h"
#include "platform/npc/player_health.h"
#include "platform/ui/canvas.h"

namespace autoplay {

using engine::EnemyBehaviour;
using engine::Key;
using engine::SceneObject;
using engine::WeaponBehavior;
using engine::WeaponKind;

namespace {

// Where the bot aims on a body: its middle, where the hitbox is.
constexpr float kBodyMiddle = 1.0f;
// How often it looks again at whether an enemy is in sight (a glance, not every frame).
constexpr double kGlance = 0.1;
// Enemies it keeps an eye on at once, nearest first.
constexpr size_t kWatched = 6;

bool isUnder(const SceneObject* o, const SceneObject& root) {
    for (; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

int rounds(const WeaponBehavior& w) {
    return w.bulletsLeft + w.ammo;
}

}  // namespace

Fighter::Fighter(engine::Engine& engine, Hands& hands, uint64_t seed)
    : engine_(engine), hands_(hands), random_(seed) {}

const SceneObject* Fighter::target() const {
    return engine_.world().object(target_);
}

void Fighter::reset() {
    rest();
    seen_.clear();
    target_ = {};
    grenadeStep_ = 0;
    nextGrenade_ = 0.0;
    hurt_ = false;
    cover_.reset();
    route_.forget();
    nextCoverThought_ = nextWeaponThought_ = 0.0;
    unstickUntil_ = 0.0;
    aim_.forget();
}

void Fighter::rest() {
    hands_.letGo();
    triggerDown_ = false;
    wantedToMove_ = false;
}

bool Fighter::play() {
    SceneObject* player = engine_.npcs().player();
    engine::FPSPlayer* fps = player ? player->getComponent<engine::FPSPlayer>() : nullptr;
    if (!fps) return false;
    engine::Transform* eyeT = fps->eyeTransform();
    engine::MouseLook* look = eyeT ? eyeT->object().getComponent<engine::MouseLook>() : nullptr;
    engine::PlayerWeapons* weapons = player->getComponentInChildren<engine::PlayerWeapons>();
    if (!look || !weapons) return false;

    const engine::Clock& clock = engine_.clock();
    aim_.observe(*look, lookShare(engine::LookSettings::smoothSpeed, clock.deltaTime()));
    if (clock.timeScale() <= 0.0f || clock.held() || !fps->alive()) {
        rest();
        return true;
    }
    now_ = clock.time();
    ++frame_;
    // A captured pointer sits under the crosshair, as the window keeps it.
    if (engine_.input().cursorLocked()) hands_.point(engine::screenSize() * 0.5f);

    const glm::vec3 eye = eyeT->position();
    const std::vector<Threat> seen = threats(eye, *player);
    const Threat* target = nullptr;
    // Stay on the enemy being fought while it can be seen; otherwise the best one in sight.
    for (const Threat& t : seen)
        if (t.visible && t.npc->object().id() == target_) target = &t;
    if (!target) {
        float best = 1e9f;
        const Angles facing = anglesOf(eyeT->forward());
        for (const Threat& t : seen) {
            if (!t.visible) continue;
            const float turn = std::abs(turnBetween(facing.yaw, anglesOf(t.at - eye).yaw));
            const float score = t.distance + turn * 0.08f;
            if (score < best) {
                best = score;
                target = &t;
            }
        }
        target_ = target ? target->npc->object().id() : engine::ObjectId{};
        targetSince_ = now_;
    }

    chooseWeapon(*weapons, target);

    // Where to look: the enemy fought; else the nearest one it knows of, so it is ready when
    // that one comes round the corner; else along the way it walks.
    Angles want = aim_.pointed();
    if (target) {
        want = anglesOf(target->at - eye);
    } else if (!seen.empty()) {
        want = anglesOf(seen.front().at - eye);
    } else if (!route_.empty()) {
        want = anglesOf(flat(route_.front() - eye));
    }
    const bool throwing = grenade(*weapons, seen, eye, want);
    hands_.look(aim_.towards(*look, want, maxTurnPerSecond * clock.unscaledDeltaTime()));

    if (!throwing) fire(weapons->current(), target, eye, eyeT->forward());
    move(*player, seen, target, anglesOf(eyeT->forward()).yaw);
    return true;
}

std::vector<Fighter::Threat> Fighter::threats(const glm::vec3& eye, SceneObject& player) {
    std::vector<Threat> out;
    for (EnemyBehaviour* npc : engine_.npcs().members()) {
        if (!npc->alive() || !npc->hostile() || !npc->object().activeInHierarchy()) continue;
        const glm::vec3 at = npc->transform().position() + glm::vec3(0.0f, kBodyMiddle, 0.0f);
        out.push_back({npc, at, glm::distance(eye, at), false});
    }
    std::sort(out.begin(), out.end(), [](const Threat& a, const Threat& b) {
        return a.distance < b.distance || (a.distance == b.distance &&
                                           a.npc->object().id().index < b.npc->object().id().index);
    });
    // A glance at the nearest few, spread over the frames; what it saw lately it still knows.
    for (size_t i = 0; i < out.size() && i < kWatched; ++i) {
        Threat& t = out[i];
        Seen& s = seen_[t.npc->object().id().index];
        if (now_ - s.lastChecked >= kGlance) {
            s.lastChecked = now_ + 0.01 * double(i % 3);
            s.visible = lineOfSight(eye, t.at, t.npc->object(), player);
            if (s.visible) s.lastSeen = now_;
        }
        t.visible = s.visible;
    }
    return out;
}

bool Fighter::lineOfSight(const glm::vec3& eye, const glm::vec3& to, const SceneObject& npc,
                          const SceneObject& player) const {
    const glm::vec3 d = to - eye;
    const float length = glm::length(d);
    if (length < 1e-3f) return true;
    engine::RaycastHit hit;
    if (!engine_.physics().raycast(eye, d / length, length + 0.5f, hit,
                                   engine::kDefaultRaycastLayers, false, &player))
        return false;
    return isUnder(hit.object, npc);
}

void Fighter::chooseWeapon(engine::PlayerWeapons& weapons, const Threat* target) {
    if (grenadeStep_ != 0 || now_ < nextWeaponThought_) return;
    nextWeaponThought_ = now_ + 0.5;
    WeaponBehavior* current = weapons.current();
    // Mid-burst on an enemy in sight: keep firing what is in hand while it has rounds.
    if (current && target && triggerDown_ && current->kind == WeaponKind::Firearm &&
        current->bulletsLeft > 0)
        return;
    const float d = target ? target->distance : 15.0f;
    auto score = [&](const WeaponBehavior& w) -> float {
        if (!w.haveWeapon || w.kind == WeaponKind::Grenade) return -1.0f;
        if (w.kind == WeaponKind::Melee) return d <= w.range + 0.3f ? 500.0f : 0.5f;
        if (rounds(w) == 0) return 0.0f;
        if (d > w.range) return 0.1f;
        float s = w.damage * float(std::max(w.pellets, 1)) * std::min(w.fireRate, 12.0f);
        if (w.pellets > 1 && d > 10.0f) s *= 10.0f / d;  // a shotgun's pellets spread apart
        if (w.canZoom) s *= d > 25.0f ? 2.0f : 0.3f;     // a sniper rifle wants distance
        if (w.bulletsLeft == 0) s *= 0.5f;               // a reload first
        return s;
    };
    int best = -1;
    float bestScore = 0.0f;
    for (size_t i = 0; i < weapons.weapons.size() && i < 9; ++i)
        if (const WeaponBehavior* w = weapons.weapons[i].get()) {
            const float s = score(*w);
            if (s > bestScore) {
                bestScore = s;
                best = static_cast<int>(i);
            }
        }
    if (best < 0 || best == weapons.currentIndex()) return;
    // Not for a small gain: each change costs the time to draw the weapon.
    if (current && score(*current) * 1.25f >= bestScore) return;
    hands_.press(static_cast<Key>(static_cast<int>(Key::Num1) + best));
    ++stats_.switches;
}

bool Fighter::grenade(engine::PlayerWeapons& weapons, const std::vector<Threat>& threats,
                      const glm::vec3& eye, Angles& want) {
    int g = -1;
    for (size_t i = 0; i < weapons.weapons.size(); ++i)
        if (const WeaponBehavior* w = weapons.weapons[i].get();
            w && w->haveWeapon && w->kind == WeaponKind::Grenade)
            g = static_cast<int>(i);
    if (g < 0) return false;
    const WeaponBehavior& nade = *weapons.weapons[static_cast<size_t>(g)].get();

    if (grenadeStep_ == 0) {
        if (now_ < nextGrenade_ || rounds(nade) == 0) return false;
        // A group: three or more within 4 m of one in sight, not too near to throw at.
        for (const Threat& t : threats) {
            if (!t.visible || t.distance < 8.0f || t.distance > 22.0f) continue;
            glm::vec3 sum(0.0f);
            int n = 0;
            for (const Threat& o : threats)
                if (glm::distance(flat(o.at), flat(t.at)) <= 4.0f) {
                    sum += o.at;
                    ++n;
                }
            if (n < 3) continue;
            grenadeTarget_ = sum / float(n) - glm::vec3(0.0f, kBodyMiddle, 0.0f);
            hands_.mouse(0, false);
            triggerDown_ = false;
            hands_.press(Key::G);  // takes the grenade out
            grenadeStep_ = 1;
            grenadeAt_ = now_;
            return true;
        }
        return false;
    }
    // A lob: the pitch at which a throw at the weapon's speed, plus its lift, comes down on the
    // group (the first such pitch from below).
    const glm::vec3 to = grenadeTarget_ - eye;
    const float range = std::sqrt(to.x * to.x + to.z * to.z);
    const float g9 = 9.81f;
    float pitch = -10.0f;
    for (float up = -10.0f; up <= 45.0f; up += 1.0f) {
        const float r = glm::radians(up);
        const float vx = nade.throwSpeed * std::cos(r);
        const float vy = nade.throwSpeed * std::sin(r) + nade.throwLift;
        const float t = range / std::max(vx, 0.1f);
        if (vy * t - 0.5f * g9 * t * t >= to.y) {
            pitch = up;
            break;
        }
    }
    want = {anglesOf(to).yaw, -pitch};
    const WeaponBehavior* inHand = weapons.current();
    if (grenadeStep_ == 1) {
        const bool ready = inHand == &nade && now_ - grenadeAt_ >= weapons.drawTime + 0.3;
        const Angles pointed = aim_.pointed();
        if (ready && std::abs(turnBetween(pointed.yaw, want.yaw)) < 2.0f &&
            std::abs(pointed.pitch - want.pitch) < 2.0f) {
            hands_.press(Key::G);  // throws it
            ++stats_.grenades;
            grenadeStep_ = 2;
            grenadeAt_ = now_;
        } else if (now_ - grenadeAt_ > 2.0) {
            grenadeStep_ = 2;  // could not line it up: back to the gun
        }
        return true;
    }
    // Thrown (or given up): the gun again once the throw has gone.
    if (now_ - grenadeAt_ >= 0.4) {
        grenadeStep_ = 0;
        nextGrenade_ = now_ + 8.0;
        nextWeaponThought_ = 0.0;
        if (inHand == &nade) {
            // The best gun, chosen afresh next frame; the first one owned until then.
            for (size_t i = 0; i < weapons.weapons.size() && i < 9; ++i)
                if (const WeaponBehavior* w = weapons.weapons[i].get();
                    w && w->haveWeapon && w->kind == WeaponKind::Firearm && rounds(*w) > 0) {
                    hands_.press(
                        static_cast<Key>(static_cast<int>(Key::Num1) + static_cast<int>(i)));
                    break;
                }
        }
    }
    return grenadeStep_ != 0;
}

void Fighter::fire(WeaponBehavior* w, const Threat* target, const glm::vec3& eye,
                   const glm::vec3& forward) {
    bool shoot = false;
    if (w && target && target->visible) {
        const glm::vec3 to = glm::normalize(target->at - eye);
        // On target when the crosshair is within the body's half width of its middle.
        const float within = std::atan(0.3f / std::max(target->distance, 0.5f));
        const bool onTarget =
            std::acos(std::clamp(glm::dot(glm::normalize(forward), to), -1.0f, 1.0f)) <= within;
        shoot = onTarget &&
                target->distance <= w->range + (w->kind == WeaponKind::Melee ? 0.2f : 0.0f) &&
                (w->kind != WeaponKind::Firearm || w->bulletsLeft > 0);
    }
    // The sniper's sight for a far target.
    hands_.mouse(1, w && w->canZoom && target && target->visible && target->distance > 15.0f);
    if (!shoot) {
        hands_.mouse(0, false);
        triggerDown_ = false;
    } else if (w->automatic) {
        if (!triggerDown_) ++stats_.shotsPressed;
        hands_.mouse(0, true);
        triggerDown_ = true;
    } else {
        // One shot per press: press and let go in turn.
        triggerDown_ = !hands_.mouseHeld(0);
        if (triggerDown_) ++stats_.shotsPressed;
        hands_.mouse(0, triggerDown_);
    }
    if (shoot) lastShot_ = now_;

    // A reload when there is a moment: the magazine low and nothing close in sight.
    if (w && w->kind == WeaponKind::Firearm && !w->reloading() && w->ammo > 0 &&
        w->bulletsLeft < std::max(1, w->bulletsPerClip / 3) &&
        (!target || target->distance > 12.0f) && now_ - lastShot_ > 0.3) {
        hands_.press(Key::R);
        ++stats_.reloads;
    }
}

std::optional<glm::vec3> Fighter::coverFrom(const glm::vec3& me,
                                            const std::vector<Threat>& threats) {
    engine::Scene* scene = engine_.world().activeScene();
    engine::NavMesh* mesh = scene ? engine::Navigation::meshOf(*scene) : nullptr;
    if (!mesh) return std::nullopt;
    std::vector<const Threat*> shooters;
    for (const Threat& t : threats)
        if (t.visible && shooters.size() < 4) shooters.push_back(&t);
    if (shooters.empty()) return std::nullopt;
    // Points round about, on the mesh; the best hides from the most shooters and is near.
    std::optional<glm::vec3> best;
    float bestScore = -1e9f;
    for (int ring = 1; ring <= 3; ++ring)
        for (int k = 0; k < 12; ++k) {
            const float a = glm::radians(30.0f * float(k) + 15.0f * float(ring));
            const glm::vec3 wanted =
                me + glm::vec3(std::sin(a), 0.0f, std::cos(a)) * (2.5f * float(ring));
            dtPolyRef ref = 0;
            glm::vec3 p;
            if (!mesh->nearest(wanted, ref, p)) continue;
            int hidden = 0;
            for (const Threat* t : shooters) {
                const glm::vec3 from = t->npc->eye();
                const glm::vec3 body = p + glm::vec3(0.0f, 0.9f, 0.0f);
                engine::RaycastHit hit;
                const float len = glm::distance(from, body);
                if (engine_.physics().raycast(from, (body - from) / std::max(len, 1e-3f), len, hit,
                                              engine::kDefaultRaycastLayers, false,
                                              &t->npc->object()) &&
                    hit.object && hit.object->layer() == 8)
                    ++hidden;
            }
            const float score = float(hidden) * 10.0f - glm::distance(me, p);
            if (hidden > 0 && score > bestScore) {
                bestScore = score;
                best = p;
            }
        }
    return best;
}

void Fighter::move(const SceneObject& player, const std::vector<Threat>& threats,
                   const Threat* target, float yaw) {
    const glm::vec3 me = player.transform().position();
    const auto* health = player.getComponent<engine::PlayerHealth>();
    const float hp = health ? float(health->currentHealth) : 100.0f;
    if (hp < hurtBelow) {
        if (!hurt_) ++stats_.coverMoves;
        hurt_ = true;
    } else if (hp > healedAbove) {
        hurt_ = false;
        cover_.reset();
    }

    // Stuck against something: a jump and a step aside.
    if (now_ - placeCheckedAt_ >= 0.75) {
        if (wantedToMove_ && glm::distance(flat(me), flat(lastPlace_)) < 0.25f) {
            hands_.press(Key::Space);
            const float a = random_.range(0.0f, 6.2831853f);
            unstick_ = glm::vec3(std::sin(a), 0.0f, std::cos(a));
            unstickUntil_ = now_ + 0.5;
            route_.clear();
        }
        lastPlace_ = me;
        placeCheckedAt_ = now_;
    }
    if (now_ < unstickUntil_) {
        steer(unstick_, yaw, false);
        return;
    }

    glm::vec3 next;
    if (hurt_ && target) {
        if (now_ >= nextCoverThought_) {
            nextCoverThought_ = now_ + 1.0;
            cover_ = coverFrom(me, threats);
        }
        if (cover_ && glm::distance(flat(*cover_), flat(me)) > 0.5f &&
            route_.next(engine_.world(), now_, me, *cover_, next)) {
            steer(flat(next - me), yaw, true);
            return;
        }
    }
    if (target) {
        // In sight: keep out of reach of a rush, come nearer to a far one, else side-step.
        const glm::vec3 away = flat(me - target->npc->transform().position());
        const float d = target->distance;
        if (now_ >= nextStrafe_) {
            strafe_ = random_.value() < 0.5f ? -1.0f : 1.0f;
            nextStrafe_ = now_ + random_.range(1.2f, 2.8f);
        }
        const glm::vec3 side =
            glm::normalize(glm::cross(glm::vec3(0, 1, 0), away + glm::vec3(1e-4f, 0, 0))) * strafe_;
        if (d < 6.0f)
            steer(away, yaw, false);
        else if (d > 22.0f &&
                 route_.next(engine_.world(), now_, me, target->npc->transform().position(), next))
            steer(flat(next - me), yaw, false);
        else
            steer(side, yaw, false);
        return;
    }
    // Nobody in sight: go after the nearest enemy it knows of, by the navigation mesh.
    if (!threats.empty() &&
        route_.next(engine_.world(), now_, me, threats.front().npc->transform().position(), next)) {
        steer(flat(next - me), yaw, threats.front().distance > 12.0f);
        return;
    }
    steer(glm::vec3(0.0f), yaw, false);
}

void Fighter::steer(const glm::vec3& direction, float yaw, bool run) {
    const float length = glm::length(direction);
    float f = 0.0f, r = 0.0f;
    if (length > 1e-3f) {
        const glm::vec3 d = direction / length;
        const float y = glm::radians(yaw);
        f = d.x * std::sin(y) + d.z * std::cos(y);
        r = d.x * std::cos(y) - d.z * std::sin(y);
    }
    constexpr float kPress = 0.38f;
    hands_.hold(Key::W, f > kPress);
    hands_.hold(Key::S, f < -kPress);
    hands_.hold(Key::D, r > kPress);
    hands_.hold(Key::A, r < -kPress);
    hands_.hold(Key::LeftShift, run && f > kPress);
    wantedToMove_ = std::abs(f) > kPress || std::abs(r) > kPress;
}

}  // namespace autoplay
