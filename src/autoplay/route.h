#pragma once
// The bot's way over the navigation mesh to a goal that may move: planned again every half second
// of its time or once the goal has moved more than 1.5 m, each corner dropped as it is reached.
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class World;
}

namespace autoplay {

// A position on the ground plane: the height left out.
glm::vec3 flat(glm::vec3 v);

class Route {
public:
    // The next corner on the way from `from` to `to` in the active scene; false without a mesh
    // or a way.
    bool next(engine::World& world, double now, const glm::vec3& from, const glm::vec3& to,
              glm::vec3& corner);
    // Drop the corners; the next plan comes at its usual time (the goal's move can bring it
    // sooner).
    void clear() { corners_.clear(); }
    // Forget everything: the next call plans at once.
    void forget();
    bool empty() const { return corners_.empty(); }
    const glm::vec3& front() const { return corners_.front(); }

private:
    std::vector<glm::vec3> corners_;
    glm::vec3 goal_{0.0f};
    double nextPlan_ = 0.0;
};

}  // namespace autoplay
