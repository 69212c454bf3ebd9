/*
 * Turns a back press into a click on at most one button. update looks for the press, lets a
 * showing ad take it, and otherwise clicks the button that backTarget picks from the scene's
 * active marks and the pointer's reachable widgets.
 */
#include "platform/ui/ui_navigator.h"

#include <algorithm>

#include "platform/core/input.h"
#include "platform/core/world.h"
#include "platform/ui/back_action.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_pointer.h"

namespace engine {

bool UiNavigator::backPressed(const Input& input) {
    return input.getKeyDown(Key::Escape) || input.getKeyDown(Key::Back) ||
           input.getPadButtonDown(PadButton::B);
}

Button* UiNavigator::backTarget(World& world, const UiPointer& pointer) {
    Scene* scene = world.activeScene();
    if (!scene) return nullptr;
    const std::vector<BackAction*> marks = activeBackActions(*scene);
    if (marks.empty()) return nullptr;
    const std::vector<UiPointer::Reachable> reach = pointer.reachable(world);
    Button* best = nullptr;
    bool bestIsDialog = false;
    size_t bestPlace = reach.size();
    for (const BackAction* mark : marks) {
        Button* button = mark->target();
        if (!button) continue;
        const auto at = std::find_if(reach.begin(), reach.end(),
                                     [&](const auto& r) { return r.target == button; });
        if (at == reach.end()) continue;
        const size_t place = size_t(at - reach.begin());
        // A dialog's mark beats a plain one wherever it lies, and between equals the smaller index
        // in reach wins. With a plain mark at 0 and dialogs at 3 and 2, the dialog at 2 is chosen.
        if (!best || (mark->dialog && !bestIsDialog) ||
            (mark->dialog == bestIsDialog && place < bestPlace)) {
            best = button;
            bestIsDialog = mark->dialog;
            bestPlace = place;
        }
    }
    return best;
}

void UiNavigator::update(World& world, const Input& input, const UiPointer& pointer,
                         bool adShowing) {
    // Cleared before the early return, so a press taken last frame does not linger.
    backTaken_ = false;
    if (!backPressed(input)) return;
    if (adShowing) {
        backTaken_ = true;
        return;
    }
    // If click returns false, back stays untaken.
    if (Button* b = backTarget(world, pointer)) backTaken_ = b->click();
}

}  // namespace engine
