#pragma once
// The mission-mode screen: one animated panel per mode (hostage rescue, bomb disposal, level
// mode, zombies) holding that mode's level buttons; picking a mode brings its panel in and takes
// the other three out, and records the choice in four process-wide flags.
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace menus {

class MissionSelect : public engine::Component {
    COMPONENT(MissionSelect)
public:
    // The mode chosen last; once the screen has started exactly one is true. Nothing reads them:
    // the mode reaches play only through the level buttons of its panel.
    static bool isHosatge;
    static bool isLevelMode;
    static bool isbombsDisposal;
    static bool iszombies;

    engine::ObjectRef Dust_hostage;
    engine::ObjectRef Dust_bombgs;
    engine::ObjectRef Dust_levelg;
    engine::ObjectRef Dust_Zombiesgg;
    engine::Ref<engine::AudioSource> audio_source;
    std::shared_ptr<engine::AudioClip> audioclip;

    void hostage();
    void bomb();
    void level_mode();
    void Zombies_level();
    void Back_menu();
    void Play_clip();

protected:
    void started() override;

private:
    enum class Mode { Hostage, Bomb, Level, Zombies };
    void choose(Mode mode);
};

}  // namespace menus
