#pragma once
// A weapon for a video: it offers its weapon for every showing that a rewarded-video button (the
// shop window's AK47 button) starts. A showing watched to the end records the weapon as a
// purchase in that shop would (its window-family record) and saves at once; then the scene's
// `onGranted` calls run (the window shows the weapon as owned). A skipped or failed video grants
// nothing. The coins the video pays are the button's own business.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/event.h"

namespace arsenal {

class VideoWeapon : public engine::Component {
    COMPONENT(VideoWeapon)
public:
    engine::ObjectRef button;     // the rewarded-video button that offers it
    std::string record = "Ak47";  // the shop window's ownership key of the weapon
    engine::Event onGranted;

    void fieldsApplied() override;

protected:
    void started() override;
    void destroyed() override;

private:
    engine::ObjectId offered_;
};

}  // namespace arsenal
