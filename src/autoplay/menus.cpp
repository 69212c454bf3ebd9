#include "autoplay/menus.h"

#include <cctype>
#include <iterator>

namespace autoplay {

namespace {

const Control* labelStarting(const Screen& s, const char* prefix) {
    for (const Control& c : s.controls)
        if (c.label.starts_with(prefix)) return &c;
    return nullptr;
}

}  // namespace

void MenuPilot::newScene() {
    mapTapped_ = levelsTapped_ = modeTapped_ = settingsOpened_ = videoTapped_ = counted_ = false;
    shopSteps_ = 0;
    bought_ = false;
    windowDone_ = false;
}

MenuChoice MenuPilot::choose(const Screen& s, const Visit& v, int coins) {
    if (s.shows("LOADING")) return {nullptr, "loading"};
    if (s.scene == "MainMenu") return frontMenu(s, v, coins);
    if (s.scene.starts_with("LevelSelector")) return levelSelector(s, v, coins);
    if (s.scene == "Game menu") return {s.find("PLAY"), "game-menu"};
    if (s.scene == "weaponPannel") return weaponShop(s, coins);
    if (s.scene == "selection charcter")
        return {s.find(visitOver_ ? "BACK" : "PLAY"), "character-screen"};
    if (s.scene == "selection") return {s.find("BACK"), "selection"};
    // A screen it does not know: the way back, if it shows one.
    for (const char* way : {"BACK", "MENU", "CLOSE", "OK"})
        if (const Control* c = s.find(way)) return {c, "unknown"};
    return {nullptr, "unknown"};
}

MenuChoice MenuPilot::frontMenu(const Screen& s, const Visit& v, int coins) {
    if (const Control* sound = s.named("Sound", "Switch")) {
        // The settings: the sound on, then back out.
        if (!sound->on) return {sound, "settings"};
        soundDone_ = true;
        if (const Control* back = s.find("BACK")) return {back, "settings"};
        return {s.named("Close"), "settings"};
    }
    if (const Control* no = s.find("NO")) return {no, "quit"};
    if (s.find("DESERT")) return {s.find(v.armory ? "SNOW BATTLE" : "DESERT"), "scene-choice"};
    if (!counted_) {
        counted_ = true;
        ++frontVisits_;
    }
    if (!soundDone_ && !settingsOpened_) {
        settingsOpened_ = true;
        return {s.find("SETTINGS"), "front-menu"};
    }
    // A video for coins when a weapon it wants costs more than it has, and once in a run anyway,
    // the second time it comes back here.
    const bool wantsCoins = (wish_ > coins) || (frontVisits_ == 2 && videos_ == 0);
    if (wantsCoins && !videoTapped_)
        for (const Control& c : s.controls)
            if (c.label.starts_with("VIDEO")) {
                videoTapped_ = true;
                ++videos_;
                return {&c, "front-menu"};
            }
    return {s.find("PLAY"), "front-menu"};
}

MenuChoice MenuPilot::shopWindow(const Screen& s, int coins) {
    // The window over the selector: each weapon's tile in turn, its price read off the dialog,
    // BUY on the first it can afford; then MAPS back to the selector.
    static constexpr const char* kTiles[] = {"SHOTGUN", "M4", "SNIPER"};
    const Control* maps = s.find("MAPS");
    if (!windowBought_ && windowTile_ > 0) {
        const std::string need = s.textStarting("REQUIRED COINS");
        const int price = lastNumber(need);
        const Control* buy = s.find("BUY");
        if (buy && price > 0) {
            if (price <= coins) {
                windowBought_ = true;
                ++purchases_;
                windowWish_ = 0;
                return {buy, "shop-window"};
            }
            if (windowWish_ == 0 || price < windowWish_) windowWish_ = price;
        }
    }
    if (!windowBought_ && windowTile_ < int(std::size(kTiles)))
        if (const Control* tile = s.find(kTiles[windowTile_++])) return {tile, "shop-window"};
    windowDone_ = true;
    return {maps, "shop-window"};
}

MenuChoice MenuPilot::levelSelector(const Screen& s, const Visit& v, int coins) {
    if (s.find("MAPS")) return shopWindow(s, coins);
    if (const Control* got = s.find("GOT IT")) {
        // The help overlay: read once, then put away for good the next time.
        ++helpSeen_;
        if (helpSeen_ > 1)
            if (const Control* never = s.find("DON'T SHOW AGAIN")) return {never, "help"};
        return {got, "help"};
    }
    // The shop window when there are coins for what it last saw there (or it has not looked yet).
    if (!windowDone_ && !mapTapped_ && coins > 0 && coins >= windowWish_)
        if (const Control* shop = s.find("WEAPON SHOP")) {
            windowTile_ = 0;
            windowBought_ = false;
            return {shop, "level-selector"};
        }
    if (!mapTapped_) {
        if (const Control* map = s.find(v.map)) {
            mapTapped_ = true;
            return {map, "level-selector"};
        }
        return {nullptr, "level-selector"};
    }
    if (v.mode == Mode::LevelMode) {
        if (!levelsTapped_) {
            if (const Control* levels = s.find("LEVELS")) {
                levelsTapped_ = true;
                return {levels, "map-panel"};
            }
            return {nullptr, "map-panel"};
        }
        return {labelStarting(s, "PLAY"), "level-panel"};
    }
    if (!modeTapped_) {
        if (const Control* mode = s.find(modeLabel(v.mode))) {
            modeTapped_ = true;
            return {mode, "map-panel"};
        }
        return {nullptr, "map-panel"};
    }
    return {s.find("START MISSION"), "mode-panel"};
}

MenuChoice MenuPilot::weaponShop(const Screen& s, int coins) {
    if (const Control* ok = s.find("OK")) return {ok, "not-enough-coins"};
    if (!bought_)
        for (const Control& c : s.controls) {
            if (!c.label.starts_with("BUY")) continue;
            const int price = lastNumber(c.texts);
            if (price < 0) continue;
            if (price <= coins) {
                bought_ = true;
                ++purchases_;
                wish_ = 0;
                return {&c, "weapon-shop"};
            }
            if (wish_ == 0 || price < wish_) wish_ = price;
        }
    // Through the weapons once, looking at each price; then to the fight.
    if (!bought_ && shopSteps_ < 9)
        if (const Control* next = s.find(">")) {
            ++shopSteps_;
            return {next, "weapon-shop"};
        }
    return {s.find("START"), "weapon-shop"};
}

}  // namespace autoplay
