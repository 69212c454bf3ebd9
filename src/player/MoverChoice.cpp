/*
 * Swaps two characters by switching one object on and the other off, handing over position and
 * rotation. `simple_` tells which one stands now and changes only when a swap goes through. Each
 * side's copy is made once and then reused.
 */
#include "player/MoverChoice.h"

#include "platform/core/scene_object.h"
#include "platform/reflect/describe.h"

namespace player {

void MoverChoice::describe(engine::Describe<MoverChoice>& d) {
    d.field("motor", &MoverChoice::motor)
        .field("simple", &MoverChoice::simple)
        .field("follower", &MoverChoice::follower)
        .field("label", &MoverChoice::label)
        .field("motorText", &MoverChoice::motorText)
        .field("simpleText", &MoverChoice::simpleText)
        .handler("Switch", &MoverChoice::Switch);
}
DEFINE_COMPONENT(MoverChoice)

void MoverChoice::started() {
    if (engine::Text* t = label.get()) t->text = simple_ ? simpleText : motorText;
}

void MoverChoice::Switch() {
    PlayedCharacter* from = simple_ ? simple.get() : motor.get();
    PlayedCharacter* to = simple_ ? motor.get() : simple.get();
    // Leaves everything as it was, label included, if either start or the standing character is
    // missing.
    if (!from || !to) return;
    engine::SceneObject* leaving = from->spawned.get();
    if (!leaving) return;
    const glm::vec3 at = leaving->transform().position();
    const glm::quat facing = leaving->transform().rotation();
    if (engine::SceneObject* coming = to->spawned.get()) {
        coming->transform().setPosition(at);
        coming->transform().setRotation(facing);
        coming->setActive(true);
    } else {
        // Its start places the character when first switched on, where the other one stands.
        to->transform().setPosition(at);
        to->transform().setRotation(facing);
        to->object().setActive(true);
    }
    leaving->setActive(false);
    // Comes after the activation because a first switch fills `spawned` only then; earlier, the
    // camera would get an empty target.
    if (MyCamera* camera = follower.get()) camera->target = to->spawned;
    simple_ = !simple_;
    if (engine::Text* t = label.get()) t->text = simple_ ? simpleText : motorText;
}

}  // namespace player
