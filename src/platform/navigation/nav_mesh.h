#pragma once
// A navigation mesh on Detour: baked with Recast from a scene's static walkable geometry, or made
// from hand-given convex polygons. Answers nearest-point and path queries; the crowd that moves
// agents on it lives in the navigation service.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include <glm/glm.hpp>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;
struct dtNavMeshCreateParams;

namespace engine {

// A polygon of a mesh, as nearest() names it: opaque outside navigation (Detour's polygon
// reference inside), so no other folder sees Detour's types. `none` is no polygon.
enum class NavPolyId : std::uint32_t { none = 0 };

struct NavBakeSettings {
    float cellSize = 0.2f;        // horizontal voxel size, metres
    float cellHeight = 0.1f;      // vertical voxel size
    float agentHeight = 2.0f;     // headroom an agent needs
    float agentRadius = 0.5f;     // the mesh keeps this far from walls
    float agentMaxClimb = 0.4f;   // ledges an agent can step up
    float agentMaxSlope = 45.0f;  // degrees
};

struct NavMeshError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Bakes world-space triangles (three points each). Throws NavMeshError saying what failed.
    static std::shared_ptr<NavMesh> bake(const std::vector<glm::vec3>& triangles,
                                         const NavBakeSettings& settings);
    // Convex polygons of up to 6 corners over shared vertices; neighbours are found by shared
    // edges. Corners wind as Detour wants: a grid cell goes (x0,z0), (x0,z1), (x1,z1), (x1,z0).
    // Vertices are kept to cellSize and cellHeight.
    static std::shared_ptr<NavMesh> fromPolygons(const std::vector<glm::vec3>& vertices,
                                                 const std::vector<std::vector<int>>& polygons,
                                                 float cellSize, float cellHeight,
                                                 const NavBakeSettings& agent = {});
    // A mesh from a Detour tile as tile() gave it (a cache); null when Detour does not take it.
    static std::shared_ptr<NavMesh> fromTile(std::vector<unsigned char> tile,
                                             const NavBakeSettings& agent);

    // The point of the mesh nearest to `p` within `extents` (half sizes of the search box).
    bool nearest(const glm::vec3& p, NavPolyId& poly, glm::vec3& onMesh,
                 const glm::vec3& extents = {2.0f, 4.0f, 2.0f}) const;
    // The corners of the straight path between the points nearest to `from` and `to`, ending at
    // the end point; false when either is off the mesh or no path joins them.
    bool straightPath(const glm::vec3& from, const glm::vec3& to,
                      std::vector<glm::vec3>& corners) const;

    int polygonCount() const { return polygons_; }
    // The mesh as the Detour tile it was packed into.
    const std::vector<unsigned char>& tile() const { return tile_; }
    dtNavMesh& detour() const { return *mesh_; }
    dtNavMeshQuery& query() const { return *query_; }
    const dtQueryFilter& filter() const { return *filter_; }
    const NavBakeSettings& agentSettings() const { return agent_; }

private:
    NavMesh() = default;
    // Hands filled-in polygon parameters and the agent's size to Detour.
    static std::shared_ptr<NavMesh> pack(dtNavMeshCreateParams& params,
                                         const NavBakeSettings& agent);
    // Hands Detour a tile (its own copy); null when it does not take it.
    static std::shared_ptr<NavMesh> take(std::vector<unsigned char> tile,
                                         const NavBakeSettings& agent);

    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
    int polygons_ = 0;
    NavBakeSettings agent_;
    std::vector<unsigned char> tile_;
    // Scratch for path queries: one query at a time.
    mutable std::vector<std::uint32_t> path_;  // Detour's polygon references
};

}  // namespace engine
