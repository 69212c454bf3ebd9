/*
 * Keeps four mode panels and four static flags in step. The mode handlers only name a mode;
 * choose() derives every flag and every panel direction from that one value, so the two cannot
 * disagree after a choice. Starting the screen takes all the panels out and resets the flags, and
 * the back handler leaves for another scene without touching them.
 */
#include "menus/MissionSelect.h"

#include "game/common/ui.h"
#include "platform/core/runtime.h"
#include "platform/reflect/describe.h"
#include "platform/scene/scene_loader.h"

namespace menus {

using common::animatePanel;
using common::playClip;

// Static, so the values are shared by all instances and outlive the screen; started() puts them
// back to the default.
bool MissionSelect::isHosatge = false;
bool MissionSelect::isLevelMode = false;
bool MissionSelect::isbombsDisposal = false;
bool MissionSelect::iszombies = false;

void MissionSelect::describe(engine::Describe<MissionSelect>& d) {
    d.field("Dust_hostage", &MissionSelect::Dust_hostage)
        .field("Dust_bombgs", &MissionSelect::Dust_bombgs)
        .field("Dust_levelg", &MissionSelect::Dust_levelg)
        .field("Dust_Zombiesgg", &MissionSelect::Dust_Zombiesgg)
        .field("audio_source", &MissionSelect::audio_source)
        .field("audioclip", &MissionSelect::audioclip)
        .handler("hostage", &MissionSelect::hostage)
        .handler("bomb", &MissionSelect::bomb)
        .handler("level_mode", &MissionSelect::level_mode)
        .handler("Zombies_level", &MissionSelect::Zombies_level)
        .handler("Back_menu", &MissionSelect::Back_menu)
        .handler("Play_clip", &MissionSelect::Play_clip)
        .shared("isHosatge", &MissionSelect::isHosatge)
        .shared("isLevelMode", &MissionSelect::isLevelMode)
        .shared("isbombsDisposal", &MissionSelect::isbombsDisposal)
        .shared("iszombies", &MissionSelect::iszombies);
}
DEFINE_COMPONENT(MissionSelect)

void MissionSelect::started() {
    // The panels always move in this order: bomb disposal, hostage, level mode, zombies.
    animatePanel(Dust_bombgs, false);
    animatePanel(Dust_hostage, false);
    animatePanel(Dust_levelg, false);
    animatePanel(Dust_Zombiesgg, false);
    runtime().clock().setTimeScale(1.0f);
    // Level mode counts as chosen before any button is pressed, while its panel is out like the
    // others.
    isHosatge = false;
    isLevelMode = true;
    isbombsDisposal = false;
    iszombies = false;
}

// Each flag is a comparison with the same `mode`, so exactly one comes out true: Bomb gives false,
// false, true, false. Choosing the current mode again repeats the animation calls and the sound.
void MissionSelect::choose(Mode mode) {
    isHosatge = mode == Mode::Hostage;
    isLevelMode = mode == Mode::Level;
    isbombsDisposal = mode == Mode::Bomb;
    iszombies = mode == Mode::Zombies;
    animatePanel(Dust_bombgs, mode == Mode::Bomb);
    animatePanel(Dust_hostage, mode == Mode::Hostage);
    animatePanel(Dust_levelg, mode == Mode::Level);
    animatePanel(Dust_Zombiesgg, mode == Mode::Zombies);
    Play_clip();
}

void MissionSelect::hostage() {
    choose(Mode::Hostage);
}
void MissionSelect::bomb() {
    choose(Mode::Bomb);
}
void MissionSelect::level_mode() {
    choose(Mode::Level);
}
void MissionSelect::Zombies_level() {
    choose(Mode::Zombies);
}

void MissionSelect::Back_menu() {
    Play_clip();
    // Scene 0 is picked by index, so this depends on the order of the scene list.
    subsystem<engine::SceneLoader>().loadScene(0);
}

void MissionSelect::Play_clip() {
    playClip(audio_source, audioclip);
}

}  // namespace menus
