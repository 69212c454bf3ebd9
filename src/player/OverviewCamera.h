#pragma once
// A map's overview: a camera high above the player, kept at one distance and in one direction from
// it (ConstantDistance on the same object), so it slides along as the player moves and never turns
// with the player's view. MAP (or the M key) puts the overview on the screen and takes it off
// again; the play goes on below it.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/render_components.h"
#include "platform/ui/text.h"

namespace player {

class OverviewCamera : public engine::Component {
    COMPONENT(OverviewCamera)
public:
    engine::Ref<engine::Camera> view;  // above every other camera while shown; off otherwise
    engine::Ref<engine::Text> label;
    std::string showText = "MAP";
    std::string hideText = "VIEW";

    void Toggle();
    void Show(bool shown);
    bool shown() const;

protected:
    void started() override;
    void update() override;
};

}  // namespace player
