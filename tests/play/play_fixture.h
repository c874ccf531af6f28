// Play-scene test set-up: fresh singletons, a recording bridge, boards written for the test, touch helpers.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Menu.h"
#include "engine/PlatformCall.h"
#include "game/board/GameManager.h"
#include "game/board/SoundManager.h"
#include "game/board/SpriteManager.h"
#include "game/play/GameScene.h"
#include "game/player/PlayerInfo.h"
#include "game/ui/UIManager.h"
#include "player/player_fixture.h"
#include "support/game_test.h"

namespace bwtest {

// A board as the test wants it: pin centres, the pin-pair table row by row, the start pin and answer.
struct Board {
    std::vector<eng::Vec2> pins;
    std::vector<int> table;  // pins.size() squared
    int startPin = 0;
    std::vector<int> answer;

    int passes() const {
        int n = static_cast<int>(pins.size());
        int total = 0;
        for (int a = 0; a < n; ++a)
            for (int b = 0; b < n; ++b) {
                int ab = table[a * n + b], ba = table[b * n + a];
                if (a == b || ab == 0) continue;
                // A two-way pair counts once.
                if (ab == ba && a < b) continue;
                total += ab;
            }
        return total;
    }
    std::string json(int stage) const {
        std::string s = "{\"stageNumber\":" + std::to_string(stage) + ",\"pinNumber\":" + std::to_string(pins.size()) +
                        ",\"lineNumber\":" + std::to_string(passes()) + ",\"startPin\":" + std::to_string(startPin) +
                        ",\"pinPoints\":[";
        for (size_t i = 0; i < pins.size(); ++i) {
            if (i) s += ",";
            s += std::to_string(static_cast<int>(pins[i].x)) + "," + std::to_string(static_cast<int>(pins[i].y));
        }
        s += "],\"map\":[";
        for (size_t i = 0; i < table.size(); ++i) s += (i ? "," : "") + std::to_string(table[i]);
        s += "],\"answer\":[";
        for (size_t i = 0; i < answer.size(); ++i) s += (i ? "," : "") + std::to_string(answer[i]);
        return s + "]}";
    }
};

// Two pins joined by one two-way line of one pass: the smallest board there is.
inline Board twoPinBoard() { return Board{{{200, 600}, {520, 600}}, {0, 1, 1, 0}, 1, {0}}; }

// Three pins in a triangle of two-way one-pass lines; the answer runs 0-1-2-0.
inline Board triangleBoard() {
    return Board{{{200, 400}, {520, 400}, {360, 700}}, {0, 1, 1, 1, 0, 1, 1, 1, 0}, 0, {1, 2, 0}};
}

class PlayTest : public GameTest {
protected:
    static constexpr int kStage = GameScene::kStageMode;
    static constexpr int kChallenge = GameScene::kChallengeMode;

    void SetUp() override {
        GameTest::SetUp();
        setenv("TZ", "UTC", 1);
        tzset();
        eng::setPlatformChannel(recordingBridge(calls));
        std::filesystem::create_directories(maps.path + "data");
        eng::FileUtils::getInstance().setSearchRoots({maps.path, BW_TEST_RESOURCE_DIR});
    }

    void writeBoard(int stage, int round, const Board& b) {
        writeText(maps.path + GameManager::getInstance()->getFileName(stage, round), b.json(stage));
    }

    // A player who has seen every tutorial (tests that want one clear the flag).
    PlayerInfo* player() {
        auto* p = PlayerInfo::getInstance();
        p->tutorial = {true, true, true};
        p->Effect = false;
        p->Bgm = false;
        p->review = 0;
        p->playCount = 0;
        return p;
    }

    // Builds the play scene as the running scene and lets it enter.
    GameScene* start(int stage, int mode = GameScene::kStageMode) {
        player();
        UIManager::getInstance()->getTex();
        auto* gm = GameManager::getInstance();
        gm->stageNumber = stage;
        gm->gameMode = mode;
        show(GameScene::createScene());
        return game();
    }
    GameScene* game() const { return UIManager::getInstance()->getInGameScene<GameScene>().get(); }
    eng::Vec2 pinAt(int i) { return game()->pins[static_cast<size_t>(i)].position; }

    void down(eng::Vec2 p) { eng::EventDispatcher::getInstance().touchBegan(0, p); }
    void move(eng::Vec2 p) { eng::EventDispatcher::getInstance().touchMoved(0, p); }
    void up(eng::Vec2 p) { eng::EventDispatcher::getInstance().touchEnded(0, p); }
    void tapPin(int i) { tap(pinAt(i)); }
    // Taps the pins of a path in order (the first one chooses the start).
    void tapPath(std::initializer_list<int> path) {
        for (int i : path) tapPin(i);
    }
    // Moves from one point to another in even steps (the touch is already down).
    void slide(eng::Vec2 from, eng::Vec2 to, int moves = 20) {
        for (int i = 1; i <= moves; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(moves);
            move(from + (to - from) * t);
            step(1);
        }
    }
    void key(eng::KeyCode k) {
        eng::EventDispatcher::getInstance().keyPressed(k);
        step(1);
    }

    // Presses a menu item the way a finger would, at its centre on screen.
    void press(const std::shared_ptr<eng::Node>& item) {
        ASSERT_TRUE(item);
        ASSERT_TRUE(item->getParent());
        eng::Rect box = item->getBoundingBox();
        tap(item->getParent()->convertToWorldSpace(eng::Vec2(box.getMidX(), box.getMidY())));
    }

    int callCount(const std::string& json) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), json));
    }
    bool called(const std::string& json) const { return callCount(json) > 0; }
    // Index of the first call equal to json at or after `from`, or -1.
    int callIndex(const std::string& json, size_t from = 0) const {
        for (size_t i = from; i < calls.size(); ++i)
            if (calls[i] == json) return static_cast<int>(i);
        return -1;
    }

    std::vector<int> passCounts() const {
        std::vector<int> out;
        for (auto& l : game()->lines) out.push_back(l.passCount);
        return out;
    }

    std::vector<std::string> calls;
    TempDir maps;
    LogCapture logs;
};

}  // namespace bwtest
