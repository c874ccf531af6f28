// The player's record: progress, gold, settings, achievements, and its save file.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/platform/BridgeMessage.h"

struct AchievementSlot {
    std::string id;
    bool done = false;
    bool isStep = false;
    int32_t goal = 0;
};

class PlayerInfo {
public:
    // The save file's name in the writable directory.
    static constexpr const char* kSaveFileName = "playerInfomation.json";
    // A record is about 1 KB; a save file larger than this is not read.
    static constexpr size_t kMaxSaveBytes = size_t{1} << 20;
    // Unreadable saves are kept beside the save as NAME.corrupt-1, -2, ...; only the last few stay.
    static constexpr const char* kSetAsideSuffix = ".corrupt-";
    static constexpr size_t kSetAsideKept = 5;
    // The first-start record among the resources.
    static constexpr const char* kDefaultRecord = "data/playerInfomation.json";
    // Gold of each pack on sale.
    static constexpr std::array<int32_t, kGoldPackCount> kPackGold = {300, 500, 1100, 3600, 6500, 15000};
    static constexpr int32_t kRewardedAdGold = 30;
    static constexpr int32_t kMaxLeaderboardScore = 993399;
    // The texts the record holds (name, uuid) are cut to this many bytes, at a character boundary,
    // so the largest record stays far below kMaxSaveBytes and what is saved always loads again.
    static constexpr size_t kMaxRecordTextBytes = 255;
    // The store's price texts: six fields of at most this many characters in all; more is cut.
    static constexpr size_t kMaxPriceTextChars = 255;

    static PlayerInfo* getInstance();
    static void releaseInstance();

    void load();
    // A restore document from the platform side; adopted only when newer.
    void load(const char* document);
    void save();

    const char* getUUID();
    void createUUID();

    bool setBestScore(int score);
    bool setLastContactDay(int day);
    bool setLastContactYear(int year);
    void setBgm(bool on);
    void setEffect(bool on);
    void setSignIn(bool on);
    bool setReviewCount(int n);
    void reviewCountReset();

    bool outGold(int amount);
    void addGold(int amount);
    void addGold(const char* amount);
    void purchaseGold(int pack);
    void receiveAdmobReward();
    void setRewardAdMob();
    void setPids(const char* texts);

    bool setChallengeStageNumber(int n);
    void updateLeaderBoards(const std::string& id, int score);
    void updateStepAchievement();
    void updateAchievement(const std::string& id);
    void setAchievement(const char* id);
    bool checkAchievement(const std::string& id) const;
    bool stepAchievement(const std::string& id) const;

    // The save document of the current record (what save() writes, without bumping the version).
    std::string toDocument() const;

    int32_t gold = 1000;
    int32_t bestScore = 0;
    std::string name;
    bool Bgm = false;
    bool Effect = false;
    bool signIn = false;
    int32_t challengeStageNumber = 1;
    int32_t lastContactDay = 0;
    int32_t lastContactYear = 0;
    std::array<int32_t, 9> hintGold = {200, 300, 300, 500, 500, 800, 800, 1200, 1200};
    std::array<int32_t, 9> goOnGold = {100, 200, 300, 400, 500, 600, 700, 800, 1000};
    std::array<std::string, 6> pids;
    int32_t playCount = 0;
    int32_t review = 0;
    // The last 12 characters of uuid once getUUID has filled it.
    std::string shortUuid;
    bool rewardAdReady = false;
    int64_t saveVersion = 0;
    int32_t stageClearNumber = 0;
    std::array<bool, 3> tutorial = {false, false, false};
    std::array<AchievementSlot, 9> achievements;
    bool saveFileFound = true;
    std::string uuid;

private:
    PlayerInfo();
    std::string savePath() const;
    void refreshGoldLabel();

    // The save file on disk did not parse at the last load; it is moved aside before it is replaced.
    bool unreadableSaveOnDisk = false;
};
