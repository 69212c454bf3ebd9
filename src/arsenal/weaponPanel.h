#pragma once
// The play scene's weapon grant: when it starts, each grant key holding exactly 1 marks the
// matching weapon object's weapon as owned. Any other value (2, a string stored under the same
// name by a shop) grants nothing, and nothing is ever taken away.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace arsenal {

class weaponPanel : public engine::Component {
    COMPONENT(weaponPanel)
public:
    engine::ObjectRef Shotgun;
    engine::ObjectRef Thumper;
    engine::ObjectRef Sluger;
    engine::ObjectRef Pdr;
    engine::ObjectRef M64c;
    engine::ObjectRef sniper;
    engine::ObjectRef Minigun;
    engine::ObjectRef Smg;
    engine::ObjectRef Revolver;
    engine::ObjectRef Pluser;
    engine::ObjectRef Crossbow;

protected:
    void started() override;
};

}  // namespace arsenal
