/*
 * Each update turns the pawn, moves it along its new heading, then fires at most one ray from eye
 * height. The shot therefore uses the position and view reached in the same update. The cooldown
 * carries over between updates, while shots and hits keep running totals that this code never
 * resets.
 */
#include "support/test_pawn.h"

#include "platform/combat/damage.h"
#include "platform/combat/noise.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/physics/character_body.h"
#include "platform/physics/physics_world.h"
#include "platform/reflect/describe.h"

namespace test {

// The counters shots and hits are left out, since they are results and not settings.
void TestPawn::describe(engine::Describe<TestPawn>& d) {
    d.field("speed", &TestPawn::speed)
        .field("turnRate", &TestPawn::turnRate)
        .field("damage", &TestPawn::damage)
        .field("fireInterval", &TestPawn::fireInterval)
        .field("noiseRadius", &TestPawn::noiseRadius)
        .field("shotMask", &TestPawn::shotMask);
}
DEFINE_COMPONENT(TestPawn)

void TestPawn::update() {
    engine::Runtime& rt = engine::runtime();
    const float dt = rt.clock().deltaTime();
    // With no time passed, even a held "Fire1" does nothing and the cooldown stands still.
    if (dt <= 0.0f) return;
    engine::Input& in = rt.input();
    transform().rotate(glm::vec3(0.0f, 1.0f, 0.0f), in.getAxisRaw("Mouse X") * turnRate * dt,
                       engine::Space::World);
    const glm::vec3 move = transform().right() * in.getAxisRaw("Horizontal") +
                           transform().forward() * in.getAxisRaw("Vertical");
    // The small downward part reaches only a CharacterBody; without one, the height stays as it
    // is.
    const glm::vec3 step = move * speed * dt + glm::vec3(0.0f, -0.5f * dt, 0.0f);
    if (auto* body = getComponent<engine::CharacterBody>())
        body->Move(step);
    else
        transform().setPosition(transform().position() + glm::vec3(step.x, 0.0f, step.z));

    // Time past zero is not carried over: with an interval of 0.25 and steps of 0.1, shots come
    // every third update.
    cooldown_ -= dt;
    if (!in.getButton("Fire1") || cooldown_ > 0.0f) return;
    cooldown_ = fireInterval;
    // Counted before the ray is cast, so misses count too.
    ++shots;
    const glm::vec3 eye = transform().position() + glm::vec3(0.0f, 1.6f, 0.0f);
    engine::RaycastHit hit;
    if (engine::subsystem<engine::PhysicsWorld>().raycast(eye, transform().forward(), 100.0f, hit,
                                                          static_cast<engine::LayerMask>(shotMask),
                                                          false, &object()) &&
        hit.object)
        if (engine::DamageReceiver* r = engine::findDamageReceiver(*hit.object)) {
            engine::Hit h;
            h.amount = static_cast<float>(damage);
            h.direction = transform().forward();
            h.attackerPosition = eye;
            h.attacker = &transform();
            h.fromPlayer = true;
            h.point = hit.point;
            r->takeDamage(h);
            ++hits;
        }
    engine::makeNoise({eye, noiseRadius, &object(), false});
}

}  // namespace test
