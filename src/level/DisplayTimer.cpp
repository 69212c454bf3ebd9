/*
 * Counts a mission time down on screen and raises a flag when it runs out or the player's health
 * is nearly gone. The time sits in statics, with miliseconds holding what is left of the current
 * second. update() tests for the end first and calls countDown() only otherwise; since countDown()
 * also writes the text, the panel keeps its last reading afterwards.
 */
#include "level/DisplayTimer.h"

#include <cstdio>
#include <variant>

#include "platform/app/application.h"
#include "platform/core/runtime.h"
#include "platform/core/type_info.h"
#include "platform/reflect/describe.h"

namespace level {

float DisplayTimer::minutes = 0.0f;
float DisplayTimer::seconds = 0.0f;
bool DisplayTimer::isGameOver = false;

void DisplayTimer::describe(engine::Describe<DisplayTimer>& d) {
    d.field("timer", &DisplayTimer::timer)
        .field("miliseconds", &DisplayTimer::miliseconds)
        .field("ashgrove_link", &DisplayTimer::ashgrove_link)
        .field("velmora_link", &DisplayTimer::velmora_link)
        .handler("Ashgrove", &DisplayTimer::Ashgrove)
        .handler("Velmora", &DisplayTimer::Velmora)
        .shared("minutes", &DisplayTimer::minutes)
        .shared("seconds", &DisplayTimer::seconds)
        .shared("isGameOver", &DisplayTimer::isGameOver);
}
DEFINE_COMPONENT(DisplayTimer)

namespace {

// The first-person player's copy of its hit points, by the name the player publishes it under; a
// game without that player has the copy at its start value, 0.
float currHealth() {
    if (const engine::SharedValue* v = engine::SharedValues::find("FPSPlayer.curr_health"))
        if (float* const* f = std::get_if<float*>(v)) return **f;
    return 0.0f;
}

// Plain numbers, no leading zeros: 4 and 59 show as "4" and "59".
std::string plain(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
    return buffer;
}

}  // namespace

void DisplayTimer::started() {
    // Only the flag is reset here: minutes and seconds keep what they held, so a time set before
    // the start survives it.
    isGameOver = false;
}

void DisplayTimer::update() {
    if ((minutes <= 0.0f && seconds <= 0.0f) || currHealth() <= 1.0f) {
        isGameOver = true;
        return;
    }
    countDown();
}

void DisplayTimer::countDown() {
    // Borrows as on a clock: with miliseconds at 0, a time of 2:0 becomes 1:59 and miliseconds
    // 100, which then lasts one second of game time.
    if (miliseconds <= 0.0f) {
        if (seconds <= 0.0f) {
            minutes -= 1.0f;
            seconds = 59.0f;
        } else {
            seconds -= 1.0f;
        }
        miliseconds = 100.0f;
    }
    miliseconds -= 100.0f * runtime().clock().deltaTime();
    if (engine::Text* t = timer.get()) t->text = plain(minutes) + ":" + plain(seconds);
}

void DisplayTimer::Ashgrove() {
    subsystem<engine::Application>().openUrl(ashgrove_link);
}
void DisplayTimer::Velmora() {
    subsystem<engine::Application>().openUrl(velmora_link);
}

}  // namespace level
