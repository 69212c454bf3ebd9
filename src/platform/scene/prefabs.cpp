/*
 * Replaces each prefab placement in a scene document with the object tree it stands for, in place,
 * before objects are built from it. The walk is depth first: a placement is counted, its prefab's
 * JSON is fetched from a cache or read from the prefabs folder, the placement's changes are laid
 * over a copy, and the copy's children are walked in turn. One expander serves the whole document,
 * so scene objects and templates share the cache and the object limit. Problems with the shape or
 * content of a file leave as a SceneFileError. A throw can leave the document partly expanded.
 */
#include "platform/scene/prefabs.h"

#include <filesystem>
#include <map>
#include <vector>

#include "platform/core/file_read.h"
#include "platform/core/memory_reserve.h"
#include "platform/reflect/load_context.h"
#include "platform/scene/scene_builder.h"

namespace engine {
namespace {

using nlohmann::json;

// Counts prefabs open inside each other, not parent and child objects: eight may be open at once,
// and a ninth placed within them is refused.
constexpr int kMaxNesting = 8;

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The text of a string member, or "" when it is missing or not a string: the expander reads names
// and types of what it has not checked yet, and must never throw json's own type errors.
const std::string& textOf(const json& node, const char* key) {
    // Static, so the reference handed back for a missing text outlives the call. Otherwise the
    // reference points into the node and holds only until that node changes.
    static const std::string kNone;
    if (!node.is_object()) return kNone;
    auto it = node.find(key);
    return it != node.end() && it->is_string() ? it->get_ref<const std::string&>() : kNone;
}

// Prefab names are file names inside the prefabs folder: no way out of it, and nothing that a
// file system would read differently from what the message shows.
bool isPrefabName(const std::string& name) {
    // Two dots are refused anywhere, so "a..b" fails as well as "../a". A slash further in is
    // accepted: "enemies/Orc" names a file in a subfolder.
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return false;
    // The char is unsigned so that UTF-8 bytes from 0x80 up do not compare as negative and get
    // refused as control characters.
    for (unsigned char ch : name)
        if (ch < 0x20 || ch == 0x7f || ch == '\\') return false;
    return true;
}

class Expander {
public:
    Expander(std::string dir, std::string file, size_t maxObjects)
        : dir_(std::move(dir)), file_(std::move(file)), maxObjects_(maxObjects) {}

    void list(json& objects, const std::string& parentPath) {
        if (!objects.is_array()) return;  // the builder reports the shape
        // Elements are replaced where they stand and the list never changes length, so the loop's
        // references hold through the recursion.
        for (json& node : objects) one(node, parentPath);
    }

private:
    [[noreturn]] void fail(const std::string& path, const std::string& message) const {
        throw SceneFileError(file_ + ": object '" + path + "': " + message);
    }

    static std::string childPath(const std::string& parent, const json& node) {
        const std::string& text = textOf(node, "name");
        const std::string name = text.empty() ? std::string("?") : text;
        // The "template:" prefix takes no slash after it: "template:" and "Enemy" give
        // "template:Enemy", whose child "Body" is then "template:Enemy/Body".
        return parent.empty() || parent == "template:" ? parent + name : parent + "/" + name;
    }

    // Every object of a prefab file has a name that is a text (a placement may leave it to its
    // prefab), so that overrides can find them and errors can name them; checked once per file,
    // as it is read.
    static void checkNames(const json& node, const std::string& file, const std::string& path) {
        auto it = node.find("name");
        // A missing name passes only on a placement, but a name that is present must be a text
        // there too.
        if ((it == node.end() && !node.contains("prefab")) ||
            (it != node.end() && !it->is_string()))
            throw SceneFileError(file + ": object '" + path +
                                 "', field 'name': expected a text, got " +
                                 (it == node.end() ? std::string("nothing") : describeJson(*it)));
        auto children = node.find("children");
        if (children == node.end() || !children->is_array()) return;
        for (size_t i = 0; i < children->size(); ++i) {
            const json& child = (*children)[i];
            if (!child.is_object())
                throw SceneFileError(file + ": object '" + path + "', field 'children[" +
                                     std::to_string(i) + "]': expected an object, got " +
                                     describeJson(child));
            // An object without a name is named by its place for the message.
            std::string childPath = path;
            // The path grows by "/Body" for a named child, "/(Sword)" for an unnamed placement of
            // Sword, and "/#2" for a third child with neither.
            childPath += '/';
            if (const std::string& name = textOf(child, "name"); !name.empty())
                childPath += name;
            else if (const std::string& prefab = textOf(child, "prefab"); !prefab.empty())
                childPath.append(1, '(').append(prefab).append(1, ')');
            else
                childPath.append(1, '#').append(std::to_string(i));
            // The recursion is bounded, because the parser has already refused documents nested
            // deeper than kMaxJsonNesting.
            checkNames(child, file, childPath);
        }
    }

    const json& load(const std::string& name, const std::string& path) {
        auto it = cache_.find(name);
        if (it != cache_.end()) return it->second;
        if (!isPrefabName(name)) fail(path, "expected a prefab name, got " + quoted(name));
        const std::string file = (std::filesystem::path(dir_) / (name + ".json")).string();
        // Only a missing file is told here, to name the place searched. Other problems, such as a
        // folder or a file above the cap, come from the read below.
        if (auto problem = fileProblem(file);
            problem && problem->why == FileReadError::Why::Missing)
            fail(path, "no prefab " + quoted(name) + " (looked for " + file + ")");
        json tree;
        try {
            tree = readJsonFile(file);
            if (!tree.is_object() || !tree.contains("name"))
                throw SceneFileError(
                    file + ": expected one object with a \"name\", as a scene's objects are");
            if (tree.contains("prefab"))
                throw SceneFileError(
                    file + ": the prefab's root places the prefab " + describeJson(tree["prefab"]) +
                    " itself; a prefab file holds one object written out, which may place "
                    "prefabs among its children");
            checkNames(tree, file, textOf(tree, "name"));
        } catch (const SceneFileError& e) {
            // The inner message names the prefab file; this adds the scene file and the object
            // that placed it, so both ends can be found.
            fail(path, "places prefab " + quoted(name) + ": " + e.what());
        }
        // References into a std::map stay valid as more prefabs are added. The stored tree must
        // stay as it was read, since later placements start from it.
        return cache_.emplace(name, std::move(tree)).first->second;
    }

    // Finds the object at `path` ("A/B") below `root`; "" is the root itself.
    static json* find(json& root, const std::string& path) {
        json* at = &root;
        size_t start = 0;
        while (start < path.size()) {
            const size_t slash = path.find('/', start);
            const std::string part =
                path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            json* next = nullptr;
            // The loop runs on after a match, so of several siblings with the same name the last
            // is taken.
            if (at->contains("children") && (*at)["children"].is_array())
                for (json& child : (*at)["children"])
                    if (textOf(child, "name") == part) next = &child;
            if (!next) return nullptr;
            at = next;
            // For "A/B" the first pass reads "A" and moves start to 2; the second reads "B" and
            // moves it to the end, which stops the loop.
            start = slash == std::string::npos ? path.size() : slash + 1;
        }
        return at;
    }

    // What the scene asks for, counted as it is made: a few small files that place each other
    // many times over could otherwise ask for more objects than any device holds.
    void count(const std::string& path) {
        // Memory ran out and the reserve kept for this was given back: stop while it lasts.
        if (MemoryReserve::exhausted()) throw std::bad_alloc();
        // With a limit of 1000 the 1000th object passes and the 1001st throws. A placement counts
        // once, together with the root it becomes.
        if (++objects_ <= maxObjects_) return;
        std::string chain;
        for (const std::string& open : stack_) chain += (chain.empty() ? "" : " > ") + quoted(open);
        fail(path, "the scene passes " + std::to_string(maxObjects_) + " objects here" +
                       (chain.empty() ? std::string()
                                      : ", inside the prefabs " + chain +
                                            " (each placement makes all that its prefab places)"));
    }

    void one(json& node, const std::string& parentPath) {
        if (!node.is_object()) return;
        const std::string path = childPath(parentPath, node);
        count(path);
        if (node.contains("prefab")) {
            if (!node["prefab"].is_string())
                fail(path, "expected \"prefab\": \"name\", got " + describeJson(node["prefab"]));
            const std::string name = node["prefab"].get<std::string>();
            // If A places B and B places A, the stack holds A and B when A comes up again, and the
            // load would otherwise repeat until the nesting limit.
            for (const std::string& open : stack_)
                if (open == name) fail(path, "prefab " + quoted(name) + " places itself");
            if (stack_.size() >= kMaxNesting)
                fail(path, "prefabs nest more than " + std::to_string(kMaxNesting) + " deep");
            // A copy, so that this placement's changes do not reach the cached tree or other
            // placements of the same prefab.
            json tree = load(name, path);
            // Changes go in before the children are expanded, so overrides can reach a nested
            // placement itself but not the objects its prefab will bring.
            apply(node, tree, path, name);
            tree[kPrefabRootKey] = name;
            // The name is open while the extra children are walked too, so one of them placing
            // this same prefab is refused as well.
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

    void apply(const json& instance, json& tree, const std::string& path,
               const std::string& prefab) {
        static const char* kReplaced[] = {"name",     "tag",      "layer", "active",
                                          "position", "rotation", "scale"};
        // nlohmann's default objects iterate in key order, so "children" and "components" are
        // appended before "overrides" is applied, and overrides can name what the placement added.
        for (auto it = instance.begin(); it != instance.end(); ++it) {
            const std::string& key = it.key();
            bool known = key == "prefab";
            for (const char* r : kReplaced)
                if (key == r) {
                    // The value is replaced whole, not merged, and its type is not checked here.
                    tree[key] = it.value();
                    known = true;
                }
            if (key == "components" || key == "children") {
                known = true;
                if (!it.value().is_array())
                    fail(path, "expected a list for \"" + key + "\" of a prefab instance");
                if (!tree.contains(key)) tree[key] = json::array();
                // Extras go after the prefab's own: [Sprite] with an extra [Mover] becomes
                // [Sprite, Mover].
                for (const json& extra : it.value()) tree[key].push_back(extra);
            }
            if (key == "overrides") {
                known = true;
                override(it.value(), tree, path, prefab);
            }
            if (!known)
                fail(path, "unknown key '" + key + "'" +
                               " (a prefab instance has prefab, name, tag, layer, active, "
                               "position, rotation, scale, "
                               "components, children and overrides)");
        }
    }

    void override(const json& overrides, json& tree, const std::string& path,
                  const std::string& prefab) {
        if (!overrides.is_object())
            fail(path, "expected \"overrides\": {\"Path\": {\"Type\": {fields}}}");
        for (auto at = overrides.begin(); at != overrides.end(); ++at) {
            const std::string where =
                "overrides of " + quoted(at.key()) + " in prefab " + quoted(prefab);
            json* target = find(tree, at.key());
            if (!target)
                fail(path, "overrides name '" + at.key() +
                               "', which the prefab does not have (prefab " + quoted(prefab) + ")");
            if (!at.value().is_object()) fail(path, "expected {\"Type\": {fields}} for " + where);
            for (auto type = at.value().begin(); type != at.value().end(); ++type) {
                json* component = nullptr;
                // The first component of the type takes the fields, so the prefab's own comes
                // before one of the same type that the placement appended.
                if (target->contains("components") && (*target)["components"].is_array())
                    for (json& c : (*target)["components"])
                        if (!component && textOf(c, "type") == type.key()) component = &c;
                if (!component)
                    fail(path,
                         "overrides a " + type.key() + " on '" + at.key() + "', which has none");
                if (!type.value().is_object())
                    fail(path,
                         "expected the fields of " + type.key() + " as an object in " + where);
                // Fields not named keep the prefab's values: {health: 100, speed: 2} overridden
                // with {health: 50} gives health 50 and speed 2. A field that holds a list or an
                // object is replaced whole.
                for (auto f = type.value().begin(); f != type.value().end(); ++f)
                    (*component)[f.key()] = f.value();
            }
        }
    }

    std::string dir_;
    std::string file_;
    std::map<std::string, json> cache_;
    // Names of the prefabs being expanded, outermost first; read for the self-placement check, the
    // nesting limit and the chain in the object limit's message.
    std::vector<std::string> stack_;
    size_t maxObjects_;
    size_t objects_ = 0;
};

}  // namespace

void expandPrefabs(json& doc, const std::string& prefabsDir, const std::string& file,
                   size_t maxObjects) {
    if (!doc.is_object()) return;
    Expander e(prefabsDir, file, maxObjects);
    if (doc.contains("objects")) e.list(doc["objects"], "");
    if (doc.contains("templates")) e.list(doc["templates"], "template:");
}

}  // namespace engine
