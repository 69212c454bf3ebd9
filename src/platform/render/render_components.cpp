#include "platform/render/render_components.h"

#include <fstream>
#include <map>
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/scene/scene_loader.h"

#include "platform/reflect/describe.h"
#include "platform/scene/scene_builder.h"

namespace engine {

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
    for (T* c : SwitchedOn<T>::all()) {
        if (c->object().scene() != &scene) continue;
        if (!best || better(*c, *best) ||
            (!better(*best, *c) && c->object().placeInScene() < best->object().placeInScene()))
            best = c;
    }
    return best;
}
}  // namespace

Camera* Camera::main() {
    const Scene* scene = runtime().world().activeScene();
    if (!scene) return nullptr;
    return firstOf<Camera>(*scene,
                           [](const Camera& a, const Camera& b) { return a.depth > b.depth; });
}

Camera::~Camera() {
    SwitchedOn<Camera>::remove(*this);
}
void Camera::onEnabled() {
    SwitchedOn<Camera>::add(*this);
}
void Camera::onDisabled() {
    SwitchedOn<Camera>::remove(*this);
}

void MeshRenderer::describe(Describe<MeshRenderer>& d) {
    d.field("mesh", &MeshRenderer::mesh)
        .field("material", &MeshRenderer::shared_)
        .field("color", &MeshRenderer::color_)
        .field("mainTexture", &MeshRenderer::mainTexture_);
}
DEFINE_COMPONENT(MeshRenderer)

void MeshRenderer::fieldsApplied() {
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
    SwitchedOn<MeshRenderer>::remove(*this);
}
void MeshRenderer::onEnabled() {
    SwitchedOn<MeshRenderer>::add(*this);
}
void MeshRenderer::onDisabled() {
    SwitchedOn<MeshRenderer>::remove(*this);
}

Material& MeshRenderer::material() {
    if (!material_) fieldsApplied();
    if (material_ == shared_) {
        material_ = std::make_shared<Material>(*shared_);
        material_->name += " (instance)";
        shared_.reset();
    }
    return *material_;
}

namespace {
std::map<std::string, std::shared_ptr<Material>>& materials() {
    static std::map<std::string, std::shared_ptr<Material>> map;
    return map;
}
bool& loaded() {
    static bool done = false;
    return done;
}
}  // namespace

void Materials::load(const std::string& file) {
    loaded() = true;
    const nlohmann::json doc = readJsonFile(file);
    if (!doc.is_object())
        throw SceneFileError(file + ": expected {\"Name\": {\"color\": [r, g, b]}, ...}");
    World& world = runtime().world();
    Scene& scratch = world.createScene("materials", -1);
    LoadContext ctx(world, scratch, file);
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        auto m = std::make_shared<Material>();
        m->name = it.key();
        ctx.objectPath = it.key();
        if (!it.value().is_object())
            ctx.fail("a material {\"color\": ..., \"mainTexture\": ...}", it.value());
        for (auto f = it.value().begin(); f != it.value().end(); ++f) {
            ctx.field = f.key();
            if (f.key() == "color")
                FieldCodec<Color>::read(f.value(), m->color, ctx);
            else if (f.key() == "mainTexture")
                FieldCodec<std::string>::read(f.value(), m->mainTexture, ctx);
            else
                ctx.fail("unknown key (a material has color and mainTexture)");
        }
        materials()[m->name] = m;
    }
    world.destroyScene(scratch);
}

std::shared_ptr<Material> Materials::find(const std::string& name) {
    if (!loaded() && Runtime::exists()) {
        const std::string file = subsystem<SceneLoader>().scenesDir() + "/../materials.json";
        loaded() = true;
        if (std::ifstream(file).good()) load(file);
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
    return firstOf<Light>(scene, [](const Light&, const Light&) { return false; });
}

Light::~Light() {
    SwitchedOn<Light>::remove(*this);
}
void Light::onEnabled() {
    SwitchedOn<Light>::add(*this);
}
void Light::onDisabled() {
    SwitchedOn<Light>::remove(*this);
}

}  // namespace engine
