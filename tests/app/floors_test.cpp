// The floors as the program connects them: received bridge messages reach the record, and what the
// record tells the screens reaches the interface manager and the sound player.
#include "game/board/SoundManager.h"
#include "game/platform/Adapter.h"
#include "game/ui/UIManager.h"
#include "support/wired_player_test.h"

namespace bwtest {
namespace {

using Floors = WiredPlayerTest;

TEST_F(Floors, ReceivedMessagesReachTheRecord) {
    PlayerInfo* p = playerFrom(saveDocument(3, 100));
    Adapter* a = Adapter::getInstance();

    // The steps share one record, so the expected gold runs on from 100: code 14 adds 30, code 17
    // with index 0 adds 300, and code 5 adds the 70 in its text, giving 500.
    a->receive(15);
    EXPECT_TRUE(p->rewardAdReady);
    a->receive(14);
    EXPECT_EQ(p->gold, 130);
    a->receive(19);
    EXPECT_TRUE(p->signIn);
    a->receive(20);
    EXPECT_FALSE(p->signIn);
    a->receive(17, 0);
    EXPECT_EQ(p->gold, 430);
    a->receive(5, "70");
    EXPECT_EQ(p->gold, 500);
    a->receive(16, "p0|p1|p2|p3|p4|p5");
    EXPECT_EQ(p->pids[5], "p5");
    // The document carries a version one above the record's, and its 42 gold replaces the 500
    // instead of adding to it.
    a->receive(27, saveDocument(p->saveVersion + 1, 42).c_str());
    EXPECT_EQ(p->gold, 42);
    p->stageClearNumber = 0;
    a->callBackAchievement(p->achievements[8].id.c_str());
    EXPECT_TRUE(p->achievements[8].done);

    // Everything else, and known codes in other forms, is ignored.
    const std::string before = p->toDocument();
    const auto pidsBefore = p->pids;
    // Code 15 set this flag earlier; clearing it lets the last check catch a malformed 15 that
    // still gets through.
    p->rewardAdReady = false;
    // Codes 14, 15, 19 and 20 are left out because they act in this bare form.
    for (int code : {0, 1, 5, 13, 16, 17, 21, 26, 27, 29, -1, 1000}) a->receive(code);
    for (int v : {6, -1, 100, INT32_MIN}) a->receive(17, v);
    for (int code : {5, 14, 15, 16, 19, 20, 27, 28}) a->receive(code, 3);
    for (int code : {14, 15, 17, 19, 20, 28, 0}) a->receive(code, "3");
    a->receive(5, static_cast<const char*>(nullptr));
    a->receive(16, static_cast<const char*>(nullptr));
    a->receive(27, static_cast<const char*>(nullptr));
    a->callBackAchievement(nullptr);
    EXPECT_EQ(p->toDocument(), before);
    EXPECT_EQ(p->pids, pidsBefore);
    EXPECT_FALSE(p->rewardAdReady);
    // The message is evaluated only when the check fails, so front() never runs on an empty list.
    EXPECT_TRUE(calls.empty()) << calls.front();
}

TEST_F(Floors, TheRecordsNewsReachesTheScreensAndTheSoundPlayer) {
    PlayerInfo* p = playerFrom(saveDocument(1, 100));
    // The text is planted here so the call expected below shows that the refusal took its words
    // from the interface manager.
    UIManager::getInstance()->texts[UIManager::kTextNotEnoughGold] = "Gold runs short";
    EXPECT_FALSE(p->outGold(1000));
    EXPECT_EQ(calls, std::vector<std::string>{R"(["sendAll",29,"Gold runs short"])"});

    p->purchaseGold(0);
    EXPECT_EQ(effectsPlayed().size(), 1u) << "the coin sound";

    p->setBgm(true);
    EXPECT_TRUE(SoundManager::getInstance()->isMusicPlaying());
    p->setBgm(false);
    EXPECT_FALSE(SoundManager::getInstance()->isMusicPlaying());
}

}  // namespace
}  // namespace bwtest
