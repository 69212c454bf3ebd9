#pragma once
// The settings dialog: three tabs (general, controls, graphics) and, on the controls tab, the look
// sensitivity and smoothing sliders that feed the first-person look and are kept under "sens"
// and "smooth", and the aim assist switch, kept under "aimAssist" (on unless switched off); on the
// graphics tab the 3D view's resolution (AUTO, 100%, 75%, 50%, kept under "RenderScale") and the
// stats overlay's switch (kept under "ShowStats").
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace menus {

class GameSettings : public engine::Component {
    COMPONENT(GameSettings)
public:
    engine::ObjectRef General_dialog;
    engine::ObjectRef Control_dialog;
    engine::ObjectRef Graphics_dialog;
    engine::Ref<engine::Text> smooth_text;
    engine::Ref<engine::Slider> Smooth_speed;
    engine::Ref<engine::Text> sen_valuse;
    engine::Ref<engine::Slider> Senstivity;
    engine::Ref<engine::Toggle> aimAssist;
    // The resolution's buttons in the order of kScaleChoices (AUTO, 100, 75, 50): the chosen one
    // is lit. The text says what the 3D view is drawn at now.
    std::vector<engine::ObjectRef> scale_buttons;
    engine::Ref<engine::Text> scale_text;
    engine::Ref<engine::Toggle> stats_switch;

    static constexpr int kScaleChoices[] = {0, 100, 75, 50};

    void Genral_btn();
    void Control_btn();
    void Graphics_btn();
    void Mouse_senetivity();
    void SmoothSpeed_Settings();
    void Reset_Settings();
    void AimAssist_toggle(bool on);
    // A resolution in percent (0 for AUTO), stored and applied at once.
    void Render_scale(int percent);
    // The stats switch changed: stored and applied.
    void Stats_overlay();

    // `value` rounded to `places` decimals (on the value widened to double, halves to the even
    // neighbour) in its shortest general text form: 3 -> "3", 3.25 at one place -> "3.2".
    static std::string roundedText(float value, int places);

protected:
    void started() override;
    void update() override;

private:
    void showTab(bool general, bool controls, bool graphics);
    void applyGraphics(int percent);
};

}  // namespace menus
