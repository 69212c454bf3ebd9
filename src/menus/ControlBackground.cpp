/*
 * Moves the front menu between its main panels, the settings panel and the loads of the level
 * selectors, and keeps the two audio switches in step with the Music and Sound keys. started()
 * brings the stored values into the scene; from then on the toggle handlers write each change back
 * and update the same pictures through showMusic and showSound. Most button handlers only pick a
 * direction for menuPanels. The click sound reads the Sound key, so that key has to be written
 * before the click is played.
 */
#include "menus/ControlBackground.h"

#include "game/common/ui.h"
#include "platform/app/application.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/reflect/describe.h"
#include "platform/ui/ui_panel.h"
#include "state/AsynchronousLoad.h"
#include "state/keys.h"

namespace menus {

using common::animatePanel;
using common::playClip;
using common::setShown;

// Each quoted name is paired with its member by hand, so renaming a member does not change the
// name given here. isDryScene is a reference, so taking its address yields state::shared::dryScene
// itself, not a copy kept by this class.
void ControlBackground::describe(engine::Describe<ControlBackground>& d) {
    d.field("score_text", &ControlBackground::score_text)
        .field("menuAnims", &ControlBackground::menuAnims)
        .field("setting_pannel_anim", &ControlBackground::setting_pannel_anim)
        .field("audio_source", &ControlBackground::audio_source)
        .field("audioclip", &ControlBackground::audioclip)
        .field("musicBk", &ControlBackground::musicBk)
        .field("musicOnTogglebtn", &ControlBackground::musicOnTogglebtn)
        .field("MusicOn", &ControlBackground::MusicOn)
        .field("MusicOff", &ControlBackground::MusicOff)
        .field("SoundOnTogglebtn", &ControlBackground::SoundOnTogglebtn)
        .field("SoundOn", &ControlBackground::SoundOn)
        .field("SoundOff", &ControlBackground::SoundOff)
        .field("privacyPolicyUrl", &ControlBackground::privacyPolicyUrl)
        .handler("OpenSettings", &ControlBackground::OpenSettings)
        .handler("closeSettings", &ControlBackground::closeSettings)
        .handler("MusicOn_toggle", &ControlBackground::MusicOn_toggle)
        .handler("SoundOn_toggle", &ControlBackground::SoundOn_toggle)
        .handler("Play_clip", &ControlBackground::Play_clip)
        .handler("privacyPolicy", &ControlBackground::privacyPolicy)
        .handler("QuitGAme", &ControlBackground::QuitGAme)
        .handler("QuitNo", &ControlBackground::QuitNo)
        .handler("QuitYes", &ControlBackground::QuitYes)
        .handler("StartGame", &ControlBackground::StartGame)
        .handler("CloseScenePannel", &ControlBackground::CloseScenePannel)
        .handler("weaponSceneLoadDry", &ControlBackground::weaponSceneLoadDry)
        .handler("weaponSceneLoadSnowGreen", &ControlBackground::weaponSceneLoadSnowGreen)
        .shared("isDryScene", &ControlBackground::isDryScene);
}
DEFINE_COMPONENT(ControlBackground)

void ControlBackground::created() {
    // Writes through the reference, so the shared flag is reset too and a choice made on an
    // earlier visit does not linger.
    isDryScene = false;
}

// True brings the panels in, false takes them out, in list order. An empty list simply moves
// nothing.
void ControlBackground::menuPanels(bool in) {
    for (const engine::ObjectRef& panel : menuAnims) animatePanel(panel, in);
}

// Exactly one of the two pictures is shown, so they are set as a pair.
void ControlBackground::showMusic(bool on) {
    setShown(MusicOn, on);
    setShown(MusicOff, !on);
}

void ControlBackground::showSound(bool on) {
    setShown(SoundOn, on);
    setShown(SoundOff, !on);
}

void ControlBackground::started() {
    // The scale is set on the runtime's clock, so whatever was set there before, this menu runs at
    // normal speed.
    runtime().clock().setTimeScale(1.0f);
    // Follows the balance from here on: a video watched on this screen shows its coins at once.
    coins_.follow(keys::coins, score_text);
    menuPanels(true);
    // The settings panel starts out of view, the opposite of the menu panels; OpenSettings and
    // closeSettings swap the two.
    animatePanel(setting_pannel_anim, false);

    // Setting a toggle runs its handler when the value changes; the handler writes back what was
    // just read, so the state stays as stored.
    if (keys::Music.get() == 1) {
        if (engine::AudioSource* m = musicBk.get()) m->Play();
        // Set directly because a switch that already shows the stored value runs no handler, and
        // the pictures would then stay as the scene left them.
        showMusic(true);
        if (engine::Toggle* t = musicOnTogglebtn.get()) t->setIsOn(true);
    } else {
        // Any stored value other than 1 lands here and counts as off, so a stored 2 would be
        // silent as well.
        if (engine::AudioSource* m = musicBk.get()) m->Stop();
        showMusic(false);
        if (engine::Toggle* t = musicOnTogglebtn.get()) t->setIsOn(false);
    }
    engine::Log::info("Music status: " + std::to_string(keys::Music.get()));

    if (keys::Sound.get() == 1) {
        showSound(true);
        // If the scene holds this switch off, the change runs SoundOn_toggle, which goes on to
        // Play_clip: the click can then be heard as the menu opens.
        if (engine::Toggle* t = SoundOnTogglebtn.get()) t->setIsOn(true);
    } else {
        showSound(false);
        if (engine::Toggle* t = SoundOnTogglebtn.get()) t->setIsOn(false);
    }
    engine::Log::info("Sound status: " + std::to_string(keys::Sound.get()));
}

void ControlBackground::OpenSettings() {
    menuPanels(false);
    animatePanel(setting_pannel_anim, true);
}

void ControlBackground::closeSettings() {
    // The toggle handlers have saved their own keys by now; this covers whatever else was set
    // while the panel was open.
    keys::save();
    animatePanel(setting_pannel_anim, false);
    menuPanels(true);
}

// Reads the new state from the switch itself. With no switch assigned neither branch runs, so the
// key and the music stay as they are and only the status is logged.
void ControlBackground::MusicOn_toggle() {
    engine::Toggle* toggle = musicOnTogglebtn.get();
    if (toggle && toggle->isOn()) {
        keys::Music.set(1);
        keys::save();
        showMusic(true);
        if (engine::AudioSource* m = musicBk.get()) m->Play();
    }
    if (toggle && !toggle->isOn()) {
        keys::Music.set(0);
        keys::save();
        showMusic(false);
        if (engine::AudioSource* m = musicBk.get()) m->Stop();
    }
    engine::Log::info("Music status: " + std::to_string(keys::Music.get()));
}

void ControlBackground::SoundOn_toggle() {
    engine::Toggle* toggle = SoundOnTogglebtn.get();
    if (toggle && toggle->isOn()) {
        keys::Sound.set(1);
        keys::save();
        showSound(true);
        // Has to follow the write of the key: Play_clip returns early unless Sound is 1, so an
        // earlier call would be silent when the sound is switched on.
        Play_clip();
    }
    if (toggle && !toggle->isOn()) {
        keys::Sound.set(0);
        keys::save();
        showSound(false);
    }
    engine::Log::info("Sound status: " + std::to_string(keys::Sound.get()));
}

void ControlBackground::Play_clip() {
    // The key is read on each call, so a change of the switch counts from the next click without
    // any copy to refresh.
    if (keys::Sound.get() != 1) return;
    playClip(audio_source, audioclip);
}

void ControlBackground::privacyPolicy() {
    subsystem<engine::Application>().openUrl(privacyPolicyUrl);
}

void ControlBackground::QuitGAme() {
    menuPanels(false);
}

// Undoes QuitGAme, which took the same panels out.
void ControlBackground::QuitNo() {
    menuPanels(true);
}

void ControlBackground::QuitYes() {
    // Saved before asking to quit: a phone build hands control back to the launcher here and may
    // never run the engine's own save on the way out.
    keys::saveNow();
    subsystem<engine::Application>().quit();
}

void ControlBackground::StartGame() {
    menuPanels(false);
}

void ControlBackground::CloseScenePannel() {
    menuPanels(true);
}

// The argument is a choice, not a name: true opens the first selector, false asks for the second,
// which depends on the saved level.
void ControlBackground::weaponSceneLoadDry(bool sceneName) {
    if (sceneName) {
        // Set before the load begins, so the flag is already right when the next scene can read
        // it.
        isDryScene = true;
        menuPanels(false);
        startSequence(state::AsynchronousLoad(state::LoadVariant::FrontMenu, {"LevelSelector 1"}));
        return;
    }
    // The second selector opens only while the saved level number is exactly 10.
    if (keys::currlevel1.get() != 10) return;
    // Reached only past the level check: at level 9 or 11 the call has returned with flag and
    // panels untouched, and the menu stays usable.
    isDryScene = false;
    menuPanels(false);
    startSequence(state::AsynchronousLoad(state::LoadVariant::FrontMenu, {"LevelSelector 2"}));
}

// Takes the scene to load from its caller and, unlike the false branch of weaponSceneLoadDry, does
// not look at the saved level.
void ControlBackground::weaponSceneLoadSnowGreen(const std::string& sceneName) {
    isDryScene = false;
    menuPanels(false);
    startSequence(state::AsynchronousLoad(state::LoadVariant::FrontMenu, {sceneName}));
}

}  // namespace menus
