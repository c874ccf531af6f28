// Sets up the engine for the desktop (window or headless), starts the game and runs its frames.
#include "desktop/Runner.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "desktop/FolderLock.h"
#include "desktop/Options.h"
#include "desktop/Session.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

bool hasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* v = std::getenv(name);
        if (v && *v) return true;
    }
    return false;
}

}  // namespace

int runBrindlewick(int argc, char** argv) {
    Options o;
    std::string error;
    if (!parseOptions(argc, argv, o, error)) {
        std::fprintf(stderr, "brindlewick: %s\n%s", error.c_str(), usageText().c_str());
        return 2;
    }
    if (o.help) {
        std::printf("%s", usageText().c_str());
        return 0;
    }
    if (o.version) {
        std::printf("brindlewick %s\n", BW_VERSION);
        return 0;
    }

    // A window without a display would run unseen until killed.
    if (!o.headless && !hasDisplay()) {
        std::fprintf(stderr,
                     "brindlewick: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                     "--headless runs without a window\n");
        return 1;
    }

    // One copy per writable folder, taken before anything in it is read, cleaned or written.
    FolderLock lock;
    if (!lock.acquire(o.writable.empty() ? eng::defaultWritablePath() : o.writable, error)) {
        FolderLock::tell(error, !o.headless);
        return 1;
    }

    GameSession session(o);
    if (!session.start()) {
        std::fprintf(stderr, "brindlewick: the game could not start\n");
        return 1;
    }
    ScriptRunner& runner = session.runner();
    auto& backend = session.backend();
    int status = 0;
    if (!o.inputScript.empty()) {
        if (!runner.load(o.inputScript, error)) {
            std::fprintf(stderr, "brindlewick: %s: %s\n", o.inputScript.c_str(), error.c_str());
            status = 2;
        } else {
            runner.run();
            if (runner.screenshotFailed()) status = 1;
        }
    } else if (o.frames >= 0 || !o.screenshot.empty()) {
        int frames = o.frames >= 0 ? o.frames : 1;
        for (int i = 0; i < frames && runner.frame(); ++i) {
        }
        if (!o.screenshot.empty() && !backend.screenshot(o.screenshot)) status = 1;
    } else {
        // Plays until the window is closed or the game ends.
        const auto started = std::chrono::steady_clock::now();
        while (runner.frame()) {
            if (o.headless) std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        if (!o.headless) {
            const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            const auto& d = eng::Director::getInstance();
            eng::log("window: %.1f frames a second, %.1f drawn a second, over %.1f s", d.getTotalFrames() / secs,
                     d.getDrawnFrames() / secs, secs);
        }
    }
    return status;
}
