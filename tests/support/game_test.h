// A clean game around each scene test: fresh managers, silent audio, no platform class, touch helpers.
#pragma once
#include <memory>

#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/PlatformCall.h"
#include "game/app/Floors.h"
#include "game/board/GameManager.h"
#include "game/board/SoundManager.h"
#include "game/board/SpriteManager.h"
#include "game/player/PlayerInfo.h"
#include "game/ui/UIManager.h"
#include "support/test_env.h"

namespace bwtest {

class GameTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::setLogToStderr(false);
        eng::AudioEngine::getInstance().setBackend(std::make_unique<eng::RecordingAudioBackend>());
        releaseAll();
        app::connectFloors();
    }
    void TearDown() override {
        eng::Director::getInstance().reset();
        releaseAll();
        eng::setPlatformChannel(nullptr);
        eng::setLogToStderr(true);
        EngineTest::TearDown();
    }
    // Every game manager starts anew in the next test.
    static void releaseAll() {
        PlayerInfo::releaseInstance();
        UIManager::releaseInstance();
        SoundManager::releaseInstance();
        GameManager::releaseInstance();
        SpriteManager::releaseInstance();
    }
    // Makes the scene the running one and lets it enter.
    void show(const std::shared_ptr<eng::Scene>& scene) {
        auto& d = eng::Director::getInstance();
        if (d.getRunningScene()) {
            d.replaceScene(scene);
        } else {
            d.runWithScene(scene);
        }
        step(1);
    }
    void tap(eng::Vec2 p) {
        auto& ev = eng::EventDispatcher::getInstance();
        ev.touchBegan(0, p);
        step(1);
        ev.touchEnded(0, p);
        step(1);
    }
    // Down, one move a frame along the segment in even steps, up.
    void drag(eng::Vec2 from, eng::Vec2 to, int moves) {
        auto& ev = eng::EventDispatcher::getInstance();
        ev.touchBegan(0, from);
        step(1);
        for (int i = 1; i <= moves; ++i) {
            ev.touchMoved(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)));
            step(1);
        }
        ev.touchEnded(0, to);
        step(1);
    }
};

}  // namespace bwtest
