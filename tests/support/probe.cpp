/*
 * Logs a component's lifecycle and handler calls as text in one shared list, so a test can compare
 * the order of hooks across several probes. The description exposes the fields and handlers by
 * name to the engine's reflection.
 */
#include "support/probe.h"

#include "platform/reflect/describe.h"

namespace engine {
// The names follow the enum's order, Calm at 0 to Sleepy at 2. The specialization must come before
// describe() uses the mood field.
template <>
struct EnumNames<test::Mood> {
    static constexpr std::array names{"Calm", "Angry", "Sleepy"};
};
}  // namespace engine

namespace test {

// Shared by all probes and not emptied here, so entries stay until a test clears them.
std::vector<std::string> Probe::events;

void Probe::describe(engine::Describe<Probe>& d) {
    d.field("label", &Probe::label)
        .field("flag", &Probe::flag)
        .field("number", &Probe::number)
        .field("amount", &Probe::amount)
        .field("offset", &Probe::offset)
        .field("tint", &Probe::tint)
        .field("mood", &Probe::mood)
        .field("numbers", &Probe::numbers)
        .field("other", &Probe::other)
        .field("peer", &Probe::peer)
        .field("others", &Probe::others)
        .field("onPing", &Probe::onPing)
        .field("updates", &Probe::updates)
        .handler("Ping", &Probe::Ping)
        .handler("SetNumber", &Probe::SetNumber)
        .handler("SetFlag", &Probe::SetFlag)
        .handler("SetAmount", &Probe::SetAmount)
        .handler("Say", &Probe::Say);
}
DEFINE_COMPONENT(Probe)

void Quiet::describe(engine::Describe<Quiet>&) {}
DEFINE_COMPONENT(Quiet)

void Probe::record(const char* hook) {
    // The label is read at the time of the call, so a later Say() changes only the entries that
    // follow.
    events.push_back(label + ":" + hook);
}
void Probe::Ping() {
    // Recorded before the event fires, so this probe's entry precedes those of any listener.
    record("Ping");
    onPing.invoke();
}
void Probe::created() {
    record("created");
}
void Probe::onEnabled() {
    record("enabled");
}
void Probe::onDisabled() {
    record("disabled");
}
void Probe::started() {
    record("started");
}
void Probe::update() {
    if (updates) record("update");
}
void Probe::lateUpdate() {
    if (updates) record("lateUpdate");
}
void Probe::fixedUpdate() {
    if (updates) record("fixedUpdate");
}
void Probe::destroyed() {
    record("destroyed");
}

}  // namespace test
