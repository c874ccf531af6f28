// One running game: engine roots, clock, audio, HTTP, the desktop platform side, the backend, the
// application and the script runner that feeds it input. The program and the soak tool both start here.
#pragma once
#include <memory>
#include <string>

#include "desktop/DesktopPlatform.h"
#include "desktop/InputScript.h"
#include "desktop/Options.h"
#include "engine/backend/Backend.h"

class AppDelegate;

class GameSession {
public:
    explicit GameSession(const Options& options);
    // Ends the scenes and stops the HTTP worker before the engine's statics go away.
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Launches the game (the record is loaded, the first scene runs); false when it could not start.
    bool start();
    ScriptRunner& runner() { return *scriptRunner; }
    eng::Backend& backend() { return *engineBackend; }
    DesktopPlatform& platform() { return *desktopPlatform; }

private:
    std::unique_ptr<DesktopPlatform> desktopPlatform;
    std::unique_ptr<eng::Backend> engineBackend;
    std::unique_ptr<AppDelegate> app;
    std::unique_ptr<ScriptRunner> scriptRunner;
    bool windowed = false;
};
