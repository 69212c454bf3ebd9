/*
 * Carries each setting between three places: the widget, its stored key and the static engine
 * settings that drawing and look use. started() goes from keys to widgets and engine, and the
 * change handlers go from widgets to engine. update() copies both sliders into their keys every
 * frame, which is why the slider handlers and Reset_Settings save nothing themselves. The
 * resolution, stats and aim assist handlers store their own keys.
 */
#include "menus/GameSettings.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

#include "game/common/ui.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/fps/look_settings.h"
#include "platform/reflect/describe.h"
#include "platform/render/render_settings.h"
#include "platform/ui/image.h"
#include "state/keys.h"

namespace menus {

using common::setShown;

void GameSettings::describe(engine::Describe<GameSettings>& d) {
    d.field("General_dialog", &GameSettings::General_dialog)
        .field("Control_dialog", &GameSettings::Control_dialog)
        .field("Graphics_dialog", &GameSettings::Graphics_dialog)
        .field("smooth_text", &GameSettings::smooth_text)
        .field("Smooth_speed", &GameSettings::Smooth_speed)
        .field("sen_valuse", &GameSettings::sen_valuse)
        .field("Senstivity", &GameSettings::Senstivity)
        .field("aimAssist", &GameSettings::aimAssist)
        .field("scale_buttons", &GameSettings::scale_buttons)
        .field("scale_text", &GameSettings::scale_text)
        .field("stats_switch", &GameSettings::stats_switch)
        .handler("Genral_btn", &GameSettings::Genral_btn)
        .handler("Control_btn", &GameSettings::Control_btn)
        .handler("Graphics_btn", &GameSettings::Graphics_btn)
        .handler("Mouse_senetivity", &GameSettings::Mouse_senetivity)
        .handler("SmoothSpeed_Settings", &GameSettings::SmoothSpeed_Settings)
        .handler("Reset_Settings", &GameSettings::Reset_Settings)
        .handler("AimAssist_toggle", &GameSettings::AimAssist_toggle)

        .handler("Render_scale", &GameSettings::Render_scale)
        .handler("Stats_overlay", &GameSettings::Stats_overlay);
}
DEFINE_COMPONENT(GameSettings)

std::string GameSettings::roundedText(float value, int places) {
    // printf rounds the exact binary value, with exact ties to the even neighbour.
    char buffer[64];
    // The longest float has 39 digits before the point, so with a sign, the point and the one or
    // two places used here the text fits the buffer easily.
    std::snprintf(buffer, sizeof buffer, "%.*f", places, static_cast<double>(value));
    std::string text = buffer;
    // Zeros are dropped only behind a point. Without this test "100" at zero places would shrink
    // to "1".
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        // 4 at one place prints as "4.0"; the loop leaves "4." and this makes it "4".
        if (text.back() == '.') text.pop_back();
    }
    // A small negative value can round to zero and keep its sign: -0.04 at one place gives "-0.0",
    // trimmed to "-0".
    if (text == "-0") text = "0";
    return text;
}

void GameSettings::showTab(bool general, bool controls, bool graphics) {
    setShown(General_dialog, general);
    setShown(Control_dialog, controls);
    setShown(Graphics_dialog, graphics);
}

namespace {
// The resolution buttons' looks: the chosen one in the tab marker's orange.
constexpr engine::Color kChosen{0.92f, 0.5f, 0.1f, 0.96f};
constexpr engine::Color kOther{0.14f, 0.27f, 0.44f, 0.96f};

// Compares with kScaleChoices itself, for stored values and button arguments alike. The warnings
// spell out the choices by hand, so a new choice must be added to their texts too.
bool isScaleChoice(int percent) {
    for (int c : GameSettings::kScaleChoices)
        if (c == percent) return true;
    return false;
}
}  // namespace

void GameSettings::started() {
    // If one of the three dialogs is missing, the visibility set in the scene is left alone.
    if (General_dialog && Control_dialog && Graphics_dialog) showTab(true, false, false);
    // The graphics settings reach the drawing as soon as the menu starts, before the player opens
    // the dialog: every run passes through the front menu.
    int percent = keys::RenderScale.get();
    // A stored 60, for example, is run as 0. The key is not corrected here, so the warning returns
    // at each start until Render_scale stores a valid choice.
    if (!isScaleChoice(percent)) {
        engine::Log::warning("the stored RenderScale " + std::to_string(percent) +
                             " is not one of 0 (AUTO), 100, 75 or 50; AUTO it is");
        percent = 0;
    }
    applyGraphics(percent);
    engine::RenderSettings::stats = keys::ShowStats.get() == 1;
    // The engine setting is assigned first, so if this runs Stats_overlay, the handler writes back
    // the same value.
    if (engine::Toggle* t = stats_switch.get()) t->setIsOn(engine::RenderSettings::stats);
    // The smoothing the player set last time comes back too (the slider's change handler hands it
    // to the look at once); on a first run the slider keeps the value its scene gives it.
    if (engine::Slider* smoothing = Smooth_speed.get(); smoothing && keys::smooth.exists())
        smoothing->setValue(keys::smooth.get());
    // The look takes the stored choice even if the switch shows it already (no change, no event).
    if (engine::Toggle* assist = aimAssist.get()) {
        // Any nonzero value counts as on here, while ShowStats must be exactly 1.
        engine::LookSettings::aimAssist = keys::aimAssist.get() != 0;
        assist->setIsOn(engine::LookSettings::aimAssist);
    }
    engine::Slider* sensitivity = Senstivity.get();
    if (!sensitivity) return;
    const float stored = keys::sens.get();
    // Zero stands for "nothing stored", so a sensitivity saved as 0 also comes back as the
    // starting value below.
    if (stored != 0.0f) {
        sensitivity->setValue(stored);
        return;
    }
    sensitivity->setValue(4.0f);
    // Reads the slider back rather than storing 4 directly, so the key holds the value the slider
    // really has.
    keys::sens.set(sensitivity->value());  // saved by the next frame's save
}

// Runs each frame and makes the sliders the source of their two keys: a value written to sens or
// smooth elsewhere is overwritten here while the slider exists. The widgets are each checked, so a
// dialog lacking some of them still works.
void GameSettings::update() {
    if (engine::Slider* s = Smooth_speed.get()) {
        keys::smooth.set(s->value());
        keys::save();
    }
    if (engine::Slider* s = Senstivity.get()) {
        keys::sens.set(s->value());
        keys::save();
    }
    if (engine::Text* t = sen_valuse.get())
        if (engine::Slider* s = Senstivity.get()) t->text = roundedText(s->value(), 1);
    if (engine::Text* t = smooth_text.get())
        if (engine::Slider* s = Smooth_speed.get()) t->text = roundedText(s->value(), 2);

    // Back to whole percent for comparing with the choices: 0.75 gives 75, and AUTO gives 0. It is
    // taken from the engine setting, so the lit button shows what is in force rather than what is
    // stored.
    const long chosen = std::lround(engine::RenderSettings::sceneScale * 100.0f);
    // Buttons and choices are matched by position. Stopping at the shorter list keeps a scene with
    // too few or too many buttons within bounds.
    for (size_t i = 0; i < scale_buttons.size() && i < std::size(kScaleChoices); ++i)
        if (engine::SceneObject* b = scale_buttons[i].get())
            if (auto* image = b->getComponent<engine::Image>())
                image->color = chosen == kScaleChoices[i] ? kChosen : kOther;
    if (engine::Text* t = scale_text.get()) {
        // Under AUTO the choice itself is 0, so the scale really drawn is reported: a drawnScale
        // of 0.8 reads as 80%.
        const long drawn =
            chosen > 0 ? chosen : std::lround(engine::RenderSettings::drawnScale * 100.0f);
        t->text = "The 3D view is drawn at " + std::to_string(drawn) + "% of the screen" +
                  (chosen == 0 ? ", chosen to hold the frame rate." : ".");
    }
    // F2 switches the overlay too; the switch follows (and stores it through its handler).
    if (engine::Toggle* t = stats_switch.get(); t && t->isOn() != engine::RenderSettings::stats)
        t->setIsOn(engine::RenderSettings::stats);
}

void GameSettings::applyGraphics(int percent) {
    // The conversion to float comes before the division; whole-number division would turn 75 and
    // 50 into 0, which means AUTO.
    engine::RenderSettings::sceneScale = float(percent) / 100.0f;
}

void GameSettings::Render_scale(int percent) {
    // Refused before anything changes, so a wrong button argument leaves both the picture and the
    // stored choice as they were.
    if (!isScaleChoice(percent)) {
        engine::Log::warning("Render_scale takes 0 (AUTO), 100, 75 or 50, not " +
                             std::to_string(percent));
        return;
    }
    applyGraphics(percent);
    keys::RenderScale.set(percent);
    keys::save();
}

void GameSettings::Stats_overlay() {
    engine::Toggle* t = stats_switch.get();
    if (!t) return;
    // Also reached when update() moves the switch after F2; the value then equals the setting
    // already, and the useful part is storing it.
    engine::RenderSettings::stats = t->isOn();
    keys::ShowStats.set(t->isOn() ? 1 : 0);
    keys::save();
}

void GameSettings::Genral_btn() {
    showTab(true, false, false);
}
void GameSettings::Control_btn() {
    showTab(false, true, false);
}
void GameSettings::Graphics_btn() {
    showTab(false, false, true);
}

void GameSettings::Mouse_senetivity() {
    // Passes the value to the look at once; the key follows in update().
    if (engine::Slider* s = Senstivity.get()) engine::LookSettings::sensitivity = s->value();
}

void GameSettings::SmoothSpeed_Settings() {
    if (engine::Slider* s = Smooth_speed.get()) engine::LookSettings::smoothSpeed = s->value();
}

// Takes the new state from its argument, not from the switch, so it works without one.
void GameSettings::AimAssist_toggle(bool on) {
    engine::LookSettings::aimAssist = on;
    keys::aimAssist.set(on ? 1 : 0);
    keys::save();
}

// Resets only the two sliders; aim assist, resolution and stats keep their values. The 3 set here
// differs from the 4 a first run starts with. Each change runs its slider's handler, and the next
// update() stores both values and refreshes their texts to "3" and "0.35".
void GameSettings::Reset_Settings() {
    if (engine::Slider* s = Senstivity.get()) s->setValue(3.0f);
    if (engine::Slider* s = Smooth_speed.get()) s->setValue(0.35f);
}

}  // namespace menus
