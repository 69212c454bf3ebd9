// The shared materials file, read as a record per material: what it says wrong is named by file,
// material and field, and nothing of a bad file is kept.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/reflect/load_context.h"
#include "platform/render/render_components.h"

namespace {

// Writes the text to a file in the test temp directory and returns its path, which the tests both
// read from and look for in error messages. The process id in the name keeps test processes
// running at the same time from overwriting each other's files; within one process, a repeated
// name overwrites the earlier file.
std::string materialsFile(const std::string& name, const std::string& text) {
    const std::string path =
        ::testing::TempDir() + "/materials_" + std::to_string(getpid()) + "_" + name + ".json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a caller reads it.
    std::ofstream(path) << text;
    return path;
}

TEST(MaterialsFile, IsReadByNameWithColoursAndTextures) {
    const std::string path =
        materialsFile("good", R"({"Sand": {"color": [0.86, 0.74, 0.52], "mainTexture": "noise"},
                    "Glass": {"color": "#80c0ff40"}, "Plain": {}})");
    const auto m = engine::Materials::read(path);
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m.at("Sand")->mainTexture, "noise");
    // Sand gives three numbers and no alpha, so it must come out opaque.
    EXPECT_FLOAT_EQ(m.at("Sand")->color.a, 1.0f);
    // The last hex pair of #80c0ff40 is the alpha: 0x40 is 64, so 64 / 255, about 0.251.
    EXPECT_NEAR(m.at("Glass")->color.a, 64 / 255.0f, 1e-6);
    EXPECT_EQ(m.at("Plain")->mainTexture, "") << "no texture unless named";
    EXPECT_EQ(m.at("Plain")->name, "Plain");
}

TEST(MaterialsFile, ErrorsNameTheMaterialAndTheField) {
    const struct {
        const char* name;
        const char* text;
        // A fragment to be found anywhere in the message, so it leaves out the file path, which is
        // checked separately.
        const char* says;
    } cases[] = {
        {"entry_not_object", R"({"Sand": {"color": [1, 1, 1]}, "Stone": 3})",
         "field 'Stone': expected an object with color and mainTexture, got 3"},
        {"colour_beyond_one", R"({"Sand": {"color": [0.5, 1.5, 0]}})",
         "field 'Sand.color[1]': expected a number from 0 to 1, got 1.5"},
        {"colour_negative", R"({"Sand": {"color": [0.5, 0.5, 0.5, -0.1]}})",
         "field 'Sand.color[3]': expected a number from 0 to 1, got -0.1"},
        {"colour_beyond_double", R"({"Sand": {"color": [1e400, 0, 0]}})",
         "field 'Sand.color[0]': expected a number that fits a float"},
        {"texture", R"({"Sand": {"mainTexture": "marble"}})",
         "field 'Sand.mainTexture': expected the name of a texture (checker, grid, stripes, "
         "noise) or \"\" for none, got \"marble\""},
        {"unknown_key", R"({"Sand": {"colour": [1, 1, 1]}})",
         "field 'Sand.colour': unknown key (the record has color and mainTexture)"},
        {"twice", R"({"Sand": {"color": [1, 1, 1]}, "Sand": {"color": [0, 0, 0]}})",
         ": key 'Sand' is given twice"},
        {"not_an_object", R"(["Sand"])", "expected an object of names and their values"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = materialsFile(c.name, c.text);
        try {
            engine::Materials::read(path);
            // Reached only when read() returns without throwing; the failure is non-fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const engine::SceneFileError& e) {
            const std::string message = e.what();
            // With a start position of 0, rfind can match only at the very beginning, so this
            // requires the message to open with the path.
            EXPECT_EQ(message.rfind(path, 0), 0u) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
        }
    }
}

}  // namespace
