#pragma once
// Who is playing: how fast the bot notices a new enemy, how well its hand aims, how fast it may
// turn, and whether it plays with the keys and the mouse or on a touch screen.
//
//   expert  the bot as it always played: quick (0.15 s to notice), a steady hand, keys and mouse
//   human   a good player at a desk: about a quarter of a second to react (a seeded spread round
//           250 ms), an aim that wanders the more the faster it swings, a slower turn
//   touch   a phone player: the on-screen stick, the look area and the FIRE, AIM, RELOAD, NADE
//           and SWAP buttons by taps and drags, with a thumb's slower turn and rougher aim
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/random.h"

namespace autoplay {

enum class ControlScheme { KeysAndMouse, Touch };

struct Profile {
    std::string name = "expert";
    ControlScheme controls = ControlScheme::KeysAndMouse;
    // Time to notice a figure that comes into sight: log-normal round the median (0: always the
    // median).
    double reactionMedian = 0.15;
    double reactionSpread = 0.0;
    // Aim error in degrees: at rest, and added per degree a second the hand is turning.
    float aimError = 0.0f;
    float aimErrorPerTurn = 0.0f;
    float maxTurnPerSecond = 320.0f;

    // Seconds to notice a new figure, drawn from the profile's spread.
    double reaction(engine::Random& random) const;
};

// "expert", "human" or "touch"; none for any other name.
std::optional<Profile> profileNamed(std::string_view name);
// The names, for messages ("expert, human or touch").
const char* profileNames();

}  // namespace autoplay
