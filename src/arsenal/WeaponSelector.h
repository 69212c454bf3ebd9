#pragma once
// The weapon shop window: four dialogs (weapons, settings, coins, selections) and, in the weapons
// dialog, a shop with one button per weapon that shows its picture, name and state, buy buttons,
// and a not-enough-coins line shown for two seconds. It also opens two links.
#include <memory>
#include <string>

#include "arsenal/ShopDialogs.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/task.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "state/BalanceText.h"

namespace arsenal {

struct WindowWeapon;

class WeaponSelector : public engine::Component {
    COMPONENT(WeaponSelector)
public:
    std::string brackwellLink;
    std::string AdsURL;
    engine::ObjectRef army, building, assault, green;
    engine::Ref<engine::Text> need_coins;
    engine::ObjectRef watch_btn_ak;
    engine::ObjectRef Get_btn_sniper, get_btn_m4, get_btn_shotgun;
    engine::Ref<engine::Text> current_coins;
    int sniper_coins = 0;
    int shotgun_coins = 0;
    int m4_coins = 0;
    engine::Ref<engine::Text> not_enough_coins;
    engine::Ref<engine::Text> weapon_name;
    engine::ObjectRef m4_image, mp5_image, sniper_image, m1911_image, shotgun_image, ak47_image;
    engine::SpriteName _equiped, _Not_equiped;  // stock sprites, checked as the scene loads
    engine::ObjectRef eq_not;
    engine::ObjectRef borderMenu, mainPaneel;
    engine::Ref<engine::AudioSource> audio_source;
    std::shared_ptr<engine::AudioClip> audioclip;
    engine::ObjectRef setting_Dialog, coins_Dialog, Selections_Dialog, Weapons_Dialog;

    void Shot_Gun();
    void M4();
    void Sniper();
    void AK_47();
    void M1991();
    void MP5();
    void Get_m4();
    void Get_sniper();
    void Get_shotgun();
    void Settings();
    void menu();
    void Select_coins();
    void Weapons_window();
    void Start_Selection();
    void OpenURl();
    void Brackwell();
    void Play_clip();
    void Rewardedvideo() {}
    void ClosedAds() {}

protected:
    void started() override;

private:
    state::BalanceText coins_;
    struct View;
    void view(const View& v);
    void buy(const WindowWeapon& weapon, int price, const engine::ObjectRef& button);
    void setEquipped(bool owned);
    ShopDialogs dialogs() const;
    engine::Task delay();
};

}  // namespace arsenal
