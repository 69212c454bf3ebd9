#include "platform/app/application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>

#include "platform/core/log.h"

extern char** environ;

namespace engine {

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
        Log::warning("refused to open link '" + std::string(url) + "': only http and https links are opened");
        return false;
    }
    openedLinks_.emplace_back(url);
    if (!canLaunchBrowser_) {
        Log::info("link not opened in a browser (no display): " + std::string(url));
        return true;
    }
    std::string target(url);
    char arg0[] = "xdg-open";
    char* argv[] = {arg0, target.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::warning("could not start xdg-open for " + target);
        return false;
    }
    Log::info("opening link: " + target);
    return true;
}

}  // namespace engine
