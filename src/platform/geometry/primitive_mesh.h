#pragma once
// Primitive meshes, built on the CPU, shared by what draws them and what collides with them: a unit
// box, a sphere of diameter 1, a capsule and a cylinder 2 tall and 1 wide, and a 10 x 10 plane
// facing up (the sizes scene builders expect).
#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/enum_names.h"

namespace engine {

enum class PrimitiveMesh { Box, Sphere, Capsule, Cylinder, Plane };

template <>
struct EnumNames<PrimitiveMesh> {
    static constexpr std::array names{"Box", "Sphere", "Capsule", "Cylinder", "Plane"};
};

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside
};

MeshData makeMesh(PrimitiveMesh kind);

}  // namespace engine

namespace engine {

// Implemented by a component that shows one of the primitive meshes (the mesh renderer), so a
// collider can take the exact shape that is drawn without knowing who draws it.
class PrimitiveShape {
public:
    virtual PrimitiveMesh primitiveMesh() const = 0;

protected:
    ~PrimitiveShape() = default;
};

}  // namespace engine
