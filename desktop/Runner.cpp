// Sets up the engine for the desktop (window or headless), starts the game and runs its frames.
#include "desktop/Runner.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "desktop/DesktopAgree.h"
#include "desktop/DesktopPlatform.h"
#include "desktop/InputScript.h"
#include "desktop/MoreScript.h"
#include "desktop/Options.h"
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Http.h"
#include "engine/HttpCurl.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/backend/Backend.h"
#include "game/app/AppDelegate.h"
#include "game/app/StartTarget.h"
#include "game/platform/ContentServer.h"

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

    // Past a file-size limit a write fails with EFBIG and the save says so; the default action
    // of SIGXFSZ would end the game instead. Only the program does this: the JNI library leaves
    // the host process's signals alone.
    std::signal(SIGXFSZ, SIG_IGN);
    if (!o.logFile.empty()) eng::setLogFile(o.logFile);
    auto& files = eng::FileUtils::getInstance();
    files.setWritablePath(o.writable.empty() ? eng::defaultWritablePath() : o.writable);
    files.useStandardRoots(o.resources, BW_BUILTIN_RESOURCE_DIR);

    // The game's wall clock: virtual when headless or when a start time is given.
    if (o.headless || o.now) {
        eng::Clock::setVirtual(o.now ? *o.now : static_cast<double>(std::time(nullptr)));
    }

    if (!o.headless) {
        eng::AudioEngine::getInstance().setBackend(eng::makeMixerAudioBackend());
    } else {
        eng::AudioEngine::getInstance().setBackend(std::make_unique<eng::RecordingAudioBackend>());
    }

    // Without a content server nothing is fetched; the client is there for whoever asks.
    content::setContentServer(o.contentServer);
    content::setPolicyServer(o.policyServer);
    eng::CurlHttpOptions http;
    http.caFile = o.caFile;
    eng::setHttpClient(eng::makeCurlHttpClient(http));
    DesktopAgreeSettings agree;
    agree.headless = o.headless;
    setDesktopAgreeSettings(agree);

    DesktopPlatform platform({o.platform, o.lang, o.platformLog});
    platform.install();
    eng::Scheduler::getInstance().scheduleGlobal([&platform](float dt) { platform.update(dt); }, "desktop-platform");

    StartTarget::set(o.start);

    eng::BackendConfig config;
    std::unique_ptr<eng::Backend> backend = o.headless ? eng::makeHeadlessBackend() : eng::makeSdlBackend(config);
    AppDelegate app([&backend](const std::string& name) { return backend->createView(name); });
    app.initGLContextAttrs();
    if (!app.applicationDidFinishLaunching()) {
        std::fprintf(stderr, "brindlewick: the game could not start\n");
        return 1;
    }

    startDesktopMore();

    ScriptRunner runner(*backend, app);
    addMoreScriptCommands(runner);
    int status = 0;
    if (!o.inputScript.empty()) {
        if (!runner.load(o.inputScript, error)) {
            std::fprintf(stderr, "brindlewick: %s: %s\n", o.inputScript.c_str(), error.c_str());
            status = 2;
        } else {
            runner.run();
        }
    } else if (o.frames >= 0 || !o.screenshot.empty()) {
        int frames = o.frames >= 0 ? o.frames : 1;
        for (int i = 0; i < frames && runner.frame(); ++i) {
        }
        if (!o.screenshot.empty() && !backend->screenshot(o.screenshot)) status = 1;
    } else {
        // Plays until the window is closed or the game ends.
        while (runner.frame()) {
            if (o.headless) std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
    }
    eng::Director::getInstance().reset();
    // Stops the HTTP worker before the engine's statics go away.
    eng::setHttpClient(nullptr);
    return status;
}
