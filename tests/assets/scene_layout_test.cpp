// The shipped scenes on screens of every shape a phone held sideways has: everything stays on the
// screen, nothing that shows at the same time overlaps, text stays big enough to read, and the
// HUD's pause button takes taps where it is drawn.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "characters/ScreenSwitch.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "support/play_scene.h"
#include "support/screen_size.h"

namespace {

using engine::Rect;
using engine::SceneObject;

// 4:3 (two sizes), 16:9 and a tall phone's 19.5:9.
const glm::vec2 kScreens[] = {{800, 600}, {960, 720}, {1280, 720}, {2340, 1080}};
// Measured in real screen pixels after the canvas scale: a font size of 24 on a canvas scaled by
// 0.5 gives exactly 12 and still passes.
constexpr float kSmallestTextPixels = 12.0f;

std::string sizeName(glm::vec2 s) {
    return std::to_string(int(s.x)) + "x" + std::to_string(int(s.y));
}

// Objects that only group others have none of these components. They draw nothing themselves, so
// they may reach off the screen or overlap.
bool showsSomething(const SceneObject& o) {
    return o.getComponent<engine::Text>() || o.getComponent<engine::Image>() ||
           o.getComponent<engine::Button>() || o.getComponent<engine::Toggle>() ||
           o.getComponent<engine::Slider>();
}

// The walk starts at the parent, so an object is not its own ancestor.
bool isAncestor(const SceneObject* a, const SceneObject* of) {
    for (const SceneObject* p = of->parent(); p; p = p->parent())
        if (p == a) return true;
    return false;
}

// The rectangle is in canvas units, so it is comparable only with others taken from the same
// canvas at the same screen size.
struct Placed {
    const SceneObject* object;
    Rect rect;
    const SceneObject* layer;  // the nearest full-screen element above it (or the canvas)
    bool fullScreen;           // a layer of its own: a backdrop for what lies on it
};

// Every element under the canvas, shown or not: panels are measured where they rest when shown.
std::vector<Placed> everyElement(const engine::Canvas& canvas, glm::vec2 screen) {
    const Rect whole = canvas.canvasRect(screen);
    // Both corners must match the canvas to within half a unit, which leaves room for rounding
    // when anchors are scaled.
    auto fullScreen = [&](const Rect& r) {
        return glm::all(glm::lessThan(glm::abs(r.min - whole.min), glm::vec2(0.5f))) &&
               glm::all(glm::lessThan(glm::abs(r.max - whole.max), glm::vec2(0.5f)));
    };
    std::vector<Placed> out;
    // A std::function, because the lambda has to call itself by name for the children.
    std::function<void(const SceneObject&, const Rect&, const SceneObject*)> walk =
        [&](const SceneObject& o, const Rect& parent, const SceneObject* layer) {
            for (const SceneObject* child : o.children()) {
                // A child without a RectTransform takes its parent's rectangle unchanged, so
                // elements below it are still placed correctly.
                Rect r = parent;
                if (const auto* rt = child->getComponent<engine::RectTransform>())
                    r = rt->restingRectIn(parent);
                // The layer recorded is the one the child lies on; a full-screen child becomes the
                // layer only for what is below it.
                out.push_back({child, r, layer, fullScreen(r)});
                walk(*child, r, fullScreen(r) ? child : layer);
            }
        };
    walk(canvas.object(), whole, &canvas.object());
    return out;
}

// Groups of one screen switch show one at a time (the level selector's start buttons, one per
// map, in the same place): what lies in one never meets what lies in another.
struct Exclusive {
    std::map<const SceneObject*, std::pair<const void*, size_t>> group;  // object: switch, group
    explicit Exclusive(engine::World& world) {
        for (engine::ObjectId id : world.activeScene()->roots())
            for (auto* sw :
                 world.object(id)->getComponentsInChildren<characters::ScreenSwitch>(true))
                for (size_t g = 0; g < sw->screens.size(); ++g)
                    for (const engine::ObjectRef& o : sw->screens[g].objects)
                        if (const SceneObject* so = o.get()) group[so] = {sw, g};
    }
    const std::pair<const void*, size_t>* of(const SceneObject* o) const {
        for (; o; o = o->parent())
            if (auto it = group.find(o); it != group.end()) return &it->second;
        return nullptr;
    }
    bool apart(const SceneObject* a, const SceneObject* b) const {
        const auto *ga = of(a), *gb = of(b);
        return ga && gb && ga->first == gb->first && ga->second != gb->second;
    }
};

class ShippedScene : public test::PlayScene, public ::testing::WithParamInterface<std::string> {};

TEST_P(ShippedScene, FitsEveryScreenShapeWithoutOverlapsAndWithReadableText) {
    load(GetParam());
    std::vector<engine::Canvas*> canvases;
    for (engine::ObjectId id : t->world().activeScene()->roots())
        if (auto* c = t->world().object(id)->getComponent<engine::Canvas>()) canvases.push_back(c);
    ASSERT_FALSE(canvases.empty()) << "every shipped scene has a UI";
    const Exclusive exclusive(t->world());
    for (const glm::vec2 screen : kScreens) {
        SCOPED_TRACE("screen " + sizeName(screen));
        for (const engine::Canvas* canvas : canvases) {
            const Rect whole = canvas->canvasRect(screen);
            const std::vector<Placed> elements = everyElement(*canvas, screen);
            for (const Placed& e : elements) {
                if (!showsSomething(*e.object)) continue;
                EXPECT_TRUE(whole.encloses(e.rect, 0.01f))
                    << "'" << e.object->path() << "' reaches off the screen: (" << e.rect.min.x
                    << ", " << e.rect.min.y << ")-(" << e.rect.max.x << ", " << e.rect.max.y
                    << ") on a canvas of " << whole.size().x << " x " << whole.size().y;
                if (const auto* text = e.object->getComponent<engine::Text>()) {
                    EXPECT_GE(float(text->fontSize) * canvas->scaleFactor(screen),
                              kSmallestTextPixels)
                        << "the text of '" << e.object->path() << "' is too small to read";
                }
            }
            for (size_t i = 0; i < elements.size(); ++i)
                for (size_t j = i + 1; j < elements.size(); ++j) {
                    const Placed &a = elements[i], &b = elements[j];
                    if (a.layer != b.layer || a.fullScreen || b.fullScreen) continue;
                    if (!showsSomething(*a.object) || !showsSomething(*b.object)) continue;
                    if (isAncestor(a.object, b.object) || isAncestor(b.object, a.object)) continue;
                    if (exclusive.apart(a.object, b.object)) continue;
                    EXPECT_FALSE(a.rect.overlaps(b.rect))
                        << "'" << a.object->path() << "' and '" << b.object->path() << "' overlap";
                }
        }
    }
}

// Every scene of the build list, so a scene added there is checked too.
std::vector<std::string> buildList() {
    std::ifstream in(std::string(GAME_SOURCE_DIR) + "/assets/scenes/build.json");
    // Comments in the file are accepted, and a file that is missing or malformed throws instead of
    // yielding an empty list that would test nothing.
    const auto doc = nlohmann::json::parse(in, nullptr, true, /*ignore_comments=*/true);
    return doc.at("scenes").get<std::vector<std::string>>();
}

std::string sceneParamName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    std::erase(name, ' ');
    return name;
}

INSTANTIATE_TEST_SUITE_P(BuildList, ShippedScene, ::testing::ValuesIn(buildList()), sceneParamName);

class PlayHud : public test::PlayScene, public ::testing::WithParamInterface<std::string> {};

// The pause button and the coin counter (with its icon) lie wholly on the screen, and a tap at the
// pause button's drawn centre pauses.
TEST_P(PlayHud, PauseButtonAndCoinCounterAreOnEveryScreenAndThePauseButtonTakesTaps) {
    for (const glm::vec2 screen : kScreens) {
        SCOPED_TRACE(GetParam() + " at " + sizeName(screen));
        // Set before the scene loads and held until the end of this round, so the layout and the
        // tap both use this size.
        test::ScreenSize size(screen);
        load(GetParam());
        t.frames(2);
        const SceneObject& canvasObject = t.at("Canvas");
        const engine::Canvas& canvas = *canvasObject.getComponent<engine::Canvas>();
        const Rect whole = canvas.canvasRect(screen);
        for (const char* path : {"Canvas/HUD/PauseButton", "Canvas/HUD/PauseButton/Label",
                                 "Canvas/HUD/Coins", "Canvas/HUD/Coins/Icon"}) {
            Rect r;
            // Stops the test when the element has no rectangle, since the checks after it would
            // then compare an empty one.
            ASSERT_TRUE(engine::uiRectOf(t.at(path), r));
            EXPECT_TRUE(engine::isOnScreen(t.at(path))) << path;
            EXPECT_TRUE(whole.encloses(r, 0.01f)) << path << " reaches off the screen";
        }
        Rect pause;
        engine::uiRectOf(t.at("Canvas/HUD/PauseButton"), pause);
        // The button's centre is in canvas units while the mouse works in screen pixels, so
        // without the conversion the tap would miss wherever the canvas is scaled.
        t->input().setMousePosition(canvas.canvasToScreen(pause.center(), screen));
        // The press and the release each get a frame of their own, because a button pressed and
        // let go between two frames would not be seen as a tap.
        t->input().setMouseButton(0, true);
        t.frames(1);
        t->input().setMouseButton(0, false);
        t.frames(1);
        EXPECT_TRUE(t.at("Canvas/Pause").activeInHierarchy())
            << "a tap on the drawn pause button pauses";
        // The panel showing is not enough: game time must have stopped as well.
        EXPECT_EQ(t->clock().timeScale(), 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(PlayScenes, PlayHud, ::testing::Values("Dry", "snow green"),
                         sceneParamName);

// The thumb's buttons leave the weapon's counts readable on every screen shape, a phone's safe
// insets (a landscape phone's notch and home bar, at pixel ratio 3) included.
class WeaponHud : public test::PlayScene {};

TEST_F(WeaponHud, TouchButtonsCoverNoneOfTheWeaponCounts) {
    struct Shape {
        glm::vec2 screen;
        engine::SafeInsets insets;
    };
    const Shape shapes[] = {{{800, 600}, {}},
                            {{1280, 720}, {}},
                            {{2340, 1080}, {}},
                            {{2532, 1170}, {141, 141, 63, 0}},
                            {{844, 390}, {47, 47, 21, 0}}};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(sizeName(shape.screen));
        test::ScreenSize size(shape.screen);
        test::SafeInsets insets(shape.insets);
        load("Dry");
        t.frames(2);
        for (const char* button : {"Jump", "Reload", "Switch", "Grenade", "Aim"})
            for (const char* count : {"Counter", "Counter/Legend", "Grenades", "Grenades/Legend"}) {
                const std::string b = std::string("Player/HUD/Touch/") + button;
                const std::string c = std::string("Player/HUD/Weapon/Ammo/") + count;
                Rect rb, rc;
                ASSERT_TRUE(engine::uiRectOf(t.at(b), rb)) << b;
                ASSERT_TRUE(engine::uiRectOf(t.at(c), rc)) << c;
                EXPECT_FALSE(rb.overlaps(rc)) << b << " covers " << c;
            }
    }
}

}  // namespace
