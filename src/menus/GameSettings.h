#pragma once
// The settings dialog: three tabs (general, controls, graphics) and, on the controls tab, the look
// sensitivity and smoothing sliders that feed the first-person look and are kept under "sens"
// and "smooth", and the aim assist switch, kept under "aimAssist" (on unless switched off).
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

    void Genral_btn();
    void Control_btn();
    void Graphics_btn();
    void Mouse_senetivity();
    void SmoothSpeed_Settings();
    void Reset_Settings();
    void AimAssist_toggle(bool on);

    // `value` rounded to `places` decimals (on the value widened to double, halves to the even
    // neighbour) in its shortest general text form: 3 -> "3", 3.25 at one place -> "3.2".
    static std::string roundedText(float value, int places);

protected:
    void started() override;
    void update() override;

private:
    void showTab(bool general, bool controls, bool graphics);
};

}  // namespace menus
