// Lifecycle order of component hooks and the frame order of docs/frame-order.md.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/core_world.h"
#include "platform/core/type_info.h"

using coretest::CoreProbe;
using Probe = coretest::CoreProbe;

namespace {

// Returns one label's events in log order without the prefix: "a:update" gives "update" for label
// "a". The colon is part of the match, so label "a" does not pick up events of a label "ab". An
// unknown label gives an empty list.
std::vector<std::string> eventsOf(const std::string& label) {
    std::vector<std::string> out;
    for (const std::string& e : Probe::events)
        if (e.starts_with(label + ":")) out.push_back(e.substr(label.size() + 1));
    return out;
}

// Gives the position of the first such event in the log, or -1 when it was not logged.
int indexOf(const std::string& event) {
    auto it = std::find(Probe::events.begin(), Probe::events.end(), event);
    return it == Probe::events.end() ? -1 : int(it - Probe::events.begin());
}

class Lifecycle : public ::testing::Test {
protected:
    // The event list is static, so it outlives the world of each test; without the clear a test
    // would also count the hooks logged by the one before it.
    void SetUp() override { Probe::events.clear(); }
    coretest::CoreWorld t;
};

TEST_F(Lifecycle, CreatedAndEnabledForAllBeforeAnyStartThenStartOnceBeforeFirstUpdate) {
    t.probe(t.object("A"), "a");
    t.probe(t.object("B"), "b");
    t.live();
    EXPECT_EQ(Probe::events,
              (std::vector<std::string>{"a:created", "a:enabled", "b:created", "b:enabled"}))
        << "making a scene live runs created and enabled hooks in hierarchy order, and no start "
           "yet";
    t.frames(3);
    EXPECT_EQ(std::count(Probe::events.begin(), Probe::events.end(), "a:started"), 1);
    // The pair is chosen across objects: B comes after A in the hierarchy, so b's start before a's
    // first update shows that starts form a pass of their own, not a start and update per object.
    EXPECT_LT(indexOf("b:started"), indexOf("a:update"))
        << "every start of a frame runs before its updates";
    EXPECT_EQ(std::count(Probe::events.begin(), Probe::events.end(), "a:update"), 3);
}

TEST_F(Lifecycle, AnObjectActivatedLaterIsCreatedAndStartedThen) {
    engine::SceneObject& late = t.object("Late");
    // Switched off before the probe is added and before the scene goes live, so neither step can
    // trigger a hook.
    late.setActive(false);
    t.probe(late, "late");
    t.live();
    t.frames(2);
    EXPECT_TRUE(eventsOf("late").empty()) << "an inactive object's components get no hook at all";
    // Created and enabled run inside this call, before any further frame. The start waits for the
    // next frame, which is why the list is checked once here and once after it.
    late.setActive(true);
    EXPECT_EQ(eventsOf("late"), (std::vector<std::string>{"created", "enabled"}));
    t.frames(1);
    EXPECT_EQ(eventsOf("late"), (std::vector<std::string>{"created", "enabled", "started",
                                                          "fixedUpdate", "update", "lateUpdate"}))
        << "the start comes before the first fixed update and update of the next frame";
}

TEST_F(Lifecycle, DisabledComponentsAndInactiveChildrenGetNoUpdates) {
    engine::SceneObject& parent = t.object("P");
    // The component is disabled on an active object, while its child "C" stays fully enabled; the
    // two ways of being switched off are thus tested apart.
    t.probe(parent, "off").setEnabled(false);
    t.probe(t.object("C", &parent), "child");
    t.live();
    t.frames(1);
    EXPECT_EQ(eventsOf("off"), (std::vector<std::string>{"created"}))
        << "a disabled component is created but not enabled";
    parent.setActive(false);
    // Cleared after the switch-off, so the check covers what the two frames log and not the switch
    // itself.
    Probe::events.clear();
    t.frames(2);
    EXPECT_TRUE(Probe::events.empty()) << "switching the parent off stops its children";
    // This brings the child back, but "off" is still disabled by its own flag and needs the next
    // line too. Being enabled for the first time, "off" then gets its start, while "child" had its
    // start in the first frame.
    parent.setActive(true);
    parent.getComponent<Probe>()->setEnabled(true);
    t.frames(1);
    EXPECT_EQ(eventsOf("off"), (std::vector<std::string>{"enabled", "started", "fixedUpdate",
                                                         "update", "lateUpdate"}));
    EXPECT_EQ(eventsOf("child"),
              (std::vector<std::string>{"enabled", "fixedUpdate", "update", "lateUpdate"}))
        << "re-enabled components do not start a second time";
}

TEST_F(Lifecycle, FixedStepsFollowGameTimeAndStopAtTimeScaleZero) {
    t.probe(t.object("A"), "a");
    t.live();
    t.frames(10, 0.01);  // 0.1 s of game time at 0.02 s per step
    EXPECT_EQ(std::count(Probe::events.begin(), Probe::events.end(), "a:fixedUpdate"), 5);
    // At scale 0 a frame adds no game time, so no fixed step of 0.02 s ever falls due; the ten
    // updates show that the frames themselves went on.
    t->clock().setTimeScale(0.0f);
    Probe::events.clear();
    t.frames(10, 0.01);
    EXPECT_EQ(std::count(Probe::events.begin(), Probe::events.end(), "a:fixedUpdate"), 0);
    EXPECT_EQ(std::count(Probe::events.begin(), Probe::events.end(), "a:update"), 10)
        << "frames still run";
}

TEST_F(Lifecycle, QuietComponentsAreNeverVisitedPerFrame) {
    // No frame is run here: the test reads the flags in the static type data, which are all false
    // for a type without per-frame hooks and all true for the probe.
    const engine::TypeInfo& quiet = coretest::CoreQuiet::staticType();
    EXPECT_FALSE(quiet.hasUpdate || quiet.hasLateUpdate || quiet.hasFixedUpdate);
    const engine::TypeInfo& probe = Probe::staticType();
    EXPECT_TRUE(probe.hasUpdate && probe.hasLateUpdate && probe.hasFixedUpdate);
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameAndDelayedDestroyOnGameTime) {
    engine::SceneObject& nowObject = t.object("Now");
    engine::SceneObject& laterObject = t.object("Later");
    t.probe(nowObject, "now");
    t.probe(laterObject, "later");
    t.live();
    t.frames(1);
    // Taken while both objects live. The plain C++ references dangle once the objects are
    // destroyed, so later checks must go through these.
    engine::ObjectRef now(&nowObject), later(&laterObject);
    t->world().destroy(nowObject);
    t->world().destroy(laterObject, 1.0);
    EXPECT_TRUE(now) << "the object lives until the end of the frame";
    t.frames(1);
    EXPECT_FALSE(now);
    EXPECT_EQ(eventsOf("now").back(), "destroyed");
    // 120 frames of 1/60 s are two real seconds, twice the delay, yet no game time passes.
    t->clock().setTimeScale(0.0f);
    t.frames(120);
    EXPECT_TRUE(later) << "a delayed destroy waits on game time, which is frozen";
    t->clock().setTimeScale(1.0f);
    // One frame has already counted towards the delay: 1/60 + 0.9 = 0.917 s is short of 1 s, and
    // the next 0.2 s brings it to 1.117 s.
    t.seconds(0.9);
    EXPECT_TRUE(later);
    t.seconds(0.2);
    EXPECT_FALSE(later);
}

TEST_F(Lifecycle, DestroyingManyRootsAndChildrenInOneFrameKeepsTheOthersInOrder) {
    std::vector<engine::SceneObject*> roots, children;
    for (const char* name : {"R0", "R1", "R2", "R3"}) roots.push_back(&t.object(name));
    engine::SceneObject& parent = t.object("P");
    for (const char* name : {"C0", "C1", "C2", "C3"}) children.push_back(&t.object(name, &parent));
    t.probe(t.object("G", children[2]), "g");
    t.live();
    // C1 and C2 are neighbours and R0 and R2 are not, so removal is tried both on adjacent entries
    // and on gaps. After the frame the pointers to these four, and to G below C2, are dangling.
    for (engine::SceneObject* o : {roots[0], roots[2], children[1], children[2]})
        t->world().destroy(*o);
    t.frames(1);
    std::vector<std::string> rootNames, childNames;
    for (engine::ObjectId id : t.scene().roots())
        rootNames.push_back(t->world().object(id)->name());
    for (const engine::SceneObject* c : parent.children()) childNames.push_back(c->name());
    EXPECT_EQ(rootNames, (std::vector<std::string>{"R1", "R3", "P"}));
    EXPECT_EQ(childNames, (std::vector<std::string>{"C0", "C3"}));
    EXPECT_EQ(eventsOf("g").back(), "destroyed") << "a destroyed object takes its children with it";
    EXPECT_EQ(t->world().findPath("P/C2/G"), nullptr);
    // Ten objects were made: four roots, P, four children and G. Four were destroyed by name and G
    // went with C2, which leaves R1, R3, P, C0 and C3.
    EXPECT_EQ(t->world().objectCount(), 5u);
    // Unlike destroying an object, this takes effect within the call: the count is 0 with no frame
    // run in between.
    t->world().destroyScene(t.scene());
    EXPECT_EQ(t->world().objectCount(), 0u);
}

TEST_F(Lifecycle, AReferenceToADestroyedObjectOrComponentReadsAsAbsentEvenWhenTheSlotIsReused) {
    engine::SceneObject& b = t.object("B");
    Probe& a = t.probe(t.object("A"), "a");
    a.other = engine::ObjectRef(&b);
    a.peer = engine::Ref<Probe>(&t.probe(b, "b"));
    t.live();
    // An assert, not an expect, because the checks after it make sense only with references that
    // were set; the next line also dereferences one.
    ASSERT_EQ(a.other.get(), &b);
    ASSERT_EQ(a.peer->label, "b");
    t->world().destroy(b);
    t.frames(1);
    EXPECT_FALSE(a.other);
    EXPECT_EQ(a.peer.get(), nullptr);
    // Made after the frame that removed B, when its slots are free again. Object and component are
    // both replaced, since each kind of reference has to tell the old occupant from the new.
    engine::SceneObject& reuse = t->world().createObject("Reuse");
    reuse.addComponent<Probe>();
    EXPECT_FALSE(a.other) << "a new object in the freed slot is not the old one";
    EXPECT_EQ(a.peer.get(), nullptr);
}

TEST_F(Lifecycle, FrameOrderIsFixedUpdateSequencesDelayedCallsLateUpdate) {
    Probe& a = t.probe(t.object("A"), "a");
    t.live();
    t.frames(1);
    // The probe comes in as a parameter, not a capture: parameters are kept in the coroutine's
    // frame, while captures would live in the lambda object, a temporary that is gone when the
    // sequence resumes.
    a.startSequence([](Probe& p) -> engine::Task {
        co_await engine::nextFrame();
        p.label = "seq";  // from now on events read "seq:..."
        p.Ping();
    }(a));
    // A delay of 0 still waits for the next frame's pass of delayed calls. By then the sequence
    // has changed the label, so this call logs "seq:Ping" as well; had it run before the sequence
    // pass it would read "a:Ping".
    a.invoke("Ping", 0.0);
    Probe::events.clear();
    t.frames(1);
    EXPECT_EQ(Probe::events, (std::vector<std::string>{"a:fixedUpdate", "a:update", "seq:Ping",
                                                       "seq:Ping", "seq:lateUpdate"}))
        << "update, then the sequence pass, then delayed calls, then late update";
}

}  // namespace
