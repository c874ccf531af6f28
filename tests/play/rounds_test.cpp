// Rounds and stages: the banner between rounds, the stage result and its records, the next stage, challenge scoring.
#include <rapidjson/document.h>

#include <set>

#include "play/play_fixture.h"

namespace bwtest {
namespace {

class RoundsTest : public PlayTest {
protected:
    // Clears the two-pin board on screen (start at pin 1, the answer's start).
    void clearTwoPin() { tapPath({1, 0}); }
    rapidjson::Document saved() {
        rapidjson::Document d;
        d.Parse(readText(writable.path + "playerInfomation.json").c_str());
        return d;
    }
};

TEST_F(RoundsTest, EnteringAStageOrAChallengeIsReported) {
    writeBoard(7, 1, twoPinBoard());
    start(7);
    EXPECT_TRUE(called("[\"sendAll\",31,\"STAGE\"]"));
    EXPECT_TRUE(called("[\"sendIntStringInt\",32,\"StageEnter\",7]"));
    EXPECT_FALSE(called("[\"sendAll\",31,\"MINI\"]"));
    EXPECT_EQ(GameManager::getInstance()->sceneCode, 1002);
    calls.clear();
    start(7, kChallenge);
    EXPECT_TRUE(called("[\"sendAll\",31,\"MINI\"]"));
    EXPECT_TRUE(called("[\"sendIntStringInt\",32,\"MinigameEnter\",1]"));
    for (auto& c : calls) EXPECT_EQ(c.find("StageEnter"), std::string::npos) << c;
}

TEST_F(RoundsTest, ThreeRoundsThenTheResult) {
    for (int r = 1; r <= 3; ++r) writeBoard(12, r, twoPinBoard());
    auto* g = start(12);
    auto& hud = UIManager::getInstance()->inGame;
    EXPECT_EQ(g->maxRound, 3);
    auto* p = PlayerInfo::getInstance();
    p->challengeStageNumber = 12;

    clearTwoPin();
    EXPECT_EQ(g->popupState, GameScene::kPopupCleared);
    seconds(1.9);
    EXPECT_EQ(g->roundNumber, 1);
    seconds(0.2);
    // The banner, over a dimmed board, for 1.5 s.
    auto banner = hud.nextRoundBanner.lock();
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->getCurrentAnimation(), "8.round");
    EXPECT_EQ(hud.dimmer.lock()->getOpacity(), 200);
    // It carries the coming round's number in digit pictures.
    auto mark = hud.nextRoundMark.lock();
    ASSERT_TRUE(mark);
    ASSERT_EQ(mark->getChildrenCount(), 1u);
    auto digit = std::dynamic_pointer_cast<eng::Sprite>(mark->getChildren()[0]);
    ASSERT_TRUE(digit && digit->getTexture());
    EXPECT_EQ(digit->getTexture()->getPath(), "number/ingame_stage_num2.webp");
    seconds(1.5);
    EXPECT_FALSE(banner->isRunning());
    EXPECT_FALSE(mark->getParent());
    EXPECT_EQ(g->roundNumber, 2);
    EXPECT_EQ(g->playState, 0);
    EXPECT_EQ(hud.dimmer.lock()->getOpacity(), 0);
    EXPECT_EQ(hud.roundNumber.glyphs().size(), 3u);

    // A hint bought in round 2 is reported with the result.
    p->gold = 1000;
    g->hintBtn(nullptr);
    seconds(5);
    clearTwoPin();
    seconds(3.6);
    ASSERT_EQ(g->roundNumber, 3);
    EXPECT_FALSE(called("[\"sendIntStringInt\",32,\"StageResult\",12]"));
    clearTwoPin();
    seconds(2.1);

    EXPECT_EQ(g->popupState, GameScene::kPopupResult);
    EXPECT_FALSE(g->inPlay);
    EXPECT_TRUE(hud.resultPopUp->isRunning());
    EXPECT_FALSE(hud.nextRoundBanner.lock());
    int hints = callIndex("[\"sendThreeInt\",32,12,1]");
    int result = callIndex("[\"sendIntStringInt\",32,\"StageResult\",12]");
    ASSERT_GE(hints, 0);
    EXPECT_GT(result, hints);
    EXPECT_EQ(p->challengeStageNumber, 13);
    EXPECT_EQ(p->playCount, 1);
    EXPECT_EQ(saved()["challengeStageNumber"].GetInt(), 13);
    EXPECT_EQ(hud.resultStage.glyphs().size(), 2u);
    EXPECT_EQ(hud.resultGoldLabel.lock()->getString(), std::to_string(p->gold));
}

TEST_F(RoundsTest, ATutorialOpenedByTheNextRoundKeepsTheBoardClosed) {
    writeBoard(14, 1, twoPinBoard());
    // Round 2 brings the first one-way line.
    writeBoard(14, 2, Board{{{200, 600}, {520, 600}}, {0, 1, 0, 0}, 0, {1}});
    auto* g = start(14);
    PlayerInfo::getInstance()->tutorial = {true, false, true};
    clearTwoPin();
    seconds(3.6);
    ASSERT_EQ(g->roundNumber, 2);
    EXPECT_EQ(g->popupState, GameScene::kPopupTutorial);
    EXPECT_EQ(g->playState, 2);
    EXPECT_EQ(UIManager::getInstance()->inGame.dimmer.lock()->getOpacity(), 200);
    tapPin(0);
    EXPECT_EQ(g->strokeStartPin, -999);
    key(eng::KeyCode::BACK);
    EXPECT_EQ(g->playState, 0);
    EXPECT_EQ(UIManager::getInstance()->inGame.dimmer.lock()->getOpacity(), 0);
    tapPath({0, 1});
    EXPECT_EQ(g->popupState, GameScene::kPopupCleared);
}

TEST_F(RoundsTest, NextStageButtonMovesOnOrStaysWhenThereIsNone) {
    writeBoard(20, 1, twoPinBoard());
    writeBoard(21, 1, triangleBoard());
    auto* g = start(20);
    clearTwoPin();
    seconds(2.1);
    auto& hud = UIManager::getInstance()->inGame;
    ASSERT_TRUE(hud.resultPopUp->isRunning());
    g->hintCount = 3;
    press(hud.nextBtn.lock());
    EXPECT_EQ(g->stageNumber, 21);
    EXPECT_EQ(GameManager::getInstance()->stageNumber, 21);
    EXPECT_EQ(g->pins.size(), 3u);
    EXPECT_EQ(g->hintCount, 0);
    EXPECT_EQ(g->playState, 0);
    EXPECT_TRUE(g->inPlay);
    EXPECT_FALSE(hud.resultPopUp->isRunning());
    EXPECT_TRUE(called("[\"sendIntStringInt\",32,\"StageEnter\",21]"));

    // Stage 22 has no file: the popup stays and the scene keeps its board.
    tapPath({0, 1, 2, 0});
    seconds(2.1);
    ASSERT_TRUE(hud.resultPopUp->isRunning());
    logs.lines.clear();
    g->nextStageBtn(nullptr);
    EXPECT_TRUE(logs.has("<GameScene::nextStage>File Null"));
    EXPECT_TRUE(hud.resultPopUp->isRunning());
    EXPECT_EQ(g->stageNumber, 21);
}

TEST_F(RoundsTest, NextStageWaitsForTheReviewOrTheAdvertisement) {
    writeBoard(30, 1, twoPinBoard());
    writeBoard(31, 1, twoPinBoard());
    writeBoard(32, 1, twoPinBoard());
    auto* g = start(30);
    auto* p = PlayerInfo::getInstance();
    auto& hud = UIManager::getInstance()->inGame;

    // Five plays with a review owed: the review question first, then the next stage.
    clearTwoPin();
    seconds(2.1);
    p->playCount = 5;
    p->review = 1;
    g->nextStageBtn(nullptr);
    EXPECT_EQ(g->popupState, GameScene::kPopupReview);
    EXPECT_TRUE(hud.reviewPopUp->isRunning());
    EXPECT_FALSE(hud.resultPopUp->isRunning());
    EXPECT_EQ(p->review, 0);
    EXPECT_EQ(p->playCount, 0);
    g->closeReviewPopUpBtn(nullptr);
    EXPECT_EQ(g->stageNumber, 31);
    EXPECT_EQ(g->afterAdAction, -999);

    // Three plays and no review owed: an interstitial, and the next stage 0.4 s later.
    clearTwoPin();
    seconds(2.1);
    p->playCount = 3;
    calls.clear();
    g->nextStageBtn(nullptr);
    EXPECT_TRUE(called("[\"sendInt\",12]"));
    EXPECT_EQ(g->stageNumber, 31);
    seconds(0.3);
    EXPECT_EQ(g->stageNumber, 31);
    seconds(0.15);
    EXPECT_EQ(g->stageNumber, 32);
    EXPECT_EQ(p->playCount, 0);
}

TEST_F(RoundsTest, ChallengeScoreGoldAndClock) {
    for (int s = 1; s <= 100; ++s) writeBoard(s, 1, twoPinBoard());
    auto* g = start(15, kChallenge);
    auto* gm = GameManager::getInstance();
    auto bar = UIManager::getInstance()->inGame.timerBar.lock();
    ASSERT_TRUE(bar);

    seconds(3.05);
    EXPECT_EQ(g->miniTime, 3);
    EXPECT_NEAR(bar->getTextureRect().size.width, 490 - 5.4444447f * 3, 1e-3);
    clearTwoPin();
    seconds(2.05);
    // The clear gives six seconds back (not below 0), then the new board counts its first second.
    EXPECT_EQ(g->miniScore, 1);
    EXPECT_EQ(g->miniGold, 0);
    EXPECT_EQ(g->miniTime, 1);
    EXPECT_GE(g->stageNumber, 10);
    EXPECT_LE(g->stageNumber, 30);
    EXPECT_NE(g->stageNumber, 15);
    EXPECT_EQ(gm->stageNumber, 15);
    EXPECT_EQ(g->playState, 0);
    EXPECT_EQ(UIManager::getInstance()->inGame.score.glyphs().size(), 1u);

    clearTwoPin();
    seconds(2.05);
    EXPECT_EQ(g->miniScore, 2);
    EXPECT_EQ(g->miniGold, 1);
    EXPECT_EQ(g->miniTime, 1);

    // Far above the clamp the amount shows: six seconds back, then the new board's first second.
    g->miniTime = 40;
    clearTwoPin();
    seconds(2.05);
    EXPECT_EQ(g->miniTime, 35);

    // Gold per board grows with the score: the twelfth clear brings two.
    g->miniScore = 11;
    g->miniGold = 10;
    clearTwoPin();
    seconds(2.05);
    EXPECT_EQ(g->miniGold, 12);

    // From a score of 20 the boards come from stages 101 to 999.
    g->miniScore = 19;
    clearTwoPin();
    seconds(2.05);
    EXPECT_GE(g->stageNumber, 101);
    EXPECT_LE(g->stageNumber, 999);
    // No file there: the cleared board stays and the clock stays stopped.
    EXPECT_EQ(g->playState, 1);
    int used = g->miniTime;
    seconds(3);
    EXPECT_EQ(g->miniTime, used);
}

TEST_F(RoundsTest, ChallengeDrawsAnyRoundOfATenthStage) {
    // Every stage has two rounds here; only a board drawn on a tenth stage may be its second.
    for (int s = 10; s <= 30; ++s) {
        writeBoard(s, 1, twoPinBoard());
        writeBoard(s, 2, twoPinBoard());
    }
    auto* g = start(15, kChallenge);
    std::set<int> tenthRounds, otherRounds;
    for (int draw = 0; draw < 200 && tenthRounds.size() < 2; ++draw) {
        g->miniScore = 0;  // keep drawing from stages 10 to 30
        g->endRound(0);
        (g->stageNumber % 10 == 0 ? tenthRounds : otherRounds).insert(g->roundNumber);
        seconds(1.0);  // the draw is seeded by the clock's second
    }
    EXPECT_EQ(tenthRounds, (std::set<int>{1, 2}));
    EXPECT_EQ(otherRounds, std::set<int>{1});
}

TEST_F(RoundsTest, ChallengeRunOutContinueAndGiveUp) {
    writeBoard(15, 1, twoPinBoard());
    auto* g = start(15, kChallenge);
    auto* p = PlayerInfo::getInstance();
    auto& hud = UIManager::getInstance()->inGame;
    auto bar = hud.timerBar.lock();
    p->gold = 1000;
    p->bestScore = 0;

    seconds(89.5);
    EXPECT_FALSE(hud.goOnPopUp->isRunning());
    seconds(0.55);
    EXPECT_EQ(g->miniTime, 90);
    EXPECT_EQ(g->popupState, GameScene::kPopupGoOn);
    EXPECT_FALSE(g->inPlay);
    EXPECT_TRUE(hud.goOnPopUp->isRunning());
    EXPECT_EQ(bar->getTextureRect().size.width, 0.0f);
    EXPECT_EQ(hud.goOnGold.glyphs().size(), 3u);
    // The board is closed while the popup is up; the clock does not count on.
    tapPin(1);
    EXPECT_EQ(g->strokeStartPin, -999);

    press(hud.goOnMenu.lock()->getChildren()[0]);
    EXPECT_EQ(p->gold, 900);
    EXPECT_EQ(g->goOnCount, 1);
    EXPECT_EQ(g->miniTime, 29);
    EXPECT_TRUE(g->inPlay);
    EXPECT_EQ(g->playState, 0);
    EXPECT_FALSE(hud.goOnPopUp->isRunning());
    // The bar is redrawn only by the next tick.
    EXPECT_EQ(bar->getTextureRect().size.width, 0.0f);
    seconds(1.0);
    EXPECT_EQ(g->miniTime, 30);
    EXPECT_NEAR(bar->getTextureRect().size.width, 490 - 5.4444447f * 30, 1e-3);
    seconds(59.0);
    EXPECT_FALSE(hud.goOnPopUp->isRunning());
    seconds(1.0);
    EXPECT_TRUE(hud.goOnPopUp->isRunning());

    // Prices rise to 1000 and stop there.
    g->goOnMiniBtn(nullptr, true);
    EXPECT_EQ(p->gold, 700);
    g->miniEnd();
    g->goOnCount = 8;
    p->gold = 2500;
    g->goOnMiniBtn(nullptr, true);
    EXPECT_EQ(p->gold, 1500);
    EXPECT_EQ(g->goOnCount, 8);
    g->miniEnd();
    g->goOnMiniBtn(nullptr, true);
    EXPECT_EQ(p->gold, 500);

    // Not enough for the next one: the shop opens over the go-on popup.
    g->miniEnd();
    calls.clear();
    g->goOnMiniBtn(nullptr, true);
    EXPECT_EQ(p->gold, 500);
    EXPECT_TRUE(hud.shopPopUp->isRunning());
    EXPECT_TRUE(hud.goOnPopUp->isRunning());
    EXPECT_EQ(g->playState, 2);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].rfind("[\"sendAll\",29,", 0), 0u) << calls[0];
    g->miniTime = 50;
    seconds(3);
    EXPECT_EQ(g->miniTime, 50);
    g->cashBtn(nullptr, 999);
    EXPECT_FALSE(hud.shopPopUp->isRunning());
    EXPECT_EQ(g->playState, 1);

    // Give up after two hints and a continue bought in the run.
    g->hintCount = 2;
    g->goOnCount = 1;
    g->miniScore = 4;
    g->miniGold = 3;
    calls.clear();
    g->goOnMiniBtn(nullptr, false);
    EXPECT_EQ(g->popupState, GameScene::kPopupResult);
    EXPECT_TRUE(hud.resultPopUp->isRunning());
    EXPECT_FALSE(hud.goOnPopUp->isRunning());
    EXPECT_EQ(p->bestScore, 4);
    EXPECT_EQ(p->gold, 503);
    EXPECT_TRUE(called("[\"sendIntStringInt\",32,\"minihintuse\",2]"));
    EXPECT_TRUE(called("[\"sendIntStringInt\",32,\"minicontinue\",1]"));
    EXPECT_EQ(hud.resultScore.glyphs().size(), 1u);
    EXPECT_EQ(hud.resultGold.glyphs().size(), 1u);
    EXPECT_EQ(hud.resultScore.glyphs()[0]->getColor(), eng::Color3B(93, 55, 51));
}

TEST_F(RoundsTest, ARunWithoutAClearStoresNothing) {
    writeBoard(15, 1, twoPinBoard());
    auto* g = start(15, kChallenge);
    auto* p = PlayerInfo::getInstance();
    p->gold = 1000;
    p->bestScore = 0;
    seconds(90.05);
    ASSERT_EQ(g->popupState, GameScene::kPopupGoOn);
    calls.clear();
    // The back key gives up like the close button, without the run's analytics.
    g->hintCount = 1;
    key(eng::KeyCode::BACK);
    EXPECT_EQ(g->popupState, GameScene::kPopupResult);
    EXPECT_EQ(p->bestScore, 0);
    EXPECT_EQ(p->gold, 1000);
    for (auto& c : calls) EXPECT_EQ(c.find("minihintuse"), std::string::npos) << c;
}

}  // namespace
}  // namespace bwtest
