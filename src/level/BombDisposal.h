#pragma once
// The bomb-disposal mission of a play scene: at the start of each level it places the level's
// bombs at spots of the map and gives the mission timer their time; the player defuses a bomb by
// standing at it and holding DEFUSE (the F key or the touch button) for a few seconds. A bomb
// whose time runs out goes off, and the level is lost as at the player's death; while a bomb
// ticks, a level cleared by its kills keeps its cleared panel waiting.
//
// The level's time (the bombs', counted by the timer panel):
//   level 1: firstLevelSeconds (2:00); each level after: secondsLessPerLevel (10 s) less;
//   never under floorSeconds (1:00). From secondBombFromLevel (level 3) a second bomb stands at
//   another spot with secondBombExtraSeconds (40 s) more than the first. The timer shows the
//   bomb that goes off first; once it is defused, the next one's time, and once none ticks, it
//   stops where it was.
#include <vector>

#include "level/Bomb.h"
#include "level/DisplayTimer.h"
#include "level/InGamelevleGreen.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/task.h"
#include "platform/ui/image.h"

namespace level {

class BombDisposal : public engine::Component {
    COMPONENT(BombDisposal)
public:
    engine::ObjectRef sites;  // each child is a spot a bomb may stand at
    engine::ObjectRef bomb;   // the template placed there
    engine::Ref<DisplayTimer> timer;
    engine::Ref<InGamelevleGreen> controller;
    engine::ObjectRef defuseControl;      // shown while the player stands at a ticking bomb
    engine::Ref<engine::Image> progress;  // fills while DEFUSE is held
    float firstLevelSeconds = 120.0f;
    float secondsLessPerLevel = 10.0f;
    float floorSeconds = 60.0f;
    int secondBombFromLevel = 3;
    float secondBombExtraSeconds = 40.0f;
    float defuseSeconds = 3.0f;
    float defuseReach = 2.5f;  // metres from the bomb, along the ground
    float blastToGameOver = 1.0f;

    // The time and the number of bombs of a level, by its number (1 the first).
    float secondsForLevel(int level) const;
    int bombsForLevel(int level) const;
    // Which of `sites` spots (in the scene's order) the k-th bomb of a level stands at.
    static size_t siteFor(int level, int k, size_t sites);
    int bombsPlaced() const { return static_cast<int>(bombs_.size()); }
    int bombsTicking() const;
    bool bombExploded() const { return failed_; }
    // The share of the defuse done, 0 to 1 (0 while nobody defuses).
    float defuseProgress() const { return defuseSeconds > 0.0f ? held_ / defuseSeconds : 0.0f; }

    void fieldsApplied() override;

protected:
    void lateUpdate() override;

private:
    struct Placed {
        engine::ObjectRef object;
        float fuse = 0.0f;  // seconds from the level's start to its blast
    };
    void arm(int level);
    Bomb* bombAt(size_t i) const;
    int firstTicking() const;  // its index in bombs_, -1 for none
    Bomb* tickingWithinReach(const glm::vec3& at) const;
    void defuseStep();
    bool followCounted();  // false when no bomb ticks
    void handOver();
    void explode(Bomb& b);
    engine::Task LoseAfterBlast();

    std::vector<Placed> bombs_;
    bool armed_ = false;
    int armedLevel_ = 0;
    bool failed_ = false;
    int counted_ = -1;  // the bomb whose time the timer shows
    float held_ = 0.0f;
    int lastHealth_ = 0;
};

}  // namespace level
