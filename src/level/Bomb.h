#pragma once
// A bomb of a bomb-disposal level: it ticks until the mission defuses it or its time runs out, and
// shows which by its light (blinking red while it ticks, steady green once defused). Its blast is
// an explosive charge on a child without a collider, so neither a stray bullet nor a barrel's blast
// can set it off: only the mission's clock does.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/render_components.h"

namespace engine {
class ExplosiveObject;
}

namespace level {

class Bomb : public engine::Component {
    COMPONENT(Bomb)
public:
    enum class State { Ticking, Defused, Exploded };

    engine::Ref<engine::MeshRenderer> light;
    engine::Ref<engine::MeshRenderer> beacon;  // the beam over the bomb, in the light's colour
    engine::ObjectRef charge;                  // the child whose explosive charge is the blast
    engine::ObjectRef model;                   // what the blast leaves nothing of
    float blinkSeconds = 0.5f;

    State state() const { return state_; }
    bool ticking() const { return state_ == State::Ticking; }
    void Defuse();
    void Explode();

protected:
    void started() override;
    void update() override;

private:
    State state_ = State::Ticking;
    void paint(const engine::Color& light, const engine::Color& beam);
    float blink_ = 0.0f;
};

}  // namespace level
