/*
 * Connects the visible components to scene files and to the lists the renderer draws from.
 * Cameras, mesh renderers and lights enter their engine's Drawables through the enabled hook and
 * leave through the disabled hook or the destructor; the lookups for the main camera and the
 * scene's light then search those lists. A mesh renderer's look comes from a shared material or
 * from its own colour and texture fields, settled in fieldsApplied(). Shared materials are read
 * from a JSON file on the first lookup and kept in the engine's cache.
 */
#include "platform/render/render_components.h"

#include <map>

#include "platform/core/file_read.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/reflect/describe.h"
#include "platform/scene/json_reader.h"
#include "platform/scene/scene_loader.h"

namespace engine {

template <>
struct FieldCodec<TextureName> : PlainCopy<TextureName> {
    static nlohmann::json write(const TextureName& v) { return static_cast<const std::string&>(v); }
    static void read(const nlohmann::json& j, TextureName& v, LoadContext& ctx) {
        // The empty string is accepted before isTextureName() is asked, since it means no texture.
        if (!j.is_string() ||
            (!j.get<std::string>().empty() && !isTextureName(j.get<std::string>())))
            ctx.fail("the name of a texture (" + textureNames() + ") or \"\" for none", j);
        v = j.get<std::string>();
    }
};

void Camera::describe(Describe<Camera>& d) {
    d.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("clearColor", &Camera::clearColor)
        .field("fog", &Camera::fog)
        .field("fogColor", &Camera::fogColor)
        .field("fogStart", &Camera::fogStart)
        .field("fogEnd", &Camera::fogEnd)
        .field("depth", &Camera::depth);
}
DEFINE_COMPONENT(Camera)

namespace {
// The first in the scene's order of the switched-on components of `scene` that `better` does not
// rank below another: a few cameras or lights, so the places in the scene are only worked out for
// a tie.
template <class T, class Better>
T* firstOf(const Scene& scene, Better better) {
    T* best = nullptr;
    if (!scene.world()) return best;
    for (T* c : drawablesOf(*scene.world()).template of<T>().all()) {
        // The list covers the whole world, so components of its other scenes are passed over.
        if (c->object().scene() != &scene) continue;
        // The list has no set order, so a tie goes to the earlier place in the scene: with depths
        // 0, 5 and 5 the earlier of the two fives wins, however they were switched on.
        if (!best || better(*c, *best) ||
            (!better(*best, *c) && c->object().placeInScene() < best->object().placeInScene()))
            best = c;
    }
    return best;
}
}  // namespace

const Drawables& drawablesOf(const World& world) {
    static const Drawables kNone;  // never changes: a world of its own draws nothing
    const Runtime* r = world.runtime();
    const Drawables* d = r ? r->find<Drawables>() : nullptr;
    return d ? *d : kNone;
}

const std::vector<MeshRenderer*>& MeshRenderer::switchedOn(const World& world) {
    return drawablesOf(world).meshes.all();
}
const std::vector<MeshRenderer*>& MeshRenderer::switchedOn() {
    return switchedOn(engine::runtime().world());
}

Camera* Camera::main() {
    const Scene* scene = engine::runtime().world().activeScene();
    if (!scene) return nullptr;
    return firstOf<Camera>(*scene,
                           [](const Camera& a, const Camera& b) { return a.depth > b.depth; });
}

Camera::~Camera() {
    // Without this a camera destroyed while switched on would leave a dangling pointer in the
    // list. After onDisabled() it does nothing, as listed_ is already -1.
    SwitchedOn<Camera>::switchOff(*this);
}
void Camera::onEnabled() {
    SwitchedOn<Camera>::switchOn(*this);
}
void Camera::onDisabled() {
    SwitchedOn<Camera>::switchOff(*this);
}

void MeshRenderer::describe(Describe<MeshRenderer>& d) {
    // The colour and texture land in color_ and mainTexture_, not in the material; fieldsApplied()
    // carries them over.
    d.field("mesh", &MeshRenderer::mesh)
        .field("material", &MeshRenderer::shared_)
        .field("color", &MeshRenderer::color_)
        .field("mainTexture", &MeshRenderer::mainTexture_);
}
DEFINE_COMPONENT(MeshRenderer)

void MeshRenderer::fieldsApplied() {
    // A shared material wins over the renderer's own colour and texture fields. Without one a
    // fresh material is built from them, so running this again drops changes made through
    // material().
    if (shared_) {
        material_ = shared_;
    } else {
        material_ = std::make_shared<Material>();
        material_->name = object().name();
        material_->color = color_;
        material_->mainTexture = mainTexture_;
    }
}

MeshRenderer::~MeshRenderer() {
    SwitchedOn<MeshRenderer>::switchOff(*this);
}
void MeshRenderer::onEnabled() {
    SwitchedOn<MeshRenderer>::switchOn(*this);
}
void MeshRenderer::onDisabled() {
    SwitchedOn<MeshRenderer>::switchOff(*this);
}

Material& MeshRenderer::material() {
    if (!material_) fieldsApplied();
    // Equal pointers mean the renderer still draws with the scene's material, so it gets a copy
    // before the caller can write to it. Later calls return that same copy.
    if (material_ == shared_) {
        material_ = std::make_shared<Material>(*shared_);
        material_->name += " (instance)";
        // ownsMaterial() can only become true once the shared pointer is let go.
        shared_.reset();
    }
    return *material_;
}

namespace {
// The current engine's: materials are found while its scenes load.
std::map<std::string, std::shared_ptr<Material>>& materials() {
    return subsystem<MaterialCache>().byName;
}
bool& loaded() {
    return subsystem<MaterialCache>().loaded;
}
}  // namespace

namespace {
// One entry of the materials file.
struct MaterialEntry {
    Color color{1, 1, 1, 1};
    TextureName mainTexture;
    static void describe(Describe<MaterialEntry>& d) {
        d.field("color", &MaterialEntry::color).field("mainTexture", &MaterialEntry::mainTexture);
    }
};
}  // namespace

std::map<std::string, std::shared_ptr<Material>> Materials::read(const std::string& file) {
    std::map<std::string, MaterialEntry> entries;
    // The whole file is parsed into plain entries before any material is made.
    readRecord(readSettingsFile(file, "a materials file"), entries, file);
    std::map<std::string, std::shared_ptr<Material>> out;
    for (auto& [name, entry] : entries) {
        auto m = std::make_shared<Material>();
        m->name = name;
        m->color = entry.color;
        m->mainTexture = std::move(entry.mainTexture);
        out.emplace(name, std::move(m));
    }
    return out;
}

void Materials::load(const std::string& file) {
    // read() finishes before the first assignment, so a throw leaves the cache untouched. A name
    // already known gets a new material, while renderers holding the old pointer keep the old one.
    for (auto& [name, m] : read(file)) materials()[name] = std::move(m);
}

std::shared_ptr<Material> Materials::find(const std::string& name) {
    if (!Runtime::exists() || !Runtime::current().find<MaterialCache>()) return nullptr;
    if (!loaded()) {
        // The file sits beside the scenes folder: assets/scenes gives
        // assets/scenes/../materials.json, which is assets/materials.json.
        const std::string file = subsystem<SceneLoader>().scenesDir() + "/../materials.json";
        // Set before the load, so a file that throws is not read again at the next lookup; its
        // names are then simply not found.
        loaded() = true;
        // A game without the file draws every shared material as missing; anything else at the
        // path (a folder, a pipe) is the load's error.
        const auto problem = fileProblem(file);
        if (!problem || problem->why != FileReadError::Why::Missing) load(file);
    }
    auto it = materials().find(name);
    return it == materials().end() ? nullptr : it->second;
}

void Light::describe(Describe<Light>& d) {
    d.field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("ambient", &Light::ambient);
}
DEFINE_COMPONENT(Light)

Light* Light::of(const Scene& scene) {
    // The comparison never prefers one light to another, so every pair ties and the place in the
    // scene decides.
    return firstOf<Light>(scene, [](const Light&, const Light&) { return false; });
}

Light::~Light() {
    SwitchedOn<Light>::switchOff(*this);
}
void Light::onEnabled() {
    SwitchedOn<Light>::switchOn(*this);
}
void Light::onDisabled() {
    SwitchedOn<Light>::switchOff(*this);
}

}  // namespace engine
