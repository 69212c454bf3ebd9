/*
 * Builds Bullet shapes and world-space triangles from collider settings, and marks the owning
 * object dirty in the physics world when a collider is enabled, disabled or changed while active.
 * Shapes have the world scale built in but not the center, which the caller of makeShape adds;
 * appendTriangles applies both itself. MeshCollider resolves its mesh through primitive() for
 * shape and triangles alike, so the two agree.
 */
#include "platform/physics/collider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/geometry/primitive_mesh.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/reflect/describe.h"

namespace engine {

RigidBody* Collider::attachedRigidbody() const {
    return object().getComponent<RigidBody>();
}

void Collider::onEnabled() {
    subsystem<PhysicsWorld>().markDirty(object());
}
void Collider::onDisabled() {
    subsystem<PhysicsWorld>().markDirty(object());
}
void Collider::fieldsApplied() {
    // Setters arrive here too, through change(); an inactive collider is marked later by
    // onEnabled.
    if (isActiveAndEnabled()) subsystem<PhysicsWorld>().markDirty(object());
}

void Collider::appendTriangles(std::vector<glm::vec3>& out) const {
    const MeshData mesh = makeMesh(primitive());
    const glm::mat4 toWorld = transform().localToWorld();
    const glm::vec3 scale = primitiveScale();
    for (uint32_t index : mesh.indices) {
        // Size first, then center, then the object's transform: with size 2 and center 1, a vertex
        // at x = 0.5 lands at 2 in object space.
        const glm::vec3 local = mesh.vertices[index].position * scale + center();
        out.push_back(glm::vec3(toWorld * glm::vec4(local, 1.0f)));
    }
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const glm::vec3& scale) const {
    // abs keeps a mirrored object's extents positive: size 2 at scale -3 gives a half extent of 3.
    const glm::vec3 half = glm::abs(size_ * scale) * 0.5f;
    return std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const glm::vec3& scale) const {
    // A Bullet sphere has one radius, so the largest axis decides: 0.5 at scale (1, 2, 1) gives 1.
    return std::make_unique<btSphereShape>(radius_ * std::max({scale.x, scale.y, scale.z}));
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const glm::vec3& scale) const {
    const float r = radius_ * std::max(scale.x, scale.z);
    // Bullet measures a capsule's height between its cap centres, so both radii come off: 2 high
    // with radius 0.5 leaves 1. The clamp turns a capsule shorter than its width into a ball.
    return std::make_unique<btCapsuleShape>(r, std::max(0.0f, height_ * scale.y - 2.0f * r));
}

PrimitiveMesh MeshCollider::primitive() const {
    // The first PrimitiveShape in component order wins.
    if (useRendererMesh_)
        for (const auto& c : object().components())
            if (const auto* shown = dynamic_cast<const PrimitiveShape*>(c.get()))
                return shown->primitiveMesh();
    return mesh_;
}

namespace {
// Triangles that own their vertices, so the shape outlives the mesh it was made from.
class OwnedTriangles : public btTriangleMesh {
public:
    explicit OwnedTriangles(const MeshData& mesh, const glm::vec3& scale) {
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const glm::vec3 a = mesh.vertices[mesh.indices[i]].position * scale;
            const glm::vec3 b = mesh.vertices[mesh.indices[i + 1]].position * scale;
            const glm::vec3 c = mesh.vertices[mesh.indices[i + 2]].position * scale;
            addTriangle({a.x, a.y, a.z}, {b.x, b.y, b.z}, {c.x, c.y, c.z});
        }
    }
};

class MeshShape : public btBvhTriangleMeshShape {
public:
    // Bullet keeps only a raw pointer to the triangles, so the shape must own them; the base is
    // built first, before the move empties the parameter.
    explicit MeshShape(std::unique_ptr<OwnedTriangles> triangles)
        : btBvhTriangleMeshShape(triangles.get(), true), triangles_(std::move(triangles)) {}

private:
    std::unique_ptr<OwnedTriangles> triangles_;
};
}  // namespace

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(const glm::vec3& scale) const {
    return std::make_unique<MeshShape>(
        std::make_unique<OwnedTriangles>(makeMesh(primitive()), scale));
}

void Collider::describe(Describe<Collider>& d) {
    d.field("isTrigger", &Collider::isTrigger_).field("center", &Collider::center_);
}

void BoxCollider::describe(Describe<BoxCollider>& d) {
    // Sizes, radii and heights are extents: a negative one is no shape at all.
    d.inherit<Collider>().field("size", &BoxCollider::size_).range(0, 1e6);
}
DEFINE_COMPONENT(BoxCollider)

void SphereCollider::describe(Describe<SphereCollider>& d) {
    d.inherit<Collider>().field("radius", &SphereCollider::radius_).range(0, 1e6);
}
DEFINE_COMPONENT(SphereCollider)

void CapsuleCollider::describe(Describe<CapsuleCollider>& d) {
    d.inherit<Collider>()
        .field("radius", &CapsuleCollider::radius_)
        .range(0, 1e6)
        .field("height", &CapsuleCollider::height_)
        .range(0, 1e6);
}
DEFINE_COMPONENT(CapsuleCollider)

void MeshCollider::describe(Describe<MeshCollider>& d) {
    // mesh counts only when useRendererMesh is off or finds no PrimitiveShape.
    d.inherit<Collider>()
        .field("mesh", &MeshCollider::mesh_)
        .field("useRendererMesh", &MeshCollider::useRendererMesh_);
}
DEFINE_COMPONENT(MeshCollider)

}  // namespace engine
