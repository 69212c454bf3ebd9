/*
 * Switches a set of animated panels between maps. At start the main strip comes in and the map
 * lists go out; after that each map handler goes through choose(), which brings one map list in,
 * sends the other three out, sets that map's flag and plays the click. Both paths use
 * pairedWalk(), which also sends the level sub-panels out, entry by entry beside the list coming
 * in. The panel lists are filled from outside through describe(), so their lengths are checked
 * once the fields are applied.
 */
#include "menus/MAINSelection.h"

#include <algorithm>

#include "game/common/ui.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/reflect/describe.h"

namespace menus {

using common::animatePanel;
using common::playClip;

void MAINSelection::describe(engine::Describe<MAINSelection>& d) {
    d.field("mainSelectionAnim", &MAINSelection::mainSelectionAnim)
        .field("mainPaneel", &MAINSelection::mainPaneel)
        .field("GreenPaneel", &MAINSelection::GreenPaneel)
        .field("BuildingPaneel", &MAINSelection::BuildingPaneel)
        .field("DustPaneelAnim", &MAINSelection::DustPaneelAnim)
        .field("ArmyPaneel", &MAINSelection::ArmyPaneel)
        .field("Army_Sub_levels_Paneel", &MAINSelection::Army_Sub_levels_Paneel)
        .field("building_Sub_levels_Paneel", &MAINSelection::building_Sub_levels_Paneel)
        .field("Dsut_Sub_levels_Paneel", &MAINSelection::Dsut_Sub_levels_Paneel)
        .field("jungle_Sub_levels_Paneel", &MAINSelection::jungle_Sub_levels_Paneel)
        .field("dustb", &MAINSelection::dustb)
        .field("buildingb", &MAINSelection::buildingb)
        .field("assultb", &MAINSelection::assultb)
        .field("junglegb", &MAINSelection::junglegb)
        .field("isdust", &MAINSelection::isdust)
        .field("isbuilding", &MAINSelection::isbuilding)
        .field("isassult", &MAINSelection::isassult)
        .field("isjungle", &MAINSelection::isjungle)
        .field("audio_source", &MAINSelection::audio_source)
        .field("audioclip", &MAINSelection::audioclip)
        .handler("Dust", &MAINSelection::Dust)
        .handler("building", &MAINSelection::building)
        .handler("jungle", &MAINSelection::jungle)
        .handler("city", &MAINSelection::city)
        .handler("Play_clip", &MAINSelection::Play_clip);
}
DEFINE_COMPONENT(MAINSelection)

void MAINSelection::fieldsApplied() {
    // The sub-panel lists are walked with the index of the leading list; a shorter one would be
    // read past its end. Such a scene still runs (the missing entries are skipped) but says so.
    size_t longest = 0;
    // These five are the lists that pairedWalk() can be led by, so the longest of them is the
    // highest index the sub-panel lists can be asked for.
    for (const Panels* p :
         {&mainSelectionAnim, &GreenPaneel, &BuildingPaneel, &DustPaneelAnim, &ArmyPaneel})
        longest = std::max(longest, p->size());
    // With leading lists of 1, 4, 4, 4 and 4 panels, a sub-panel list of 3 is reported as 3
    // against 4.
    for (const Panels* p : {&Army_Sub_levels_Paneel, &building_Sub_levels_Paneel,
                            &Dsut_Sub_levels_Paneel, &jungle_Sub_levels_Paneel})
        if (p->size() < longest)
            engine::Log::warning("MAINSelection on '" + object().path() +
                                 "': a level sub-panel list holds " + std::to_string(p->size()) +
                                 " panels, fewer than the " + std::to_string(longest) +
                                 " of the longest map list");
}

void MAINSelection::pairedWalk(const Panels& leading) {
    // The bounds check is what lets the lists differ in length: with 5 leading panels and 3
    // sub-panels, indexes 3 and 4 are skipped for that list.
    auto outAt = [](const Panels& list, size_t i) {
        if (i < list.size()) animatePanel(list[i], false);
    };
    // The walk ends with the leading list, so sub-panels at higher indexes get no call from it.
    for (size_t i = 0; i < leading.size(); ++i) {
        animatePanel(leading[i], true);
        outAt(Army_Sub_levels_Paneel, i);
        outAt(building_Sub_levels_Paneel, i);
        outAt(Dsut_Sub_levels_Paneel, i);
        outAt(jungle_Sub_levels_Paneel, i);
    }
}

void MAINSelection::started() {
    pairedWalk(mainSelectionAnim);
    for (const Panels* list : {&ArmyPaneel, &DustPaneelAnim, &BuildingPaneel, &GreenPaneel})
        for (const engine::ObjectRef& panel : *list) animatePanel(panel, false);
    // No map is chosen until a button is pressed, whatever values the flags were loaded with.
    isdust = isbuilding = isassult = isjungle = false;
    runtime().clock().setTimeScale(1.0f);
}

// The callers pass each of the four map lists exactly once. A list given both as `chosen` and as
// one of the others would be sent in and then straight out again. The main strip is not touched
// here.
void MAINSelection::choose(const Panels& chosen, const Panels& off1, const Panels& off2,
                           const Panels& off3, bool& flag) {
    pairedWalk(chosen);
    for (const Panels* list : {&off1, &off2, &off3})
        for (const engine::ObjectRef& panel : *list) animatePanel(panel, false);
    // `flag` refers to one of these four members, so clearing must come before setting; the other
    // way round would leave all four false.
    isdust = isbuilding = isassult = isjungle = false;
    flag = true;
    Play_clip();
}

void MAINSelection::Dust() {
    choose(DustPaneelAnim, ArmyPaneel, BuildingPaneel, GreenPaneel, isdust);
}
void MAINSelection::building() {
    choose(GreenPaneel, DustPaneelAnim, ArmyPaneel, BuildingPaneel, isbuilding);
}
void MAINSelection::jungle() {
    choose(BuildingPaneel, GreenPaneel, DustPaneelAnim, ArmyPaneel, isjungle);
}
void MAINSelection::city() {
    choose(ArmyPaneel, BuildingPaneel, GreenPaneel, DustPaneelAnim, isassult);
}

// Registered as a handler too, so a button can play the sound without changing the map.
void MAINSelection::Play_clip() {
    playClip(audio_source, audioclip);
}

}  // namespace menus
