/*
 * Spends a count shared by all instances, one per update of each, on copies that take the position
 * and rotation of the chosen spawn.
 */
#include "level/SpawnerList.h"

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/reflect/describe.h"

namespace level {

int SpawnerList::amountThings = 0;

void SpawnerList::describe(engine::Describe<SpawnerList>& d) {
    d.field("spawns", &SpawnerList::spawns)
        .field("Bone", &SpawnerList::Bone)
        .shared("amountThings", &SpawnerList::amountThings);
}
DEFINE_COMPONENT(SpawnerList)

void SpawnerList::update() {
    if (amountThings <= 0 || spawns.empty()) return;
    engine::Runtime& e = runtime();
    const engine::SceneObject* bone = Bone.get();
    const engine::SceneObject* at =
        spawns[static_cast<size_t>(e.random().range(0, static_cast<int>(spawns.size())))].get();
    if (bone && at)
        e.world().instantiate(*bone, at->transform().position(), at->transform().rotation());
    // Falls even when the template or the chosen spawn is gone, so an empty link uses up its turn.
    amountThings -= 1;
}

}  // namespace level
