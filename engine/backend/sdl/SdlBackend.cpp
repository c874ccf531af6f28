// A real window: GPU rendering where available, mouse as touch, Escape as back, keyboard play,
// fullscreen, the game's box of the window with bars around it, real time.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Clock.h"
#include "engine/Event.h"
#include "engine/FrameRecord.h"
#include "engine/KeyNav.h"
#include "engine/Log.h"
#include "engine/WindowPlace.h"
#include "engine/backend/Backend.h"
#include "engine/backend/sdl/SdlRenderer.h"

namespace eng {
namespace {

class SdlView : public GLView {
public:
    SdlView(const std::string& name, SDL_Window* w) : GLView(name), window(w) {
        setKeepAspect(true);
        int pw = 0, ph = 0;
        SDL_GetWindowSize(window, &pw, &ph);
        frameSize = Size(static_cast<float>(pw), static_cast<float>(ph));
    }
    void setFrameSize(float w, float h) override {
        GLView::setFrameSize(w, h);
        int cw = 0, ch = 0;
        SDL_GetWindowSize(window, &cw, &ch);
        if (cw != static_cast<int>(w) || ch != static_cast<int>(h)) {
            SDL_SetWindowSize(window, static_cast<int>(w), static_cast<int>(h));
        }
    }

private:
    SDL_Window* window;
};

KeyCode mapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::BACK;
        case SDLK_BACKSPACE:
            return KeyCode::BACKSPACE;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::ENTER;
        default:
            break;
    }
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_0) + (k - SDLK_0));
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_1) + (k - SDLK_KP_1));
    }
    if (k == SDLK_KP_0) return KeyCode::KEY_0;
    return KeyCode::NONE;
}

// The keys of keyboard play; false for any other.
bool playKeyOf(SDL_Keycode k, PlayKey& out) {
    static constexpr std::pair<SDL_Keycode, PlayKey> kKeys[] = {
        {SDLK_LEFT, PlayKey::LEFT},
        {SDLK_RIGHT, PlayKey::RIGHT},
        {SDLK_UP, PlayKey::UP},
        {SDLK_DOWN, PlayKey::DOWN},
        {SDLK_SPACE, PlayKey::SPACE},
        {SDLK_RETURN, PlayKey::ENTER},
        {SDLK_KP_ENTER, PlayKey::ENTER},
        {SDLK_TAB, PlayKey::TAB},
        {SDLK_u, PlayKey::U},
        {SDLK_r, PlayKey::R},
        {SDLK_h, PlayKey::H},
        {SDLK_z, PlayKey::Z},
    };
    for (const auto& [sym, key] : kKeys) {
        if (sym == k) {
            out = key;
            return true;
        }
    }
    return false;
}

// The usable area of the display a place lies on (its centre), or of the first display.
Rect usableBoundsFor(const std::optional<WindowPlace>& place) {
    SDL_Rect r{0, 0, 0, 0};
    const int displays = SDL_GetNumVideoDisplays();
    int chosen = 0;
    if (place) {
        const SDL_Point mid{place->x + place->width / 2, place->y + place->height / 2};
        for (int i = 0; i < displays; ++i) {
            SDL_Rect b;
            if (SDL_GetDisplayBounds(i, &b) == 0 && SDL_PointInRect(&mid, &b)) chosen = i;
        }
    }
    if (SDL_GetDisplayUsableBounds(chosen, &r) != 0 || r.w <= 0 || r.h <= 0) {
        if (SDL_GetDisplayBounds(chosen, &r) != 0 || r.w <= 0 || r.h <= 0) r = SDL_Rect{0, 0, 450, 800};
    }
    return Rect(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w), static_cast<float>(r.h));
}

// A machine with a GPU has a DRM device node; without one, GL is a software rasterizer.
bool hasGpuDevice() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return false;
}

// Without a GPU, SDL's own software renderer draws our 2-D frames as fast as a software GL driver
// and saves the driver's code and shader compiler (about 90 MB resident). The framebuffer is then
// the window system's own, so no GL context is created for it either. A renderer the user names
// in SDL_RENDER_DRIVER still wins: these are only defaults.
void preferSoftwareRendererWithoutGpu() {
    if (hasGpuDevice()) return;
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
}

class SdlBackend : public Backend {
public:
    explicit SdlBackend(const BackendConfig& c) : config(c) {}
    ~SdlBackend() override {
        renderer.reset();
        if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
        if (window) SDL_DestroyWindow(window);
    }

    std::shared_ptr<GLView> createView(const std::string& name) override {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            log("SDL: cannot start video: %s", SDL_GetError());
            return nullptr;
        }
        const GLContextAttrs& a = GLView::getGLContextAttrs();
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.redBits);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.greenBits);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blueBits);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alphaBits);
        // SDL's 2-D renderer uses neither a depth nor a stencil buffer; asked for, a software GL
        // driver keeps one the size of the window for nothing.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.multisamplingCount);
        preferSoftwareRendererWithoutGpu();
        const Rect usable = usableBoundsFor(config.place);
        const Size design(720, 1280);
        place = config.place ? fitWindowPlace(*config.place, usable) : firstWindowPlace(usable, design);
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#ifdef __EMSCRIPTEN__
        // In a page SDL's software framebuffer has the window's size in CSS pixels, not the canvas's
        // device pixels: a high-density canvas would show it in one corner.
        const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        if (driver && std::strcmp(driver, "software") == 0) flags &= ~SDL_WINDOW_ALLOW_HIGHDPI;
#endif
        window = SDL_CreateWindow(config.title.c_str(), place.x, place.y, place.width, place.height, flags);
        if (!window) {
            log("SDL: cannot open a window: %s", SDL_GetError());
            return nullptr;
        }
        SDL_SetWindowMinimumSize(window, kMinWindowWidth, kMinWindowHeight);
        setIcon();
        if (config.place && config.place->fullscreen) setFullscreen(true);
        sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!sdlRenderer) sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!sdlRenderer) {
            log("SDL: cannot create a renderer: %s", SDL_GetError());
            return nullptr;
        }
        SDL_RendererInfo info;
        SDL_DisplayMode mode{};  // refresh_rate 0: not known
        SDL_GetWindowDisplayMode(window, &mode);
        if (SDL_GetRendererInfo(sdlRenderer, &info) == 0) {
            // SDL's software renderer takes the vsync flag but its present never waits.
            vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && std::strcmp(info.name, "software") != 0;
            log("SDL renderer: %s, vsync %s, display refresh %d Hz", info.name, vsync ? "on" : "off",
                mode.refresh_rate);
        }
        renderer = std::make_unique<SdlRenderer>(sdlRenderer, Size(720, 1280));
        renderer->setKeepAspect(true);
        renderer->setReleasePixelsAfterUpload(true);
        renderer->setLayerFormat(SDL_GetWindowPixelFormat(window));
        last = std::chrono::steady_clock::now();
        return std::make_shared<SdlView>(name, window);
    }

    bool pumpEvents(Application& app) override {
        SDL_Event e;
        auto& dispatcher = EventDispatcher::getInstance();
        GLView* view = Director::getInstance().getOpenGLView();
        auto toDesign = [&](int x, int y) {
            return view ? view->convertToDesign(Vec2(static_cast<float>(x), static_cast<float>(y)))
                        : Vec2(static_cast<float>(x), static_cast<float>(y));
        };
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    return false;
                case SDL_WINDOWEVENT:
                    // The window system may have dropped the picture: the next frame draws in full.
                    if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                        e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED) {
                        Director::getInstance().invalidateFrame();
                    }
                    if (e.window.event == SDL_WINDOWEVENT_EXPOSED && inBackground) redrawStopped = true;
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        app.applicationScreenSizeChanged(e.window.data1, e.window.data2);
                        notePlace();
                    } else if (e.window.event == SDL_WINDOWEVENT_MOVED) {
                        notePlace();
                    } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                               e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                        // Another window in front is the desktop's background: the clocks stop.
                        toBackground(app, true);
                        // Keys held now are released where this window never hears of it.
                        swallowed.clear();
                    } else if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                               e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                        const bool minimized = (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0;
                        if (!minimized) toBackground(app, false);
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                        KeyNavigator::getInstance().hideCursor();
                        mouseDown = true;
                        dispatcher.touchBegan(0, toDesign(e.button.x, e.button.y));
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (mouseDown && e.motion.which != SDL_TOUCH_MOUSEID) {
                        dispatcher.touchMoved(0, toDesign(e.motion.x, e.motion.y));
                    }
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT && mouseDown && e.button.which != SDL_TOUCH_MOUSEID) {
                        mouseDown = false;
                        dispatcher.touchEnded(0, toDesign(e.button.x, e.button.y));
                    }
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    // Fingers come in fractions of the window: to its pixels, then through the game's box.
                    Vec2 p(e.tfinger.x * 720.0f, 1280.0f - e.tfinger.y * 1280.0f);
                    if (view) {
                        const Size& frame = view->getFrameSize();
                        p = view->convertToDesign(Vec2(e.tfinger.x * frame.width, e.tfinger.y * frame.height));
                    }
                    int id = static_cast<int>(e.tfinger.fingerId) + 1;
                    if (e.type == SDL_FINGERDOWN)
                        dispatcher.touchBegan(id, p);
                    else if (e.type == SDL_FINGERMOTION)
                        dispatcher.touchMoved(id, p);
                    else
                        dispatcher.touchEnded(id, p);
                    break;
                }
                case SDL_KEYDOWN: {
                    const SDL_Keycode sym = e.key.keysym.sym;
                    const Uint16 mod = e.key.keysym.mod;
                    const bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
                    if (sym == SDLK_F11 || (enter && (mod & KMOD_ALT))) {
                        if (!e.key.repeat) setFullscreen(!fullscreen);
                        swallowed.push_back(sym);
                        break;
                    }
                    PlayKey play;
                    const bool moves = sym == SDLK_LEFT || sym == SDLK_RIGHT || sym == SDLK_UP || sym == SDLK_DOWN;
                    if ((!e.key.repeat || moves) && playKeyOf(sym, play) &&
                        KeyNavigator::getInstance().handle(play,
                                                           KeyMods{(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0})) {
                        swallowed.push_back(sym);
                        break;
                    }
                    if (!e.key.repeat) {
                        KeyCode k = mapKey(sym);
                        if (k != KeyCode::NONE) dispatcher.keyPressed(k);
                    }
                    break;
                }
                case SDL_KEYUP: {
                    // A key keyboard play or fullscreen took does not reach the game on release either.
                    auto taken = std::find(swallowed.begin(), swallowed.end(), e.key.keysym.sym);
                    if (taken != swallowed.end()) {
                        swallowed.erase(taken);
                        break;
                    }
                    KeyCode k = mapKey(e.key.keysym.sym);
                    if (k != KeyCode::NONE) dispatcher.keyReleased(k);
                    break;
                }
                default:
                    break;
            }
        }
        return !Director::getInstance().isEnding();
    }

    void frame() override {
        auto& director = Director::getInstance();
        auto now = std::chrono::steady_clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        // A long stall (a dragged window) must not jump the game ahead.
        if (dt > 0.1) dt = 0.1;
        lastDt = dt;
        // A start time given on the command line then moves on with real time.
        if (Clock::isVirtual()) Clock::advance(dt);
        bool drew = false;
        if (!director.isAnimating() && redrawStopped && renderer) {
            // Stopped in the background, an exposed window gets its last frame again, not a blank.
            redrawStopped = false;
            director.invalidateFrame();
            if (director.drawIfChanged(*renderer)) SDL_RenderPresent(sdlRenderer);
        }
        if (director.isAnimating()) {
            director.update(static_cast<float>(dt));
            // An unchanged frame is neither drawn nor presented: the window keeps showing the last one.
            drew = renderer && director.drawIfChanged(*renderer);
            const auto drawn = std::chrono::steady_clock::now();
            if (drew) SDL_RenderPresent(sdlRenderer);
            const auto presented = std::chrono::steady_clock::now();
            director.noteFrameWork(std::chrono::duration<double>(presented - now).count(),
                                   std::chrono::duration<double>(presented - drawn).count(), drew);
        }
#ifdef __EMSCRIPTEN__
        // The browser's animation frames pace the loop; a sleep here would only block the page.
        return;
#endif
        // Pace to the frame interval when vsync does not, against a running deadline so that
        // oversleeping one frame is made up in the next; a frame too late starts the count anew.
        const auto interval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(director.getAnimationInterval()));
        nextFrame += interval;
        const auto after = std::chrono::steady_clock::now();
        if (drew && vsync) {
            // A present that waited for the display's refresh paced this frame already (the refresh
            // is often not reported, so it shows in how long presents are apart). Sleeping on to a
            // deadline of our own, out of step with the display's, would make the next present miss
            // its refresh. A display faster than the frame rate still gets our pacing.
            const bool paced = after - lastPresent >= interval * 9 / 10;
            lastPresent = after;
            if (paced) {
                nextFrame = after;
                return;
            }
        }
        if (nextFrame < after - interval || nextFrame > after + interval) nextFrame = after + interval;
        std::this_thread::sleep_until(nextFrame);
    }

    double frameSeconds() const override { return lastDt; }
    // The window's pictures live only in its renderer, so the frame is drawn there and read back.
    bool screenshot(const std::string& path) override {
        if (!renderer) return false;
        FrameRecord frame;
        Director::getInstance().draw(frame);
        frame.replay(*renderer);
        // The game's box only, not the bars.
        const SDL_Rect box = renderer->getBox();
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, box.w, box.h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!surface) return false;
        bool ok = SDL_RenderReadPixels(sdlRenderer, &box, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) == 0;
        SDL_RenderPresent(sdlRenderer);
        // Written at the design size whatever the window's, as a headless run writes it.
        if (ok && (box.w != 720 || box.h != 1280)) {
            SDL_Surface* design = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGBA32);
            ok = design && SDL_SoftStretchLinear(surface, nullptr, design, nullptr) == 0;
            SDL_FreeSurface(surface);
            surface = design;
        }
        if (ok) ok = saveScreenshotPng(surface, path);
        SDL_FreeSurface(surface);
        return ok;
    }
    bool isVirtualTime() const override { return false; }
    std::optional<WindowPlace> windowPlace() const override {
        if (!window) return std::nullopt;
        WindowPlace p = place;
        p.fullscreen = fullscreen;
        return p;
    }

private:
    void setIcon() {
        if (config.iconFile.empty()) return;
        SDL_Surface* icon = IMG_Load(config.iconFile.c_str());
        if (!icon) {
            log("SDL: no window icon %s: %s", config.iconFile.c_str(), IMG_GetError());
            return;
        }
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }

    void setFullscreen(bool on) {
        if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            log("SDL: cannot change fullscreen: %s", SDL_GetError());
            return;
        }
        fullscreen = on;
        Director::getInstance().invalidateFrame();
    }

    // The windowed place, kept while the window is neither fullscreen nor maximised, for next time.
    void notePlace() {
        const Uint32 flags = SDL_GetWindowFlags(window);
        if (fullscreen || (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))) return;
        SDL_GetWindowPosition(window, &place.x, &place.y);
        SDL_GetWindowSize(window, &place.width, &place.height);
    }

    void toBackground(Application& app, bool on) {
        if (on == inBackground) return;
        inBackground = on;
        if (on) {
            app.applicationDidEnterBackground();
        } else {
            app.applicationWillEnterForeground();
            Director::getInstance().invalidateFrame();
        }
    }

    BackendConfig config;
    WindowPlace place;
    bool fullscreen = false;
    bool inBackground = false;
    bool redrawStopped = false;
    // Keys whose press was taken before the game saw it.
    std::vector<SDL_Keycode> swallowed;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    std::chrono::steady_clock::time_point last;
    std::chrono::steady_clock::time_point nextFrame = std::chrono::steady_clock::now();
    double lastDt = 1.0 / 60.0;
    bool mouseDown = false;
    bool vsync = false;
    std::chrono::steady_clock::time_point lastPresent;
};

}  // namespace

std::unique_ptr<Backend> makeSdlBackend(const BackendConfig& config) { return std::make_unique<SdlBackend>(config); }

}  // namespace eng
