/*
 * Runs two tile menus that share one stored number, keys::menu::count: a five-tile shop and a
 * six-tile strip that sells nothing. A tap handler stores and saves the tile number and changes
 * the screen at once; update() then redraws tiles and model from the stored number, so what a
 * handler shows lasts only as far as update() agrees. Purchases go from a Get handler through
 * buy() to the shared payment and the ownership record in kMenu, and update() takes the button
 * away afterwards. The dialog handlers work through a ShopDialogs built for each call.
 */
#include "arsenal/SelectionMenu.h"

#include <array>
#include <initializer_list>

#include "arsenal/WeaponCatalogue.h"
#include "game/common/ui.h"
#include "platform/reflect/describe.h"
#include "state/keys.h"

namespace arsenal {

using common::setShown;

// The field names are close: `ak`, `m6`, `sniper`, `bow` and `mp5` are the model objects, while
// `ak47`, `m66`, `sniper5`, `bow5` and `mp55` are the tile images that update() tints.
void SelectionMenu::describe(engine::Describe<SelectionMenu>& d) {
    d.field("mainPaneel", &SelectionMenu::mainPaneel)
        .field("borderMenu", &SelectionMenu::borderMenu)
        .field("setting_Dialog", &SelectionMenu::setting_Dialog)
        .field("coins_Dialog", &SelectionMenu::coins_Dialog)
        .field("Selections_Dialog", &SelectionMenu::Selections_Dialog)
        .field("Weapons_Dialog", &SelectionMenu::Weapons_Dialog)
        .field("watch_btn_ak", &SelectionMenu::watch_btn_ak)
        .field("watch_btn_m6", &SelectionMenu::watch_btn_m6)
        .field("watch_btn_sniper", &SelectionMenu::watch_btn_sniper)
        .field("watch_btn_mp5", &SelectionMenu::watch_btn_mp5)
        .field("audio_source", &SelectionMenu::audio_source)
        .field("audioclip", &SelectionMenu::audioclip)
        .field("current_coins", &SelectionMenu::current_coins)
        .field("highlighted", &SelectionMenu::highlighted)
        .field("normal", &SelectionMenu::normal)
        .field("ak", &SelectionMenu::ak)
        .field("m6", &SelectionMenu::m6)
        .field("sniper", &SelectionMenu::sniper)
        .field("bow", &SelectionMenu::bow)
        .field("mp5", &SelectionMenu::mp5)
        .field("ak47", &SelectionMenu::ak47)
        .field("m66", &SelectionMenu::m66)
        .field("sniper5", &SelectionMenu::sniper5)
        .field("bow5", &SelectionMenu::bow5)
        .field("mp55", &SelectionMenu::mp55)
        .field("weapons_name", &SelectionMenu::weapons_name)
        .handler("_ak", &SelectionMenu::_ak)
        .handler("_m6", &SelectionMenu::_m6)
        .handler("_sniper", &SelectionMenu::_sniper)
        .handler("_bow", &SelectionMenu::_bow)
        .handler("_mp5", &SelectionMenu::_mp5)
        .handler("Get_MP5_click", &SelectionMenu::Get_MP5_click)
        .handler("Get_M4_click", &SelectionMenu::Get_M4_click)
        .handler("Getsniper_click", &SelectionMenu::Getsniper_click)
        .handler("menu", &SelectionMenu::menu)
        .handler("Settings", &SelectionMenu::Settings)
        .handler("Select_coins", &SelectionMenu::Select_coins)
        .handler("Start_Selection", &SelectionMenu::Start_Selection)
        .handler("Weapons_window", &SelectionMenu::Weapons_window)
        .handler("Play_clip", &SelectionMenu::Play_clip);
}
DEFINE_COMPONENT(SelectionMenu)

namespace {
// An unset tile reference is skipped.
void tint(const engine::Ref<engine::Image>& tile, const engine::Color& color) {
    if (engine::Image* image = tile.get()) image->color = color;
}
}  // namespace

void SelectionMenu::started() {
    // The balance line follows every change of "coins" from here on.
    coins_.follow(keys::coins, current_coins, "current coins : ");
    setShown(mainPaneel, false);
    setShown(borderMenu, true);
    setShown(Selections_Dialog, false);
    setShown(Weapons_Dialog, false);
    setShown(coins_Dialog, false);
}

// Compares addresses, not objects: `shown` must point at one of this component's own five fields.
// A null or foreign pointer hides all five models.
void SelectionMenu::models(const engine::ObjectRef* shown) {
    for (const engine::ObjectRef* m : {&ak, &m6, &sniper, &bow, &mp5}) setShown(*m, m == shown);
}

// Works by address like models(), so showing one button hides the other three.
void SelectionMenu::actionButtons(const engine::ObjectRef* shown) {
    for (const engine::ObjectRef* b :
         {&watch_btn_ak, &watch_btn_m6, &watch_btn_sniper, &watch_btn_mp5})
        setShown(*b, b == shown);
}

void SelectionMenu::name(const char* text) {
    if (engine::Text* t = weapons_name.get()) t->text = text;
}

// Saves on every tap; update() and the six-tile strip read the same number.
void SelectionMenu::remember(int tile) {
    keys::menu::count.set(tile);
    keys::save();
}

void SelectionMenu::_ak() {
    Play_clip();
    name("Modern AK-47");
    remember(0);
    models(&ak);
}

// Sets the models singly instead of through models(), because m6 is shown here only while the M4
// is not owned. The next update() finds tile 1 stored and shows m6 in either case.
void SelectionMenu::_m6() {
    Play_clip();
    remember(1);
    setShown(ak, false);
    setShown(mp5, false);
    setShown(m6, !kMenu[1].ownership.owned());
    // The handler names the M1911; the next frame's refresh names the M4 while the tile is chosen.
    name("Modern M1911");
    setShown(sniper, false);
    setShown(bow, false);
}

void SelectionMenu::_sniper() {
    Play_clip();
    // The sniper's own button is not touched here: update() shows it once tile 2 is stored, and
    // hides it again if the rifle is owned.
    setShown(watch_btn_ak, false);
    setShown(watch_btn_m6, false);
    setShown(watch_btn_mp5, false);
    name("Modern Sniper");
    remember(2);
    models(&sniper);
}

void SelectionMenu::_bow() {
    Play_clip();
    name("Modern Bow");
    remember(3);
    models(&bow);
}

void SelectionMenu::_mp5() {
    Play_clip();
    name("Modern MP5");
    remember(4);
    models(&mp5);
}

void SelectionMenu::update() {
    // The three tables run parallel to kMenu and are indexed by tile number, so a new or moved
    // tile must change in all four.
    const std::array<const engine::Ref<engine::Image>*, 5> tiles{&ak47, &m66, &sniper5, &bow5,
                                                                 &mp55};
    const std::array<const engine::ObjectRef*, 5> buttons{
        &watch_btn_ak, &watch_btn_m6, &watch_btn_sniper, nullptr, &watch_btn_mp5};
    const std::array<const engine::ObjectRef*, 5> shownModels{&ak, &m6, &sniper, &bow, &mp5};
    // Goes through all five tiles without stopping at the match, as the others need their normal
    // tint back. The strip can store 5, which matches nothing here: every tile turns normal, m6 is
    // hidden, and the name and the other models stay as they were.
    for (int index = 0; index < 5; ++index) {
        if (keys::menu::count.get() == index) {
            // The bow has no action button: the buttons keep what the previous tile gave them.
            if (buttons[static_cast<size_t>(index)])
                actionButtons(buttons[static_cast<size_t>(index)]);
            models(shownModels[static_cast<size_t>(index)]);
            name(kMenu[static_cast<size_t>(index)].name);
            tint(*tiles[static_cast<size_t>(index)], highlighted);
        } else {
            tint(*tiles[static_cast<size_t>(index)], normal);
            if (index == 1) setShown(m6, false);
        }
    }
    // Must follow the loop, which shows the chosen tile's button without asking about ownership.
    // With tile 1 chosen and the M4 owned, the loop shows watch_btn_m6 and this line hides it in
    // the same frame.
    if (kMenu[1].ownership.owned()) setShown(watch_btn_m6, false);
    if (kMenu[4].ownership.owned()) setShown(watch_btn_mp5, false);
    if (kMenu[0].ownership.owned()) setShown(watch_btn_ak, false);
    if (kMenu[2].ownership.owned()) setShown(watch_btn_sniper, false);
}

void SelectionMenu::buy(const MenuWeapon& weapon) {
    Play_clip();
    // The handlers do not look at the highlighted tile, and the action button of an owned weapon
    // goes only on the next frame: an owned weapon is never paid for twice.
    if (weapon.ownership.owned()) return;
    // Payment comes before the record, so a short balance leaves the weapon unowned: with 499
    // coins the MP5 at 500 is refused and nothing is written.
    if (!pay(weapon.price)) return;
    weapon.ownership.record();
    keys::save();  // the debit and the record land together
}

// Index 4 is the MP5's place in kMenu, which also supplies its price of 500 and its record.
void SelectionMenu::Get_MP5_click() {
    buy(kMenu[4]);
}
void SelectionMenu::Get_M4_click() {
    buy(kMenu[1]);
}
void SelectionMenu::Getsniper_click() {
    buy(kMenu[2]);
}

// The initialisers follow the member order of ShopDialogs; all six have the same type, so the
// compiler would accept a swapped pair. The struct holds references to this component's fields,
// which lets only() match a dialog by address, and it must not outlive the component.
ShopDialogs SelectionMenu::dialogs() const {
    return {Weapons_Dialog,    setting_Dialog, coins_Dialog,
            Selections_Dialog, mainPaneel,     borderMenu};
}

void SelectionMenu::menu() {
    Play_clip();
    dialogs().menu();
}

void SelectionMenu::Settings() {
    Play_clip();
    // only() moves the four dialogs and leaves both frames as they are.
    dialogs().only(setting_Dialog);
}

void SelectionMenu::Select_coins() {
    Play_clip();
    dialogs().only(coins_Dialog);
}

void SelectionMenu::Start_Selection() {
    Play_clip();
    dialogs().startSelection();
}

void SelectionMenu::Weapons_window() {
    Play_clip();
    dialogs().only(Weapons_Dialog);
}

// Also registered as a handler, so a control can play the clip and do nothing else.
void SelectionMenu::Play_clip() {
    common::playClip(audio_source, audioclip);
}

// ---------------------------------------------------------------- the six-tile strip

void weaponPerchase::describe(engine::Describe<weaponPerchase>& d) {
    d.field("highlighted", &weaponPerchase::highlighted)
        .field("normal", &weaponPerchase::normal)
        .field("ak", &weaponPerchase::ak)
        .field("m6", &weaponPerchase::m6)
        .field("sniper", &weaponPerchase::sniper)
        .field("bow", &weaponPerchase::bow)
        .field("pistol", &weaponPerchase::pistol)
        .field("Katana", &weaponPerchase::Katana)
        .field("ak47", &weaponPerchase::ak47)
        .field("m66", &weaponPerchase::m66)
        .field("sniper5", &weaponPerchase::sniper5)
        .field("bow5", &weaponPerchase::bow5)
        .field("pistaol5", &weaponPerchase::pistaol5)
        .field("katana5", &weaponPerchase::katana5)
        .handler("_ak", &weaponPerchase::_ak)
        .handler("_m6", &weaponPerchase::_m6)
        .handler("_sniper", &weaponPerchase::_sniper)
        .handler("_bow", &weaponPerchase::_bow)
        .handler("_pistol", &weaponPerchase::_pistol)
        .handler("_Katana", &weaponPerchase::_Katana);
}
DEFINE_COMPONENT(weaponPerchase)

void weaponPerchase::showModel(int tile) {
    // The array order is the strip's own numbering: 4 is the pistol here, where the shop's 4 is
    // the MP5. A number outside 0 to 5 would hide all six models.
    const std::array<const engine::ObjectRef*, 6> all{&ak, &m6, &sniper, &bow, &pistol, &Katana};
    for (int k = 0; k < 6; ++k) setShown(*all[static_cast<size_t>(k)], k == tile);
}

// The model changes at once; the tint waits for the next update().
void weaponPerchase::choose(int tile) {
    keys::menu::count.set(tile);
    keys::save();
    showModel(tile);
}

void weaponPerchase::update() {
    const std::array<const engine::Ref<engine::Image>*, 6> tiles{&ak47, &m66,      &sniper5,
                                                                 &bow5, &pistaol5, &katana5};
    // A stored number outside 0 to 5 leaves every tile in the normal colour and the models
    // untouched, as showModel() runs only on a match.
    for (int k = 0; k < 6; ++k) {
        if (keys::menu::count.get() == k) {
            showModel(k);
            tint(*tiles[static_cast<size_t>(k)], highlighted);
        } else {
            tint(*tiles[static_cast<size_t>(k)], normal);
        }
    }
}

}  // namespace arsenal
