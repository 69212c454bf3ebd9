#include "platform/core/file_read.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

using Why = FileReadError::Why;

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISFIFO(mode)) return "is not a regular file (a pipe)";
    if (S_ISSOCK(mode)) return "is not a regular file (a socket)";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is not a regular file (a device)";
    return "is not a regular file";
}

std::string openProblem(int error) {
    if (error == ENOENT || error == ENOTDIR) return "does not exist";
    if (error == ELOOP) return "cannot be read (a loop of symbolic links)";
    return std::string("cannot be read (") + std::strerror(error) + ")";
}

std::string sizeText(std::uintmax_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KB";
    return std::to_string(bytes) + " bytes";
}

// Closes the descriptor whatever leaves the reader.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::optional<FileReadError> fileProblem(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        const int error = errno;
        return FileReadError(path,
                             error == ENOENT || error == ENOTDIR ? Why::Missing : Why::Unreadable,
                             openProblem(error));
    }
    if (!S_ISREG(st.st_mode))
        return FileReadError(path, S_ISDIR(st.st_mode) ? Why::Folder : Why::NotRegular,
                             kindOf(st.st_mode));
    return std::nullopt;
}

std::string readFileBytes(const std::string& path, std::uintmax_t maxBytes, const char* kind) {
    auto fail = [&](Why why, const std::string& what) { return FileReadError(path, why, what); };
    auto unreadable = [&](int error) {
        return fail(error == ENOENT || error == ENOTDIR ? Why::Missing : Why::Unreadable,
                    openProblem(error));
    };
    auto tooLarge = [&] {
        return fail(Why::TooLarge,
                    "is larger than " + sizeText(maxBytes) + ", too large for " + kind);
    };
    // Opened without blocking, so that a pipe answers at once; what was opened is then asked what
    // it is, so nothing can be swapped in between the check and the read.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) {
        // A socket refuses the open itself (ENXIO): say what it is, as for the others.
        const int error = errno;
        struct stat st {};
        if (error != ENOENT && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            throw fail(S_ISDIR(st.st_mode) ? Why::Folder : Why::NotRegular, kindOf(st.st_mode));
        throw unreadable(error);
    }
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) throw unreadable(errno);
    if (!S_ISREG(st.st_mode))
        throw fail(S_ISDIR(st.st_mode) ? Why::Folder : Why::NotRegular, kindOf(st.st_mode));
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    if (size > maxBytes) throw tooLarge();
    // Read to the end rather than to the size seen: a file that grows meanwhile is still held to
    // the cap, and one that shrinks is what it is.
    std::string bytes(static_cast<size_t>(size), '\0');
    size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done > maxBytes) throw tooLarge();
            bytes.resize(done + 4096);
        }
        const ssize_t n = ::read(file.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw unreadable(errno);
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    if (done > maxBytes) throw tooLarge();
    bytes.resize(done);
    return bytes;
}

}  // namespace engine
