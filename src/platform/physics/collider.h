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

// Fields that shape the body are read through accessors and changed through setters, so a change
// from code reaches the physics world (the body is rebuilt at the next step) as one from a scene
// file does.
class Collider : public Component {
    COMPONENT_BASE(Collider)
public:
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger) { change(isTrigger_, trigger); }
    const glm::vec3& center() const { return center_; }  // in the object's own space
    void setCenter(const glm::vec3& center) { change(center_, center); }

    // The shape for an object of this world scale, centred on the object (center applied by the
    // caller).
    virtual std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const = 0;
    // World-space triangles of the shape, for the navigation bake (3 points each).
    virtual void appendTriangles(std::vector<glm::vec3>& out) const;

    RigidBody* attachedRigidbody() const;

    void fieldsApplied() override;

protected:
    template <class V>
    void change(V& field, const V& value) {
        field = value;
        fieldsApplied();
    }
    void onEnabled() override;
    void onDisabled() override;
    // The shape in local space as a primitive mesh with a scale, for the default triangles.
    virtual PrimitiveMesh primitive() const { return PrimitiveMesh::Box; }
    virtual glm::vec3 primitiveScale() const { return glm::vec3(1.0f); }

private:
    bool isTrigger_ = false;
    glm::vec3 center_{0.0f};
};

class BoxCollider : public Collider {
    COMPONENT(BoxCollider)
public:
    const glm::vec3& size() const { return size_; }
    void setSize(const glm::vec3& size) { change(size_, size); }
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;

protected:
    glm::vec3 primitiveScale() const override { return size_; }

private:
    glm::vec3 size_{1.0f};
};

class SphereCollider : public Collider {
    COMPONENT(SphereCollider)
public:
    float radius() const { return radius_; }
    void setRadius(float radius) { change(radius_, radius); }
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;

protected:
    PrimitiveMesh primitive() const override { return PrimitiveMesh::Sphere; }
    glm::vec3 primitiveScale() const override { return glm::vec3(radius_ * 2.0f); }

private:
    float radius_ = 0.5f;
};

// Upright (along the object's Y axis); height is end to end, so at least twice the radius.
class CapsuleCollider : public Collider {
    COMPONENT(CapsuleCollider)
public:
    float radius() const { return radius_; }
    void setRadius(float radius) { change(radius_, radius); }
    float height() const { return height_; }
    void setHeight(float height) { change(height_, height); }
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;

protected:
    PrimitiveMesh primitive() const override { return PrimitiveMesh::Capsule; }
    glm::vec3 primitiveScale() const override {
        return {radius_ * 2.0f, height_ * 0.5f, radius_ * 2.0f};
    }

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
};

// The exact triangles of one of the scene's primitive meshes (by default the one the object's
// mesh renderer draws). For static scenery: a body with a rigid body ignores it.
class MeshCollider : public Collider {
    COMPONENT(MeshCollider)
public:
    PrimitiveMesh mesh() const { return mesh_; }
    void setMesh(PrimitiveMesh mesh) { change(mesh_, mesh); }
    bool useRendererMesh() const { return useRendererMesh_; }
    void setUseRendererMesh(bool use) { change(useRendererMesh_, use); }
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;

protected:
    PrimitiveMesh primitive() const override;

private:
    PrimitiveMesh mesh_ = PrimitiveMesh::Box;
    bool useRendererMesh_ = true;
};

}  // namespace engine
