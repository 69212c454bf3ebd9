#pragma once
// Reading a file the game did not write itself (a scene, a prefab, the build list, the ads file,
// the materials, a scenario) and checking one it is about to hand to a library (the store's
// database), whatever stands at the path:
// - a folder, a pipe, a socket or a device is refused before anything opens it for reading: a
//   FIFO would block open() until a writer comes, /dev/zero would never end;
// - a file larger than the caller's cap is refused before it is read;
// - the error names the path and what is there instead.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine {

class FileReadError : public std::runtime_error {
public:
    enum class Why { Missing, Folder, NotRegular, TooLarge, Unreadable };
    FileReadError(const std::string& path, Why why, const std::string& problem)
        : std::runtime_error(path + ": " + problem), why(why), problem(problem) {}
    Why why;
    std::string problem;  // what() without the path: "is a folder, not a file"
};

// Why `path` cannot be read as a file (its problem "is a folder, not a file", "is not a regular
// file (a pipe)", "does not exist"), or nothing when it can. Symbolic links are followed. For code
// that hands the path on to a library; a reader of its own uses readFileBytes, which checks the
// file it has opened rather than the name.
std::optional<FileReadError> fileProblem(const std::string& path);

// The whole file. Throws FileReadError "PATH: WHAT" for a missing file, anything that is not a
// regular file, a file above `maxBytes` ("is larger than 64 MB, too large for KIND") or a read
// that fails.
std::string readFileBytes(const std::string& path, std::uintmax_t maxBytes, const char* kind);

}  // namespace engine
