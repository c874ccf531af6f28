// No window and no sound device: a virtual clock in steps of 1/60 s, screenshots drawn offscreen.
#include <SDL.h>
#include <SDL_image.h>

#include "engine/Clock.h"
#include "engine/FrameRecord.h"
#include "engine/Log.h"
#include "engine/backend/Backend.h"
#include "engine/backend/sdl/SdlRenderer.h"

namespace eng {
namespace {

constexpr double kStep = 1.0 / 60.0;

class HeadlessView : public GLView {
public:
    explicit HeadlessView(const std::string& name) : GLView(name) { frameSize = Size(720, 1280); }
};

class HeadlessBackend : public Backend {
public:
    std::shared_ptr<GLView> createView(const std::string& name) override {
        return std::make_shared<HeadlessView>(name);
    }
    bool pumpEvents(Application&) override { return !Director::getInstance().isEnding(); }
    void frame() override {
        // The loop stopped (background) still lets time pass for the wall clock.
        Clock::advance(kStep);
        Director::getInstance().update(static_cast<float>(kStep));
    }
    double frameSeconds() const override { return kStep; }
    bool screenshot(const std::string& path) override { return renderScreenshot(path); }
    bool isVirtualTime() const override { return true; }
};

}  // namespace

std::unique_ptr<Backend> makeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

bool renderScreenshot(const std::string& path) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    bool ok = false;
    if (r) {
        {
            SdlRenderer renderer(r, Size(720, 1280));
            // Drawn the way a window draws it, leaving out what cannot show.
            FrameRecord frame;
            Director::getInstance().draw(frame);
            frame.replay(renderer);
            SDL_RenderPresent(r);
        }
        SDL_DestroyRenderer(r);
        ok = saveScreenshotPng(surface, path);
    }
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace eng
