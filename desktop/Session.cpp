// Engine and game set-up shared by every desktop entry point.
#include "desktop/Session.h"

#include <cstdlib>
#include <ctime>

#include "desktop/DesktopAgree.h"
#include "desktop/MoreScript.h"
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Http.h"
#include "engine/HttpCurl.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "game/app/AppDelegate.h"
#include "game/app/StartTarget.h"
#include "game/promo/ContentServer.h"

namespace {

std::string withSlash(std::string p) {
    if (!p.empty() && p.back() != '/') p += '/';
    return p;
}

}  // namespace

std::string GameSession::writableFolder(const Options& o) {
    if (!o.writable.empty()) return withSlash(o.writable);
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return withSlash(x) + "brindlewick/";
    if (const char* h = std::getenv("HOME"); h && *h) return withSlash(h) + ".local/share/brindlewick/";
    return "./brindlewick-data/";
}

GameSession::GameSession(const Options& o) {
    if (!o.logFile.empty()) eng::setLogFile(o.logFile);
    std::vector<std::string> roots;
    for (auto& r : o.resources) roots.push_back(withSlash(r));
    roots.push_back(BW_BUILTIN_RESOURCE_DIR);
    auto& files = eng::FileUtils::getInstance();
    files.setSearchRoots(roots);
    files.setWritablePath(writableFolder(o));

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
    app = std::make_unique<AppDelegate>([b](const std::string& name) { return b->createView(name); });
}

bool GameSession::start() {
    app->initGLContextAttrs();
    if (!app->applicationDidFinishLaunching()) return false;
    startDesktopMore();
    scriptRunner = std::make_unique<ScriptRunner>(*engineBackend, *app);
    addMoreScriptCommands(*scriptRunner);
    return true;
}

GameSession::~GameSession() {
    eng::Director::getInstance().reset();
    eng::Scheduler::getInstance().unscheduleGlobal("desktop-platform");
    // Stops the HTTP worker before the engine's statics go away.
    eng::setHttpClient(nullptr);
    eng::setLogFile("");
}
