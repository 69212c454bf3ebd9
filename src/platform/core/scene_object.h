#pragma once
// A scene object: name, tag, layer, active flag, placement, children and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/tags.h"
#include "platform/core/transform.h"

namespace engine {

class Scene;
class World;

class SceneObject {
public:
    SceneObject(World& world, ObjectId id, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    ObjectId id() const { return id_; }
    World& world() const { return world_; }
    Scene* scene() const { return scene_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool isTemplate() const { return template_; }
    bool destroyPending() const { return destroyPending_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    // Keeps the world placement unless told otherwise, as a drag in an editor would.
    void setParent(SceneObject* parent, bool keepWorldPlacement = true);
    SceneObject* root();
    // "A/B/C" below this object; inactive objects included.
    SceneObject* findChild(std::string_view path) const;
    std::string path() const;
    // Where the object stands in its scene's walk: its root's place among the scene's roots, then
    // each object's place among its parent's children. Two compare with < as the walk meets them
    // (parents before children, siblings in order).
    std::vector<size_t> placeInScene() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* addComponent(const TypeInfo& type);
    template <class T>
    T* addComponent() {
        return static_cast<T*>(addComponent(T::staticType()));
    }
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->dying_) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    Component* getComponent(const TypeInfo& type) const;

    // Calls the handler of that name on every component of this object that has one. No
    // receiver is not an error.
    int sendMessage(std::string_view handler, const Arg& arg = {});

private:
    friend class World;
    World& world_;
    ObjectId id_;
    Scene* scene_ = nullptr;
    std::string name_;
    std::string tag_{tag::kUntagged};
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // true only once the object runs in a live scene
    bool template_ = false;
    bool destroyPending_ = false;
    bool dying_ = false;  // destroyed hooks ran; the slot is freed at the end of this destroy pass
    Transform transform_{*this};
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !template_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (SceneObject* child : children_)
        if (includeInactive || child->activeSelf_)
            if (T* t = child->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->dying_) out.push_back(t);
    for (SceneObject* child : children_)
        if (includeInactive || child->activeSelf_) {
            auto more = child->getComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), more.begin(), more.end());
        }
    return out;
}

template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}

}  // namespace engine
