#pragma once
// The selection-menu shop: a window of four dialogs and a row of five weapon tiles. Tapping a tile
// highlights it, shows its model and name and remembers it under "count"; three of the weapons
// can be bought for fixed prices.
#include <memory>

#include "arsenal/ShopDialogs.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/color.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "state/BalanceText.h"

namespace arsenal {

struct MenuWeapon;

class SelectionMenu : public engine::Component {
    COMPONENT(SelectionMenu)
public:
    engine::ObjectRef mainPaneel, borderMenu;
    engine::ObjectRef setting_Dialog, coins_Dialog, Selections_Dialog, Weapons_Dialog;
    engine::ObjectRef watch_btn_ak, watch_btn_m6, watch_btn_sniper, watch_btn_mp5;
    engine::Ref<engine::AudioSource> audio_source;
    std::shared_ptr<engine::AudioClip> audioclip;
    engine::Ref<engine::Text> current_coins;
    engine::Color highlighted{1, 1, 1, 1};
    engine::Color normal{1, 1, 1, 1};
    engine::ObjectRef ak, m6, sniper, bow, mp5;
    engine::Ref<engine::Image> ak47, m66, sniper5, bow5, mp55;
    engine::Ref<engine::Text> weapons_name;

    void _ak();
    void _m6();
    void _sniper();
    void _bow();
    void _mp5();
    void Get_MP5_click();
    void Get_M4_click();
    void Getsniper_click();
    void menu();
    void Settings();
    void Select_coins();
    void Start_Selection();
    void Weapons_window();
    void Play_clip();

protected:
    void started() override;
    void update() override;

private:
    state::BalanceText coins_;
    void models(const engine::ObjectRef* shown);
    void actionButtons(const engine::ObjectRef* shown);
    void name(const char* text);
    void remember(int tile);
    void buy(const MenuWeapon& weapon);
    ShopDialogs dialogs() const;
};

// A strip of six weapon tiles that only highlights the chosen one and shows its model, sharing the
// remembered tile "count" with the selection menu (it numbers the tiles its own way).
class weaponPerchase : public engine::Component {
    COMPONENT(weaponPerchase)
public:
    engine::Color highlighted{1, 1, 1, 1};
    engine::Color normal{1, 1, 1, 1};
    engine::ObjectRef ak, m6, sniper, bow, pistol, Katana;
    engine::Ref<engine::Image> ak47, m66, sniper5, bow5, pistaol5, katana5;

    void _ak() { choose(0); }
    void _m6() { choose(1); }
    void _sniper() { choose(2); }
    void _bow() { choose(3); }
    void _pistol() { choose(4); }
    void _Katana() { choose(5); }

protected:
    void update() override;

private:
    void choose(int tile);
    void showModel(int tile);
};

}  // namespace arsenal
