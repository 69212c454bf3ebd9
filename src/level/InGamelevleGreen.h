#pragma once
// The level controller of a play scene: starts the level, shows the level number and the coin
// balance, decides when the level is won (death_counter reaches or passes totalEnemies) or lost
// (the player's health at 0 or below), and carries out the pause, game-over and cleared panels'
// buttons. The next level is played on in the same scene.
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/npc/player_health.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace level {

class InGamelevleGreen : public engine::Component {
    COMPONENT(InGamelevleGreen)
public:
    // Enemy deaths that clear the level being played; outlives the scene.
    static int totalEnemies;
    // The level is paused or over: no clear check while true.
    static bool isGameStopped;

    engine::Ref<engine::PlayerHealth> palyerh;
    std::vector<engine::ObjectRef> clearedObjects;
    std::vector<engine::ObjectRef> clearedObjectsoff;
    std::vector<engine::ObjectRef> PauseObjects;
    engine::ObjectRef Dialog_Over;
    std::vector<engine::ObjectRef> Dialog_Oversoff;
    engine::ObjectRef Dialog_Cleared;
    engine::ObjectRef LoadingObject;
    engine::Ref<engine::Image> ProgressBar;
    engine::Ref<engine::Text> progressTextl;
    engine::Ref<engine::Text> coinz;
    engine::Ref<engine::Text> Level_no;
    bool gameOverAdAsked = false;
    engine::Ref<engine::AudioSource> audioS;
    std::shared_ptr<engine::AudioClip> ButtonClip;

    // Buttons of the pause, game-over and cleared panels.
    void Pause_button();
    void Resume_Pause();
    void Restrat_levelMode();
    void Next_LevelMode();
    void Menu();
    // The cleared panel, run by name 2 seconds after a clear is detected.
    void DelayGameCleare();
    void PlayClick();
    // The app went out of the player's sight or came back (the engine tells every component).
    void OnApplicationPause(bool paused);

    // A mission of the scene (a bomb still ticking) keeps the cleared panel waiting while it
    // holds: a clear found meanwhile shows its panel as soon as the hold is let go.
    void holdClear(bool held);
    // The mission is lost by something other than the player's health (a bomb went off): the
    // level ends as at the player's death, from this frame on.
    void MissionFailed();

protected:
    void started() override;
    void update() override;

private:
    void advanceLevel();
    void showLevelNumber(int level);
    void gameOver();

    bool clearHeld_ = false;
    bool clearWaiting_ = false;
    bool missionFailed_ = false;
};

}  // namespace level
