#pragma once
// The training yard's choice of mover for the character the player picked: the third-person motor
// (the full one) or the simpler camera-relative mover (NewController). Each has a start that places
// the character on its own mover; the choice swaps which of the two stands in the yard, in the
// place and facing of the one it takes over from, with the follow camera behind it.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/text.h"
#include "player/PlayedCharacter.h"

namespace player {

class MoverChoice : public engine::Component {
    COMPONENT(MoverChoice)
public:
    engine::Ref<PlayedCharacter> motor;   // the start of the third-person walker
    engine::Ref<PlayedCharacter> simple;  // the start of the simpler mover (inactive at first)
    engine::Ref<MyCamera> follower;
    engine::Ref<engine::Text> label;
    std::string motorText = "MOVER: MOTOR";
    std::string simpleText = "MOVER: SIMPLE";

    bool simpleChosen() const { return simple_; }
    void Switch();

protected:
    void started() override;

private:
    bool simple_ = false;
};

}  // namespace player
