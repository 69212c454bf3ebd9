#pragma once
// The character shop panel: it follows the carousel's chosen character, shows its price or
// "Already Purchased!", a buy button for a locked one and a start button for a bought one, and
// spends its own money balance (not the coins of the weapon shops).
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/store/pref_watch.h"
#include "platform/ui/text.h"

namespace characters {

class CharacterSelectionController;

// One shop character, in carousel order.
struct ExampleShopItem {
    int lockState = 0;  // 1 or more: bought
    int costToUnlock = 10000;
    float moneyCostToUnlock = 1.0f;
    std::string keyName;
    std::string m_Name;

    void CheckLockState();
    const std::string& GetKeyName() const { return keyName; }
    static void describe(engine::Describe<ExampleShopItem>& d);
};

class ExampleShopController : public engine::Component {
    COMPONENT(ExampleShopController)
public:
    engine::ObjectRef m_BuyButton;
    engine::ObjectRef m_StartButton;
    int m_MoneyLeft = 4200;
    engine::Ref<engine::Text> m_MoneyText;
    engine::Ref<engine::Text> m_CoinPriceText;
    engine::Ref<engine::Text> m_NameText;
    std::vector<ExampleShopItem> m_ShopItems;
    engine::ObjectRef m_CharacterSelector;
    std::string keyName = "Player";
    std::string moneyKeyName = "Money";
    engine::ObjectRef currentSelectedCharacter;
    int currentSelectedCharacterIndex = 0;

    void BuyItem();
    void SelectCharacter();
    void ResetPurchases();
    void UpdateTotalMoney();
    void AddMoney() {}
    void UpdateSelectedItemInfo();
    void UpdateItems();

    void fieldsApplied() override;

protected:
    void started() override;
    void update() override;
    void onEnabled() override;
    void onDisabled() override;

private:
    engine::PrefWatch moneyWatch_;
    CharacterSelectionController* carousel() const;
    ExampleShopItem* currentItem();
};

}  // namespace characters
