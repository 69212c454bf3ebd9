#pragma once
// The character carousel: a row of models side by side with the chosen one brought forward; a
// scroll slides the whole row one place over a fixed time, and the character that arrives at the
// centre is chosen at once. The chosen position is saved and restored. Two twins share every rule:
// the 3D one (its camera raised, its chosen character spinning) and the flat one.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/task.h"

namespace characters {

class CharacterCarousel : public engine::Component {
    COMPONENT_BASE(CharacterCarousel)
public:
    engine::ObjectRef m_CharacterViewCamera;
    float m_CameraDistance = 0.0f;
    std::vector<engine::ObjectRef> m_Characters;
    float m_MovementSpeed = 2.0f;
    float m_Spacing = 4.0f;
    float m_ZoomZ = -4.0f;
    bool scrollRight = true;
    bool scrollLeft = true;
    glm::vec3 moveLeft{0.0f};
    glm::vec3 moveRight{0.0f};
    glm::vec3 moveForward{0.0f};
    bool lockMovement = false;
    engine::ObjectRef selectedObject;
    float maxLeft = 0.0f;
    float maxRight = 0.0f;
    int savedIndex = 0;
    std::string savedIndexKey;
    int currentIndex = 0;
    bool useDirectionalKeys = true;

    void ScrollLeft();
    void ScrollRight();
    void PlaceCharacters();
    engine::SceneObject* GetObjectAtIndex(int index) const;
    engine::SceneObject* GetSelectedObject() const { return selectedObject.get(); }
    int GetSelectedObjectIndex() const { return currentIndex; }
    void SaveSelection();

protected:
    explicit CharacterCarousel(std::string defaultKey) : savedIndexKey(std::move(defaultKey)) {}
    void started() override;
    void update() override;
    // The twins' differences.
    virtual glm::vec3 cameraPosition() const = 0;
    virtual void spinSelected() {}

private:
    int indexOf(const engine::SceneObject* character) const;
    engine::Task StartMoveLeft();
    engine::Task StartMoveRight();
    engine::Task MoveCharacterLeft(engine::ObjectRef go);
    engine::Task MoveCharacterRight(engine::ObjectRef go);
    // One character's slide by `step`, the two above in one.
    engine::Task MoveCharacter(engine::ObjectRef go, glm::vec3 step);
};

class CharacterSelectionController : public CharacterCarousel {
    COMPONENT(CharacterSelectionController)
public:
    CharacterSelectionController() : CharacterCarousel("SelectedIndex") {}
    float m_CameraYPosition = 0.0f;
    float m_RotateSpeed = 50.0f;
    void Play_clip() {}

protected:
    glm::vec3 cameraPosition() const override {
        return {0.0f, m_CameraYPosition, m_CameraDistance};
    }
    void spinSelected() override;
};

class CharacterSelectionController2D : public CharacterCarousel {
    COMPONENT(CharacterSelectionController2D)
public:
    CharacterSelectionController2D() : CharacterCarousel("SelectedIndex2D") {}

protected:
    glm::vec3 cameraPosition() const override { return {0.0f, 0.0f, m_CameraDistance}; }
};

}  // namespace characters
