/*
 * Takes a snapshot of what the active scene's canvases show and answers questions about it.
 * readScreen walks the laid-out elements and copies out the texts, the images and the controls a
 * tap would really reach, each with its place in screen pixels. The Screen methods then search
 * those lists without going back to the world, so their answers are as old as the snapshot.
 */
#include "autoplay/screen.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "autoplay/surface.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_target.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/touch_controls.h"
#include "platform/ui/ui_pointer.h"

namespace autoplay {

using engine::Canvas;
using engine::Component;
using engine::SceneObject;

// The object's name counts only for a control without any text, such as an icon button; one that
// reads "PLAY" is not found by its name. The pointer leads into this Screen's own list, so it must
// not outlive the Screen.
const Control* Screen::find(std::string_view label) const {
    for (const Control& c : controls)
        if (c.label.empty() ? c.name == label : c.label == label) return &c;
    return nullptr;
}

const Control* Screen::named(std::string_view name) const {
    for (const Control& c : controls)
        if (c.name == name) return &c;
    return nullptr;
}

// The parent tells apart controls that share a name, as with the "Switch" under "Sound" in the
// settings.
const Control* Screen::named(std::string_view parent, std::string_view name) const {
    for (const Control& c : controls)
        if (c.name == name && c.parent == parent) return &c;
    return nullptr;
}

// The whole text must match, case included; textStarting is the one for a text with a changing
// end.
bool Screen::shows(std::string_view text) const {
    return std::any_of(texts.begin(), texts.end(),
                       [&](const ShownText& t) { return t.text == text; });
}

// Empty when nothing matches, which lastNumber turns into -1, so a caller can chain the two
// without a check between.
std::string Screen::textStarting(std::string_view prefix) const {
    for (const ShownText& t : texts)
        if (t.text.starts_with(prefix)) return t.text;
    return {};
}

// Any character that is not a digit ends a number, and a later number replaces an earlier one:
// "BUY / 300" gives 300, "48/8" gives 8. A text without digits gives -1.
int lastNumber(std::string_view text) {
    int value = -1;
    for (size_t i = 0; i < text.size();) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        long long v = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            // Digits after v reaches 1000000000 are passed over but not added, so v stays below
            // ten billion and cannot overflow. The clamp below then fits it to an int: 9999999999
            // becomes 2147483647.
            if (v < 1000000000) v = v * 10 + (text[i] - '0');
            ++i;
        }
        value = static_cast<int>(std::min<long long>(v, 2147483647));
    }
    return value;
}

int Screen::balance() const {
    // A player reads the balance off the number beside the coin: a text of digits alone whose
    // object sits with a coin picture (its parent's, its own or a sibling's).
    for (const ShownImage& coin : images) {
        if (coin.sprite != "coin") continue;
        for (const ShownText& t : texts) {
            // Digits alone: this keeps out labels such as "LEVEL 3" that may sit near a coin
            // picture.
            if (t.text.empty() || t.text.find_first_not_of("0123456789") != std::string::npos)
                continue;
            // Objects are matched by name, not by identity: the text is on the coin's parent,
            // beside the coin, or under it.
            if (t.name == coin.parent || t.parent == coin.parent || t.parent == coin.name)
                return lastNumber(t.text);
        }
    }
    return -1;
}

// Two reads with the same scene, controls and texts give the same string. Positions are rounded to
// whole pixels, so tiny movements mostly do not count, and images are left out, so a change of
// picture or fill alone does not show.
std::string Screen::signature() const {
    std::string s = scene;
    for (const Control& c : controls)
        s += "|" + c.name + ":" + c.label + "@" + std::to_string(std::lround(c.at.x)) + "," +
             std::to_string(std::lround(c.at.y)) + (c.on ? "+" : "");
    for (const ShownText& t : texts) s += "|" + t.text;
    return s;
}

namespace {

// The first enabled pointer target on the object decides: if it refuses the pointer the answer is
// null, even when another follows it. The component itself is returned, so that readScreen can
// compare it with what the pointer system finds.
Component* pointerTargetOf(const SceneObject& o) {
    for (const auto& c : o.components())
        if (auto* t = dynamic_cast<engine::PointerTarget*>(c.get()); t && c->isActiveAndEnabled())
            return t->acceptsPointer() ? c.get() : nullptr;
    return nullptr;
}

ControlKind kindOf(const Component& c) {
    if (dynamic_cast<const engine::Button*>(&c)) return ControlKind::Button;
    if (dynamic_cast<const engine::Toggle*>(&c)) return ControlKind::Toggle;
    if (dynamic_cast<const engine::Slider*>(&c)) return ControlKind::Slider;
    if (dynamic_cast<const engine::TouchButton*>(&c)) return ControlKind::TouchButton;
    if (dynamic_cast<const engine::TouchJoystick*>(&c)) return ControlKind::Joystick;
    if (dynamic_cast<const engine::TouchSwipe*>(&c)) return ControlKind::Swipe;
    return ControlKind::Other;
}

// Goes depth first, an object before its children, and adds to both strings, so they must start
// empty. A button with the texts "BUY" and "300" gets "BUY" as first and "BUY / 300" as all, from
// which the weapon shop reads the price. An inactive object hides its whole subtree; a disabled
// text hides only itself.
void labelsOf(const SceneObject& o, std::string& first, std::string& all) {
    if (!o.activeInHierarchy()) return;
    if (const auto* t = o.getComponent<engine::Text>();
        t && t->isActiveAndEnabled() && !t->text.empty()) {
        if (first.empty()) first = t->text;
        all += (all.empty() ? "" : " / ") + t->text;
    }
    for (const SceneObject* child : o.children()) labelsOf(*child, first, all);
}

std::string parentName(const SceneObject& o) {
    return o.parent() ? o.parent()->name() : std::string();
}

}  // namespace

Screen readScreen(Surface& surface) {
    Screen screen;
    engine::World& world = surface.world;
    engine::Scene* scene = world.activeScene();
    // Without an active scene the result is a default Screen with empty lists.
    if (!scene) return screen;
    screen.scene = scene->name();
    const std::vector<Canvas*> canvases = engine::activeCanvases(*scene, true);

    const glm::vec2 size = engine::screenSize();
    screen.size = size;
    for (Canvas* canvas : canvases) {
        const engine::Rect whole = canvas->canvasRect(size);
        for (const engine::UiElement& e : canvas->layout(size)) {
            if (e.alpha <= 0.0f || !e.rect.overlaps(whole)) continue;
            // The part of the element that is on the screen, in screen pixels.
            const engine::Rect r{glm::max(e.rect.min, whole.min), glm::min(e.rect.max, whole.max)};
            const glm::vec2 a = canvas->canvasToScreen(r.min, size);
            const glm::vec2 b = canvas->canvasToScreen(r.max, size);
            // Sorting the corners again keeps min below max even if the conversion to screen
            // pixels flips an axis.
            const ScreenRect onScreen{glm::min(a, b), glm::max(a, b)};
            // Texts and images are taken by their opacity and place alone, without a test for
            // something drawn over them; the probing below does that for controls.
            if (const auto* t = e.object->getComponent<engine::Text>();
                t && t->isActiveAndEnabled() && !t->text.empty())
                screen.texts.push_back(
                    {t->text, e.object->name(), parentName(*e.object), onScreen});
            if (const auto* img = e.object->getComponent<engine::Image>();
                img && img->isActiveAndEnabled() && img->color.a * e.alpha > 0.01f)
                screen.images.push_back(
                    {e.object->name(), parentName(*e.object), std::string(img->sprite),
                     glm::vec4(img->color.r, img->color.g, img->color.b, img->color.a * e.alpha),
                     img->fillAmount(), onScreen});
            Component* widget = pointerTargetOf(*e.object);
            if (!widget) continue;
            // A tap lands where the pointer system sends it: try the middle, then the quarters,
            // of the part of the control that is on the screen.
            constexpr glm::vec2 kProbes[] = {
                {0.5f, 0.5f}, {0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.25f}, {0.5f, 0.75f}};
            // For a part from (100, 100) to (300, 200) the points are (200, 150), (150, 150),
            // (250, 150), (200, 125) and (200, 175).
            for (glm::vec2 f : kProbes) {
                const glm::vec2 at = canvas->canvasToScreen(r.min + r.size() * f, size);
                // The point counts only if the pointer system picks this very widget there. A
                // control covered at all five points is left out of the list, so find() does not
                // offer a button hidden behind a window.
                if (surface.pointer.targetAt(world, at) != widget) continue;
                Control c;
                c.kind = kindOf(*widget);
                // The id is kept rather than a pointer to the component.
                c.widget = widget->id();
                c.name = e.object->name();
                c.parent = parentName(*e.object);
                c.at = at;
                c.rect = onScreen;
                if (const auto* toggle = dynamic_cast<const engine::Toggle*>(widget))
                    c.on = toggle->isOn();
                labelsOf(*e.object, c.label, c.texts);
                screen.controls.push_back(std::move(c));
                // The first point that works is enough; going on would list the same control
                // again.
                break;
            }
        }
    }
    return screen;
}

}  // namespace autoplay
