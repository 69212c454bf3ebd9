/*
 * Turns a scene document into live engine objects through a chain of stages: Read, Objects,
 * Fixups, Steps, Done. step() does one slice of the current stage and moves stage_ on when it is
 * finished; buildAll() just repeats it. read() parses the file, expands its prefabs and has
 * flatten() list every object in work_, parents first; createObject() then makes them one by one,
 * filling created_ in the same order. References inside fields and events are queued on the load
 * context and resolved only after the last object exists. An exception in any stage goes through
 * abandon(), which removes the half-built scene before the error leaves.
 */
#include "platform/scene/scene_builder.h"
#include "platform/scene/prefabs.h"

#include <algorithm>
#include <set>
#include <unordered_set>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/reflect/describe.h"
#include "platform/scene/json_reader.h"

namespace engine {

using nlohmann::json;

namespace {
// A static inside a function is made on the first call, so the list exists whoever registers
// first. All builders share it, and each keeps its own place in it with nextStep_.
std::vector<SceneBuildStep>& buildSteps() {
    static std::vector<SceneBuildStep> steps;
    return steps;
}
}  // namespace

// Steps run in the order they are added. Only the pointer to the name is stored, so the name must
// live as long as the program, as a string literal does.
void addSceneBuildStep(SceneBuildStep step) {
    for (const SceneBuildStep& s : buildSteps())
        if (std::string_view(s.name) == step.name) return;
    buildSteps().push_back(step);
}

// ---------------------------------------------------------------- events in scene files

namespace {
// Picks the argument's type from the JSON value alone, before the handler's wishes are known: true
// gives a bool, 3 an int, 3.0 a float, "3" a string, null an empty Arg. A list or an object is
// refused.
Arg argFromJson(const json& j, LoadContext& ctx) {
    if (j.is_null()) return {};
    if (j.is_boolean()) return j.get<bool>();
    // Must be tested before is_number(), which is true for integers too and would turn every 3
    // into a float.
    if (j.is_number_integer()) {
        int v = 0;
        FieldCodec<int>::read(j, v, ctx);
        return v;
    }
    if (j.is_number()) {
        float v = 0.0f;
        FieldCodec<float>::read(j, v, ctx);
        return v;
    }
    if (j.is_string()) return j.get<std::string>();
    ctx.fail("an argument that is a bool, a number or a string", j);
}
}  // namespace

// Reads an event's calls in two parts. Names, handler and argument are checked at once against the
// type registry; the target is looked up in a fixup, since the object may stand later in the file
// and not exist yet.
void readEvent(const json& j, Event& v, LoadContext& ctx) {
    if (!j.is_array())
        ctx.fail("a list of calls {\"target\": path, \"call\": \"Type.Handler\"}", j);
    v.calls.clear();
    // Sized once, before the loop: the fixups below keep references to the elements, so v must
    // stay where it is and its list must not grow or shrink until they have run.
    v.calls.resize(j.size());
    // The field name gets the index of the call while it is read, so an error in the second call
    // of "onClick" says "onClick[1]". The plain name is put back at the end for whatever the
    // caller reads next.
    const std::string base = ctx.field;
    for (size_t i = 0; i < j.size(); ++i) {
        ctx.field = base + "[" + std::to_string(i) + "]";
        const json& call = j[i];
        if (!call.is_object())
            ctx.fail("a call {\"target\": path, \"call\": \"Type.Handler\"}", call);
        for (auto it = call.begin(); it != call.end(); ++it)
            if (it.key() != "target" && it.key() != "call" && it.key() != "arg" &&
                it.key() != "passValue")
                ctx.fail("unknown key '" + it.key() +
                         "' (a call has target, call, arg and passValue)");
        if (!call.contains("target") || !call["target"].is_string())
            ctx.fail("a target path", call.value("target", json()));
        if (!call.contains("call") || !call["call"].is_string())
            ctx.fail("\"call\": \"Type.Handler\"", call.value("call", json()));
        const std::string typeAndHandler = call["call"].get<std::string>();
        // Split at the first dot: "Door.Open" gives the component "Door" and the handler "Open".
        const size_t dot = typeAndHandler.find('.');
        if (dot == std::string::npos) ctx.fail("\"call\": \"Type.Handler\"", call["call"]);
        EventCall& out = v.calls[i];
        out.component = typeAndHandler.substr(0, dot);
        out.handler = typeAndHandler.substr(dot + 1);
        out.arg = call.contains("arg") ? argFromJson(call["arg"], ctx) : Arg{};
        if (call.contains("passValue")) {
            if (!call["passValue"].is_boolean()) ctx.fail("true or false", call["passValue"]);
            out.passValue = call["passValue"].get<bool>();
        }
        const TypeInfo* type = TypeRegistry::find(out.component);
        if (!type) ctx.fail("expected a component type, got '" + out.component + "'");
        const HandlerInfo* handler = type->findHandler(out.handler);
        if (!handler) ctx.fail(out.component + " has no handler '" + out.handler + "'");
        // The fixed argument is held against the handler's kind only when it will be used; with
        // passValue set, a missing or different "arg" is no error here.
        if (!out.passValue && !convertArg(out.arg, handler->kind))
            ctx.fail(out.component + "." + out.handler + " takes " + argKindName(handler->kind) +
                     ", the call gives " + argKindName(argKindOf(out.arg)));
        // Captures out by reference and the path by value, as the JSON is not consulted again. The
        // component is checked here as well, because the target gets its components only when its
        // own turn comes in createObject().
        ctx.later([&out, type, path = call["target"].get<std::string>()](LoadContext& c) {
            SceneObject& target = c.resolvePath(path);
            if (!target.getComponent(*type))
                c.fail("expected '" + path + "' to carry a " + type->name + " for " + out.handler);
            out.target = ObjectRef(&target);
        });
    }
    ctx.field = base;
}

// ---------------------------------------------------------------- the builder

SceneBuilder::SceneBuilder(World& world, std::string file, std::string sceneName, int buildIndex)
    : world_(world),
      file_(std::move(file)),
      sceneName_(std::move(sceneName)),
      buildIndex_(buildIndex) {}

SceneBuilder::SceneBuilder(World& world, std::string file, std::string sceneName, int buildIndex,
                           std::string text)
    : world_(world),
      file_(std::move(file)),
      sceneName_(std::move(sceneName)),
      buildIndex_(buildIndex),
      text_(std::move(text)),
      haveText_(true) {}

// Removes the scene of a load that was dropped midway. After takeScene() there is nothing left to
// remove, as scene_ is null.
SceneBuilder::~SceneBuilder() {
    abandon();
}

// The stages share the bar by fixed parts: objects take 0.1 to 0.85, the build steps the rest up
// to 0.9. With 50 of 200 objects made it gives 0.1 + 0.75 * 0.25 = 0.2875.
float SceneBuilder::progress() const {
    switch (stage_) {
        case Stage::Read:
            return 0.0f;
        case Stage::Objects:
            // A scene without objects counts as a full part, which avoids dividing zero by zero.
            return 0.1f + 0.75f * (work_.empty() ? 1.0f
                                                 : static_cast<float>(next_) /
                                                       static_cast<float>(work_.size()));
        case Stage::Fixups:
            return 0.85f;
        case Stage::Steps:
            // The extra 1 keeps the divisor above zero when no step is registered and the value
            // below 0.9 until the stage is Done: 2 of 4 steps give 0.85 + 0.05 * 2 / 5 = 0.87.
            return 0.85f + 0.05f * static_cast<float>(nextStep_) /
                               static_cast<float>(buildSteps().size() + 1);
        case Stage::Done:
            return 0.9f;
    }
    return 0.0f;
}

// Call it once, after done(): it dereferences scene_ and then clears it, so that the destructor's
// abandon() leaves the scene alone.
Scene& SceneBuilder::takeScene() {
    Scene* s = scene_;
    scene_ = nullptr;
    return *s;
}

void SceneBuilder::buildAll() {
    while (!done()) step(SIZE_MAX);
}

// Each call works on one stage only, even with budget to spare. After it has thrown, scene_ is
// null while stage_ still names the stage that failed, so the builder must be discarded and not
// stepped again.
void SceneBuilder::step(size_t objectBudget) {
    try {
        switch (stage_) {
            case Stage::Read:
                read();
                stage_ = Stage::Objects;
                break;
            case Stage::Objects:
                // With 250 objects and a budget of 100, three calls make 100, 100 and 50, and the
                // third moves on to the fixups. A budget of 0 would never get past this stage
                // unless the scene is empty.
                for (size_t n = 0; n < objectBudget && next_ < work_.size(); ++n)
                    createObject(next_++);
                if (next_ == work_.size()) stage_ = Stage::Fixups;
                break;
            case Stage::Fixups:
                // References first, then fieldsApplied(), so a component that reacts to its fields
                // finds its references and event targets already set.
                ctx_->runFixups();
                for (Component* c : components_) c->fieldsApplied();
                stage_ = Stage::Steps;
                break;
            case Stage::Steps:
                // One subsystem step per slice: a navigation bake is the longest part of a load.
                if (nextStep_ < buildSteps().size()) {
                    // Static, because settings is a reference that may be bound to it.
                    static const json kNoSettings = json::object();
                    const json& settings =
                        doc_.contains("settings") ? doc_["settings"] : kNoSettings;
                    // The context still describes the last object read; without clearing it, a bad
                    // setting would be blamed on that object.
                    ctx_->object = nullptr;
                    ctx_->objectPath.clear();
                    ctx_->component.clear();
                    ctx_->field = "settings";
                    if (!settings.is_object())
                        ctx_->fail("an object of subsystem settings", settings);
                    buildSteps()[nextStep_++].run(*scene_, settings, *ctx_);
                }
                if (nextStep_ >= buildSteps().size()) stage_ = Stage::Done;
                break;
            case Stage::Done:
                break;
        }
    } catch (const SceneFileError&) {
        // Passed on unchanged, since the message already names its place and would otherwise get
        // it twice.
        abandon();
        throw;
    } catch (const std::exception& e) {
        // Whatever a reader, a build step or the library under it throws is this file's error:
        // nothing else may leave a load, which may run in the middle of play.
        const std::string where = ctx_ ? ctx_->where() : file_;
        // The place was written down just above because abandon() clears the object that the
        // context points to.
        abandon();
        throw SceneFileError(where + ": " + e.what());
    }
}

// Looks for scene_ among the world's scenes by address alone, without touching the object, which
// may be gone. Calling it again does nothing, as scene_ is then null.
void SceneBuilder::abandon() {
    // The world may have dropped the half-built scene already (the engine shutting down during an
    // asynchronous load destroys every scene before the loader that holds this builder).
    const auto& scenes = world_.scenes();
    if (scene_ &&
        std::any_of(scenes.begin(), scenes.end(), [&](const auto& s) { return s.get() == scene_; }))
        world_.destroyScene(*scene_);
    scene_ = nullptr;
    if (ctx_) ctx_->object = nullptr;
}

// Runs on the first step(), so prefabsDir must be set before that. A file that cannot be read or
// parsed throws before any scene is created.
void SceneBuilder::read() {
    JsonDocument parsed = parseJsonDocument(haveText_ ? text_ : readTextFile(file_), file_);
    doc_ = std::move(parsed.value);
    // The context needs a scene, so an empty one is made before the document's shape is checked;
    // if a check fails, step() removes it again.
    scene_ = &world_.createScene(sceneName_, buildIndex_);
    ctx_ = std::make_unique<LoadContext>(world_, *scene_, file_);
    ctx_->onDisk = !haveText_;
    // Reported before the prefabs are expanded, while doc_ still has the shape of the file and the
    // paths from the parser fit it.
    for (const JsonPath& p : parsed.repeatedKeys)
        Log::warning(locate(p) + ": key '" + p.back() + "' is given twice; the last one counts");
    if (!doc_.is_object()) ctx_->fail("a scene: an object with \"objects\"", doc_);
    for (auto it = doc_.begin(); it != doc_.end(); ++it)
        if (it.key() != "objects" && it.key() != "templates" && it.key() != "settings")
            ctx_->fail("unknown key '" + it.key() +
                       "' (a scene has objects, templates and settings)");
    // Has to come before flatten(): the expansion rewrites doc_, and pointers taken into it
    // earlier would no longer hold.
    expandPrefabs(doc_, prefabsDir, file_);
    // References, not value(): the work list points into doc_, which must outlive it.
    static const json kNone = json::array();
    // Both lists go into the one work list, objects before templates, so an index in work_ is
    // unique across the two.
    flatten(doc_.contains("objects") ? doc_["objects"] : kNone, false, "objects");
    flatten(doc_.contains("templates") ? doc_["templates"] : kNone, true, "templates");
}

// Climbs from the object to its root and joins the names backwards: C, B, A becomes "A/B/C", with
// "template:" in front for a template. It takes "name" without a check, which holds because
// flatten() tests the name before adding an entry to work_. An index of -1 gives "".
std::string SceneBuilder::pathOf(int index) const {
    if (index < 0) return "";
    std::vector<const std::string*> names;
    for (int i = index; i >= 0; i = work_[static_cast<size_t>(i)].parent)
        names.push_back(
            &(*work_[static_cast<size_t>(i)].node)["name"].get_ref<const std::string&>());
    std::string out = work_[static_cast<size_t>(index)].isTemplate ? "template:" : "";
    for (size_t i = names.size(); i-- > 0;) out += *names[i] + (i ? "/" : "");
    return out;
}

std::string SceneBuilder::locate(const JsonPath& path) const {
    // Walks the document along the path as the builder reads it: objects and their children by
    // name, components by type, and what is left is the field.
    std::string objectPath, component;
    const json* node = &doc_;
    size_t i = 0;
    // Turns a path part into an element, or null if it is not a plain index into this list. The
    // limit of 9 digits keeps stoul from overflowing.
    auto child = [&](const json& list, const std::string& index) -> const json* {
        if (!list.is_array() || index.empty() || index.size() > 9 ||
            index.find_first_not_of("0123456789") != std::string::npos)
            return nullptr;
        const size_t n = std::stoul(index);
        return n < list.size() ? &list[n] : nullptr;
    };
    if (path.size() >= 2 && (path[0] == "objects" || path[0] == "templates") && doc_.is_object()) {
        const bool isTemplate = path[0] == "templates";
        node = &doc_[path[0]];
        i = 1;
        while (i < path.size()) {
            const json* object = child(*node, path[i]);
            if (!object || !object->is_object()) break;
            // This runs before the objects are checked, so a name may be missing; the index stands
            // in for it, as in "#2".
            const std::string name = object->contains("name") && (*object)["name"].is_string()
                                         ? (*object)["name"].get<std::string>()
                                         : "#" + path[i];
            objectPath += (objectPath.empty() ? (isTemplate ? "template:" : "") : "/") + name;
            ++i;
            // Goes on only if a part follows "children"; when "children" is itself the repeated
            // key, the walk stops at the object that holds it.
            if (i + 1 < path.size() && path[i] == "children" && object->contains("children")) {
                node = &(*object)["children"];
                ++i;
                continue;
            }
            if (i + 1 < path.size() && path[i] == "components" && object->contains("components")) {
                if (const json* c = child((*object)["components"], path[i + 1]);
                    c && c->is_object()) {
                    component = c->contains("type") && (*c)["type"].is_string()
                                    ? (*c)["type"].get<std::string>()
                                    : "#" + path[i + 1];
                    i += 2;
                }
            }
            break;
        }
    }
    std::string out = file_;
    if (!objectPath.empty()) out += ": object '" + objectPath + "'";
    if (!component.empty()) out += ", component " + component;
    // The last part is left out, as the caller's message names that key itself. For objects, 0,
    // components, 1, damage the object and the component use up the first four, so no field is
    // added.
    const std::string field =
        jsonPathText(JsonPath(path.begin() + static_cast<long>(i), path.end() - 1));
    if (!field.empty())
        out += (objectPath.empty() ? ": " : ", ") + std::string("in '") + field + "'";
    return out;
}

// Appends one tree list to work_. A parent always gets a lower index than its children, which
// createObject() relies on: A with children B and C, followed by D, gives A, B, C, D with the
// parents -1, 0, 0, -1. Keeping the stack on the heap lets deeply nested files pass without deep
// recursion.
void SceneBuilder::flatten(const json& top, bool isTemplate, const char* key) {
    // Depth first with a stack of its own, parents before children, siblings in file order.
    struct Pending {
        const json* list;
        size_t next;
        int parent;
        std::unordered_set<std::string> names;  // of the siblings so far
    };
    std::vector<Pending> stack;
    // Checks the list before walking it; an error is placed at the object that owns the list, or
    // at the top-level key when parent is -1.
    auto push = [&](const json& list, int parent, const char* listKey) {
        if (!list.is_array()) {
            ctx_->objectPath = pathOf(parent);
            ctx_->field = listKey;
            ctx_->fail("a list of objects", list);
        }
        stack.push_back({&list, 0, parent, {}});
    };
    push(top, -1, key);
    while (!stack.empty()) {
        Pending& level = stack.back();
        if (level.next == level.list->size()) {
            stack.pop_back();
            continue;
        }
        const json& node = (*level.list)[level.next++];
        const int parent = level.parent;
        const char* listKey = parent < 0 ? key : "children";
        if (!node.is_object() || !node.contains("name") || !node["name"].is_string()) {
            ctx_->objectPath = pathOf(parent);
            ctx_->field = listKey;
            ctx_->fail("an object with a \"name\"", node);
        }
        const std::string& name = node["name"].get_ref<const std::string&>();
        // Paths are split at '/', so a name that is empty or contains one could not be reached by
        // a path.
        if (name.empty() || name.find('/') != std::string::npos) {
            ctx_->objectPath = pathOf(parent);
            ctx_->field = "name";
            ctx_->fail("a name without '/'", node["name"]);
        }
        const int self = static_cast<int>(work_.size());
        // The nearest prefab root wins: an object marked by the expansion is its own root, others
        // take their parent's. If object 3 is a root and its child 5 is one too, the children of 5
        // get 5, and other children of 3 get 3.
        const int prefabRoot =
            node.contains(kPrefabRootKey)
                ? self
                : (parent >= 0 ? work_[static_cast<size_t>(parent)].prefabRoot : -1);
        work_.push_back({&node, parent, isTemplate, prefabRoot});
        if (!level.names.insert(name).second)
            Log::warning(
                file_ + ": object '" + pathOf(self) +
                "' has the name of an earlier object beside it; paths reach the first one");
        // Must stay last in the loop: push() may move the stack's elements, after which level no
        // longer refers to anything valid.
        if (node.contains("children")) push(node["children"], self, "children");
    }
}

// Makes one object with its components and fields. It must be called with rising indexes and
// without gaps, since created_[i] has to be the object of work_[i].
void SceneBuilder::createObject(size_t index) {
    const Work& w = work_[index];
    const json& node = *w.node;
    LoadContext& ctx = *ctx_;
    ctx.object = nullptr;
    ctx.objectPath.clear();
    // Where "./" paths in this object's fields start; empty for an object outside prefabs.
    ctx.prefabRoot = pathOf(w.prefabRoot);
    ctx.component.clear();
    ctx.field.clear();
    SceneObject* parent = w.parent >= 0 ? created_[static_cast<size_t>(w.parent)] : nullptr;
    SceneObject& o =
        world_.createObject(node["name"].get<std::string>(), scene_, parent, w.isTemplate);
    created_.push_back(&o);
    ctx.object = &o;

    static const std::set<std::string> kObjectKeys = {"name",   "tag",        "layer",
                                                      "active", "position",   "rotation",
                                                      "scale",  "components", "children"};
    // Checked after the object exists, so the error can name it. The key left by the expansion is
    // let through here though a scene file has no use for it.
    for (auto it = node.begin(); it != node.end(); ++it)
        if (!kObjectKeys.count(it.key()) && it.key() != kPrefabRootKey)
            ctx.fail("unknown key '" + it.key() +
                     "' (an object has name, tag, layer, active, position, rotation, scale, "
                     "components, children)");

    // Chooses the codec from the type of the variable passed in, and sets the field name only
    // while reading, so later errors are not blamed on it.
    auto readAs = [&](const char* key, auto& value) {
        ctx.field = key;
        FieldCodec<std::decay_t<decltype(value)>>::read(node[key], value, ctx);
        ctx.field.clear();
    };
    if (node.contains("tag")) {
        std::string tag;
        readAs("tag", tag);
        o.setTag(tag);
    }
    if (node.contains("layer")) {
        int layer = 0;
        readAs("layer", layer);
        // readAs() has cleared the field name by now, so it is set again for the message.
        if (layer < 0 || layer > 31) {
            ctx.field = "layer";
            ctx.fail("a layer from 0 to 31", node["layer"]);
        }
        o.setLayer(layer);
    }
    if (node.contains("active")) {
        bool active = true;
        readAs("active", active);
        o.setActive(active);
    }
    glm::vec3 v(0.0f);
    if (node.contains("position")) {
        readAs("position", v);
        o.transform().setLocalPosition(v);
    }
    if (node.contains("rotation")) {
        readAs("rotation", v);
        o.transform().setLocalEulerAngles(v);
    }
    if (node.contains("scale")) {
        readAs("scale", v);
        o.transform().setLocalScale(v);
    }
    if (!node.contains("components")) return;
    const json& comps = node["components"];
    if (!comps.is_array()) {
        ctx.field = "components";
        ctx.fail("a list of components", comps);
    }
    for (const json& cj : comps) {
        ctx.component.clear();
        ctx.field.clear();
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            ctx.field = "components";
            ctx.fail("a component {\"type\": \"Name\", ...}", cj);
        }
        const std::string typeName = cj["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::find(typeName);
        if (!type) {
            ctx.field = "components";
            ctx.fail("a known component type", cj["type"]);
        }
        // Set only once the type is known; an unknown type is reported against the object's
        // "components" instead.
        ctx.component = typeName;
        Component* c = o.addComponent(*type);
        // Remembered in creation order for the fieldsApplied() pass after the fixups.
        components_.push_back(c);
        for (auto it = cj.begin(); it != cj.end(); ++it) {
            if (it.key() == "type") continue;
            ctx.field = it.key();
            // Belongs to every component and not to its type's own fields, so it is handled before
            // the field lookup, which would refuse it.
            if (it.key() == "enabled") {
                bool enabled = true;
                FieldCodec<bool>::read(it.value(), enabled, ctx);
                c->setEnabled(enabled);
                continue;
            }
            const FieldInfo* f = type->findField(it.key());
            if (!f)
                ctx.fail("unknown field (" + typeName + " has " + fieldNames(type->fields) + ")");
            f->read(c, it.value(), ctx);
        }
    }
    ctx.component.clear();
    ctx.field.clear();
}

}  // namespace engine
