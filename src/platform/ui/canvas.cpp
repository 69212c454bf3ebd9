#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/reflect/describe.h"

namespace engine {

namespace {
glm::vec2 gScreen{1280.0f, 720.0f};
}

glm::vec2 screenSize() { return gScreen; }
void setScreenSize(glm::vec2 size) { gScreen = glm::max(size, glm::vec2(1.0f)); }

void RectTransform::describe(Describe<RectTransform>& d) {
    d.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("pivot", &RectTransform::pivot);
}
DEFINE_COMPONENT(RectTransform)

Rect RectTransform::rectIn(const Rect& parent) const {
    const glm::vec2 span = parent.size();
    const glm::vec2 aMin = parent.min + anchorMin * span;
    const glm::vec2 aMax = parent.min + anchorMax * span;
    const glm::vec3 s3 = object().transform().localScale();
    const glm::vec2 scale = glm::vec2(s3.x, s3.y) * animationScale;
    const glm::vec2 size = (aMax - aMin + sizeDelta) * scale;
    const glm::vec2 pivotAt = aMin + (aMax - aMin) * pivot + anchoredPosition + animationOffset;
    Rect r;
    r.min = pivotAt - size * pivot;
    r.max = r.min + size;
    return r;
}

void Canvas::describe(Describe<Canvas>& d) {
    d.field("referenceResolution", &Canvas::referenceResolution).field("sortOrder", &Canvas::sortOrder);
}
DEFINE_COMPONENT(Canvas)

float Canvas::scaleFactor(glm::vec2 screen) const {
    return referenceResolution.y > 0 ? screen.y / referenceResolution.y : 1.0f;
}

Rect Canvas::canvasRect(glm::vec2 screen) const {
    const float s = scaleFactor(screen);
    return {{0.0f, 0.0f}, screen / s};
}

glm::vec2 Canvas::screenToCanvas(glm::vec2 p, glm::vec2 screen) const { return p / scaleFactor(screen); }
glm::vec2 Canvas::canvasToScreen(glm::vec2 p, glm::vec2 screen) const { return p * scaleFactor(screen); }

namespace {
void walk(const SceneObject& o, const Rect& parent, float alpha, std::vector<UiElement>& out) {
    for (SceneObject* child : o.children()) {
        if (!child->activeInHierarchy()) continue;
        Rect r = parent;
        float a = alpha;
        if (const auto* rt = child->getComponent<RectTransform>()) {
            r = rt->rectIn(parent);
            a *= rt->animationAlpha;
        }
        out.push_back({child, r, a});
        walk(*child, r, a, out);
    }
}
}  // namespace

std::vector<UiElement> Canvas::layout(glm::vec2 screen) const {
    std::vector<UiElement> out;
    if (!object().activeInHierarchy()) return out;
    walk(object(), canvasRect(screen), 1.0f, out);
    return out;
}

bool uiRectOf(const SceneObject& object, Rect& rect, float* alpha) {
    std::vector<const SceneObject*> chain;
    const Canvas* canvas = nullptr;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        if ((canvas = o->getComponent<Canvas>())) break;
        chain.push_back(o);
    }
    if (!canvas) return false;
    Rect r = canvas->canvasRect(screenSize());
    float a = 1.0f;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (const auto* rt = (*it)->getComponent<RectTransform>()) {
            r = rt->rectIn(r);
            a *= rt->animationAlpha;
        }
    rect = r;
    if (alpha) *alpha = a;
    return true;
}

bool isOnScreen(const SceneObject& object) {
    if (!object.activeInHierarchy()) return false;
    Rect r;
    float alpha = 1.0f;
    if (!uiRectOf(object, r, &alpha)) return false;
    const SceneObject* o = &object;
    while (o && !o->getComponent<Canvas>()) o = o->parent();
    const Rect screen = o->getComponent<Canvas>()->canvasRect(screenSize());
    return alpha > 0.0f && r.size().x > 0 && r.size().y > 0 && r.overlaps(screen);
}

}  // namespace engine
