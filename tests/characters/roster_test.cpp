// One roster across the scenes: the character screen's carousels, shop and strip list the same
// characters in the same order, and the play scenes place them from the shop's own keys, so what
// the player buys and picks there is what plays.
#include <gtest/gtest.h>

#include "characters/CharacterCarousel.h"
#include "characters/CharacterSelector_2D_Drag.h"
#include "characters/ExampleShopController.h"
#include "platform/core/scene_object.h"
#include "player/PlayedCharacter.h"
#include "support/play_scene.h"

namespace {

std::vector<std::string> names(const std::vector<engine::ObjectRef>& objects) {
    std::vector<std::string> out;
    for (const engine::ObjectRef& o : objects) out.push_back(o ? o->name() : "(none)");
    return out;
}

class Roster : public test::PlayScene {};

TEST_F(Roster, TheScreensAndThePlayScenesListTheSameCharactersUnderTheShopsKeys) {
    load("selection charcter");
    t.frames(1);
    const auto& carousel =
        *t.at("Stage/CharacterSelector").getComponent<characters::CharacterSelectionController>();
    const auto& flat =
        *t.at("FlatStage/FlatSelector").getComponent<characters::CharacterSelectionController2D>();
    const auto& shop =
        *t.at("Canvas/Carousel/Selector/Shop").getComponent<characters::ExampleShopController>();
    const auto& strip =
        *t.at("Canvas/Flat/Strip").getComponent<characters::CharacterSelector_2D_Drag>();
    const std::vector<std::string> row = names(carousel.m_Characters);
    ASSERT_GE(row.size(), 5u) << "at least five characters to choose from";
    EXPECT_EQ(names(flat.m_Characters), row);
    std::vector<std::string> keys, shown, tiles;
    for (const characters::ExampleShopItem& item : shop.m_ShopItems) {
        keys.push_back(item.keyName);
        shown.push_back(item.m_Name);
    }
    for (const engine::ObjectRef& tile : strip.m_Characters)
        tiles.push_back(tile->getComponent<characters::SelectableCharacter>()->m_CharacterName);
    EXPECT_EQ(tiles, row);
    ASSERT_EQ(keys.size(), row.size()) << "one shop item per carousel character";
    for (size_t i = 0; i < row.size(); ++i) {
        std::string upper = row[i];
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(shown[i], upper) << "item " << i << " shows its character's name";
    }

    const std::string pickedKey = shop.keyName;  // the screen is gone once the next scene loads
    for (const char* scene : {"Zombies", "Training Yard"}) {
        SCOPED_TRACE(scene);
        load(scene);
        const auto& start = *t.at("PlayerStart").getComponent<player::PlayedCharacter>();
        EXPECT_EQ(start.lockKeys, keys)
            << "the play scene reads the shop's lock keys, in its order";
        EXPECT_EQ(start.pickedKey, pickedKey);
        EXPECT_EQ(names(start.characters), row) << "and places the carousel's characters";
    }
}

}  // namespace
