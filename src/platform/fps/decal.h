#pragma once
// Things that stick to what they hit and must come off when it goes: an impact mark (its root is
// the pooled object `parentObject`, the mark itself a child) and an arrow (a body that rides on
// what it stuck in until that is gone, then falls and can be picked up).
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {

class RigidBody;
class BoxCollider;

class Decal : public Component {
    COMPONENT(Decal)
public:
    ObjectRef parentObject;
};

class ArrowObject : public Component {
    COMPONENT(ArrowObject)
public:
    Ref<RigidBody> body;
    Ref<BoxCollider> boxCollider;
    bool falling = false;

    // What it stuck in is gone: off it, into physics, solid, tagged "Usable" for a pick-up.
    void Fall();
};

}  // namespace engine
