/*
 * Keeps a strip of tiles settled on the one nearest a centre marker. At the start the distance
 * lists are sized and PopulateCharacters fills characters, so they share the index of
 * m_Characters. Then update measures with Reposition and, while no drag is on, glides the panel
 * towards the chosen tile, enlarges that tile and shows its name. The choice still follows the
 * strip during a drag, but size and name change once it is over.
 */
#include "characters/CharacterSelector_2D_Drag.h"

#include <algorithm>
#include <cmath>

#include "platform/core/runtime.h"
#include "platform/reflect/describe.h"
#include "platform/ui/canvas.h"

namespace characters {

void CharacterSelector_2D_Drag::describe(engine::Describe<CharacterSelector_2D_Drag>& d) {
    d.field("m_ScrollPanel", &CharacterSelector_2D_Drag::m_ScrollPanel)
        .field("m_Characters", &CharacterSelector_2D_Drag::m_Characters)
        .field("m_Center", &CharacterSelector_2D_Drag::m_Center)
        .field("m_CharacterNameText", &CharacterSelector_2D_Drag::m_CharacterNameText)
        .field("distances", &CharacterSelector_2D_Drag::distances)
        .field("distReposition", &CharacterSelector_2D_Drag::distReposition)
        .field("isDragging", &CharacterSelector_2D_Drag::isDragging)
        .field("selectedCharacter", &CharacterSelector_2D_Drag::selectedCharacter)
        .field("imageLength", &CharacterSelector_2D_Drag::imageLength)
        .field("characters", &CharacterSelector_2D_Drag::characters)
        .handler("StartDrag", &CharacterSelector_2D_Drag::StartDrag)
        .handler("Reposition", &CharacterSelector_2D_Drag::Reposition)
        .handler("RepositionToCharacter", &CharacterSelector_2D_Drag::RepositionToCharacter)
        .handler("AdjustSelectedImageSize", &CharacterSelector_2D_Drag::AdjustSelectedImageSize)
        .handler("PopulateCharacters", &CharacterSelector_2D_Drag::PopulateCharacters)
        .handler("EndDrag", &CharacterSelector_2D_Drag::EndDrag)
        .handler("SelectCurrentCharacter", &CharacterSelector_2D_Drag::SelectCurrentCharacter);
}
DEFINE_COMPONENT(CharacterSelector_2D_Drag)

namespace {
// The centre of a UI element along x, in its canvas's units: where it is drawn now.
float centreX(const engine::SceneObject& o) {
    engine::Rect r;
    return engine::uiRectOf(o, r) ? r.center().x : 0.0f;
}
}  // namespace

void CharacterSelector_2D_Drag::started() {
    imageLength = static_cast<int>(m_Characters.size());
    distances.assign(static_cast<size_t>(imageLength), 0.0f);
    distReposition.assign(static_cast<size_t>(imageLength), 0.0f);
    PopulateCharacters();
}

void CharacterSelector_2D_Drag::PopulateCharacters() {
    for (const engine::ObjectRef& tile : m_Characters) {
        SelectableCharacter* s = tile ? tile->getComponent<SelectableCharacter>() : nullptr;
        // A tile without a SelectableCharacter still adds an empty entry; skipping it would shift
        // the later characters away from their tiles.
        characters.emplace_back(s);
        if (s) s->LoadCharacter();
    }
}

SelectableCharacter* CharacterSelector_2D_Drag::chosen() const {
    if (selectedCharacter < 0 || selectedCharacter >= static_cast<int>(characters.size()))
        return nullptr;
    return characters[static_cast<size_t>(selectedCharacter)].get();
}

void CharacterSelector_2D_Drag::Reposition() {
    const engine::RectTransform* centre = m_Center.get();
    if (!centre || m_Characters.empty()) return;
    const float markerX = centreX(centre->object());
    for (size_t i = 0; i < m_Characters.size(); ++i) {
        const engine::SceneObject* tile = m_Characters[i].get();
        // A missing tile gets an infinite distance, so one that exists wins over it. If all are
        // missing the last index is chosen, and update stops at the empty tile.
        distReposition[i] = tile ? markerX - centreX(*tile) : INFINITY;
        distances[i] = std::abs(distReposition[i]);
    }
    // The minimum is copied from the list itself, so the exact comparison below is sure to find
    // it. The empty test above matters, as an empty range has no element to read.
    const float nearest = *std::min_element(distances.begin(), distances.end());
    // On a tie the highest index wins.
    for (size_t i = 0; i < distances.size(); ++i)
        if (distances[i] == nearest) selectedCharacter = static_cast<int>(i);
}

void CharacterSelector_2D_Drag::RepositionToCharacter(float position) {
    engine::RectTransform* panel = m_ScrollPanel.get();
    if (!panel) return;
    // Covers a share of the remaining way, so the glide slows as it nears. With a deltaTime of
    // 0.02 the share is 0.1, and a panel at 0 heading for -300 goes to -30, then -57. The clamp
    // stops a long frame from overshooting.
    const float f = std::clamp(5.0f * runtime().clock().deltaTime(), 0.0f, 1.0f);
    panel->anchoredPosition.x += (position - panel->anchoredPosition.x) * f;
}

void CharacterSelector_2D_Drag::AdjustSelectedImageSize() {
    // The tiles go back to normal size first, so the previous choice shrinks without having to be
    // remembered.
    for (const engine::ObjectRef& tile : m_Characters)
        if (engine::SceneObject* t = tile.get()) t->transform().setLocalScale({1.0f, 1.0f, 1.0f});
    if (selectedCharacter >= 0 && selectedCharacter < static_cast<int>(m_Characters.size()))
        if (engine::SceneObject* t = m_Characters[static_cast<size_t>(selectedCharacter)].get())
            t->transform().setLocalScale({2.0f, 2.0f, 1.0f});
}

void CharacterSelector_2D_Drag::update() {
    Reposition();
    if (isDragging || selectedCharacter < 0 ||
        selectedCharacter >= static_cast<int>(m_Characters.size()))
        return;
    engine::SceneObject* tile = m_Characters[static_cast<size_t>(selectedCharacter)].get();
    if (!tile) return;
    const auto* rect = tile->getComponent<engine::RectTransform>();
    // The panel goes to the opposite of the tile's own offset: a tile at x 300 asks for -300.
    RepositionToCharacter(-(rect ? rect->anchoredPosition.x : 0.0f));
    AdjustSelectedImageSize();
    if (const SelectableCharacter* s = chosen())
        if (engine::Text* t = m_CharacterNameText.get()) t->text = s->m_CharacterName;
}

void CharacterSelector_2D_Drag::SelectCurrentCharacter() {
    SelectableCharacter* s = chosen();
    // An index out of range or a tile without a character ends here, and nothing is bought.
    if (!s) return;
    s->BuyCharacter();
    if (engine::Text* t = m_CharacterNameText.get()) t->text = s->m_CharacterName;
}

}  // namespace characters
