#pragma once
// The mission-timer panel: owns the process-wide mission time and mission-over signal, counts the
// time down when it has some, and opens two other games' store pages from its buttons.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/text.h"

namespace level {

class DisplayTimer : public engine::Component {
    COMPONENT(DisplayTimer)
public:
    // Mission time left; nothing in the game gives it a start, so a fresh process has none.
    static float minutes;
    static float seconds;
    // Raised when no time is left or the player's health copy is 1 or less; nothing reads it.
    static bool isGameOver;

    engine::Ref<engine::Text> timer;
    float miliseconds = 0.0f;  // 100 a second of game time
    std::string ashgrove_link;
    std::string velmora_link;

    void Ashgrove();
    void Velmora();

protected:
    void started() override;
    void update() override;

private:
    void countDown();
};

}  // namespace level
