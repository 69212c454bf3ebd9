#include "platform/ui/ui_pointer.h"

#include <algorithm>

#include "platform/core/input.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_target.h"

namespace engine {

namespace {
PointerTarget* targetOf(const SceneObject& o, Component** component) {
    for (const auto& c : o.components())
        if (auto* t = dynamic_cast<PointerTarget*>(c.get()); t && c->isActiveAndEnabled()) {
            if (component) *component = c.get();
            return t;
        }
    return nullptr;
}

bool blocks(const SceneObject& o) {
    if (targetOf(o, nullptr)) return true;
    const auto* image = o.getComponent<Image>();
    return image && image->raycastTarget && image->isActiveAndEnabled();
}

void collectCanvases(SceneObject& o, std::vector<Canvas*>& out) {
    if (!o.activeInHierarchy()) return;
    if (auto* c = o.getComponent<Canvas>()) {
        out.push_back(c);
        return;  // a canvas inside a canvas lays out as part of the outer one
    }
    for (SceneObject* child : o.children()) collectCanvases(*child, out);
}
}  // namespace

SceneObject* UiPointer::topElementAt(World& world, glm::vec2 screenPos, glm::vec2* canvasPos) const {
    Scene* scene = world.activeScene();
    if (!scene) return nullptr;
    std::vector<Canvas*> canvases;
    for (ObjectId id : scene->roots())
        if (SceneObject* o = world.object(id)) collectCanvases(*o, canvases);
    // Draw order: by sort order, then scene order; the pointer searches it from the top down.
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    const std::vector<Canvas*> order(canvases.rbegin(), canvases.rend());
    for (Canvas* canvas : order) {
        const glm::vec2 p = canvas->screenToCanvas(screenPos, screenSize());
        const std::vector<UiElement> elements = canvas->layout(screenSize());
        for (auto e = elements.rbegin(); e != elements.rend(); ++e) {
            if (e->alpha <= 0.0f || !e->rect.contains(p) || !blocks(*e->object)) continue;
            if (canvasPos) *canvasPos = p;
            return e->object;
        }
    }
    return nullptr;
}

Component* UiPointer::targetAt(World& world, glm::vec2 screenPosition) const {
    SceneObject* top = topElementAt(world, screenPosition, nullptr);
    Component* c = nullptr;
    PointerTarget* t = top ? targetOf(*top, &c) : nullptr;
    return t && t->acceptsPointer() ? c : nullptr;
}

void UiPointer::update(World& world, const Input& input) {
    glm::vec2 screen = input.mousePosition();
    bool down = input.getMouseButton(0);
    if (!input.touches().empty()) {
        screen = input.touches().front().position;
        down = input.touches().front().phase != Touch::Phase::Ended;
    }
    auto target = [&]() -> PointerTarget* {
        Component* c = world.component(pressed_);
        return c ? dynamic_cast<PointerTarget*>(c) : nullptr;
    };

    if (down && !wasDown_) {
        glm::vec2 p{0.0f};
        SceneObject* top = topElementAt(world, screen, &p);
        Component* c = nullptr;
        PointerTarget* t = top ? targetOf(*top, &c) : nullptr;
        pressed_ = t && t->acceptsPointer() ? c->id() : ComponentId{};
        pressScreen_ = screen;
        pressCanvas_ = lastCanvas_ = p;
        dragging_ = false;
        if (PointerTarget* pt = target()) pt->pointerDown({p, p, {0, 0}});
    } else if (down && wasDown_) {
        if (PointerTarget* pt = target()) {
            const Component* c = world.component(pressed_);
            const Canvas* canvas = nullptr;
            for (const SceneObject* o = &c->object(); o && !canvas; o = o->parent()) canvas = o->getComponent<Canvas>();
            const glm::vec2 p = canvas ? canvas->screenToCanvas(screen, screenSize()) : screen;
            const PointerEvent e{p, pressCanvas_, p - lastCanvas_};
            if (!dragging_ && glm::length(screen - pressScreen_) >= dragThreshold) {
                dragging_ = true;
                pt->dragBegin(e);
            }
            if (dragging_ && p != lastCanvas_) pt->drag(e);
            lastCanvas_ = p;
        }
    } else if (!down && wasDown_) {
        if (PointerTarget* pt = target()) {
            const PointerEvent e{lastCanvas_, pressCanvas_, {0, 0}};
            pt->pointerUp(e);
            if (dragging_) {
                pt->dragEnd(e);
            } else if (Component* under = targetAt(world, screen); under && under->id() == pressed_) {
                pt->pointerClick(e);
            }
        }
        pressed_ = {};
        dragging_ = false;
    }
    wasDown_ = down;
}

}  // namespace engine
