#pragma once
// The LEVEL CLEARED summary: what the level just played came to, filled in when the cleared panel
// shows it: the kills, the coins earned in this level, the time it took (game time: pauses and
// ads do not count) and the player's shots that hit out of those fired (blows of a blade
// included; "-" for a player without guns, the melee character). A level starts when the scene
// does and again whenever the level number moves on (the next level plays on in the same scene).
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/text.h"

namespace level {

class LevelSummary : public engine::Component {
    COMPONENT(LevelSummary)
public:
    engine::ObjectRef panel;  // shown by the level controller with the cleared panel
    engine::Ref<engine::Text> kills;
    engine::Ref<engine::Text> coins;
    engine::Ref<engine::Text> time;
    engine::Ref<engine::Text> hits;

    // "1:05" for 65 seconds.
    static std::string clock(double seconds);

protected:
    void lateUpdate() override;

private:
    struct Shots {
        int fired = 0;
        int hit = 0;
        bool armed = false;  // the player has weapons that count
    };
    static Shots playerShots();
    void begin(int level);
    void fill();

    bool begun_ = false;
    int level_ = 0;
    int coinsAtStart_ = 0;
    double timeAtStart_ = 0.0;
    Shots shotsAtStart_;
    bool shown_ = false;
};

}  // namespace level
