/*
 * Owns one framebuffer with a colour and a depth renderbuffer, which bind() builds on demand and
 * reuses while the requested size stays the same. A frame calls bind(), draws, then calls
 * present(), which takes size_ as its source rectangle and so relies on a bind() that returned
 * true. A handle of 0 means nothing is held, which lets release() serve the destructor, a resize
 * and a failed build alike. The destructor makes GL calls, so the context must still be current
 * then.
 */
#include "platform/render/scene_target.h"

#include "platform/core/log.h"
#include "platform/render/gl.h"

namespace engine {

SceneTarget::~SceneTarget() {
    release();
}

void SceneTarget::release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = colour_ = depth_ = 0;
    size_ = {0, 0};
}

bool SceneTarget::bind(glm::ivec2 size) {
    if (refused_) return false;
    if (size != size_ || !framebuffer_) {
        release();
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glGenRenderbuffers(1, &colour_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::warning("no offscreen target for the 3D scene; it draws at full resolution");
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            release();
            // Holds for the object's lifetime: later calls return false at the top, without asking
            // the driver or logging again.
            refused_ = true;
            return false;
        }
        size_ = size;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
}

void SceneTarget::present(glm::ivec2 screen) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, screen.x, screen.y, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
