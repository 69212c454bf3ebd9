#include "autoplay/controls.h"

#include <algorithm>
#include <cmath>

#include "autoplay/hands.h"
#include "platform/core/input.h"
#include "platform/ui/canvas.h"

namespace autoplay {

using engine::Key;

namespace {

class KeysAndMouse : public PlayHands {
public:
    explicit KeysAndMouse(Hands& hands) : hands_(hands) {}

    // A mouse turns the view a few degrees per unit of its motion; the first move shows how many.
    // A careful first guess is on the high side: the first turn falls short rather than past.
    glm::vec2 lookGuess() const override { return {6.0f, 6.0f}; }
    glm::vec2 look(glm::vec2 units) override {
        hands_.look(units);
        return units;
    }
    void move(glm::vec2 way, bool run) override {
        constexpr float kPress = 0.38f;
        hands_.hold(Key::W, way.y > kPress);
        hands_.hold(Key::S, way.y < -kPress);
        hands_.hold(Key::D, way.x > kPress);
        hands_.hold(Key::A, way.x < -kPress);
        hands_.hold(Key::LeftShift, run && way.y > kPress);
    }
    void trigger(bool held) override { hands_.mouse(0, held); }
    bool triggerHeld() const override { return hands_.mouseHeld(0); }
    void sight(bool held) override { hands_.mouse(1, held); }
    void attack(bool held) override { hands_.mouse(1, held); }
    void defuse(bool held) override { hands_.hold(Key::F, held); }
    void reload() override { hands_.press(Key::R); }
    void grenade() override { hands_.press(Key::G); }
    bool pick(int slot) override {
        if (slot < 0 || slot > 8) return false;
        hands_.press(static_cast<Key>(static_cast<int>(Key::Num1) + slot));
        return true;
    }
    void nextWeapon() override { hands_.wheel(-1.0f); }
    void jump() override { hands_.press(Key::Space); }
    void letGo() override { hands_.letGo(); }

private:
    Hands& hands_;
};

// Fingers: 2 on the stick, 3 on the look area, 4 on the fire or attack button, 5 on aim or run,
// 7 on DEFUSE; taps (RELOAD, NADE, SWAP, JUMP) with finger 6.
class Touch : public PlayHands {
public:
    explicit Touch(Hands& hands) : hands_(hands) {}

    void see(const Screen& s) override {
        stick_ = find(s, ControlKind::Joystick, "");
        fire_ = find(s, ControlKind::TouchButton, "FIRE");
        aim_ = find(s, ControlKind::TouchButton, "AIM");
        attack_ = find(s, ControlKind::TouchButton, "ATTACK");
        run_ = find(s, ControlKind::TouchButton, "RUN");
        reload_ = find(s, ControlKind::TouchButton, "RELOAD");
        nade_ = find(s, ControlKind::TouchButton, "NADE");
        swap_ = find(s, ControlKind::TouchButton, "SWAP");
        jump_ = find(s, ControlKind::TouchButton, "JUMP");
        defuse_ = find(s, ControlKind::TouchButton, "DEFUSE");
        seen_ = true;
        // A spot on the right half for the look finger, clear of every control drawn there; the
        // melee character's swipe area where it is drawn. Chosen once, with no finger down: a
        // finger on the glass makes the look area itself take the pointer, drawn as a control.
        if (padOk_ && padFor_ == s.size) return;
        if (hands_.fingerDown(kLook) || hands_.fingerDown(kStick)) return;
        padFor_ = s.size;
        for (const Control& c : s.controls)
            if (c.kind == ControlKind::Swipe) {
                pad_ = c.at;
                area_ = c.rect;
                padOk_ = true;
                return;
            }
        area_ = {s.size * glm::vec2(0.5f, 0.15f), s.size * glm::vec2(0.97f, 0.9f)};
        for (glm::vec2 f : {glm::vec2(0.62f, 0.62f), glm::vec2(0.7f, 0.75f), glm::vec2(0.6f, 0.45f),
                            glm::vec2(0.75f, 0.55f)}) {
            const glm::vec2 p = f * s.size;
            const bool onControl =
                std::any_of(s.controls.begin(), s.controls.end(),
                            [&](const Control& c) { return c.rect.contains(p); });
            if (!onControl) {
                pad_ = p;
                padOk_ = true;
                break;
            }
        }
    }
    bool ready() const override { return seen_ && (stick_ || fire_ || attack_); }

    // A finger's drag turns the view a fraction of a degree per pixel (guessed high, as above).
    glm::vec2 lookGuess() const override { return {0.6f, 0.6f}; }
    glm::vec2 look(glm::vec2 units) override {
        if (!padOk_) return glm::vec2(0.0f);
        pending_ += units;
        if (pending_ == glm::vec2(0.0f)) {
            // A finger left still on the glass for a while is lifted.
            if (hands_.fingerDown(kLook) && ++lookIdle_ > 30) hands_.finger(kLook, {}, false);
            return glm::vec2(0.0f);
        }
        lookIdle_ = 0;
        if (!hands_.fingerDown(kLook)) {
            hands_.finger(kLook, pad_, true);
            pressedAt_ = pad_;
            return glm::vec2(0.0f);
        }
        const glm::vec2 to = hands_.fingerAt(kLook) + pending_;
        // The screen takes a drag only once the finger has slid this far from where it came down.
        constexpr float kSlide = 9.0f;
        if (glm::distance(to, pressedAt_) < kSlide &&
            glm::distance(hands_.fingerAt(kLook), pressedAt_) < kSlide)
            return glm::vec2(0.0f);
        // Near the edge of the area the finger is lifted and put back (a thumb's second swipe).
        if (!area_.contains(to)) {
            hands_.finger(kLook, {}, false);
            return glm::vec2(0.0f);
        }
        hands_.finger(kLook, to, true);
        const glm::vec2 moved = pending_;
        pending_ = glm::vec2(0.0f);
        return moved;
    }
    void move(glm::vec2 way, bool run) override {
        if (!stick_) return;
        if (glm::length(way) < 0.2f) {
            hands_.finger(kStick, {}, false);
            return;
        }
        const glm::vec2 centre = stick_->at;
        if (!hands_.fingerDown(kStick)) {
            hands_.finger(kStick, centre, true);
            return;
        }
        // The thumb pushed to the rim: the stick's drawn half size.
        const float rim =
            std::max(20.0f, 0.5f * std::min(stick_->rect.size().x, stick_->rect.size().y));
        hands_.finger(kStick, centre + glm::normalize(way) * rim, true);
        if (run_) hold(kAimOrRun, run_, run);
    }
    void trigger(bool held) override { hold(kFire, fire_, held); }
    bool triggerHeld() const override { return hands_.fingerDown(kFire); }
    void sight(bool held) override { hold(kAimOrRun, aim_, held); }
    void attack(bool held) override { hold(kFire, attack_, held); }
    void defuse(bool held) override {
        // The button shows only at a bomb: a finger left on it is lifted when it goes.
        if (!defuse_) held = false;
        if (held)
            hold(kDefuse, defuse_, true);
        else
            hands_.finger(kDefuse, {}, false);
    }
    void reload() override { tap(reload_); }
    void grenade() override { tap(nade_); }
    bool pick(int) override { return false; }
    void nextWeapon() override { tap(swap_); }
    void jump() override { tap(jump_); }
    void letGo() override {
        hands_.letGo();
        pending_ = glm::vec2(0.0f);
    }

private:
    static constexpr int kStick = 2, kLook = 3, kFire = 4, kAimOrRun = 5, kTap = 6, kDefuse = 7;

    static std::optional<Control> find(const Screen& s, ControlKind kind, const char* label) {
        for (const Control& c : s.controls)
            if (c.kind == kind && (label[0] == '\0' || c.label == label)) return c;
        return std::nullopt;
    }
    void hold(int finger, const std::optional<Control>& c, bool held) {
        if (!c) return;
        hands_.finger(finger, c->at, held);
    }
    void tap(const std::optional<Control>& c) {
        if (!c || hands_.fingerDown(kTap)) return;
        hands_.finger(kTap, c->at, true);
        hands_.finger(kTap, c->at, false);
    }

    Hands& hands_;
    ScreenRect area_;
    std::optional<Control> stick_, fire_, aim_, attack_, run_, reload_, nade_, swap_, jump_,
        defuse_;
    glm::vec2 pad_{0.0f};
    glm::vec2 pressedAt_{0.0f};
    glm::vec2 pending_{0.0f};
    bool padOk_ = false;
    glm::vec2 padFor_{0.0f};  // the screen size the spot was chosen for
    bool seen_ = false;
    int lookIdle_ = 0;
};

}  // namespace

std::unique_ptr<PlayHands> makePlayHands(ControlScheme scheme, Hands& hands) {
    if (scheme == ControlScheme::Touch) return std::make_unique<Touch>(hands);
    return std::make_unique<KeysAndMouse>(hands);
}

}  // namespace autoplay
