/*
 * Turns world-space triangles, hand-given polygons or a stored tile into a Detour mesh and answers
 * queries on it. The first two routes fill Detour's creation parameters and meet in pack(), which
 * serialises them to a tile; the tile then goes through take(), where a stored tile enters
 * directly. A NavMesh is constructed only in take(), so an object handed out has its mesh, query,
 * filter and path scratch ready. The builders throw NavMeshError, while a stored tile that is
 * refused gives null. Queries are const but write to the shared path scratch and to the query
 * object's own search state.
 */
#include "platform/navigation/nav_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <type_traits>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include "platform/core/number_text.h"

namespace engine {

namespace {

// Fills both halves of a polygon record: a corner slot that is not used, and an edge with no
// neighbour.
constexpr unsigned short kNullIndex = 0xffff;
constexpr unsigned short kWalkable =
    1;  // polygon flag: the default filter skips polygons with none
// take() sizes path_ to this and straightPath() passes it to findPath as the capacity, so both
// must keep using the same number.
constexpr int kMaxPathPolygons = 2048;
constexpr int kMaxCorners = 256;

// A length as the float it came from would print: 0.2, not 0.20000000298023224.
std::string metres(double m) {
    const float f = static_cast<float>(m);
    char text[32];
    // Tries ever more significant digits until the text reads back as the same float. Nine always
    // suffice for a float, so a finite value leaves the loop with an exact text; 0.2f already
    // matches at one digit.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(f));
        if (std::strtof(text, nullptr) == f) break;
    }
    return shortestNumberText(std::strtod(text, nullptr)) + " m";  // 10, not 1e+01
}

// Recast lays the geometry on a grid of cells in ints and its spans in 13 bits of cellHeight:
// geometry it cannot lay on such a grid (no extent across, a point at 3e38, a floor scaled 4e12)
// is refused here, where Recast would crash inside or ask for more memory than there is. Sizes are
// worked out in double, so no product wraps round to pass the check.
void checkGrid(const std::vector<glm::vec3>& triangles, const NavBakeSettings& s) {
    // The bounds start inside out, so the first point sets both. bake() has refused an empty list
    // before this runs.
    glm::dvec3 lo(std::numeric_limits<double>::max()), hi(-std::numeric_limits<double>::max());
    for (const glm::vec3& v : triangles) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            throw NavMeshError("the static geometry has a point that is not a finite number");
        lo = glm::min(lo, glm::dvec3(v));
        hi = glm::max(hi, glm::dvec3(v));
    }
    const glm::dvec3 size = hi - lo;
    const double across = size.x / s.cellSize, deep = size.z / s.cellSize;
    // Written as a negated comparison so that a NaN quotient is refused too. A lone upright wall
    // along x has no depth in z and stops here.
    if (!(across >= 1.0) || !(deep >= 1.0))
        throw NavMeshError("the static geometry is " + metres(size.x) + " by " + metres(size.z) +
                           " across: not one cell of " + metres(s.cellSize) + " fits in it");
    // The limit is on the product, not on each side: a strip of 8192 by 2048 cells has the same
    // 16777216 cells as the full square and passes. With 0.2 m cells the square is 819.2 m a side.
    constexpr double kMaxCells = 4096.0 * 4096.0;
    if (across * deep > kMaxCells)
        throw NavMeshError("the static geometry is " + metres(size.x) + " by " + metres(size.z) +
                           " across: too large for cells of " + metres(s.cellSize) +
                           " (at most 4096 x 4096 of them)");
    // With cells 0.1 m high this allows 819.1 m from the lowest point to the highest. A flat floor
    // has height 0 and passes.
    constexpr double kMaxSpans = 8191.0;  // RC_SPAN_MAX_HEIGHT
    if (size.y / s.cellHeight > kMaxSpans)
        throw NavMeshError("the static geometry is " + metres(size.y) +
                           " high: too high for cells of " + metres(s.cellHeight) +
                           " (at most 8191 of them)");
}

}  // namespace

// The query goes first because it points into the mesh. Both calls accept null, so this also
// cleans up an object that take() gave up on halfway.
NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

// The arrays that params points to belong to the caller and need to live only until this returns,
// since Detour copies them into the tile. The agent's sizes go in as metres here, not as the whole
// cells Recast works in.
std::shared_ptr<NavMesh> NavMesh::pack(dtNavMeshCreateParams& params,
                                       const NavBakeSettings& agent) {
    params.walkableHeight = agent.agentHeight;
    params.walkableRadius = agent.agentRadius;
    params.walkableClimb = agent.agentMaxClimb;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size))
        throw NavMeshError("Detour could not pack the polygons");
    // The buffer comes from Detour's allocator, so it is copied out and given back with dtFree,
    // not delete.
    std::vector<unsigned char> tile(data, data + size);
    dtFree(data);
    std::shared_ptr<NavMesh> nav = take(std::move(tile), agent);
    if (!nav) throw NavMeshError("Detour could not take the navigation mesh");
    return nav;
}

std::shared_ptr<NavMesh> NavMesh::fromTile(std::vector<unsigned char> tile,
                                           const NavBakeSettings& agent) {
    return take(std::move(tile), agent);
}

std::shared_ptr<NavMesh> NavMesh::take(std::vector<unsigned char> tile,
                                       const NavBakeSettings& agent) {
    // Detour checks the tile's magic and version and frees its copy with the mesh.
    if (tile.size() < sizeof(dtMeshHeader)) return nullptr;
    // Detour gets a copy because it writes links into the tile it is given; the vector kept in
    // tile_ stays as it was packed and can be stored.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
    if (!data) return nullptr;
    std::memcpy(data, tile.data(), tile.size());
    // The constructor is private, so make_shared cannot be used. From here on each early return
    // lets the destructor release what has been made so far.
    std::shared_ptr<NavMesh> nav(new NavMesh());
    nav->agent_ = agent;
    nav->mesh_ = dtAllocNavMesh();
    if (!nav->mesh_ ||
        dtStatusFailed(nav->mesh_->init(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA))) {
        // Detour owns the buffer only once init succeeds; after a failure it is still ours to
        // free.
        dtFree(data);
        return nullptr;
    }
    // The cast picks the const overload of getTile, the one Detour makes public. A mesh
    // initialised from a single tile keeps it in slot 0.
    const dtMeshTile* first = static_cast<const dtNavMesh*>(nav->mesh_)->getTile(0);
    nav->polygons_ = first && first->header ? first->header->polyCount : 0;
    if (nav->polygons_ == 0) return nullptr;
    nav->query_ = dtAllocNavMeshQuery();
    // The second argument is the size of the search's node pool. A search that uses it up ends
    // with the best partial path it has.
    if (!nav->query_ || dtStatusFailed(nav->query_->init(nav->mesh_, 4096))) return nullptr;
    nav->filter_ = std::make_unique<dtQueryFilter>();
    // The filter takes a polygon when its flags share a bit with this mask: kWalkable gives 1 and
    // passes, flags of 0 give 0 and are skipped.
    nav->filter_->setIncludeFlags(0xffff);
    nav->filter_->setExcludeFlags(0);
    nav->path_.resize(kMaxPathPolygons);
    nav->tile_ = std::move(tile);
    return nav;
}

std::shared_ptr<NavMesh> NavMesh::bake(const std::vector<glm::vec3>& triangles,
                                       const NavBakeSettings& s) {
    if (triangles.empty()) throw NavMeshError("there is no static geometry to walk on");
    const int nverts = static_cast<int>(triangles.size());
    // Each three points in a row are one triangle, and a remainder is left out: 7 points make 2
    // triangles.
    const int ntris = nverts / 3;
    // Reads the vectors as one run of floats, which relies on glm::vec3 being three packed floats.
    const float* verts = &triangles[0].x;
    std::vector<int> tris(static_cast<size_t>(ntris) * 3);
    for (int i = 0; i < ntris * 3; ++i) tris[static_cast<size_t>(i)] = i;

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Headroom and radius round up and climb rounds down, so whole cells never make the agent
    // smaller or more able than asked. With the defaults, headroom is 20 cells, climb 4, and a
    // radius of 0.5 / 0.2 = 2.5 becomes 3 cells, or 0.6 m.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region sizes count cells, so their real area follows cellSize: at 0.2 m, isolated regions
    // under 64 cells (2.56 square metres) are dropped, and those under 400 cells (16 square
    // metres) are merged into a neighbour where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Six is also the most corners Detour accepts in a polygon.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch * 1.0f;
    // Must come before rcCalcGridSize, which turns the extents into int cell counts.
    checkGrid(triangles, s);
    rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    // Owns every intermediate result, so each throw below frees them all.
    struct Parts {
        rcHeightfield* solid = rcAllocHeightfield();
        rcCompactHeightfield* chf = rcAllocCompactHeightfield();
        rcContourSet* cset = rcAllocContourSet();
        rcPolyMesh* pmesh = rcAllocPolyMesh();
        rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
        ~Parts() {
            rcFreeHeightField(solid);
            rcFreeCompactHeightfield(chf);
            rcFreeContourSet(cset);
            rcFreePolyMesh(pmesh);
            rcFreePolyMeshDetail(dmesh);
        }
    } p;
    if (!rcCreateHeightfield(&ctx, *p.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                             cfg.ch))
        throw NavMeshError("Recast could not make its height field");
    // Zero is Recast's unwalkable area. The marking step only raises triangles that face up and
    // are not too steep; the rest keep 0 but are still rasterized, so they block the way.
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris.data(), ntris,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nverts, tris.data(), areas.data(), ntris, *p.solid,
                              cfg.walkableClimb))
        throw NavMeshError("Recast could not rasterize the geometry");
    // This filter can make spans walkable again, such as a kerb low enough to step on, while the
    // next two only take walkability away. Run after them, it could bring back spans they had
    // ruled out.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *p.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *p.solid);
    // Each step reads what the one before produced, and the chain stops at the first failure.
    // Erosion has to precede the regions, or the polygons would reach right up to the walls.
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.solid, *p.chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *p.chf) ||
        !rcBuildDistanceField(&ctx, *p.chf) ||
        !rcBuildRegions(&ctx, *p.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) ||
        !rcBuildContours(&ctx, *p.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *p.cset) ||
        !rcBuildPolyMesh(&ctx, *p.cset, cfg.maxVertsPerPoly, *p.pmesh) ||
        !rcBuildPolyMeshDetail(&ctx, *p.pmesh, *p.chf, cfg.detailSampleDist,
                               cfg.detailSampleMaxError, *p.dmesh))
        throw NavMeshError("Recast could not build the polygons");
    // Recast can succeed with an empty result, for instance when erosion removes every cell of a
    // narrow floor.
    if (p.pmesh->npolys == 0) throw NavMeshError("no surface is walkable for the agent's size");
    for (int i = 0; i < p.pmesh->npolys; ++i) {
        // The flag is taken from the area before the next line overwrites it. Walkable polygons
        // end up in area 0, the same as those of fromPolygons().
        p.pmesh->flags[i] = p.pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkable : 0;
        if (p.pmesh->areas[i] == RC_WALKABLE_AREA) p.pmesh->areas[i] = 0;
    }

    // These pointers borrow from p, which outlives the call to pack().
    dtNavMeshCreateParams params{};
    params.verts = p.pmesh->verts;
    params.vertCount = p.pmesh->nverts;
    params.polys = p.pmesh->polys;
    params.polyAreas = p.pmesh->areas;
    params.polyFlags = p.pmesh->flags;
    params.polyCount = p.pmesh->npolys;
    params.nvp = p.pmesh->nvp;
    params.detailMeshes = p.dmesh->meshes;
    params.detailVerts = p.dmesh->verts;
    params.detailVertsCount = p.dmesh->nverts;
    params.detailTris = p.dmesh->tris;
    params.detailTriCount = p.dmesh->ntris;
    rcVcopy(params.bmin, p.pmesh->bmin);
    rcVcopy(params.bmax, p.pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    return pack(params, s);
}

std::shared_ptr<NavMesh> NavMesh::fromPolygons(const std::vector<glm::vec3>& vertices,
                                               const std::vector<std::vector<int>>& polygons,
                                               float cellSize, float cellHeight,
                                               const NavBakeSettings& agent) {
    constexpr int nvp = 6;
    if (vertices.empty() || polygons.empty())
        throw NavMeshError("a navigation mesh needs polygons");
    glm::vec3 bmin = vertices.front(), bmax = vertices.front();
    for (const glm::vec3& v : vertices) {
        bmin = glm::min(bmin, v);
        bmax = glm::max(bmax, v);
    }
    std::vector<unsigned short> verts;
    verts.reserve(vertices.size() * 3);
    for (const glm::vec3& v : vertices) {
        // Vertices become whole cells counted from the lowest corner, so none is negative and each
        // moves by up to half a cell. With cells of 0.2 m, x = 1.27 m from that corner is 6.35
        // cells, stored as 6, or 1.2 m.
        const glm::vec3 q = glm::round((v - bmin) / glm::vec3(cellSize, cellHeight, cellSize));
        if (q.x > 65534.0f || q.y > 65534.0f || q.z > 65534.0f)
            throw NavMeshError("the polygons span too many cells for one tile");
        verts.push_back(static_cast<unsigned short>(q.x));
        verts.push_back(static_cast<unsigned short>(q.y));
        verts.push_back(static_cast<unsigned short>(q.z));
    }
    // Each polygon takes 12 entries: six corners, then the neighbour across each of its six edges.
    // Corner 2 of polygon 1 is at 14 and the neighbour across its edge 2 at 20.
    std::vector<unsigned short> polys(polygons.size() * 2 * nvp, kNullIndex);
    std::map<std::pair<int, int>, std::pair<size_t, int>>
        edges;  // (low, high) -> first (polygon, edge)
    for (size_t i = 0; i < polygons.size(); ++i) {
        const std::vector<int>& poly = polygons[i];
        if (poly.size() < 3 || poly.size() > nvp)
            throw NavMeshError("a polygon has 3 to 6 corners");
        for (size_t j = 0; j < poly.size(); ++j) {
            if (poly[j] < 0 || static_cast<size_t>(poly[j]) >= vertices.size())
                throw NavMeshError("a polygon names a vertex that does not exist");
            // An index too large for 16 bits never reaches a finished mesh, because Detour refuses
            // 65535 vertices or more in pack().
            polys[i * 2 * nvp + j] = static_cast<unsigned short>(poly[j]);
            // Edge j runs from corner j to the next, and the modulo closes the last one back to
            // corner 0.
            const int a = poly[j], b = poly[(j + 1) % poly.size()];
            // Neighbours wound the same way run along their common edge in opposite directions;
            // ordering the ends makes 4 to 7 and 7 to 4 the same key.
            const auto key = std::minmax(a, b);
            auto [it, fresh] = edges.try_emplace({key.first, key.second}, i, static_cast<int>(j));
            if (!fresh) {
                // Shared with an earlier polygon: each names the other across this edge.
                polys[i * 2 * nvp + nvp + j] = static_cast<unsigned short>(it->second.first);
                // If edge 1 of polygon 0 is met again as edge 2 of polygon 3, entry 3 * 12 + 6 + 2
                // = 44 gets 0 and entry 6 + 1 = 7 gets 3.
                polys[it->second.first * 2 * nvp + nvp + static_cast<size_t>(it->second.second)] =
                    static_cast<unsigned short>(i);
            }
        }
    }
    std::vector<unsigned short> flags(polygons.size(), kWalkable);
    std::vector<unsigned char> areas(polygons.size(), 0);

    // The detail mesh fields stay empty, so Detour triangulates the polygons itself for heights.
    dtNavMeshCreateParams params{};
    params.verts = verts.data();
    params.vertCount = static_cast<int>(vertices.size());
    params.polys = polys.data();
    params.polyAreas = areas.data();
    params.polyFlags = flags.data();
    params.polyCount = static_cast<int>(polygons.size());
    params.nvp = nvp;
    params.bmin[0] = bmin.x;
    params.bmin[1] = bmin.y;
    params.bmin[2] = bmin.z;
    params.bmax[0] = bmax.x;
    // One extra cell gives the bounds some height even when all the vertices lie in a plane.
    params.bmax[1] = bmax.y + cellHeight;
    params.bmax[2] = bmax.z;
    // Must be the sizes the vertices were divided by, since Detour multiplies by them to get
    // positions back.
    params.cs = cellSize;
    params.ch = cellHeight;
    return pack(params, agent);
}

// The polygon ids and the path scratch hold Detour's references as they are.
static_assert(std::is_same_v<dtPolyRef, std::uint32_t>);

// On failure poly is none and onMesh keeps what the caller had in it.
bool NavMesh::nearest(const glm::vec3& p, NavPolyId& poly, glm::vec3& onMesh,
                      const glm::vec3& extents) const {
    poly = NavPolyId::none;
    dtPolyRef ref = 0;
    float out[3];
    // Finding no polygon in the box counts as success in Detour, with a reference of 0, so both
    // are tested.
    if (dtStatusFailed(query_->findNearestPoly(&p.x, &extents.x, filter_.get(), &ref, out)) ||
        ref == 0)
        return false;
    poly = NavPolyId(ref);
    onMesh = {out[0], out[1], out[2]};
    return true;
}

// Works in two stages: findPath gives the chain of polygons from start to end, then
// findStraightPath pulls a line taut through it to get the corners. On each false return corners
// is empty.
bool NavMesh::straightPath(const glm::vec3& from, const glm::vec3& to,
                           std::vector<glm::vec3>& corners) const {
    corners.clear();
    NavPolyId start, end;
    glm::vec3 a, b;
    if (!nearest(from, start, a) || !nearest(to, end, b)) return false;
    int count = 0;
    if (dtStatusFailed(query_->findPath(dtPolyRef(start), dtPolyRef(end), &a.x, &b.x, filter_.get(),
                                        path_.data(), &count, kMaxPathPolygons)) ||
        count == 0)
        return false;
    // A partial path (the end is unreachable) still ends at the polygon nearest to it.
    glm::vec3 target = b;
    // When the chain stops short of the end's polygon, the target moves to the point of the last
    // polygon reached that is closest to the end, and the call can still return true.
    if (path_[static_cast<size_t>(count - 1)] != dtPolyRef(end))
        query_->closestPointOnPoly(path_[static_cast<size_t>(count - 1)], &b.x, &target.x, nullptr);
    float points[kMaxCorners * 3];
    int n = 0;
    if (dtStatusFailed(query_->findStraightPath(&a.x, &target.x, path_.data(), count, points,
                                                nullptr, nullptr, &n, kMaxCorners)))
        return false;
    corners.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        corners.emplace_back(points[i * 3], points[i * 3 + 1], points[i * 3 + 2]);
    return n > 0;
}

}  // namespace engine
