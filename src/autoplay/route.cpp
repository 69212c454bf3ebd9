/*
 * Steers over the navigation mesh by handing out one path corner at a time, kept between calls so
 * that a call between plans only drops corners already reached.
 */
#include "autoplay/route.h"

#include "platform/core/world.h"
#include "platform/navigation/navigation.h"

namespace autoplay {

glm::vec3 flat(glm::vec3 v) {
    v.y = 0.0f;
    return v;
}

bool Route::next(engine::World& world, double now, const glm::vec3& from, const glm::vec3& to,
                 glm::vec3& corner) {
    engine::Scene* scene = world.activeScene();
    engine::NavMesh* mesh = scene ? engine::Navigation::meshOf(*scene) : nullptr;
    if (!mesh) return false;
    // The distance is from the goal of the last plan, not of the last call, so small moves add up
    // to a new plan.
    if (now >= nextPlan_ || glm::distance(to, goal_) > 1.5f) {
        nextPlan_ = now + 0.5;
        goal_ = to;
        corners_.clear();
        mesh->straightPath(from, to, corners_);
    }
    while (!corners_.empty() && glm::distance(flat(corners_.front()), flat(from)) < 0.6f)
        corners_.erase(corners_.begin());
    if (corners_.empty()) return false;
    corner = corners_.front();
    return true;
}

void Route::forget() {
    corners_.clear();
    nextPlan_ = 0.0;
}

}  // namespace autoplay
