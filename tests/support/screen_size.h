#pragma once
// The UI's screen size for the length of a test, put back afterwards: the size is process-wide
// and other tests expect the headless 1280 x 720 (and no safe insets).
#include <glm/glm.hpp>

#include "platform/ui/canvas.h"

namespace test {

class ScreenSize {
public:
    explicit ScreenSize(glm::vec2 size) : before_(engine::screenSize()) {
        engine::setScreenSize(size);
    }
    ~ScreenSize() { engine::setScreenSize(before_); }
    ScreenSize(const ScreenSize&) = delete;
    ScreenSize& operator=(const ScreenSize&) = delete;

private:
    glm::vec2 before_;
};

// The screen's safe insets for the length of a test.
class SafeInsets {
public:
    explicit SafeInsets(engine::SafeInsets insets) : before_(engine::safeInsets()) {
        engine::setSafeInsets(insets);
    }
    ~SafeInsets() { engine::setSafeInsets(before_); }
    SafeInsets(const SafeInsets&) = delete;
    SafeInsets& operator=(const SafeInsets&) = delete;

private:
    engine::SafeInsets before_;
};

}  // namespace test
