// The scene runner, the view (frame size, design resolution) and the application call-backs.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/FrameRecord.h"
#include "engine/Geometry.h"
#include "engine/Node.h"

namespace eng {

class Renderer;

enum class ResolutionPolicy { UNKNOWN, EXACT_FIT, SHOW_ALL, NO_BORDER };

struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
    int multisamplingCount = 0;
};

// The render view: a window on the desktop, an offscreen surface headless.
class GLView {
public:
    explicit GLView(std::string name) : viewName(std::move(name)) {}
    virtual ~GLView() = default;
    const std::string& getViewName() const { return viewName; }
    // Frame size in window pixels.
    virtual void setFrameSize(float w, float h) { frameSize = Size(w, h); }
    const Size& getFrameSize() const { return frameSize; }
    void setDesignResolutionSize(float w, float h, ResolutionPolicy p);
    const Size& getDesignResolutionSize() const { return designSize; }
    ResolutionPolicy getResolutionPolicy() const { return policy; }
    // Window pixels (origin top left) to design units (origin bottom left).
    Vec2 convertToDesign(const Vec2& windowPixel) const;
    // A desktop window shows the design area in the largest box of its aspect (bars around it);
    // off, the design area fills the whole frame, as on a phone.
    void setKeepAspect(bool on) { keepAspect = on; }
    bool getKeepAspect() const { return keepAspect; }
    // Where the design area lies in the frame, in window pixels (origin top left).
    Rect getViewBox() const;
    static void setGLContextAttrs(const GLContextAttrs& a) { contextAttrs = a; }
    static const GLContextAttrs& getGLContextAttrs() { return contextAttrs; }

protected:
    std::string viewName;
    Size frameSize{720, 1280};
    Size designSize{720, 1280};
    ResolutionPolicy policy = ResolutionPolicy::UNKNOWN;
    bool keepAspect = false;
    static inline GLContextAttrs contextAttrs{};
};

class Application {
public:
    virtual ~Application() = default;
    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    virtual void applicationScreenSizeChanged(int w, int h) {}
};

class Director {
public:
    static Director& getInstance();

    void setOpenGLView(std::shared_ptr<GLView> view) { glView = std::move(view); }
    GLView* getOpenGLView() const { return glView.get(); }
    void setDisplayStats(bool on) { displayStats = on; }
    void setAnimationInterval(double seconds) { animationInterval = seconds; }
    double getAnimationInterval() const { return animationInterval; }

    void runWithScene(const std::shared_ptr<Scene>& scene);
    // Takes effect at the start of the next frame.
    void replaceScene(const std::shared_ptr<Scene>& scene);
    // Fades the old scene out to black and the new one in, over `duration` seconds in all.
    void replaceSceneWithFade(float duration, const std::shared_ptr<Scene>& scene, Color3B color = Color3B::BLACK);
    std::shared_ptr<Scene> getRunningScene() const { return runningScene; }
    bool isInTransition() const { return static_cast<bool>(transition.scene); }
    // Asks the frame loop to end; the backend leaves its loop.
    void end();
    bool isEnding() const { return ending; }
    // Stops and restarts the frame loop (drawing and the scheduler).
    void stopAnimation() { animating = false; }
    void startAnimation() { animating = true; }
    bool isAnimating() const { return animating; }

    // One frame: scene swap, HTTP completions, schedules, actions. Returns false once ended.
    bool update(float dt);
    // Draws the running scene (and a transition) with the renderer.
    void draw(Renderer& renderer);
    // Draws only when the frame would differ from the last one this drew (a node moved, changed,
    // came or went, an action or animation moved something); true when it drew, and only then
    // does a window need presenting.
    bool drawIfChanged(Renderer& renderer);
    // The next drawIfChanged draws whatever happens (the window lost its picture or its size).
    void invalidateFrame() { lastFrameValid = false; }
    uint64_t getTotalFrames() const { return frames; }
    // Frames drawIfChanged actually drew.
    uint64_t getDrawnFrames() const { return drawnFrames; }
    // What a window's frames cost before pacing, as the backend timed them: update and draw, and
    // the present (which may wait for the display's refresh); a frame's sleep is not in it.
    struct FrameWork {
        uint64_t frames = 0;
        double totalSeconds = 0;
        double worstSeconds = 0;
        uint64_t drawnFrames = 0;
        double drawnSeconds = 0;
        double presentSeconds = 0;
    };
    void noteFrameWork(double seconds, double presentSeconds, bool drew);
    const FrameWork& getFrameWork() const { return frameWork; }
    void resetFrameWork() { frameWork = {}; }

    // Drops every scene, schedule, action and listener (tests, shutdown).
    void reset();

private:
    void setNextScene();
    std::shared_ptr<GLView> glView;
    std::shared_ptr<Scene> runningScene;
    std::shared_ptr<Scene> nextScene;
    struct Transition {
        std::shared_ptr<Scene> scene;  // the incoming one
        std::shared_ptr<Scene> outgoing;
        float duration = 0;
        double elapsed = 0;
        Color3B color;
    } transition;
    double animationInterval = 1.0 / 60.0;
    bool displayStats = false;
    bool ending = false;
    bool animating = true;
    uint64_t frames = 0;
    uint64_t drawnFrames = 0;
    FrameWork frameWork;
    FrameRecord lastFrame, thisFrame;
    bool lastFrameValid = false;
    // How many of lastFrame's first commands the renderer's layer holds.
    size_t layeredCommands = 0;
};

}  // namespace eng
