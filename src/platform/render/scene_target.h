#pragma once
// Where the 3D scene is drawn when it is drawn below the screen's resolution: a colour and a depth
// buffer of the scene's own size, stretched over the screen afterwards (linear filtering) so the
// UI can be drawn over it at full resolution. Needs a current GL context.
#include <glm/glm.hpp>

namespace engine {

class SceneTarget {
public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // Binds a target of this size for drawing (made or remade when the size changes); false, with
    // a log line once, when the driver refuses one.
    bool bind(glm::ivec2 size);
    // Stretches what was drawn over the default framebuffer's `screen` and binds that for drawing.
    void present(glm::ivec2 screen) const;

private:
    void release();
    unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
    glm::ivec2 size_{0, 0};
    bool refused_ = false;
};

}  // namespace engine
