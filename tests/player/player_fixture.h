// Player-record test set-up: fresh singletons, a recording bridge, captured log lines, file helpers.
#pragma once
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/DesktopPlatform.h"
#include "engine/Audio.h"
#include "engine/PlatformCall.h"
#include "game/app/Floors.h"
#include "game/board/SoundManager.h"
#include "game/player/PlayerInfo.h"
#include "game/ui/UIManager.h"
#include "support/test_env.h"

namespace bwtest {

// The bridge class with the five send forms and the queries, every call recorded as a JSON array.
inline std::shared_ptr<eng::TablePlatformChannel> recordingBridge(std::vector<std::string>& calls,
                                                                  const std::string& lang = "en") {
    auto table = std::make_shared<eng::TablePlatformChannel>();
    const char* cls = "com/quovana/utils/JNIManager";
    auto none = [](const eng::PlatformArgs&) { return eng::PlatformValue{}; };
    for (auto [m, s] : std::vector<std::pair<const char*, const char*>>{{"sendInt", "(I)V"},
                                                                        {"sendAll", "(ILjava/lang/String;)V"},
                                                                        {"sendTwoInt", "(II)V"},
                                                                        {"sendThreeInt", "(III)V"},
                                                                        {"sendIntStringInt", "(ILjava/lang/String;I)V"},
                                                                        {"ump_consentRequest", "()V"},
                                                                        {"ump_showPrivacyOptions", "()V"}}) {
        table->registerMethod(cls, m, s, none);
    }
    table->registerMethod(cls, "getLanguge", "()Ljava/lang/String;",
                          [lang](const eng::PlatformArgs&) { return eng::PlatformValue{lang}; });
    table->setObserver(
        [&calls](const std::string& m, const eng::PlatformArgs& a) { calls.push_back(platformCallJson(m, a)); });
    return table;
}

class PlayerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::setLogToStderr(false);
        eng::AudioEngine::getInstance().setBackend(std::make_unique<eng::RecordingAudioBackend>());
        PlayerInfo::releaseInstance();
        UIManager::releaseInstance();
        SoundManager::releaseInstance();
        eng::setPlatformChannel(recordingBridge(calls));
        app::connectFloors();
        savePath = writable.path + "playerInfomation.json";
    }
    void TearDown() override {
        PlayerInfo::releaseInstance();
        UIManager::releaseInstance();
        SoundManager::releaseInstance();
        eng::setPlatformChannel(nullptr);
        EngineTest::TearDown();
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
    std::vector<std::string> effectsPlayed() {
        std::vector<std::string> out;
        auto* rec = dynamic_cast<eng::RecordingAudioBackend*>(eng::AudioEngine::getInstance().getBackend());
        if (rec) {
            for (auto& e : rec->events)
                if (e.kind == "effect") out.push_back(e.path);
        }
        return out;
    }

    std::vector<std::string> calls;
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
