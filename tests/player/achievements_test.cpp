// Achievement slots, leaderboard reports with the clamp, and the sign-in gate on every report.
#include <algorithm>

#include "game/player/GameServiceIds.h"
#include "player_fixture.h"

namespace bwtest {
namespace {

using Achievements = PlayerTest;

std::string id(size_t slot) { return std::string(game_service::kAchievementIds[slot]); }
const std::string kStageBoard(game_service::kStageLeaderboardId);
const std::string kChallengeBoard(game_service::kChallengeLeaderboardId);

TEST_F(Achievements, TableOfSlots) {
    PlayerInfo* p = PlayerInfo::getInstance();
    const int goals[] = {5, 50, 500, 1000};
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(p->achievements[i].id, id(i));
        EXPECT_EQ(p->achievements[i].isStep, i < 4);
        EXPECT_EQ(p->stepAchievement(id(i)), i < 4);
        if (i < 4) {
            EXPECT_EQ(p->achievements[i].goal, goals[i]);
        }
    }
    EXPECT_FALSE(p->stepAchievement("unknown"));
    EXPECT_FALSE(p->checkAchievement("unknown"));
}

TEST_F(Achievements, ClearingStageFiveWhileSignedIn) {
    PlayerInfo* p = playerFrom(saveDocument(1, 0));
    p->signIn = true;
    p->challengeStageNumber = 5;
    p->achievements[2].done = true;
    EXPECT_TRUE(p->setChallengeStageNumber(6));
    EXPECT_EQ(p->stageClearNumber, 1);
    EXPECT_EQ(savedDocument()["challengeStageNumber"].GetInt(), 6);
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "[\"sendIntStringInt\",25,\"" + kStageBoard + "\",5]",
                         "[\"sendIntStringInt\",24,\"" + id(0) + "\",5]",
                         "[\"sendIntStringInt\",24,\"" + id(1) + "\",5]",
                         "[\"sendIntStringInt\",24,\"" + id(3) + "\",5]",
                     }));

    // Replaying a cleared stage: nothing changes, the steps go out again.
    calls.clear();
    int64_t version = p->saveVersion;
    EXPECT_FALSE(p->setChallengeStageNumber(6));
    EXPECT_EQ(p->saveVersion, version);
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], "[\"sendIntStringInt\",24,\"" + id(0) + "\",5]");
}

TEST_F(Achievements, SignedOutNothingIsReported) {
    PlayerInfo* p = playerFrom(saveDocument(1, 0));
    p->signIn = false;
    EXPECT_TRUE(p->setChallengeStageNumber(2));
    p->updateLeaderBoards(kStageBoard, 4);
    p->updateStepAchievement();
    p->updateAchievement(id(8));
    p->setBestScore(100);
    EXPECT_TRUE(calls.empty());
}

TEST_F(Achievements, LeaderboardsClampAndKnowOnlyTheirTwoIds) {
    PlayerInfo* p = PlayerInfo::getInstance();
    p->signIn = true;
    p->updateLeaderBoards(kChallengeBoard, 1000000);
    EXPECT_EQ(calls, std::vector<std::string>{"[\"sendIntStringInt\",25,\"" + kChallengeBoard + "\",993399]"});
    auto clamp = std::find(logs.lines.begin(), logs.lines.end(), " ReaderBoardsScore >993399");
    auto sent = std::find(logs.lines.begin(), logs.lines.end(), "updateReaderBoards : " + kChallengeBoard);
    ASSERT_NE(clamp, logs.lines.end());
    EXPECT_LT(clamp, sent);

    calls.clear();
    p->updateLeaderBoards(kChallengeBoard, 993399);
    p->updateLeaderBoards(kChallengeBoard.substr(0, 17), 1);
    p->updateLeaderBoards(kChallengeBoard + "x", 1);
    p->updateLeaderBoards(id(0), 1);
    EXPECT_EQ(calls, std::vector<std::string>{"[\"sendIntStringInt\",25,\"" + kChallengeBoard + "\",993399]"});

    calls.clear();
    EXPECT_TRUE(p->setBestScore(p->bestScore + 10));
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].find(kChallengeBoard), std::string::npos);
}

TEST_F(Achievements, UnlockCallbackForAStepSlotWaitsForItsGoal) {
    PlayerInfo* p = playerFrom(saveDocument(1, 0));
    p->stageClearNumber = 49;
    p->setAchievement(id(1).c_str());
    EXPECT_FALSE(p->checkAchievement(id(1)));
    EXPECT_TRUE(logs.has("setAchievement:: achiID != achievementsID"));
    EXPECT_FALSE(logs.has("SAVE :: SAVE"));

    p->stageClearNumber = 50;
    p->setAchievement(id(1).c_str());
    EXPECT_TRUE(p->checkAchievement(id(1)));
    EXPECT_TRUE(savedDocument()["achiCheck"][1].IsTrue());

    logs.lines.clear();
    for (const char* bad : {"", "BWGS_ACHIEVEMENT_1", "bwgs_achievement_", "bwgs_achievement_10"}) {
        p->setAchievement(bad);
    }
    p->setAchievement(nullptr);
    EXPECT_EQ(logs.count("setAchievement:: achiID != achievementsID"), 5);
    EXPECT_FALSE(logs.has("SAVE :: SAVE"));
}

TEST_F(Achievements, PlainSlotsUnlockOnceAndStepSlotsOnlyByCount) {
    PlayerInfo* p = playerFrom(saveDocument(1, 0));
    p->signIn = true;
    p->updateAchievement(id(8));
    p->updateAchievement(id(0));  // step slot: never unlocked directly
    p->updateAchievement("bwgs_achievement_X");
    EXPECT_EQ(calls, (std::vector<std::string>{"[\"sendAll\",23,\"" + id(8) + "\"]",
                                               "[\"sendAll\",23,\"bwgs_achievement_X\"]"}));

    p->setAchievement(id(8).c_str());
    EXPECT_TRUE(savedDocument()["achiCheck"][8].IsTrue());
    calls.clear();
    p->updateAchievement(id(8));
    EXPECT_TRUE(calls.empty());

    // Done step slots drop out of the step reports.
    p->stageClearNumber = 5;
    p->setAchievement(id(0).c_str());
    p->updateStepAchievement();
    EXPECT_EQ(calls.size(), 3u);
    for (const auto& c : calls) EXPECT_EQ(c.find(id(0)), std::string::npos) << c;
}

}  // namespace
}  // namespace bwtest
