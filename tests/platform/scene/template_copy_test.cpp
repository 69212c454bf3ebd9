// Copies of templates: deep, with field values, references inside pointing into the copy.
#include <gtest/gtest.h>

#include "platform/core/scene_object.h"
#include "support/probe.h"
#include "support/test_engine.h"

using test::Probe;

// The references cover both sides: other and peer point inside the template and must be moved over
// to the copy, while others names an object outside and must stay as it is.
TEST(Templates, ACopyIsDeepAndItsInnerReferencesPointIntoTheCopy) {
    Probe::events.clear();
    test::TestEngine t;
    t.live(
        R"({"objects": [{"name": "Outside", "components": [{"type": "Probe", "label": "outside"}]}],
              "templates": [{"name": "Enemy", "tag": "Enemy", "layer": 13,
                  "components": [{"type": "Probe", "label": "enemy", "number": 5, "numbers": [1, 2],
                                  "other": "template:Enemy/Bar", "peer": "template:Enemy/Bar", "others": ["Outside"]}],
                  "children": [{"name": "Bar", "position": [0, 2, 0], "components": [{"type": "Probe", "label": "bar"}]}]}]})");
    engine::SceneObject& original = *t->world().findPath("template:Enemy");
    // The scene is already live, yet neither Probe of the template has logged an event.
    EXPECT_EQ(Probe::events, (std::vector<std::string>{"outside:created", "outside:enabled"}))
        << "templates never run";

    // From here on the original must stay as it was, which the last check makes sure of.
    engine::SceneObject& copy = t->world().instantiate(original, glm::vec3(10, 0, 0));
    Probe& p = *copy.getComponent<Probe>();
    EXPECT_EQ(copy.tag(), "Enemy");
    EXPECT_EQ(copy.layer(), 13);
    EXPECT_EQ(p.number, 5);
    EXPECT_EQ(p.numbers, (std::vector<int>{1, 2}));
    engine::SceneObject* bar = copy.findChild("Bar");
    ASSERT_NE(bar, nullptr);
    // Compares addresses: the template's own Bar has the same name and values, so just the pointer
    // can tell the two apart.
    EXPECT_EQ(p.other.get(), bar)
        << "a reference inside the template points at the copy's own child";
    EXPECT_EQ(p.peer.get(), bar->getComponent<Probe>());
    EXPECT_EQ(p.others.at(0).get(), &t.at("Outside")) << "a reference outside the template is kept";
    // Bar keeps its offset (0, 2, 0) under a parent now at (10, 0, 0), so its world position
    // starts with 10 and 2.
    EXPECT_FLOAT_EQ(bar->transform().position().x, 10.0f);
    EXPECT_FLOAT_EQ(bar->transform().position().y, 2.0f);
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_EQ(t->world().findAllWithTag("Enemy").size(), 1u)
        << "find by tag sees the copy, not the template";
    p.number = 9;
    EXPECT_EQ(original.getComponent<Probe>()->number, 5)
        << "the copy does not share state with its template";
}
