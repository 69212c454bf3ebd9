#pragma once
// The in-level weapon display: the icon of the weapon in hand (known only by the name of its
// object), the ammunition text (spare, "/", in the magazine; the grenade's own text while the
// grenade is in hand), the ammunition group hidden for blades, and the hostage pick-up prompt.
// Recomputed every frame after movement from the shared values; nothing carries over.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/text.h"

namespace arsenal {

class WeaponIconsManager : public engine::Component {
    COMPONENT(WeaponIconsManager)
public:
    engine::ObjectRef pickUp;
    engine::Ref<engine::Text> bullet_counter;
    engine::Ref<engine::Text> grenade_bullet_counter;
    engine::ObjectRef bullet_counterGame;
    engine::ObjectRef AK47Image;
    engine::ObjectRef m191;
    engine::ObjectRef MP5Image;
    engine::ObjectRef m4;
    engine::ObjectRef SniperImage;
    engine::ObjectRef ShotgunImage;
    engine::ObjectRef KatanaImage;
    engine::ObjectRef Knife;

protected:
    void started() override;
    void lateUpdate() override;
};

}  // namespace arsenal
