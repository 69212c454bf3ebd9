/*
 * Decides which scene the world runs and when it changes. loadNow() and loadFile() build and
 * switch at once, while loadScene() only notes a name and loadSceneAsync() queues an operation,
 * both carried out in endOfFrame(). Every route ends in switchTo(), reached only with a finished
 * builder, so a scene that fails to build leaves the active one running. The build list read by
 * readBuildList() ties scene names to their indexes and limits what the two deferred routes
 * accept.
 */
#include "platform/scene/scene_loader.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/scene/scene_builder.h"

namespace engine {

SceneLoader::SceneLoader(World& world, std::string scenesDir)
    : world_(world), scenesDir_(std::move(scenesDir)) {}
SceneLoader::~SceneLoader() {
    // Whoever still holds an operation may outlive the world: its builder goes now, while the
    // world it builds into exists.
    for (const std::shared_ptr<AsyncOperation>& op : asyncLoads_) {
        // Marked as failed as well, so that a holder who polls the operation does not wait for a
        // load that can no longer finish.
        op->builder_.reset();
        op->failed_ = true;
    }
}

// Replaces the build list. Entries are gathered in local containers and moved in after the last
// one has passed, so a bad entry never leaves the list half filled. A scene's index is its
// position: ["Menu", "Level1"] gives Menu 0 and Level1 1.
void SceneLoader::readBuildList() {
    const std::string file = scenesDir_ + "/build.json";
    const nlohmann::json doc = readJsonFile(file);
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
        throw SceneFileError(file + ": expected {\"scenes\": [\"Name\", ...]}");
    buildList_.clear();
    buildIndex_.clear();
    const auto& scenes = doc["scenes"];
    // Looked up by name through a hash: a list of 100,000 names once took seconds to check.
    std::vector<std::string> list;
    std::unordered_map<std::string, int> index;
    list.reserve(scenes.size());
    index.reserve(scenes.size());
    for (size_t i = 0; i < scenes.size(); ++i) {
        const auto& entry = scenes[i];
        if (!entry.is_string() || !isSceneName(entry.get<std::string>()))
            throw SceneFileError(file + ": scenes[" + std::to_string(i) +
                                 "]: expected a scene name, got " + describeJson(entry));
        const std::string& name = entry.get_ref<const std::string&>();
        // emplace() does not overwrite: it reports false for a name already present, which is how
        // duplicates are found.
        if (!index.emplace(name, static_cast<int>(i)).second)
            throw SceneFileError(file + ": scene '" + name + "' is listed twice");
        list.push_back(name);
    }
    buildList_ = std::move(list);
    buildIndex_ = std::move(index);
}

std::optional<int> SceneLoader::buildIndexOf(const std::string& name) const {
    auto it = buildIndex_.find(name);
    if (it == buildIndex_.end()) return std::nullopt;
    return it->second;
}

// The reverse of buildIndexOf(); a list of three scenes answers for 0 to 2.
std::optional<std::string> SceneLoader::nameOf(int buildIndex) const {
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= buildList_.size()) return std::nullopt;
    return buildList_[static_cast<size_t>(buildIndex)];
}

// Does not check the name. loadNow() does so first, and listed names were checked when the list
// was read.
std::string SceneLoader::sceneFile(const std::string& name) const {
    return scenesDir_ + "/" + name + ".json";
}

// Prefabs lie beside the scenes directory: "assets/scenes" gives "assets/scenes/../prefabs".
std::string SceneLoader::prefabsDir() const {
    return scenesDir_ + "/../prefabs";
}

// Accepts a name only if it stays a single file name inside the scenes directory: "Level 1"
// passes, "a/b" and ".." do not.
bool SceneLoader::isSceneName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Read as unsigned, since a signed char would make the bytes of non-ASCII UTF-8 letters
    // negative and so smaller than 0x20.
    for (unsigned char ch : name)
        if (ch == '/' || ch == '\\' || ch < 0x20 || ch == 0x7f) return false;
    return true;
}

// A scene outside the build list is allowed here and gets the index -1. Errors are thrown to the
// caller, before the active scene is touched.
void SceneLoader::loadNow(const std::string& name) {
    if (!isSceneName(name))
        throw SceneFileError("'" + name + "' is not a scene name: scenes are read from " +
                             scenesDir_ + " by name; a scene file elsewhere is loaded by its path");
    const auto index = buildIndexOf(name);
    SceneBuilder builder(world_, sceneFile(name), name, index.value_or(-1));
    builder.prefabsDir = prefabsDir();
    builder.buildAll();
    switchTo(builder);
}

// The scene is named after the file: "tmp/Test.json" becomes "Test". Without a '/' find_last_of()
// returns npos, and adding 1 wraps it to 0, which keeps the whole path.
void SceneLoader::loadFile(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (name.ends_with(".json")) name.resize(name.size() - 5);
    SceneBuilder builder(world_, path, name, -1);
    builder.prefabsDir = prefabsDir();
    builder.buildAll();
    switchTo(builder);
}

// The switch waits for endOfFrame(), so the scene that asks is not destroyed during the call. A
// second request in the same frame replaces the first.
void SceneLoader::loadScene(const std::string& name) {
    if (!buildIndexOf(name)) {
        Log::error("scene '" + name + "' is not in the build list; staying in '" +
                   activeSceneName() + "'");
        return;
    }
    pendingLoad_ = name;
}

void SceneLoader::loadScene(int buildIndex) {
    if (auto name = nameOf(buildIndex))
        pendingLoad_ = *name;
    else
        Log::error("no scene at build index " + std::to_string(buildIndex) + "; staying in '" +
                   activeSceneName() + "'");
}

// Nothing is read yet; a broken file shows up later as failed_ on the operation. An unlisted name
// returns an operation that has already failed and was never queued, so callers must check for
// that and not expect null.
std::shared_ptr<AsyncOperation> SceneLoader::loadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = name;
    const auto index = buildIndexOf(name);
    if (!index) {
        Log::error("scene '" + name + "' is not in the build list; staying in '" +
                   activeSceneName() + "'");
        op->failed_ = true;
        return op;
    }
    op->buildIndex_ = *index;
    op->builder_ = std::make_unique<SceneBuilder>(world_, sceneFile(name), name, *index);
    op->builder_->prefabsDir = prefabsDir();
    asyncLoads_.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneLoader::loadSceneAsync(int buildIndex) {
    if (auto name = nameOf(buildIndex)) return loadSceneAsync(*name);
    Log::error("no scene at build index " + std::to_string(buildIndex) + "; staying in '" +
               activeSceneName() + "'");
    auto op = std::make_shared<AsyncOperation>();
    op->failed_ = true;
    return op;
}

std::string SceneLoader::activeSceneName() const {
    const Scene* s = world_.activeScene();
    return s ? s->name() : std::string();
}

// Gives -1 both when no scene is active and when the active one is not in the build list.
int SceneLoader::activeSceneBuildIndex() const {
    const Scene* s = world_.activeScene();
    return s ? s->buildIndex() : -1;
}

// The builder must be done. The new scene is taken over first, so the builder will not destroy it,
// and the old one is destroyed before the new one goes live.
void SceneLoader::switchTo(SceneBuilder& builder) {
    Scene& next = builder.takeScene();
    if (Scene* old = world_.activeScene()) world_.destroyScene(*old);
    world_.makeLive(next);
    ++switches_;
}

void SceneLoader::endOfFrame() {
    // An asynchronous load in progress builds one slice per frame; loads queue behind it.
    while (!asyncLoads_.empty()) {
        // A held load that nobody holds any more can never be allowed (the sequence that asked for
        // it went with its scene, as a second tap's load does once the first has switched): left
        // at the head it would keep every later load waiting for good.
        if (asyncLoads_.front().use_count() == 1 && !asyncLoads_.front()->allowSceneActivation) {
            AsyncOperation& orphan = *asyncLoads_.front();
            Log::info("load of '" + orphan.sceneName_ + "' dropped: nothing waits for it any more");
            orphan.builder_.reset();
            orphan.failed_ = true;
            asyncLoads_.pop_front();
            continue;
        }
        // A copy, because the operation is still used after it has been popped from the queue. A
        // failed load is popped and the loop goes on, so the next one gets its first slice in the
        // same frame.
        std::shared_ptr<AsyncOperation> op = asyncLoads_.front();
        SceneBuilder& builder = *op->builder_;
        try {
            if (!builder.done()) builder.step(objectsPerFrame);
        } catch (const SceneFileError& e) {
            Log::error(std::string(e.what()) + "; staying in '" + activeSceneName() + "'");
            op->failed_ = true;
            op->builder_.reset();
            asyncLoads_.pop_front();
            continue;
        }
        // Stays at 0.9 while a finished load waits for permission; 1.0 is set only after the
        // switch.
        op->progress_ = builder.progress();
        if (builder.done() && op->allowSceneActivation) {
            // Activation takes one more frame, as on a device: the frame that allowed it (and
            // showed the full bar) is still drawn before the switch.
            if (!op->activating_) {
                op->activating_ = true;
                break;
            }
            asyncLoads_.pop_front();
            switchTo(builder);
            // Only now, since builder refers to the object that this frees.
            op->builder_.reset();
            op->progress_ = 1.0f;
            op->done_ = true;
        }
        break;
    }
    // Comes after the asynchronous loads, so if both are ready in one frame, this scene is the one
    // that stays.
    if (pendingLoad_) {
        const std::string name = *pendingLoad_;
        // Cleared before loading, so that a request made while the new scene starts is kept for
        // the next frame and not wiped out.
        pendingLoad_.reset();
        try {
            loadNow(name);
        } catch (const SceneFileError& e) {
            Log::error(std::string(e.what()) + "; staying in '" + activeSceneName() + "'");
        }
    }
}

}  // namespace engine
