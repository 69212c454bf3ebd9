/*
 * Polls the input's current controls in update and rewrites the Text beside it only when they
 * differ from shown_, so text written there by other code stays until the next switch.
 */
#include "platform/ui/control_hint.h"

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/reflect/describe.h"
#include "platform/ui/text.h"

namespace engine {

void ControlHint::describe(Describe<ControlHint>& d) {
    d.field("keyboard", &ControlHint::keyboard).field("touch", &ControlHint::touch);
}
DEFINE_COMPONENT(ControlHint)

void ControlHint::update() {
    if (runtime().input().controls() != shown_) show();
}

void ControlHint::show() {
    shown_ = runtime().input().controls();
    Text* text = getComponent<Text>();
    if (!text) {
        Log::warning("ControlHint on '" + object().path() + "' has no Text to show its hint in");
        // With nowhere to write, the component turns itself off.
        setEnabled(false);
        return;
    }
    text->text = shown_ == Input::Controls::Touch ? touch : keyboard;
}

}  // namespace engine
