#pragma once
// The FULL SCREEN switch of the settings' general tab, kept under "FullScreen": on, a tap in a
// browser tab asks for the whole screen. Where nothing can be asked for (the desktop window, the
// game installed from the browser, which opens full screen anyway) its row hides itself.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/toggle.h"

namespace menus {

class FullScreenSetting : public engine::Component {
    COMPONENT(FullScreenSetting)
public:
    engine::Ref<engine::Toggle> Switch;
    engine::ObjectRef On;
    engine::ObjectRef Off;

    void FullScreen_toggle();

protected:
    void started() override;

private:
    void showState(bool on);
};

}  // namespace menus
