#pragma once
// The front menu: the coin balance, the settings panel with the music and sound switches, the
// quit confirmation, the privacy link and the buttons that leave for a level selector. Every panel
// move goes through the UI animation service with the children option; the quit confirmation and
// the scene choice are moved by the scene's own bindings, this component only takes the menu
// panels off and brings them back.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "state/BalanceText.h"
#include "state/shared.h"

namespace menus {

class ControlBackground : public engine::Component {
    COMPONENT(ControlBackground)
public:
    // The map family chosen last: true for "Dry", false for "snow green". Cleared whenever a front
    // menu is created; outlives every scene.
    static inline bool& isDryScene = state::shared::dryScene;

    engine::Ref<engine::Text> score_text;
    std::vector<engine::ObjectRef> menuAnims;
    engine::ObjectRef setting_pannel_anim;
    engine::Ref<engine::AudioSource> audio_source;
    std::shared_ptr<engine::AudioClip> audioclip;
    engine::Ref<engine::AudioSource> musicBk;
    engine::Ref<engine::Toggle> musicOnTogglebtn;
    engine::ObjectRef MusicOn;
    engine::ObjectRef MusicOff;
    engine::Ref<engine::Toggle> SoundOnTogglebtn;
    engine::ObjectRef SoundOn;
    engine::ObjectRef SoundOff;
    // The studio's privacy-policy page (configuration of the scene).
    std::string privacyPolicyUrl;

    void OpenSettings();
    void closeSettings();
    void MusicOn_toggle();
    void SoundOn_toggle();
    void Play_clip();
    void privacyPolicy();
    void QuitGAme();
    void QuitNo();
    void QuitYes();
    void StartGame();
    void CloseScenePannel();
    void weaponSceneLoadDry(bool sceneName);
    void weaponSceneLoadSnowGreen(const std::string& sceneName);

protected:
    void created() override;
    void started() override;

private:
    state::BalanceText coins_;
    void menuPanels(bool in);
    void showMusic(bool on);
    void showSound(bool on);
};

}  // namespace menus
