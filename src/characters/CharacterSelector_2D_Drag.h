#pragma once
// A flat character picker: a strip of tiles in a scroll panel dragged with a finger. The tile
// nearest the centre marker is the chosen one, shown at double size with its name; on release the
// strip glides until it is centred. The select button unlocks the chosen character.
#include <vector>

#include "characters/SelectableCharacter.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace characters {

class CharacterSelector_2D_Drag : public engine::Component {
    COMPONENT(CharacterSelector_2D_Drag)
public:
    engine::Ref<engine::RectTransform> m_ScrollPanel;
    std::vector<engine::ObjectRef> m_Characters;
    engine::Ref<engine::RectTransform> m_Center;
    engine::Ref<engine::Text> m_CharacterNameText;
    std::vector<float> distances;
    std::vector<float> distReposition;
    bool isDragging = false;
    int selectedCharacter = 0;
    int imageLength = 0;
    std::vector<engine::Ref<SelectableCharacter>> characters;

    void StartDrag() { isDragging = true; }
    void EndDrag() { isDragging = false; }
    int GetCurrentCharacter() const { return selectedCharacter; }
    void SelectCurrentCharacter();
    void Reposition();
    void RepositionToCharacter(float position);
    void AdjustSelectedImageSize();
    void PopulateCharacters();

protected:
    void started() override;
    void update() override;

private:
    SelectableCharacter* chosen() const;
};

}  // namespace characters
