#pragma once
// An agent that walks its object over the scene's navigation mesh towards a destination, steering
// round walls and other agents (Detour's crowd). Switched off, it leaves the object where it
// stands; switched on again, it carries on towards the destination it had.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace engine {

class NavMeshAgent : public Component {
    COMPONENT(NavMeshAgent)
public:
    float speed = 3.5f;
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;  // it stops this near the destination
    float radius = 0.5f;
    float height = 2.0f;
    bool avoidOthers = true;
    int avoidanceQuality = 3;  // 0 (cheapest) to 3 (most careful) steering round others

    // False when the point is off the mesh or the agent is not on one.
    bool setDestination(const glm::vec3& point);
    void resetPath();
    // For scene wiring: heads for where the named object stands now.
    void MoveTo(const std::string& objectName);
    const glm::vec3& destination() const { return destination_; }
    bool hasDestination() const { return hasDestination_; }
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }
    glm::vec3 velocity() const;
    // Straight-line distance left to the destination (0 without one).
    float remainingDistance() const;

protected:
    void onEnabled() override;
    void onDisabled() override;

private:
    friend class Navigation;
    int crowdIndex_ = -1;
    bool hasDestination_ = false;
    bool arrived_ = false;
    glm::vec3 destination_{0.0f};
    glm::vec3 written_{0.0f};  // the position the crowd last gave the object
    // What the crowd was last told of this agent: its parameters are pushed only when one of
    // these changes, not every frame.
    struct Pushed {
        float radius = -1.0f, height = 0.0f, acceleration = 0.0f, speed = 0.0f;
        int avoidanceQuality = -1;
        bool walking = false;
        bool steers = false;  // avoiding and keeping apart from others: only while it walks
        bool operator==(const Pushed&) const = default;
    } pushed_;
    bool walking() const { return hasDestination_ && !arrived_; }
};

}  // namespace engine
