#pragma once
// A view whose angle others may narrow: the camera, for the sights' zoom. The first-person code
// zooms through it without knowing how the view is drawn.
namespace engine {

class Lens {
public:
    // The vertical field of view, degrees.
    virtual float viewAngle() const = 0;
    virtual void setViewAngle(float degrees) = 0;

protected:
    ~Lens() = default;
};

}  // namespace engine
