#pragma once
// An object that only makes sense where the game can close itself (a QUIT button, its dialog):
// it hides itself where the app cannot quit (a web page, which would be left showing a stopped
// game).
#include "platform/core/component.h"

namespace engine {

class QuitOnly : public Component {
    COMPONENT(QuitOnly)

protected:
    void created() override;
};

}  // namespace engine
