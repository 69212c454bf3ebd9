#pragma once
// Where a play scene's player stands: when the scene is made, it places a copy of the character the
// player picked in the character shop, if the shop sold it to them, else the first of the row
// (the starter, whose look every player has). The shop keeps the pick under "Player" and each
// character's lock state under its own key; the scene lists the characters' templates and those
// keys in the shop's order. The follow camera, if any, is aimed at the copy before it starts.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "player/FollowCameras.h"

namespace player {

class PlayedCharacter : public engine::Component {
    COMPONENT(PlayedCharacter)
public:
    std::vector<engine::ObjectRef> characters;  // templates, in the shop's order
    std::vector<std::string> lockKeys;          // the shop items' keys, in the same order
    std::string pickedKey;                      // the shop's key of the picked index
    engine::Ref<MyCamera> follower;
    engine::ObjectRef spawned;

    PlayedCharacter();
    // The index of the character that plays: the pick when it is bought, else 0.
    int chosenIndex() const;

protected:
    void created() override;
};

}  // namespace player
