// Scene files: what they may set, and errors that name the file, the object path and the field.
#include <gtest/gtest.h>

#include "platform/core/scene_object.h"
#include "platform/scene/load_context.h"
#include "platform/scene/scene_builder.h"
#include "platform/ui/button.h"
#include "support/probe.h"
#include "support/test_engine.h"

using test::Probe;

TEST(SceneFile, FieldsOfEveryKindAndTransformsAreRead) {
    test::TestEngine t;
    t.live(R"({
        // comments are allowed
        "objects": [{"name": "A", "tag": "Player", "layer": 11, "position": [1, 2, 3], "rotation": [0, 90, 0],
                     "components": [{"type": "Probe", "label": "x", "flag": true, "number": 4, "amount": 0.5,
                                     "offset": [1, 0, 0], "tint": "#ff000080", "mood": "Sleepy", "numbers": [3, 4],
                                     "onPing": [{"target": "A", "call": "Probe.SetNumber", "arg": 9}]}]}]})");
    engine::SceneObject& a = t.at("A");
    Probe& p = *a.getComponent<Probe>();
    EXPECT_EQ(a.tag(), "Player");
    EXPECT_EQ(a.layer(), 11);
    EXPECT_NEAR(a.transform().forward().x, 1.0f, 1e-5);
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.number, 4);
    EXPECT_EQ(p.mood, test::Mood::Sleepy);
    EXPECT_NEAR(p.tint.a, 128 / 255.0f, 1e-6);
    p.Ping();
    EXPECT_EQ(p.number, 9) << "the event wired in the file calls the handler with its argument";
}

struct BadFile {
    const char* name;
    const char* json;
    const char* message;  // the error must contain this
};

class SceneFileErrors : public ::testing::TestWithParam<BadFile> {};

TEST_P(SceneFileErrors, NameTheFileThePathAndTheField) {
    test::TestEngine t;
    const BadFile& bad = GetParam();
    engine::SceneBuilder builder(t->world(), "bad.json", "bad", -1, bad.json);
    try {
        builder.buildAll();
        FAIL() << "a bad file must not build";
    } catch (const engine::SceneFileError& e) {
        EXPECT_NE(std::string(e.what()).find(bad.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(t->world().objectCount(), 0u) << "nothing of a half-built scene is left";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneFileErrors,
    ::testing::Values(
        BadFile{"syntax", "{\n\"objects\": [\n}", "bad.json: line 3: not valid JSON"},
        BadFile{"unknown_top_key", R"({"objetcs": []})", "bad.json: unknown key 'objetcs'"},
        BadFile{"unknown_component", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
                "bad.json: object 'A/B', field 'components': expected a known component type, got \"Nope\""},
        BadFile{"unknown_field", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "lable": "x"}]}]})",
                "bad.json: object 'A', component Probe, field 'lable': unknown field (Probe has label"},
        BadFile{"wrong_type", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "number": "four"}]}]})",
                "object 'A', component Probe, field 'number': expected a whole number, got \"four\""},
        BadFile{"list_element", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "numbers": [1, 2.5]}]}]})",
                "field 'numbers[1]': expected a whole number, got 2.5"},
        BadFile{"bad_reference", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "others": ["A", "Nowhere"]}]}]})",
                "object 'A', component Probe, field 'others[1]': expected a path to an object of this scene, got \"Nowhere\""},
        BadFile{"component_reference", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "peer": "B"}]}, {"name": "B"}]})",
                "field 'peer': expected a path to an object with a Probe, but 'B' has none"},
        BadFile{"enum", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "mood": "Happy"}]}]})",
                "expected one of Calm, Angry, Sleepy, got \"Happy\""},
        BadFile{"handler", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "onPing": [{"target": "A", "call": "Probe.Pong"}]}]}]})",
                "field 'onPing[0]': Probe has no handler 'Pong'"},
        BadFile{"handler_argument", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "onPing": [{"target": "A", "call": "Probe.SetFlag", "arg": "yes"}]}]}]})",
                "Probe.SetFlag takes a bool, the call gives a string"},
        BadFile{"layer", R"({"objects": [{"name": "A", "layer": 40}]})", "object 'A', field 'layer': expected a layer from 0 to 31"},
        BadFile{"object_key", R"({"objects": [{"name": "A", "postion": [0, 0, 0]}]})", "object 'A': unknown key 'postion'"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });
