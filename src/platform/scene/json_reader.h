#pragma once
// Reading the JSON of every file the game reads (scenes, prefabs, the build list, the ads file,
// the materials), whatever is in them:
// - comments are allowed; a syntax error names the line;
// - lists and objects nest at most kMaxJsonNesting deep, so nothing downstream (error messages,
//   the builder, teardown) can run out of stack on a hostile file;
// - a number too large for a double (1e400) does not stop the read: it becomes an infinity at
//   its place, so the field that reads it reports it with the object, component and field;
// - a key given twice in one object is reported: in a scene file or a prefab as a warning (the
//   last one counts, as JSON readers do), in a settings file as an error;
// - what stands at the path must be a regular file within the size cap (core/file_read.h).
// Nothing but SceneFileError leaves these functions.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

constexpr size_t kMaxJsonNesting = 100;
constexpr std::uintmax_t kMaxSceneFileBytes = 64u << 20;
// The ads file, the materials and the build list are a few KB; a cap far above that still stops
// a read of something that is not one of them.
constexpr std::uintmax_t kMaxSettingsFileBytes = 4u << 20;

// Where a value sits in a document: object keys and list indices, outermost first.
using JsonPath = std::vector<std::string>;

struct JsonDocument {
    nlohmann::json value;
    std::vector<JsonPath> repeatedKeys;  // the path of each key given again, in file order
};

JsonDocument parseJsonDocument(const std::string& text, const std::string& file);

// The whole file as bytes; a missing file, a folder, a pipe or a device, or a file above the cap
// is a SceneFileError naming the path.
std::string readTextFile(const std::string& file, std::uintmax_t maxBytes = kMaxSceneFileBytes,
                         const char* kind = "a scene file");

// A settings file (the build list, the ads file, the materials): read as a scene file is, but a
// key given twice is an error that names it, since a settings file has no copy of a key that
// anyone would mean to be overwritten.
nlohmann::json readSettingsFile(const std::string& file, const char* kind);

// "scenes[3]" or "settings.physics.gravity[0]": a path as the error messages write fields.
std::string jsonPathText(const JsonPath& path, size_t from = 0);

}  // namespace engine
