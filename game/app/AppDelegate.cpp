// Start-up: player record, render view, frame rate, design resolution, sounds, first scene.
#include "game/app/AppDelegate.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "game/agree/AgreeLayer.h"
#include "game/agree/AgreeManager.h"
#include "game/app/IntroScene.h"
#include "game/board/SoundManager.h"
#include "game/platform/Adapter.h"
#include "game/player/PlayerInfo.h"

void AppDelegate::initGLContextAttrs() {
    eng::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    eng::GLView::setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    auto& director = eng::Director::getInstance();
    eng::GLView* view = director.getOpenGLView();

    // Writes cut short by a kill leave their temp files behind: every folder the game writes into
    // atomically (the record, settings and picture list here, the editor's rounds in the write
    // root) is cleared of those whose writer is gone. The cache clears its own as it is trimmed.
    auto& files = eng::FileUtils::getInstance();
    files.removeStaleTemps(files.getWritablePath(), "");
    if (!files.getWriteRoot().empty()) files.removeStaleTemps(files.getWriteRoot() + "data/", "");
    // Loaded before anything is drawn, so later steps can read the player's settings.
    PlayerInfo::getInstance();

    if (!view) {
        auto made = makeView ? makeView("brindlewick") : nullptr;
        if (!made) {
            eng::log("<ERROR > AppDelegate: no render view");
            return false;
        }
        director.setOpenGLView(made);
        view = made.get();
    }
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0f / 60);
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, eng::ResolutionPolicy::EXACT_FIT);

    SoundManager::getInstance();

    std::shared_ptr<eng::Scene> first;
    if (AgreeManager::getInstance()->is_AgreeSceneView()) {
        eng::log("AgreeScene Start");
        first = AgreeLayer::scene();
    } else {
        Adapter::getInstance()->ump_consentRequest();
        eng::log("IntroScene Start");
        first = IntroScene::createScene();
    }
    director.runWithScene(first);
    return true;
}

void AppDelegate::applicationDidEnterBackground() { eng::Director::getInstance().stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() { eng::Director::getInstance().startAnimation(); }

void AppDelegate::applicationScreenSizeChanged(int w, int h) {
    if (w <= 0 || h <= 0) return;
    eng::GLView* view = eng::Director::getInstance().getOpenGLView();
    if (!view) return;
    const eng::Size& frame = view->getFrameSize();
    if (frame.width == static_cast<float>(w) && frame.height == static_cast<float>(h)) return;
    view->setFrameSize(static_cast<float>(w), static_cast<float>(h));
    eng::ResolutionPolicy policy = view->getResolutionPolicy();
    if (policy == eng::ResolutionPolicy::UNKNOWN) policy = eng::ResolutionPolicy::EXACT_FIT;
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, policy);
}
