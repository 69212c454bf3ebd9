#pragma once
// What the game asks of the host: quitting, and opening external links in the system browser.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Application {
public:
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Opens an http or https link in the system browser, started directly (no shell), so nothing
    // in the link can run a command. Anything else is refused with a log line. Returns whether it
    // was accepted. Where no browser can be shown (headless runs), the link is logged and kept in
    // openedLinks() but no browser is started.
    bool openUrl(std::string_view url);
    const std::vector<std::string>& openedLinks() const { return openedLinks_; }
    void setCanLaunchBrowser(bool can) { canLaunchBrowser_ = can; }

    static bool isSafeWebLink(std::string_view url);

private:
    bool quitRequested_ = false;
    bool canLaunchBrowser_ = false;
    std::vector<std::string> openedLinks_;
};

}  // namespace engine
