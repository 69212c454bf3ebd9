/*
 * Turns the stored pick into a character standing in the scene. The choice falls back to index 0
 * whenever the pick cannot be used, so a non-empty list always yields a valid index.
 */
#include "player/PlayedCharacter.h"

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/reflect/describe.h"
#include "platform/store/pref_store.h"
#include "state/keys.h"

namespace player {

void PlayedCharacter::describe(engine::Describe<PlayedCharacter>& d) {
    d.field("characters", &PlayedCharacter::characters)
        .field("lockKeys", &PlayedCharacter::lockKeys)
        .field("pickedKey", &PlayedCharacter::pickedKey)
        .field("follower", &PlayedCharacter::follower)
        .field("spawned", &PlayedCharacter::spawned);
}
DEFINE_COMPONENT(PlayedCharacter)

PlayedCharacter::PlayedCharacter() : pickedKey(keys::Player.name) {}

int PlayedCharacter::chosenIndex() const {
    const engine::PrefStore& store = subsystem<engine::PrefStore>();
    // A stored pick of 5 with three characters is out of range and gives 0.
    const int picked = store.getInt(pickedKey, 0);
    if (picked < 0 || picked >= static_cast<int>(characters.size())) return 0;
    // Picked but not (or no longer) bought: a reset of the shop's purchases leaves the pick behind.
    if (picked < static_cast<int>(lockKeys.size()) &&
        store.getInt(lockKeys[static_cast<size_t>(picked)], 0) < 1)
        return 0;
    return picked;
}

// Placing the copy here rather than in started() lets MyCamera::started() measure its offset from
// the copy. An empty template slot leaves `spawned` empty and the camera's target unchanged.
void PlayedCharacter::created() {
    if (characters.empty()) {
        engine::Log::error("played character on '" + object().path() +
                           "' has no characters to place");
        return;
    }
    const int index = chosenIndex();
    const engine::SceneObject* original = characters[static_cast<size_t>(index)].get();
    if (!original) return;
    engine::SceneObject& copy =
        runtime().world().instantiate(*original, transform().position(), transform().rotation());
    spawned = engine::ObjectRef(&copy);
    if (MyCamera* camera = follower.get()) camera->target = spawned;
}

}  // namespace player
