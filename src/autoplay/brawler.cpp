#include "autoplay/brawler.h"

#include <algorithm>
#include <cmath>

#include "autoplay/fighter.h"
#include "autoplay/hands.h"
#include "autoplay/screen.h"
#include "autoplay/surface.h"
#include "platform/core/clock.h"
#include "platform/core/scene_object.h"

namespace autoplay {

using engine::SceneObject;

Brawler::Brawler(Surface& surface, Hands& hands, FightStats& stats, Profile profile, uint64_t seed)
    : surface_(surface),
      hands_(makePlayHands(profile.controls, hands)),
      stats_(stats),
      profile_(std::move(profile)),
      random_(seed),
      eyes_([this] { return profile_.reaction(random_); }),
      turn_(hands_->lookGuess()) {}

Brawler::~Brawler() = default;

void Brawler::rest() {
    hands_->letGo();
    walking_ = false;
    click_ = 0;
}

void Brawler::reset() {
    rest();
    eyes_.forget();
    turn_.forget();
    route_.forget();
    backUntil_ = nextBack_ = sidestepUntil_ = 0.0;
}

bool Brawler::play(const Screen& screen) {
    // A melee level: its ATTACK control is on the screen.
    if (!screen.find("ATTACK")) return false;
    hands_->see(screen);
    const engine::Clock& clock = surface_.clock;
    now_ = clock.time();
    eyes_.look(surface_, now_);
    SceneObject* me = eyes_.self(surface_);
    if (!me) return false;
    const glm::vec3 at = me->transform().position();
    const Angles facing = anglesOf(me->transform().forward());
    turn_.observe({facing.yaw, 0.0f});
    if (clock.timeScale() <= 0.0f || clock.held() || !hands_->ready()) {
        rest();
        return true;
    }

    // The enemy to go for: the one it is on while it stays about as near as any other, else the
    // nearest noticed (or remembered), a turn towards it counting as distance; and how many stand
    // close round the character.
    const Contact* target = nullptr;
    const Contact* stayOn = nullptr;
    float bestScore = 1e9f;
    int near = 0;
    for (const Contact& c : eyes_.contacts()) {
        const float d = glm::distance(flat(c.at), flat(at));
        if (c.inSight && d < kCrowded) ++near;
        if (!(c.noticed || !c.inSight)) continue;
        const float score =
            d + std::abs(turnBetween(facing.yaw, anglesOf(flat(c.at - at)).yaw)) / 60.0f;
        if (c.id == target_) stayOn = &c;
        if (score < bestScore) {
            bestScore = score;
            target = &c;
        }
    }
    if (stayOn && glm::distance(flat(stayOn->at), flat(at)) <= bestScore + 1.5f) target = stayOn;
    target_ = target ? target->id : engine::ObjectId{};
    const float best = target ? glm::distance(flat(target->at), flat(at)) : 1e9f;
    // Anyone in sight within reach and in front is hit, whoever is being gone for.
    bool inFront = false;
    for (const Contact& c : eyes_.contacts())
        if (c.inSight && glm::distance(flat(c.at), flat(at)) <= kReach &&
            std::abs(turnBetween(facing.yaw, anglesOf(flat(c.at - at)).yaw)) < 30.0f)
            inFront = true;

    // Two or more at its elbows: a few quick steps back (the character backs off faster than
    // they walk), so they come at it one by one, then it hits again.
    if (near >= 2 && now_ >= nextBack_) {
        backUntil_ = now_ + 0.5;
        nextBack_ = now_ + 1.6;
        ++stats_.coverMoves;
    }

    glm::vec3 next = target ? target->at : at;
    if (target && best > kReach * 2.0f) route_.next(surface_.world, now_, at, target->at, next);
    // Nobody known: turn round, looking.
    float turn = target ? turnBetween(facing.yaw, anglesOf(flat(next - at)).yaw) : 45.0f;
    if (now_ < sidestepUntil_) turn = sidestepTurn_;
    const float maxTurn = profile_.maxTurnPerSecond * clock.unscaledDeltaTime();
    const glm::vec2 asked = turn_.towards({facing.yaw + turn, 0.0f}, maxTurn);
    turn_.delivered(asked, hands_->look(asked));

    const bool facingIt = std::abs(turn) < 25.0f;
    const bool inReach = target && target->inSight && best <= kReach;
    const bool back = now_ < backUntil_;
    const bool attack = ((inReach && facingIt) || inFront) && now_ >= sidestepUntil_ && !back;
    // Click by click, as a player does (three frames down, three up): each attack shows the
    // weapon's reach anew, so a body already in it is a new hit.
    if (!attack) {
        click_ = 0;
    } else {
        if (click_ == 0) ++stats_.shotsPressed;
        click_ = (click_ + 1) % 6;
    }
    hands_->attack(attack && click_ >= 1 && click_ <= 3);

    const bool forward = !back && target && !inReach && !inFront && std::abs(turn) < 60.0f;
    hands_->move({0.0f, back ? -1.0f : forward ? 1.0f : 0.0f}, forward && best > 8.0f);

    // Walked into something: a jump and a turn to go round it.
    if (now_ - placeCheckedAt_ >= 0.75) {
        if (walking_ && glm::distance(flat(at), flat(lastPlace_)) < 0.25f) {
            hands_->jump();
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
