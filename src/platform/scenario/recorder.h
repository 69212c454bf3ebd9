#pragma once
// A session recorded as a scenario (docs/scenarios.md): the seed, the saved values it started
// from, the scene it started in, then every input the drivers fed between frames (the window's
// keys, mouse and fingers, or a player bot's), frame by frame, with the frame time wherever it
// changes; at the end, expectations of where the session ended (the scene, the saved values asked
// for, where the player stood). `game --scenario FILE` replays it to the same end.
//
// The program makes one after the engine and adds it to the runner that steps the session's
// frames (a driver: it writes what came before each frame, and closes the file when the run ends,
// exit code 2 when it could not be written). Text it cannot write is reported by ok() and close().
#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ads/ad_settings.h"
#include "platform/core/input.h"
#include "platform/runner/runner.h"

namespace engine {

class Engine;

struct RecordStart {
    uint64_t seed = 1;
    std::string scene;      // a scene of the build list, or
    std::string sceneFile;  // a scene file outside it
    // The ad networks' settings of the session: a scenario starts with no fill and the caps
    // lifted, so the replay sets what the session had.
    AdSettings ads;
};

class SessionRecorder : public InputTap, public FrameDriver {
public:
    // Opens `path` for writing and writes the opening lines; `savedKeys` are the integer keys
    // whose end values the closing expectations name.
    SessionRecorder(Engine& engine, std::string path, const RecordStart& start,
                    std::vector<std::string> savedKeys);
    ~SessionRecorder() override;

    bool ok() const { return bool(out_); }
    // Writes the frames still counted and the closing expectations; false when the file could
    // not be written.
    bool close();

    // FrameDriver
    bool beforeStep(Runner&, double dt) override;
    int finish(Runner&) override { return close() ? 0 : 2; }

    // InputTap
    void key(Key key, bool held) override;
    void mouseButton(int button, bool held) override;
    void mousePosition(glm::vec2 position) override;
    void mouseDelta(glm::vec2 delta) override;
    void mouseScroll(float notches) override;
    void axis(const std::string& axis, float value) override;
    void button(const std::string& button, bool held) override;
    void touch(int fingerId, glm::vec2 position, bool down) override;

private:
    void event(const std::string& line);
    void flushFrames();

    Engine& engine_;
    std::string path_;
    std::ofstream out_;
    std::vector<std::string> savedKeys_;
    std::vector<std::string> gap_;  // what came since the last frame
    std::set<int> fingersDown_;     // the fingers a `touch down` line put on the screen
    glm::vec2 delta_{0.0f};
    float scroll_ = 0.0f;
    long frames_ = 0;  // frames stepped since the last line written
    double frameTime_ = -1.0;
    bool finished_ = false;
};

}  // namespace engine
