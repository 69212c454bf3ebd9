#pragma once
// The preference-store schema of the whole game: every key's exact name, its type and the value a
// reader gets when it is absent. Components use these constants, never a key literal of their own.
#include <string>
#include <string_view>

namespace keys {

struct IntKey {
    const char* name;
    int fallback;
    int get() const;
    int getOr(int readerDefault) const;
    void set(int value) const;
    bool exists() const;
};

struct FloatKey {
    const char* name;
    float fallback;
    float get() const;
    void set(float value) const;
    bool exists() const;
};

struct StringKey {
    const char* name;
    const char* fallback;
    std::string get() const;
    void set(std::string_view value) const;
    bool exists() const;
};

// Makes every write so far durable: committed off the frame within the store's bound (a kill in
// between loses at most that much play).
void save();
// The same, on disk before it returns: for what the player must never lose (a paid reward, the
// last save before quitting). The frame waits for the disk.
void saveNow();

// --- progress and level
inline constexpr IntKey coins{"coins", 0};
inline constexpr IntKey currlevel1{"currlevel1", 0};
inline constexpr IntKey currlevel2{"currlevel2", 0};
inline constexpr IntKey totalenemies{"totalenemies", 0};  // below 1 means 6
inline constexpr IntKey LenghtEnimes{"LenghtEnimes", 0};  // nothing in the game writes it

// --- settings
inline constexpr IntKey AudioToggle{"AudioToggle", 0};
inline constexpr int kAudioToggleGivenDefault = 1;  // the level controller's own default
inline constexpr IntKey Music{"Music", 0};
inline constexpr IntKey Sound{"Sound", 0};
inline constexpr FloatKey sens{"sens", 0.0f};  // 0 means unset
inline constexpr FloatKey smooth{"smooth", 0.0f};
inline constexpr IntKey aimAssist{"aimAssist", 1};  // 0: the touch and gamepad looks get no help
inline constexpr StringKey NeverShow{"NeverShow", ""};
// The 3D view's resolution in percent of the screen's: 100, 75 or 50; 0 (or absent) is AUTO.
inline constexpr IntKey RenderScale{"RenderScale", 0};
inline constexpr IntKey ShowStats{"ShowStats", 0};  // 1 shows the stats overlay
inline constexpr StringKey Mode{"Mode", ""};
// 1: a tap in a browser tab asks for the whole screen. The web page reads it by this name too
// (web/index.html), when the tap comes.
inline constexpr IntKey FullScreen{"FullScreen", 1};

// --- arsenal: the carousel shop ("true"; "EQUIPED" for the shotgun)
namespace carousel {
inline constexpr StringKey IsMp5{"IsMp5", ""};
inline constexpr StringKey IsM4{"IsM4", ""};
inline constexpr StringKey IsAk47{"IsAk47", ""};
inline constexpr StringKey Isshotgun{"Isshotgun", ""};
inline constexpr StringKey IsSniper{"IsSniper", ""};
inline constexpr StringKey IsKatana{"IsKatana", ""};
inline constexpr StringKey IsBow{"IsBow", ""};
}  // namespace carousel

// --- arsenal: the shop window (an "Eq..." value per weapon)
namespace window {
inline constexpr StringKey MP5{"MP5", ""};
inline constexpr StringKey M1911{"M1911", ""};
inline constexpr StringKey M4{"M4", ""};
inline constexpr StringKey Sniper{"Sniper", ""};
inline constexpr StringKey Shotgun{"Shotgun", ""};
inline constexpr StringKey Ak47{"Ak47", ""};
}  // namespace window

// --- arsenal: the selection-menu shop ("True")
namespace menu {
inline constexpr StringKey weponmp5{"weponmp5", ""};
inline constexpr StringKey weponm6{"weponm6", ""};
inline constexpr StringKey weponsniper{"weponsniper", ""};
inline constexpr StringKey weponAk{"weponAk", ""};
inline constexpr StringKey weponbow{"weponbow", ""};
inline constexpr IntKey count{"count", 0};
}  // namespace menu

// --- arsenal: play-scene grants (1 grants the weapon). "Shotgun" and "Sniper" also hold the shop
// window's strings, which read as 0 here.
namespace grant {
inline constexpr IntKey Shotgun{"Shotgun", 0};
inline constexpr IntKey Thumper{"Thumper", 0};
inline constexpr IntKey Slugger{"Slugger", 0};
inline constexpr IntKey Pdr{"Pdr", 0};
inline constexpr IntKey M64c{"M64c", 0};
inline constexpr IntKey Sniper{"Sniper", 0};
inline constexpr IntKey Minigun{"Minigun", 0};
inline constexpr IntKey Smg{"Smg", 0};
inline constexpr IntKey Revolver{"Revolver", 0};
inline constexpr IntKey Pulser{"Pulser", 0};
inline constexpr IntKey Crossbow{"Crossbow", 0};
}  // namespace grant

// --- characters (the names are the components' default key names; a scene may give others)
inline constexpr const char* kSelectedIndex = "SelectedIndex";
inline constexpr const char* kSelectedIndex2D = "SelectedIndex2D";
inline constexpr IntKey Money{"Money", 4200};
inline constexpr IntKey Player{"Player", 0};
inline constexpr IntKey one{"one", 0};
// A character's lock state: its name followed by "_unlock".
std::string unlockKey(std::string_view characterName);

}  // namespace keys
