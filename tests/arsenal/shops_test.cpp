// The three weapon shops on small scenes of their own: ownership records by their exact values,
// the price check, the not-enough-coins paths, and purchases that are paid once and saved whole.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "arsenal/SelectionMenu.h"
#include "arsenal/WeaponSelector.h"
#include "arsenal/weaponSelection.h"
#include "platform/core/log.h"
#include "platform/store/pref_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_panel.h"
#include "support/test_engine.h"

namespace {

using engine::UIAnimation;

// The carousel with two weapon models beyond the pistol and a price list NeedScore[id] = id * 100.
const char* kCarousel = R"({"objects": [
  {"name": "Shop", "components": [{"type": "weaponSelection", "currnt_coins": "Coins", "NeedScore": [0, 100, 200, 300, 400, 500, 600, 700, 0],
     "scoreNeedTxt": "Price", "WeaponPaneel": "Weapons", "Buy_need_btn": "Buy", "Equiped_weapon": "Equipped",
     "NotEnough_COINS_Paneel": "Short", "title_weapon_Anim": "Title", "StorePannel_Anim": "Store",
     "weapons_objects": ["Pistol", "Mp5", "M4", "Ak", "Shotgun", "Sniper", "Mg", "Bow", "Knife"],
     "Weapons_names": "Name", "DamageBar": "Damage", "FirerateBar": "Rate", "RangeBar": "Range", "ForceBar": "Force",
     "total_weapons": 9}]},
  {"name": "Coins", "components": [{"type": "Text"}]}, {"name": "Price", "components": [{"type": "Text"}]},
  {"name": "Name", "components": [{"type": "Text"}]}, {"name": "Weapons"},
  {"name": "Buy", "components": [{"type": "RectTransform"}, {"type": "UIPanel"}]},
  {"name": "Equipped", "components": [{"type": "RectTransform"}, {"type": "UIPanel"}]},
  {"name": "Short", "components": [{"type": "RectTransform"}, {"type": "UIPanel"}]},
  {"name": "Title", "components": [{"type": "RectTransform"}, {"type": "UIPanel"}]},
  {"name": "Store", "components": [{"type": "RectTransform"}, {"type": "UIPanel"}]},
  {"name": "Damage", "components": [{"type": "Image"}]}, {"name": "Rate", "components": [{"type": "Image"}]},
  {"name": "Range", "components": [{"type": "Image"}]}, {"name": "Force", "components": [{"type": "Image"}]},
  {"name": "Pistol", "active": false}, {"name": "Mp5", "active": false}, {"name": "M4", "active": false},
  {"name": "Ak", "active": false}, {"name": "Shotgun", "active": false}, {"name": "Sniper", "active": false},
  {"name": "Mg", "active": false}, {"name": "Bow", "active": false}, {"name": "Knife", "active": false}]})";

// GoogleTest builds this fixture anew for each test, so every test has its own engine and the shop
// components of one never meet those of another. Tests load a scene first and only then use the
// helpers that take a path.
class Shops : public ::testing::Test {
protected:
    // The recorded panel moves are cleared last, so that `lastMove` sees only those asked for
    // after the set-up.
    Shops() {
        t->scenes().readBuildList();
        t.panelCalls.clear();
    }
    template <class T>
    T& get(const std::string& path) {
        // Both the object and the component must exist, as the result is dereferenced unchecked.
        // The reference belongs to the scene now loaded; fetch it again after another `live`.
        return *t.at(path).getComponent<T>();
    }
    std::string text(const std::string& path) { return get<engine::Text>(path).text; }
    // The last move the UI animation service was asked for on that panel: "in", "out" or "".
    std::string lastMove(const std::string& panel) {
        // Later matches overwrite earlier ones: "in" followed by "out" gives "out", and a panel
        // never moved gives the empty string.
        std::string last;
        for (const auto& c : t.panelCalls)
            if (c.panel == panel) last = c.in ? "in" : "out";
        return last;
    }
    // Reads the stored balance, not the text on screen, which may lag a frame behind it.
    int coins() { return t->prefs().getInt("coins"); }
    test::TestEngine t;
};

TEST_F(Shops, TheCarouselStepsPastBothEndsAndShowsEachWeaponsOwnership) {
    t.live(kCarousel);
    t.frames(1);
    auto& shop = get<arsenal::weaponSelection>("Shop");
    EXPECT_EQ(text("Name"), "Pistol");
    EXPECT_TRUE(t.at("Pistol").activeSelf());
    // The bar shows a share of 500, so the pistol's damage of 75 fills 0.15 of it.
    EXPECT_FLOAT_EQ(get<engine::Image>("Damage").fillAmount(), 75.0f / 500.0f);
    shop.Back();
    EXPECT_EQ(shop.weapons_id, 6) << "back from the pistol is always id 6";
    EXPECT_EQ(text("Name"), "Machine Gun");
    EXPECT_EQ(text("Price"), "600");
    EXPECT_EQ(lastMove("Buy"), "in");
    EXPECT_TRUE(t.at("Mg").activeSelf());
    EXPECT_FALSE(t.at("Pistol").activeSelf());
    // Two steps lead from id 6 over 7 to 8, the last of the nine weapons; the step after that
    // wraps to 0.
    shop.Next();
    shop.Next();
    EXPECT_EQ(text("Name"), "KNIFE");
    EXPECT_EQ(lastMove("Buy"), "out") << "the knife is always owned";
    EXPECT_EQ(lastMove("Equipped"), "in");
    shop.Next();
    EXPECT_EQ(shop.weapons_id, 0) << "next from the last weapon is the pistol";
    EXPECT_TRUE(engine::Log::contains("weapon ID: 8"));
}

TEST_F(Shops, ACarouselPurchaseOneShortEqualAndAbove) {
    t.live(kCarousel);
    t.frames(1);
    auto& shop = get<arsenal::weaponSelection>("Shop");
    shop.Next();  // MP5, 100 coins
    // Set after the weapon was chosen: the shop must read the balance at the moment of buying, not
    // when it showed the price.
    t->prefs().setInt("coins", 99);
    shop.BuyWeapon();
    EXPECT_EQ(coins(), 99);
    EXPECT_FALSE(t->prefs().hasKey("IsMp5")) << "nothing is written when the balance is short";
    EXPECT_EQ(lastMove("Short"), "in");
    EXPECT_FALSE(t.at("Weapons").activeSelf());
    // Closing the notice has to bring back the weapons panel that the refused purchase hid, or the
    // player would be left without the shop.
    shop.OK_btn();
    EXPECT_TRUE(t.at("Weapons").activeSelf());

    t->prefs().setInt("coins", 100);
    shop.BuyWeapon();
    EXPECT_EQ(coins(), 0) << "a balance equal to the price buys it";
    EXPECT_EQ(t->prefs().getString("IsMp5"), "true");
    EXPECT_TRUE(engine::Log::contains("MP5 got it"));
    shop.BuyWeapon();
    EXPECT_EQ(coins(), 0) << "a second tap on an owned weapon pays nothing";

    t->prefs().setInt("coins", 1000);
    // From id 1 three steps reach id 4, whose price is NeedScore[4] = 400; 1000 - 400 leaves the
    // 600 checked below.
    shop.Next();
    shop.Next();
    shop.Next();  // the shotgun, 400
    shop.BuyWeapon();
    EXPECT_EQ(coins(), 600);
    // The shotgun's record differs from the "true" of the MP5 above; code that tests ownership
    // must compare with the right one.
    EXPECT_EQ(t->prefs().getString("Isshotgun"), "EQUIPED");
    EXPECT_TRUE(engine::Log::contains("SHOT GUN"));
    EXPECT_EQ(text("Coins"), "600") << "the balance text follows the purchase";
}

TEST_F(Shops, ACarouselSceneShortOfPricesOrModelsSaysSoAndSellsNothingWithoutAPrice) {
    std::string scene = kCarousel;
    // 41 is the exact length of the price list as written in `kCarousel`, and 18 that of the total
    // below. Reformatting the scene text breaks these edits; if the text is not found, `replace`
    // throws.
    scene.replace(scene.find("[0, 100, 200, 300, 400, 500, 600, 700, 0]"), 41, "[0, 100]");
    scene.replace(scene.find("\"total_weapons\": 9"), 18, "\"total_weapons\": 10");
    t.live(scene);
    t.frames(1);
    EXPECT_TRUE(engine::Log::contains(
        "weaponSelection on 'Shop': total_weapons is 10 but weapons_objects holds 9"));
    // Prices are looked up by weapon id, so selling ids 1 to 7 takes entries 0 to 7, which makes
    // eight.
    EXPECT_TRUE(engine::Log::contains(
        "weaponSelection on 'Shop': NeedScore holds 2 prices; weapons 1 to 7 need 8 entries"));
    auto& shop = get<arsenal::weaponSelection>("Shop");
    shop.Next();
    shop.Next();  // the M4 has no price
    EXPECT_EQ(text("Price"), "");
    // Far more than any price in the full list, so the refusal can only come from the missing
    // price and not from a short balance.
    t->prefs().setInt("coins", 1000);
    shop.BuyWeapon();
    EXPECT_EQ(coins(), 1000);
    EXPECT_FALSE(t->prefs().hasKey("IsM4"));
}

TEST_F(Shops, OwnershipValuesAreExactAndEveryShopKeepsItsOwn) {
    // The records are stored before the scene loads, so the shop meets them from its first frame,
    // as it would those of an earlier session.
    t->prefs().setString("Isshotgun", "true");  // the carousel's shotgun is owned only as "EQUIPED"
    t->prefs().setString("IsM4", "True");       // the carousel's others only as "true"
    t->prefs().setString("weponm6", "true");    // the selection menu's only as "True"
    t->prefs().setString("M4", "Eqm4");         // the window's M4
    t.live(kCarousel);
    t.frames(1);
    auto& shop = get<arsenal::weaponSelection>("Shop");
    shop.Next();
    shop.Next();  // M4
    EXPECT_EQ(lastMove("Buy"), "in")
        << "an owned window M4 is not owned in the carousel, \"True\" is not \"true\"";
    shop.Next();
    shop.Next();  // shotgun
    EXPECT_EQ(lastMove("Buy"), "in");
    EXPECT_EQ(text("Price"), "400");
}

// The three prices differ, so the price line alone tells which weapon is shown. GetShotgun starts
// inactive while GetM4 and the weapon models start active; a later change of state is therefore
// the window's own doing.
const char* kWindow = R"({"objects": [
  {"name": "Window", "components": [{"type": "WeaponSelector", "need_coins": "Need", "watch_btn_ak": "WatchAk",
     "Get_btn_sniper": "GetSniper", "get_btn_m4": "GetM4", "get_btn_shotgun": "GetShotgun", "current_coins": "Coins",
     "sniper_coins": 300, "shotgun_coins": 200, "m4_coins": 100, "not_enough_coins": "Short", "weapon_name": "Name",
     "m4_image": "M4", "mp5_image": "Mp5", "sniper_image": "Sniper", "m1911_image": "M1911", "shotgun_image": "Shotgun",
     "ak47_image": "Ak", "_equiped": "check", "_Not_equiped": "lock", "eq_not": "Mark",
     "Weapons_Dialog": "WeaponsDialog", "AdsURL": "https://example.com/ad", "brackwellLink": "https://example.com/game"}]},
  {"name": "Need", "components": [{"type": "Text"}]}, {"name": "Coins", "components": [{"type": "Text"}]},
  {"name": "Short", "components": [{"type": "Text"}]}, {"name": "Name", "components": [{"type": "Text"}]},
  {"name": "Mark", "components": [{"type": "Image"}]}, {"name": "WeaponsDialog", "active": false},
  {"name": "WatchAk"}, {"name": "GetSniper"}, {"name": "GetM4"}, {"name": "GetShotgun", "active": false},
  {"name": "M4"}, {"name": "Mp5"}, {"name": "Sniper"}, {"name": "M1911"}, {"name": "Shotgun"}, {"name": "Ak"}]})";

TEST_F(Shops, TheWindowGivesTheMp5AndM1911AndOpensOnTheShotgun) {
    t.live(kWindow);
    t.frames(1);
    // Nothing was bought and the store began without these records: the window writes both itself
    // by the end of its first frame.
    EXPECT_EQ(t->prefs().getString("MP5"), "Eqmp");
    EXPECT_EQ(t->prefs().getString("M1911"), "Eqm1");
    EXPECT_EQ(text("Name"), "Modern Shot Gun");
    EXPECT_TRUE(t.at("GetShotgun").activeSelf());
    EXPECT_TRUE(t.at("Shotgun").activeSelf());
    EXPECT_FALSE(t.at("M4").activeSelf());
    auto& window = get<arsenal::WeaponSelector>("Window");
    window.AK_47();
    EXPECT_EQ(text("Need"), "Watch Video to get weapon");
    EXPECT_TRUE(t.at("WatchAk").activeSelf());
    // Coming from the AK-47, the window must also clear that weapon's video line, not merely leave
    // out a price.
    window.MP5();
    EXPECT_EQ(text("Need"), "") << "the MP5 is owned: no price and no button";
    EXPECT_FALSE(t.at("GetM4").activeSelf());
    window.M4();
    EXPECT_EQ(text("Need"), "REQUIRED COINS: 100");
    EXPECT_EQ(get<engine::Image>("Mark").sprite, "lock");
    window.OpenURl();
    window.Brackwell();
    EXPECT_EQ(t.openedLinks,
              (std::vector<std::string>{"https://example.com/ad", "https://example.com/game"}));
}

TEST_F(Shops, AWindowPurchaseOneShortShowsTheLineForTwoSecondsAndEqualLeavesNothing) {
    t.live(kWindow);
    t.frames(1);
    auto& window = get<arsenal::WeaponSelector>("Window");
    window.M4();
    t->prefs().setInt("coins", 99);
    window.Get_m4();
    EXPECT_EQ(text("Short"), "Not Enough coins");
    EXPECT_FALSE(t->prefs().hasKey("M4"));
    // 1.9 s and then 0.2 s more bracket the two seconds: the line still stands just before the
    // limit and is gone at 2.1 s.
    t.seconds(1.9);
    EXPECT_EQ(text("Short"), "Not Enough coins");
    t.seconds(0.2);
    EXPECT_EQ(text("Short"), "");
    t->prefs().setInt("coins", 100);
    window.Get_m4();
    window.Get_m4();
    EXPECT_EQ(coins(), 0) << "paid once";
    EXPECT_EQ(t->prefs().getString("M4"), "Eqm4");
    EXPECT_FALSE(t.at("GetM4").activeSelf());
    EXPECT_EQ(get<engine::Image>("Mark").sprite, "check");
    // The stored balance is already 0, but the text is refreshed by the frame, so it is read only
    // after one.
    t.frames(1);
    EXPECT_EQ(text("Coins"), "0") << "the window's balance follows a purchase within a frame";
    EXPECT_EQ(t->prefs().getInt("Shotgun"), 0)
        << "a window purchase never grants a play-scene weapon";
}

// Menu and Strip name the same Ak, M6, Sniper and Bow objects, so both act on one set of models.
// The five tiles belong to the menu alone, Pistol and Katana to the strip. Highlighted is yellow,
// normal is white.
const char* kMenu = R"({"objects": [
  {"name": "Menu", "components": [{"type": "SelectionMenu", "watch_btn_ak": "WatchAk", "watch_btn_m6": "WatchM6",
     "watch_btn_sniper": "WatchSniper", "watch_btn_mp5": "WatchMp5", "current_coins": "Coins",
     "highlighted": [1, 1, 0, 1], "normal": [1, 1, 1, 1], "ak": "Ak", "m6": "M6", "sniper": "Sniper", "bow": "Bow",
     "mp5": "Mp5", "ak47": "TileAk", "m66": "TileM6", "sniper5": "TileSniper", "bow5": "TileBow", "mp55": "TileMp5",
     "weapons_name": "Name"}]},
  {"name": "Strip", "components": [{"type": "weaponPerchase", "highlighted": [1, 1, 0, 1], "normal": [1, 1, 1, 1],
     "ak": "Ak", "m6": "M6", "sniper": "Sniper", "bow": "Bow", "pistol": "Pistol", "Katana": "Katana"}]},
  {"name": "Coins", "components": [{"type": "Text"}]}, {"name": "Name", "components": [{"type": "Text"}]},
  {"name": "WatchAk"}, {"name": "WatchM6"}, {"name": "WatchSniper"}, {"name": "WatchMp5"},
  {"name": "Ak"}, {"name": "M6"}, {"name": "Sniper"}, {"name": "Bow"}, {"name": "Mp5"}, {"name": "Pistol"}, {"name": "Katana"},
  {"name": "TileAk", "components": [{"type": "Image"}]}, {"name": "TileM6", "components": [{"type": "Image"}]},
  {"name": "TileSniper", "components": [{"type": "Image"}]}, {"name": "TileBow", "components": [{"type": "Image"}]},
  {"name": "TileMp5", "components": [{"type": "Image"}]}]})";

TEST_F(Shops, TheSelectionMenuHighlightsTheStoredTileAndSellsForFixedPrices) {
    t.live(kMenu);
    t.frames(1);
    // Must equal the `highlighted` colour in `kMenu`.
    const engine::Color yellow{1, 1, 0, 1};
    EXPECT_EQ(get<engine::Image>("TileAk").color, yellow) << "a fresh install highlights the AK-47";
    EXPECT_EQ(text("Name"), "Modern AK-47");
    EXPECT_TRUE(t.at("WatchAk").activeSelf());
    EXPECT_EQ(text("Coins"), "current coins : 0");

    auto& menu = get<arsenal::SelectionMenu>("Menu");
    // The name is written twice: at once by the handler, then again by the refresh in the next
    // frame. The two texts differ, so each check depends on which side of `frames` it stands.
    menu._m6();
    EXPECT_EQ(text("Name"), "Modern M1911") << "the tile handler's own name";
    t.frames(1);
    EXPECT_EQ(text("Name"), "Modern M4") << "the refresh's name while the tile is highlighted";
    // The choice is kept in the preferences as the tile's index, here 1, which is how the menu and
    // the strip come to share it.
    EXPECT_EQ(t->prefs().getInt("count"), 1);

    t->prefs().setInt("coins", 499);
    menu.Get_MP5_click();
    EXPECT_EQ(coins(), 499);
    EXPECT_FALSE(t->prefs().hasKey("weponmp5"));
    t->prefs().setInt("coins", 1000);
    menu.Get_M4_click();
    menu.Get_M4_click();
    EXPECT_EQ(coins(), 0) << "exactly enough, and paid once";
    EXPECT_EQ(t->prefs().getString("weponm6"), "True");
    // The purchase changes the records only; the button follows when the menu refreshes from them.
    EXPECT_TRUE(t.at("WatchM6").activeSelf()) << "the button goes on the next frame";
    t.frames(1);
    EXPECT_FALSE(t.at("WatchM6").activeSelf());

    // The strip stores index 5, for which the menu has no tile. At its next refresh the menu must
    // turn the tile lit before back to white and light no other.
    get<arsenal::weaponPerchase>("Strip")._Katana();
    t.frames(1);
    for (const char* tile : {"TileAk", "TileM6", "TileSniper", "TileBow", "TileMp5"})
        EXPECT_EQ(get<engine::Image>(tile).color, (engine::Color{1, 1, 1, 1}))
            << tile << ": index 5 is the strip's own";
    EXPECT_TRUE(t.at("Katana").activeSelf());
    EXPECT_FALSE(t.at("M6").activeSelf());
}

// A purchase's debit and its record are saved in one transaction: a process killed at any moment
// of a run of purchases leaves a store whose spent coins match what it owns.
TEST(ShopStore, AKillNeverSeparatesAPurchaseFromItsDebit) {
    // The process id keeps test runs going on at the same time apart. The path is made before the
    // fork, so parent and child mean the same file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("shop-kill-" + std::to_string(getpid()) + ".db"))
            .string();
    // The fixed seed repeats the delays, though how far the child gets within each still depends
    // on the machine.
    std::mt19937 rng(99);
    for (int round = 0; round < 8; ++round) {
        // The -wal and -shm files beside the database go too, since saved changes may still sit in
        // them and would carry over into this round.
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
        const pid_t child = fork();
        // This must stop the test: with a failed fork `child` is -1, and `kill` with -1 signals
        // every process the user may signal.
        ASSERT_GE(child, 0);
        if (child == 0) {
            engine::Log::setEcho(false);
            test::TestEngine e(std::string(GAME_SOURCE_DIR) + "/assets/scenes", path);
            // The seven weapons cost 100 + 200 + ... + 700 = 2800 together, so no purchase is
            // refused for want of coins. The balance is saved before the first one, giving the
            // parent a known sum to count from.
            e->prefs().setInt("coins", 100000);
            e->prefs().save();
            e.live(kCarousel);
            e.frames(1);
            auto& shop = *e.at("Shop").getComponent<arsenal::weaponSelection>();
            // The carousel opens on id 0, so the step at the top of each pass brings up weapon
            // `id` before it is bought.
            for (int id = 1; id <= 7; ++id) {
                shop.Next();
                shop.BuyWeapon();
            }
            // Leaves without returning into the test loop, which the child would otherwise carry
            // on as a second test run, and without destructors that could still touch the store.
            _exit(0);
        }
        // Between 1 and 30 ms, so the kill may land before the first save, among the purchases or
        // after the last. A child that has already ended keeps its process id until `waitpid`, so
        // the signal cannot hit a stranger.
        usleep(std::uniform_int_distribution<int>(1000, 30000)(rng));
        kill(child, SIGKILL);
        // Waits until the child is really gone, so that it no longer has the store open when the
        // parent reads it.
        waitpid(child, nullptr, 0);
        engine::PrefStore store(path);
        // Indexed by weapon id; entry 0 is blank because the pistol is not bought. Id 6, which the
        // carousel shows as "Machine Gun", is recorded under "IsKatana".
        const char* keysById[] = {"",          "IsMp5",    "IsM4",     "IsAk47",
                                  "Isshotgun", "IsSniper", "IsKatana", "IsBow"};
        int spent = 0;
        for (int id = 1; id <= 7; ++id) {
            // Any text counts as owned, because the shotgun's value is not the others' "true". The
            // price is recomputed as id * 100 and must stay in step with NeedScore in `kCarousel`.
            // With IsMp5 and IsM4 present `spent` is 300, so the balance must be 99700.
            if (!store.getString(keysById[id]).empty()) spent += id * 100;
        }
        // A child killed before its first save leaves no balance at all; reading that as 0 would
        // look like 100000 coins spent on nothing.
        if (store.hasKey("coins")) {
            EXPECT_EQ(100000 - store.getInt("coins"), spent)
                << "round " << round << ": coins and records disagree";
        }
    }
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
}

}  // namespace
