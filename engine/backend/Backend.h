// What a backend provides: a view, the frame loop's clock and pacing, input, screenshots.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/Director.h"
#include "engine/WindowPlace.h"

namespace eng {

struct BackendConfig {
    std::string title = "Brindlewick";
    // Where the window stood last time; none: a first window that fits the display.
    std::optional<WindowPlace> place;
    // A PNG the window shows as its icon; "" for none.
    std::string iconFile;
};

class Backend {
public:
    virtual ~Backend() = default;
    // Creates the render view (named by the application) and hands it to the director.
    virtual std::shared_ptr<GLView> createView(const std::string& name) = 0;
    // Handles pending window and input events; false once the window was closed.
    virtual bool pumpEvents(Application& app) = 0;
    // Runs one frame: advances time, updates the director and draws if there is a screen.
    virtual void frame() = 0;
    // The step the next frame advances by, in seconds.
    virtual double frameSeconds() const = 0;
    // Writes what the screen shows now, 720 x 1280, as PNG.
    virtual bool screenshot(const std::string& path) = 0;
    // True when time is virtual (headless).
    virtual bool isVirtualTime() const = 0;
    // Where the window stands now, to be remembered; none without a window.
    virtual std::optional<WindowPlace> windowPlace() const { return std::nullopt; }
};

std::unique_ptr<Backend> makeHeadlessBackend();
std::unique_ptr<Backend> makeSdlBackend(const BackendConfig& config);

// Writes the running scene to a PNG at the design size with the software renderer.
bool renderScreenshot(const std::string& path);

}  // namespace eng
