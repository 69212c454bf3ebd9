#pragma once
// A toggle that opens and closes the character carousel and, while it is closed, spins a preview
// model wearing the chosen character's look.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/text.h"

namespace characters {

class CharacterSelectionController;

class ExampleOpenSelector : public engine::Component {
    COMPONENT(ExampleOpenSelector)
public:
    engine::ObjectRef m_CharacterSelector;
    engine::ObjectRef m_SelectedCharacter;
    engine::Ref<CharacterSelectionController> m_SelectionController;
    engine::Ref<engine::Text> m_ToggleText;
    engine::ObjectRef m_SelectButton;
    bool showSelector = true;
    int savedIndex = 0;
    std::string savedIndexKey = "SelectedIndex";

    void ToggleView();
    void GetSelectedCharacter();

protected:
    void started() override;
    void update() override;

private:
    // The preview takes the character's meshes and materials: its own parts are replaced by
    // copies of the character's.
    void wearLookOf(const engine::SceneObject* character);
};

}  // namespace characters
