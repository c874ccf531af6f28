// Scene runner, fades and the view's coordinate conversion.
#include "engine/Director.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Event.h"
#include "engine/Http.h"
#include "engine/KeyNav.h"
#include "engine/Renderer.h"
#include "engine/Scheduler.h"
#include "engine/Texture.h"
#include "engine/ViewFit.h"

namespace eng {
namespace {
// A threadless preload's share of a frame: the menu's pictures (about 80 ms of decoding in all, the
// largest about 11 ms) then arrive within the intro, and no frame is held up long.
constexpr double kPreloadSliceSeconds = 0.006;
}  // namespace

void GLView::setDesignResolutionSize(float w, float h, ResolutionPolicy p) {
    designSize = Size(w, h);
    policy = p;
}

Rect GLView::getViewBox() const {
    if (!keepAspect) return Rect(0, 0, frameSize.width, frameSize.height);
    return fitAspect(frameSize, designSize);
}

Vec2 GLView::convertToDesign(const Vec2& px) const {
    const Rect box = getViewBox();
    if (box.size.width <= 0 || box.size.height <= 0) return px;
    // Stretch to fill the box: each axis scaled on its own (the box already has the design's aspect).
    const Vec2 in = toBox(box, px);
    float x = in.x * designSize.width / box.size.width;
    float y = designSize.height - in.y * designSize.height / box.size.height;
    return Vec2(x, y);
}

Director& Director::getInstance() {
    static Director* instance = new Director();
    return *instance;
}

void Director::runWithScene(const std::shared_ptr<Scene>& scene) {
    if (!scene || runningScene) return;
    runningScene = scene;
    scene->onEnter();
}

void Director::replaceScene(const std::shared_ptr<Scene>& scene) {
    if (!scene) return;
    if (!runningScene) {
        runWithScene(scene);
        return;
    }
    nextScene = scene;
    transition = {};
}

void Director::replaceSceneWithFade(float duration, const std::shared_ptr<Scene>& scene, Color3B color) {
    if (!scene) return;
    if (!runningScene || duration <= 0) {
        replaceScene(scene);
        return;
    }
    nextScene.reset();
    transition = {};
    transition.scene = scene;
    transition.duration = duration;
    transition.color = color;
}

void Director::setNextScene() {
    if (nextScene) {
        auto old = runningScene;
        runningScene = nextScene;
        nextScene.reset();
        if (old) {
            old->onExit();
            old->cleanup();
        }
        runningScene->onEnter();
    }
}

void Director::end() { ending = true; }

bool Director::update(float dt) {
    if (ending) return false;
    if (!animating) return true;
    setNextScene();
    if (transition.scene && !transition.outgoing) {
        // The transition starts: the old scene stops taking part, the new one starts.
        transition.outgoing = runningScene;
        if (runningScene) runningScene->onExit();
        EventDispatcher::getInstance().setTouchEnabled(false);
        transition.scene->onEnter();
        transition.elapsed = 0;
    }
    getHttpClient().poll();
    // Without threads the picture preload takes a slice of each frame.
    TextureCache::getInstance().stepPreload(kPreloadSliceSeconds);
    Scheduler::getInstance().update(dt);
    ActionManager::getInstance().update(dt);
    if (transition.scene) {
        transition.elapsed += dt;
        if (transition.elapsed + 1e-6 >= transition.duration) {
            auto out = transition.outgoing;
            runningScene = transition.scene;
            transition = {};
            if (out) out->cleanup();
            EventDispatcher::getInstance().setTouchEnabled(true);
        }
    }
    ++frames;
    return !ending;
}

void Director::draw(Renderer& renderer) {
    renderer.beginFrame(Color4B(0, 0, 0, 255));
    AffineTransform identity;
    if (transition.scene) {
        double half = transition.duration / 2.0;
        bool firstHalf = transition.elapsed < half;
        auto shown = firstHalf ? transition.outgoing : transition.scene;
        if (shown) shown->visit(renderer, identity, 255, Color3B::WHITE);
        double t = half > 0 ? (firstHalf ? transition.elapsed / half : 1.0 - (transition.elapsed - half) / half) : 1.0;
        t = std::clamp(t, 0.0, 1.0);
        Vec2 full[4] = {{0, 0}, {720, 0}, {720, 1280}, {0, 1280}};
        renderer.drawSolidQuad(full, Color4B(transition.color, static_cast<uint8_t>(t * 255.0)));
    } else if (runningScene) {
        runningScene->visit(renderer, identity, 255, Color3B::WHITE);
    }
    renderer.endFrame();
}

bool Director::drawIfChanged(Renderer& renderer) {
    draw(thisFrame);
    if (lastFrameValid && thisFrame == lastFrame) return false;
    thisFrame.replayLayered(renderer, glView ? glView->getDesignResolutionSize() : Size(720, 1280),
                            lastFrameValid ? &lastFrame : nullptr, &layeredCommands);
    std::swap(thisFrame, lastFrame);
    lastFrameValid = true;
    ++drawnFrames;
    return true;
}

void Director::noteFrameWork(double seconds, double presentSeconds, bool drew) {
    frameWork.presentSeconds += presentSeconds;
    ++frameWork.frames;
    frameWork.totalSeconds += seconds;
    frameWork.worstSeconds = std::max(frameWork.worstSeconds, seconds);
    if (drew) {
        ++frameWork.drawnFrames;
        frameWork.drawnSeconds += seconds;
    }
}

void Director::reset() {
    if (runningScene) {
        runningScene->onExit();
        runningScene->cleanup();
    }
    runningScene.reset();
    nextScene.reset();
    transition = {};
    KeyNavigator::getInstance().clear();
    Scheduler::getInstance().clear();
    ActionManager::getInstance().clear();
    EventDispatcher::getInstance().clear();
    EventDispatcher::getInstance().setTouchEnabled(true);
    ending = false;
    animating = true;
    frames = 0;
    drawnFrames = 0;
    frameWork = {};
    lastFrameValid = false;
    layeredCommands = 0;
}

}  // namespace eng
