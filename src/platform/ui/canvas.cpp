/*
 * Turns the tree of anchored rectangles below a canvas into rectangles in canvas units, with the
 * origin at the lower left and y upwards. RectTransform resolves its anchors, size and pivot
 * against a parent rectangle, while Canvas supplies the root rectangles by dividing the screen's
 * pixels by its scale factor and taking off the safe insets. Canvas::layout() walks the whole tree
 * downwards, and uiRectOf() follows the path to one object; both pass a Frame and a running alpha
 * from parent to child through the same place(), so they agree on where an element is.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/reflect/describe.h"

namespace engine {

namespace {
// Fractions of the rectangle from its lower left corner, so the upper points have y = 1.
constexpr std::array<std::pair<const char*, glm::vec2>, 9> kRectPoints{{
    {"UpperLeft", {0.0f, 1.0f}},
    {"UpperCenter", {0.5f, 1.0f}},
    {"UpperRight", {1.0f, 1.0f}},
    {"MiddleLeft", {0.0f, 0.5f}},
    {"MiddleCenter", {0.5f, 0.5f}},
    {"MiddleRight", {1.0f, 0.5f}},
    {"LowerLeft", {0.0f, 0.0f}},
    {"LowerCenter", {0.5f, 0.0f}},
    {"LowerRight", {1.0f, 0.0f}},
}};
}  // namespace

// Read as [x, y] or one of the nine names; written back by name where it is one of them.
template <>
struct FieldCodec<RectPoint> : PlainCopy<RectPoint> {
    static nlohmann::json write(const RectPoint& p) {
        // The match is exact: (0.5, 1) is written as "UpperCenter", (0.25, 1) as an array.
        for (const auto& [name, at] : kRectPoints)
            if (at == glm::vec2(p)) return name;
        return writeFloats(p, 2);
    }
    static void read(const nlohmann::json& j, RectPoint& p, LoadContext& ctx) {
        if (j.is_string()) {
            for (const auto& [name, at] : kRectPoints)
                if (j.get<std::string>() == name) {
                    p = at;
                    return;
                }
        } else if (j.is_array()) {
            readFloats<2>(j, &p.x, ctx, "[x, y] as fractions of the rectangle, or a point's name");
            return;
        }
        // Reached by an unknown name or a value that is neither string nor array; p keeps the
        // value it had.
        std::string names;
        for (const auto& [name, at] : kRectPoints)
            names += std::string(names.empty() ? "" : ", ") + name;
        ctx.fail("[x, y] as fractions of the rectangle, or one of " + names, j);
    }
};

void RectTransform::describe(Describe<RectTransform>& d) {
    d.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("pivot", &RectTransform::pivot);
}
DEFINE_COMPONENT(RectTransform)

void RectTransform::fieldsApplied() {
    if (anchorMin.x > anchorMax.x || anchorMin.y > anchorMax.y)
        Log::warning("RectTransform on '" + object().path() +
                     "' has anchorMin beyond anchorMax; it lays out turned inside out");
}

// The corners of the unscaled rectangle against the anchors: offsetMin is the lower left's
// distance from anchorMin's point, offsetMax the upper right's from anchorMax's.
glm::vec2 RectTransform::offsetMin() const {
    // With anchoredPosition (10, 0), sizeDelta (100, 40) and a centred pivot, offsetMin is (-40,
    // -20) and offsetMax is (60, 20).
    return anchoredPosition - sizeDelta * glm::vec2(pivot);
}
glm::vec2 RectTransform::offsetMax() const {
    return anchoredPosition + sizeDelta * (1.0f - glm::vec2(pivot));
}

// Moves the lower left corner and leaves the upper right where it is, so offsetMax() must be read
// before sizeDelta changes. From offsets (-40, -20) and (60, 20) with a centred pivot, setting (0,
// -20) gives sizeDelta (60, 40) and anchoredPosition (30, 0).
void RectTransform::setOffsetMin(glm::vec2 offset) {
    const glm::vec2 keep = offsetMax();
    sizeDelta = keep - offset;
    anchoredPosition = offset + sizeDelta * glm::vec2(pivot);
}

// The mirror of setOffsetMin(): the lower left corner is read first and stays in place.
void RectTransform::setOffsetMax(glm::vec2 offset) {
    const glm::vec2 keep = offsetMin();
    sizeDelta = offset - keep;
    anchoredPosition = keep + sizeDelta * glm::vec2(pivot);
}

namespace {
// Scaling happens about the pivot, which stays put. In a parent spanning 0 to 1000, anchors 0 and
// 1, sizeDelta -20 and pivot 0.5 give 10 to 990; at scale 0.5 that becomes 255 to 745.
Rect place(const RectTransform& rt, const Rect& parent, glm::vec2 offset, float extraScale) {
    const glm::vec2 span = parent.size();
    const glm::vec2 aMin = parent.min + glm::vec2(rt.anchorMin) * span;
    const glm::vec2 aMax = parent.min + glm::vec2(rt.anchorMax) * span;
    const glm::vec3 s3 = rt.object().transform().localScale();
    // Only the object's own scale is applied. A parent's scale reaches a child through the
    // parent's rectangle alone: a stretched child shrinks with it, one sized purely by sizeDelta
    // does not.
    const glm::vec2 scale = glm::vec2(s3.x, s3.y) * extraScale;
    const glm::vec2 size = (aMax - aMin + rt.sizeDelta) * scale;
    const glm::vec2 pivotAt =
        aMin + (aMax - aMin) * glm::vec2(rt.pivot) + rt.anchoredPosition + offset;
    Rect r;
    r.min = pivotAt - size * glm::vec2(rt.pivot);
    r.max = r.min + size;
    return r;
}
}  // namespace

Rect RectTransform::rectIn(const Rect& parent) const {
    return place(*this, parent, animationOffset, animationScale);
}

// Leaves out the animation's offset and scale but keeps the transform's local scale, so it gives
// the place the element has when no animation shifts it.
Rect RectTransform::restingRectIn(const Rect& parent) const {
    return place(*this, parent, {0.0f, 0.0f}, 1.0f);
}

template <>
struct EnumNames<ScreenMatchMode> {
    // In the order of ScreenMatchMode's enumerators; change the two together.
    static constexpr std::array names{"MatchWidthOrHeight", "Expand", "Shrink"};
};

void Canvas::describe(Describe<Canvas>& d) {
    d.field("referenceResolution", &Canvas::referenceResolution)
        .field("screenMatchMode", &Canvas::screenMatchMode)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("sortOrder", &Canvas::sortOrder);
}
DEFINE_COMPONENT(Canvas)

void Canvas::fieldsApplied() {
    // Written as a negated test so that NaN, which fails every comparison, is replaced too.
    if (!(referenceResolution.x > 0.0f && referenceResolution.y > 0.0f)) {
        Log::warning("Canvas on '" + object().path() +
                     "' needs a referenceResolution above 0 by 0; using 1280 x 720");
        referenceResolution = kReferenceResolution;
    }
    if (!(matchWidthOrHeight >= 0.0f && matchWidthOrHeight <= 1.0f)) {
        Log::warning("Canvas on '" + object().path() +
                     "' has matchWidthOrHeight outside 0 to 1; clamped");
        // std::clamp would pass NaN through, so NaN becomes 1, matching the height.
        matchWidthOrHeight =
            std::isnan(matchWidthOrHeight) ? 1.0f : std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    }
}

void Canvas::created() {
    if (!screen_) screen_ = runtime().find<Screen>();
    // The screen keeps track of this canvas from here until the destructor takes it off, so the
    // Screen has to outlive the canvas.
    if (screen_) screen_->addCanvas(*this);
}

Canvas::~Canvas() {
    if (screen_) screen_->removeCanvas(*this);
}

// For a 2400 x 1080 screen and a 1280 x 720 reference the ratios are 1.875 and 1.5: Expand gives
// 1.5, Shrink 1.875, and matching gives 1.875 at 0, 1.5 at 1 and about 1.68 at 0.5.
float Canvas::scaleFactor(glm::vec2 screen) const {
    // The fields are public and can change after fieldsApplied() has checked them, so the division
    // is guarded here as well.
    if (!(referenceResolution.x > 0.0f && referenceResolution.y > 0.0f)) return 1.0f;
    // Taking at least one pixel each way keeps the ratios above 0, so the logarithms stay finite
    // and callers can divide by the result.
    const glm::vec2 ratio = glm::max(screen, glm::vec2(1.0f)) / referenceResolution;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(ratio.x, ratio.y);
        case ScreenMatchMode::Shrink:
            return std::max(ratio.x, ratio.y);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Blending the logarithms keeps the blend fair: at 0.5, twice the width and half the height
    // cancel out, where a plain average of the ratios would scale by 1.25.
    const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2((1.0f - t) * std::log2(ratio.x) + t * std::log2(ratio.y));
}

Rect Canvas::canvasRect(glm::vec2 screen) const {
    const float s = scaleFactor(screen);
    // At a scale of 1.5, a 2400 x 1080 screen is a canvas of 1600 x 720 units.
    return {{0.0f, 0.0f}, screen / s};
}

Rect Canvas::safeRect(glm::vec2 screen) const {
    const float s = scaleFactor(screen);
    const Rect whole = canvasRect(screen);
    // A canvas not yet on a screen (or made on its own) has the whole screen to itself.
    const SafeInsets in = screen_ ? screen_->insets() : SafeInsets{};
    // Insets that add up to more than the screen leave a middle line, not a rectangle inside out.
    const glm::vec2 lo = glm::vec2(in.left, in.bottom) / s;
    const glm::vec2 hi = glm::vec2(in.right, in.top) / s;
    const glm::vec2 span = whole.size();
    const glm::vec2 cut = lo + hi;
    // Each axis shrinks its two insets by the same share when they don't fit. On a span of 100,
    // insets of 90 and 60 add up to 150 and are kept at two thirds, 60 and 40, so both edges meet
    // at 60.
    const glm::vec2 keep =
        glm::vec2(cut.x > span.x ? span.x / cut.x : 1.0f, cut.y > span.y ? span.y / cut.y : 1.0f);
    return {whole.min + lo * keep, whole.max - hi * keep};
}

glm::vec2 Canvas::screenToCanvas(glm::vec2 p, glm::vec2 screen) const {
    // Both spaces share the lower left origin, so scaling is enough; y is not flipped, and the
    // safe insets play no part.
    return p / scaleFactor(screen);
}
glm::vec2 Canvas::canvasToScreen(glm::vec2 p, glm::vec2 screen) const {
    return p * scaleFactor(screen);
}

namespace {
// Where an element is (whole) and where its children lay out (safe).
struct Frame {
    Rect whole;
    Rect safe;
};

// Only an element anchored to the full parent both ways keeps two rectangles. With a left inset of
// 100 units, a backdrop covers the canvas from 0 while a child anchored to its left edge starts at
// 100. Other elements lie in the parent's safe part and pass one rectangle on as both. Without a
// RectTransform the parent's frame goes through unchanged.
Frame place(const RectTransform* rt, const Frame& parent) {
    if (!rt) return parent;
    // Just the anchors decide: a stretched element with margins in sizeDelta counts as covering,
    // one stretched along a single axis does not.
    const bool coversParent =
        glm::vec2(rt->anchorMin) == glm::vec2(0.0f) && glm::vec2(rt->anchorMax) == glm::vec2(1.0f);
    if (coversParent) return {rt->rectIn(parent.whole), rt->rectIn(parent.safe)};
    const Rect r = rt->rectIn(parent.safe);
    return {r, r};
}

Frame canvasFrame(const Canvas& canvas, glm::vec2 screen) {
    return {canvas.canvasRect(screen), canvas.safeRect(screen)};
}

// Adds each parent before its children, which is the draw order. An inactive child drops its whole
// subtree, and fades multiply: 0.5 inside 0.5 gives 0.25.
void walk(const SceneObject& o, const Frame& parent, float alpha, std::vector<UiElement>& out) {
    for (SceneObject* child : o.children()) {
        if (!child->activeInHierarchy()) continue;
        const auto* rt = child->getComponent<RectTransform>();
        const Frame f = place(rt, parent);
        const float a = rt ? alpha * rt->animationAlpha : alpha;
        // Objects without a RectTransform are listed too, with their parent's rectangle, and fully
        // faded ones stay in with alpha 0.
        out.push_back({child, f.whole, a});
        walk(*child, f, a, out);
    }
}
}  // namespace

std::vector<UiElement> Canvas::layout(glm::vec2 screen) const {
    std::vector<UiElement> out;
    if (!object().activeInHierarchy()) return out;
    // The canvas object itself is not in the list, only what is below it.
    walk(object(), canvasFrame(*this, screen), 1.0f, out);
    return out;
}

// Climbs to the nearest canvas, which may be on the object itself; the chain is then empty and the
// result is the whole canvas. When there is none, rect and alpha are left untouched.
bool uiRectOf(const SceneObject& object, Rect& rect, float* alpha) {
    std::vector<const SceneObject*> chain;
    const Canvas* canvas = nullptr;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        if ((canvas = o->getComponent<Canvas>())) break;
        chain.push_back(o);
    }
    if (!canvas) return false;
    Frame f = canvasFrame(*canvas, screenOf(object.world()).size());
    float a = 1.0f;
    // The chain was gathered from the object upwards, but each frame needs its parent's, so it is
    // resolved from the outermost down.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const auto* rt = (*it)->getComponent<RectTransform>();
        f = place(rt, f);
        if (rt) a *= rt->animationAlpha;
    }
    rect = f.whole;
    if (alpha) *alpha = a;
    return true;
}

bool isOnScreen(const SceneObject& object) {
    // Checked here because uiRectOf() does not look at whether objects are active.
    if (!object.activeInHierarchy()) return false;
    Rect r;
    float alpha = 1.0f;
    if (!uiRectOf(object, r, &alpha)) return false;
    const SceneObject* o = &object;
    while (o && !o->getComponent<Canvas>()) o = o->parent();
    // uiRectOf() succeeded, so a canvas exists above and o is not null. It is the same nearest
    // canvas, so both rectangles are in the same units.
    const Rect screen = o->getComponent<Canvas>()->canvasRect(screenOf(object.world()).size());
    // The test uses the whole canvas, not its safe part, so an element under a notch still counts.
    // Flat or inside-out rectangles do not.
    return alpha > 0.0f && r.size().x > 0 && r.size().y > 0 && r.overlaps(screen);
}

}  // namespace engine
