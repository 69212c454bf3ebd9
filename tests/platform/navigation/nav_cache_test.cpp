// Navigation meshes baked once and kept beside their scene: the same geometry is read back from
// the cache, a change to it (or to the settings) bakes anew, and a cache that is not one of ours
// is baked over.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/navigation/nav_cache.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/navigation.h"
#include "support/test_engine.h"

namespace fs = std::filesystem;

namespace test {
namespace {

// The triangles of an axis-aligned box, as a collider gives them to the bake.
void box(std::vector<glm::vec3>& out, glm::vec3 lo, glm::vec3 hi) {
    // Corners 0 to 3 go round the bottom and 4 to 7 round the top, each i + 4 straight above i.
    const glm::vec3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z},
                            {lo.x, lo.y, hi.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z},
                            {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    // Each face is listed so that its right-handed normal points out of the box. For the top, 4 to
    // 7 runs along +z and 4 to 6 along +x and +z, whose cross product points up; listed the other
    // way, the floor would face down.
    const int faces[6][4] = {{0, 1, 2, 3}, {4, 7, 6, 5}, {0, 4, 5, 1},
                             {1, 5, 6, 2}, {2, 6, 7, 3}, {3, 7, 4, 0}};
    for (const auto& f : faces)
        for (int t : {0, 2}) {
            // Splits the face into two triangles that share its first corner: the top gives 4, 7,
            // 6 and then 4, 6, 5. A box comes to 12 triangles, or 36 points.
            out.push_back(c[f[0]]);
            out.push_back(c[f[t == 0 ? 1 : 2]]);
            out.push_back(c[f[t == 0 ? 2 : 3]]);
        }
}

// A 20 m floor; with a wall, the way across it bends round the wall's end.
std::vector<glm::vec3> floorWith(bool wall) {
    std::vector<glm::vec3> t;
    box(t, {-10, -1, -10}, {10, 0, 10});
    // The wall runs from one edge of the floor to z = 6, which leaves a gap 4 m wide at the other
    // edge.
    if (wall) box(t, {-0.5f, 0, -10}, {0.5f, 2, 6});
    return t;
}

class NavCache : public ::testing::Test {
protected:
    // The process id keeps test programs running side by side out of each other's folder. Tests
    // within one process share the name, so the destructor must remove the folder for the next
    // test to start without a cache.
    NavCache() : dir_(fs::temp_directory_path() / ("nav-cache-" + std::to_string(::getpid()))) {
        fs::create_directories(dir_);
    }
    ~NavCache() override { fs::remove_all(dir_); }
    // The name a scene file arena.json gets for its mesh; the last test relies on the two
    // matching.
    std::string file() const { return (dir_ / "arena.json.navmesh").string(); }
    fs::path dir_;
};

// The length of the way from x = -5 to x = 5 along z = 0, or -1 when there is none, which fails
// each check made on it.
float pathLength(const engine::NavMesh& mesh) {
    std::vector<glm::vec3> corners;
    if (!mesh.straightPath({-5, 0, 0}, {5, 0, 0}, corners)) return -1.0f;
    float length = 0.0f;
    glm::vec3 at(-5, 0, 0);
    for (const glm::vec3& c : corners) length += glm::distance(at, c), at = c;
    return length;
}

TEST_F(NavCache, TheSameGeometryIsReadBackAndAChangeBakesAnew) {
    const engine::NavBakeSettings settings;
    // Starts as the opposite of what is expected, so the check also shows that the call set it.
    bool cached = true;
    auto baked = engine::loadOrBakeNavMesh(floorWith(false), settings, file(), &cached);
    EXPECT_FALSE(cached) << "nothing to read the first time";
    ASSERT_TRUE(fs::exists(file()));

    auto read = engine::loadOrBakeNavMesh(floorWith(false), settings, file(), &cached);
    EXPECT_TRUE(cached);
    EXPECT_EQ(read->polygonCount(), baked->polygonCount());
    EXPECT_EQ(read->tile(), baked->tile()) << "the tile Detour packed, byte for byte";
    EXPECT_NEAR(pathLength(*read), 10.0f, 0.3f) << "and it plans as the baked one does";

    auto walled = engine::loadOrBakeNavMesh(floorWith(true), settings, file(), &cached);
    EXPECT_FALSE(cached) << "a wall more is other geometry";
    // Straight across is 10 m. Round the wall's end at z = 6 it is at least two legs of 7.5 m and
    // 1 m past the wall, 16 m in all, so 14 tells the two apart with room to spare.
    EXPECT_GT(pathLength(*walled), 14.0f) << "the new mesh goes round the wall";
    engine::loadOrBakeNavMesh(floorWith(true), settings, file(), &cached);
    EXPECT_TRUE(cached) << "and is what the cache holds now";

    engine::NavBakeSettings wider = settings;
    // The geometry stays what the cache now holds, so only the settings can cause the new bake.
    wider.agentRadius = 1.0f;
    engine::loadOrBakeNavMesh(floorWith(true), wider, file(), &cached);
    EXPECT_FALSE(cached) << "other settings bake anew";
}

TEST_F(NavCache, ACacheThatIsNotOneOfOursIsBakedOver) {
    const engine::NavBakeSettings settings;
    engine::loadOrBakeNavMesh(floorWith(false), settings, file());
    std::string good;
    {
        // The inner block closes the file before the loop below writes over it.
        std::ifstream in(file(), std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::string flipped = good;
    // Inverts one byte in the middle and keeps the length, so neither the size nor the start of
    // the file gives it away.
    flipped[good.size() / 2] = static_cast<char>(~flipped[good.size() / 2]);
    // Too short in three ways, one byte too long, and two of the right length with wrong contents,
    // which a check of the size alone would let through. Each is made from the good bytes, not
    // from the damage before it.
    const std::string damaged[] = {"",
                                   "MSNAVT01",
                                   good.substr(0, good.size() / 2),
                                   good + "x",
                                   std::string(good.size(), '\0'),
                                   flipped};
    for (const std::string& bytes : damaged) {
        SCOPED_TRACE("a cache of " + std::to_string(bytes.size()) + " bytes");
        // The unnamed stream closes at the end of the statement, so the bytes are on file before
        // the load reads them.
        std::ofstream(file(), std::ios::binary | std::ios::trunc) << bytes;
        bool cached = true;
        auto mesh = engine::loadOrBakeNavMesh(floorWith(false), settings, file(), &cached);
        ASSERT_NE(mesh, nullptr);
        EXPECT_NEAR(pathLength(*mesh), 10.0f, 0.3f);
        EXPECT_FALSE(cached) << "Detour would take a flipped byte inside its tile as it is";
    }
}

TEST_F(NavCache, AFolderThatCannotBeWrittenBakesOnEveryLoad) {
    // The folder "missing" is never made. The load must still return a mesh and must not create
    // the folder or the file.
    const std::string nowhere = (dir_ / "missing" / "arena.json.navmesh").string();
    bool cached = true;
    auto mesh = engine::loadOrBakeNavMesh(floorWith(false), {}, nowhere, &cached);
    EXPECT_FALSE(cached);
    EXPECT_GT(mesh->polygonCount(), 0);
    EXPECT_FALSE(fs::exists(nowhere));
}

TEST_F(NavCache, ASceneFileKeepsItsMeshBesideItAndSceneTextNone) {
    const fs::path scene = dir_ / "arena.json";
    std::ofstream(scene) << R"({"settings": {"navigation": {}}, "objects": [
        {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]}]})";
    {
        TestEngine t;
        // Loaded by path, which gives the scene a folder to keep its mesh in; the text below has
        // only a name.
        t->scenes().loadFile(scene.string());
        t.frames(1);
        EXPECT_NE(engine::Navigation::meshOf(*t->world().activeScene()), nullptr);
    }
    EXPECT_TRUE(fs::exists(file())) << "kept beside the scene's file";

    TestEngine t;
    t.live(R"({"settings": {"navigation": {}}, "objects": [
        {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]}]})",
           "text");
    // A relative path, so this looks in the working folder.
    EXPECT_FALSE(fs::exists("text.json.navmesh")) << "a scene made from text has no file to sit by";
}

}  // namespace
}  // namespace test
