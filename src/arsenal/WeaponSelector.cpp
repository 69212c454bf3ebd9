/*
 * Runs the shop window: tapping a weapon shows its picture, name and ownership, and further
 * buttons buy it or switch dialogs. Each weapon handler packs its differences into a View and
 * hands it to view(), which makes the changes on screen. The three Get handlers go through buy(),
 * which checks the balance, pays, records the ownership and saves. Ownership lives in the
 * catalogue's records, not in this class, so it is read afresh on each tap. started() must run
 * first, since it ties the coin text to the balance and records the two free weapons.
 */
#include "arsenal/WeaponSelector.h"

#include <initializer_list>

#include "arsenal/WeaponCatalogue.h"
#include "game/common/ui.h"
#include "platform/app/application.h"
#include "platform/core/runtime.h"
#include "platform/reflect/describe.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite_field.h"
#include "state/keys.h"

namespace arsenal {

using common::setShown;

// The strings are the names by which fields and handlers are reached from outside the class. They
// repeat the member spellings exactly, odd ones such as mainPaneel and OpenURl included, so
// renaming a member does not by itself allow its string to change.
void WeaponSelector::describe(engine::Describe<WeaponSelector>& d) {
    d.field("brackwellLink", &WeaponSelector::brackwellLink)
        .field("AdsURL", &WeaponSelector::AdsURL)
        .field("army", &WeaponSelector::army)
        .field("building", &WeaponSelector::building)
        .field("assault", &WeaponSelector::assault)
        .field("green", &WeaponSelector::green)
        .field("need_coins", &WeaponSelector::need_coins)
        .field("watch_btn_ak", &WeaponSelector::watch_btn_ak)
        .field("Get_btn_sniper", &WeaponSelector::Get_btn_sniper)
        .field("get_btn_m4", &WeaponSelector::get_btn_m4)
        .field("get_btn_shotgun", &WeaponSelector::get_btn_shotgun)
        .field("current_coins", &WeaponSelector::current_coins)
        .field("sniper_coins", &WeaponSelector::sniper_coins)
        .field("shotgun_coins", &WeaponSelector::shotgun_coins)
        .field("m4_coins", &WeaponSelector::m4_coins)
        .field("not_enough_coins", &WeaponSelector::not_enough_coins)
        .field("weapon_name", &WeaponSelector::weapon_name)
        .field("m4_image", &WeaponSelector::m4_image)
        .field("mp5_image", &WeaponSelector::mp5_image)
        .field("sniper_image", &WeaponSelector::sniper_image)
        .field("m1911_image", &WeaponSelector::m1911_image)
        .field("shotgun_image", &WeaponSelector::shotgun_image)
        .field("ak47_image", &WeaponSelector::ak47_image)
        .field("_equiped", &WeaponSelector::_equiped)
        .field("_Not_equiped", &WeaponSelector::_Not_equiped)
        .field("eq_not", &WeaponSelector::eq_not)
        .field("borderMenu", &WeaponSelector::borderMenu)
        .field("mainPaneel", &WeaponSelector::mainPaneel)
        .field("audio_source", &WeaponSelector::audio_source)
        .field("audioclip", &WeaponSelector::audioclip)
        .field("setting_Dialog", &WeaponSelector::setting_Dialog)
        .field("coins_Dialog", &WeaponSelector::coins_Dialog)
        .field("Selections_Dialog", &WeaponSelector::Selections_Dialog)
        .field("Weapons_Dialog", &WeaponSelector::Weapons_Dialog)
        .handler("Shot_Gun", &WeaponSelector::Shot_Gun)
        .handler("M4", &WeaponSelector::M4)
        .handler("Sniper", &WeaponSelector::Sniper)
        .handler("AK_47", &WeaponSelector::AK_47)
        .handler("M1991", &WeaponSelector::M1991)
        .handler("MP5", &WeaponSelector::MP5)
        .handler("Get_m4", &WeaponSelector::Get_m4)
        .handler("Get_sniper", &WeaponSelector::Get_sniper)
        .handler("Get_shotgun", &WeaponSelector::Get_shotgun)
        .handler("Settings", &WeaponSelector::Settings)
        .handler("menu", &WeaponSelector::menu)
        .handler("Select_coins", &WeaponSelector::Select_coins)
        .handler("Weapons_window", &WeaponSelector::Weapons_window)
        .handler("Start_Selection", &WeaponSelector::Start_Selection)
        .handler("OpenURl", &WeaponSelector::OpenURl)
        .handler("Brackwell", &WeaponSelector::Brackwell)
        .handler("Play_clip", &WeaponSelector::Play_clip)
        .handler("Rewardedvideo", &WeaponSelector::Rewardedvideo)
        .handler("ClosedAds", &WeaponSelector::ClosedAds);
}
DEFINE_COMPONENT(WeaponSelector)

namespace {
// An unset text reference is skipped, so callers can write to any label without testing it first.
void setText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) t->text = value;
}
}  // namespace

// One weapon button: the other weapons' action buttons it hides, its picture, its own action
// button and the line shown while it is not owned (empty: nothing changes then).
struct WeaponSelector::View {
    // The View holds references and a list of pointers, not copies. They stay valid because each
    // handler builds the View inside the call to view(), so a View must not be kept after that
    // call returns.
    const WindowWeapon& weapon;
    std::initializer_list<const engine::ObjectRef*> otherButtons;
    // Must refer to one of the component's own picture members, because view() recognises it by
    // address. A copy would match none of the six and leave every picture hidden.
    const engine::ObjectRef& picture;
    // Null for the weapons that come free and so have no button to get them.
    const engine::ObjectRef* ownButton;
    std::string notOwnedLine;
};

// Changes nothing when eq_not is unset or its object carries no Image.
void WeaponSelector::setEquipped(bool owned) {
    if (engine::SceneObject* o = eq_not.get())
        if (auto* image = o->getComponent<engine::Image>())
            image->sprite = owned ? _equiped : _Not_equiped;
}

// Opens the window on the weapons dialog with the shotgun on display. The free weapons are
// recorded here because they have no button of their own: view() gives them the equipped mark only
// through the owned branch.
void WeaponSelector::started() {
    // The balance follows every change of "coins" (a purchase, a video) from here on.
    coins_.follow(keys::coins, current_coins);
    for (const engine::ObjectRef* o : {&army, &building, &assault, &green}) setShown(*o, false);
    setShown(Weapons_Dialog, true);
    setText(need_coins, "");
    setText(weapon_name, "Modern Shot Gun");
    // The MP5 and the M1911 come free from the first start on.
    window::kMp5.ownership.record();
    keys::save();
    window::kM1911.ownership.record();
    keys::save();
    if (window::kM4.ownership.owned()) {
        setText(need_coins, "");
        setShown(get_btn_m4, false);
    }
    if (window::kAk47.ownership.owned()) {
        setText(need_coins, "");
        setShown(watch_btn_ak, false);
    }
    if (window::kSniper.ownership.owned()) {
        setText(need_coins, "");
        setShown(Get_btn_sniper, false);
    }
    // The shotgun is the weapon on display at the start, so its button is set both ways. For the
    // other three an owned weapon hides its button, and an unowned one leaves the button as the
    // scene set it.
    if (window::kShotgun.ownership.owned()) {
        setText(need_coins, "");
        setShown(get_btn_shotgun, false);
    } else {
        setShown(get_btn_shotgun, true);
    }
    for (const engine::ObjectRef* o : {&m4_image, &mp5_image, &sniper_image, &ak47_image})
        setShown(*o, false);
    setShown(shotgun_image, true);
}

// Brings the window to one weapon, whatever was shown before. The other weapons' buttons go first,
// so that no button can buy a weapon that is not on display. The state part then has three
// outcomes: owned, not owned with a button, and not owned without one, where the mark and the
// price line stay as they were.
void WeaponSelector::view(const View& v) {
    for (const engine::ObjectRef* b : v.otherButtons) setShown(*b, false);
    setText(weapon_name, v.weapon.name);
    // Compares addresses, not contents, so exactly the picture named by the View is shown and the
    // other five are hidden, even if two fields point at the same kind of object.
    for (const engine::ObjectRef* p :
         {&m4_image, &mp5_image, &sniper_image, &m1911_image, &shotgun_image, &ak47_image})
        setShown(*p, p == &v.picture);
    if (v.weapon.ownership.owned()) {
        if (v.ownButton) setShown(*v.ownButton, false);
        setEquipped(true);
        setText(need_coins, "");
    } else if (v.ownButton) {
        setShown(*v.ownButton, true);
        setText(need_coins, v.notOwnedLine);
        setEquipped(false);
    }
}

// The price is read from the field at each tap, so with shotgun_coins at 300 the line reads
// "REQUIRED COINS: 300".
void WeaponSelector::Shot_Gun() {
    view({window::kShotgun,
          {&get_btn_m4, &watch_btn_ak, &Get_btn_sniper},
          shotgun_image,
          &get_btn_shotgun,
          "REQUIRED COINS: " + std::to_string(shotgun_coins)});
}
void WeaponSelector::M4() {
    view({window::kM4,
          {&watch_btn_ak, &Get_btn_sniper, &get_btn_shotgun},
          m4_image,
          &get_btn_m4,
          "REQUIRED COINS: " + std::to_string(m4_coins)});
}
void WeaponSelector::Sniper() {
    view({window::kSniper,
          {&get_btn_m4, &watch_btn_ak, &get_btn_shotgun},
          sniper_image,
          &Get_btn_sniper,
          "REQUIRED COINS: " + std::to_string(sniper_coins)});
}
// The only weapon here got by video instead of coins, so its line names no price and its own
// button is the watch button, which has no buy() call behind it in this class.
void WeaponSelector::AK_47() {
    view({window::kAk47,
          {&get_btn_m4, &Get_btn_sniper, &get_btn_shotgun},
          ak47_image,
          &watch_btn_ak,
          "Watch Video to get weapon"});
}
// With no button of its own, this View has to hide all four of the others. The empty line is never
// written, since view() uses it only together with a button.
void WeaponSelector::M1991() {
    view({window::kM1911,
          {&get_btn_m4, &Get_btn_sniper, &get_btn_shotgun, &watch_btn_ak},
          m1911_image,
          nullptr,
          ""});
}
void WeaponSelector::MP5() {
    view({window::kMp5,
          {&get_btn_m4, &Get_btn_sniper, &get_btn_shotgun, &watch_btn_ak},
          mp5_image,
          nullptr,
          ""});
}

// A balance equal to the price is enough: at a price of 300, 299 coins lead to the message and 300
// to the purchase. The balance is tested before the ownership, and both tests come before anything
// on screen or in the records changes.
void WeaponSelector::buy(const WindowWeapon& weapon, int price, const engine::ObjectRef& button) {
    if (keys::coins.get() < price) {
        startSequence(delay());
        return;
    }
    // The buy button shows only while its weapon is shown and not owned, but a second tap can land
    // before it has gone: an owned weapon is never paid for twice.
    if (weapon.ownership.owned()) return;
    setEquipped(true);
    setText(need_coins, "");
    setShown(button, false);
    // No label is updated here, because coins_ follows the balance and rewrites the coin text
    // itself. The save comes after both the debit and the record, so that it covers the two
    // together.
    pay(price);
    weapon.ownership.record();
    keys::save();
}

void WeaponSelector::Get_m4() {
    buy(window::kM4, m4_coins, get_btn_m4);
}
void WeaponSelector::Get_sniper() {
    buy(window::kSniper, sniper_coins, Get_btn_sniper);
}
void WeaponSelector::Get_shotgun() {
    buy(window::kShotgun, shotgun_coins, get_btn_shotgun);
}

// Runs as a sequence, so the tap handler returns at once and the wait of two seconds does not hold
// up the frame.
engine::Task WeaponSelector::delay() {
    setText(not_enough_coins, "Not Enough coins");
    co_await engine::seconds(2.0);
    setText(not_enough_coins, "");
}

// The order of the values is what assigns the roles. All six have the same type, so two swapped
// entries would still compile and the wrong dialog would open.
ShopDialogs WeaponSelector::dialogs() const {
    return {Weapons_Dialog,    setting_Dialog, coins_Dialog,
            Selections_Dialog, mainPaneel,     borderMenu};
}

void WeaponSelector::Settings() {
    Play_clip();
    dialogs().only(setting_Dialog);
}

// Also hides the four objects that started() hides, so going back to the menu leaves none of them
// on screen.
void WeaponSelector::menu() {
    Play_clip();
    for (const engine::ObjectRef* o : {&army, &building, &assault, &green}) setShown(*o, false);
    dialogs().menu();
}

void WeaponSelector::Select_coins() {
    Play_clip();
    dialogs().only(coins_Dialog);
}

void WeaponSelector::Weapons_window() {
    Play_clip();
    dialogs().only(Weapons_Dialog);
}

void WeaponSelector::Start_Selection() {
    Play_clip();
    dialogs().startSelection();
}

void WeaponSelector::OpenURl() {
    subsystem<engine::Application>().openUrl(AdsURL);
}
void WeaponSelector::Brackwell() {
    subsystem<engine::Application>().openUrl(brackwellLink);
}

void WeaponSelector::Play_clip() {
    common::playClip(audio_source, audioclip);
}

}  // namespace arsenal
