/*
 * Keeps a Pointer record for each finger and for the mouse, and compares every new position and
 * down flag with it to tell a press, a hold and a release apart. A press searches the canvases
 * from the top down and stores the id of the component that accepts it. Drags and the release then
 * go to that id wherever the pointer has moved. The const queries use the same rule for what
 * blocks as a press does.
 */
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
// Picks the first active and enabled PointerTarget in component order. The out parameter is left
// untouched when there is none, so callers start it at null.
PointerTarget* targetOf(const SceneObject& o, Component** component) {
    for (const auto& c : o.components())
        if (auto* t = dynamic_cast<PointerTarget*>(c.get()); t && c->isActiveAndEnabled()) {
            if (component) *component = c.get();
            return t;
        }
    return nullptr;
}

// A target blocks even while it refuses the pointer, so it still shields what lies behind it.
bool blocks(const SceneObject& o) {
    if (targetOf(o, nullptr)) return true;
    const auto* image = o.getComponent<Image>();
    return image && image->raycastTarget && image->isActiveAndEnabled();
}

}  // namespace

// canvasPos, when given, is written only on a hit and is in the units of the canvas that was hit.
SceneObject* UiPointer::topElementAt(World& world, glm::vec2 screenPos,
                                     glm::vec2* canvasPos) const {
    Scene* scene = world.activeScene();
    if (!scene) return nullptr;
    // Draw order: by sort order, then scene order; the pointer searches it from the top down.
    const Screen& screen = screenOf(world);
    const std::vector<Canvas*> canvases = screen.activeCanvases(*scene, true);
    const std::vector<Canvas*> order(canvases.rbegin(), canvases.rend());
    for (Canvas* canvas : order) {
        const glm::vec2 p = canvas->screenToCanvas(screenPos, screen.size());
        const std::vector<UiElement> elements = canvas->layout(screen.size());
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
    // Only the top element is asked: if it refuses, the search does not go on to a widget behind
    // it.
    PointerTarget* t = top ? targetOf(*top, &c) : nullptr;
    return t && t->acceptsPointer() ? c : nullptr;
}

std::vector<UiPointer::Reachable> UiPointer::reachable(World& world) const {
    std::vector<Reachable> out;
    Scene* scene = world.activeScene();
    if (!scene) return out;
    const glm::vec2 screen = screenOf(world).size();
    const Rect onScreen{{0.0f, 0.0f}, screen};
    std::vector<Rect> inFront;  // what blocks the pointer, in screen pixels, top-most first
    const std::vector<Canvas*> canvases = screenOf(world).activeCanvases(*scene, true);
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        const float scale = (*canvas)->scaleFactor(screen);
        const std::vector<UiElement> elements = (*canvas)->layout(screen);
        for (auto e = elements.rbegin(); e != elements.rend(); ++e) {
            if (e->alpha <= 0.0f || !blocks(*e->object)) continue;
            // Scaling brings the canvases into one space: at scale 2, x from 10 to 30 becomes 20
            // to 60, with its centre at 40.
            const Rect r{e->rect.min * scale, e->rect.max * scale};
            Component* c = nullptr;
            const PointerTarget* t = targetOf(*e->object, &c);
            const glm::vec2 centre = r.center();
            if (t && t->acceptsPointer() && onScreen.contains(centre) &&
                std::none_of(inFront.begin(), inFront.end(),
                             [&](const Rect& f) { return f.contains(centre); }))
                out.push_back({c, r});
            // Added after the test, so an element does not cover itself. Plain images and refusing
            // widgets are added too, since they block.
            inFront.push_back(r);
        }
    }
    return out;
}

void UiPointer::update(World& world, const Input& input) {
    // A copy: a handler may feed the input model while this walks it.
    const std::vector<Touch> touches = input.touches();
    for (const Touch& t : touches)
        step(world, t.fingerId, pointers_[t.fingerId], t.position, t.phase != Touch::Phase::Ended);
    if (touches.empty())
        step(world, kMouse, pointers_[kMouse], input.mousePosition(), input.getMouseButton(0));
    // A finger no longer listed was lifted and seen lifted; one gone while down lifts where it was.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        const int id = it->first;
        const bool listed =
            id == kMouse || std::any_of(touches.begin(), touches.end(),
                                        [&](const Touch& t) { return t.fingerId == id; });
        if (!listed && it->second.down) step(world, id, it->second, it->second.screen, false);
        it = listed ? std::next(it) : pointers_.erase(it);
    }
}

void UiPointer::step(World& world, int id, Pointer& p, glm::vec2 screen, bool down) {
    // Looks the component up by id on each use, since the one pressed may have been destroyed in
    // the meantime.
    auto target = [&]() -> PointerTarget* {
        Component* c = world.component(p.pressed);
        return c ? dynamic_cast<PointerTarget*>(c) : nullptr;
    };

    if (down && !p.down) {
        glm::vec2 at{0.0f};
        SceneObject* top = topElementAt(world, screen, &at);
        Component* c = nullptr;
        PointerTarget* t = top ? targetOf(*top, &c) : nullptr;
        // The id stays empty when nothing accepts, and a held pointer that later slides onto a
        // widget does not press it.
        p.pressed = t && t->acceptsPointer() ? c->id() : ComponentId{};
        p.pressScreen = screen;
        p.pressCanvas = p.lastCanvas = at;
        p.dragging = false;
        if (PointerTarget* pt = target()) pt->pointerDown({at, at, {0, 0}, id});
    } else if (down && p.down) {
        if (PointerTarget* pt = target()) {
            const Component* c = world.component(p.pressed);
            const Canvas* canvas = nullptr;
            for (const SceneObject* o = &c->object(); o && !canvas; o = o->parent())
                canvas = o->getComponent<Canvas>();
            const glm::vec2 at =
                canvas ? canvas->screenToCanvas(screen, screenOf(world).size()) : screen;
            const PointerEvent e{at, p.pressCanvas, at - p.lastCanvas, id};
            // Measured in screen pixels from the press, whatever the canvas scale: with a
            // threshold of 8, a move of (5, 5) is about 7.1 and stays a press, (6, 6) is about 8.5
            // and starts a drag.
            if (!p.dragging && glm::length(screen - p.pressScreen) >= dragThreshold) {
                p.dragging = true;
                pt->dragBegin(e);
            }
            if (p.dragging && at != p.lastCanvas) pt->drag(e);
            // Updated before a drag begins too, so the first drag event carries only the latest
            // movement, not the whole way from the press.
            p.lastCanvas = at;
        }
    } else if (!down && p.down) {
        if (PointerTarget* pt = target()) {
            const PointerEvent e{p.lastCanvas, p.pressCanvas, {0, 0}, id};
            pt->pointerUp(e);
            if (p.dragging) {
                // A drag ends without a click; otherwise the release clicks only if the pressed
                // component is still the top one under the pointer.
                pt->dragEnd(e);
            } else if (Component* under = targetAt(world, screen);
                       under && under->id() == p.pressed) {
                pt->pointerClick(e);
            }
        }
        p.pressed = {};
        p.dragging = false;
    }
    p.down = down;
    p.screen = screen;
}

}  // namespace engine
