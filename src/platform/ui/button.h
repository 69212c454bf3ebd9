#pragma once
// A button: clicks run the handlers the scene binds in onClick, then listeners added in code.
#include "platform/core/component.h"
#include "platform/reflect/event.h"

namespace engine {

class Button : public Component {
    COMPONENT(Button)
public:
    bool interactable = true;
    Event onClick;

    // A click counts only on an interactable button of an active object; returns whether it did.
    bool click();
};

}  // namespace engine
