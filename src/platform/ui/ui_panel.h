#pragma once
// An animated panel: in- and out-animations set in the scene (slide from an edge, fade, scale; a
// duration and an easing). "Play in" brings it on screen, "play out" takes it off (and out of the
// pointer's way); a panel already resting on (off) screen stays put when played in (out).
// Animations run on real time, so menus move over a frozen game.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/easing.h"

namespace engine {

class SceneObject;

enum class PanelMotion {
    SlideFromLeft,
    SlideFromRight,
    SlideFromTop,
    SlideFromBottom,
    Fade,
    Scale
};

class UIPanel : public Component {
    COMPONENT(UIPanel)
public:
    PanelMotion inMotion = PanelMotion::SlideFromLeft;
    float inDuration = 0.35f;
    Ease inEasing = Ease::EaseOutCubic;
    PanelMotion outMotion = PanelMotion::SlideFromLeft;
    float outDuration = 0.25f;
    Ease outEasing = Ease::EaseInCubic;
    bool startOnScreen = true;

    void PlayIn();
    void PlayOut();
    // On screen once an in-animation has finished (or from the start); off after an out-animation.
    bool onScreen() const { return state_ == State::In; }
    bool offScreen() const { return state_ == State::Out; }
    bool animating() const { return state_ == State::AnimatingIn || state_ == State::AnimatingOut; }

protected:
    void created() override;
    void update() override;

private:
    enum class State { In, AnimatingIn, Out, AnimatingOut };
    void apply(PanelMotion motion, float visible);  // visible: 0 off screen .. 1 in place
    State state_ = State::In;
    float elapsed_ = 0.0f;
};

// The service menus call: with applyToChildren every animated panel below plays too.
struct UIAnimationCall {
    std::string panel;  // path
    bool in;
    bool applyToChildren;
};

class UIAnimation {
public:
    static void playIn(SceneObject& panel, bool applyToChildren);
    static void playOut(SceneObject& panel, bool applyToChildren);

    // Told of every call for a panel of the runtime it is provided to, in order, also of calls
    // that move nothing: a test provides one to see which panel was asked for what. Nothing is
    // kept of the calls otherwise.
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void played(const UIAnimationCall& call) = 0;
    };
};

}  // namespace engine
