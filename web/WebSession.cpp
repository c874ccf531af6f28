// Engine and game set-up for the browser, and the entry points the page calls.
#include "web/WebSession.h"

#include <SDL.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/FileUtils.h"
#include "engine/Locale.h"
#include "engine/Log.h"
#include "engine/ViewFit.h"
#include "engine/Worker.h"
#include "game/app/AppDelegate.h"
#include "game/app/Floors.h"
#include "game/app/StartTarget.h"
#include "game/board/MoreManager.h"
#include "game/platform/ContentServer.h"
#include "web/WebHttp.h"
#include "web/WebPlatform.h"

namespace {
// Where the page's files land (the packages) and where IndexedDB is mounted; see web/README.md.
constexpr const char* kResourceRoot = "/res/";
constexpr const char* kWritableRoot = "/save/";
constexpr const char* kCanvas = "#canvas";
constexpr const char* kBundledLatin = "fonts/web/DejaVuSans.ttf";
constexpr const char* kSansFont = "fonts/arial.ttf";

WebSession* gCurrent = nullptr;

// The package name the agreement and the cross-promotion report, as on the desktop.
constexpr const char* kPackageName = "com.quovana.brindlewick";

// The browser's first language tag ("ko-KR"), whose region the cross-promotion reports.
EM_JS(char*, bw_js_language_tag, (), {
    var tag = (navigator.languages && navigator.languages[0]) || navigator.language || "";
    var size = lengthBytesUTF8(tag) + 1;
    var out = _malloc(size);
    stringToUTF8(tag, out, size);
    return out;
});

std::string browserCountry() {
    char* tag = bw_js_language_tag();
    std::string country = eng::countryFromLocale(tag ? tag : "");
    std::free(tag);
    return country;
}

// The page's size in CSS pixels.
eng::Size viewportSize() {
    double w = 0, h = 0;
    emscripten_get_element_css_size("body", &w, &h);
    const double iw = EM_ASM_DOUBLE({ return window.innerWidth; });
    const double ih = EM_ASM_DOUBLE({ return window.innerHeight; });
    return eng::Size(static_cast<float>(iw > 0 ? iw : w), static_cast<float>(ih > 0 ? ih : h));
}
}  // namespace

WebSession* currentWebSession() { return gCurrent; }

WebSession::WebSession(const WebOptions& o) {
    auto& files = eng::FileUtils::getInstance();
    files.setWritablePath(kWritableRoot);
    // Each whole write (temp file, rename) in the writable folder goes on to IndexedDB.
    files.setChangeListener([](const std::string& path) {
        if (path.rfind(kWritableRoot, 0) == 0) EM_ASM({ Module.bwSyncRecord(); });
    });
    files.useStandardRoots({}, kResourceRoot);
    // The resource tree's sans-serif font is DejaVu Sans whole: it stands in for the Latin subset
    // when the site bundled none.
    const std::string latin = std::string(kResourceRoot) + kBundledLatin;
    if (!files.isFileExist(kBundledLatin)) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(latin).parent_path(), ec);
        std::filesystem::create_symlink(std::string(kResourceRoot) + kSansFont, latin, ec);
    }
    if (o.now) eng::Clock::setVirtual(*o.now);
    eng::AudioEngine::getInstance().setBackend(eng::makeMixerAudioBackend());
    content::setContentServer(o.contentServer);
    content::setPolicyServer(o.policyServer);
    eng::setHttpClient(makeFetchHttpClient());
    installWebPlatform(o.platform, o.lang.empty() ? std::string("en") : o.lang);
    StartTarget::set(o.start);

    // SDL's software renderer by choice: on a machine without a GPU (SwiftShader's WebGL) it holds 60
    // frames a second where WebGL drops to 30 on a busy screen; ?renderer=gl asks for WebGL.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, o.renderer == "gl" ? "opengles2" : "software");
    eng::BackendConfig config;
    engineBackend = eng::makeSdlBackend(config);
    eng::Backend* b = engineBackend.get();
    // Real time: a job's result comes when it is done, at a later frame.
    eng::setJobsWaitWhenPolled(false);
    app = std::make_unique<AppDelegate>([b](const std::string& name) { return b->createView(name); });
    gCurrent = this;
}

WebSession::~WebSession() {
    gCurrent = nullptr;
    eng::Director::getInstance().reset();
    uninstallWebPlatform();
    eng::setHttpClient(nullptr);
    eng::FileUtils::getInstance().setChangeListener(nullptr);
}

bool WebSession::start() {
    // Each front end wires the floors itself, before the first scene is built.
    app::connectFloors();
    app->initGLContextAttrs();
    if (!app->applicationDidFinishLaunching()) return false;
    // As the app's platform side does at start: the cross-promotion list, with the browser's region.
    if (!content::getContentServer().empty()) {
        const std::string country = browserCountry();
        MoreManager::platformMoreSet("AOS_PACKAGE", "webp", country.c_str(), kPackageName, "", 1, 0);
    }
    viewportChanged();
    return true;
}

bool WebSession::frame() {
    if (!engineBackend->pumpEvents(*app)) return false;
    if (hidden) return true;
    engineBackend->frame();
    return !eng::Director::getInstance().isEnding();
}

void WebSession::viewportChanged() {
    // The canvas is the largest 9:16 box in the page; the page's black shows around it.
    const eng::Rect box =
        eng::fitAspect(viewportSize(), eng::Size(AppDelegate::kDesignWidth, AppDelegate::kDesignHeight));
    if (box.size.width <= 0 || box.size.height <= 0) return;
    EM_ASM(
        {
            var c = document.querySelector(UTF8ToString($0));
            if (!c) return;
            c.style.left = $1 + 'px';
            c.style.top = $2 + 'px';
            c.style.width = $3 + 'px';
            c.style.height = $4 + 'px';
        },
        kCanvas, box.origin.x, box.origin.y, box.size.width, box.size.height);
    app->applicationScreenSizeChanged(static_cast<int>(box.size.width), static_cast<int>(box.size.height));
    eng::Director::getInstance().invalidateFrame();
}

void WebSession::visibilityChanged(bool nowHidden) {
    if (nowHidden == hidden) return;
    hidden = nowHidden;
    if (hidden) {
        app->applicationDidEnterBackground();
    } else {
        app->applicationWillEnterForeground();
        eng::Director::getInstance().invalidateFrame();
    }
}

void WebSession::back() {
    auto& dispatcher = eng::EventDispatcher::getInstance();
    dispatcher.keyPressed(eng::KeyCode::BACK);
    dispatcher.keyReleased(eng::KeyCode::BACK);
}

// The page's calls into the module (exported; see web/README.md).
extern "C" {
// The game's language for a page: the one its address names, else the browser's first choice
// (navigator.languages, comma-separated), mapped as the desktop maps its locale.
EMSCRIPTEN_KEEPALIVE const char* bw_language(const char* given, const char* browser) {
    static std::string lang;
    const std::string g = given ? given : "";
    std::string first = browser ? browser : "";
    first = first.substr(0, first.find(','));
    lang = !g.empty() ? g : eng::languageFromLocale(first);
    return lang.c_str();
}
EMSCRIPTEN_KEEPALIVE void bw_viewport_changed() {
    if (auto* s = currentWebSession()) s->viewportChanged();
}
EMSCRIPTEN_KEEPALIVE void bw_visibility_changed(int hidden) {
    if (auto* s = currentWebSession()) s->visibilityChanged(hidden != 0);
}
// The frames' cost so far as JSON (the benchmarks read it): frames run and drawn, the mean and worst
// work of one (update, draw and present), in milliseconds. A non-zero `reset` starts the count anew.
EMSCRIPTEN_KEEPALIVE const char* bw_frame_work(int reset) {
    static std::string text;
    auto& director = eng::Director::getInstance();
    const auto& w = director.getFrameWork();
    char buf[256];
    std::snprintf(buf, sizeof buf, "{\"frames\":%llu,\"drawn\":%llu,\"meanMs\":%.2f,\"worstMs\":%.2f}",
                  static_cast<unsigned long long>(w.frames), static_cast<unsigned long long>(w.drawnFrames),
                  w.frames ? 1000.0 * w.totalSeconds / static_cast<double>(w.frames) : 0.0, 1000.0 * w.worstSeconds);
    text = buf;
    if (reset) director.resetFrameWork();
    return text.c_str();
}
EMSCRIPTEN_KEEPALIVE void bw_back() {
    if (auto* s = currentWebSession()) s->back();
}
}
