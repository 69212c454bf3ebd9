// Every reader of a file the game did not write itself goes through one door: a folder or a pipe
// where a file should be is refused at once, naming the path and what is there, whichever reader
// meets it (a pipe used to block the ads file's and the materials' open() for ever).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/ads/ad_service.h"
#include "platform/reflect/load_context.h"
#include "platform/render/render_components.h"
#include "platform/scenario/scenario.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_loader.h"
#include "support/test_engine.h"

namespace {

namespace fs = std::filesystem;

struct Reader {
    const char* name;
    const char* file;  // its name in the folder it reads from
    // Reads `dir/file` as the game does; returns what it said, "" when it took the file.
    std::function<std::string(test::TestEngine&, const fs::path& dir)> read;
};

std::string sceneFileError(const std::function<void()>& read) {
    try {
        read();
    } catch (const engine::SceneFileError& e) {
        return e.what();
    }
    return "";
}

const Reader kReaders[] = {
    {"scene", "x.json",
     [](test::TestEngine& t, const fs::path& dir) {
         return sceneFileError([&] {
             engine::SceneBuilder((*t).world(), (dir / "x.json").string(), "x", -1).buildAll();
         });
     }},
    {"prefab", "x.json",
     [](test::TestEngine& t, const fs::path& dir) {
         return sceneFileError([&] {
             engine::SceneBuilder b((*t).world(), "scene.json", "scene", -1,
                                    R"({"objects": [{"prefab": "x", "name": "P"}]})");
             b.prefabsDir = dir.string();
             b.buildAll();
         });
     }},
    {"build list", "build.json",
     [](test::TestEngine& t, const fs::path& dir) {
         return sceneFileError(
             [&] { engine::SceneLoader((*t).world(), dir.string()).readBuildList(); });
     }},
    {"ads", "ads.json",
     [](test::TestEngine&, const fs::path& dir) {
         return sceneFileError([&] {
             engine::AdSettings settings;
             engine::HouseAds ads;
             engine::AdService::readFile((dir / "ads.json").string(), settings, ads);
         });
     }},
    {"materials", "materials.json",
     [](test::TestEngine&, const fs::path& dir) {
         return sceneFileError([&] { engine::Materials::read((dir / "materials.json").string()); });
     }},
    {"scenario", "x.scn",
     [](test::TestEngine& t, const fs::path& dir) {
         std::ostringstream out;
         engine::ScenarioRunner((*t), (dir / "x.scn").string(), out).run();
         return out.str().find("0 passed, 1 failed") == std::string::npos ? std::string()
                                                                          : out.str();
     }},
};

TEST(OutsideFiles, AFolderOrAPipeIsRefusedByEveryReaderBeforeItIsOpened) {
    const fs::path root =
        fs::path(::testing::TempDir()) / ("outside-files-" + std::to_string(getpid()));
    for (const Reader& r : kReaders)
        for (const bool pipe : {false, true}) {
            SCOPED_TRACE(std::string(r.name) + (pipe ? " as a pipe" : " as a folder"));
            fs::remove_all(root);
            fs::create_directories(root);
            const fs::path at = root / r.file;
            if (pipe)
                ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
            else
                fs::create_directories(at);
            test::TestEngine t;
            const std::string said = r.read(t, root);
            EXPECT_NE(said.find(at.string()), std::string::npos) << said;
            EXPECT_NE(said.find(pipe ? "a pipe" : "a folder"), std::string::npos) << said;
        }
    fs::remove_all(root);
}

}  // namespace
