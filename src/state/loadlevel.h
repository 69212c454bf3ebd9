#pragma once
// Moves straight on to the scene at build index 7 as soon as its scene starts.
#include "platform/core/component.h"

namespace state {

class loadlevel : public engine::Component {
    COMPONENT(loadlevel)
public:
    static constexpr int kNextBuildIndex = 7;

protected:
    void started() override;
};

}  // namespace state
