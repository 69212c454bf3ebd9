/*
 * Rewrites a scene document in place so that an object naming a prefab becomes a full copy of that
 * prefab's tree. The walk goes from list() to one() and back again for children. For an instance,
 * one() takes the tree from load(), lets apply() merge the instance's keys into it, expands the
 * children and then puts the result in the instance's place. Prefab files already read stay in
 * cache_ for the whole document, while stack_ holds the prefabs open on the current branch.
 */
#include "platform/scene/prefabs.h"

#include <filesystem>
#include <map>
#include <vector>

#include "platform/scene/load_context.h"
#include "platform/scene/scene_builder.h"

namespace engine {
namespace {

using nlohmann::json;

constexpr int kMaxNesting = 8;

class Expander {
public:
    Expander(std::string dir, std::string file) : dir_(std::move(dir)), file_(std::move(file)) {}

    void list(json& objects, const std::string& parentPath) {
        if (!objects.is_array()) return;  // the builder reports the shape
        for (json& node : objects) one(node, parentPath);
    }

private:
    [[noreturn]] void fail(const std::string& path, const std::string& message) const {
        throw SceneFileError(file_ + ": object '" + path + "': " + message);
    }

    // The path serves error messages: "template:" and "Enemy" give "template:Enemy", then "Body"
    // gives "template:Enemy/Body". It is taken before expansion, so an instance without its own
    // name shows as "?" even when the prefab has one.
    static std::string childPath(const std::string& parent, const json& node) {
        const std::string name =
            node.is_object() && node.contains("name") && node["name"].is_string()
                ? node["name"].get<std::string>()
                : std::string("?");
        return parent.empty() || parent == "template:" ? parent + name : parent + "/" + name;
    }

    // The returned reference stays good while more prefabs are loaded, because a map does not move
    // its entries.
    const json& load(const std::string& name, const std::string& path) {
        auto it = cache_.find(name);
        if (it != cache_.end()) return it->second;
        // An absolute name would replace dir_ when joined, and ".." could climb out of it; a
        // subfolder such as "enemies/Bat" is allowed.
        if (name.empty() || name.find("..") != std::string::npos || name.front() == '/')
            fail(path, "expected a prefab name, got \"" + name + "\"");
        const std::string file = (std::filesystem::path(dir_) / (name + ".json")).string();
        if (!std::filesystem::is_regular_file(file))
            fail(path, "no prefab \"" + name + "\" (looked for " + file + ")");
        json tree = readJsonFile(file);
        if (!tree.is_object() || !tree.contains("name"))
            throw SceneFileError(file +
                                 ": expected one object with a \"name\", as a scene's objects are");
        return cache_.emplace(name, std::move(tree)).first->second;
    }

    // Finds the object at `path` ("A/B") below `root`; "" is the root itself.
    static json* find(json& root, const std::string& path) {
        // Takes one part per turn: "A/B" looks for A among the root's children, then for B among
        // A's. An empty path skips the loop and yields the root. Of siblings with the same name,
        // the last one wins.
        json* at = &root;
        size_t start = 0;
        while (start < path.size()) {
            const size_t slash = path.find('/', start);
            const std::string part =
                path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            json* next = nullptr;
            if (at->contains("children") && (*at)["children"].is_array())
                for (json& child : (*at)["children"])
                    if (child.is_object() && child.value("name", "") == part) next = &child;
            if (!next) return nullptr;
            at = next;
            start = slash == std::string::npos ? path.size() : slash + 1;
        }
        return at;
    }

    void one(json& node, const std::string& parentPath) {
        if (!node.is_object()) return;
        const std::string path = childPath(parentPath, node);
        if (node.contains("prefab")) {
            if (!node["prefab"].is_string())
                fail(path, "expected \"prefab\": \"name\", got " + describeJson(node["prefab"]));
            const std::string name = node["prefab"].get<std::string>();
            // Only open ancestors count: A inside B inside A fails, but two instances of A side by
            // side do not, since the first is popped before the second is read.
            for (const std::string& open : stack_)
                if (open == name) fail(path, "prefab \"" + name + "\" places itself");
            // Checked before the push: eight prefabs may be open at once, and a ninth fails.
            if (stack_.size() >= kMaxNesting)
                fail(path, "prefabs nest more than " + std::to_string(kMaxNesting) + " deep");
            // A copy, so that this instance's changes do not reach the cached tree that later
            // instances start from.
            json tree = load(name, path);
            // Runs before the children are expanded, so overrides cannot name objects that only a
            // nested prefab brings in.
            apply(node, tree, path);
            tree[kPrefabRootKey] = name;
            stack_.push_back(name);
            // The prefab's own children are expanded in its context; the instance's extra
            // children were appended by apply() and belong to the prefab root all the same.
            if (tree.contains("children")) list(tree["children"], path);
            stack_.pop_back();
            node = std::move(tree);
            return;
        }
        if (node.contains("children")) list(node["children"], path);
    }

    void apply(const json& instance, json& tree, const std::string& path) {
        static const char* kReplaced[] = {"name",     "tag",      "layer", "active",
                                          "position", "rotation", "scale"};
        // Keys come in sorted order, so "children" and "components" are appended before
        // "overrides" is handled, and an override can also change what this instance adds.
        for (auto it = instance.begin(); it != instance.end(); ++it) {
            const std::string& key = it.key();
            bool known = key == "prefab";
            for (const char* r : kReplaced)
                if (key == r) {
                    tree[key] = it.value();
                    known = true;
                }
            if (key == "components" || key == "children") {
                known = true;
                if (!it.value().is_array())
                    fail(path, "expected a list for \"" + key + "\" of a prefab instance");
                if (!tree.contains(key)) tree[key] = json::array();
                for (const json& extra : it.value()) tree[key].push_back(extra);
            }
            if (key == "overrides") {
                known = true;
                override(it.value(), tree, path);
            }
            if (!known)
                fail(path, "unknown key '" + key +
                               "' (a prefab instance has prefab, name, tag, layer, active, "
                               "position, rotation, scale, "
                               "components, children and overrides)");
        }
    }

    void override(const json& overrides, json& tree, const std::string& path) {
        if (!overrides.is_object())
            fail(path, "expected \"overrides\": {\"Path\": {\"Type\": {fields}}}");
        for (auto at = overrides.begin(); at != overrides.end(); ++at) {
            json* target = find(tree, at.key());
            if (!target)
                fail(path, "overrides name '" + at.key() + "', which the prefab does not have");
            if (!at.value().is_object())
                fail(path, "expected {\"Type\": {fields}} for overrides of '" + at.key() + "'");
            for (auto type = at.value().begin(); type != at.value().end(); ++type) {
                // With two components of one type, the first takes the override.
                json* component = nullptr;
                if (target->contains("components") && (*target)["components"].is_array())
                    for (json& c : (*target)["components"])
                        if (!component && c.is_object() && c.value("type", "") == type.key())
                            component = &c;
                if (!component)
                    fail(path,
                         "overrides a " + type.key() + " on '" + at.key() + "', which has none");
                if (!type.value().is_object())
                    fail(path, "expected the fields of " + type.key() + " as an object");
                // Each field is replaced whole, or added if the component lacks it; a list or
                // object value is not merged.
                for (auto f = type.value().begin(); f != type.value().end(); ++f)
                    (*component)[f.key()] = f.value();
            }
        }
    }

    std::string dir_;
    std::string file_;
    std::map<std::string, json> cache_;
    std::vector<std::string> stack_;
};

}  // namespace

void expandPrefabs(json& doc, const std::string& prefabsDir, const std::string& file) {
    if (!doc.is_object()) return;
    Expander e(prefabsDir, file);
    if (doc.contains("objects")) e.list(doc["objects"], "");
    // Paths of templates start with "template:", so messages tell them from scene objects of the
    // same name.
    if (doc.contains("templates")) e.list(doc["templates"], "template:");
}

}  // namespace engine
