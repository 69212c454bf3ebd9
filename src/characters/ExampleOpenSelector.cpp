/*
 * Switches between the open carousel and a spinning preview. At the start it closes the selector
 * through ToggleView, reads the saved index and dresses the preview as that character with
 * wearLookOf. Later ToggleView changes what is shown and the button text, while update turns the
 * preview as long as the selector is closed. Closing does not change the preview's look;
 * GetSelectedCharacter does that, from the carousel's current choice.
 */
#include "characters/ExampleOpenSelector.h"

#include <algorithm>

#include "characters/CharacterCarousel.h"
#include "game/common/ui.h"
#include "platform/animation/animation_player.h"
#include "platform/core/runtime.h"
#include "platform/reflect/describe.h"
#include "platform/render/render_components.h"
#include "platform/store/pref_store.h"

namespace characters {

using common::setShown;

void ExampleOpenSelector::describe(engine::Describe<ExampleOpenSelector>& d) {
    d.field("m_CharacterSelector", &ExampleOpenSelector::m_CharacterSelector)
        .field("m_SelectedCharacter", &ExampleOpenSelector::m_SelectedCharacter)
        .field("m_SelectionController", &ExampleOpenSelector::m_SelectionController)
        .field("m_ToggleText", &ExampleOpenSelector::m_ToggleText)
        .field("m_SelectButton", &ExampleOpenSelector::m_SelectButton)
        .field("showSelector", &ExampleOpenSelector::showSelector)
        .field("savedIndex", &ExampleOpenSelector::savedIndex)
        .field("savedIndexKey", &ExampleOpenSelector::savedIndexKey)
        .handler("ToggleView", &ExampleOpenSelector::ToggleView)
        .handler("GetSelectedCharacter", &ExampleOpenSelector::GetSelectedCharacter);
}
DEFINE_COMPONENT(ExampleOpenSelector)

void ExampleOpenSelector::started() {
    ToggleView();  // it starts open, so this closes it
    // The key has to be the one the carousel saves under, or the preview could show another
    // character than the row.
    savedIndex = subsystem<engine::PrefStore>().getInt(savedIndexKey, savedIndex);
    if (CharacterSelectionController* c = m_SelectionController.get()) {
        // As the carousel does, an index beyond a row that has since shrunk shows its nearest end.
        const int count = static_cast<int>(c->m_Characters.size());
        // The object is taken from the row by index because GetSelectedObject may have nothing to
        // give until the carousel has placed its characters. An empty row skips the clamp, whose
        // upper bound would be -1, and GetObjectAtIndex then returns null.
        wearLookOf(
            c->GetObjectAtIndex(count > 0 ? std::clamp(savedIndex, 0, count - 1) : savedIndex));
    }
}

void ExampleOpenSelector::ToggleView() {
    if (showSelector) {
        showSelector = false;
        setShown(m_CharacterSelector, false);
        if (engine::Text* t = m_ToggleText.get()) t->text = "Open";
        setShown(m_SelectButton, false);
    } else {
        showSelector = true;
        setShown(m_CharacterSelector, true);
        if (engine::Text* t = m_ToggleText.get()) t->text = "Close";
        setShown(m_SelectButton, true);
        // The row is laid out again from the carousel's savedIndex, so a scroll that was not saved
        // is undone on opening.
        if (CharacterSelectionController* c = m_SelectionController.get()) c->PlaceCharacters();
    }
}

void ExampleOpenSelector::update() {
    if (showSelector) return;
    if (engine::SceneObject* preview = m_SelectedCharacter.get())
        preview->transform().rotate({0.0f, 1.0f, 0.0f}, 50.0f * runtime().clock().deltaTime(),
                                    engine::Space::Self);
}

void ExampleOpenSelector::GetSelectedCharacter() {
    if (!m_SelectedCharacter) return;
    if (CharacterSelectionController* c = m_SelectionController.get())
        wearLookOf(c->GetSelectedObject());
}

void ExampleOpenSelector::wearLookOf(const engine::SceneObject* character) {
    engine::SceneObject* preview = m_SelectedCharacter.get();
    if (!preview || !character) return;
    auto* own = preview->getComponent<engine::MeshRenderer>();
    const auto* theirs = character->getComponent<engine::MeshRenderer>();
    if (own && theirs) {
        own->mesh = theirs->mesh;
        own->material() = theirs->sharedMaterial();
    }
    engine::World& world = runtime().world();
    // The old parts have to go, or the parts of several characters would pile up on the preview.
    for (engine::SceneObject* part : preview->children()) world.destroy(*part);
    for (const engine::SceneObject* part : character->children()) {
        engine::SceneObject& copy = world.instantiate(*part, std::nullopt, std::nullopt, preview);
        // The local pose is copied so that a part sits on the preview as it does on the character,
        // wherever the two stand.
        copy.transform().setLocalPosition(part->transform().localPosition());
        copy.transform().setLocalRotation(part->transform().localRotation());
        copy.transform().setLocalScale(part->transform().localScale());
    }
    // Its motion is part of its look: a preview with an animation player takes the character's
    // clips and plays what the character plays (its idle on the character screen).
    auto* ownMotion = preview->getComponent<engine::AnimationPlayer>();
    const auto* theirMotion = character->getComponent<engine::AnimationPlayer>();
    if (ownMotion && theirMotion) {
        ownMotion->clips = theirMotion->clips;
        // A character whose player has nothing current gives its playOnStart name instead; if that
        // is empty too, no clip is started.
        const std::string& playing =
            theirMotion->current().empty() ? theirMotion->playOnStart : theirMotion->current();
        if (!playing.empty()) ownMotion->Play(playing);
    }
}

}  // namespace characters
