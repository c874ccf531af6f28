// The player-record set-up with the floors connected as the program connects them: the record's news
// reaches the real screens and sound player, received bridge messages reach the record.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "game/app/Floors.h"
#include "game/board/SoundManager.h"
#include "game/ui/UIManager.h"
#include "player/player_fixture.h"

namespace bwtest {

class WiredPlayerTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        eng::AudioEngine::getInstance().setBackend(std::make_unique<eng::RecordingAudioBackend>());
        UIManager::releaseInstance();
        SoundManager::releaseInstance();
        app::connectFloors();
    }
    void TearDown() override {
        UIManager::releaseInstance();
        SoundManager::releaseInstance();
        PlayerTest::TearDown();
    }
    std::vector<std::string> effectsPlayed() {
        std::vector<std::string> out;
        auto* rec = dynamic_cast<eng::RecordingAudioBackend*>(eng::AudioEngine::getInstance().getBackend());
        if (rec) {
            for (auto& e : rec->events)
                if (e.kind == "effect") out.push_back(e.path);
        }
        return out;
    }
};

}  // namespace bwtest
