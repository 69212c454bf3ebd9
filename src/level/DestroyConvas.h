#pragma once
// A panel that goes once its animator has stopped: every frame in which `anim` is not enabled (an
// animator that is gone counts as not enabled) it hides `convas` and asks for its own object's
// destruction 7 seconds later, asked again each such frame; the first that comes due destroys it.
#include "platform/animation/animation_player.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace level {

class DestroyConvas : public engine::Component {
    COMPONENT(DestroyConvas)
public:
    static constexpr double kDestroyAfter = 7.0;
    engine::ObjectRef convas;
    engine::Ref<engine::Animator> anim;

protected:
    void update() override;
};

}  // namespace level
