#pragma once
// A component for engine tests: records its hooks, carries one field of each kind and a handler of
// each argument kind.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/color.h"
#include "platform/reflect/event.h"

#include <glm/glm.hpp>

namespace test {

enum class Mood { Calm, Angry, Sleepy };

class Probe : public engine::Component {
    COMPONENT(Probe)
public:
    static std::vector<std::string> events;  // "label:hook"

    std::string label;
    bool flag = false;
    int number = 0;
    float amount = 0.0f;
    glm::vec3 offset{0.0f};
    engine::Color tint;
    Mood mood = Mood::Calm;
    std::vector<int> numbers;
    engine::ObjectRef other;
    engine::Ref<Probe> peer;
    std::vector<engine::ObjectRef> others;
    engine::Event onPing;
    bool updates = true;  // when false, update records nothing

    void Ping();
    void SetNumber(int n) { number = n; }
    void SetFlag(bool b) { flag = b; }
    void SetAmount(float f) { amount = f; }
    void Say(const std::string& s) { label = s; }

protected:
    void created() override;
    void onEnabled() override;
    void onDisabled() override;
    void started() override;
    void update() override;
    void lateUpdate() override;
    void fixedUpdate() override;
    void destroyed() override;

private:
    void record(const char* hook);
};

// A component with no per-frame hooks; the engine must never visit it per frame.
class Quiet : public engine::Component {
    COMPONENT(Quiet)
};

}  // namespace test
