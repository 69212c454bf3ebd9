/*
 * Lays the characters out along x, m_Spacing apart, and treats the one at x 0, brought to m_ZoomZ,
 * as chosen. At the start the steps and limits are set, the saved index is read and
 * PlaceCharacters builds the row; update then refreshes the scroll flags, takes the arrow keys and
 * works out currentIndex from selectedObject. ScrollLeft and ScrollRight set lockMovement and
 * start one slide task per character, and the slide that ends at x 0 sets selectedObject. The lock
 * holds off another scroll until a slide has run its time.
 */
#include "characters/CharacterCarousel.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/reflect/describe.h"
#include "platform/store/pref_store.h"

namespace characters {

void CharacterCarousel::describe(engine::Describe<CharacterCarousel>& d) {
    d.field("m_CharacterViewCamera", &CharacterCarousel::m_CharacterViewCamera)
        .field("m_CameraDistance", &CharacterCarousel::m_CameraDistance)
        .field("m_Characters", &CharacterCarousel::m_Characters)
        .field("m_MovementSpeed", &CharacterCarousel::m_MovementSpeed)
        .field("m_Spacing", &CharacterCarousel::m_Spacing)
        .field("m_ZoomZ", &CharacterCarousel::m_ZoomZ)
        .field("scrollRight", &CharacterCarousel::scrollRight)
        .field("scrollLeft", &CharacterCarousel::scrollLeft)
        .field("moveLeft", &CharacterCarousel::moveLeft)
        .field("moveRight", &CharacterCarousel::moveRight)
        .field("moveForward", &CharacterCarousel::moveForward)
        .field("lockMovement", &CharacterCarousel::lockMovement)
        .field("selectedObject", &CharacterCarousel::selectedObject)
        .field("maxLeft", &CharacterCarousel::maxLeft)
        .field("maxRight", &CharacterCarousel::maxRight)
        .field("savedIndex", &CharacterCarousel::savedIndex)
        .field("savedIndexKey", &CharacterCarousel::savedIndexKey)
        .field("currentIndex", &CharacterCarousel::currentIndex)
        .field("useDirectionalKeys", &CharacterCarousel::useDirectionalKeys)
        .handler("ScrollLeft", &CharacterCarousel::ScrollLeft)
        .handler("ScrollRight", &CharacterCarousel::ScrollRight)
        .handler("PlaceCharacters", &CharacterCarousel::PlaceCharacters)
        .handler("SaveSelection", &CharacterCarousel::SaveSelection);
}

void CharacterSelectionController::describe(engine::Describe<CharacterSelectionController>& d) {
    d.inherit<CharacterCarousel>()
        .field("m_CameraYPosition", &CharacterSelectionController::m_CameraYPosition)
        .field("m_RotateSpeed", &CharacterSelectionController::m_RotateSpeed)
        .handler("Play_clip", &CharacterSelectionController::Play_clip);
}
DEFINE_COMPONENT(CharacterSelectionController)

void CharacterSelectionController2D::describe(engine::Describe<CharacterSelectionController2D>& d) {
    d.inherit<CharacterCarousel>();
}
DEFINE_COMPONENT(CharacterSelectionController2D)

engine::SceneObject* CharacterCarousel::GetObjectAtIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(m_Characters.size())) return nullptr;
    return m_Characters[static_cast<size_t>(index)].get();
}

// Gives the first match, or -1. The null test matters: without it a missing selection would match
// an empty slot in the row and come back as a real index.
int CharacterCarousel::indexOf(const engine::SceneObject* character) const {
    if (!character) return -1;
    for (size_t i = 0; i < m_Characters.size(); ++i)
        if (m_Characters[i].get() == character) return static_cast<int>(i);
    return -1;
}

void CharacterCarousel::started() {
    moveRight = {m_Spacing, 0.0f, 0.0f};
    moveLeft = {-m_Spacing, 0.0f, 0.0f};
    moveForward = {0.0f, 0.0f, m_ZoomZ};
    if (engine::SceneObject* camera = m_CharacterViewCamera.get())
        camera->transform().setPosition(cameraPosition());
    const float count = static_cast<float>(m_Characters.size());
    maxLeft = -(m_Spacing * count);
    maxRight = m_Spacing * count;
    savedIndex = subsystem<engine::PrefStore>().getInt(savedIndexKey, savedIndex);
    // An index saved when the row was longer (or a bad value in the store) would put nobody at
    // the centre and leave the carousel with no choice at all: the nearest end of the row stands
    // there instead.
    if (!m_Characters.empty() &&
        (savedIndex < 0 || savedIndex >= static_cast<int>(m_Characters.size()))) {
        // With five characters a saved 7 becomes 4 and a saved -1 becomes 0. std::clamp needs an
        // upper bound no lower than its lower one, which the empty test above ensures.
        const int kept = std::clamp(savedIndex, 0, static_cast<int>(m_Characters.size()) - 1);
        engine::Log::warning("carousel on '" + object().path() + "': saved index " +
                             std::to_string(savedIndex) + " is outside its " +
                             std::to_string(m_Characters.size()) + " characters; showing " +
                             std::to_string(kept));
        // This corrects the field alone; the stored value is left as it is until it is next
        // written.
        savedIndex = kept;
    }
    PlaceCharacters();
    currentIndex = indexOf(selectedObject.get());
}

void CharacterCarousel::PlaceCharacters() {
    const int count = static_cast<int>(m_Characters.size());
    // Whatever the saved index, this puts character number savedIndex at x = 0.
    float x = 0.0f;
    // The branches follow one rule, x = -savedIndex * m_Spacing. With five characters, a spacing
    // of 4 and savedIndex 2, maxLeft is -20 and x starts at -20 + 4 * 3 = -8, so the row stands at
    // -8, -4, 0, 4 and 8.
    if (savedIndex == count)
        x = maxLeft;
    else if (savedIndex != 0)
        x = maxLeft + m_Spacing * static_cast<float>(count - savedIndex);
    for (const engine::ObjectRef& ref : m_Characters) {
        if (engine::SceneObject* c = ref.get()) {
            c->transform().setPosition({x, 0.0f, 0.0f});
            // The comparison is exact, so the spacing has to add up to 0 without rounding, as a
            // whole number like 4 does.
            if (x == 0.0f) {
                selectedObject = ref;
                const glm::vec3 p = c->transform().position();
                c->transform().setPosition({p.x, p.y, m_ZoomZ});
            }
        }
        x += m_Spacing;
    }
}

void CharacterCarousel::update() {
    // The row reads its first and last character every frame; an empty row has nothing to show.
    if (m_Characters.empty()) return;
    const engine::SceneObject* first = m_Characters.front().get();
    const engine::SceneObject* last = m_Characters.back().get();
    const int count = static_cast<int>(m_Characters.size());
    // With the last of five characters chosen and a spacing of 4, the first stands at -16 and
    // maxLeft is -20, so neither branch runs and the flag keeps its value. The ends of the row are
    // held by the index tests in ScrollLeft and ScrollRight.
    if (first) {
        const float x = first->transform().position().x;
        if (x > maxLeft && currentIndex + 1 != count)
            scrollRight = true;
        else if (x == maxLeft)
            scrollRight = false;
    }
    if (last) {
        const float x = last->transform().position().x;
        if (x < maxRight && currentIndex != 0)
            scrollLeft = true;
        else if (x == maxRight)
            scrollLeft = false;
    }
    if (useDirectionalKeys) {
        const engine::Input& input = runtime().input();
        if (scrollLeft && input.getKeyDown(engine::Key::LeftArrow) && !lockMovement) ScrollLeft();
        if (scrollRight && input.getKeyDown(engine::Key::RightArrow) && !lockMovement)
            ScrollRight();
    }
    spinSelected();
    currentIndex = indexOf(selectedObject.get());
}

void CharacterSelectionController::spinSelected() {
    if (engine::SceneObject* s = selectedObject.get())
        s->transform().rotate({0.0f, 1.0f, 0.0f}, m_RotateSpeed * runtime().clock().deltaTime(),
                              engine::Space::Self);
}

void CharacterCarousel::ScrollLeft() {
    // Going left in the row means moving the models right, so that the neighbour with the lower
    // index reaches x 0. The lock is set before the tasks start, so a second press in the same
    // frame is refused.
    if (!scrollLeft || lockMovement || currentIndex == 0) return;
    lockMovement = true;
    startSequence(StartMoveRight());
}

void CharacterCarousel::ScrollRight() {
    const int last = static_cast<int>(m_Characters.size()) - 1;
    if (!scrollRight || lockMovement || currentIndex == last) return;
    lockMovement = true;
    startSequence(StartMoveLeft());
}

engine::Task CharacterCarousel::StartMoveLeft() {
    for (const engine::ObjectRef& c : m_Characters) startSequence(MoveCharacterLeft(c));
    co_await engine::nextFrame();
}

engine::Task CharacterCarousel::StartMoveRight() {
    for (const engine::ObjectRef& c : m_Characters) startSequence(MoveCharacterRight(c));
    co_await engine::nextFrame();
}

engine::Task CharacterCarousel::MoveCharacterLeft(engine::ObjectRef go) {
    return MoveCharacter(go, moveLeft);
}
engine::Task CharacterCarousel::MoveCharacterRight(engine::ObjectRef go) {
    return MoveCharacter(go, moveRight);
}

engine::Task CharacterCarousel::MoveCharacter(engine::ObjectRef go, glm::vec3 step) {
    engine::SceneObject* o = go.get();
    if (!o) co_return;
    float t = 0.0f;
    const glm::vec3 orig = o->transform().position();
    const glm::vec3 end = orig + step;
    // The clamp makes the last step land on the target even when t runs past 1, which the exact
    // tests on x and z in the next slide depend on.
    auto lerp = [](glm::vec3 a, glm::vec3 b, float f) {
        return a + (b - a) * std::clamp(f, 0.0f, 1.0f);
    };
    while (t < 1.0f) {
        // m_MovementSpeed works as a duration: a larger value makes a slower slide, and t reaches
        // 1 once that much time has passed.
        t += runtime().clock().deltaTime() / m_MovementSpeed;
        // The reference is looked up again after each wait, since the object may have gone
        // meanwhile; the time still runs out and the lock is released.
        if (engine::SceneObject* c = go.get()) {
            // A z of m_ZoomZ marks the character that was chosen when the slide began, so m_ZoomZ
            // must differ from the 0 the others stand at.
            if (orig.z != m_ZoomZ) {
                // A neighbour at x 4 moved by -4 ends at 0 and is the one arriving; one at 8 ends
                // at 4 and just moves along.
                if (end.x != 0.0f) {
                    c->transform().setPosition(lerp(orig, orig + step, t));
                } else {
                    // Arriving at the centre: it is the chosen one from the first frame of the
                    // slide.
                    c->transform().setPosition(lerp(orig, orig + moveForward + step, t));
                    selectedObject = go;
                }
            } else {
                // The chosen one slides aside and steps back to z 0.
                c->transform().setPosition(lerp(orig, {orig.x + step.x, orig.y + step.y, 0.0f}, t));
            }
        }
        co_await engine::nextFrame();
    }
    lockMovement = false;
}

void CharacterCarousel::SaveSelection() {
    // The field is updated along with the store because PlaceCharacters lays the row out from
    // savedIndex without reading the store again.
    savedIndex = currentIndex;
    subsystem<engine::PrefStore>().setInt(savedIndexKey, currentIndex);
}

}  // namespace characters
