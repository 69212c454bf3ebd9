#include "autoplay/profile.h"

#include <algorithm>
#include <cmath>

namespace autoplay {

double Profile::reaction(engine::Random& random) const {
    if (reactionSpread <= 0.0) return reactionMedian;
    // A normal draw from two uniform ones (Box and Muller), on the log of the time: reactions
    // bunch round the median with a long tail of slow ones, as measured ones do.
    const double u1 = std::max(1e-6, double(random.value()));
    const double u2 = double(random.value());
    const double z = std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
    return std::clamp(reactionMedian * std::exp(reactionSpread * z), 0.1, 1.5);
}

std::optional<Profile> profileNamed(std::string_view name) {
    Profile p;
    p.name = std::string(name);
    if (name == "expert") return p;
    if (name == "human") {
        p.reactionMedian = 0.25;
        p.reactionSpread = 0.3;
        p.aimError = 0.6f;
        p.aimErrorPerTurn = 0.02f;
        p.maxTurnPerSecond = 220.0f;
        return p;
    }
    if (name == "touch") {
        p.controls = ControlScheme::Touch;
        p.reactionMedian = 0.3;
        p.reactionSpread = 0.3;
        p.aimError = 0.9f;
        p.aimErrorPerTurn = 0.03f;
        p.maxTurnPerSecond = 150.0f;
        return p;
    }
    return std::nullopt;
}

const char* profileNames() {
    return "expert, human or touch";
}

}  // namespace autoplay
