// Main-menu test set-up: fresh singletons, a recording bridge, the menu on screen, touch and lookup helpers.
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
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/PlatformCall.h"
#include "engine/ScrollView.h"
#include "game/board/GameManager.h"
#include "game/board/SoundManager.h"
#include "game/board/SpriteManager.h"
#include "game/menu/MainScene.h"
#include "game/player/PlayerInfo.h"
#include "game/ui/UIManager.h"
#include "player/player_fixture.h"
#include "support/game_test.h"

namespace bwtest {

// 2023-11-14 12:00 UTC, day 317 of its year.
constexpr double kNoonDay317 = 1699963200.0;
constexpr double kDaySeconds = 86400.0;

// A two-pin board as round 1 of the stage, under root/data.
inline void writeTestMap(const std::string& root, int stage) {
    std::filesystem::create_directories(root + "data");
    writeText(root + "data/map_stage" + std::to_string(stage) + ".json",
              "{\"stageNumber\":" + std::to_string(stage) +
                  ",\"pinNumber\":2,\"lineNumber\":2,\"startPin\":0,\"pinPoints\":[200,600,520,600],"
                  "\"map\":[0,2,2,0],\"answer\":[1,0],\"lineDirPos\":[1,0,5]}");
}
constexpr int kMapStages = 60;

class MenuTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        setenv("TZ", "UTC", 1);
        tzset();
        eng::Clock::setVirtual(kNoonDay317);
        eng::setPlatformChannel(recordingBridge(calls));
        // Small boards for the stages the tests open, ahead of the built resources.
        for (int stage = 1; stage <= kMapStages; ++stage) {
            writeTestMap(maps.path, stage);
        }
        eng::FileUtils::getInstance().setSearchRoots({maps.path, BW_TEST_RESOURCE_DIR});
    }

    // A player whose last visit was today, so no daily gift covers the menu.
    PlayerInfo* player(int challengeStage = 1) {
        PlayerInfo* p = PlayerInfo::getInstance();
        p->challengeStageNumber = challengeStage;
        p->lastContactDay = today();
        p->Effect = true;
        return p;
    }
    static int today() {
        std::time_t now = eng::Clock::nowSeconds();
        std::tm local{};
        localtime_r(&now, &local);
        return local.tm_yday;
    }

    // Builds the main menu as the running scene and lets it enter.
    std::shared_ptr<MainScene> showMenu() {
        show(MainScene::createScene());
        return UIManager::getInstance()->getMainScene<MainScene>();
    }

    void drag(eng::Vec2 from, eng::Vec2 to, int moves = 20) { GameTest::drag(from, to, moves); }
    void back() {
        eng::EventDispatcher::getInstance().keyPressed(eng::KeyCode::BACK);
        step(1);
    }

    // The centre of a node on screen.
    static eng::Vec2 centre(const std::shared_ptr<eng::Node>& n) {
        eng::Rect box = n->getBoundingBox();
        eng::Vec2 mid(box.getMidX(), box.getMidY());
        return n->getParent() ? n->getParent()->convertToWorldSpace(mid) : mid;
    }
    static std::shared_ptr<eng::MenuItemSprite> item(const std::shared_ptr<eng::Node>& menu, size_t i) {
        if (!menu || i >= menu->getChildren().size()) return nullptr;
        return std::dynamic_pointer_cast<eng::MenuItemSprite>(menu->getChildren()[i]);
    }
    // Main screen buttons in menu order.
    enum MainItem : size_t { kExit, kGold, kShop, kChallenge, kGameService, kRewardAd, kShare, kMore, kOptions };
    std::shared_ptr<eng::MenuItemSprite> mainItem(MainItem i) { return item(ui()->mainMenu.lock(), i); }
    // The menu among a node's children.
    static std::shared_ptr<eng::Menu> menuIn(const std::shared_ptr<eng::Node>& n) {
        if (!n) return nullptr;
        for (auto& c : n->getChildren())
            if (auto m = std::dynamic_pointer_cast<eng::Menu>(c)) return m;
        return nullptr;
    }
    std::shared_ptr<eng::Menu> optionMenu() { return menuIn(ui()->optionSlide.lock()); }

    static UIManager* ui() { return UIManager::getInstance(); }
    static bool attached(const std::shared_ptr<eng::Node>& n) { return n && n->getParent() != nullptr; }
    static std::shared_ptr<eng::Texture> textureOf(const std::shared_ptr<eng::Node>& n) {
        auto s = std::dynamic_pointer_cast<eng::Sprite>(n);
        return s ? s->getTexture() : nullptr;
    }
    static std::shared_ptr<eng::Texture> picture(const std::string& path) {
        return eng::TextureCache::getInstance().addImage(path);
    }
    static std::string langPicture(const std::string& base) {
        return GameManager::getInstance()->getFileLangugeName(0, base);
    }

    bool sent(const std::string& call) const { return std::count(calls.begin(), calls.end(), call) > 0; }
    int sentCount(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    int buttonSounds() {
        int n = 0;
        auto* rec = dynamic_cast<eng::RecordingAudioBackend*>(eng::AudioEngine::getInstance().getBackend());
        if (rec) {
            for (auto& e : rec->events)
                if (e.kind == "effect" && e.path.find("sound_3.wav") != std::string::npos) ++n;
        }
        return n;
    }

    TempDir maps;
    std::vector<std::string> calls;
    LogCapture logs;
};

}  // namespace bwtest
