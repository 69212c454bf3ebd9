#pragma once
// The part of a play scene's HUD that says what is going on: the enemies left to kill (the level's
// total less the deaths so far), the mission's goal line (eliminate; rescue with the hostages
// brought to a rescue zone; defuse with the bombs and their countdown), the player's health where
// the player has no bar of its own (the melee character), the level's opening banner worded for
// the mission and put away while a panel (pause, game over, cleared) is over the play, and the
// mission's own widgets (the timer panel and its links) dimmed and out of reach under such a panel.
#include <string>
#include <vector>

#include "level/BombDisposal.h"
#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace level {

enum class MissionGoal { Eliminate, Rescue, Defuse };

class MissionHud : public engine::Component {
    COMPONENT(MissionHud)
public:
    MissionGoal goalKind = MissionGoal::Eliminate;
    std::string goalText = "ELIMINATE ALL ENEMIES";
    std::string goalTextMany = "DEFUSE THE BOMBS";  // Defuse, with more than one bomb
    engine::Ref<engine::Text> goal;
    engine::Ref<engine::Text> enemiesLeft;
    engine::ObjectRef lines;          // the two lines' backing, put away under a panel
    engine::Ref<BombDisposal> bombs;  // Defuse: the mission whose bombs the line counts
    engine::ObjectRef health;         // a bar shown only for a player without its own
    engine::Ref<engine::Image> healthFill;
    engine::Ref<engine::Text> healthText;
    engine::Ref<engine::Text> banner;         // the opening banner's words, set to the goal's
    std::vector<engine::ObjectRef> banners;   // put away while a panel is over the play
    std::vector<engine::ObjectRef> overlays;  // the pause, game-over and cleared panels
    std::vector<engine::ObjectRef> dimmed;    // dimmed, and their buttons out of reach, under one
    float dimmedAlpha = 0.35f;

    // The enemies still to kill: never below 0 (a blast can take the count past the total).
    static int enemiesToKill();
    std::string goalLine() const;

protected:
    void started() override;
    void lateUpdate() override;

private:
    void showHealth();
    void yieldToPanels();
    bool covered() const;  // a panel is over the play
    bool dimmed_ = false;
    std::vector<engine::ObjectRef> hiddenBanners_;
};

}  // namespace level

template <>
struct engine::EnumNames<level::MissionGoal> {
    static constexpr std::array names{"Eliminate", "Rescue", "Defuse"};
};
