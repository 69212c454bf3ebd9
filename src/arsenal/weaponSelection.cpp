/*
 * Runs the weapon carousel: Next and Back choose an id, and show() turns that id into a model, a
 * name, stat bars and either a price or the equipped mark. weapons_id is the state the methods
 * share: show() sets it and BuyWeapon() sells whatever it points at. Names, stats and ownership
 * come from the catalogue, while prices and models come from the scene's lists, indexed by the
 * same id. A purchase checks price, balance and ownership before it pays, records and saves. The
 * remaining handlers switch panels or leave for another scene.
 */
#include "arsenal/weaponSelection.h"

#include "arsenal/WeaponCatalogue.h"
#include "game/common/ui.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/reflect/describe.h"
#include "platform/scene/scene_loader.h"
#include "state/AsynchronousLoad.h"
#include "state/keys.h"
#include "state/shared.h"

namespace arsenal {

using common::animatePanel;
using common::setShown;

// These strings are the outside names of the members and follow their spelling exactly,
// currnt_coins and bottm_buttons_Anim included. Correcting one here alone would break whatever
// refers to it by the old name.
void weaponSelection::describe(engine::Describe<weaponSelection>& d) {
    d.field("currnt_coins", &weaponSelection::currnt_coins)
        .field("audio_source", &weaponSelection::audio_source)
        .field("audioclip", &weaponSelection::audioclip)
        .field("musicBk", &weaponSelection::musicBk)
        .field("NeedScore", &weaponSelection::NeedScore)
        .field("scoreNeedTxt", &weaponSelection::scoreNeedTxt)
        .field("WeaponPaneel", &weaponSelection::WeaponPaneel)
        .field("Buy_need_btn", &weaponSelection::Buy_need_btn)
        .field("Equiped_weapon", &weaponSelection::Equiped_weapon)
        .field("bottm_buttons_Anim", &weaponSelection::bottm_buttons_Anim)
        .field("StorePannel_Anim", &weaponSelection::StorePannel_Anim)
        .field("NotEnough_COINS_Paneel", &weaponSelection::NotEnough_COINS_Paneel)
        .field("title_weapon_Anim", &weaponSelection::title_weapon_Anim)
        .field("weapons_objects", &weaponSelection::weapons_objects)
        .field("Weapons_names", &weaponSelection::Weapons_names)
        .field("DamageBar", &weaponSelection::DamageBar)
        .field("FirerateBar", &weaponSelection::FirerateBar)
        .field("RangeBar", &weaponSelection::RangeBar)
        .field("ForceBar", &weaponSelection::ForceBar)
        .field("total_weapons", &weaponSelection::total_weapons)
        .field("weapons_id", &weaponSelection::weapons_id)
        .handler("Next", &weaponSelection::Next)
        .handler("Back", &weaponSelection::Back)
        .handler("BuyWeapon", &weaponSelection::BuyWeapon)
        .handler("OK_btn", &weaponSelection::OK_btn)
        .handler("OpenDialogReward", &weaponSelection::OpenDialogReward)
        .handler("CloseDialogReward", &weaponSelection::CloseDialogReward)
        .handler("coins_500_rewards", &weaponSelection::coins_500_rewards)
        .handler("coins_1000_rewards", &weaponSelection::coins_1000_rewards)
        .handler("coins_1500_rewards", &weaponSelection::coins_1500_rewards)
        .handler("StartGameNow", &weaponSelection::StartGameNow)
        .handler("GOTo_MENU", &weaponSelection::GOTo_MENU)
        .handler("Lets_play", &weaponSelection::Lets_play)
        .handler("Play_clip", &weaponSelection::Play_clip);
}
DEFINE_COMPONENT(weaponSelection)

void weaponSelection::weaponSpecs(float damage, float Force, float Range, float fireRate) {
    // Each bar takes a share of its full length, so the values are divided by a top value: the
    // pistol's 75, 200 and 100 give 0.15 for damage, about 0.33 for force and 0.1 for range. The
    // fire rate is already a share and goes in as it is. The parameters run damage, force, range,
    // fire rate, which is not the order of the bars.
    if (engine::Image* b = DamageBar.get()) b->setFillAmount(damage / 500.0f);
    if (engine::Image* b = FirerateBar.get()) b->setFillAmount(fireRate);
    if (engine::Image* b = RangeBar.get()) b->setFillAmount(Range / 1000.0f);
    if (engine::Image* b = ForceBar.get()) b->setFillAmount(Force / 600.0f);
}

// Returns -1 when the list has no entry for the id, and callers take any negative value as not for
// sale. A price of 0 is valid and makes the weapon free.
int weaponSelection::price(int id) const {
    if (id < 0 || id >= static_cast<int>(NeedScore.size())) {
        engine::Log::warning("weaponSelection on '" + object().path() +
                             "' has no price for weapon " + std::to_string(id));
        return -1;
    }
    return NeedScore[static_cast<size_t>(id)];
}

// The buy button and the equipped mark are opposites, so setting both from one flag keeps them
// from showing together.
void weaponSelection::showOwnership(bool owned) {
    animatePanel(Buy_need_btn, !owned);
    animatePanel(Equiped_weapon, owned);
}

void weaponSelection::fieldsApplied() {
    // The carousel shows weapons_objects[0 .. total_weapons - 1] and sells ids 1 to 7 at
    // NeedScore[id]. A scene that gives less still runs (a missing model is skipped, a weapon
    // without a price is not sold) but says so.
    const std::string where = "weaponSelection on '" + object().path() + "': ";
    if (total_weapons > static_cast<int>(weapons_objects.size()))
        engine::Log::warning(where + "total_weapons is " + std::to_string(total_weapons) +
                             " but weapons_objects holds " +
                             std::to_string(weapons_objects.size()));
    // The id is used directly as the index, so slot 0 is needed even though the pistol is not
    // sold. With 7 entries, ids 1 to 6 have prices and id 7 has none.
    if (NeedScore.size() < 8)
        engine::Log::warning(where + "NeedScore holds " + std::to_string(NeedScore.size()) +
                             " prices; weapons 1 to 7 need 8 entries");
}

void weaponSelection::started() {
    // Follows the balance from here on: after a purchase or a video the text is the truth.
    coins_.follow(keys::coins, currnt_coins);
    animatePanel(Equiped_weapon, true);
    animatePanel(Buy_need_btn, false);
    // An object named "Main Camera" overrides the audio source set in the scene. Without one, the
    // scene's own value stays.
    if (engine::SceneObject* camera = runtime().world().find("Main Camera"))
        audio_source =
            engine::Ref<engine::AudioSource>(camera->getComponent<engine::AudioSource>());
    if (engine::AudioSource* music = musicBk.get()) {
        if (keys::Music.get() != 0)
            music->Play();
        else
            music->Stop();
    }
    for (const engine::ObjectRef& b : bottm_buttons_Anim) animatePanel(b, true);
    animatePanel(title_weapon_Anim, true);
    setShown(WeaponPaneel, true);
    // The opening state is written out here for the pistol, id 0, instead of going through show().
    weapons_id = 0;
    if (engine::Text* t = Weapons_names.get()) t->text = "Pistol";
    animatePanel(Buy_need_btn, false);
    weaponSpecs(75, 200, 100, 0.097f);
    // The test is needed because front() on an empty vector is undefined behaviour.
    if (!weapons_objects.empty()) setShown(weapons_objects.front(), true);
}

// The one place where Next and Back change the display. It stores the id before anything else, so
// BuyWeapon() acts on the weapon being shown.
void weaponSelection::show(int id) {
    animatePanel(title_weapon_Anim, true);
    weapons_id = id;
    // Bounded by both counts, so a total_weapons larger than the list cannot read past its end.
    // With a total of 9 and 8 models, id 8 hides all the models and shows none.
    for (int i = 0; i < total_weapons && i < static_cast<int>(weapons_objects.size()); ++i)
        setShown(weapons_objects[static_cast<size_t>(i)], i == id);
    // An id past the table (a carousel longer than nine) changes neither name nor bars.
    if (const CarouselWeapon* weapon = carouselWeapon(id)) {
        // A weapon that is not for sale counts as owned, so the pistol gets the equipped mark
        // without its ownership being looked up.
        if (!carouselSells(id) || weapon->ownership.owned()) {
            showOwnership(true);
        } else {
            // With no price the text is left blank instead of showing -1. The buy button still
            // appears, but BuyWeapon() turns the tap away.
            const int cost = price(id);
            if (engine::Text* t = scoreNeedTxt.get())
                t->text = cost < 0 ? "" : std::to_string(cost);
            showOwnership(false);
        }
        if (engine::Text* t = Weapons_names.get()) t->text = weapon->name;
        weaponSpecs(weapon->damage, weapon->force, weapon->range, weapon->fireRate);
    }
    engine::Log::info("weapon ID: " + std::to_string(id));
}

// Wraps to the pistol after the last weapon: with a total of 7, id 6 goes to 0. A total of 0 also
// gives 0.
void weaponSelection::Next() {
    show(weapons_id + 1 < total_weapons ? weapons_id + 1 : 0);
}

// Back from the pistol always lands on id 6, whatever the carousel holds.
void weaponSelection::Back() {
    show(weapons_id - 1 >= 0 ? weapons_id - 1 : 6);
}

// Every refusal returns before the balance or the records change, so a purchase happens completely
// or not at all.
void weaponSelection::BuyWeapon() {
    const int id = weapons_id;
    // Has to come before the next line, which dereferences the lookup without a test, while the
    // lookup gives null for an id past the table.
    if (!carouselSells(id)) return;
    const CarouselWeapon& weapon = *carouselWeapon(id);
    const int cost = price(id);
    // Without this a cost of -1 would pass the balance test below, since 0 coins are not less than
    // -1, and a negative amount would reach pay().
    if (cost < 0) return;
    if (keys::coins.get() < cost) {
        // The weapon panel goes away while this message is up. OK_btn() brings it back, and
        // OpenDialogReward() keeps it hidden and opens the store panel instead, until
        // CloseDialogReward().
        animatePanel(NotEnough_COINS_Paneel, true);
        setShown(WeaponPaneel, false);
        return;
    }
    // The buy button is hidden while an owned weapon shows, but a second tap can land before it
    // has gone: an owned weapon is never paid for twice.
    if (weapon.ownership.owned()) return;
    pay(cost);
    animatePanel(Buy_need_btn, false);
    animatePanel(Equiped_weapon, true);
    weapon.ownership.record();
    keys::save();  // the debit and the record land together
    if (id == 1) engine::Log::info("MP5 got it");
    if (id == 4) engine::Log::info("SHOT GUN");
}

void weaponSelection::OK_btn() {
    animatePanel(NotEnough_COINS_Paneel, false);
    setShown(WeaponPaneel, true);
}

void weaponSelection::OpenDialogReward() {
    animatePanel(NotEnough_COINS_Paneel, false);
    setShown(WeaponPaneel, false);
    animatePanel(StorePannel_Anim, true);
}

void weaponSelection::CloseDialogReward() {
    setShown(WeaponPaneel, true);
    animatePanel(StorePannel_Anim, false);
}

// The shared dryScene flag picks which of the two play scenes is loaded. The load runs as a
// sequence, so this handler returns at once.
void weaponSelection::StartGameNow() {
    startSequence(state::AsynchronousLoad(state::LoadVariant::WeaponShop,
                                          {state::shared::dryScene ? "Dry" : "snow green"}));
}

// Puts the panels back as CloseDialogReward() does before the load starts, so the store panel does
// not stay open during it.
void weaponSelection::GOTo_MENU() {
    setShown(WeaponPaneel, true);
    animatePanel(StorePannel_Anim, false);
    startSequence(state::AsynchronousLoad(state::LoadVariant::WeaponShop, {"Game menu"}));
}

void weaponSelection::Lets_play() {
    subsystem<engine::SceneLoader>().loadScene("selection");
}

// Sounds only when the setting is exactly 1, whereas the music in started() plays for any value
// other than 0.
void weaponSelection::Play_clip() {
    if (keys::Sound.get() == 1) common::playClip(audio_source, audioclip);
}

}  // namespace arsenal
