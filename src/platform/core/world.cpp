/*
 * Keeps scenes, their object trees and the components on them, and calls the components' hooks.
 * Objects and components are reached through slot tables whose generation changes when a slot is
 * freed, so an old id resolves to null instead of to the slot's next user. Activation flows down
 * from refreshActive() to activateComponent(), which runs created and onEnabled and queues the
 * start; runStarts() must then run before the update passes will call the component. Destruction
 * is queued by destroy() and carried out by processDestroys() in fixed steps: hooks, run lists,
 * tree links, then memory.
 */
#include "platform/core/world.h"

#include <algorithm>
#include <exception>

#include "platform/core/clock.h"
#include "platform/core/copy_context.h"
#include "platform/core/log.h"
#include "platform/core/scheduler.h"

namespace engine {

// Without a clock the time reads 0, so a delayed destroy is then counted from 0.
double World::now() const {
    return clock_ ? clock_->time() : 0.0;
}

World::World() {
    objects_.emplace_back();  // slot 0 is never used, so index 0 with any generation is absent
    components_.emplace_back();
}

// Each destroyScene() removes its scene from scenes_, which is what ends the loop, and the
// components still get their disabled and destroyed hooks.
World::~World() {
    while (!scenes_.empty()) destroyScene(*scenes_.back());
}

// ---------------------------------------------------------------- handles and tables

SceneObject* World::object(ObjectId id) const {
    // For example, once slot 5 with generation 2 is freed it holds generation 3, so an id of {5,
    // 2} gives null even after another object has moved into the slot.
    if (!id || id.index >= objects_.size()) return nullptr;
    const ObjectSlot& slot = objects_[id.index];
    return slot.generation == id.generation ? slot.object.get() : nullptr;
}

// A dying component still resolves until its slot is cleared at the end of the destroy pass, so
// code that must skip such components also tests dying_.
Component* World::component(ComponentId id) const {
    if (!id || id.index >= components_.size()) return nullptr;
    const ComponentSlot& slot = components_[id.index];
    return slot.generation == id.generation ? slot.component : nullptr;
}

// Reserves a slot but leaves it empty; the caller must fill slot.object. A reused slot had its
// generation raised when it was freed, so it is only read here.
ObjectId World::allocObject() {
    ObjectId id;
    if (!freeObjects_.empty()) {
        id.index = freeObjects_.back();
        freeObjects_.pop_back();
    } else {
        id.index = static_cast<uint32_t>(objects_.size());
        objects_.emplace_back();
    }
    id.generation = objects_[id.index].generation;
    return id;
}

// ---------------------------------------------------------------- scenes

Scene& World::createScene(std::string name, int buildIndex) {
    ENGINE_ASSERT_THREAD(owner_.current(), "the main thread");
    scenes_.push_back(std::make_unique<Scene>(std::move(name), buildIndex));
    scenes_.back()->world_ = this;
    return *scenes_.back();
}

// live_ has to be set before the walk, because shouldBeActive() refuses objects of a scene that is
// not live. The root list is copied since hooks run by refreshActive() may add roots; those are
// refreshed by createObject() or instantiate() themselves. Templates are left out, as they never
// become active.
void World::makeLive(Scene& scene) {
    ENGINE_ASSERT_THREAD(owner_.current(), "the main thread");
    scene.live_ = true;
    active_ = &scene;
    const std::vector<ObjectId> roots = scene.roots_;
    for (ObjectId id : roots)
        if (SceneObject* o = object(id)) refreshActive(*o);
}

void World::destroyScene(Scene& scene) {
    ENGINE_ASSERT_THREAD(owner_.current(), "the main thread");
    // Copies: the hooks of dying objects may add roots.
    const std::vector<ObjectId> roots = scene.roots_;
    const std::vector<ObjectId> templates = scene.templates_;
    for (ObjectId id : roots)
        if (SceneObject* o = object(id)) markDying(*o);
    for (ObjectId id : templates)
        if (SceneObject* o = object(id)) markDying(*o);
    // The order matters: the hooks have run while the whole tree was intact, the run lists and
    // tree links are cleared while the objects can still be read, and only then is memory
    // released.
    compactRunLists();
    unlinkDying();
    for (SceneObject* o : dyingObjects_) freeObject(*o);
    dyingObjects_.clear();
    dying_.clear();
    if (active_ == &scene) active_ = nullptr;
    std::erase_if(scenes_, [&](const std::unique_ptr<Scene>& s) { return s.get() == &scene; });
}

// ---------------------------------------------------------------- creating and copying

SceneObject& World::createObject(std::string name, Scene* scene, SceneObject* parent,
                                 bool asTemplate) {
    ENGINE_ASSERT_THREAD(owner_.current(), "the main thread");
    // The scene is the one given, else the parent's, else the active one; with none of these a new
    // scene is made to hold the object.
    if (!scene) scene = parent ? parent->scene_ : active_;
    if (!scene) scene = &createScene("untitled", -1);
    const ObjectId id = allocObject();
    ObjectSlot& slot = objects_[id.index];
    slot.object = std::make_unique<SceneObject>(*this, id, std::move(name));
    SceneObject& o = *slot.object;
    o.scene_ = scene;
    // A child of a template is a template too, which keeps the whole subtree out of the active
    // state and its hooks from running.
    o.template_ = asTemplate || (parent && parent->template_);
    ++liveObjects_;
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
    } else if (o.template_) {
        scene->templates_.push_back(id);
    } else {
        scene->roots_.push_back(id);
    }
    // The object has no components yet, so this only settles its active flag; componentAdded()
    // reads that flag to decide whether a new component is activated at once.
    refreshActive(o);
    return o;
}

namespace {
struct ClonePair {
    const Component* original;
    Component* copy;
};
}  // namespace

// Copies in phases: the whole tree with its components, then the fields, then fieldsApplied(),
// then placement, and activation last. A created hook therefore finds every copied component
// filled in and the root at its final position.
SceneObject& World::instantiate(const SceneObject& original, std::optional<glm::vec3> position,
                                std::optional<glm::quat> rotation, SceneObject* parent) {
    ENGINE_ASSERT_THREAD(owner_.current(), "the main thread");
    CopyContext context;
    std::vector<ClonePair> pairs;
    Scene* scene = parent ? parent->scene_ : active_;
    if (!scene) scene = original.scene_;

    // Build the copy dormant (inactive) so no hook sees a half-copied object.
    auto cloneTree = [&](auto& self, const SceneObject& from, SceneObject* into) -> SceneObject& {
        const ObjectId id = allocObject();
        ObjectSlot& slot = objects_[id.index];
        slot.object = std::make_unique<SceneObject>(*this, id, from.name_);
        SceneObject& o = *slot.object;
        ++liveObjects_;
        o.scene_ = scene;
        o.tag_ = from.tag_;
        o.layer_ = from.layer_;
        o.activeSelf_ = from.activeSelf_;
        o.transform_.setLocalPosition(from.transform_.localPosition());
        o.transform_.setLocalRotation(from.transform_.localRotation());
        o.transform_.setLocalScale(from.transform_.localScale());
        if (into) {
            o.parent_ = into;
            into->children_.push_back(&o);
        }
        // Old ids are mapped to new ones for the field copiers. The fields are copied only after
        // the whole tree exists, so a field that refers to a later sibling already has its entry.
        context.objects[from.id_] = id;
        for (const auto& c : from.components_) {
            if (c->dying_) continue;
            std::unique_ptr<Component> copy = c->type().create();
            copy->object_ = &o;
            copy->enabled_ = c->enabled_;
            Component& added = *o.components_.emplace_back(std::move(copy));
            // Gives the component its id, which the next line records. No hook runs yet, because
            // the new object is not active until refreshActive() at the end.
            componentAdded(added);
            context.components[c->id_] = added.id_;
            pairs.push_back({c.get(), &added});
        }
        for (const SceneObject* child : from.children_)
            if (!child->destroyPending_) self(self, *child, &o);
        return o;
    };
    SceneObject& root = cloneTree(cloneTree, original, parent);
    // With a parent, cloneTree has already put the root in the parent's children, so it must not
    // be listed as a scene root as well.
    if (!parent) scene->roots_.push_back(root.id_);

    for (const ClonePair& p : pairs)
        for (const FieldInfo& f : p.original->type().fields)
            f.copy(static_cast<const Component*>(p.original), static_cast<Component*>(p.copy),
                   context);
    for (const ClonePair& p : pairs) p.copy->fieldsApplied();

    // These are world values worked out through the parent chain, so they can be set only once the
    // root is linked to its parent.
    if (position) root.transform_.setPosition(*position);
    if (rotation) root.transform_.setRotation(*rotation);
    refreshActive(root);
    return root;
}

// ---------------------------------------------------------------- destroying

void World::destroy(SceneObject& o, double delay) {
    ENGINE_ASSERT_THREAD(owner_.current(), "the main thread");
    // Marked at once so that instantiate() leaves this object out when it copies the parent,
    // though it stays in the tree until processDestroys(). A delayed destroy does not set the mark
    // until it is carried out.
    if (delay <= 0.0) o.destroyPending_ = true;
    // A due time of -1 lies before any game time, so the entry goes in the next processDestroys().
    // With a delay of 2 at time 3 it is 5.
    pendingDestroys_.push_back({o.id_, {}, delay <= 0.0 ? -1.0 : now() + delay});
}

void World::destroy(Component& c, double delay) {
    ENGINE_ASSERT_THREAD(owner_.current(), "the main thread");
    pendingDestroys_.push_back({{}, c.id_, delay <= 0.0 ? -1.0 : now() + delay});
}

void World::processDestroys(double gameTime) {
    ENGINE_ASSERT_THREAD(owner_.current(), "the main thread");
    std::vector<PendingDestroy> due;
    // Entries are taken out before any hook runs, because a destroyed or disabled hook may call
    // destroy() and grow pendingDestroys_. What it adds waits for the next call.
    std::erase_if(pendingDestroys_, [&](const PendingDestroy& p) {
        if (p.due > gameTime + kDueEpsilon) return false;
        due.push_back(p);
        return true;
    });
    if (due.empty()) return;
    for (const PendingDestroy& p : due) {
        // An entry carries either an object id or a component id, the other being empty. A target
        // that is already gone resolves to null and is skipped; one queued twice is stopped by the
        // dying_ test in markDying().
        if (SceneObject* o = object(p.object))
            markDying(*o);
        else if (Component* c = component(p.component))
            markDying(*c);
    }
    compactRunLists();
    unlinkDying();
    for (Component* c : dying_) {
        // A component destroyed on its own (not with its object) leaves its object's list now.
        SceneObject& owner = *c->object_;
        // Components that die with their object are released by freeObject(), so handling them
        // here too would free their slots twice.
        if (owner.dying_) continue;
        ComponentSlot& slot = components_[c->id_.index];
        slot.component = nullptr;
        // Raising the generation makes every id handed out for this component stale; a counter
        // that wraps to 0 goes on to 1.
        if (++slot.generation == 0) slot.generation = 1;
        freeComponents_.push_back(c->id_.index);
        std::erase_if(owner.components_,
                      [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    dying_.clear();
    // Objects are freed only after the loop above, which still reads each component's owner.
    for (SceneObject* o : dyingObjects_) freeObject(*o);
    dyingObjects_.clear();
}

// The hooks run before dying_ is set and before the scheduler is told, so a sequence or delayed
// call started from onDisabled or destroyed is dropped as well. A component that never got its
// created hook gets no destroyed hook either. The memory stays until the caller's later steps.
void World::markDying(Component& c) {
    if (c.dying_) return;
    deactivateComponent(c);
    if (c.createdCalled_) runHook(c, "destroyed", [&] { c.destroyed(); });
    c.dying_ = true;
    if (scheduler_) scheduler_->ownerGone(c.id_);
    dying_.push_back(&c);
}

void World::markDying(SceneObject& o) {
    if (o.dying_) return;
    // Set before any hook or recursion, so an object reached twice, once by itself and once
    // through its parent, is listed and handled once.
    o.dying_ = true;
    o.destroyPending_ = true;
    dyingObjects_.push_back(&o);
    // Switch the subtree off first (disabled hooks), then destroyed hooks, children first.
    if (o.activeInHierarchy_) {
        o.activeSelf_ = false;
        refreshActive(o);
    }
    // A copy, because a destroyed hook may change the child list during the walk.
    const std::vector<SceneObject*> children = o.children_;
    for (SceneObject* child : children) markDying(*child);
    for (auto& c : o.components_) markDying(*c);
}

// Takes dying objects out of the lists of surviving parents and of scenes. If three children of
// one parent die, the parent is collected three times, reduced to one by the sort and unique, and
// its list is swept once. The list of a dying parent is left alone, since it goes with the parent.
void World::unlinkDying() {
    // One pass over each list that lost objects, not one erase per object: erasing the roots of a
    // 100,000-object scene one at a time took seconds.
    std::vector<SceneObject*> parents;
    std::vector<Scene*> scenes;
    for (SceneObject* o : dyingObjects_) {
        if (o->parent_) {
            if (!o->parent_->dying_) parents.push_back(o->parent_);
        } else if (o->scene_) {
            scenes.push_back(o->scene_);
        }
    }
    auto unique = [](auto& v) {
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
    };
    unique(parents);
    unique(scenes);
    for (SceneObject* p : parents)
        std::erase_if(p->children_, [](const SceneObject* c) { return c->dying_; });
    auto gone = [this](ObjectId id) {
        const SceneObject* o = object(id);
        return !o || o->dying_;
    };
    for (Scene* s : scenes) {
        std::erase_if(s->roots_, gone);
        std::erase_if(s->templates_, gone);
    }
    // Cleared last, because the collecting loop above needs parent_ to tell children from roots.
    for (SceneObject* o : dyingObjects_) o->parent_ = nullptr;
}

// Appends without looking whether the id is already listed, so the object must not be in the list
// when this is called.
void World::reattachRoot(SceneObject& o) {
    (o.template_ ? o.scene_->templates_ : o.scene_->roots_).push_back(o.id_);
}

// The lists hold raw pointers, so this must come before the components are freed. It must not run
// inside an update pass, which counts its list once at the start and then goes by index.
void World::compactRunLists() {
    auto dead = [](Component* c) { return c == nullptr || c->dying_; };
    std::erase_if(updaters_, dead);
    std::erase_if(lateUpdaters_, dead);
    std::erase_if(fixedUpdaters_, dead);
}

void World::freeObject(SceneObject& o) {
    for (auto& c : o.components_) {
        ComponentSlot& slot = components_[c->id_.index];
        slot.component = nullptr;
        if (++slot.generation == 0) slot.generation = 1;
        freeComponents_.push_back(c->id_.index);
    }
    // Children are in the same destroy pass; only this object's slot goes here.
    const uint32_t index = o.id_.index;
    ObjectSlot& slot = objects_[index];
    if (++slot.generation == 0) slot.generation = 1;
    freeObjects_.push_back(index);
    --liveObjects_;
    slot.object.reset();
}

// ---------------------------------------------------------------- finding

namespace {
// Depth first, parent before children, and an inactive object hides its whole subtree. A match
// deep under the first root therefore wins over a second root of the same name.
SceneObject* findByName(SceneObject& o, std::string_view name) {
    if (!o.activeInHierarchy()) return nullptr;
    if (o.name() == name) return &o;
    for (SceneObject* child : o.children())
        if (SceneObject* hit = findByName(*child, name)) return hit;
    return nullptr;
}
void collectByTag(SceneObject& o, std::string_view tag, std::vector<SceneObject*>& out) {
    if (!o.activeInHierarchy()) return;
    if (o.tag() == tag) out.push_back(&o);
    for (SceneObject* child : o.children()) collectByTag(*child, tag, out);
}
void collectReceivers(const SceneObject& o, std::string_view handler,
                      std::vector<ComponentId>& out) {
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components())
        if (c->isActiveAndEnabled() && c->type().findHandler(handler)) out.push_back(c->id());
    for (const SceneObject* child : o.children()) collectReceivers(*child, handler, out);
}
}  // namespace

int World::broadcast(std::string_view handler, const Arg& arg) {
    ENGINE_ASSERT_THREAD(owner_.current(), "the main thread");
    if (!active_) return 0;
    // Ids first, then the calls: a receiver may show, hide or destroy what the walk would reach.
    std::vector<ComponentId> ids;
    for (ObjectId id : active_->roots_)
        if (const SceneObject* o = object(id)) collectReceivers(*o, handler, ids);
    int received = 0;
    // Each id is resolved and tested again, since an earlier receiver may have destroyed or
    // disabled this one. A call whose argument does not fit is not counted as received.
    for (ComponentId id : ids)
        if (Component* c = component(id); c && c->isActiveAndEnabled())
            received += callHandler(*c, handler, arg) ? 1 : 0;
    return received;
}

SceneObject* World::find(std::string_view nameOrPath) const {
    ENGINE_ASSERT_THREAD(owner_.current(), "the main thread");
    if (!active_) return nullptr;
    // A name with a slash, such as 'Enemies/Boss', is followed as a path from a root, while plain
    // 'Boss' is searched for at any depth. If the path leads to an inactive object the result is
    // null.
    if (nameOrPath.find('/') != std::string_view::npos) {
        SceneObject* o = findPath(*active_, nameOrPath);
        return o && o->activeInHierarchy() ? o : nullptr;
    }
    for (ObjectId id : active_->roots_)
        if (SceneObject* o = object(id))
            if (SceneObject* hit = findByName(*o, nameOrPath)) return hit;
    return nullptr;
}

SceneObject* World::findWithTag(std::string_view tag) const {
    ENGINE_ASSERT_THREAD(owner_.current(), "the main thread");
    auto all = findAllWithTag(tag);
    // The first in walk order: roots in list order, each parent before its children.
    return all.empty() ? nullptr : all.front();
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
    ENGINE_ASSERT_THREAD(owner_.current(), "the main thread");
    std::vector<SceneObject*> out;
    if (!active_) return out;
    for (ObjectId id : active_->roots_)
        if (SceneObject* o = object(id)) collectByTag(*o, tag, out);
    return out;
}

SceneObject* World::findPath(std::string_view path) const {
    return active_ ? findPath(*active_, path) : nullptr;
}

// Unlike a search by name this also finds inactive objects. For 'template:Enemy/Gun' the prefix
// selects the template list, head becomes 'Enemy', and 'Gun' is passed to findChild(). When a root
// of that name has no such child, later roots with the same name are tried.
SceneObject* World::findPath(const Scene& scene, std::string_view path) const {
    ENGINE_ASSERT_THREAD(owner_.current(), "the main thread");
    constexpr std::string_view kTemplate = "template:";
    const bool isTemplate = path.starts_with(kTemplate);
    if (isTemplate) path.remove_prefix(kTemplate.size());
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (ObjectId id : isTemplate ? scene.templates_ : scene.roots_) {
        SceneObject* o = object(id);
        if (!o || o->dying_ || o->name() != head) continue;
        if (slash == std::string_view::npos) return o;
        if (SceneObject* hit = o->findChild(path.substr(slash + 1))) return hit;
    }
    return nullptr;
}

// ---------------------------------------------------------------- per-frame passes

template <class Fn>
void World::runHook(Component& c, const char* hook, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::error(std::string(hook) + " of " + c.type().name + " on '" + c.object_->path() +
                   "' failed: " + e.what());
    }
}

bool World::listensFor(const SceneObject& object, PhysicsEvent kind) const {
    for (const auto& c : object.components_) {
        if (!c->running_ || c->dying_) continue;
        if (kind == PhysicsEvent::ContactStay ? c->type().hasContactStay
                                              : c->type().hasTriggerHooks)
            return true;
    }
    return false;
}

void World::sendPhysicsEvent(SceneObject& object, PhysicsEvent kind, const TriggerEvent& event) {
    // By index: a handler may add components to the object.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        // The component is held by unique_ptr, so this reference stays valid when a handler makes
        // the list grow.
        Component& c = *object.components_[i];
        if (!c.running_ || c.dying_) continue;
        const TypeInfo& type = c.type();
        if (kind == PhysicsEvent::ContactStay ? !type.hasContactStay : !type.hasTriggerHooks)
            continue;
        // Switched on during this fixed step (a weapon's hit volume shown by an attack), it has
        // not started yet: it starts now, so its first event finds it set up as a start sets it.
        if (!c.started_) {
            // Set before the hook, so the entry this component still has in pendingStarts_ is
            // skipped by runStarts().
            c.started_ = true;
            runHook(c, "started", [&] { c.started(); });
            if (!c.running_ || c.dying_ || !object.activeInHierarchy_) continue;
        }
        switch (kind) {
            case PhysicsEvent::TriggerEnter:
                runHook(c, "triggerEnter", [&] { c.triggerEnter(event); });
                break;
            case PhysicsEvent::TriggerExit:
                runHook(c, "triggerExit", [&] { c.triggerExit(event); });
                break;
            case PhysicsEvent::ContactStay:
                runHook(c, "contactStay", [&] { c.contactStay(event); });
                break;
        }
        // A handler has switched the object off, so its remaining components get no event.
        if (!object.activeInHierarchy_) break;
    }
}

void World::runStarts() {
    ENGINE_ASSERT_THREAD(owner_.current(), "the main thread");
    // Starts queued by these starts run at the next call (before update or the next frame).
    std::vector<ComponentId> batch;
    batch.swap(pendingStarts_);
    for (ComponentId id : batch) {
        Component* c = component(id);
        if (!c) continue;
        // Cleared before the checks below, so a component skipped because it is switched off can
        // be queued again by activateComponent().
        c->startQueued_ = false;
        if (c->started_ || c->dying_) continue;
        if (!c->running_) continue;  // switched off again before it started: queued on next enable
        c->started_ = true;
        runHook(*c, "started", [&] { c->started(); });
    }
}

void World::runFixedUpdate() {
    ENGINE_ASSERT_THREAD(owner_.current(), "the main thread");
    // Components activated by a hook are appended behind n and wait for the next pass. The walk
    // goes by index because such an append may move the list's storage.
    const size_t n = fixedUpdaters_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = fixedUpdaters_[i];
        if (c->running_ && c->started_) runHook(*c, "fixedUpdate", [&] { c->fixedUpdate(); });
    }
}

void World::runUpdate() {
    ENGINE_ASSERT_THREAD(owner_.current(), "the main thread");
    const size_t n = updaters_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updaters_[i];
        // Disabled components stay in the list and are passed over here. started_ holds back those
        // whose start is still queued, so no update comes before the started hook.
        if (c->running_ && c->started_) runHook(*c, "update", [&] { c->update(); });
    }
}

void World::runLateUpdate() {
    ENGINE_ASSERT_THREAD(owner_.current(), "the main thread");
    const size_t n = lateUpdaters_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = lateUpdaters_[i];
        // A component first enabled during update is skipped here too unless runStarts() has been
        // called in between.
        if (c->running_ && c->started_) runHook(*c, "lateUpdate", [&] { c->lateUpdate(); });
    }
}

// ---------------------------------------------------------------- lifecycle dispatch

bool World::shouldBeActive(const SceneObject& o) const {
    if (o.template_ || !o.scene_ || !o.scene_->live_ || !o.activeSelf_) return false;
    // Looks at the parent's stored flag rather than the whole chain, so a parent has to be
    // refreshed before its children.
    return o.parent_ ? o.parent_->activeInHierarchy_ : true;
}

void World::refreshActive(SceneObject& o) {
    const bool active = shouldBeActive(o);
    // An unchanged flag ends the walk: the children depend only on this flag and their own state,
    // so nothing below can differ.
    if (active == o.activeInHierarchy_) {
        return;
    }
    o.activeInHierarchy_ = active;
    // Index loops: a hook may add components or children while we walk.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.dying_) continue;
        if (active)
            activateComponent(c);
        else
            deactivateComponent(c);
        // For example, if the first component's created hook switches the object off, the nested
        // refreshActive() has already dealt with the components and children. Going on here would
        // activate the second component on an inactive object.
        if (o.activeInHierarchy_ != active) return;  // a hook switched the object again
    }
    for (size_t i = 0; i < o.children_.size(); ++i) refreshActive(*o.children_[i]);
}

// Needs object_ to be set already. The id is assigned before activation because the hooks, and the
// start queue, may use it.
void World::componentAdded(Component& c) {
    uint32_t index;
    if (!freeComponents_.empty()) {
        index = freeComponents_.back();
        freeComponents_.pop_back();
    } else {
        index = static_cast<uint32_t>(components_.size());
        components_.emplace_back();
    }
    components_[index].component = &c;
    c.id_.index = index;
    c.id_.generation = components_[index].generation;
    if (c.object_->activeInHierarchy_) activateComponent(c);
}

void World::componentEnabledChanged(Component& c) {
    // On an inactive object nothing is done now; enabled_ is read when the object becomes active.
    if (!c.object_->activeInHierarchy_ || c.dying_) return;
    if (c.enabled_)
        activateComponent(c);
    else
        deactivateComponent(c);
}

void World::activateComponent(Component& c) {
    // Runs once in a component's life, even when it is disabled: it then gets created and its
    // place in the run lists, but no onEnabled and no start. Later activations skip this block, so
    // the lists hold no duplicates.
    if (!c.createdCalled_) {
        c.createdCalled_ = true;
        const TypeInfo& t = c.type();
        if (t.hasUpdate) updaters_.push_back(&c);
        if (t.hasLateUpdate) lateUpdaters_.push_back(&c);
        if (t.hasFixedUpdate) fixedUpdaters_.push_back(&c);
        runHook(c, "created", [&] { c.created(); });
        // The created hook may have switched the object off, in which case enabling must wait for
        // the next activation.
        if (!c.object_->activeInHierarchy_ || c.dying_) return;
    }
    if (c.enabled_ && !c.running_) {
        c.running_ = true;
        runHook(c, "onEnabled", [&] { c.onEnabled(); });
        // startQueued_ keeps a component that is switched off and on again before its start from
        // being queued twice.
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            pendingStarts_.push_back(c.id_);
        }
    }
}

void World::deactivateComponent(Component& c) {
    if (!c.running_) return;
    // Cleared before the hook, so a nested call returns at the test above. started_ is kept, so
    // enabling the component again runs onEnabled but not started.
    c.running_ = false;
    runHook(c, "onDisabled", [&] { c.onDisabled(); });
}

}  // namespace engine
