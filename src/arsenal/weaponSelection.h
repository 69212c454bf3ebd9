#pragma once
// The weapon carousel shop: one weapon at a time as a model, with its name, four stat
// bars and either its price with a buy button or an equipped mark; next and back step through the
// carousel family, and the shop leaves for play, the game menu or the selection scene.
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "state/BalanceText.h"

namespace arsenal {

class weaponSelection : public engine::Component {
    COMPONENT(weaponSelection)
public:
    engine::Ref<engine::Text> currnt_coins;
    engine::Ref<engine::AudioSource> audio_source;
    std::shared_ptr<engine::AudioClip> audioclip;
    engine::Ref<engine::AudioSource> musicBk;
    std::vector<int> NeedScore;
    engine::Ref<engine::Text> scoreNeedTxt;
    engine::ObjectRef WeaponPaneel;
    engine::ObjectRef Buy_need_btn;
    engine::ObjectRef Equiped_weapon;
    std::vector<engine::ObjectRef> bottm_buttons_Anim;
    engine::ObjectRef StorePannel_Anim;
    engine::ObjectRef NotEnough_COINS_Paneel;
    engine::ObjectRef title_weapon_Anim;
    std::vector<engine::ObjectRef> weapons_objects;
    engine::Ref<engine::Text> Weapons_names;
    engine::Ref<engine::Image> DamageBar;
    engine::Ref<engine::Image> FirerateBar;
    engine::Ref<engine::Image> RangeBar;
    engine::Ref<engine::Image> ForceBar;
    int total_weapons = 0;
    int weapons_id = 0;

    void Next();
    void Back();
    void BuyWeapon();
    void OK_btn();
    void OpenDialogReward();
    void CloseDialogReward();
    void coins_500_rewards() {}
    void coins_1000_rewards() {}
    void coins_1500_rewards() {}
    void StartGameNow();
    void GOTo_MENU();
    void Lets_play();
    void Play_clip();

protected:
    void started() override;
    void fieldsApplied() override;

private:
    state::BalanceText coins_;
    void weaponSpecs(float damage, float Force, float Range, float fireRate);
    void show(int id);
    void showOwnership(bool owned);
    int price(int id) const;
};

}  // namespace arsenal
