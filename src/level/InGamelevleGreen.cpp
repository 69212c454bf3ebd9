/*
 * Runs a play scene's level from its start to a win or a loss. started() resets the kill count and
 * the stop flag and applies the stored sound setting; update() then polls the player's health and
 * the kill count. isGameStopped is the shared gate: pause, loss and a detected clear raise it,
 * while resume, restart and the next level lower it. A loss goes through gameOver(), a win through
 * a delayed DelayGameCleare() that a mission can hold back. The next level rewrites Level1's spawn
 * counters and the saved keys in place, whereas restart and menu load a scene.
 */
#include "level/InGamelevleGreen.h"

#include "game/common/ad_requests.h"
#include "game/common/ui.h"
#include "level/Level1.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/saturate.h"
#include "platform/core/scene_object.h"
#include "platform/npc/enemy_behaviour.h"
#include "platform/reflect/describe.h"
#include "platform/scene/scene_loader.h"
#include "state/AsynchronousLoad.h"
#include "state/keys.h"

namespace level {

using engine::EnemyBehaviour;

int InGamelevleGreen::totalEnemies = 0;
bool InGamelevleGreen::isGameStopped = false;

// update() invokes DelayGameCleare by its handler name, so the string registered here and the one
// in that call must change together.
void InGamelevleGreen::describe(engine::Describe<InGamelevleGreen>& d) {
    d.field("palyerh", &InGamelevleGreen::palyerh)
        .field("clearedObjects", &InGamelevleGreen::clearedObjects)
        .field("clearedObjectsoff", &InGamelevleGreen::clearedObjectsoff)
        .field("PauseObjects", &InGamelevleGreen::PauseObjects)
        .field("Dialog_Over", &InGamelevleGreen::Dialog_Over)
        .field("Dialog_Oversoff", &InGamelevleGreen::Dialog_Oversoff)
        .field("Dialog_Cleared", &InGamelevleGreen::Dialog_Cleared)
        .field("LoadingObject", &InGamelevleGreen::LoadingObject)
        .field("ProgressBar", &InGamelevleGreen::ProgressBar)
        .field("progressTextl", &InGamelevleGreen::progressTextl)
        .field("coinz", &InGamelevleGreen::coinz)
        .field("Level_no", &InGamelevleGreen::Level_no)
        .field("gameOverAdAsked", &InGamelevleGreen::gameOverAdAsked)
        .field("audioS", &InGamelevleGreen::audioS)
        .field("ButtonClip", &InGamelevleGreen::ButtonClip)
        .handler("Pause_button", &InGamelevleGreen::Pause_button)
        .handler("Resume_Pause", &InGamelevleGreen::Resume_Pause)
        .handler("Restrat_levelMode", &InGamelevleGreen::Restrat_levelMode)
        .handler("Next_LevelMode", &InGamelevleGreen::Next_LevelMode)
        .handler("Menu", &InGamelevleGreen::Menu)
        .handler("DelayGameCleare", &InGamelevleGreen::DelayGameCleare)
        .handler("PlayClick", &InGamelevleGreen::PlayClick)
        .handler("MissionFailed", &InGamelevleGreen::MissionFailed)
        .handler("OnApplicationPause", &InGamelevleGreen::OnApplicationPause)
        .shared("totalEnemies", &InGamelevleGreen::totalEnemies)
        .shared("isGameStopped", &InGamelevleGreen::isGameStopped);
}
DEFINE_COMPONENT(InGamelevleGreen)

namespace {
void setTimeScale(float s) {
    engine::runtime().clock().setTimeScale(s);
}
}  // namespace

void InGamelevleGreen::showLevelNumber(int level) {
    if (engine::Text* t = Level_no.get()) t->text = "LEVEL " + std::to_string(level);
}

void InGamelevleGreen::started() {
    gameOverAdAsked = false;
    EnemyBehaviour::death_counter = 0;
    if (keys::currlevel1.get() <= 0)
        keys::currlevel1.set(engine::saturatingAdd(keys::currlevel1.get(), 1));
    showLevelNumber(keys::currlevel1.get());
    // The click plays from the main camera's source, but only where the scene gave one at all.
    if (audioS) {
        engine::SceneObject* camera = runtime().world().find("Main Camera");
        audioS = camera ? camera->getComponent<engine::AudioSource>() : nullptr;
    }
    // With no stored setting this scene plays at half volume, but the key is saved as 1, so the
    // next start takes the first branch and plays at full volume.
    if (keys::AudioToggle.exists()) {
        subsystem<engine::AudioListener>().setVolume(
            keys::AudioToggle.getOr(keys::kAudioToggleGivenDefault) == 1 ? 1.0f : 0.0f);
    } else {
        subsystem<engine::AudioListener>().setVolume(0.5f);
        keys::AudioToggle.set(1);
        keys::save();
    }
    // The flag is static and outlives the scene; left raised by the previous one, it would block
    // the clear check for the whole level.
    isGameStopped = false;
    gameOverAdAsked = false;
    common::setShown(Dialog_Over, false);
    common::setShown(Dialog_Cleared, false);
    common::setShown(LoadingObject, false);
    setTimeScale(1.0f);
}

void InGamelevleGreen::update() {
    if (runtime().input().getKeyDown(engine::Key::N)) {
        advanceLevel();
        setTimeScale(1.0f);
        EnemyBehaviour::death_counter = 0;
    }
    if (engine::Text* t = coinz.get()) t->text = std::to_string(keys::coins.get());

    if (!palyerh) {
        // Looked up again every frame until found; no health check in the frame it is found.
        if (engine::SceneObject* player = runtime().world().findWithTag("Player"))
            palyerh = player->getComponent<engine::PlayerHealth>();
    } else if (palyerh->currentHealth <= 0) {
        gameOver();
    }
    // Both loss checks come before the clear check: the first gameOver() raises isGameStopped, so
    // a player who falls together with the last enemy loses. missionFailed_ is not lowered again
    // by this component.
    if (missionFailed_) gameOver();

    // Reached or passed: a blast that kills two at one short of the total takes the count past
    // it, and an equality test would then never clear the level.
    if (EnemyBehaviour::death_counter >= totalEnemies && !isGameStopped) {
        engine::Log::info("Spawn count " + std::to_string(totalEnemies) + " death_counter " +
                          std::to_string(EnemyBehaviour::death_counter));
        // Raised at once, not when the panel appears, so that the following frames don't queue the
        // panel again during the two-second wait.
        isGameStopped = true;
        invoke("DelayGameCleare", 2.0);
    }
}

// update() calls this again in each frame the loss lasts. Setting the panels and the time scale
// again changes nothing, while gameOverAdAsked keeps the ad request to the first call.
void InGamelevleGreen::gameOver() {
    setTimeScale(0.0f);
    common::setShown(Dialog_Over, true);
    common::setShown(Dialog_Oversoff, false);
    if (!gameOverAdAsked) {
        isGameStopped = true;
        common::askInterstitial();
        gameOverAdAsked = true;
    }
}

void InGamelevleGreen::MissionFailed() {
    missionFailed_ = true;
    gameOver();
}

void InGamelevleGreen::holdClear(bool held) {
    // Stored before the call below, because DelayGameCleare() reads it and would otherwise put the
    // panel off again.
    clearHeld_ = held;
    if (!held && clearWaiting_ && !missionFailed_) DelayGameCleare();
}

void InGamelevleGreen::DelayGameCleare() {
    // The hold counts at the moment the delay ends, not when the clear was detected. A clear put
    // off by a hold is shown by holdClear(false); one that meets a failed mission stays hidden, as
    // holdClear() tests for that too.
    clearWaiting_ = clearHeld_ || missionFailed_;
    if (clearWaiting_) return;
    common::setShown(Dialog_Cleared, true);
    isGameStopped = true;
    common::setShown(clearedObjects, true);
    common::setShown(clearedObjectsoff, false);
    setTimeScale(0.0f);
}

void InGamelevleGreen::advanceLevel() {
    // The number picks Level1's enemy kind and runs backwards through its list: from 3, the next
    // levels use 2 and then 1. The step to 0 takes the LenghtEnimes key instead, and Level1 reads
    // a result under 1 as the end of the list.
    Level1::totalEnimiesLenght -= 1;
    if (Level1::totalEnimiesLenght < 1) Level1::totalEnimiesLenght = keys::LenghtEnimes.get();
    totalEnemies = engine::saturatingAdd(totalEnemies, 1);
    engine::Log::info("total enmeis " + std::to_string(totalEnemies));
    // Level1 reads the total back from this key when a scene starts, so without it a restart would
    // return to the older total.
    keys::totalenemies.set(totalEnemies);
    Level1::SpawnCount = 4;
    keys::currlevel1.set(engine::saturatingAdd(keys::currlevel1.get(), 1));
    showLevelNumber(keys::currlevel1.get());
    // Saved at once, as a purchase is: a game killed in the next level would otherwise start
    // again at the level before.
    keys::save();
}

void InGamelevleGreen::Next_LevelMode() {
    common::setShown(clearedObjectsoff, false);
    common::setShown(clearedObjects, false);
    gameOverAdAsked = false;
    advanceLevel();
    setTimeScale(1.0f);
    // Deaths of the finished level must not count towards the next: after a level of 6 kills the
    // new one needs 7, counted from 0.
    EnemyBehaviour::death_counter = 0;
    common::setShown(Dialog_Cleared, false);
    isGameStopped = false;
    PlayClick();
    common::askVideoAd();
}

void InGamelevleGreen::Pause_button() {
    isGameStopped = true;
    setTimeScale(0.0f);
    gameOverAdAsked = false;
    common::setShown(PauseObjects, true);
    PlayClick();
    common::askVideoAd();
}

void InGamelevleGreen::Resume_Pause() {
    isGameStopped = false;
    setTimeScale(1.0f);
    common::setShown(clearedObjectsoff, false);
    common::setShown(PauseObjects, false);
    gameOverAdAsked = false;
    PlayClick();
}

void InGamelevleGreen::Restrat_levelMode() {
    common::setShown(LoadingObject, true);
    // Loading the active scene again without advanceLevel() leaves the level number and the saved
    // enemy total alone, so the same level is played again.
    const std::string scene = subsystem<engine::SceneLoader>().activeSceneName();
    engine::Log::info("current scene name: " + scene);
    startSequence(state::AsynchronousLoad(state::LoadVariant::LevelController, {scene}, ProgressBar,
                                          progressTextl));
    isGameStopped = false;
    gameOverAdAsked = false;
    common::setShown(Dialog_Over, false);
    common::setShown(Dialog_Cleared, false);
    EnemyBehaviour::death_counter = 0;
    setTimeScale(1.0f);
    PlayClick();
    common::askInterstitial();
}

// Unlike a restart, this leaves the time scale and isGameStopped as they are, so a level frozen by
// a panel isn't set going again here.
void InGamelevleGreen::Menu() {
    common::setShown(LoadingObject, true);
    startSequence(state::AsynchronousLoad(state::LoadVariant::LevelController,
                                          {"selection charcter"}, ProgressBar, progressTextl));
    common::askInterstitial();
}

// A fight left running while the player looks away would go on without them, and coming back
// must not drop them into it: a level in play pauses as its pause button does. One already
// paused, cleared or over stays as it is.
void InGamelevleGreen::OnApplicationPause(bool paused) {
    // Coming back (paused false) does nothing, so the level waits for the resume button.
    if (paused && !isGameStopped) Pause_button();
}

void InGamelevleGreen::PlayClick() {
    if (keys::AudioToggle.get() != 1) return;
    if (engine::AudioSource* source = audioS.get()) {
        // The source belongs to the camera, so the clip is set on each click rather than relied on
        // to still be there.
        source->clip = ButtonClip;
        source->Play();
    }
}

}  // namespace level
