#include "platform/ui/back_action.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/reflect/describe.h"
#include "platform/ui/button.h"

namespace engine {

void BackAction::describe(Describe<BackAction>& d) {
    d.field("button", &BackAction::button).field("dialog", &BackAction::dialog);
}
DEFINE_COMPONENT(BackAction)

namespace {
// Every mark that has been active and is not destroyed yet, of every world: a scene holds a few,
// so finding them never walks the scene.
std::vector<BackAction*>& liveMarks() {
    static std::vector<BackAction*> all;
    return all;
}
}  // namespace

void BackAction::created() {
    auto& all = liveMarks();
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

BackAction::~BackAction() {
    std::erase(liveMarks(), this);
}

Button* BackAction::target() const {
    if (Button* b = button.get()) return b;
    return object().getComponent<Button>();
}

std::vector<BackAction*> activeBackActions(const Scene& scene) {
    std::vector<BackAction*> out;
    for (BackAction* mark : liveMarks())
        if (mark->object().scene() == &scene && mark->isActiveAndEnabled() &&
            !mark->object().isTemplate())
            out.push_back(mark);
    return out;
}

}  // namespace engine
