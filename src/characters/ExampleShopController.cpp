#include "characters/ExampleShopController.h"

#include "characters/CharacterCarousel.h"
#include "game/common/ui.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/reflect/describe.h"
#include "platform/store/pref_store.h"
#include "state/keys.h"

namespace characters {

using common::setShown;

namespace {
engine::PrefStore& store() {
    return engine::subsystem<engine::PrefStore>();
}
// An unassigned text reference is skipped, so the panel works with some of its labels left out.
void setText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) t->text = value;
}
}  // namespace

void ExampleShopItem::describe(engine::Describe<ExampleShopItem>& d) {
    d.field("lockState", &ExampleShopItem::lockState)
        .field("costToUnlock", &ExampleShopItem::costToUnlock)
        .field("moneyCostToUnlock", &ExampleShopItem::moneyCostToUnlock)
        .field("keyName", &ExampleShopItem::keyName)
        .field("m_Name", &ExampleShopItem::m_Name);
}

void ExampleShopItem::CheckLockState() {
    // A key that was never saved reads as 0, which means locked.
    lockState = store().getInt(keyName, 0);
}

void ExampleShopController::describe(engine::Describe<ExampleShopController>& d) {
    d.field("m_BuyButton", &ExampleShopController::m_BuyButton)
        .field("m_StartButton", &ExampleShopController::m_StartButton)
        .field("m_MoneyLeft", &ExampleShopController::m_MoneyLeft)
        .field("m_MoneyText", &ExampleShopController::m_MoneyText)
        .field("m_CoinPriceText", &ExampleShopController::m_CoinPriceText)
        .field("m_NameText", &ExampleShopController::m_NameText)
        .field("m_ShopItems", &ExampleShopController::m_ShopItems)
        .field("m_CharacterSelector", &ExampleShopController::m_CharacterSelector)
        .field("keyName", &ExampleShopController::keyName)
        .field("moneyKeyName", &ExampleShopController::moneyKeyName)
        .field("currentSelectedCharacter", &ExampleShopController::currentSelectedCharacter)
        .field("currentSelectedCharacterIndex",
               &ExampleShopController::currentSelectedCharacterIndex)
        .handler("BuyItem", &ExampleShopController::BuyItem)
        .handler("SelectCharacter", &ExampleShopController::SelectCharacter)
        .handler("ResetPurchases", &ExampleShopController::ResetPurchases)
        .handler("UpdateTotalMoney", &ExampleShopController::UpdateTotalMoney)
        .handler("AddMoney", &ExampleShopController::AddMoney)
        .handler("UpdateSelectedItemInfo", &ExampleShopController::UpdateSelectedItemInfo)
        .handler("UpdateItems", &ExampleShopController::UpdateItems);
}
DEFINE_COMPONENT(ExampleShopController)

CharacterSelectionController* ExampleShopController::carousel() const {
    engine::SceneObject* o = m_CharacterSelector.get();
    return o ? o->getComponent<CharacterSelectionController>() : nullptr;
}

// Null when the index lies outside the item list. The pointer leads into m_ShopItems, so it must
// not be kept across a change to that list.
ExampleShopItem* ExampleShopController::currentItem() {
    if (currentSelectedCharacterIndex < 0 ||
        currentSelectedCharacterIndex >= static_cast<int>(m_ShopItems.size()))
        return nullptr;
    return &m_ShopItems[static_cast<size_t>(currentSelectedCharacterIndex)];
}

void ExampleShopController::fieldsApplied() {
    // A price below 0 would pay the player for buying and, far enough below, wrap the money
    // round: it is the scene's mistake, and the character is sold for nothing instead.
    for (ExampleShopItem& item : m_ShopItems)
        if (item.costToUnlock < 0) {
            engine::Log::error("shop on '" + object().path() + "': '" + item.m_Name + "' costs " +
                               std::to_string(item.costToUnlock) + ", below 0; it is sold for 0");
            // With prices at 0 or more, a purchase can only lower the balance or leave it
            // unchanged.
            item.costToUnlock = 0;
        }
}

// The carousel is a separate object, so it is shown and hidden together with this panel.
void ExampleShopController::onEnabled() {
    setShown(m_CharacterSelector, true);
}
void ExampleShopController::onDisabled() {
    setShown(m_CharacterSelector, false);
}

void ExampleShopController::started() {
    keys::one.set(1);
    m_MoneyLeft = store().getInt(moneyKeyName, m_MoneyLeft);
    if (m_MoneyLeft < 0) {
        // No purchase leaves less than nothing; a balance below 0 came from elsewhere (an edited
        // store, a shop that once sold below 0). It counts as none; what is saved stays as it was.
        engine::Log::warning("shop on '" + object().path() + "': saved money " +
                             std::to_string(m_MoneyLeft) + " is below 0; counted as 0");
        m_MoneyLeft = 0;
    }
    setText(m_MoneyText, std::to_string(m_MoneyLeft));
    // From here on the money text follows every change of the shop's own money.
    engine::Ref<engine::Text> text = m_MoneyText;
    moneyWatch_ = engine::PrefWatch(moneyKeyName, [this, text] {
        if (engine::Text* t = text.get()) t->text = std::to_string(store().getInt(moneyKeyName));
    });
    for (ExampleShopItem& item : m_ShopItems) item.lockState = store().getInt(item.keyName, 0);
    UpdateItems();
}

void ExampleShopController::update() {
    // The order matters: the first call moves the index to the carousel's character, and the
    // second picks the buttons for that index.
    UpdateSelectedItemInfo();
    UpdateItems();
}

void ExampleShopController::UpdateSelectedItemInfo() {
    // An empty list would make the upper limit below -1, which is not a usable index.
    if (m_ShopItems.empty()) return;
    if (const CharacterSelectionController* c = carousel()) {
        const int index = c->GetSelectedObjectIndex();
        // The carousel reports -1 while nothing stands at its centre: the shop keeps the item it
        // had.
        if (index >= 0)
            currentSelectedCharacterIndex =
                std::min(index, static_cast<int>(m_ShopItems.size()) - 1);
    }
    const ExampleShopItem* item = currentItem();
    if (!item) return;
    setText(m_CoinPriceText,
            item->lockState <= 0 ? std::to_string(item->costToUnlock) : "Already Purchased!");
    setText(m_NameText, item->m_Name);
}

void ExampleShopController::UpdateItems() {
    const ExampleShopItem* item = currentItem();
    // With no current item this is false, so the buy button shows and the start button stays
    // hidden.
    const bool bought = item && item->lockState >= 1;
    setShown(m_StartButton, bought);
    setShown(m_BuyButton, !bought);
}

// Buys the current item if it is locked, and in any case makes it the saved choice. An item
// already bought skips the payment and only has its selection stored.
void ExampleShopController::BuyItem() {
    ExampleShopItem* item = currentItem();
    if (!item) return;
    if (item->lockState < 1) {
        // A price equal to the balance is accepted. With 4200 left, a price of 5000 returns here
        // before anything is written, so the earlier saved selection stands too.
        if (item->costToUnlock > m_MoneyLeft) {
            UpdateItems();
            return;
        }
        item->lockState = 1;
        store().setInt(item->keyName, 1);
        // A price of 1000 taken from 4200 leaves 3200. The check above keeps the result at 0 or
        // more.
        m_MoneyLeft -= item->costToUnlock;
        UpdateTotalMoney();
        store().setInt(moneyKeyName, m_MoneyLeft);
        // This must follow UpdateTotalMoney, which writes the coin count into the same label; the
        // shop's own balance has to be the last value written.
        setText(m_MoneyText, std::to_string(store().getInt(moneyKeyName)));
    }
    // The choice is stored twice: as an index under this shop's key, and by the carousel through
    // SaveSelection.
    store().setInt(keyName, currentSelectedCharacterIndex);
    if (CharacterSelectionController* c = carousel()) c->SaveSelection();
    // A bought character and its price are saved at once, so a closed game keeps them together.
    store().save();
    UpdateItems();
}

void ExampleShopController::SelectCharacter() {
    // Records the choice without buying and without a save() call here, unlike BuyItem.
    store().setInt(keyName, currentSelectedCharacterIndex);
}

// Locks every item again, in memory and in the store. The price is not given back: m_MoneyLeft and
// its saved value stay as they are. The buttons follow at the next update.
void ExampleShopController::ResetPurchases() {
    for (ExampleShopItem& item : m_ShopItems) {
        item.lockState = 0;
        store().setInt(item.keyName, 0);
    }
    // Saved at once, as a purchase is: a game closed or killed now keeps the characters locked.
    store().save();
    UpdateTotalMoney();
}

void ExampleShopController::UpdateTotalMoney() {
    setText(m_MoneyText, std::to_string(keys::coins.get()));
}

}  // namespace characters
