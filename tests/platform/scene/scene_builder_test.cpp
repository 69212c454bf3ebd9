// Scene files: what they may set, and errors that name the file, the object path and the field.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/reflect/load_context.h"
#include "platform/scene/scene_builder.h"
#include "platform/ui/button.h"
#include "support/probe.h"
#include "support/test_engine.h"

using test::Probe;

// Feeds scene text to the builder and checks what comes out: field values on live objects, the
// wording of a SceneFileError, or warnings in the log. Good files go through `live` on a test
// engine, and the objects are then found by path; bad ones go to a SceneBuilder directly, so that
// the exception can be caught and the world checked for leftovers. Most errors are rows of one
// table run by a single parameterised test. The log is shared by the whole program, so a test that
// counts its lines clears it first.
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
    // Rotations are written in degrees. A turn of 90 about y points forward along +x, and the
    // tolerance takes up the rounding of the trigonometry.
    EXPECT_NEAR(a.transform().forward().x, 1.0f, 1e-5);
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.number, 4);
    // The file gives the enum by its name, not by its number.
    EXPECT_EQ(p.mood, test::Mood::Sleepy);
    // The fourth pair of hex digits is alpha: 0x80 is 128, and 128 / 255 is about 0.502, not
    // exactly one half.
    EXPECT_NEAR(p.tint.a, 128 / 255.0f, 1e-6);
    // The number was 4 just above, so the 9 read afterwards can only come from the call wired to
    // onPing.
    p.Ping();
    EXPECT_EQ(p.number, 9) << "the event wired in the file calls the handler with its argument";
}

struct BadFile {
    const char* name;
    // A std::string rather than a char pointer, because some rows hold NUL bytes and others are
    // put together at run time.
    std::string json;
    const char* message;  // the error must contain this
};

class SceneFileErrors : public ::testing::TestWithParam<BadFile> {};

TEST_P(SceneFileErrors, NameTheFileThePathAndTheField) {
    test::TestEngine t;
    const BadFile& bad = GetParam();
    // The builder is given the text itself, so "bad.json" is the name the errors quote and no such
    // file has to exist.
    engine::SceneBuilder builder(t->world(), "bad.json", "bad", -1, bad.json);
    try {
        builder.buildAll();
        // FAIL leaves the test at once, so the check for an empty world below is reached only
        // after the expected error.
        FAIL() << "a bad file must not build";
    } catch (const engine::SceneFileError& e) {
        // Only SceneFileError may leave the builder; anything else fails the test here.
        EXPECT_NE(std::string(e.what()).find(bad.message), std::string::npos) << e.what();
    }
    // The builder is still alive here, so the objects must have been cleared away by the time the
    // error left buildAll, not later by the builder's destructor.
    EXPECT_EQ(t->world().objectCount(), 0u) << "nothing of a half-built scene is left";
}

// Each row names one mistake and the fragment its error must contain. Whole numbers are checked
// before they are narrowed: 4294967297 is 2^32 + 1 and would turn into a valid-looking 1 if it
// were cut to 32 bits first. The UTF-16 rows pass their length, 8 and 4 bytes, because a string
// built from the bare literal would end at the first NUL. The name of a row becomes part of the
// test's name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneFileErrors,
    ::testing::Values(
        BadFile{"syntax", "{\n\"objects\": [\n}", "bad.json: line 3: not valid JSON"},
        BadFile{"unknown_top_key", R"({"objetcs": []})", "bad.json: unknown key 'objetcs'"},
        BadFile{
            "unknown_component",
            R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
            "bad.json: object 'A/B', field 'components': expected a known component type, got "
            "\"Nope\""},
        BadFile{
            "unknown_field",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "lable": "x"}]}]})",
            "bad.json: object 'A', component Probe, field 'lable': unknown field (Probe has label"},
        BadFile{
            "wrong_type",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "number": "four"}]}]})",
            "object 'A', component Probe, field 'number': expected a whole number, got \"four\""},
        BadFile{
            "list_element",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "numbers": [1, 2.5]}]}]})",
            "field 'numbers[1]': expected a whole number, got 2.5"},
        BadFile{
            "bad_reference",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "others": ["A", "Nowhere"]}]}]})",
            "object 'A', component Probe, field 'others[1]': expected a path to an object of this "
            "scene, got \"Nowhere\""},
        BadFile{
            "component_reference",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "peer": "B"}]}, {"name": "B"}]})",
            "field 'peer': expected a path to an object with a Probe, but 'B' has none"},
        BadFile{
            "enum",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "mood": "Happy"}]}]})",
            "expected one of Calm, Angry, Sleepy, got \"Happy\""},
        BadFile{
            "handler",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "onPing": [{"target": "A", "call": "Probe.Pong"}]}]}]})",
            "field 'onPing[0]': Probe has no handler 'Pong'"},
        BadFile{
            "handler_argument",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "onPing": [{"target": "A", "call": "Probe.SetFlag", "arg": "yes"}]}]}]})",
            "Probe.SetFlag takes a bool, the call gives a string"},
        BadFile{
            "sprite",
            R"({"objects": [{"name": "A", "components": [{"type": "Image", "sprite": "coins"}]}]})",
            "object 'A', component Image, field 'sprite': expected the name of a stock sprite "
            "(coin, "},
        BadFile{"layer", R"({"objects": [{"name": "A", "layer": 40}]})",
                "object 'A', field 'layer': expected a layer from 0 to 31"},
        BadFile{"object_key", R"({"objects": [{"name": "A", "postion": [0, 0, 0]}]})",
                "object 'A': unknown key 'postion'"},
        // Numbers that do not fit their field, down to those that do not fit a double.
        BadFile{"position_beyond_double",
                R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})",
                "bad.json: object 'A', field 'position[0]': expected a number that fits a float "
                "(within 3.4e38 of 0), got a number above 1.8e308"},
        BadFile{
            "float_beyond_float",
            R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "amount": -1e39}]}]}]})",
            "object 'A/B', component Probe, field 'amount': expected a number that fits a float "
            "(within 3.4e38 of 0), got -1e+39"},
        BadFile{
            "colour_beyond_double",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "tint": [0, 0, -1e999]}]}]})",
            "component Probe, field 'tint[2]': expected a number that fits a float (within 3.4e38 "
            "of 0), got a number below -1.8e308"},
        BadFile{
            "int_beyond_int",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "number": 3000000000}]}]})",
            "field 'number': expected a whole number from -2147483648 to 2147483647, got "
            "3000000000"},
        BadFile{
            "int_beyond_int64",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "number": 18446744073709551615}]}]})",
            "field 'number': expected a whole number from -2147483648 to 2147483647, got "
            "18446744073709551615"},
        BadFile{
            "int_written_as_float",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "numbers": [1, 1e10]}]}]})",
            "field 'numbers[1]': expected a whole number from -2147483648 to 2147483647, got "
            "10000000000.0"},
        BadFile{"int_beyond_double", R"({"objects": [{"name": "A", "layer": 1e400}]})",
                "object 'A', field 'layer': expected a whole number, got a number above 1.8e308"},
        BadFile{
            "enum_beyond_int",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "mood": 4294967297}]}]})",
            "field 'mood': expected one of Calm, Angry, Sleepy, got 4294967297"},
        BadFile{
            "event_argument",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "onPing": [{"target": "A", "call": "Probe.SetNumber", "arg": 1e400}]}]}]})",
            "component Probe, field 'onPing[0]': expected a number that fits a float (within "
            "3.4e38 of 0), got a number above 1.8e308"},
        BadFile{
            "event_int_argument",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "onPing": [{"target": "A", "call": "Probe.SetNumber", "arg": -3000000000}]}]}]})",
            "field 'onPing[0]': expected a whole number from -2147483648 to 2147483647, got "
            "-3000000000"},
        BadFile{
            "settings", R"({"settings": {"physics": {"gravity": [0, 1e400, 0]}}})",
            "bad.json, field 'settings.physics.gravity[1]': expected a number that fits a float"},
        BadFile{"layer_pair",
                R"({"settings": {"physics": {"ignoreCollisions": [[4294967297, 1]]}}})",
                "field 'settings.physics.ignoreCollisions[0]': expected a whole number from "
                "-2147483648 to 2147483647, got 4294967297"},
        // Within a float, but past the default range a field has unless it says otherwise.
        BadFile{"position_beyond_default",
                R"({"objects": [{"name": "A", "position": [0, 2e6, 0]}]})",
                "object 'A', field 'position[1]': expected a number from -1e+06 to 1e+06, got "
                "2000000.0"},
        BadFile{
            "colour_beyond_one",
            R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer", "color": [1, 1.2, 1]}]}]})",
            "component MeshRenderer, field 'color[1]': expected a number from 0 to 1, got 1.2"},
        BadFile{
            "tint_beyond_its_range",
            R"({"objects": [{"name": "A", "components": [{"type": "Button", "highlightedColor": [5, 1, 1, 1]}]}]})",
            "component Button, field 'highlightedColor[0]': expected a number from 0 to 4, got 5"},
        BadFile{
            "texture",
            R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer", "mainTexture": "marble"}]}]})",
            "component MeshRenderer, field 'mainTexture': expected the name of a texture (checker, "
            "grid, stripes, noise) or \"\" for none, got \"marble\""},
        // Fields whose range keeps the code's arithmetic sound: counts it adds to, a loop per
        // pellet or pooled copy, extents and radii it divides by or rings round.
        BadFile{
            "magazine_below_empty",
            R"({"objects": [{"name": "A", "components": [{"type": "WeaponBehavior", "bulletsLeft": -2147483648}]}]})",
            "component WeaponBehavior, field 'bulletsLeft': expected a whole number from 0 to "
            "1000000000, got -2147483648"},
        BadFile{
            "force_beyond_default",
            R"({"objects": [{"name": "A", "components": [{"type": "WeaponBehavior", "force": 3.4e38}]}]})",
            "component WeaponBehavior, field 'force': expected a number from -1e+06 to 1e+06"},
        BadFile{
            "pellets",
            R"({"objects": [{"name": "A", "components": [{"type": "WeaponBehavior", "pellets": 100000}]}]})",
            "field 'pellets': expected a whole number from 0 to 256, got 100000"},
        BadFile{
            "pool",
            R"({"objects": [{"name": "A", "components": [{"type": "ObjectPool", "slots": [{"count": 2000000000}]}]}]})",
            "component ObjectPool, field 'slots[0].count': expected a whole number from 0 to "
            "10000"},
        BadFile{
            "agent_radius",
            R"({"objects": [{"name": "A", "components": [{"type": "NavMeshAgent", "radius": -0.3}]}]})",
            "component NavMeshAgent, field 'radius': expected a number from 0 to 1e+06, got -0.3"},
        BadFile{
            "avoidance",
            R"({"objects": [{"name": "A", "components": [{"type": "NavMeshAgent", "avoidanceQuality": 7}]}]})",
            "field 'avoidanceQuality': expected a whole number from 0 to 3, got 7"},
        BadFile{
            "box_size",
            R"({"objects": [{"name": "A", "components": [{"type": "BoxCollider", "size": [1, -1, 1]}]}]})",
            "component BoxCollider, field 'size[1]': expected a number from 0 to 1e+06, got -1"},
        // A NUL in a name the message quotes is written out, not where the message ends.
        BadFile{"nul_in_name", "{\"objects\": [{\"name\": \"A\\u0000B\", \"layer\": 40}]}",
                "bad.json: object 'A\\u0000B', field 'layer': expected a layer from 0 to 31"},
        // Text in another encoding is named as such; a byte that is no UTF-8 is written out.
        BadFile{"utf16", std::string("\xff\xfe{\0\"\0}\0", 8),
                "bad.json: is UTF-16 text; the game reads UTF-8"},
        BadFile{"utf16_unmarked", std::string("{\0\"\0", 4),
                "bad.json: is UTF-16 or UTF-32 text (a NUL byte among its first two); the game "
                "reads UTF-8"},
        BadFile{"not_utf8", "{\"objects\": [{\"name\": \"\xff\"}]}",
                "ill-formed UTF-8 byte; last read: '\"\\xff')"},
        BadFile{"overflow_then_syntax", "{\n\"objects\": [1e400,\n}",
                "bad.json: line 3: not valid JSON"},
        // Nesting is bounded before anything recurses over it.
        BadFile{"deep_lists",
                R"({"objects": [{"name": "A", "components": [{"type": "Probe", "numbers": )" +
                    std::string(100000, '[') + std::string(100000, ']') + "}]}]}",
                "bad.json: lists and objects nest more than 100 deep (at "
                "objects[0].components[0].numbers"},
        BadFile{"deep_children",
                [] {
                    std::string json = R"({"objects": [)";
                    // Each turn opens an object and its list of children, two levels at a time.
                    // With the scene's own two that makes 80002 levels, far beyond the limit of
                    // 100.
                    for (int i = 0; i < 40000; ++i) json += R"({"name": "N", "children": [)";
                    // Closes as many lists and objects as were opened, so the text is well-formed
                    // JSON and depth is the one thing wrong with it.
                    for (int i = 0; i < 40000; ++i) json += "]}";
                    return json + "]}";
                }(),
                "bad.json: lists and objects nest more than 100 deep (at "
                "objects[0].children[0].children[0]"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST(SceneFile, NestingUpToTheLimitBuildsAndErrorsNameTheDeepestPath) {
    // 49 objects inside each other: 99 levels of lists and objects with the scene's own two.
    auto nested = [](int depth, const std::string& innermost) {
        std::string json = R"({"objects": [)", path;
        for (int i = 0; i < depth; ++i) {
            const std::string name = std::string(1, 'N').append(std::to_string(i));
            // The separator goes before each name but the first, so the path has no slash at
            // either end.
            if (i) path += '/';
            path += name;
            // Every object but the last opens a list of children and stays open; the last takes
            // the given field and is closed right away.
            json += R"({"name": ")" + name + R"(", )" +
                    (i + 1 < depth ? R"("children": [)" : innermost + "}");
        }
        // Starts at 1 because the innermost object is already closed. For a depth of 49 it writes
        // 48 closings, one for each object that has a list of children.
        for (int i = 1; i < depth; ++i) json += "]}";
        return std::make_pair(json + "]}", path);
    };
    test::TestEngine t;
    // 49 objects, the 48 lists between them and the scene's own two levels make 99. One more
    // object would add two and reach 101, past the limit of 100.
    const auto [ok, path] = nested(49, R"("layer": 3)");
    t.live(ok);
    EXPECT_EQ(t.at(path).layer(), 3);

    // The same nesting as the scene that was just built, so the layer, outside 0 to 31, is the one
    // difference and must be what stops it.
    const auto [bad, badPath] = nested(49, R"("layer": 99)");
    engine::SceneBuilder builder(t->world(), "deep.json", "deep", -1, bad);
    try {
        builder.buildAll();
        FAIL() << "a layer of 99 must not build";
    } catch (const engine::SceneFileError& e) {
        // The expected text holds all 49 names, so a path that was shortened in the message would
        // not match.
        EXPECT_NE(std::string(e.what()).find("deep.json: object '" + badPath + "', field 'layer'"),
                  std::string::npos)
            << e.what();
    }
}

TEST(SceneFile, RepeatedKeysAndNamesAreWarnedAbout) {
    test::TestEngine t;
    // The second A repeats the name of the first beside it, and its two B repeat each other. The
    // same name under different parents is no repeat, since paths can still tell such objects
    // apart.
    t.live(R"({"objects": [
        {"name": "A", "components": [{"type": "Probe", "number": 1, "number": 2}]},
        {"name": "A", "children": [{"name": "B"}, {"name": "B", "tag": "x", "tag": "y"}]}]})");
    // The path "A" reaches the first of the two, which is the one with a Probe; the second has no
    // component to read.
    EXPECT_EQ(t.at("A").getComponent<Probe>()->number, 2) << "the last of a repeated key counts";
    // All four warnings come from one build: a repeated key inside a component, a repeated name at
    // the top level, one among children, and a repeated key on an object itself.
    for (const char* warning :
         {"test.json: object 'A', component Probe: key 'number' is given twice; the last one "
          "counts",
          "test.json: object 'A' has the name of an earlier object beside it; paths reach the "
          "first one",
          "test.json: object 'A/B' has the name of an earlier object beside it; paths reach the "
          "first one",
          "test.json: object 'A/B': key 'tag' is given twice; the last one counts"})
        EXPECT_TRUE(engine::Log::contains(warning)) << warning;
}

TEST(SceneFile, AMillionObjectsOfOneNameAreWarnedAboutOnceWithACount) {
    std::string json = R"({"objects": [)";
    // A thousand siblings of one name are 999 repeats in a single place: the warning names the
    // first of them and counts the other 998.
    for (int i = 0; i < 1000; ++i) json += R"({"name": "Crate"},)";
    // Thirty parents with one repeated child each add thirty more places, 31 together with the
    // crates.
    for (int i = 0; i < 30; ++i)
        json += R"({"name": "P)" + std::to_string(i) +
                R"(", "children": [{"name": "C"}, {"name": "C"}]},)";
    // Ends the list with an object that has no comma after it, which saves the loops above from
    // treating their last turn differently.
    json += R"({"name": "Last"}]})";
    test::TestEngine t;
    // Cleared after the engine has started and before the build, so the count at the end covers
    // this scene's warnings alone.
    engine::Log::clear();
    t.live(json);
    EXPECT_TRUE(engine::Log::contains(
        "test.json: object 'Crate' has the name of an earlier object beside it, as do 998 more "
        "after it; paths reach the first one"));
    EXPECT_TRUE(engine::Log::contains(
        "test.json: object 'P0/C' has the name of an earlier object beside it; paths reach the "
        "first one"));
    // Twenty places get a line of their own: the crates and P0 to P18. P19 to P29 are the eleven
    // that are only counted.
    EXPECT_TRUE(engine::Log::contains(
        "test.json: 11 more places have objects with the name of an earlier object beside them"));
    int warnings = 0;
    // The comparison adds 1 for a warning and 0 for a line of another level, so ordinary messages
    // do not disturb the total.
    for (const engine::LogLine& line : engine::Log::lines())
        warnings += line.level == engine::LogLevel::Warning;
    EXPECT_EQ(warnings, 21) << "twenty places, then a count of the rest";
}

TEST(SceneFile, AFolderOrADeviceIsNotASceneFile) {
    test::TestEngine t;
    // One path is a folder and the other a device that never runs out of bytes, so reading it to
    // its end would not finish. Both have to be refused for what they are, before their content
    // matters.
    const struct {
        const char* path;
        const char* message;
    } cases[] = {{GAME_SOURCE_DIR "/assets/scenes", "assets/scenes: is a folder, not a file"},
                 {"/dev/zero", "/dev/zero: is not a regular file"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Without a text argument the builder reads the file at the path, which is the step under
        // test here.
        engine::SceneBuilder builder(t->world(), c.path, "x", -1);
        try {
            builder.buildAll();
            // Records the failure and carries on, so the second path is tried even when the first
            // was wrongly accepted; FAIL would end the test.
            ADD_FAILURE() << "built a scene from " << c.path;
        } catch (const engine::SceneFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}
