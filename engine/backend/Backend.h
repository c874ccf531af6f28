// What a backend provides: a view, the frame loop's clock and pacing, input, screenshots.
#pragma once
#include <memory>
#include <string>

#include "engine/Director.h"

namespace eng {

struct BackendConfig {
    int windowWidth = 450;
    int windowHeight = 800;
    std::string title = "brindlewick";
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
};

std::unique_ptr<Backend> makeHeadlessBackend();
std::unique_ptr<Backend> makeSdlBackend(const BackendConfig& config);

// Writes the running scene to a PNG at the design size with the software renderer.
bool renderScreenshot(const std::string& path);

}  // namespace eng
