// Engine and game set-up shared by every desktop entry point.
#include "desktop/Session.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "desktop/DesktopAgree.h"
#include "desktop/MoreScript.h"
#include "desktop/ResourceRoot.h"
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Http.h"
#include "engine/HttpCurl.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/Texture.h"
#include "engine/Worker.h"
#include "game/app/AppDelegate.h"
#include "game/app/Floors.h"
#include "game/app/StartTarget.h"
#include "game/platform/ContentServer.h"

GameSession::GameSession(const Options& o) {
    // Past a file-size limit a write fails with EFBIG and the save says so; the default action
    // of SIGXFSZ would end the game instead. Only the desktop programs do this: the JNI library
    // leaves the host process's signals alone.
    std::signal(SIGXFSZ, SIG_IGN);
    if (!o.logFile.empty()) eng::setLogFile(o.logFile);
    auto& files = eng::FileUtils::getInstance();
    files.setWritablePath(o.writable.empty() ? eng::defaultWritablePath() : o.writable);
    std::string builtin = builtinResourceRoot(executablePath());
    if (builtin.empty()) {
        std::fprintf(stderr, "brindlewick: no resource tree beside %s (looked for ../share/brindlewick/)\n",
                     executablePath().c_str());
    }
    files.useStandardRoots(o.resources, builtin);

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

    desktopPlatform = std::make_unique<DesktopPlatform>(DesktopPlatformConfig{o.platform, o.lang, o.platformLog});
    desktopPlatform->install();
    DesktopPlatform* platformSide = desktopPlatform.get();
    eng::Scheduler::getInstance().scheduleGlobal([platformSide](float dt) { platformSide->update(dt); },
                                                 "desktop-platform");

    StartTarget::set(o.start);

    eng::BackendConfig config;
    engineBackend = o.headless ? eng::makeHeadlessBackend() : eng::makeSdlBackend(config);
    eng::Backend* b = engineBackend.get();
    // A window runs in real time even with a start time given; only headless runs wait for jobs.
    eng::setJobsWaitWhenPolled(b->isVirtualTime());
    app = std::make_unique<AppDelegate>([b](const std::string& name) { return b->createView(name); });
}

bool GameSession::start() {
    // Each front end wires the floors itself, before the first scene is built.
    app::connectFloors();
    app->initGLContextAttrs();
    if (!app->applicationDidFinishLaunching()) return false;
    startDesktopMore();
    scriptRunner = std::make_unique<ScriptRunner>(*engineBackend, *app);
    addMoreScriptCommands(*scriptRunner);
    return true;
}

GameSession::~GameSession() {
    eng::Director::getInstance().reset();
    // A picture preload still running reads files through the engine's statics.
    eng::TextureCache::getInstance().endPreload();
    eng::Scheduler::getInstance().unscheduleGlobal("desktop-platform");
    // Stops the HTTP worker before the engine's statics go away.
    eng::setHttpClient(nullptr);
    eng::setLogFile("");
}
