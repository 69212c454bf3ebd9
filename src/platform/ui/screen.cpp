/*
 * Holds one engine's screen size, safe insets and registered canvases, and bounds the values as
 * they come in. The free functions at the end reach a Screen by two routes: size and insets go
 * through subsystem<Screen>(), while activeCanvases follows the scene's own world through
 * screenOf.
 */
#include "platform/ui/screen.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"

namespace engine {

void Screen::setSize(glm::vec2 size) {
    // Each axis is bounded separately: (0, 720) is stored as (1, 720).
    size_ = glm::max(size, glm::vec2(1.0f));
}

void Screen::setInsets(SafeInsets insets) {
    // Whatever the page reports, an inset is a part of the screen, never more or less.
    auto part = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 8192.0f) : 0.0f; };
    // NaN would pass through clamp unchanged, so the finite check comes first; infinity also
    // becomes 0, not 8192.
    insets_ = {part(insets.left), part(insets.right), part(insets.bottom), part(insets.top)};
}

void Screen::addCanvas(Canvas& canvas) {
    // The list holds raw pointers that activeCanvases dereferences, so a canvas must be removed
    // before it goes away.
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
}

void Screen::removeCanvas(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

std::vector<Canvas*> Screen::activeCanvases(const Scene& scene, bool outermostOnly) const {
    std::vector<std::pair<std::vector<size_t>, Canvas*>> found;
    for (Canvas* c : canvases_) {
        const SceneObject& o = c->object();
        if (o.scene() != &scene || !o.activeInHierarchy() || o.isTemplate()) continue;
        if (outermostOnly) {
            bool inner = false;
            for (const SceneObject* p = o.parent(); p && !inner; p = p->parent())
                inner = p->getComponent<Canvas>();
            if (inner) continue;
        }
        found.emplace_back(o.placeInScene(), c);
    }
    // Vectors compare element by element and a prefix sorts first, so {0} precedes {0, 2}, which
    // precedes {1}.
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Canvas*> out;
    out.reserve(found.size());
    for (const auto& f : found) out.push_back(f.second);
    // It must be stable to keep that order among equals: places {0}, {0, 2}, {1} with sort orders
    // 5, 0, 0 come out as {0, 2}, {1}, {0}.
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

const Screen& screenOf(const World& world) {
    static const Screen kHeadless;  // never changes: a world of its own has no screen to set
    const Runtime* r = world.runtime();
    const Screen* s = r ? r->find<Screen>() : nullptr;
    return s ? *s : kHeadless;
}

glm::vec2 screenSize() {
    return subsystem<Screen>().size();
}
void setScreenSize(glm::vec2 size) {
    subsystem<Screen>().setSize(size);
}
SafeInsets safeInsets() {
    return subsystem<Screen>().insets();
}
void setSafeInsets(SafeInsets insets) {
    subsystem<Screen>().setInsets(insets);
}
std::vector<Canvas*> activeCanvases(const Scene& scene, bool outermostOnly) {
    if (!scene.world()) return {};
    return screenOf(*scene.world()).activeCanvases(scene, outermostOnly);
}

}  // namespace engine
