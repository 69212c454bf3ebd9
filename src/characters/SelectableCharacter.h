#pragma once
// The lock state of one character tile of the drag strip: an unlock flag saved under the
// character's name followed by "_unlock", shown by tinting the tile's image.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/color.h"
#include "platform/ui/image.h"

namespace characters {

class SelectableCharacter : public engine::Component {
    COMPONENT(SelectableCharacter)
public:
    std::string m_CharacterName;
    engine::Color unlockedColor{1, 1, 1, 1};
    engine::Color lockedColor{0, 0, 0, 1};
    std::string unlockSaveState;
    int isUnlocked = 0;
    engine::Ref<engine::Image> characterImage;

    void LoadCharacter();
    void BuyCharacter();
    void LoadLockState();
    void CheckLockedState();
    void SaveLockState();
};

}  // namespace characters
