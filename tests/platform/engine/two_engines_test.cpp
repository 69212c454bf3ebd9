// Two engines in one process, as a test or a benchmark may hold: each one's components reach its
// own clock, screen, observers and renderer's lists, whichever engine was made last (the current
// one between frames).
#include <gtest/gtest.h>

#include "platform/render/render_components.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_panel.h"
#include "support/test_engine.h"

namespace {

const char* kPanel = R"({"objects": [
  {"name": "Box", "components": [{"type": "MeshRenderer"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}],
  "children": [{"name": "Panel", "components": [{"type": "RectTransform",
    "anchorMin": "LowerLeft", "anchorMax": "UpperRight", "sizeDelta": [0, 0]}, {"type": "UIPanel", "startOnScreen": false}]}]}]})";

TEST(TwoEngines, EachOnesComponentsReachItsOwnEngineWhicheverWasMadeLast) {
    test::TestEngine first;
    first.live(kPanel);
    first.frames(1);
    test::TestEngine second;
    second.live(kPanel);
    second.frames(1, 1e-4);  // a clock that barely moves: a panel on it would hardly stir
    first->screen().setSize({800, 600});
    second->screen().setSize({2340, 1080});

    engine::SceneObject& panel = first.at("Canvas/Panel");
    engine::UIAnimation::playIn(panel, false);
    first.seconds(0.5);
    EXPECT_TRUE(panel.getComponent<engine::UIPanel>()->onScreen())
        << "the panel played on the other engine's clock";
    EXPECT_EQ(first.panelCalls.size(), 1u);
    EXPECT_TRUE(second.panelCalls.empty()) << "the call was told to the other engine's observer";

    engine::Rect r;
    ASSERT_TRUE(engine::uiRectOf(panel, r));
    EXPECT_NEAR(r.size().x, 960.0f, 1e-3) << "laid out on the other engine's screen";
    ASSERT_TRUE(engine::uiRectOf(second.at("Canvas/Panel"), r));
    EXPECT_NEAR(r.size().x, 1560.0f, 1e-3);

    for (test::TestEngine* t : {&first, &second}) {
        const auto& drawn = engine::MeshRenderer::switchedOn((*t)->world());
        ASSERT_EQ(drawn.size(), 1u) << "a renderer would draw the other engine's box too";
        EXPECT_EQ(&drawn[0]->object(), &t->at("Box"));
    }
}

}  // namespace
