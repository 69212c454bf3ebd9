#pragma once
// Collision shapes on scene objects. An object's enabled colliders make one body in the physics
// world: static when the object has no rigid body, moved by physics when it has one. A collider
// marked as a trigger makes a volume that reports enter and exit and blocks nothing; put trigger
// volumes on objects of their own.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/geometry/primitive_mesh.h"

class btCollisionShape;

namespace engine {

class RigidBody;

class Collider : public Component {
public:
    bool isTrigger = false;
    glm::vec3 center{0.0f};  // in the object's own space

    // The shape for an object of this world scale, centred on the object (center applied by the
    // caller).
    virtual std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const = 0;
    // World-space triangles of the shape, for the navigation bake (3 points each).
    virtual void appendTriangles(std::vector<glm::vec3>& out) const;

    RigidBody* attachedRigidbody() const;

protected:
    void onEnabled() override;
    void onDisabled() override;
    void fieldsApplied() override;
    // The shape in local space as a primitive mesh with a scale, for the default triangles.
    virtual PrimitiveMesh primitive() const { return PrimitiveMesh::Box; }
    virtual glm::vec3 primitiveScale() const { return glm::vec3(1.0f); }
};

class BoxCollider : public Collider {
    COMPONENT(BoxCollider)
public:
    glm::vec3 size{1.0f};
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;

protected:
    glm::vec3 primitiveScale() const override { return size; }
};

class SphereCollider : public Collider {
    COMPONENT(SphereCollider)
public:
    float radius = 0.5f;
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;

protected:
    PrimitiveMesh primitive() const override { return PrimitiveMesh::Sphere; }
    glm::vec3 primitiveScale() const override { return glm::vec3(radius * 2.0f); }
};

// Upright (along the object's Y axis); height is end to end, so at least twice the radius.
class CapsuleCollider : public Collider {
    COMPONENT(CapsuleCollider)
public:
    float radius = 0.5f;
    float height = 2.0f;
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;

protected:
    PrimitiveMesh primitive() const override { return PrimitiveMesh::Capsule; }
    glm::vec3 primitiveScale() const override {
        return {radius * 2.0f, height * 0.5f, radius * 2.0f};
    }
};

// The exact triangles of one of the scene's primitive meshes (by default the one the object's
// mesh renderer draws). For static scenery: a body with a rigid body ignores it.
class MeshCollider : public Collider {
    COMPONENT(MeshCollider)
public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    bool useRendererMesh = true;
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;

protected:
    PrimitiveMesh primitive() const override;
};

}  // namespace engine
