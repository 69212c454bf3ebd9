#pragma once
// Reading the JSON of scene files and the build list, whatever is in them:
// - comments are allowed; a syntax error names the line;
// - lists and objects nest at most kMaxJsonNesting deep, so nothing downstream (error messages,
//   the builder, teardown) can run out of stack on a hostile file;
// - a number too large for a double (1e400) does not stop the read: it becomes an infinity at
//   its place, so the field that reads it reports it with the object, component and field;
// - a key given twice in one object is reported (the last one counts, as JSON readers do).
// Nothing but SceneFileError leaves these functions.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

constexpr size_t kMaxJsonNesting = 100;

// Where a value sits in a document: object keys and list indices, outermost first.
using JsonPath = std::vector<std::string>;

struct JsonDocument {
    nlohmann::json value;
    std::vector<JsonPath> repeatedKeys;  // the path of each key given again, in file order
};

JsonDocument parseJsonDocument(const std::string& text, const std::string& file);

// The whole file as bytes; a missing file or a folder is a SceneFileError.
std::string readTextFile(const std::string& file);

// "scenes[3]" or "settings.physics.gravity[0]": a path as the error messages write fields.
std::string jsonPathText(const JsonPath& path, size_t from = 0);

}  // namespace engine
