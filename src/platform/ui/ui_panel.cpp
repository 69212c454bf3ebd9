/*
 * Moves panels on and off the screen by writing an animation offset, scale and alpha into the
 * RectTransform on the same object. Requests come through UIAnimation, which also tells an
 * observer, or straight through the PlayIn and PlayOut handlers. These set the state and the
 * starting pose, then update advances the time until the panel rests at In or Out. Every pose goes
 * through apply, where visible runs from 0 (away) to 1 (in place).
 */
#include "platform/ui/ui_panel.h"

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/reflect/describe.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace engine {

template <>
struct EnumNames<PanelMotion> {
    static constexpr std::array names{"SlideFromLeft",   "SlideFromRight", "SlideFromTop",
                                      "SlideFromBottom", "Fade",           "Scale"};
};

void UIPanel::describe(Describe<UIPanel>& d) {
    d.field("inMotion", &UIPanel::inMotion)
        .field("inDuration", &UIPanel::inDuration)
        .field("inEasing", &UIPanel::inEasing)
        .field("outMotion", &UIPanel::outMotion)
        .field("outDuration", &UIPanel::outDuration)
        .field("outEasing", &UIPanel::outEasing)
        .field("startOnScreen", &UIPanel::startOnScreen)
        .handler("PlayIn", &UIPanel::PlayIn)
        .handler("PlayOut", &UIPanel::PlayOut);
}
DEFINE_COMPONENT(UIPanel)

void UIPanel::created() {
    if (!getComponent<RectTransform>())
        Log::warning("animated panel '" + object().path() + "' has no RectTransform to move");
    state_ = startOnScreen ? State::In : State::Out;
    // outMotion serves both cases: at 1 every motion gives the same neutral pose, and at 0 the
    // panel waits where PlayOut would have left it.
    apply(outMotion, startOnScreen ? 1.0f : 0.0f);
}

void UIPanel::apply(PanelMotion motion, float visible) {
    auto* rt = getComponent<RectTransform>();
    if (!rt) return;
    const SceneObject* o = &object();
    const Canvas* canvas = nullptr;
    // The nearest canvas counts, starting with the panel's own object.
    for (; o && !canvas; o = o->parent()) canvas = o->getComponent<Canvas>();
    const glm::vec2 screen =
        canvas ? canvas->canvasRect(subsystem<Screen>().size()).size() : kReferenceResolution;
    const float away = 1.0f - visible;
    // All three are reset first because the two motions may differ: a panel that faded out would
    // otherwise keep alpha 0 while sliding in.
    rt->animationOffset = {0, 0};
    rt->animationAlpha = 1.0f;
    rt->animationScale = 1.0f;
    switch (motion) {
        // A full screen's width or height moves the panel clear of the screen from anywhere on it.
        case PanelMotion::SlideFromLeft:
            // On a canvas 1280 wide, visible 0.25 puts the offset at -960.
            rt->animationOffset.x = -screen.x * away;
            break;
        case PanelMotion::SlideFromRight:
            rt->animationOffset.x = screen.x * away;
            break;
        case PanelMotion::SlideFromTop:
            rt->animationOffset.y = screen.y * away;
            break;
        case PanelMotion::SlideFromBottom:
            rt->animationOffset.y = -screen.y * away;
            break;
        case PanelMotion::Fade:
            rt->animationAlpha = visible;
            break;
        case PanelMotion::Scale:
            rt->animationScale = visible;
            break;
    }
    // Off screen means out of the pointer's way too, whatever the motion.
    if (visible <= 0.0f) rt->animationAlpha = 0.0f;
}

// A panel already resting where it is sent stays there: menus send every panel out when they
// start, and one that was never shown must not flash across the screen on its way off.
void UIPanel::PlayIn() {
    if (state_ == State::In) return;
    state_ = State::AnimatingIn;
    // A call during either animation starts again from the hidden pose, not from where the panel
    // is now.
    elapsed_ = 0.0f;
    apply(inMotion, 0.0f);
    // Settling at once also keeps update from dividing by a zero duration.
    if (inDuration <= 0.0f) {
        state_ = State::In;
        apply(inMotion, 1.0f);
    }
}

void UIPanel::PlayOut() {
    if (state_ == State::Out) return;
    state_ = State::AnimatingOut;
    elapsed_ = 0.0f;
    apply(outMotion, 1.0f);
    if (outDuration <= 0.0f) {
        state_ = State::Out;
        apply(outMotion, 0.0f);
    }
}

void UIPanel::update() {
    if (!animating()) return;
    // Unscaled time keeps the speed independent of the game's time scale.
    elapsed_ += runtime().clock().unscaledDeltaTime();
    const bool in = state_ == State::AnimatingIn;
    const float duration = in ? inDuration : outDuration;
    // The cap lands the last frame exactly on 1 however long it took. With duration 0.5 and
    // elapsed 0.125, t is 0.25; if easing leaves that unchanged, visible is 0.25 going in and 0.75
    // going out.
    const float t = std::min(1.0f, elapsed_ / duration);
    const float e = ease(in ? inEasing : outEasing, t);
    apply(in ? inMotion : outMotion, in ? e : 1.0f - e);
    if (t >= 1.0f) state_ = in ? State::In : State::Out;
}

namespace {
void play(SceneObject& panel, bool in, bool applyToChildren) {
    // The observer is told before any panel is looked up, so it also hears of requests on objects
    // that have no UIPanel, where nothing moves.
    if (Runtime* r = panel.world().runtime())
        if (auto* observer = r->find<UIAnimation::Observer>())
            observer->played({panel.path(), in, applyToChildren});
    std::vector<UIPanel*> panels;
    if (applyToChildren)
        panels = panel.getComponentsInChildren<UIPanel>();
    else if (auto* p = panel.getComponent<UIPanel>())
        panels.push_back(p);
    for (UIPanel* p : panels) in ? p->PlayIn() : p->PlayOut();
}
}  // namespace

void UIAnimation::playIn(SceneObject& panel, bool applyToChildren) {
    play(panel, true, applyToChildren);
}
void UIAnimation::playOut(SceneObject& panel, bool applyToChildren) {
    play(panel, false, applyToChildren);
}

}  // namespace engine
