#pragma once
// What the game asks of the host, and what the host tells the game: quitting, opening external
// links in the system browser, and the app leaving the player's sight and coming back.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Application {
public:
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // A web page cannot close itself: there a quit would only stop the game under a page that
    // still shows it, so the game offers no way to quit where this is false.
    bool canQuit() const { return canQuit_; }
    void setCanQuit(bool can) { canQuit_ = can; }
    // Only a browser tab can be asked to go full screen (on a tap); the desktop window and an
    // installed web app already have the screen they get.
    bool asksFullscreen() const { return asksFullscreen_; }
    void setAsksFullscreen(bool asks) { asksFullscreen_ = asks; }

    // The app is out of the player's sight (a hidden page, a phone held upright, a window that lost
    // focus or was minimised): no frame runs until it comes back. The window says so; each change
    // reaches onSuspendedChanged, which the composition root uses to hold the sound and tell the
    // running scene (its components' OnApplicationPause handler, with true on the way out).
    void setSuspended(bool suspended);
    bool suspended() const { return suspended_; }
    std::function<void(bool suspended)> onSuspendedChanged;

    // Opens an http or https link in the system browser, started directly (no shell), so nothing
    // in the link can run a command. Anything else is refused with a log line. Returns whether it
    // was accepted. Where no browser can be shown (headless runs), the link is logged but no
    // browser is started.
    bool openUrl(std::string_view url);
    void setCanLaunchBrowser(bool can) { canLaunchBrowser_ = can; }
    // Told of every link accepted, browser or not (a test that checks where a button leads sets
    // it); nothing is kept of the links otherwise.
    std::function<void(std::string_view url)> onLinkOpened;

    static bool isSafeWebLink(std::string_view url);

private:
    bool quitRequested_ = false;
#ifdef __EMSCRIPTEN__
    bool canQuit_ = false;  // known before the first scene is built, so its QUIT never shows
#else
    bool canQuit_ = true;
#endif
    bool asksFullscreen_ = false;
    bool suspended_ = false;
    bool canLaunchBrowser_ = false;
};

}  // namespace engine
