/*
 * Stores one baked tile per file, as a Header followed by the tile's bytes. Loading hashes the
 * bake's input, accepts the file only if header and contents agree with it, and otherwise bakes
 * and rewrites the file. Cache trouble is not reported: a failed read leads to a bake, a failed
 * write leaves the fresh mesh in use.
 */
#include "platform/navigation/nav_cache.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

constexpr char kMagic[8] = {'M', 'S', 'N', 'A', 'V', 'T', '0', '1'};

// Written and read as raw memory, so any change to the fields needs a new kMagic to turn old files
// away.
struct Header {
    char magic[8];
    uint64_t hash;  // of what the mesh is made from
    uint64_t tileSize;
    uint64_t tileHash;  // of the tile's bytes: Detour takes a damaged tile without a word
};

constexpr uint64_t kFnvBasis = 14695981039346656037ull;

// Continues from the given h, so several calls hash like one run over the joined bytes, and their
// order matters.
void mix(uint64_t& h, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= bytes[i];
        h *= 1099511628211ull;
    }
}

uint64_t bytesHash(const std::vector<unsigned char>& bytes) {
    uint64_t h = kFnvBasis;
    mix(h, bytes.data(), bytes.size());
    return h;
}

// An empty result stands for every failure; a stored size of 0 is refused, so it cannot be
// mistaken for a tile.
std::vector<unsigned char> readTile(const std::string& file, uint64_t hash) {
    std::ifstream in(file, std::ios::binary);
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return {};
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.hash != hash) return {};
    // A tile is a few hundred kilobytes at most; a size beyond that is not one of ours.
    if (h.tileSize == 0 || h.tileSize > (64u << 20)) return {};
    // The size was bounded first, so a damaged header cannot demand a huge allocation.
    std::vector<unsigned char> tile(static_cast<size_t>(h.tileSize));
    if (!in.read(reinterpret_cast<char*>(tile.data()), static_cast<std::streamsize>(tile.size())))
        return {};
    if (in.peek() != std::char_traits<char>::eof() || bytesHash(tile) != h.tileHash) return {};
    return tile;
}

void writeTile(const std::string& file, uint64_t hash, const std::vector<unsigned char>& tile) {
    // The process id keeps two games from writing into the same partial file.
    const std::string part = file + ".part-" + std::to_string(::getpid());
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        Header h{};
        std::memcpy(h.magic, kMagic, sizeof kMagic);
        h.hash = hash;
        h.tileSize = tile.size();
        h.tileHash = bytesHash(tile);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(tile.data()),
                  static_cast<std::streamsize>(tile.size()));
        // Flushing here brings out errors still held back by buffering, such as a full disk,
        // before the rename could replace a good file.
        if (!out.flush()) {
            out.close();
            std::error_code ec;
            std::filesystem::remove(part, ec);
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(part, file, ec);
    if (ec) std::filesystem::remove(part, ec);
}

}  // namespace

uint64_t navigationHash(const std::vector<glm::vec3>& triangles, const NavBakeSettings& s) {
    uint64_t h = kFnvBasis;
    mix(h, kMagic, sizeof kMagic);
    // Each setting that affects the bake must be listed here, or changing it would still match the
    // old tile.
    const float settings[] = {s.cellSize,    s.cellHeight,    s.agentHeight,
                              s.agentRadius, s.agentMaxClimb, s.agentMaxSlope};
    mix(h, settings, sizeof settings);
    const uint64_t count = triangles.size();
    mix(h, &count, sizeof count);
    // Hashes the raw floats in order, so the same triangles listed differently bake again.
    if (!triangles.empty()) mix(h, triangles.data(), triangles.size() * sizeof(glm::vec3));
    return h;
}

std::shared_ptr<NavMesh> loadOrBakeNavMesh(const std::vector<glm::vec3>& triangles,
                                           const NavBakeSettings& settings,
                                           const std::string& cacheFile, bool* fromCache) {
    if (fromCache) *fromCache = false;
    if (cacheFile.empty()) return NavMesh::bake(triangles, settings);
    const uint64_t hash = navigationHash(triangles, settings);
    // A tile that passes the checks but yields no mesh falls through to the bake as well.
    if (std::vector<unsigned char> tile = readTile(cacheFile, hash); !tile.empty())
        if (std::shared_ptr<NavMesh> mesh = NavMesh::fromTile(std::move(tile), settings)) {
            if (fromCache) *fromCache = true;
            return mesh;
        }
    std::shared_ptr<NavMesh> mesh = NavMesh::bake(triangles, settings);
    writeTile(cacheFile, hash, mesh->tile());
    return mesh;
}

}  // namespace engine
