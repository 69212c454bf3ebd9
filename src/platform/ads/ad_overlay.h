#pragma once
// The ads as a player sees them, over every canvas: the newest banner at the top, or a
// full-screen ad (its card, countdown, progress bar, close and skip buttons) over everything. Laid
// out as the ads' pointer handling lays them out (AdScreenLayout), painted through the renderer's
// Painter.
#include "platform/render/painter.h"

namespace engine {

class AdService;

class AdOverlay final : public ScreenOverlay {
public:
    explicit AdOverlay(const AdService& ads) : ads_(ads) {}
    void paint(Painter& painter, glm::vec2 screen) const override;

private:
    const AdService& ads_;
};

}  // namespace engine
