/*
 * Freezes the game clock behind a dialog when the scene starts, unless the stored key already
 * holds "HELP", and steps an object along waypoints on key presses. The start-up code and both
 * button handlers share the clock's time scale, and `moving` and `i` carry the walk from one press
 * to the next.
 */
#include "menus/HelpTutorial.h"

#include "game/common/ui.h"
#include "platform/core/runtime.h"
#include "platform/reflect/describe.h"
#include "platform/tween/tween.h"
#include "state/keys.h"

namespace menus {

using common::setShown;

void HelpTutorial::describe(engine::Describe<HelpTutorial>& d) {
    d.field("waypoints", &HelpTutorial::waypoints)
        .field("m_speed", &HelpTutorial::m_speed)
        .field("player1", &HelpTutorial::player1)
        .field("i", &HelpTutorial::i)
        .field("moving", &HelpTutorial::moving)
        .field("Help_dialog", &HelpTutorial::Help_dialog)
        .handler("Exit_btn", &HelpTutorial::Exit_btn)
        .handler("NverShow", &HelpTutorial::NverShow);
}
DEFINE_COMPONENT(HelpTutorial)

void HelpTutorial::started() {
    // This places the component's own object, not player1; an empty list or a null first entry
    // leaves it where it is.
    if (!waypoints.empty())
        if (const engine::SceneObject* first = waypoints.front().get())
            transform().setPosition(first->transform().position());
    if (keys::NeverShow.get() == "HELP") {
        setShown(Help_dialog, false);
        runtime().clock().setTimeScale(1.0f);
    } else {
        setShown(Help_dialog, true);
        runtime().clock().setTimeScale(0.0f);
    }
}

void HelpTutorial::update() {
    const int stops = static_cast<int>(waypoints.size());
    // With 3 waypoints `i` may go 0, 1, 2, and at 2 >= 3 - 1 presses are ignored. The signed count
    // matters: an empty list gives -1 here, where an unsigned one would wrap.
    if (moving || i >= stops - 1 || !runtime().input().getKeyDown(engine::Key::A)) return;
    moving = true;
    ++i;
    engine::SceneObject* target = waypoints[static_cast<size_t>(i)].get();
    engine::SceneObject* mover = player1.get();
    if (!target || !mover) return;
    engine::MoveToArgs args;
    args.position = target->transform().position();
    args.speed = m_speed;
    args.easetype = "linear";
    args.oncompletetarget = engine::ObjectRef(&object());
    args.oncomplete = "Done";
    engine::Tween::moveTo(*mover, args);
}

void HelpTutorial::Exit_btn() {
    moving = false;
    setShown(Help_dialog, false);
    runtime().clock().setTimeScale(1.0f);
}

void HelpTutorial::NverShow() {
    // Must stay the exact text that started() compares with.
    keys::NeverShow.set("HELP");
    keys::save();
    runtime().clock().setTimeScale(1.0f);
}

}  // namespace menus
