#pragma once
// The player bot's eyes: what a player sees of a level and nothing more.
//
//   the view       where the camera on the screen stands and looks, its field of view
//   figures        enemies (the figures a player knows by their uniform, tagged "Enemy") that are
//                  inside the view, not lost in the distance, and reached by a ray from the eye
//                  (the ray a bullet would take: walls, props and bodies stop it), so an enemy
//                  behind a wall or a crate is not seen, and a fallen one (a bullet passes through
//                  the dead) is not either
//   memory         where each enemy was last seen, fading: an enemy that leaves the view is
//                  remembered where it was, not where it went, and forgotten after a while, once
//                  the bot comes to that spot and finds nobody, or once it sees the figure lying
//                  where it fell
//   reaction       a figure that comes into sight is noticed only after the reaction time
//   bombs          the beam of light that stands over a ticking bomb (a tall thin red beam, drawn
//                  over walls and crates), seen where a ray from the eye reaches some of it: the
//                  bomb lies at its foot. Remembered where it was seen, until the beam is seen
//                  green (defused) or is gone
//
// The HUD (health, rounds, the weapon in hand, the red edge of a hit) is read by hud.h from the
// same screen.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "autoplay/aim.h"
#include "platform/core/handle.h"

namespace engine {
class SceneObject;
}

namespace autoplay {

// Where a player looks on a figure first: the middle of the body, this high above its feet.
inline constexpr float kBodyMiddle = 1.0f;

struct Surface;

struct View {
    bool valid = false;
    glm::vec3 eye{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    Angles angles;         // of forward
    float fovY = 60.0f;    // degrees
    float aspect = 1.78f;  // width over height
};

struct Contact {
    engine::ObjectId id;
    glm::vec3 at{0.0f};      // where it was last seen: the middle of its body
    float distance = 0.0f;   // from the eye to where it was last seen
    bool inSight = false;    // seen this glance
    bool noticed = false;    // in sight and past the reaction time
    double firstSeen = 0.0;  // start of this sighting
    double lastSeen = 0.0;
    float certainty = 1.0f;  // 1 just seen, falling to 0 as the memory fades
};

// A ticking bomb seen, or remembered, by its beam.
struct BombSighting {
    engine::ComponentId beam;
    glm::vec3 at{0.0f};  // the foot of its beam, on the ground
    float distance = 0.0f;
    bool inSight = false;
    double lastSeen = 0.0;
};

class Eyes {
public:
    // Draws the time it takes to notice a new figure (seconds).
    using Reaction = std::function<double()>;
    explicit Eyes(Reaction reaction = {}) : reaction_(std::move(reaction)) {}

    // One look at the screen, before the frame's decisions. `now` is the bot's own sense of time.
    void look(Surface& surface, double now);
    // A new level or scene: nothing seen, nothing remembered.
    void forget();

    const View& view() const { return view_; }
    // Every enemy in sight or remembered, nearest (to where it was seen) first.
    const std::vector<Contact>& contacts() const { return contacts_; }
    const Contact* contact(engine::ObjectId id) const;
    // Every ticking bomb seen so far in the level, nearest first.
    const std::vector<BombSighting>& bombs() const { return bombs_; }
    // The player's own figure (the first-person player's body, the melee character), when drawn.
    engine::SceneObject* self(Surface& surface);

    // Is the way from `from` to `to` clear of walls and props (the ray a bullet takes, bodies
    // left out)? For cover: where a shooter seen over there could not see the bot.
    bool clear(Surface& surface, const glm::vec3& from, const glm::vec3& to) const;

    // A player's sight: figures farther than this are lost in the haze.
    static constexpr float kSightRange = 110.0f;
    // A remembered place is given up after this long without a sight of the enemy.
    static constexpr double kMemorySeconds = 10.0;

private:
    struct Seen {
        glm::vec3 at{0.0f};
        double firstSeen = 0.0;
        double lastSeen = -1e9;
        double noticeAt = 0.0;
        double lastGlance = -1e9;
        bool inSight = false;
    };
    struct IdLess {
        bool operator()(engine::ObjectId a, engine::ObjectId b) const {
            return a.index != b.index ? a.index < b.index : a.generation < b.generation;
        }
    };
    bool findView(Surface& surface);
    void scan(Surface& surface);
    bool inView(const glm::vec3& p) const;
    void lookForBombs(Surface& surface, double now);
    std::optional<glm::vec3> sighting(Surface& surface, engine::SceneObject& figure) const;

    Reaction reaction_;
    View view_;
    engine::ComponentId camera_;
    engine::ObjectId self_;
    const void* scene_ = nullptr;
    std::vector<engine::ObjectId> figures_;  // enemies drawn in the scene, from the last scan
    uint64_t looks_ = 0;
    std::map<engine::ObjectId, Seen, IdLess> seen_;
    std::vector<Contact> contacts_;
    std::vector<engine::ComponentId> beams_;  // beams drawn in the scene, from the last scan
    std::vector<BombSighting> bombs_;
    double lastBombGlance_ = -1e9;
};

}  // namespace autoplay
