#pragma once
// Shows one of a few groups of objects and hides the others: the character screen's 3D stage and
// its flat roster, or the preview that stands in for the carousel while the carousel is closed.
// Buttons call Show with a group's index, or Next to go round them in order.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace characters {

struct ScreenGroup {
    std::vector<engine::ObjectRef> objects;
    static void describe(engine::Describe<ScreenGroup>& d);
};

class ScreenSwitch : public engine::Component {
    COMPONENT(ScreenSwitch)
public:
    std::vector<ScreenGroup> screens;
    int current = 0;  // the group shown; the scene starts with it shown and the rest hidden

    void Show(int index);
    void Next();
};

}  // namespace characters
