/*
 * Builds the vertices and indices of five simple shapes on the CPU. makeMesh picks a builder, and
 * the builders rest on two helpers: quad appends one flat rectangle to a mesh, and lathe turns a
 * profile around +Y. Both keep triangles counter-clockwise seen from the side the normals point
 * to. Nothing is cached, so each call builds a new mesh.
 */
#include "platform/geometry/primitive_mesh.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// c is the centre and u and v are half-edges, so the sides are twice as long as those vectors. u x
// v must point along n, or the triangles face away from their normal: the top of the box passes x
// and -z, whose cross product points to +Y.
void quad(MeshData& m, glm::vec3 c, glm::vec3 u, glm::vec3 v, glm::vec3 n) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({c - u - v, n, {0, 0}});
    m.vertices.push_back({c + u - v, n, {1, 0}});
    m.vertices.push_back({c + u + v, n, {1, 1}});
    m.vertices.push_back({c - u + v, n, {0, 1}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData box() {
    MeshData m;
    const glm::vec3 x(0.5f, 0, 0), y(0, 0.5f, 0), z(0, 0, 0.5f);
    quad(m, x, -z, y, {1, 0, 0});
    quad(m, -x, z, y, {-1, 0, 0});
    quad(m, y, x, -z, {0, 1, 0});
    quad(m, -y, x, z, {0, -1, 0});
    quad(m, z, x, y, {0, 0, 1});
    quad(m, -z, -x, y, {0, 0, -1});
    return m;
}

// A surface of revolution about +Y from a profile of (radius, height) points, bottom to top.
MeshData lathe(const std::vector<glm::vec2>& profile, const std::vector<glm::vec2>& normals,
               int segments) {
    MeshData m;
    const int rings = static_cast<int>(profile.size());
    // normals is indexed by the ring count of profile, so both lists need the same length.
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s <= segments; ++s) {
            // s runs up to segments itself, so the first column is repeated after a full turn. The
            // two copies share a position but carry u = 0 and u = 1, which lets the texture close
            // without running backwards.
            const float a = 2 * kPi * float(s) / float(segments);
            const glm::vec3 dir(std::sin(a), 0, std::cos(a));
            const glm::vec3 p = dir * profile[r].x + glm::vec3(0, profile[r].y, 0);
            glm::vec3 n = dir * normals[r].x + glm::vec3(0, normals[r].y, 0);
            n = glm::length(n) > 0 ? glm::normalize(n)
                                   : glm::vec3(0, normals[r].y >= 0 ? 1 : -1, 0);
            // v follows the ring's index, not its height, and the division needs at least two
            // rings.
            m.vertices.push_back({p, n, {float(s) / float(segments), float(r) / float(rings - 1)}});
        }
    const auto row = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r + 1 < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            m.indices.insert(m.indices.end(), {a, b, d, a, d, c});
        }
    return m;
}

// Each hemisphere has 9 rings and both include the equator, so lathe gets 18. The strip between
// the two equators is the capsule's side and has no height in a sphere. With radius 0.5 and
// halfCylinder 0.5 the heights run from -1 to 1.
MeshData sphereLike(float radius, float halfCylinder) {
    // Two hemispheres joined by a cylinder part of 2 * halfCylinder (0 for a sphere).
    std::vector<glm::vec2> profile, normals;
    const int half = 8;
    for (int i = 0; i <= half; ++i) {
        const float a = -kPi / 2 + (kPi / 2) * float(i) / half;
        profile.push_back({radius * std::cos(a), radius * std::sin(a) - halfCylinder});
        normals.push_back({std::cos(a), std::sin(a)});
    }
    for (int i = 0; i <= half; ++i) {
        const float a = (kPi / 2) * float(i) / half;
        profile.push_back({radius * std::cos(a), radius * std::sin(a) + halfCylinder});
        normals.push_back({std::cos(a), std::sin(a)});
    }
    return lathe(profile, normals, 24);
}

MeshData cylinder() {
    MeshData m = lathe({{0.5f, -1}, {0.5f, 1}}, {{1, 0}, {1, 0}}, 24);
    for (float y : {-1.0f, 1.0f}) {
        // The caps get their own rim vertices because their normals point up or down, while those
        // of the side point outwards.
        const auto centre = static_cast<uint32_t>(m.vertices.size());
        const glm::vec3 n(0, y, 0);
        m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
        for (int s = 0; s <= 24; ++s) {
            const float a = 2 * kPi * float(s) / 24;
            m.vertices.push_back({{0.5f * std::sin(a), y, 0.5f * std::cos(a)},
                                  n,
                                  {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)}});
        }
        for (uint32_t s = 0; s < 24; ++s) {
            const uint32_t a = centre + 1 + s, b = a + 1;
            // The rim runs from +Z towards +X, which is counter-clockwise seen from above, so the
            // bottom cap swaps a and b.
            if (y > 0)
                m.indices.insert(m.indices.end(), {centre, a, b});
            else
                m.indices.insert(m.indices.end(), {centre, b, a});
        }
    }
    return m;
}

MeshData plane() {
    MeshData m;
    quad(m, {0, 0, 0}, {5, 0, 0}, {0, 0, -5}, {0, 1, 0});
    for (Vertex& v : m.vertices) v.uv *= 10.0f;  // one texture tile per unit
    return m;
}

}  // namespace

MeshData makeMesh(PrimitiveMesh kind) {
    switch (kind) {
        case PrimitiveMesh::Box:
            return box();
        case PrimitiveMesh::Sphere:
            return sphereLike(0.5f, 0.0f);
        case PrimitiveMesh::Capsule:
            return sphereLike(0.5f, 0.5f);
        case PrimitiveMesh::Cylinder:
            return cylinder();
        case PrimitiveMesh::Plane:
            return plane();
    }
    return box();
}

}  // namespace engine
