/*
 * Switches a camera and its button text together through Show(), which the start, the key and the
 * button handlers all end in. The camera's own enabled state is the only record of what is shown,
 * so there is no separate flag to keep in step.
 */
#include "player/OverviewCamera.h"

#include "platform/core/runtime.h"
#include "platform/reflect/describe.h"

namespace player {

void OverviewCamera::describe(engine::Describe<OverviewCamera>& d) {
    d.field("view", &OverviewCamera::view)
        .field("label", &OverviewCamera::label)
        .field("showText", &OverviewCamera::showText)
        .field("hideText", &OverviewCamera::hideText)
        .handler("Toggle", &OverviewCamera::Toggle)
        .handler("Show", &OverviewCamera::Show);
}
DEFINE_COMPONENT(OverviewCamera)

bool OverviewCamera::shown() const {
    const engine::Camera* c = view.get();
    return c && c->enabled();
}

void OverviewCamera::started() {
    Show(false);
}

void OverviewCamera::update() {
    if (runtime().input().getKeyDown(engine::Key::M)) Toggle();
}

void OverviewCamera::Toggle() {
    Show(!shown());
}

void OverviewCamera::Show(bool shown) {
    if (engine::Camera* c = view.get()) c->setEnabled(shown);
    // The label names what the next press will do, not the present view.
    if (engine::Text* t = label.get()) t->text = shown ? hideText : showText;
}

}  // namespace player
