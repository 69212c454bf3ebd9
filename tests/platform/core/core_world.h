#pragma once
// The core alone, for its own tests: a runtime with no subsystem above it, objects and
// components made in code (core knows no scene files), and a probe component that records its
// hooks.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"

namespace coretest {

class CoreProbe : public engine::Component {
    template <class U>
    friend engine::TypeInfo(engine::basicTypeInfo)(const char*);

public:
    static const engine::TypeInfo& staticType();
    const engine::TypeInfo& type() const override { return staticType(); }

    static std::vector<std::string> events;  // "label:hook"
    std::string label;
    int number = 0;
    float amount = 0.0f;
    bool flag = false;
    bool updates = true;  // when false, per-frame hooks record nothing
    engine::ObjectRef other;
    engine::Ref<CoreProbe> peer;

    void Ping() { record("Ping"); }
    void record(const char* hook) { events.push_back(label + ":" + hook); }

protected:
    void created() override { record("created"); }
    void onEnabled() override { record("enabled"); }
    void onDisabled() override { record("disabled"); }
    void started() override { record("started"); }
    void update() override {
        if (updates) record("update");
    }
    void lateUpdate() override {
        if (updates) record("lateUpdate");
    }
    void fixedUpdate() override {
        if (updates) record("fixedUpdate");
    }
    void destroyed() override { record("destroyed"); }
};

// A component with no per-frame hooks; the world must never visit it per frame.
class CoreQuiet : public engine::Component {
    template <class U>
    friend engine::TypeInfo(engine::basicTypeInfo)(const char*);

public:
    static const engine::TypeInfo& staticType();
    const engine::TypeInfo& type() const override { return staticType(); }
};

class CoreWorld {
public:
    CoreWorld();
    engine::Runtime& operator*() { return runtime; }
    engine::Runtime* operator->() { return &runtime; }

    // A dormant scene to fill before live() makes it run.
    engine::Scene& scene() { return *scene_; }
    engine::SceneObject& object(const std::string& name, engine::SceneObject* parent = nullptr);
    CoreProbe& probe(engine::SceneObject& on, const std::string& label);
    void live();
    void frames(int n, double dt = 1.0 / 60.0);
    void seconds(double s, double dt = 1.0 / 60.0);

    engine::Runtime runtime;

private:
    engine::Runtime::Scope scope_{runtime};
    engine::Scene* scene_ = nullptr;
};

}  // namespace coretest
