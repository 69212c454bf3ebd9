/*
 * Hands out ready-made copies of prefabs by slot number and takes them back. live_ holds one list
 * of copies per slot and has to be filled before a slot is looked up, which is why both started
 * and Spawn call warmUp. Spawn picks a hidden copy, resets its place and scale and shows it;
 * RecycleObject hides it again. RecycleAfter notes a due time in timed_, which update works
 * through, and handing out or returning a copy first drops its pending timer.
 */
#include "platform/fps/object_pool.h"

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/reflect/describe.h"

namespace engine {

void PoolSlot::describe(Describe<PoolSlot>& d) {
    // Each copy is made at start: a pool far beyond what any effect keeps alive at once would
    // hold the scene's start for good.
    d.field("prefab", &PoolSlot::prefab).field("count", &PoolSlot::count).range(0, 10000);
}

void ObjectPool::describe(Describe<ObjectPool>& d) {
    d.field("slots", &ObjectPool::slots);
}
DEFINE_COMPONENT(ObjectPool)

void ObjectPool::started() {
    warmUp();
}

void ObjectPool::warmUp() {
    if (warm()) return;
    // The lists must exist before the first make, which indexes live_ by slot.
    live_.assign(slots.size(), {});
    size_t total = 0;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i].prefab) {
            Log::warning("object pool on '" + object().path() + "': slot " + std::to_string(i + 1) +
                         " has no prefab");
            // The slot keeps an empty list, so the numbers of the slots after it do not shift and
            // Spawn on it returns null.
            continue;
        }
        live_[i].objects.reserve(static_cast<size_t>(std::max(1, slots[i].count)));
        // A count of 0 or less still makes one copy, so a slot with a prefab has something to hand
        // out.
        for (int k = 0; k < std::max(1, slots[i].count); ++k) make(static_cast<int>(i + 1));
        total += live_[i].objects.size();
    }
    timed_.reserve(total);
}

SceneObject* ObjectPool::make(int slot) {
    SceneObject* prefab = slots[static_cast<size_t>(slot - 1)].prefab.get();
    if (!prefab) return nullptr;
    SceneObject& copy = runtime().world().instantiate(*prefab, {}, {}, &object());
    copy.setActive(false);
    ++made_;
    live_[static_cast<size_t>(slot - 1)].objects.push_back(&copy);
    return &copy;
}

void ObjectPool::cancelTimer(const SceneObject& o) {
    // The last entry fills the gap, so timed_ is in no particular order. Stopping at the first
    // match is enough, because RecycleAfter cancels before it adds and an object has one timer at
    // most.
    for (size_t i = 0; i < timed_.size(); ++i)
        if (timed_[i].object.get() == &o) {
            timed_[i] = timed_.back();
            timed_.pop_back();
            return;
        }
}

SceneObject* ObjectPool::Spawn(int slot, const glm::vec3& position, const glm::quat& rotation) {
    if (slot < 1 || static_cast<size_t>(slot) > slots.size()) return nullptr;
    warmUp();  // a spawn in the frame the pool was made, before it started
    Live& live = live_[static_cast<size_t>(slot - 1)];
    // Copies destroyed with what they were stuck to (a mark on a barrel that blew up) are made
    // again, so the slot keeps its size.
    for (ObjectRef& ref : live.objects)
        if (!ref) {
            SceneObject* prefab = slots[static_cast<size_t>(slot - 1)].prefab.get();
            if (!prefab) break;
            SceneObject& copy = runtime().world().instantiate(*prefab, {}, {}, &object());
            copy.setActive(false);
            ++made_;
            ref = &copy;
        }
    if (live.objects.empty()) return nullptr;
    SceneObject* chosen = nullptr;
    const size_t n = live.objects.size();
    // Searches in a ring from next: with 4 copies and next at 2 it looks at 2, 3, 0, 1. If 3 is
    // the first free one, next becomes 0.
    for (size_t k = 0; k < n && !chosen; ++k) {
        SceneObject* o = live.objects[(live.next + k) % n].get();
        if (o && !o->activeSelf() && !o->destroyPending()) {
            chosen = o;
            live.next = (live.next + k + 1) % n;
        }
    }
    if (!chosen) {  // all out: take back the oldest
        chosen = live.objects[live.next].get();
        live.next = (live.next + 1) % n;
        if (!chosen) return nullptr;
    }
    // A timer left from the last use would otherwise hide the object in the middle of its new one.
    cancelTimer(*chosen);
    chosen->setActive(false);  // an object taken back while out restarts its components
    chosen->setParent(nullptr, false);
    chosen->transform().setPosition(position);
    chosen->transform().setRotation(rotation);
    if (SceneObject* prefab = slots[static_cast<size_t>(slot - 1)].prefab.get())
        chosen->transform().setLocalScale(prefab->transform().localScale());
    chosen->setActive(true);
    return chosen;
}

void ObjectPool::RecycleObject(int slot, SceneObject& o) {
    // The timer goes and the object is hidden before the slot is checked, so a wrong slot number
    // still takes it out of the scene.
    cancelTimer(o);
    o.setActive(false);
    if (slot < 1 || static_cast<size_t>(slot) > live_.size()) return;
    for (const ObjectRef& ref : live_[static_cast<size_t>(slot - 1)].objects)
        if (ref.get() == &o) {
            o.setParent(&object(), true);
            return;
        }
}

void ObjectPool::RecycleAfter(int slot, SceneObject& o, float seconds) {
    cancelTimer(o);
    timed_.push_back({&o, slot, runtime().clock().time() + seconds});
}

void ObjectPool::update() {
    const double now = runtime().clock().time();
    for (size_t i = 0; i < timed_.size();) {
        if (timed_[i].due > now) {
            ++i;
            continue;
        }
        // Copied out and removed first, because RecycleObject calls cancelTimer, which changes
        // timed_ too. i stays put, since the last entry has moved into this place.
        const Timed t = timed_[i];
        timed_[i] = timed_.back();
        timed_.pop_back();
        if (SceneObject* o = t.object.get()) RecycleObject(t.slot, *o);
    }
}

}  // namespace engine
