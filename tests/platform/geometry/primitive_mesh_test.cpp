// The primitive meshes are closed and wound one way, so the renderer can cull back faces: every
// triangle's right-handed normal (the cross product of its edges) points where its vertices'
// normals point, outwards. A face wound the other way would vanish from outside and show inside.
#include <gtest/gtest.h>

#include <string>

#include "platform/geometry/primitive_mesh.h"

namespace {

TEST(PrimitiveMeshes, EveryTriangleIsWoundCounterClockwiseSeenFromOutside) {
    for (engine::PrimitiveMesh kind :
         {engine::PrimitiveMesh::Box, engine::PrimitiveMesh::Sphere, engine::PrimitiveMesh::Capsule,
          engine::PrimitiveMesh::Cylinder, engine::PrimitiveMesh::Plane}) {
        SCOPED_TRACE(engine::EnumNames<engine::PrimitiveMesh>::names[size_t(kind)]);
        const engine::MeshData m = engine::makeMesh(kind);
        ASSERT_EQ(m.indices.size() % 3, 0u);
        int inward = 0, degenerate = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const engine::Vertex& a = m.vertices[m.indices[i]];
            const engine::Vertex& b = m.vertices[m.indices[i + 1]];
            const engine::Vertex& c = m.vertices[m.indices[i + 2]];
            const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            if (glm::length(face) < 1e-7f) {
                ++degenerate;  // the poles of a lathe: no area, nothing to draw
                continue;
            }
            inward += glm::dot(face, a.normal + b.normal + c.normal) <= 0.0f ? 1 : 0;
        }
        EXPECT_EQ(inward, 0) << "triangles wound against their normals";
        EXPECT_LT(degenerate, int(m.indices.size() / 3));
    }
}

}  // namespace
