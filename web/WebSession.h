// One running game in a page: engine roots, clock, audio, fetch, the page's platform side, the SDL
// canvas and the application. Lives from main() until the page goes.
#pragma once
#include <memory>

#include "engine/backend/Backend.h"
#include "web/WebOptions.h"

class AppDelegate;

class WebSession {
public:
    explicit WebSession(const WebOptions& options);
    ~WebSession();
    WebSession(const WebSession&) = delete;
    WebSession& operator=(const WebSession&) = delete;

    // Launches the game (the record is loaded, the first scene runs); false when it could not start.
    bool start();
    // One animation frame: events, the game's step, a draw when the picture changed. False once the
    // game has ended.
    bool frame();
    // The page's calls: the viewport changed, the tab was hidden or shown, the back button.
    void viewportChanged();
    void visibilityChanged(bool hidden);
    void back();

private:
    std::unique_ptr<eng::Backend> engineBackend;
    std::unique_ptr<AppDelegate> app;
    bool hidden = false;
};

// The session the page's calls reach (null before start and after the end).
WebSession* currentWebSession();
