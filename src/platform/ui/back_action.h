#pragma once
// Marks the button that "back" presses (Escape, a phone's back button, a gamepad's B): a screen's
// own way back, or the close of a dialog over it. Scene files place the mark; nothing in code
// names the buttons, so every screen goes back the way its own button does, with the same
// handlers and sounds.
//
// The mark counts while its object is active. The button is the one on its own object unless
// `button` names another: a toggle that opens and closes a view marks the view, so back closes it
// but never opens it. Of the marks whose button a tap could reach now (interactable, on the
// screen, nothing in front of it), a dialog's goes before the screen's, then the top-most.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {

class Button;
class Scene;

class BackAction : public Component {
    COMPONENT(BackAction)
public:
    Ref<Button> button;   // empty: the button on this object
    bool dialog = false;  // closes something over the screen: taken before the screen's own

    Button* target() const;

    ~BackAction() override;

protected:
    void created() override;
};

// The marks of a scene whose objects are active, in no particular order.
std::vector<BackAction*> activeBackActions(const Scene& scene);

}  // namespace engine
