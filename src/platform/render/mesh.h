#pragma once
// Primitive meshes, built on the CPU: a unit box, a sphere of diameter 1, a capsule and a cylinder
// 2 tall and 1 wide, and a 10 x 10 plane facing up (the sizes scene builders expect).
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/render_components.h"

namespace engine {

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
