#pragma once
// Navigation meshes baked once: a scene's mesh is kept beside its file (Dry.json ->
// Dry.json.navmesh) as the Detour tile it was packed into, under a hash of everything the bake
// reads (the walkable triangles, from the scene and its prefabs, and the bake settings). A load
// whose hash matches takes the tile as it is; any change to the geometry or the settings bakes
// anew and writes the file again. The file is written whole under another name and renamed, so
// games loading one scene side by side never read half of one; a folder that cannot be written
// only means the bake runs on every load.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/navigation/nav_mesh.h"

namespace engine {

// What the mesh is made from, hashed (64-bit FNV-1a); a new cache layout changes it too.
uint64_t navigationHash(const std::vector<glm::vec3>& triangles, const NavBakeSettings& settings);

// The mesh from `cacheFile` when it holds one for `hash`, else baked from `triangles` (and
// written there). An empty `cacheFile` bakes without a cache. Throws NavMeshError as the bake
// does. `fromCache`, when given, tells which it was.
std::shared_ptr<NavMesh> loadOrBakeNavMesh(const std::vector<glm::vec3>& triangles,
                                           const NavBakeSettings& settings,
                                           const std::string& cacheFile, bool* fromCache = nullptr);

}  // namespace engine
