#pragma once
// A small shooting stand for the first-person layer's tests: a player at the origin looking along
// +Z with one weapon (spread and recoil off unless asked), its effects and pool, and whatever
// objects a test puts in front of it.
#include <string>

namespace fpstest {

// `weapon` is the JSON of extra WeaponBehavior fields (",\"automatic\": true"), `objects` a list of
// scene objects (without the surrounding brackets, starting with a comma).
std::string shooterScene(const std::string& weapon, const std::string& objects);

// A box of the given size at (x, eye height, z) on `layer`, with extra components.
std::string box(const std::string& name, float x, float z, int layer,
                const std::string& components = "", bool trigger = false);

}  // namespace fpstest
