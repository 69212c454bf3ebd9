#pragma once
// Contacts in closed form for the pair a crowd of rigid capsules makes all the time: an upright
// capsule against an upright box (standing on the floor, leaning on a wall). Bullet's general
// convex pair (GJK on the inner shapes, their margins added after) costs microseconds a step for
// each; this answers the same closest points directly and leaves every other case to it.
#include <memory>

class btCollisionConfiguration;
class btCollisionDispatcher;
struct btCollisionAlgorithmCreateFunc;

namespace engine {

// The capsule-box pair registered on a dispatcher, falling back to what the configuration gives
// for it. Keep it beside the world, for as long as the dispatcher makes pairs.
class ExactContacts {
public:
    ExactContacts(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config);
    ~ExactContacts();
    ExactContacts(const ExactContacts&) = delete;
    ExactContacts& operator=(const ExactContacts&) = delete;

private:
    std::unique_ptr<btCollisionAlgorithmCreateFunc> capsuleBox_, boxCapsule_;
};

}  // namespace engine
