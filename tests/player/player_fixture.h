// Player-record test set-up: a fresh record, a recording bridge, screens that only take note of what
// the record tells them, captured log lines, file helpers.
#pragma once
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "game/player/PlayerInfo.h"
#include "game/player/PlayerScreens.h"
#include "support/recording_bridge.h"
#include "support/test_env.h"

namespace bwtest {

// What the record told the screens.
struct ScreensHeard {
    int goldLabelChanges = 0;
    std::vector<int> rewardPopups;
    int purchases = 0;
    int restores = 0;
    std::vector<bool> music;
    std::vector<bool> signInButtons;  // the sign-in state being left
};

class PlayerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::setLogToStderr(false);
        PlayerInfo::releaseInstance();
        eng::setPlatformChannel(recordingBridge(calls));
        setPlayerScreens(listeningScreens());
        savePath = writable.path + "playerInfomation.json";
    }
    void TearDown() override {
        PlayerInfo::releaseInstance();
        setPlayerScreens({});
        eng::setPlatformChannel(nullptr);
        EngineTest::TearDown();
    }
    PlayerScreens listeningScreens() {
        PlayerScreens s;
        s.notEnoughGoldText = [] { return std::string("Not enough gold"); };
        s.goldLabelChanged = [this] { ++heard.goldLabelChanges; };
        s.rewardPopupOpened = [this](int amount) { heard.rewardPopups.push_back(amount); };
        s.goldPurchased = [this] { ++heard.purchases; };
        s.recordRestored = [this] { ++heard.restores; };
        s.musicSwitched = [this](bool on) { heard.music.push_back(on); };
        s.signInButtonChanged = [this](bool was) { heard.signInButtons.push_back(was); };
        return s;
    }
    // A record loaded from this save document.
    PlayerInfo* playerFrom(const std::string& document) {
        writeText(savePath, document);
        PlayerInfo::releaseInstance();
        return PlayerInfo::getInstance();
    }
    rapidjson::Document savedDocument() {
        rapidjson::Document d;
        d.Parse(readText(savePath).c_str());
        return d;
    }

    std::vector<std::string> calls;
    ScreensHeard heard;
    LogCapture logs;
    std::string savePath;
};

// A complete save document with the given version and gold, the rest plain.
inline std::string saveDocument(long long version, long long gold) {
    return "{\"saveVersion\":" + std::to_string(version) + ",\"gold\":" + std::to_string(gold) +
           ",\"bestScore\":0,\"name\":\"\",\"challengeStageNumber\":1,\"lastContactDay\":0,\"lastContactYear\":0,"
           "\"Bgm\":false,\"Effect\":true,\"review\":0,\"signIn\":false,\"uuid\":\"ABCDEF01-2345-1678-9ABC-"
           "0123456789AB\",\"stageClearNumber\":0,\"achiCheck\":[false,false,false,false,false,false,false,false,"
           "false],\"tutorial\":[false,false,false]}";
}

}  // namespace bwtest
