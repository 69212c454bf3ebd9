// EnemyBehaviour's minds: what each behaviour kind decides at each think, from what its senses
// found. Passive flees and wanders; the hostile kinds (Aggressive, Cautious) close in, hold
// ground, back off and take cover; the friendly kinds (Companion, Pet) fight near the player and
// follow it.
#include <cmath>

#include "platform/core/transform.h"
#include "platform/npc/enemy_behaviour.h"
#include "platform/npc/enemy_parts.h"
#include "platform/npc/player_health.h"

namespace engine {

// Senses come before decisions because the minds read target_, sees_ and the memory that
// perceive() has just written. A staggered character still perceives, so its memory stays fresh,
// but it drops its path and decides nothing. Each mind sets state_ and steers through moveTo() and
// stop(), and a choice that needs several thinks is carried in deadlines on the game clock, such
// as calmAt_ and coverUntil_, which is why the elapsed time is ignored.
void EnemyBehaviour::think(float) {
    perceive();
    if (staggered_ > 0.0f) {
        stop();
        return;
    }
    switch (behaviour) {
        case BehaviourKind::Passive:
            mindPassive();
            break;
        case BehaviourKind::Companion:
        case BehaviourKind::Pet:
            mindFriendly();
            break;
        case BehaviourKind::Cautious:
        case BehaviourKind::Aggressive:
            mindHostile();
            break;
    }
}

// hear() writes threat_ and calmAt_ too, so a noise starts a flight without any target. Each near
// sighting moves the deadline: with noticeSeconds at 4, a danger last seen at 10 s keeps it
// running until 14 s.
void EnemyBehaviour::mindPassive() {
    const PassiveTuning& k = tuning.passive;
    const glm::vec3 at = transform().position();
    if (SceneObject* t = target_.get();
        t && sees_ && glm::distance(at, t->transform().position()) < k.noticeDistance) {
        threat_ = t->transform().position();
        calmAt_ = now() + k.noticeSeconds;
    }
    if (now() < calmAt_) {
        // Runs straight away from the danger, as far as the mesh lets it.
        state_ = NpcState::Flee;
        glm::vec3 away = flat(at - threat_);
        // Standing right on the danger leaves no direction, and normalizing a zero vector gives
        // NaN. Its own back serves instead, then a fixed axis if it faces straight up or down.
        if (glm::dot(away, away) < 1e-4f) away = -flat(transform().forward());
        if (glm::dot(away, away) < 1e-4f) away = {0.0f, 0.0f, 1.0f};
        bool ok = false;
        const glm::vec3 p = pointOnMesh(at + glm::normalize(away) * k.fleeDistance, ok);
        if (ok) moveTo(p, runSpeed);
        return;
    }
    // Without stop() it would run on to the last flight goal after calming down.
    if (state_ == NpcState::Flee) {
        state_ = NpcState::Idle;
        stop();
    }
    if (now() >= nextWander_) {
        Random& r = runtime().random();
        const float a = r.range(0.0f, 2.0f * kPi);
        // Measured from home_, not from where it stands, so wanders don't drift away. A
        // wanderRadius of 10 with wanderNearest at 0.3 gives 3 to 10.
        const float d = r.range(k.wanderNearest, 1.0f) * wanderRadius;
        bool ok = false;
        const glm::vec3 p =
            pointOnMesh(home_ + glm::vec3(std::sin(a) * d, 0.0f, std::cos(a) * d), ok);
        if (ok) {
            moveTo(p, walkSpeed);
            state_ = NpcState::Wander;
        }
        // Set even when no mesh point was found, so a failed try waits out a pause too. The pause
        // runs from setting off, not from arriving.
        nextWander_ = now() + r.range(k.wanderPauseLow, k.wanderPauseHigh);
    } else if (state_ == NpcState::Wander && arrived(k.wanderArrived)) {
        state_ = NpcState::Idle;
    }
}

void EnemyBehaviour::mindHostile() {
    const CautiousTuning& k = tuning.cautious;
    const glm::vec3 at = transform().position();
    const double t = now();
    SceneObject* rusher = target_.get();
    if (state_ == NpcState::Cover && rusher && sees_ &&
        flatDistance(at, rusher->transform().position()) < keepDistance)
        state_ = NpcState::Engage;  // found behind its cover: it gives ground instead
    // Comes before the test of sees_, since a hidden character has usually lost sight of its
    // target and would otherwise leave its cover to search.
    if (state_ == NpcState::Cover) {
        // Hidden: waits behind its cover, then leans out where it fired from before.
        if (t < coverUntil_) {
            if (flatDistance(at, coverPoint_) > k.coverSettle) moveTo(coverPoint_, runSpeed);
            return;
        }
        state_ = NpcState::Engage;
        // Zero means no peek is running, so the next one gets its full peekSeconds.
        peekUntil_ = 0.0;
        moveTo(firePoint_, walkSpeed);
        return;
    }
    SceneObject* target = target_.get();
    if (target && sees_) {
        const glm::vec3 there = target->transform().position();
        const float d = flatDistance(at, there);
        state_ = NpcState::Engage;
        if (attack == AttackStyle::Melee) {
            if (d > reach * tuning.attacks.meleeClose)
                moveTo(there, runSpeed);
            else
                stop();
            return;
        }
        if (behaviour == BehaviourKind::Aggressive) {
            // holdsGround() keeps its own timers, so the order of these tests matters: it is asked
            // only between engageDistance and attackRange. With 8 and 20, a rifleman held up at 15
            // stands and one at 25 keeps coming.
            if (d > engageDistance && !(d <= attackRange && holdsGround(at)))
                moveTo(there, runSpeed);
            else
                stop();
            return;
        }
        // Cautious: at a distance, from behind cover.
        if (d < keepDistance) {
            glm::vec3 away = flat(at - there);
            if (glm::dot(away, away) < 1e-4f) away = -flat(transform().forward());
            bool ok = false;
            const glm::vec3 p = pointOnMesh(at + glm::normalize(away) * k.backOff, ok);
            if (ok) moveTo(p, runSpeed);
            peekUntil_ = 0.0;
            return;
        }
        // Stopping short of full range leaves a margin: with attackRange 20 and approachShare 0.9
        // it walks in to 18.
        if (d > attackRange * k.approachShare) {
            moveTo(there, walkSpeed);
            return;
        }
        if (!arrived(k.firingSpotArrived) && peekUntil_ > 0.0)
            return;  // still stepping out to its firing spot
        stop();
        // The first think in position starts the peek; the first one past its end looks for cover.
        // Started at 10 s with peekSeconds 2.5, it hides from 12.5 s.
        if (peekUntil_ <= 0.0) {
            peekUntil_ = t + k.peekSeconds;
        } else if (t >= peekUntil_) {
            glm::vec3 cover;
            if (findCover(there, cover)) {
                firePoint_ = at;
                coverPoint_ = cover;
                coverUntil_ = t + runtime().random().range(k.coverSecondsLow, k.coverSecondsHigh);
                state_ = NpcState::Cover;
                moveTo(cover, runSpeed);
            } else {
                // No cover found: another whole peek passes before findCover() casts its rays
                // again.
                peekUntil_ = t + k.peekSeconds;
            }
        }
        return;
    }
    searchOrGiveUp();
}

void EnemyBehaviour::searchOrGiveUp() {
    if (!hasMemory_ && hunter && behaviour != BehaviourKind::Passive && !friendly())
        if (NpcWorld* w = npcs())
            if (SceneObject* p = w->player();
                p && !(w->playerHealth() && w->playerHealth()->currentHealth <= 0)) {
                // Hunters are told roughly where the player is and come looking.
                Random& r = runtime().random();
                // Each axis is drawn apart, so a guess of 4 can be off by about 5.7 on the
                // diagonal.
                const float guess = tuning.senses.hunterGuess;
                lastKnown_ = p->transform().position() +
                             glm::vec3(r.range(-guess, guess), 0.0f, r.range(-guess, guess));
                hasMemory_ = true;
                // Without a fresh time, perceive() could find the memory older than memorySeconds
                // and drop it at the next think.
                lastSeenTime_ = now();
            }
    // Arriving doesn't end the search; it lasts until perceive() lets the memory lapse.
    if (hasMemory_) {
        state_ = NpcState::Search;
        bool ok = false;
        const glm::vec3 p = pointOnMesh(lastKnown_, ok);
        if (ok && flatDistance(transform().position(), p) > tuning.senses.searchStop)
            moveTo(p, runSpeed);
        return;
    }
    if (flatDistance(transform().position(), home_) > tuning.senses.searchStop) {
        state_ = NpcState::Return;
        moveTo(home_, walkSpeed);
    } else if (state_ != NpcState::Idle) {
        state_ = NpcState::Idle;
        stop();
    }
}

void EnemyBehaviour::mindFriendly() {
    NpcWorld* w = npcs();
    SceneObject* player = w ? w->player() : nullptr;
    const glm::vec3 at = transform().position();
    const FriendlyTuning& k = tuning.friendly;
    SceneObject* target = target_.get();
    // The leash is measured from this character to the player, not to the target. With no player
    // there is no leash.
    if (target && sees_ &&
        (!player || flatDistance(at, player->transform().position()) < k.leash)) {
        const float d = flatDistance(at, target->transform().position());
        state_ = NpcState::Engage;
        const float stand =
            attack == AttackStyle::Melee ? reach * tuning.attacks.meleeClose : engageDistance;
        if (d > stand)
            moveTo(target->transform().position(), runSpeed);
        else
            stop();
        return;
    }
    if (!player) {
        state_ = NpcState::Idle;
        stop();
        return;
    }
    const glm::vec3 p = player->transform().position();
    const float d = flatDistance(at, p);
    // followSlack keeps it from shuffling at every small step of the player: with followDistance 3
    // and a slack of 0.5, it sets off beyond 3.5 and stops once back within that.
    if (d > followDistance + k.followSlack) {
        // A step behind the player on its own side, not on top of it.
        glm::vec3 back = flat(at - p);
        back = glm::dot(back, back) > 1e-4f ? glm::normalize(back) : glm::vec3(0.0f, 0.0f, -1.0f);
        bool ok = false;
        const glm::vec3 spot = pointOnMesh(p + back * followDistance, ok);
        if (ok) moveTo(spot, d > k.runBeyond ? runSpeed : walkSpeed);
        state_ = NpcState::Follow;
    } else if (state_ != NpcState::Idle) {
        state_ = NpcState::Idle;
        stop();
    }
}

}  // namespace engine
