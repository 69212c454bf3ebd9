/*
 * Answers the buttons of the game menu by showing or hiding one main panel, loading the weapon
 * scene, opening web pages or quitting. The handlers do not depend on each other's state: each
 * acts at once, and most also play the shared click through Play_clip. Nothing is read from or
 * written to the stored keys here.
 */
#include "menus/GameMenu.h"

#include "game/common/ui.h"
#include "platform/app/application.h"
#include "platform/core/runtime.h"
#include "platform/reflect/describe.h"
#include "platform/scene/scene_loader.h"

namespace menus {

using common::playClip;
using common::setShown;

// One flag for the whole class, so it outlives a single menu and started() has to clear it.
bool GameMenu::isSettingClicked = false;

void GameMenu::describe(engine::Describe<GameMenu>& d) {
    d.field("Game_Menu", &GameMenu::Game_Menu)
        .field("audio_source", &GameMenu::audio_source)
        .field("audioclip", &GameMenu::audioclip)
        .field("moreGamesUrl", &GameMenu::moreGamesUrl)
        .field("privacyPolicyUrl", &GameMenu::privacyPolicyUrl)
        .field("promotedGameUrl", &GameMenu::promotedGameUrl)
        .handler("Play", &GameMenu::Play)
        .handler("Settings_btn", &GameMenu::Settings_btn)
        .handler("Close_Settings_btn", &GameMenu::Close_Settings_btn)
        .handler("BACKMENu", &GameMenu::BACKMENu)
        .handler("More", &GameMenu::More)
        .handler("Ploicy", &GameMenu::Ploicy)
        .handler("ORVENTALE", &GameMenu::ORVENTALE)
        .handler("Exit", &GameMenu::Exit)
        .handler("Play_clip", &GameMenu::Play_clip)
        .shared("isSettingClicked", &GameMenu::isSettingClicked);
}
DEFINE_COMPONENT(GameMenu)

void GameMenu::started() {
    // Returns the runtime's clock to normal speed, whatever scale was in force before this menu.
    runtime().clock().setTimeScale(1.0f);
    setShown(Game_Menu, true);
    isSettingClicked = false;
}

void GameMenu::Play() {
    subsystem<engine::SceneLoader>().loadScene("weaponPannel");
    Play_clip();
}

// Only takes the main panel away; this class does not show a settings panel itself.
void GameMenu::Settings_btn() {
    setShown(Game_Menu, false);
}

// Has the same effect on the panel as BACKMENu, but without the click.
void GameMenu::Close_Settings_btn() {
    setShown(Game_Menu, true);
}

void GameMenu::BACKMENu() {
    setShown(Game_Menu, true);
    Play_clip();
}

void GameMenu::More() {
    Play_clip();
    subsystem<engine::Application>().openUrl(moreGamesUrl);
}

void GameMenu::Ploicy() {
    Play_clip();
    subsystem<engine::Application>().openUrl(privacyPolicyUrl);
}

void GameMenu::ORVENTALE() {
    Play_clip();
    subsystem<engine::Application>().openUrl(promotedGameUrl);
}

void GameMenu::Exit() {
    Play_clip();
    subsystem<engine::Application>().quit();
}

// Plays without looking at the Sound key, unlike the method of the same name in ControlBackground.
void GameMenu::Play_clip() {
    playClip(audio_source, audioclip);
}

}  // namespace menus
