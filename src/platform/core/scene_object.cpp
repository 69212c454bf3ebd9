/*
 * Keeps one object's links to its parent, children, scene and components consistent, and answers
 * lookups over that tree. Children are held as raw pointers, while scenes list roots and templates
 * by id, so reparenting has to update whichever list held the object. Changes to the active flag
 * or the parent end in the world's refreshActive, and new components are announced to the world.
 * Name paths serve both lookups and the warnings logged when a change is refused.
 */
#include "platform/core/scene_object.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"

namespace engine {

SceneObject::SceneObject(World& world, ObjectId id, std::string name)
    : world_(world), id_(id), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::warning("layer " + std::to_string(layer) + " of '" + path() +
                     "' is outside 0..31; kept " + std::to_string(layer_));
        return;
    }
    layer_ = layer;
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_.refreshActive(*this);
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPlacement) {
    if (parent == parent_) return;
    // Climbs from the new parent to its root; meeting this object on the way means the move would
    // close a loop, and the upward walks in root() and path() would never end. A null parent skips
    // the check.
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) {
            Log::warning("cannot put '" + path() + "' under its own child");
            return;
        }
    // Read while the old parent is still linked, so that it can be written back under the new one.
    const glm::vec3 pos = transform_.position();
    const glm::quat rot = transform_.rotation();
    if (parent_)
        std::erase(parent_->children_, this);
    else if (scene_)
        std::erase(template_ ? scene_->templates_ : scene_->roots_, id_);
    // Scene roots are mutated through World's friend access; keep both sides in step.
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
        scene_ = parent->scene_;
    } else if (scene_) {
        world_.reattachRoot(*this);
    }
    if (keepWorldPlacement) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
    }
    world_.refreshActive(*this);
}

SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

// Each step takes the first living child with that name and never backtracks: with two siblings
// "A", "A/B" searches only the first. An empty path returns this object, and "A/" finds the same
// as "A".
SceneObject* SceneObject::findChild(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const SceneObject* child : current->children_)
            if (child->name_ == head && !child->dying_) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<SceneObject*>(current);
}

std::vector<size_t> SceneObject::placeInScene() const {
    std::vector<size_t> place;
    const SceneObject* at = this;
    for (; at->parent(); at = at->parent()) {
        const auto& siblings = at->parent()->children();
        place.push_back(size_t(std::find(siblings.begin(), siblings.end(), at) - siblings.begin()));
    }
    if (scene_) {
        const auto& roots = scene_->roots();
        place.push_back(size_t(std::find(roots.begin(), roots.end(), at->id()) - roots.begin()));
    }
    // Indexes were gathered from the object upwards; reversed, the second child of the third root
    // reads {2, 1}.
    std::reverse(place.begin(), place.end());
    return place;
}

std::string SceneObject::path() const {
    // Root first, each name copied once: prepending per level costs the square of the depth.
    std::vector<const std::string*> names;
    for (const SceneObject* o = this; o; o = o->parent_) names.push_back(&o->name_);
    std::string out = template_ ? "template:" : "";
    for (size_t i = names.size(); i-- > 0;) {
        out += *names[i];
        if (i) out += '/';
    }
    return out;
}

Component* SceneObject::addComponent(const TypeInfo& type) {
    std::unique_ptr<Component> c = type.create();
    // Set before the world hears of the component, so the owner is already known there.
    c->object_ = this;
    Component& added = *components_.emplace_back(std::move(c));
    world_.componentAdded(added);
    return &added;
}

Component* SceneObject::getComponent(const TypeInfo& type) const {
    // Compares type addresses, so only the exact type matches; the template overload uses
    // dynamic_cast and also finds derived types.
    for (const auto& c : components_)
        if (&c->type() == &type && !c->dying_) return c.get();
    return nullptr;
}

int SceneObject::sendMessage(std::string_view handler, const Arg& arg) {
    int received = 0;
    // Ids, not pointers: a handler may add or destroy components of this object.
    std::vector<ComponentId> ids;
    for (const auto& c : components_) ids.push_back(c->id());
    // Each id is looked up just before its call, so a component that no longer resolves is
    // skipped, and one added by a handler misses this message.
    for (ComponentId id : ids)
        if (Component* c = world_.component(id); c && c->type().findHandler(handler))
            received += callHandler(*c, handler, arg) ? 1 : 0;
    return received;
}

}  // namespace engine
