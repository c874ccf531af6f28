// A real window: GPU rendering where available, mouse as touch, Escape as back, real time.
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include "engine/Clock.h"
#include "engine/Event.h"
#include "engine/FrameRecord.h"
#include "engine/Log.h"
#include "engine/backend/Backend.h"
#include "engine/backend/sdl/SdlRenderer.h"

namespace eng {
namespace {

class SdlView : public GLView {
public:
    SdlView(const std::string& name, SDL_Window* w) : GLView(name), window(w) {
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
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#ifdef __EMSCRIPTEN__
        // In a page SDL's software framebuffer has the window's size in CSS pixels, not the canvas's
        // device pixels: a high-density canvas would show it in one corner.
        const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        if (driver && std::strcmp(driver, "software") == 0) flags &= ~SDL_WINDOW_ALLOW_HIGHDPI;
#endif
        window = SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.windowWidth,
                                  config.windowHeight, flags);
        if (!window) {
            log("SDL: cannot open a window: %s", SDL_GetError());
            return nullptr;
        }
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
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        app.applicationScreenSizeChanged(e.window.data1, e.window.data2);
                    } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                        app.applicationDidEnterBackground();
                    } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                        app.applicationWillEnterForeground();
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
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
                    Vec2 p(e.tfinger.x * 720.0f, 1280.0f - e.tfinger.y * 1280.0f);
                    int id = static_cast<int>(e.tfinger.fingerId) + 1;
                    if (e.type == SDL_FINGERDOWN)
                        dispatcher.touchBegan(id, p);
                    else if (e.type == SDL_FINGERMOTION)
                        dispatcher.touchMoved(id, p);
                    else
                        dispatcher.touchEnded(id, p);
                    break;
                }
                case SDL_KEYDOWN:
                    if (!e.key.repeat) {
                        KeyCode k = mapKey(e.key.keysym.sym);
                        if (k != KeyCode::NONE) dispatcher.keyPressed(k);
                    }
                    break;
                case SDL_KEYUP: {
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
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdlRenderer, &w, &h);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!surface) return false;
        FrameRecord frame;
        Director::getInstance().draw(frame);
        frame.replay(*renderer);
        bool ok =
            SDL_RenderReadPixels(sdlRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) == 0;
        SDL_RenderPresent(sdlRenderer);
        // Written at the design size whatever the window's, as a headless run writes it.
        if (ok && (w != 720 || h != 1280)) {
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

private:
    BackendConfig config;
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
