/*
 * Loads, saves and shows one tile's unlock flag in the preference store. LoadCharacter has to run
 * before the other handlers, because it fills in the image reference and the store key that they
 * work with. After that the flag passes between store and field, and CheckLockedState turns the
 * field into a tint.
 */
#include "characters/SelectableCharacter.h"

#include "platform/core/runtime.h"
#include "platform/reflect/describe.h"
#include "platform/store/pref_store.h"
#include "state/keys.h"

namespace characters {

void SelectableCharacter::describe(engine::Describe<SelectableCharacter>& d) {
    d.field("m_CharacterName", &SelectableCharacter::m_CharacterName)
        .field("unlockedColor", &SelectableCharacter::unlockedColor)
        .field("lockedColor", &SelectableCharacter::lockedColor)
        .field("unlockSaveState", &SelectableCharacter::unlockSaveState)
        .field("isUnlocked", &SelectableCharacter::isUnlocked)
        .field("characterImage", &SelectableCharacter::characterImage)
        .handler("LoadCharacter", &SelectableCharacter::LoadCharacter)
        .handler("BuyCharacter", &SelectableCharacter::BuyCharacter)
        .handler("LoadLockState", &SelectableCharacter::LoadLockState)
        .handler("CheckLockedState", &SelectableCharacter::CheckLockedState)
        .handler("SaveLockState", &SelectableCharacter::SaveLockState);
}
DEFINE_COMPONENT(SelectableCharacter)

namespace {
engine::PrefStore& prefs() {
    return engine::subsystem<engine::PrefStore>();
}
}  // namespace

void SelectableCharacter::LoadCharacter() {
    characterImage = engine::Ref<engine::Image>(getComponent<engine::Image>());
    unlockSaveState = keys::unlockKey(m_CharacterName);
    LoadLockState();
    CheckLockedState();
}

void SelectableCharacter::LoadLockState() {
    // With nothing saved under the key, the flag keeps the value the scene gave it, so a tile can
    // start out unlocked.
    if (prefs().hasKey(unlockSaveState)) isUnlocked = prefs().getInt(unlockSaveState);
}

void SelectableCharacter::CheckLockedState() {
    // Any value other than 0 counts as unlocked. A tile without an image keeps its flag and is
    // just not tinted.
    if (engine::Image* image = characterImage.get())
        image->color = isUnlocked != 0 ? unlockedColor : lockedColor;
}

void SelectableCharacter::SaveLockState() {
    prefs().setInt(unlockSaveState, isUnlocked);
    prefs().save();
}

// Checks no price and takes no money; it sets the flag, saves it and retints at once.
void SelectableCharacter::BuyCharacter() {
    isUnlocked = 1;
    prefs().setInt(unlockSaveState, 1);
    prefs().save();
    CheckLockedState();
}

}  // namespace characters
