#pragma once
// What a scene says about how it looks: cameras, primitive meshes with their materials, and the
// one directional light. Data only; the renderer draws them when a window (or an offscreen
// surface) exists. Each kind keeps a list of those switched on (enabled, their object active in a
// running scene) as they switch on and off, so nothing walks the scene to find them each frame.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/lens.h"
#include "platform/geometry/primitive_mesh.h"
#include "platform/math/color.h"
#include "platform/render/textures.h"

namespace engine {

class Scene;
class World;
struct Drawables;

// The components of one kind that are switched on in one engine's world, in no set order: a
// component joins when its enabled hook runs and leaves when its disabled hook runs (or it is
// destroyed), each in constant time through the place it keeps (`listed_`), in the list of the
// engine it joined (`drawables_`).
template <class T>
class SwitchedOn {
public:
    const std::vector<T*>& all() const { return list_; }

    static void switchOn(T& c);
    static void switchOff(T& c) {
        if (c.drawables_) c.drawables_->template of<T>().remove(c);
    }

private:
    void add(T& c) {
        if (c.listed_ >= 0) return;
        c.listed_ = int(list_.size());
        list_.push_back(&c);
    }
    void remove(T& c) {
        if (c.listed_ < 0) return;
        T* last = list_.back();
        list_[size_t(c.listed_)] = last;
        last->listed_ = c.listed_;
        list_.pop_back();
        c.listed_ = -1;
    }
    std::vector<T*> list_;
};

class Camera : public Component, public Lens {
    COMPONENT(Camera)
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 500.0f;
    Color clearColor{0.45f, 0.62f, 0.85f, 1.0f};
    bool fog = true;
    Color fogColor{0.70f, 0.78f, 0.86f, 1.0f};
    float fogStart = 40.0f;
    float fogEnd = 160.0f;
    int depth = 0;  // the camera with the highest depth draws last, on top

    // The first enabled camera with the highest depth in the running scene.
    static Camera* main();

    float viewAngle() const override { return fieldOfView; }
    void setViewAngle(float degrees) override { fieldOfView = degrees; }

    ~Camera() override;

protected:
    void onEnabled() override;
    void onDisabled() override;

private:
    friend class SwitchedOn<Camera>;
    int listed_ = -1;
    Drawables* drawables_ = nullptr;
};

struct Material {
    std::string name;
    Color color{1, 1, 1, 1};
    TextureName mainTexture;  // a generated texture (textures.h); empty for none
};

// Shared materials, by name, from assets/materials.json: {"Sand": {"color": [...], "mainTexture":
// "noise"}}, each a described record (a colour from 0 to 1, a texture of textureNames()), read
// into the running engine's cache the first time a scene asks for one.
class Materials {
public:
    static std::shared_ptr<Material> find(const std::string& name);
    // Adds the file's materials to those known. Throws SceneFileError naming the file, the
    // material and the field; nothing of a bad file is kept.
    static void load(const std::string& file);
    // The file's materials by name, without adding them.
    static std::map<std::string, std::shared_ptr<Material>> read(const std::string& file);
};

// The materials an engine has read, by name. The engine owns it, so what one engine read is never
// what another draws with.
struct MaterialCache {
    std::map<std::string, std::shared_ptr<Material>> byName;
    bool loaded = false;  // the game's file was looked for
};

template <class T>
struct AssetTraits;
template <>
struct AssetTraits<Material> {
    static constexpr const char* kind = "a material";
    static std::shared_ptr<Material> find(const std::string& name) { return Materials::find(name); }
};

class MeshRenderer : public Component, public PrimitiveShape {
    COMPONENT(MeshRenderer)
public:
    MeshRenderer() : material_(std::make_shared<Material>()) {}
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    PrimitiveMesh primitiveMesh() const override { return mesh; }
    // The look this renderer draws with: set here, they change this renderer's own material (a
    // shared one is copied first), so a change from code shows at once as one from the file does.
    const Color& color() const { return sharedMaterial().color; }
    void setColor(const Color& color) { material().color = color; }
    const std::string& mainTexture() const { return sharedMaterial().mainTexture; }
    void setMainTexture(const std::string& texture) { material().mainTexture = texture; }

    // The material as the scene shares it between renderers.
    const Material& sharedMaterial() const { return *material_; }
    // This renderer's material to change: a shared one is copied first, so other objects that use
    // the same look keep theirs.
    Material& material();
    bool ownsMaterial() const { return material_.use_count() == 1 && !shared_; }

    void fieldsApplied() override;

    // Every mesh renderer switched on in the world, in no set order: what the renderer draws.
    static const std::vector<MeshRenderer*>& switchedOn(const World& world);
    static const std::vector<MeshRenderer*>& switchedOn();  // the current runtime's world

    ~MeshRenderer() override;

protected:
    void onEnabled() override;
    void onDisabled() override;

private:
    friend class SwitchedOn<MeshRenderer>;
    int listed_ = -1;
    Drawables* drawables_ = nullptr;
    // What a scene file gives when the renderer has no shared material.
    Color color_{1, 1, 1, 1};
    TextureName mainTexture_;
    std::shared_ptr<Material> shared_;    // the scene's "material"
    std::shared_ptr<Material> material_;  // what draws: the shared one or an own copy
};

class Light : public Component {
    COMPONENT(Light)
public:
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    Color ambient{0.38f, 0.42f, 0.5f, 1.0f};

    // The scene's light: the first enabled one in the scene's order.
    static Light* of(const Scene& scene);

    ~Light() override;

protected:
    void onEnabled() override;
    void onDisabled() override;

private:
    friend class SwitchedOn<Light>;
    int listed_ = -1;
    Drawables* drawables_ = nullptr;
};

// What an engine's renderer draws from: the cameras, mesh renderers and lights switched on in its
// world. The engine owns it, so one engine never draws, culls or picks a camera from another's.
struct Drawables {
    SwitchedOn<Camera> cameras;
    SwitchedOn<MeshRenderer> meshes;
    SwitchedOn<Light> lights;

    template <class T>
    const SwitchedOn<T>& of() const;
    template <class T>
    SwitchedOn<T>& of() {
        return const_cast<SwitchedOn<T>&>(std::as_const(*this).template of<T>());
    }
};
template <>
inline const SwitchedOn<Camera>& Drawables::of<Camera>() const {
    return cameras;
}
template <>
inline const SwitchedOn<MeshRenderer>& Drawables::of<MeshRenderer>() const {
    return meshes;
}
template <>
inline const SwitchedOn<Light>& Drawables::of<Light>() const {
    return lights;
}

// The drawables of the runtime a world belongs to; a world of none draws nothing.
const Drawables& drawablesOf(const World& world);

template <class T>
void SwitchedOn<T>::switchOn(T& c) {
    if (!c.drawables_) c.drawables_ = c.runtime().template find<Drawables>();
    if (c.drawables_) c.drawables_->template of<T>().add(c);
}

}  // namespace engine
