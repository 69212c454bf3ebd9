#pragma once
// The map screen of a level selector: a main strip and four map buttons (dust, building, jungle,
// city). A map button brings that map's panels in, takes the other maps' panels out and every
// level sub-panel out; the level buttons inside the panels start play. Nothing is saved.
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace menus {

class MAINSelection : public engine::Component {
    COMPONENT(MAINSelection)
public:
    using Panels = std::vector<engine::ObjectRef>;
    Panels mainSelectionAnim;
    engine::ObjectRef mainPaneel;
    Panels GreenPaneel;
    Panels BuildingPaneel;
    Panels DustPaneelAnim;
    Panels ArmyPaneel;
    Panels Army_Sub_levels_Paneel;
    Panels building_Sub_levels_Paneel;
    Panels Dsut_Sub_levels_Paneel;
    Panels jungle_Sub_levels_Paneel;
    engine::ObjectRef dustb;
    engine::ObjectRef buildingb;
    engine::ObjectRef assultb;
    engine::ObjectRef junglegb;
    bool isdust = false;
    bool isbuilding = false;
    bool isassult = false;
    bool isjungle = false;
    engine::Ref<engine::AudioSource> audio_source;
    std::shared_ptr<engine::AudioClip> audioclip;

    void Dust();
    void building();
    void jungle();
    void city();
    void Play_clip();

protected:
    void started() override;
    void fieldsApplied() override;

private:
    // In-animations of entry i of the leading list, each followed by the out-animations of entry
    // i of the four sub-panel lists.
    void pairedWalk(const Panels& leading);
    void choose(const Panels& chosen, const Panels& off1, const Panels& off2, const Panels& off3,
                bool& flag);
};

}  // namespace menus
