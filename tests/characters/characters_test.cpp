// The character screens on small scenes of their own: the carousel's layout and slides, the shop's
// own money and lock states, the flat strip's choice and glide.
#include <gtest/gtest.h>

#include "characters/CharacterCarousel.h"
#include "characters/CharacterSelector_2D_Drag.h"
#include "characters/ExampleOpenSelector.h"
#include "characters/ExampleShopController.h"
#include "characters/SelectableCharacter.h"
#include "platform/core/log.h"
#include "platform/render/render_components.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "support/test_engine.h"

namespace {

using characters::CharacterSelectionController;

// Builds the scene text for a carousel of the given component type with characters C0, C1 and so
// on. A count of 2 gives the list "C0", "C1" and one root object for each name. The type goes into
// the JSON unescaped, so it must be a plain component name.
std::string carouselScene(const std::string& type, int count) {
    std::string list, objects;
    for (int i = 0; i < count; ++i) {
        std::string name = "C";  // appended, not prefixed: GCC 12 warns falsely on "C" + string
        name += std::to_string(i);
        // The name list takes a comma only between entries, while each entry of objects starts
        // with its own comma, because the Camera and the Carousel always stand before it. A count
        // of 0 therefore still gives valid JSON.
        if (i) list += ", ";
        list += "\"" + name + "\"";
        objects += ", {\"name\": \"" + name + "\", \"components\": [{\"type\": \"MeshRenderer\"}]}";
    }
    std::string scene =
        "{\"objects\": [{\"name\": \"Camera\"}, {\"name\": \"Carousel\", \"components\": "
        "[{\"type\": \"";
    scene += type;
    scene +=
        "\", \"m_CharacterViewCamera\": \"Camera\", \"m_CameraDistance\": -10, \"m_Characters\": [";
    scene += list;
    scene += "]}]}";
    scene += objects;
    scene += "]}";
    return scene;
}

class Characters : public ::testing::Test {
protected:
    // Dereferences the component pointer without a check, so asking for a component that the
    // object lacks crashes the test rather than failing an expectation. The reference belongs to
    // the scene in play, so fetch it again after another live().
    template <class T>
    T& get(const std::string& path) {
        return *t.at(path).getComponent<T>();
    }
    // World position of character i, found by the same "C" plus number name that carouselScene
    // gives it.
    glm::vec3 at(int i) {
        std::string name = "C";
        name += std::to_string(i);
        return t.at(name).transform().position();
    }
    std::string text(const std::string& path) { return get<engine::Text>(path).text; }
    test::TestEngine t;
};

TEST_F(Characters, TheSavedIndexStandsAtTheCentreBroughtForward) {
    // Stored before live(), because the carousel takes its starting choice from this key when the
    // scene starts.
    t->prefs().setInt("SelectedIndex", 2);
    t.live(carouselScene("CharacterSelectionController", 5));
    t.frames(1);
    // Neighbours stand 4 apart with the chosen one at x 0, so x is 4 * (i - 2) here: -8, -4, 0, 4,
    // 8.
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(at(i).x, -8.0f + 4.0f * i) << "character " << i;
    EXPECT_FLOAT_EQ(at(2).z, -4.0f);
    EXPECT_FLOAT_EQ(at(1).z, 0.0f);
    EXPECT_EQ(get<CharacterSelectionController>("Carousel").GetSelectedObjectIndex(), 2);
}

// A saved index that the row no longer reaches (it was saved when the row was longer, or the
// store holds a bad value) would choose nobody; the nearest end of the row is chosen instead, and
// the preview wears that character too.
TEST_F(Characters, ASavedIndexBeyondTheRowChoosesTheNearestEnd) {
    struct Case {
        int saved, chosen;
    };
    // In a row of 3 the last index is 2. So 3 is the first value past the end, 7 lies well past
    // it, and -1 lies before the start and gives 0.
    for (const Case& c : {Case{3, 2}, Case{7, 2}, Case{-1, 0}}) {
        SCOPED_TRACE("saved " + std::to_string(c.saved));
        // Cleared on each pass so that the message looked for below can only come from this load.
        engine::Log::clear();
        t->prefs().setInt("SelectedIndex", c.saved);
        t.live(carouselScene("CharacterSelectionController", 3));
        t.frames(1);
        auto& carousel = get<CharacterSelectionController>("Carousel");
        EXPECT_EQ(carousel.GetSelectedObjectIndex(), c.chosen);
        EXPECT_FLOAT_EQ(at(c.chosen).x, 0.0f);
        EXPECT_FLOAT_EQ(at(c.chosen).z, -4.0f) << "brought forward";
        EXPECT_TRUE(engine::Log::contains(
            "carousel on 'Carousel': saved index " + std::to_string(c.saved) +
            " is outside its 3 characters; showing " + std::to_string(c.chosen)));
        carousel.ScrollRight();
        t.seconds(2.1);
        // From 0 the scroll reaches 1. From 2 there is no further character, so the request
        // changes nothing and the minimum holds the expected index at 2.
        EXPECT_EQ(carousel.GetSelectedObjectIndex(), std::min(c.chosen + 1, 2))
            << "and it scrolls from there";
    }
}

TEST_F(Characters, ASlideLastsItsTimeIgnoresAnotherRequestAndChoosesTheArrivingCharacterAtOnce) {
    t.live(carouselScene("CharacterSelectionController", 3));
    t.frames(1);
    auto& carousel = get<CharacterSelectionController>("Carousel");
    // Nothing is stored in this test, so the row starts at character 0 and a scroll to the left
    // has nowhere to go. The lock staying off shows that no slide was started.
    carousel.ScrollLeft();
    EXPECT_FALSE(carousel.lockMovement) << "left of the first character there is nothing";
    carousel.ScrollRight();
    t.frames(1);
    EXPECT_EQ(carousel.GetSelectedObjectIndex(), 1)
        << "the arriving character is chosen from the first frame";
    // Saving in mid-slide must store the arriving character, 1, and not the one still leaving the
    // centre.
    carousel.SaveSelection();
    EXPECT_EQ(t->prefs().getInt("SelectedIndex"), 1) << "saved during the slide";
    // If this request were queued or restarted the slide, the lock would still be on after 2.1
    // seconds, or character 1 would not end at the centre.
    carousel.ScrollRight();  // ignored while sliding
    // With the frame already run this comes to just under 2 seconds, so the slide is still on; the
    // 0.2 seconds that follow carry it past its end.
    t.seconds(1.9);
    EXPECT_TRUE(carousel.lockMovement);
    t.seconds(0.2);
    EXPECT_FALSE(carousel.lockMovement) << "a slide lasts m_MovementSpeed (2) seconds";
    EXPECT_FLOAT_EQ(at(1).x, 0.0f);
    EXPECT_FLOAT_EQ(at(1).z, -4.0f);
    // The whole row moves by one spacing: character 0 goes from x 0 to -4 as character 1 goes from
    // 4 to 0.
    EXPECT_FLOAT_EQ(at(0).x, -4.0f);
    EXPECT_FLOAT_EQ(at(0).z, 0.0f) << "the one that was chosen steps back";
    carousel.ScrollRight();
    t.seconds(2.1);
    carousel.ScrollRight();
    EXPECT_FALSE(carousel.lockMovement) << "right of the last character there is nothing";
    EXPECT_EQ(carousel.GetSelectedObjectIndex(), 2);
}

TEST_F(Characters, TheArrowKeysScrollAndTheTwinsKeepTheirOwnSavedIndex) {
    t.live(carouselScene("CharacterSelectionController2D", 3));
    t.frames(1);
    // The key is down for a single frame, then the test waits out one full slide of 2 seconds, so
    // exactly one step from 0 to 1 is expected.
    t->input().setKey(engine::Key::RightArrow, true);
    t.frames(1);
    t->input().setKey(engine::Key::RightArrow, false);
    t.seconds(2.1);
    auto& flat = get<characters::CharacterSelectionController2D>("Carousel");
    EXPECT_EQ(flat.GetSelectedObjectIndex(), 1);
    flat.SaveSelection();
    // The 2D carousel saves under a key of its own. The missing "SelectedIndex" on the next line
    // proves that it leaves the other carousel's choice alone.
    EXPECT_EQ(t->prefs().getInt("SelectedIndex2D"), 1);
    EXPECT_FALSE(t->prefs().hasKey("SelectedIndex"));
    // The scene gives the Camera no position, so the -10 on z comes from m_CameraDistance, applied
    // by the carousel.
    EXPECT_EQ(t.at("Camera").transform().position(), glm::vec3(0, 0, -10));
}

// The shop's items run parallel to the carousel's characters: index 0 is A and the Ranger at
// 10000, index 1 is B and the Medic at 500. NoPriceOrBalanceBelowZero searches this text for the
// Medic's price, so its spelling and spacing must stay as they are.
const char* kShop = R"({"objects": [
  {"name": "Carousel", "components": [{"type": "CharacterSelectionController", "m_Characters": ["A", "B"]}]},
  {"name": "A", "components": [{"type": "MeshRenderer"}]}, {"name": "B", "components": [{"type": "MeshRenderer"}]},
  {"name": "Shop", "components": [{"type": "ExampleShopController", "m_BuyButton": "Buy", "m_StartButton": "Start",
     "m_MoneyText": "Money", "m_CoinPriceText": "Price", "m_NameText": "Name", "m_CharacterSelector": "Carousel",
     "m_ShopItems": [{"keyName": "Ranger", "m_Name": "Ranger", "costToUnlock": 10000},
                     {"keyName": "Medic", "m_Name": "Medic", "costToUnlock": 500}]}]},
  {"name": "Buy"}, {"name": "Start"},
  {"name": "Money", "components": [{"type": "Text"}]}, {"name": "Price", "components": [{"type": "Text"}]},
  {"name": "Name", "components": [{"type": "Text"}]}]})";

TEST_F(Characters, TheShopSpendsItsOwnMoneyAndShowsWhatIsBought) {
    struct Case {
        int money;
        bool bought;
        int left;
    };
    // The two middle cases sit on either side of the price: 9999 is one short and buys nothing,
    // while 10000 is just enough and leaves 0.
    for (const Case& c : {Case{4200, false, 4200}, Case{9999, false, 9999}, Case{10000, true, 0},
                          Case{12000, true, 2000}}) {
        SCOPED_TRACE("money " + std::to_string(c.money));
        t->prefs().setInt("Money", c.money);
        // The prefs outlast each load, so the lock has to be reset: without this the purchase at
        // 10000 would leave the Ranger already bought in the 12000 case.
        t->prefs().setInt("Ranger", 0);
        t.live(kShop);
        t.frames(1);
        EXPECT_EQ(text("Price"), "10000");
        EXPECT_EQ(text("Name"), "Ranger");
        get<characters::ExampleShopController>("Shop").BuyItem();
        EXPECT_EQ(t->prefs().getInt("Ranger"), c.bought ? 1 : 0);
        EXPECT_EQ(get<characters::ExampleShopController>("Shop").m_MoneyLeft, c.left);
        // BuyItem changes the stored values at once, but the labels and buttons are checked only
        // after a frame has passed.
        t.frames(1);
        EXPECT_EQ(text("Price"), c.bought ? "Already Purchased!" : "10000");
        // The two buttons are shown in turn: Buy while the item is locked, Start once it is
        // bought.
        EXPECT_EQ(t.at("Start").activeSelf(), c.bought);
        EXPECT_EQ(t.at("Buy").activeSelf(), !c.bought);
        if (c.bought) {
            EXPECT_EQ(text("Money"), std::to_string(c.left));
        }
    }
    // A bought item's button re-saves the pick without spending; a reset shows the coins.
    t->prefs().setInt("coins", 77);
    // This is the shop of the last case, where 12000 - 10000 left 2000 and the Ranger is already
    // bought. Buying again must keep the 2000 and store index 0 under "Player".
    auto& shop = get<characters::ExampleShopController>("Shop");
    shop.BuyItem();
    EXPECT_EQ(shop.m_MoneyLeft, 2000);
    EXPECT_EQ(t->prefs().getInt("Player"), 0);
    // The reset locks the Ranger again and takes the amount shown from "coins", which is why 77
    // was stored beforehand; the label changes without a frame in between.
    shop.ResetPurchases();
    EXPECT_EQ(text("Money"), "77");
    EXPECT_EQ(t->prefs().getInt("Ranger"), 0);
}

// What the shop writes is saved at once: a purchase (the lock state and the money with it) and a
// reset alike survive the game being killed the moment after.
TEST_F(Characters, ThePurchaseAndTheResetAreSavedAtOnce) {
    t->prefs().setInt("Money", 600);
    t.live(kShop);
    t.frames(1);
    auto& shop = get<characters::ExampleShopController>("Shop");
    // No frame runs between this line and BuyItem, so the index set by hand is the one bought. The
    // price of 500 out of 600 leaves 100.
    shop.currentSelectedCharacterIndex = 1;  // the Medic, 500
    shop.BuyItem();
    // Checked before anything else runs, since a later save could hide a purchase that had only
    // been written to memory.
    EXPECT_FALSE(t->prefs().hasUnsavedChanges()) << "nothing of the purchase waits for a save";
    EXPECT_EQ(t->prefs().getInt("Medic"), 1);
    EXPECT_EQ(t->prefs().getInt("Money"), 100);
    shop.ResetPurchases();
    EXPECT_FALSE(t->prefs().hasUnsavedChanges()) << "nor of the reset";
    EXPECT_EQ(t->prefs().getInt("Medic"), 0);
}

// The balance never goes below 0: a price below 0 in the scene is an error and sells for nothing,
// and a saved balance below 0 counts as none.
TEST_F(Characters, NoPriceOrBalanceBelowZero) {
    std::string scene = kShop;
    // The 19 is the length of the text searched for, quotes, colon and space included. If that
    // text were not found, replace would throw. The new price is the lowest int, the extreme case
    // of a price below 0.
    scene.replace(scene.find("\"costToUnlock\": 500"), 19, "\"costToUnlock\": -2147483648");
    t->prefs().setInt("Money", -40);
    // Both messages are written as the scene starts, so the log is emptied just before live().
    engine::Log::clear();
    t.live(scene);
    t.frames(1);
    EXPECT_TRUE(engine::Log::contains(
        "shop on 'Shop': 'Medic' costs -2147483648, below 0; it is sold for 0"));
    EXPECT_TRUE(engine::Log::contains("shop on 'Shop': saved money -40 is below 0; counted as 0"));
    auto& shop = get<characters::ExampleShopController>("Shop");
    EXPECT_EQ(shop.m_MoneyLeft, 0);
    EXPECT_EQ(text("Money"), "0");
    shop.currentSelectedCharacterIndex = 1;
    // With the price counted as 0 and the balance as 0 the Medic is still affordable, so the lock
    // opens and the balance stays at 0.
    shop.BuyItem();
    EXPECT_EQ(t->prefs().getInt("Medic"), 1) << "bought for nothing";
    EXPECT_EQ(shop.m_MoneyLeft, 0) << "and paid nothing for it";
    shop.currentSelectedCharacterIndex = 0;
    shop.BuyItem();
    EXPECT_EQ(t->prefs().getInt("Ranger"), 0) << "nothing else is affordable";
    EXPECT_EQ(t->prefs().getInt("Money"), 0);
}

TEST_F(Characters, TheOpenSelectorStartsClosedAndSpinsThePreviewOnlyWhileClosed) {
    t.live(R"({"objects": [
      {"name": "Carousel", "components": [{"type": "CharacterSelectionController", "m_Characters": ["A"]}]},
      {"name": "A", "components": [{"type": "MeshRenderer", "mesh": "Capsule", "color": "#ff0000"},
         {"type": "AnimationPlayer", "playOnStart": "idle", "clips": [{"name": "idle", "length": 1, "loop": true,
           "curves": [{"path": "Helmet", "property": "position", "keys": [[0, 0, 1, 0], [1, 0, 2, 0]]}]}]}],
       "children": [{"name": "Helmet", "components": [{"type": "MeshRenderer", "mesh": "Sphere"}]}]},
      {"name": "Preview", "components": [{"type": "MeshRenderer"}, {"type": "AnimationPlayer"}]}, {"name": "Select"},
      {"name": "Label", "components": [{"type": "Text"}]},
      {"name": "Opener", "components": [{"type": "ExampleOpenSelector", "m_CharacterSelector": "Carousel",
         "m_SelectedCharacter": "Preview", "m_SelectionController": "Carousel", "m_ToggleText": "Label",
         "m_SelectButton": "Select"}]}]})");
    // The first frame closes the selector and dresses the preview, copying mesh, colour, the
    // Helmet child and the clips from character A. The Preview object in the scene has none of
    // these itself.
    t.frames(1);
    EXPECT_FALSE(t.at("Carousel").activeSelf());
    EXPECT_EQ(text("Label"), "Open");
    const auto& preview = get<engine::MeshRenderer>("Preview");
    EXPECT_EQ(preview.mesh, engine::PrimitiveMesh::Capsule)
        << "the preview wears the saved character's look";
    EXPECT_EQ(preview.color(), (engine::Color{1, 0, 0, 1}));
    // An assertion rather than an expectation, because the lines below dereference the child.
    ASSERT_NE(t.at("Preview").findChild("Helmet"), nullptr);
    const glm::quat before = t.at("Preview").transform().rotation();
    // The clip lifts the helmet from y 1 to y 2 in one second, so half a second in it stands near
    // 1.5. The tolerance leaves room for the frame steps.
    t.seconds(0.5);
    EXPECT_NEAR(t.at("Preview").findChild("Helmet")->transform().localPosition().y, 1.5f, 0.05f)
        << "and moves as the character does, to the character's clips";
    t.seconds(0.5);
    // The dot product of two rotations is 1 when they are equal and falls with the cosine of half
    // the angle between them, so below 0.999 means a turn of more than about 5 degrees.
    EXPECT_LT(glm::dot(before, t.at("Preview").transform().rotation()), 0.999f)
        << "it spins while closed";
    get<characters::ExampleOpenSelector>("Opener").ToggleView();
    EXPECT_TRUE(t.at("Carousel").activeSelf());
    EXPECT_EQ(text("Label"), "Close");
}

TEST_F(Characters, AStripTileUnlocksByItsNameKeyAndShowsItsTint) {
    // The key is the tile's m_CharacterName followed by "_unlock". Only the Ranger gets one, so T0
    // starts unlocked and T1 locked.
    t->prefs().setInt("Ranger_unlock", 1);
    t.live(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [600, 200]}], "children": [
        {"name": "T0", "components": [{"type": "RectTransform", "anchoredPosition": [0, 0]}, {"type": "Image"},
                                      {"type": "SelectableCharacter", "m_CharacterName": "Ranger"}]},
        {"name": "T1", "components": [{"type": "RectTransform", "anchoredPosition": [200, 0]}, {"type": "Image"},
                                      {"type": "SelectableCharacter", "m_CharacterName": "Medic"}]}]},
      {"name": "Centre", "components": [{"type": "RectTransform", "anchoredPosition": [100, 0]}]},
      {"name": "Name", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"name": "Strip", "components": [{"type": "CharacterSelector_2D_Drag", "m_ScrollPanel": "Canvas/Panel",
         "m_Characters": ["Canvas/Panel/T0", "Canvas/Panel/T1"], "m_Center": "Canvas/Centre", "m_CharacterNameText": "Canvas/Name"}]}]}]})");
    auto& strip = *t.at("Canvas/Strip").getComponent<characters::CharacterSelector_2D_Drag>();
    // While a drag is on, the strip still picks the nearest tile each frame but neither glides nor
    // resizes. The tiles at 0 and 200 are both 100 away from the centre at 100, which makes the
    // tie.
    strip.StartDrag();
    t.frames(1);
    EXPECT_EQ(strip.GetCurrentCharacter(), 1) << "two tiles exactly as near: the higher index wins";
    EXPECT_EQ(t.at("Canvas/Panel/T0").getComponent<engine::Image>()->color,
              (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(t.at("Canvas/Panel/T1").getComponent<engine::Image>()->color,
              (engine::Color{0, 0, 0, 1}))
        << "a tile with no saved key stays locked and black";
    EXPECT_EQ(t.at("Canvas/Panel/T1").transform().localScale(), glm::vec3(1))
        << "no resize while dragging";
    strip.EndDrag();
    // The frame length is given because the glide depends on it. The panel heads from 0 to -200,
    // the negated position of T1, and 5 / 60 of that way is about -16.7.
    t.frames(1, 1.0 / 60);
    auto* panel = t.at("Canvas/Panel").getComponent<engine::RectTransform>();
    EXPECT_NEAR(panel->anchoredPosition.x, -200.0f * 5.0f / 60.0f, 1e-3f)
        << "the glide covers 5 x frame time of the way";
    EXPECT_EQ(t.at("Canvas/Panel/T1").transform().localScale(), glm::vec3(2, 2, 1));
    EXPECT_EQ(t.at("Canvas/Name").getComponent<engine::Text>()->text, "Medic");
    // Selecting unlocks the current tile: it writes the key and restores the tint at once, without
    // another frame.
    strip.SelectCurrentCharacter();
    EXPECT_EQ(t->prefs().getInt("Medic_unlock"), 1);
    EXPECT_EQ(t.at("Canvas/Panel/T1").getComponent<engine::Image>()->color,
              (engine::Color{1, 1, 1, 1}));
}

}  // namespace
