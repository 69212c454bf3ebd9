/*
 * Builds small worlds in code for the core tests and records what the components in them go
 * through. CoreWorld owns a runtime with one scene that stays dormant while a test adds objects
 * and probes, until live() starts it and frames() or seconds() steps it. Each probe hook appends
 * to a shared event list, and handlers registered by name write a probe's fields.
 */
#include "platform/core/core_world.h"

#include <cmath>

#include "platform/core/type_info.h"

namespace coretest {

// One list for all probes in the process. CoreWorld never clears it, so a test that compares it
// must empty it first.
std::vector<std::string> CoreProbe::events;

const engine::TypeInfo& CoreProbe::staticType() {
    static const engine::TypeInfo info = [] {
        engine::TypeInfo t = engine::basicTypeInfo<CoreProbe>("CoreProbe");
        // Wraps a function on CoreProbe as a handler on any Component. The cast relies on the
        // handler being called on a CoreProbe, and each std::get on the argument matching the
        // declared kind.
        auto handler = [](const char* name, engine::ArgKind kind, auto fn) {
            return engine::HandlerInfo{name, kind,
                                       [fn](engine::Component& c, const engine::Arg& a) {
                                           fn(static_cast<CoreProbe&>(c), a);
                                       }};
        };
        t.handlers.push_back(handler("Ping", engine::ArgKind::None,
                                     [](CoreProbe& p, const engine::Arg&) { p.Ping(); }));
        t.handlers.push_back(
            handler("SetNumber", engine::ArgKind::Int,
                    [](CoreProbe& p, const engine::Arg& a) { p.number = std::get<int>(a); }));
        t.handlers.push_back(
            handler("SetAmount", engine::ArgKind::Float,
                    [](CoreProbe& p, const engine::Arg& a) { p.amount = std::get<float>(a); }));
        t.handlers.push_back(
            handler("SetFlag", engine::ArgKind::Bool,
                    [](CoreProbe& p, const engine::Arg& a) { p.flag = std::get<bool>(a); }));
        t.handlers.push_back(handler(
            "Say", engine::ArgKind::String,
            [](CoreProbe& p, const engine::Arg& a) { p.label = std::get<std::string>(a); }));
        return t;
    }();
    return info;
}

const engine::TypeInfo& CoreQuiet::staticType() {
    static const engine::TypeInfo info = engine::basicTypeInfo<CoreQuiet>("CoreQuiet");
    return info;
}

CoreWorld::CoreWorld() {
    scene_ = &runtime.world().createScene("core", -1);
}

engine::SceneObject& CoreWorld::object(const std::string& name, engine::SceneObject* parent) {
    return runtime.world().createObject(name, scene_, parent);
}

CoreProbe& CoreWorld::probe(engine::SceneObject& on, const std::string& label) {
    auto* p = on.addComponent<CoreProbe>();
    p->label = label;
    return *p;
}

void CoreWorld::live() {
    runtime.world().makeLive(*scene_);
}

void CoreWorld::frames(int n, double dt) {
    for (int i = 0; i < n; ++i) runtime.step(dt);
}

void CoreWorld::seconds(double s, double dt) {
    // Rounds up to whole frames, so 0.11 s at 60 per second is 6.6 and gives 7. The small
    // subtraction keeps a quotient such as 6.0000000001 from becoming 7.
    frames(static_cast<int>(std::ceil(s / dt - 1e-6)), dt);
}

}  // namespace coretest
