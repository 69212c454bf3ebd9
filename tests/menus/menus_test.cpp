// The menu screens' rules, on small scenes of their own: which panels move in which order, what
// is stored and logged, and what the switches and sliders leave behind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "menus/ControlBackground.h"
#include "menus/GameMenu.h"
#include "menus/GameSettings.h"
#include "menus/HelpTutorial.h"
#include "menus/MAINSelection.h"
#include "menus/MissionSelect.h"
#include "platform/app/application.h"
#include "platform/core/log.h"
#include "platform/fps/look_settings.h"
#include "platform/render/render_settings.h"
#include "platform/store/pref_store.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_panel.h"
#include "support/test_engine.h"

namespace {

using engine::UIAnimation;

// The shared ground for the menu tests. A test makes a small scene live from JSON, runs frames so
// that the components start, calls handlers or taps widgets, then reads what is left in objects,
// preferences, log and recorded panel calls. GoogleTest builds a new fixture for each test, so
// stored preferences last from one live() to the next within a test but not into another test.
class Menus : public ::testing::Test {
protected:
    // isDryScene and the look settings are statics that outlive an engine, so they are set here to
    // known values. Otherwise a test's result would depend on which test ran before it.
    Menus() {
        t.panelCalls.clear();
        menus::ControlBackground::isDryScene = false;
        engine::LookSettings::sensitivity = 4.0f;
        engine::LookSettings::smoothSpeed = 0.35f;
        // Tests below load scenes by name and check a build index, so the build list is read up
        // front.
        t->scenes().readBuildList();
    }
    // The reference belongs to the scene that is live now. Fetch it again after another live() or
    // a scene load, and only ask for a component the object has, as the pointer is not checked.
    template <class T>
    T& get(const std::string& path) {
        return *t.at(path).getComponent<T>();
    }
    std::string text(const std::string& path) { return get<engine::Text>(path).text; }
    // "in Menu/A", "out Settings": the service calls since the last clear, children option checked.
    std::vector<std::string> panelCalls() {
        // Reading doesn't empty the record. A test that wants only the calls of its next step
        // clears t.panelCalls itself first.
        std::vector<std::string> out;
        for (const engine::UIAnimationCall& c : t.panelCalls) {
            // A failure here is recorded without stopping the test, so reading the calls also
            // checks the children option of each one.
            EXPECT_TRUE(c.applyToChildren)
                << c.panel << ": every panel move applies to the children";
            out.push_back(std::string(c.in ? "in " : "out ") + c.panel);
        }
        return out;
    }
    test::TestEngine t;
};

// ---------------------------------------------------------------- the front menu

const char* kFrontMenu = R"({"objects": [
  {"name": "Click", "components": [{"type": "AudioSource"}]},
  {"name": "Music", "components": [{"type": "AudioSource", "clip": "music loop", "loop": true}]},
  {"name": "Menu", "components": [{"type": "ControlBackground", "score_text": "Coins",
     "menuAnims": ["PanelA", "PanelB"], "setting_pannel_anim": "Settings", "audio_source": "Click",
     "audioclip": "click", "musicBk": "Music", "musicOnTogglebtn": "MusicToggle", "MusicOn": "MusicOn",
     "MusicOff": "MusicOff", "SoundOnTogglebtn": "SoundToggle", "SoundOn": "SoundOn", "SoundOff": "SoundOff",
     "privacyPolicyUrl": "https://example.com/privacy"}]},
  {"name": "Coins", "components": [{"type": "Text", "text": "?"}]},
  {"name": "PanelA", "components": [{"type": "RectTransform"}, {"type": "UIPanel"}]},
  {"name": "PanelB", "components": [{"type": "RectTransform"}, {"type": "UIPanel"}]},
  {"name": "Settings", "components": [{"type": "RectTransform"}, {"type": "UIPanel"}]},
  {"name": "MusicToggle", "components": [{"type": "Toggle",
     "onValueChanged": [{"target": "Menu", "call": "ControlBackground.MusicOn_toggle"}]}]},
  {"name": "SoundToggle", "components": [{"type": "Toggle",
     "onValueChanged": [{"target": "Menu", "call": "ControlBackground.SoundOn_toggle"}]}]},
  {"name": "MusicOn"}, {"name": "MusicOff"}, {"name": "SoundOn"}, {"name": "SoundOff"}]})";

// Nothing is stored yet, so coins, music and sound all read as 0. The scene's "?" must be replaced
// by "0", and one icon of each On/Off pair must be hidden.
TEST_F(Menus, AFreshFrontMenuStartsSilentWithItsPanelsInAndTheSettingsOut) {
    t->clock().setTimeScale(0.0f);  // as a paused play scene leaves it
    t.live(kFrontMenu, "MainMenu");
    t.frames(1);
    EXPECT_EQ(t->clock().timeScale(), 1.0f);
    EXPECT_EQ(text("Coins"), "0");
    // The order is part of the check: the menuAnims panels come in as listed, then the settings
    // panel goes out.
    EXPECT_EQ(panelCalls(), (std::vector<std::string>{"in PanelA", "in PanelB", "out Settings"}));
    EXPECT_FALSE(t.at("MusicOn").activeSelf());
    EXPECT_TRUE(t.at("MusicOff").activeSelf());
    EXPECT_FALSE(t.at("SoundOn").activeSelf());
    EXPECT_TRUE(t.at("SoundOff").activeSelf());
    // A count of exactly one shows that on a fresh store the start reports the state once. Compare
    // the next test, where a stored 1 gives two lines per visit.
    EXPECT_EQ(engine::Log::count("Music status: 0"), 1);
    EXPECT_EQ(engine::Log::count("Sound status: 0"), 1);
    EXPECT_FALSE(get<engine::AudioSource>("Music").isPlaying());
    get<menus::ControlBackground>("Menu").Play_clip();
    EXPECT_EQ(get<engine::AudioSource>("Click").playCount(), 0) << "no click while Sound is 0";
}

// Each tap flips the Toggle, whose onValueChanged calls the handler named in the scene. That
// handler stores 0 or 1 and swaps the icons.
TEST_F(Menus, TheSwitchesStoreTheirStateAndTheSoundClicksOnceWhenSwitchedOn) {
    t.live(kFrontMenu, "MainMenu");
    t.frames(1);
    get<engine::Toggle>("SoundToggle").tap();
    EXPECT_EQ(t->prefs().getInt("Sound"), 1);
    EXPECT_TRUE(t.at("SoundOn").activeSelf());
    EXPECT_EQ(get<engine::AudioSource>("Click").playCount(), 1)
        << "switching sound on clicks as feedback";
    get<engine::Toggle>("SoundToggle").tap();
    EXPECT_EQ(t->prefs().getInt("Sound"), 0);
    // Still 1 after two taps: only the change to on added a click.
    EXPECT_EQ(get<engine::AudioSource>("Click").playCount(), 1) << "switching it off is silent";
    get<engine::Toggle>("MusicToggle").tap();
    EXPECT_EQ(t->prefs().getInt("Music"), 1);
    EXPECT_TRUE(get<engine::AudioSource>("Music").isPlaying());
    EXPECT_EQ(engine::Log::count("Music status: 1"), 1);

    // The next visit reads them back and the start-up toggles write back what they read.
    t.live(kFrontMenu, "MainMenu");
    // The preferences are the only link between the two visits, since live() builds the objects
    // anew.
    t.frames(1);
    EXPECT_TRUE(get<engine::Toggle>("MusicToggle").isOn());
    EXPECT_FALSE(get<engine::Toggle>("SoundToggle").isOn());
    EXPECT_EQ(t->prefs().getInt("Music"), 1);
    // The log isn't cleared between visits: one line from the tap above plus two from this start
    // make 3.
    EXPECT_EQ(engine::Log::count("Music status: 1"), 3)
        << "once by the toggle's handler, once by the start";
}

TEST_F(Menus, TheSecondLevelSelectorOpensOnlyAtStoredLevelTen) {
    // 9 and 11 lie on either side of 10, so the test fails if the check becomes "at least 10" or
    // "at most 10". The level has to be stored before the scene goes live in each round.
    for (int level : {9, 11, 10}) {
        SCOPED_TRACE("stored level " + std::to_string(level));
        t->prefs().setInt("currlevel1", level);
        t.live(kFrontMenu, "MainMenu");
        t.frames(1);
        // Set after the scene is live, because creating a front menu clears the flag. Starting
        // from true tells a refused choice, which leaves it true, from an accepted one, which
        // makes it false.
        menus::ControlBackground::isDryScene = true;
        // Drops the start-up moves, so an empty list below means that the refused choice itself
        // moved no panel.
        t.panelCalls.clear();
        get<menus::ControlBackground>("Menu").weaponSceneLoadDry(false);
        // A scene change isn't expected to be complete when the handler returns, so frames are run
        // before the active scene is read.
        t.frames(30);
        if (level != 10) {
            EXPECT_TRUE(panelCalls().empty()) << "a refused choice changes nothing";
            EXPECT_TRUE(menus::ControlBackground::isDryScene);
            EXPECT_EQ(t->scenes().activeSceneName(), "MainMenu");
        } else {
            EXPECT_EQ(t->scenes().activeSceneName(), "LevelSelector 2");
            EXPECT_FALSE(menus::ControlBackground::isDryScene);
        }
    }
}

TEST_F(Menus, TheDryMapSetsTheFlagAndANewFrontMenuClearsIt) {
    t.live(kFrontMenu, "MainMenu");
    t.frames(1);
    get<menus::ControlBackground>("Menu").weaponSceneLoadDry(true);
    // Checked before a frame runs: the handler sets the flag at once, ahead of the scene load.
    EXPECT_TRUE(menus::ControlBackground::isDryScene);
    t.frames(30);
    EXPECT_EQ(t->scenes().activeSceneName(), "LevelSelector 1");
    EXPECT_TRUE(menus::ControlBackground::isDryScene) << "the flag outlives the scene";
    t.live(kFrontMenu, "MainMenu");
    // No frame has run since live(), so the clearing must come with the creation of the component
    // and not wait for its first frame.
    EXPECT_FALSE(menus::ControlBackground::isDryScene) << "creating a front menu clears it";
}

// Six handlers are called in a row and their moves compared as one list of 3 + 3 + 2 + 2 + 2 + 2 =
// 14. Opening the settings takes the menu out before the settings come in, and closing reverses
// this. The quit and scene choices move just PanelA and PanelB.
TEST_F(Menus, SettingsQuitAndSceneChoiceMoveOnlyTheMenuPanels) {
    t.live(kFrontMenu, "MainMenu");
    t.frames(1);
    auto& menu = get<menus::ControlBackground>("Menu");
    t.panelCalls.clear();
    menu.OpenSettings();
    menu.closeSettings();
    menu.QuitGAme();
    menu.QuitNo();
    menu.StartGame();
    menu.CloseScenePannel();
    EXPECT_EQ(panelCalls(),
              (std::vector<std::string>{"out PanelA", "out PanelB", "in Settings", "out Settings",
                                        "in PanelA", "in PanelB", "out PanelA", "out PanelB",
                                        "in PanelA", "in PanelB", "out PanelA", "out PanelB",
                                        "in PanelA", "in PanelB"}));
    // The address comes from the privacyPolicyUrl field in the scene text, so the component must
    // pass on its field unchanged.
    menu.privacyPolicy();
    EXPECT_EQ(t.openedLinks.back(), "https://example.com/privacy");
    menu.QuitYes();
    EXPECT_TRUE(t->application().quitRequested());
}

// Not on the fixture, because this test needs an engine with a preference file on disk that a
// second store can open.
TEST(FrontMenuQuit, YesSavesBeforeAskingToQuit) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes running at the same time out of each other's
    // directory.
    const fs::path dir = fs::temp_directory_path() / ("quit-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string store = (dir / "prefs.db").string();
    {
        // The inner scope ends the engine's life before the directory is removed.
        test::TestEngine t(std::string(GAME_SOURCE_DIR) + "/assets/scenes", store);
        t.live(kFrontMenu, "MainMenu");
        t.frames(1);
        // The test never saves this value itself, so it can only reach the file through QuitYes().
        t->prefs().setInt("coins", 70);
        t.at("Menu").getComponent<menus::ControlBackground>()->QuitYes();
        EXPECT_TRUE(t->application().quitRequested());
        // A second store reads the file while the engine is still alive, so a save made on the
        // engine's destruction could not make this pass.
        EXPECT_EQ(engine::PrefStore(store).getInt("coins"), 70)
            << "what was written is on disk before the game is asked to quit";
    }
    fs::remove_all(dir);
}

// A page cannot close itself and a tab can be asked for the whole screen; a desktop window can
// quit and has nothing to ask. Each host gets only the controls that work there.
TEST_F(Menus, TheMenusOfferQuitWhereTheAppCanQuitAndTheFullScreenSwitchWhereATabCanAsk) {
    struct Host {
        const char* name;
        bool canQuit;
        bool asksFullscreen;
    };
    // The two hosts are opposites in both abilities, so a control tied to the wrong ability fails
    // in both rounds.
    for (const Host& host :
         {Host{"desktop window", true, false}, Host{"browser tab", false, true}}) {
        SCOPED_TRACE(host.name);
        // Both abilities are set before the load, so the menu finds them in place when it starts.
        t->application().setCanQuit(host.canQuit);
        t->application().setAsksFullscreen(host.asksFullscreen);
        // This loads the game's own MainMenu scene, not a small JSON one, so the paths below must
        // exist in that scene.
        t->scenes().loadNow("MainMenu");
        t.frames(2);
        EXPECT_EQ(t.at("Canvas/Main/Quit").activeInHierarchy(), host.canQuit);
        EXPECT_TRUE(t.at("Canvas/Main/Settings").activeInHierarchy()) << "its neighbours stay";
        // activeSelf() reads the row's own switch, so the answer doesn't depend on whether the
        // settings panel above it is showing. Quit is checked with activeInHierarchy(), as it has
        // to be really visible.
        EXPECT_EQ(t.at("Canvas/Settings/General/FullScreen").activeSelf(), host.asksFullscreen);
        t->scenes().loadNow("Game menu");
        t.frames(2);
        EXPECT_EQ(t.at("Canvas/GameMenu/Exit").activeInHierarchy(), host.canQuit);
    }
}

// Three states in turn: nothing stored counts as on, a stored 0 comes back as off, and a tap
// stores 1.
TEST_F(Menus, TheFullScreenSwitchShowsAndKeepsItsStoredState) {
    t->application().setAsksFullscreen(true);
    const std::string row = "Canvas/Settings/General/FullScreen";
    t->scenes().loadNow("MainMenu");
    t.frames(2);
    EXPECT_TRUE(get<engine::Toggle>(row + "/Switch").isOn()) << "on until switched off";
    t->prefs().setInt("FullScreen", 0);  // switched off in an earlier visit
    t->scenes().loadNow("MainMenu");
    t.frames(2);
    // Fetched after the second load, since the toggle checked above belonged to the scene that
    // load replaced.
    auto& toggle = get<engine::Toggle>(row + "/Switch");
    EXPECT_FALSE(toggle.isOn());
    EXPECT_TRUE(t.at(row + "/Off").activeSelf());
    EXPECT_FALSE(t.at(row + "/On").activeSelf());
    toggle.tap();
    EXPECT_EQ(t->prefs().getInt("FullScreen"), 1);
    // getInt() would also return a value not yet written out, so the unsaved state is checked
    // separately.
    EXPECT_FALSE(t->prefs().hasUnsavedChanges()) << "saved at once, as the other switches are";
    EXPECT_TRUE(t.at(row + "/On").activeSelf());
}

// ---------------------------------------------------------------- mission modes and maps

const char* kMissions = R"({"objects": [
  {"name": "Click", "components": [{"type": "AudioSource"}]},
  {"name": "Modes", "components": [{"type": "MissionSelect", "Dust_hostage": "Hostage", "Dust_bombgs": "Bomb",
     "Dust_levelg": "Level", "Dust_Zombiesgg": "Zombies", "audio_source": "Click", "audioclip": "click"}]},
  {"name": "Hostage", "components": [{"type": "RectTransform"}, {"type": "UIPanel"}]}, {"name": "Bomb", "components": [{"type": "RectTransform"}, {"type": "UIPanel"}]},
  {"name": "Level", "components": [{"type": "RectTransform"}, {"type": "UIPanel"}]}, {"name": "Zombies", "components": [{"type": "RectTransform"}, {"type": "UIPanel"}]}]})";

// The mode flags are statics of MissionSelect, while the panels belong to the scene. Each handler
// has to set one flag, clear the other three and send a move to all four panels.
TEST_F(Menus, EachModeLeavesExactlyItsFlagAndBringsInOnlyItsPanel) {
    t.live(kMissions, "LevelSelector 1");
    t.frames(1);
    EXPECT_EQ(panelCalls(),
              (std::vector<std::string>{"out Bomb", "out Hostage", "out Level", "out Zombies"}));
    using M = menus::MissionSelect;
    // Level mode is the one on after the start, although no panel has come in yet: all four were
    // just sent out.
    EXPECT_TRUE(M::isLevelMode && !M::isHosatge && !M::isbombsDisposal && !M::iszombies);
    // A row pairs a handler with the address of the static flag it must set and the panel it must
    // bring in.
    struct Case {
        void (M::*handler)();
        bool* flag;
        const char* panel;
    };
    // Level stands twice on purpose: choosing the mode that is already on must give the same four
    // moves and leave its flag set, not toggle it off.
    for (const Case& c :
         {Case{&M::bomb, &M::isbombsDisposal, "Bomb"}, Case{&M::hostage, &M::isHosatge, "Hostage"},
          Case{&M::Zombies_level, &M::iszombies, "Zombies"},
          Case{&M::level_mode, &M::isLevelMode, "Level"},
          Case{&M::level_mode, &M::isLevelMode, "Level"}}) {
        SCOPED_TRACE(c.panel);
        t.panelCalls.clear();
        (get<M>("Modes").*c.handler)();
        // Each bool adds 0 or 1, so a sum of 1 means exactly one mode is on. The next check tells
        // which.
        EXPECT_EQ(M::isHosatge + M::isLevelMode + M::isbombsDisposal + M::iszombies, 1);
        EXPECT_TRUE(*c.flag);
        std::vector<std::string> expected;
        // The panel order stays fixed whichever mode was chosen; only "in" or "out" changes.
        // Wrapping one side in std::string makes the comparison below go by text and not by
        // pointer.
        for (const char* p : {"Bomb", "Hostage", "Level", "Zombies"})
            expected.push_back(std::string(p == std::string(c.panel) ? "in " : "out ") + p);
        EXPECT_EQ(panelCalls(), expected) << "always bomb, hostage, level, zombies";
    }
    // Five rows give five clicks, the repeated one included. Sound was never stored here, which
    // keeps the front menu's click silent.
    EXPECT_EQ(get<engine::AudioSource>("Click").playCount(), 5)
        << "the click ignores the sound setting";
    // Bomb is chosen first so that a flag other than the start's level mode is set. If leaving
    // reset the flags, the last check would fail.
    get<M>("Modes").bomb();
    get<M>("Modes").Back_menu();
    t.frames(1);
    EXPECT_EQ(t->scenes().activeSceneBuildIndex(), 0);
    EXPECT_TRUE(M::isbombsDisposal) << "the flags keep their values across the load";
}

// Every field of MAINSelection holds a list of panels, each with a single entry here, so one
// service call stands for one list.
TEST_F(Menus, AMapChoiceWalksItsPanelsWithTheSubPanelsAndTakesTheOtherMapsOut) {
    t.live(R"({"objects": [
      {"name": "Maps", "components": [{"type": "MAINSelection", "mainSelectionAnim": ["Main"], "GreenPaneel": ["Green"],
         "BuildingPaneel": ["Building"], "DustPaneelAnim": ["Dust"], "ArmyPaneel": ["Army"],
         "Army_Sub_levels_Paneel": ["ArmySub"], "building_Sub_levels_Paneel": ["BuildingSub"],
         "Dsut_Sub_levels_Paneel": ["DustSub"], "jungle_Sub_levels_Paneel": ["JungleSub"]}]},
      {"name": "Main", "components": [{"type": "RectTransform"}, {"type": "UIPanel"}]}, {"name": "Green", "components": [{"type": "RectTransform"}, {"type": "UIPanel"}]},
      {"name": "Building", "components": [{"type": "RectTransform"}, {"type": "UIPanel"}]}, {"name": "Dust", "components": [{"type": "RectTransform"}, {"type": "UIPanel"}]},
      {"name": "Army", "components": [{"type": "RectTransform"}, {"type": "UIPanel"}]}, {"name": "ArmySub", "components": [{"type": "RectTransform"}, {"type": "UIPanel"}]},
      {"name": "BuildingSub", "components": [{"type": "RectTransform"}, {"type": "UIPanel"}]}, {"name": "DustSub", "components": [{"type": "RectTransform"}, {"type": "UIPanel"}]},
      {"name": "JungleSub", "components": [{"type": "RectTransform"}, {"type": "UIPanel"}]}]})");
    t.frames(1);
    const std::vector<std::string> subs{"out ArmySub", "out BuildingSub", "out DustSub",
                                        "out JungleSub"};
    // The common beginning of each expected list: one panel in, then the four sub-panels out in a
    // fixed order.
    auto walk = [&](const char* in) {
        std::vector<std::string> v{std::string("in ") + in};
        v.insert(v.end(), subs.begin(), subs.end());
        return v;
    };
    // The start makes 1 + 4 + 4 = 9 calls, as all four map panels go out. A map choice makes one
    // fewer, because its own panel comes in.
    auto start = walk("Main");
    for (const char* p : {"out Army", "out Dust", "out Building", "out Green"}) start.push_back(p);
    EXPECT_EQ(panelCalls(), start);
    auto& maps = get<menus::MAINSelection>("Maps");
    // The flags here are members of the component, so a row holds a pointer to member and it is
    // read through maps. In MissionSelect they are statics.
    struct Case {
        void (menus::MAINSelection::*handler)();
        const char* in;
        std::vector<std::string> outs;
        bool menus::MAINSelection::*flag;
    };
    // Handler and panel names don't match in three rows: building() brings in the Green panel,
    // jungle() the Building panel and city() the Army panel. Only Dust agrees with its name.
    // Renaming or rewiring by name would break this table.
    for (const Case& c : {Case{&menus::MAINSelection::Dust,
                               "Dust",
                               {"out Army", "out Building", "out Green"},
                               &menus::MAINSelection::isdust},
                          Case{&menus::MAINSelection::building,
                               "Green",
                               {"out Dust", "out Army", "out Building"},
                               &menus::MAINSelection::isbuilding},
                          Case{&menus::MAINSelection::jungle,
                               "Building",
                               {"out Green", "out Dust", "out Army"},
                               &menus::MAINSelection::isjungle},
                          Case{&menus::MAINSelection::city,
                               "Army",
                               {"out Building", "out Green", "out Dust"},
                               &menus::MAINSelection::isassult}}) {
        SCOPED_TRACE(c.in);
        t.panelCalls.clear();
        (maps.*c.handler)();
        // For Dust: in Dust, four sub-panels out, then Army, Building and Green out, which is 1 +
        // 4 + 3 = 8 calls. Main gets no call, since a choice doesn't move it.
        auto expected = walk(c.in);
        expected.insert(expected.end(), c.outs.begin(), c.outs.end());
        EXPECT_EQ(panelCalls(), expected) << "eight service calls with one panel per list";
        EXPECT_TRUE(maps.*c.flag);
        // All rows use the same component, so from the second row on the previous map's flag must
        // have been cleared for the sum to stay 1.
        EXPECT_EQ(maps.isdust + maps.isbuilding + maps.isjungle + maps.isassult, 1);
    }
}

// ---------------------------------------------------------------- the game menu

TEST_F(Menus, TheGameMenuShowsItsPanelClicksRegardlessOfSoundAndOpensItsLinks) {
    // The clock is stopped first, so the scale of 1 below shows that this menu also sets it going
    // again.
    t->clock().setTimeScale(0.0f);
    t.live(R"({"objects": [{"name": "Click", "components": [{"type": "AudioSource"}]},
      {"name": "Menu", "components": [{"type": "GameMenu", "Game_Menu": "Panel", "audio_source": "Click", "audioclip": "click",
         "moreGamesUrl": "https://example.com/more", "privacyPolicyUrl": "https://example.com/privacy",
         "promotedGameUrl": "https://example.com/other"}]},
      {"name": "Panel", "active": false}]})");
    t.frames(1);
    EXPECT_EQ(t->clock().timeScale(), 1.0f);
    // The scene has Panel inactive, so the start must have opened it.
    EXPECT_TRUE(t.at("Panel").activeSelf());
    auto& menu = get<menus::GameMenu>("Menu");
    menu.Settings_btn();
    EXPECT_FALSE(t.at("Panel").activeSelf());
    menu.Close_Settings_btn();
    EXPECT_TRUE(t.at("Panel").activeSelf());
    EXPECT_EQ(get<engine::AudioSource>("Click").playCount(), 0)
        << "settings open and close silently";
    menu.More();
    menu.Ploicy();
    menu.ORVENTALE();
    EXPECT_EQ(t.openedLinks,
              (std::vector<std::string>{"https://example.com/more", "https://example.com/privacy",
                                        "https://example.com/other"}));
    menu.Exit();
    // More, Ploicy, ORVENTALE and Exit click once each, making 4. Sound isn't stored in this test,
    // so these clicks don't depend on it.
    EXPECT_EQ(get<engine::AudioSource>("Click").playCount(), 4);
    EXPECT_TRUE(t->application().quitRequested());
    // Exit only leaves a quit request, so the engine can still run. Play comes last because it
    // leaves the scene, after which the menu reference must not be used.
    menu.Play();
    t.frames(1);
    EXPECT_EQ(t->scenes().activeSceneName(), "weaponPannel");
}

// ---------------------------------------------------------------- control settings

const char* kSettings = R"({"objects": [
  {"name": "Settings", "components": [{"type": "GameSettings", "General_dialog": "General", "Control_dialog": "Controls",
     "Graphics_dialog": "Graphics", "smooth_text": "SmoothText", "Smooth_speed": "Smooth", "sen_valuse": "SensText",
     "Senstivity": "Sens"}]},
  {"name": "General", "active": false}, {"name": "Controls"}, {"name": "Graphics"},
  {"name": "SmoothText", "components": [{"type": "Text"}]}, {"name": "SensText", "components": [{"type": "Text"}]},
  {"name": "Smooth", "components": [{"type": "Slider", "minValue": 0.1, "maxValue": 1,
     "onValueChanged": [{"target": "Settings", "call": "GameSettings.SmoothSpeed_Settings"}]}]},
  {"name": "Sens", "components": [{"type": "Slider", "minValue": 0.5, "maxValue": 10,
     "onValueChanged": [{"target": "Settings", "call": "GameSettings.Mouse_senetivity"}]}]}]})";

// The start moves the slider, and the slider's change handler passes the value to the look
// settings, the store and the text. The stored value, the text and the look therefore all show
// whether that one path ran.
TEST_F(Menus, AFreshSensitivityIsFourStoredByTheNextFrameAndPassedToTheLook) {
    // Moves the static away from the fixture's 4, or the check below would pass even if nothing
    // had been passed on.
    engine::LookSettings::sensitivity = 1.0f;
    t.live(kSettings);
    // A single step of 1/60 s, so everything checked below must be done by the end of the first
    // one.
    t->step(1.0 / 60);
    EXPECT_TRUE(t.at("General").activeSelf());
    EXPECT_FALSE(t.at("Controls").activeSelf());
    EXPECT_FLOAT_EQ(get<engine::Slider>("Sens").value(), 4.0f);
    EXPECT_FLOAT_EQ(engine::LookSettings::sensitivity, 4.0f)
        << "through the slider's change handler";
    EXPECT_FLOAT_EQ(t->prefs().getFloat("sens"), 4.0f);
    // Whole numbers are shown without a decimal part: "4", not "4.0".
    EXPECT_EQ(text("SensText"), "4");

    // A stored value other than 0 is what the slider starts at.
    t->prefs().setFloat("sens", 2.5f);
    t.live(kSettings);
    t.frames(1);
    EXPECT_EQ(text("SensText"), "2.5");
    // Reset gives 3, not the 4 of a first run: the two defaults differ, and the lines below hold
    // the reset to 3 and 0.35.
    get<menus::GameSettings>("Settings").Reset_Settings();
    t.frames(1);
    EXPECT_EQ(text("SensText"), "3");
    EXPECT_EQ(text("SmoothText"), "0.35");
    EXPECT_FLOAT_EQ(t->prefs().getFloat("sens"), 3.0f);
    EXPECT_FLOAT_EQ(t->prefs().getFloat("smooth"), 0.35f);
    EXPECT_FLOAT_EQ(engine::LookSettings::smoothSpeed, 0.35f);
}

TEST_F(Menus, TheStoredSmoothingComesBackAndReachesTheLookAtOnce) {
    t.live(kSettings);
    t.frames(1);
    // The scene gives this slider no value, so it stands at its minimum of 0.1. Unlike the
    // sensitivity, no default replaces it, and 0.1 is also what gets stored.
    EXPECT_FLOAT_EQ(get<engine::Slider>("Smooth").value(), 0.1f)
        << "a first run keeps the scene's value";
    EXPECT_FLOAT_EQ(t->prefs().getFloat("smooth"), 0.1f);

    t->prefs().setFloat("smooth", 0.6f);
    // Set to something other than the stored 0.6, so only the new start can bring the look to 0.6.
    engine::LookSettings::smoothSpeed = 0.35f;
    t.live(kSettings);
    t.frames(1);
    EXPECT_FLOAT_EQ(get<engine::Slider>("Smooth").value(), 0.6f);
    EXPECT_FLOAT_EQ(engine::LookSettings::smoothSpeed, 0.6f)
        << "through the slider's change handler";
    EXPECT_EQ(text("SmoothText"), "0.6");
}

// The graphics tab: four resolution buttons and the stats switch.
const char* kGraphics = R"({"objects": [
  {"name": "Settings", "components": [{"type": "GameSettings", "scale_buttons": ["Auto", "Full", "Three", "Half"],
     "scale_text": "Now", "stats_switch": "Stats"}]},
  {"name": "Auto", "components": [{"type": "Image"}]}, {"name": "Full", "components": [{"type": "Image"}]},
  {"name": "Three", "components": [{"type": "Image"}]}, {"name": "Half", "components": [{"type": "Image"}]},
  {"name": "Now", "components": [{"type": "Text"}]},
  {"name": "Stats", "components": [{"type": "Toggle",
     "onValueChanged": [{"target": "Settings", "call": "GameSettings.Stats_overlay"}]}]}]})";

TEST_F(Menus, TheGraphicsTabStoresAndAppliesTheResolutionAndTheStatsSwitch) {
    // One visit to the graphics tab: what is stored before it, which resolution is asked for, and
    // what scale, lit button, stored number and text must follow.
    struct Case {
        const char* what;
        int stored;  // -1: nothing stored (the first case only: the store is the fixture's)
        int chosen;  // a tap on the button of this resolution, -1 for none
        float scale;
        const char* lit;
        int storedAfter;
        const char* shown;
    };
    // The rows share one store, so their order matters. The first needs a store without the key,
    // and no later row removes it. For "75% chosen" the path is 75 asked for, sceneScale 0.75,
    // Three lit, 75 stored. AUTO is a sceneScale of 0.
    const Case cases[] = {
        {"a first run", -1, -1, 0.0f, "Auto", -1,
         "The 3D view is drawn at 100% of the screen, chosen to hold the frame rate."},
        {"75% chosen", -1, 75, 0.75f, "Three", 75, "The 3D view is drawn at 75% of the screen."},
        {"50% stored last time", 50, -1, 0.5f, "Half", 50,
         "The 3D view is drawn at 50% of the screen."},
        {"back to AUTO", 50, 0, 0.0f, "Auto", 0,
         "The 3D view is drawn at 100% of the screen, chosen to hold the frame rate."},
        {"a damaged value stored", 30, -1, 0.0f, "Auto", 30,
         "The 3D view is drawn at 100% of the screen, chosen to hold the frame rate."},
        {"a resolution that is no choice asked for", 100, 64, 1.0f, "Full", 100,
         "The 3D view is drawn at 100% of the screen."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 0.6 is not an expected result in any row, so a start that left the scale alone would
        // fail each time.
        engine::RenderSettings::sceneScale = 0.6f;  // what an earlier scene left
        // The AUTO text gives a percentage too, although its sceneScale is 0. With the drawn scale
        // at 1 the rows expect 100%.
        engine::RenderSettings::drawnScale = 1.0f;
        if (c.stored >= 0) t->prefs().setInt("RenderScale", c.stored);
        // Cleared for each row, so the count after the loop covers the last row alone, the one
        // that asks for 64.
        engine::Log::clear();
        t.live(kGraphics);
        t.frames(1);
        // Called after the first frame, so the choice acts on a tab that has already started from
        // the stored value. The buttons here have only an Image, so the handler is called
        // directly.
        if (c.chosen >= 0) get<menus::GameSettings>("Settings").Render_scale(c.chosen);
        t.frames(1);
        EXPECT_FLOAT_EQ(engine::RenderSettings::sceneScale, c.scale);
        // A red channel above 0.5 counts as lit. Comparing it for all four buttons also proves
        // that the other three are dark.
        for (const char* b : {"Auto", "Full", "Three", "Half"})
            EXPECT_EQ(get<engine::Image>(b).color.r > 0.5f, std::string(b) == c.lit) << b;
        // A stored AUTO is 0, so a missing key is turned into -1 to keep "nothing stored" apart
        // from "AUTO chosen".
        EXPECT_EQ(t->prefs().hasKey("RenderScale") ? t->prefs().getInt("RenderScale") : -1,
                  c.storedAfter);
        EXPECT_EQ(text("Now"), c.shown);
    }
    // The refused 64 is reported once and leaves 100 in force and in the store.
    EXPECT_EQ(engine::Log::count("Render_scale takes 0 (AUTO), 100, 75 or 50, not 64"), 1);

    // 30 falls back to AUTO on screen but isn't overwritten in the store, as its table row shows.
    // Here the log line is checked on a log cleared just before the start.
    t->prefs().setInt("RenderScale", 30);
    engine::Log::clear();
    t.live(kGraphics);
    t.frames(1);
    EXPECT_EQ(engine::Log::count(
                  "the stored RenderScale 30 is not one of 0 (AUTO), 100, 75 or 50; AUTO it is"),
              1);

    // The stats switch stores its state, and the next menu puts it back; F2 (which switches the
    // overlay without the dialog) moves the switch with it.
    engine::RenderSettings::stats = false;
    // setIsOn() runs the toggle's handler as a tap does, which turns the overlay on and stores 1.
    get<engine::Toggle>("Stats").setIsOn(true);
    EXPECT_TRUE(engine::RenderSettings::stats);
    EXPECT_EQ(t->prefs().getInt("ShowStats"), 1);
    // Turns the overlay off behind the dialog's back while the store still holds 1, then starts a
    // new scene at once: the start must bring the overlay back from the store.
    engine::RenderSettings::stats = false;
    t.live(kGraphics);
    t.frames(1);
    EXPECT_TRUE(engine::RenderSettings::stats);
    EXPECT_TRUE(get<engine::Toggle>("Stats").isOn());
    // The same write, but this time a frame runs with the dialog live. The dialog must follow the
    // static, so the switch goes off and 0 is stored.
    engine::RenderSettings::stats = false;
    t.frames(1);
    EXPECT_FALSE(get<engine::Toggle>("Stats").isOn());
    EXPECT_EQ(t->prefs().getInt("ShowStats"), 0);
    // The scale is a static, so it is left at AUTO for the tests that follow in this process.
    engine::RenderSettings::sceneScale = 0.0f;
}

// The rule shows only in values that look like ties. 3.25 and 0.125 are exact in binary, so they
// are true halves and go to the even digit: 3.2 and 0.12. 3.45f is really about 3.45000005, just
// above the half, and gives 3.5. Trailing zeros are dropped, so 0.1 at two places stays "0.1".
TEST(GameSettingsText, RoundsTheWidenedValueWithHalvesToEven) {
    struct Case {
        float value;
        int places;
        const char* shown;
    };
    for (const Case& c :
         {Case{3.0f, 1, "3"}, Case{3.25f, 1, "3.2"}, Case{0.125f, 2, "0.12"}, Case{3.45f, 1, "3.5"},
          Case{0.35f, 2, "0.35"}, Case{10.0f, 1, "10"}, Case{0.1f, 2, "0.1"}}) {
        EXPECT_EQ(menus::GameSettings::roundedText(c.value, c.places), c.shown)
            << c.value << " at " << c.places;
    }
}

// ---------------------------------------------------------------- the help overlay

const char* kHelp = R"({"objects": [
  {"name": "Help", "components": [{"type": "HelpTutorial", "waypoints": ["W0", "W1", "W2"], "m_speed": 10,
     "player1": "Walker", "Help_dialog": "Dialog"}]},
  {"name": "Dialog", "active": false}, {"name": "Walker"},
  {"name": "W0", "position": [0, 0, 0]}, {"name": "W1", "position": [1, 0, 0]}, {"name": "W2", "position": [2, 0, 0]}]})";

// A time scale of 0 stops game time but not the frames, so the overlay can still be closed.
// Exit_btn() closes it for this visit only; NverShow() stores the mark that the next start looks
// for.
TEST_F(Menus, TheOverlayFreezesTheGameUntilClosedAndStaysAwayOnceDismissedForGood) {
    t.live(kHelp);
    t.frames(1);
    EXPECT_TRUE(t.at("Dialog").activeSelf());
    EXPECT_EQ(t->clock().timeScale(), 0.0f);
    get<menus::HelpTutorial>("Help").Exit_btn();
    EXPECT_FALSE(t.at("Dialog").activeSelf());
    EXPECT_EQ(t->clock().timeScale(), 1.0f);

    get<menus::HelpTutorial>("Help").NverShow();
    EXPECT_EQ(t->prefs().getString("NeverShow"), "HELP");
    t.live(kHelp);
    t.frames(1);
    // The dialog is inactive in the scene text, so this shows that the start didn't open it. With
    // the overlay away, the clock must not be stopped either.
    EXPECT_FALSE(t.at("Dialog").activeSelf());
    EXPECT_EQ(t->clock().timeScale(), 1.0f);
}

TEST_F(Menus, TheDemonstrationStepsOnlyWhileNotMovingAndNeverPastTheLastStop) {
    t->prefs().setString("NeverShow", "HELP");  // the clock runs, so the tween moves
    t.live(kHelp);
    t.frames(1);
    auto& help = get<menus::HelpTutorial>("Help");
    // One full key press: a frame with A down, then a frame with it up, so that the next call is a
    // new press and not a key still held.
    auto pressA = [&] {
        t->input().setKey(engine::Key::A, true);
        t.frames(1);
        t->input().setKey(engine::Key::A, false);
        t.frames(1);
    };
    pressA();
    EXPECT_EQ(help.i, 1);
    pressA();
    EXPECT_EQ(help.i, 1) << "A during a move starts nothing; only the close button clears moving";
    // Gives the first move time to end, so the position below is the stop W1 at x = 1.
    t.seconds(0.5);
    EXPECT_NEAR(t.at("Walker").transform().position().x, 1.0f, 1e-4f);
    // Arriving doesn't end the moving state by itself, so without this call the next press would
    // be ignored like the second one.
    help.Exit_btn();
    pressA();
    EXPECT_EQ(help.i, 2);
    help.Exit_btn();
    pressA();
    // i is now 2, the index of W2 and the last of W0 to W2. Moving was cleared just before, so it
    // is the end of the list that holds the step back, not a move under way.
    EXPECT_EQ(help.i, 2) << "three stops allow two steps";
}

}  // namespace
