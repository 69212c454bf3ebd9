#pragma once
// The scene loader: the build list, loading by name or build index at once (the switch happens at
// the end of the frame, after the handler that asked has returned) or asynchronously (built over
// several frames; progress held at exactly 0.9 while activation is not allowed; done in the frame
// the new scene replaces the old).
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class World;
class SceneBuilder;

class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    const std::string& sceneName() const { return sceneName_; }
    bool allowSceneActivation = true;

private:
    friend class SceneLoader;
    std::string sceneName_;
    int buildIndex_ = -1;
    float progress_ = 0.0f;
    bool done_ = false;
    bool failed_ = false;
    bool activating_ = false;
    std::unique_ptr<SceneBuilder> builder_;
};

class SceneLoader {
public:
    SceneLoader(World& world, std::string scenesDir);
    ~SceneLoader();

    // Reads "<scenesDir>/build.json": {"scenes": ["Name", ...]}, index 0 first. Throws
    // SceneFileError.
    void readBuildList();
    const std::vector<std::string>& buildList() const { return buildList_; }
    std::optional<int> buildIndexOf(const std::string& name) const;
    std::string sceneFile(const std::string& name) const;
    // A scene is named, never addressed by a path: no '/', backslash, NUL or control character, not
    // "." or "..", so that a name can only ever reach a file of the scenes folder.
    static bool isSceneName(std::string_view name);
    const std::string& scenesDir() const { return scenesDir_; }
    // Prefab files live beside the scenes' folder: <assets>/prefabs.
    std::string prefabsDir() const;

    // Builds and runs a scene now (start-up, tests). Throws SceneFileError; the world keeps the
    // scene it had when the file is bad or the name is not a name.
    void loadNow(const std::string& name);
    // Builds and runs a scene file that is not in the build list (tests, tools).
    void loadFile(const std::string& path);

    // At the end of this frame. An unknown name or index logs an error and changes nothing.
    void loadScene(const std::string& name);
    void loadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name);
    std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex);

    std::string activeSceneName() const;
    // How many times a scene has replaced the running one (a reload of the same scene too).
    uint64_t switches() const { return switches_; }
    int activeSceneBuildIndex() const;

    // End-of-frame work: one building step of the asynchronous load in progress, then the switch.
    void endOfFrame();
    // Objects created per frame by an asynchronous load.
    size_t objectsPerFrame = 32;

private:
    void switchTo(SceneBuilder& builder);
    std::optional<std::string> nameOf(int buildIndex) const;

    World& world_;
    std::string scenesDir_;
    std::vector<std::string> buildList_;
    std::unordered_map<std::string, int> buildIndex_;  // name -> its place in buildList_
    std::optional<std::string> pendingLoad_;
    std::deque<std::shared_ptr<AsyncOperation>> asyncLoads_;
    uint64_t switches_ = 0;
};

}  // namespace engine
