#pragma once
// The game menu screen: play, settings, back, more games, privacy, a promotion for another of the
// studio's games, and exit. Its main panel is switched on and off (no animation), and its click
// plays whatever the sound setting says.
#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace menus {

class GameMenu : public engine::Component {
    COMPONENT(GameMenu)
public:
    // Cleared when a game menu starts; nothing reads it.
    static bool isSettingClicked;

    engine::ObjectRef Game_Menu;
    engine::Ref<engine::AudioSource> audio_source;
    std::shared_ptr<engine::AudioClip> audioclip;
    // The studio's pages (configuration of the scene).
    std::string moreGamesUrl;
    std::string privacyPolicyUrl;
    std::string promotedGameUrl;

    void Play();
    void Settings_btn();
    void Close_Settings_btn();
    void BACKMENu();
    void More();
    void Ploicy();
    void ORVENTALE();
    void Exit();
    void Play_clip();

protected:
    void started() override;
};

}  // namespace menus
