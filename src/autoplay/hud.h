#pragma once
// What the bot reads off the HUD of a level, as a player glances at it: the health bar beside
// "HP", the rounds of the weapon in hand ("spare/in the magazine"), the grenades ("pouch/in hand"),
// the red edge that flashes on the side a hit came from, the level number and the coins.
#include <optional>
#include <string>

#include <glm/glm.hpp>

namespace autoplay {

struct Screen;

struct Hud {
    bool shown = false;    // a level's HUD is on the screen
    float health = -1.0f;  // the bar's fill, 0 to 1; -1 when no bar is drawn
    int magazine = -1;     // rounds in the magazine; -1 when not shown
    int spare = -1;
    int grenades = -1;  // in the pouch and in hand together
    // A hit lately: a red edge shows. Where it came from, relative to the view (x right, y
    // ahead), when one edge shows (every edge at once: a hit from a side unknown).
    bool hit = false;
    std::optional<glm::vec2> hitFrom;
    int level = -1;  // "LEVEL N"
    int coins = -1;
    // The clock of a bomb-disposal level, from its mission line ("DEFUSE THE BOMB 1:45"):
    // seconds left, or -1 when the line shows no bomb ticking.
    int bombSeconds = -1;
};

Hud readHud(const Screen& screen);

// "48/8" as two whole numbers; false when the text is not of that form. Numbers too long for an
// int read as its largest value, so adding them up cannot overflow.
bool readPair(const std::string& text, int& first, int& second);

// The seconds of a clock written "m:ss" (or "m:s") at the end of a text; -1 when there is none.
int readClock(const std::string& text);

}  // namespace autoplay
