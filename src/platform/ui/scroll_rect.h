#pragma once
// A scroll panel: dragging it moves its content; drag begin and end are events the scene wires.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/event.h"
#include "platform/ui/pointer_target.h"

namespace engine {

class ScrollRect : public Component, public PointerTarget {
    COMPONENT(ScrollRect)
public:
    ObjectRef content;  // an element with a RectTransform
    bool horizontal = true;
    bool vertical = false;
    Event onBeginDrag;
    Event onEndDrag;

    bool dragging() const { return dragging_; }

    bool acceptsPointer() const override { return true; }
    void dragBegin(const PointerEvent&) override;
    void drag(const PointerEvent& e) override;
    void dragEnd(const PointerEvent&) override;

private:
    bool dragging_ = false;
};

}  // namespace engine
