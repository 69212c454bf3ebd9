#include "platform/app/application.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <cctype>
#include <cerrno>
#include <thread>

#include "platform/core/log.h"

extern char** environ;

namespace engine {

namespace {

// A refused link comes from outside (a scene file, an ad): it goes into the log escaped and cut
// short, so a newline in it cannot forge log lines and a huge one cannot flood the log.
std::string printable(std::string_view text) {
    constexpr size_t kMaxShown = 200;
    const char* hex = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i == kMaxShown) return out + "... (" + std::to_string(text.size()) + " bytes)";
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        if (ch == '\\') {
            out += "\\\\";
        } else if (ch == '\n') {
            out += "\\n";
        } else if (ch == '\r') {
            out += "\\r";
        } else if (ch == '\t') {
            out += "\\t";
        } else if (ch < 0x20 || ch >= 0x7f) {
            out += "\\x";
            out += hex[ch >> 4];
            out += hex[ch & 15];
        } else {
            out += static_cast<char>(ch);
        }
    }
    return out;
}

}  // namespace

void Application::setSuspended(bool suspended) {
    if (suspended == suspended_) return;
    suspended_ = suspended;
    if (onSuspendedChanged) onSuspendedChanged(suspended);
}

bool Application::isSafeWebLink(std::string_view url) {
    std::string_view rest;
    if (url.starts_with("https://"))
        rest = url.substr(8);
    else if (url.starts_with("http://"))
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest.front() == '/') return false;  // a host is required
    for (unsigned char ch : url)
        if (ch <= 0x20 || ch == 0x7f) return false;  // no blanks or control characters
    return true;
}

bool Application::openUrl(std::string_view url) {
    if (!isSafeWebLink(url)) {
        Log::warning("refused to open link '" + printable(url) +
                     "': only http and https links are opened");
        return false;
    }
    if (onLinkOpened) onLinkOpened(url);
    if (!canLaunchBrowser_) {
        Log::info("link not opened in a browser (no display): " + std::string(url));
        return true;
    }
    std::string target(url);
#ifdef __EMSCRIPTEN__
    // In a page the link opens in a new tab; the page itself keeps playing.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, target.c_str());
    Log::info("opening link: " + target);
    return true;
#else
    char arg0[] = "xdg-open";
    char* argv[] = {arg0, target.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::warning("could not start xdg-open for " + target);
        return false;
    }
    // The opener hands the link to the browser and ends; someone must collect its exit, or every
    // link opened leaves a zombie process behind until the game quits.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    Log::info("opening link: " + target);
    return true;
#endif
}

}  // namespace engine
