// Engine and game set-up shared by every desktop entry point.
#include "desktop/Session.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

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
#include "engine/WindowPlace.h"
#include "engine/Worker.h"
#include "game/app/AppDelegate.h"
#include "game/app/Floors.h"
#include "game/app/StartTarget.h"
#include "game/platform/ContentServer.h"

namespace {

constexpr const char* kAppId = "com.quovana.Brindlewick";
// The window's size, place and fullscreen state, apart from the player's record.
constexpr const char* kWindowFile = "window.txt";
constexpr const char* kLogFile = "brindlewick.log";

// A window keeps the terminal quiet: its log goes to a file (the run before kept beside it), and to
// stderr only when asked. Headless runs log to stderr, and to --log's file when given.
void startLog(const Options& o, const std::string& writable) {
    if (o.headless) {
        if (!o.logFile.empty()) eng::setLogFile(o.logFile);
        return;
    }
    std::string path = o.logFile;
    if (path.empty()) {
        path = writable + kLogFile;
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) std::filesystem::rename(path, path + ".1", ec);
    }
    eng::setLogFile(path);
    eng::setLogToStderr(o.verbose);
}

// The generated icon: installed beside the resource tree in the icon theme, or in the build folder.
std::string windowIconFile(const std::string& builtin) {
    if (builtin.empty()) return "";
    for (const std::string& candidate :
         {builtin + "../icons/hicolor/64x64/apps/" + kAppId + ".png", builtin + "../icons/64.png"}) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return "";
}

}  // namespace

GameSession::GameSession(const Options& o) {
    // Past a file-size limit a write fails with EFBIG and the save says so; the default action
    // of SIGXFSZ would end the game instead. Only the desktop programs do this: the JNI library
    // leaves the host process's signals alone.
    std::signal(SIGXFSZ, SIG_IGN);
    auto& files = eng::FileUtils::getInstance();
    files.setWritablePath(o.writable.empty() ? eng::defaultWritablePath() : o.writable);
    startLog(o, files.getWritablePath());
    windowed = !o.headless;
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
    if (windowed) {
        // Docks match the window to the desktop entry by this; what the user set stays.
        setenv("SDL_VIDEO_X11_WMCLASS", kAppId, 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", kAppId, 0);
        config.place = eng::parseWindowPlace(files.getStringFromFile(files.getWritablePath() + kWindowFile));
        config.iconFile = windowIconFile(builtin);
    }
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
    if (windowed && engineBackend) {
        if (auto place = engineBackend->windowPlace()) {
            eng::FileUtils& files = eng::FileUtils::getInstance();
            files.writeStringToFile(eng::formatWindowPlace(*place), files.getWritablePath() + kWindowFile);
        }
    }
    eng::Director::getInstance().reset();
    // A picture preload still running reads files through the engine's statics.
    eng::TextureCache::getInstance().endPreload();
    eng::Scheduler::getInstance().unscheduleGlobal("desktop-platform");
    // Stops the HTTP worker before the engine's statics go away.
    eng::setHttpClient(nullptr);
    eng::setLogFile("");
    eng::setLogToStderr(true);
}
