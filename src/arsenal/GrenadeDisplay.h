#pragma once
// The weapon panel with the grenade in hand. The icons know only the eight guns and blades, and
// the firearm's ammunition text keeps the last gun's numbers while the grenade's own text counts
// (both as the weapon display's rules have it); so, while the grenade is in hand, this shows its
// own icon in the icons' place and puts the firearm's text away, and the grenade's line (spare,
// "/", in hand) is the one that reads.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace arsenal {

class GrenadeDisplay : public engine::Component {
    COMPONENT(GrenadeDisplay)
public:
    engine::ObjectRef icon;
    engine::ObjectRef firearmCounter;

protected:
    void lateUpdate() override;
};

}  // namespace arsenal
