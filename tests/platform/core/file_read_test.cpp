// Whatever stands at a path the game reads: a file is read whole, anything else is refused at
// once with what it is (a pipe must not block the open, a device must not be read for ever).
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/core/file_read.h"

namespace {

using engine::FileReadError;
using Why = FileReadError::Why;
namespace fs = std::filesystem;

// Gives each test an empty folder of its own, named after the process id so that test processes
// running side by side do not share one.
class FileRead : public ::testing::Test {
public:
    // The removal comes first because a run that was cut short may have left a folder of the same
    // name behind.
    FileRead() : dir(fs::path(::testing::TempDir()) / ("file-read-" + std::to_string(getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // Runs after a failed assertion too. remove_all deletes pipes, sockets and links as entries,
    // without opening or following them.
    ~FileRead() override { fs::remove_all(dir); }
    std::string at(const char* name) const { return (dir / name).string(); }
    fs::path dir;
};

// Each case makes its entry only when its turn comes, and the read with a cap of 1024 bytes must
// then throw with the right reason and the exact message.
TEST_F(FileRead, AnythingButARegularFileWithinTheCapIsRefusedWithWhatItIs) {
    struct Case {
        const char* name;
        std::function<std::string(FileRead&)> make;  // returns the path
        Why why;
        const char* says;
    };
    const Case cases[] = {
        {"missing", [](FileRead& f) { return f.at("none.json"); }, Why::Missing, "does not exist"},
        {"folder", [](FileRead& f) { return f.dir.string(); }, Why::Folder,
         "is a folder, not a file"},
        {"pipe",
         [](FileRead& f) {
             const std::string p = f.at("pipe.json");
             // Nobody opens the writing end, so a plain blocking open for reading would hang the
             // test here.
             EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0);
             return p;
         },
         Why::NotRegular, "is not a regular file (a pipe)"},
        {"socket",
         [](FileRead& f) {
             const std::string p = f.at("sock.json");
             const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un addr{};
             addr.sun_family = AF_UNIX;
             // copy() adds no terminator. The zeroed address and the byte held back at the end
             // supply it.
             p.copy(addr.sun_path, sizeof addr.sun_path - 1);
             // bind() is what creates the entry in the folder, and it stays there after the
             // descriptor is closed.
             EXPECT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
             ::close(s);
             return p;
         },
         Why::NotRegular, "is not a regular file (a socket)"},
        {"device", [](FileRead&) { return std::string("/dev/zero"); }, Why::NotRegular,
         "is not a regular file (a device)"},
        {"link_loop",
         [](FileRead& f) {
             // A link may point at a name that does not exist yet, so a can be made before b. The
             // next line closes the loop.
             fs::create_symlink(f.at("b"), f.at("a"));
             fs::create_symlink(f.at("a"), f.at("b"));
             return f.at("a");
         },
         Why::Unreadable, "cannot be read (a loop of symbolic links)"},
        {"above_the_cap",
         [](FileRead& f) {
             // One byte more than the cap of 1024, the smallest file that must be refused.
             std::ofstream(f.at("big.json")) << std::string(1025, ' ');
             return f.at("big.json");
         },
         Why::TooLarge, "is larger than 1 KB, too large for a test file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.make(*this);
        try {
            engine::readFileBytes(path, 1024, "a test file");
            ADD_FAILURE() << "read " << path;
        } catch (const FileReadError& e) {
            EXPECT_EQ(e.why, c.why);
            EXPECT_EQ(std::string(e.what()), path + ": " + c.says);
        }
        // fileProblem is given no cap, so it cannot be asked about a file that is merely too
        // large.
        if (c.why != Why::TooLarge) {
            const auto problem = engine::fileProblem(path);
            // Asserted and not just expected, because the next line dereferences it.
            ASSERT_TRUE(problem) << "the check before a library opens it agrees";
            EXPECT_EQ(problem->why, c.why);
        }
    }
}

TEST_F(FileRead, AFileIsReadWholeUpToTheCapThroughALink) {
    // The explicit length of 10 keeps the zero byte and the 0xff after the eight characters of
    // JSON; without it the string would end at the zero. 10 + 1014 makes exactly 1024, the largest
    // size the cap lets through.
    const std::string bytes = std::string("{\"a\": 1}\0\xff", 10) + std::string(1014, 'x');
    std::ofstream(at("exact.json"), std::ios::binary) << bytes;
    fs::create_symlink(at("exact.json"), at("link.json"));
    EXPECT_EQ(engine::readFileBytes(at("link.json"), 1024, "a test file"), bytes);
    EXPECT_FALSE(engine::fileProblem(at("link.json")));
    // Opening the stream is enough to create an empty file, which must read as an empty string and
    // not as an error.
    std::ofstream(at("empty.json"));
    EXPECT_EQ(engine::readFileBytes(at("empty.json"), 1024, "a test file"), "");
}

}  // namespace
