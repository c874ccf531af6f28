// Pause, the questions and the back key row by row, the review-or-advertisement gate, leaving for the menu.
#include "play/play_fixture.h"

namespace bwtest {
namespace {

// Both stages have a first round only, so a single clear leads to the result popup without a round
// banner. The tests drive the scene by touches, keys or direct calls to button handlers, then read
// its states, the popups and the recorded bridge calls.
class MenusTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        writeBoard(12, 1, twoPinBoard());
        writeBoard(13, 1, twoPinBoard());
    }
    PlayHud& hud() { return UIManager::getInstance()->playHud(); }
    PlayPopups& popups() { return UIManager::getInstance()->playPopups(); }
    bool open(const std::shared_ptr<eng::Node>& popup) { return popup && popup->isRunning(); }
    // The scene on screen is no longer the play scene.
    bool leftForMenu() { return GameManager::getInstance()->sceneCode == 1001 && !game(); }
    // The stroke starts at pin 1, the board's start pin, and one pass to pin 0 completes it. The
    // result popup follows about two seconds after the clear, hence the wait of 2.1. A failed
    // assertion here ends this helper, not the calling test.
    void clearStage() {
        tapPath({1, 0});
        seconds(2.1);
        ASSERT_TRUE(open(popups().resultPopUp()));
    }
};

// Challenge mode is used for its clock. It reads 2 after 2.05 seconds, stays there through five
// seconds of pause, and reads 3 one second after resuming; a clock that ran on would read 8. The
// extra 0.05 keeps the checks clear of the exact tick.
TEST_F(MenusTest, BackKeyPausesAndResumesWithoutCountingTheClock) {
    auto* g = start(12, kChallenge);
    seconds(2.05);
    ASSERT_EQ(g->miniTime, 2);
    key(eng::KeyCode::BACK);
    EXPECT_EQ(g->playState, 1);
    EXPECT_EQ(g->popupState, GameScene::kPopupPaused);
    EXPECT_TRUE(open(popups().pausePopUp()));
    EXPECT_TRUE(called("[\"sendInt\",10]"));
    seconds(5);
    EXPECT_EQ(g->miniTime, 2);
    key(eng::KeyCode::BACK);
    EXPECT_EQ(g->playState, 0);
    EXPECT_FALSE(open(popups().pausePopUp()));
    seconds(1.0);
    EXPECT_EQ(g->miniTime, 3);
    // Backspace asks the game manager, which pauses the scene on screen.
    key(eng::KeyCode::BACKSPACE);
    EXPECT_TRUE(open(popups().pausePopUp()));
}

// playState follows the layers: 0 for the open board, 1 under the pause popup, 2 while a question
// has taken that popup's place. The back key steps from the question to the pause popup, not
// straight to the board.
TEST_F(MenusTest, QuestionsGoBackToThePausePopup) {
    auto* g = start(12);
    g->pauseBtn(nullptr);
    g->mainPopUpBtn(nullptr);
    EXPECT_TRUE(open(popups().exitPopUp()));
    EXPECT_FALSE(open(popups().pausePopUp()));
    EXPECT_EQ(g->popupState, GameScene::kPopupExit);
    EXPECT_EQ(g->playState, 2);
    key(eng::KeyCode::BACK);
    EXPECT_FALSE(open(popups().exitPopUp()));
    EXPECT_TRUE(open(popups().pausePopUp()));
    EXPECT_EQ(g->popupState, 0);
    EXPECT_EQ(g->playState, 1);
    // The dimmer stays: the question closed and the pause popup opened again.
    EXPECT_EQ(hud().dimmer()->getOpacity(), 200);

    g->retryPopUpBtn(nullptr);
    EXPECT_TRUE(open(popups().retryPopUp()));
    EXPECT_EQ(g->popupState, GameScene::kPopupRetry);
    key(eng::KeyCode::BACK);
    EXPECT_TRUE(open(popups().pausePopUp()));
    EXPECT_EQ(g->playState, 1);
    // Buttons of the pause popup act only while paused.
    g->resumeBtn(nullptr);
    EXPECT_EQ(g->playState, 0);
    // The handler is called directly, so this checks its own test of playState, not whether the
    // hidden button can be reached.
    g->mainPopUpBtn(nullptr);
    EXPECT_FALSE(open(popups().exitPopUp()));
}

TEST_F(MenusTest, BackKeyIsIgnoredOnAClearedBoard) {
    auto* g = start(12);
    tapPath({1, 0});
    // The board stays in this state for about two seconds before the result popup opens. The key
    // has to arrive in that gap, so no wait may come before it.
    ASSERT_EQ(g->popupState, GameScene::kPopupCleared);
    key(eng::KeyCode::BACK);
    EXPECT_FALSE(open(popups().pausePopUp()));
    EXPECT_EQ(g->popupState, GameScene::kPopupCleared);
}

TEST_F(MenusTest, BackKeyOnTheResultLeavesAndRemembersTheStageRow) {
    start(12);
    clearStage();
    // Emptied so that the row logged below can only come from leaving. Stage 12 gives row 3, and
    // the stage list is left at y -320.
    logs.lines.clear();
    key(eng::KeyCode::BACK);
    step(2);
    EXPECT_TRUE(logs.has("ceil = 3"));
    EXPECT_FLOAT_EQ(UIManager::getInstance()->mainScreen().stageListPosition().y, -320.0f);
    EXPECT_TRUE(leftForMenu());
}

TEST_F(MenusTest, RetryQuestionYesStartsTheStageAgain) {
    auto* g = start(12);
    // Begins a stroke, so that the -999 in the new scene shows the stroke was dropped.
    tapPin(1);
    g->pauseBtn(nullptr);
    g->retryPopUpBtn(nullptr);
    std::shared_ptr<eng::Node> yes;
    // The yes button is the last item of the popup's menu. If no menu is found, yes stays null and
    // press reports the failure.
    for (auto& child : popups().retryPopUp()->getChildren())
        if (std::dynamic_pointer_cast<eng::Menu>(child)) yes = child->getChildren().back();
    press(yes);
    step(2);
    auto* fresh = game();
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, g);
    EXPECT_EQ(fresh->stageNumber, 12);
    EXPECT_EQ(fresh->strokeStartPin, -999);
    EXPECT_EQ(fresh->playState, 0);
}

TEST_F(MenusTest, MainMenuButtonBehindTheAdvertisementOrTheReview) {
    auto* g = start(12);
    auto* p = PlayerInfo::getInstance();
    clearStage();
    // Set after clearStage, because start zeroes both fields and reaching the result counts a
    // play. Three plays with no review owed ask for an advertisement, and the scene leaves between
    // 0.3 and 0.5 seconds later.
    p->playCount = 3;
    p->review = 0;
    calls.clear();
    g->menuBtn(nullptr);
    EXPECT_TRUE(called("[\"sendInt\",12]"));
    seconds(0.3);
    EXPECT_EQ(game(), g);
    seconds(0.2);
    EXPECT_TRUE(leftForMenu());

    // Five plays with a review owed: the review question comes first, either answer leaves.
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        g = start(12);
        clearStage();
        p->playCount = 5;
        // Starting from 2 keeps the answers apart: closing the question lowers the count to 1,
        // while going to the review clears it to 0.
        p->review = 2;
        calls.clear();
        g->menuBtn(nullptr);
        EXPECT_EQ(g->popupState, GameScene::kPopupReview);
        EXPECT_TRUE(open(popups().reviewPopUp()));
        EXPECT_FALSE(open(popups().resultPopUp()));
        EXPECT_FALSE(called("[\"sendInt\",12]"));
        if (yes) {
            g->gotoReviewBtn(nullptr);
            EXPECT_TRUE(called("[\"sendInt\",18]"));
            EXPECT_EQ(p->review, 0);
        } else {
            g->closeReviewPopUpBtn(nullptr);
            EXPECT_EQ(p->review, 1);
        }
        step(2);
        EXPECT_TRUE(leftForMenu());
    }
}

TEST_F(MenusTest, LeavingMidStageReportsTheHintsBought) {
    auto* g = start(12);
    PlayerInfo::getInstance()->gold = 1000;
    g->hintBtn(nullptr);
    seconds(2);
    g->pauseBtn(nullptr);
    g->mainPopUpBtn(nullptr);
    logs.lines.clear();
    // The message carries the stage, 12, and the one hint bought. With a play count of 0 there is
    // no advertisement to wait for, so two frames are enough to leave.
    g->menuBtn(nullptr);
    EXPECT_TRUE(called("[\"sendThreeInt\",32,12,1]"));
    EXPECT_TRUE(logs.has("pauseFBEvent_STAGEHINT"));
    step(2);
    EXPECT_TRUE(leftForMenu());
}

TEST_F(MenusTest, ShopOverTheResultHoldsItsButtons) {
    auto* g = start(12);
    clearStage();
    auto result = popups().resultMenu();
    // The result popup's last menu item is its gold button.
    press(result->getChildren().back());
    EXPECT_TRUE(open(popups().shopPopUp()));
    EXPECT_TRUE(open(popups().resultPopUp()));
    EXPECT_EQ(g->playState, 2);
    EXPECT_EQ(popups().shopPopUp()->getLocalZOrder(), 8);

    // A product button asks the store for that pack.
    g->cashBtn(nullptr, 3);
    EXPECT_TRUE(called("[\"sendTwoInt\",17,3]"));

    // The main-menu button does nothing while the shop lies over it.
    auto mainBtn = result->getChildren().front();
    // The result popup is still in the scene, so the touch does land on its button; playState 2
    // holds it back. The same press and the same two frames leave for the menu once the shop is
    // closed.
    press(mainBtn);
    step(2);
    EXPECT_EQ(game(), g);

    key(eng::KeyCode::BACK);
    EXPECT_FALSE(open(popups().shopPopUp()));
    EXPECT_EQ(g->playState, 1);
    press(mainBtn);
    step(2);
    EXPECT_TRUE(leftForMenu());
}

TEST_F(MenusTest, MusicAndEffectSwitches) {
    auto* g = start(12);
    auto* p = PlayerInfo::getInstance();
    // Set after start, which switches music off. The first press must therefore turn it off and
    // show the off picture; the second restores both.
    p->Bgm = true;
    g->pauseBtn(nullptr);
    auto bgm = popups().bgmBtn();
    ASSERT_TRUE(bgm);
    press(bgm);
    EXPECT_FALSE(p->Bgm);
    EXPECT_EQ(bgm->getNormalImage(), popups().bgmOffPicture());
    press(bgm);
    EXPECT_TRUE(p->Bgm);
    EXPECT_EQ(bgm->getNormalImage(), popups().bgmOnPicture());

    auto effect = popups().effectBtn();
    p->Effect = true;
    g->effectBtn(nullptr);
    EXPECT_FALSE(p->Effect);
    EXPECT_EQ(effect->getNormalImage(), popups().effectOffPicture());
}

TEST_F(MenusTest, RewardButtonOnlyWhenAnAdvertisementIsReady) {
    auto* g = start(12);
    auto* p = PlayerInfo::getInstance();
    // Must be set before the result popup opens, since the button gets its grey colour then.
    p->rewardAdReady = false;
    clearStage();
    auto reward = popups().rewardBtn();
    EXPECT_EQ(reward->getColor(), eng::Color3B::GRAY);
    logs.lines.clear();
    g->rewardBtn(nullptr);
    EXPECT_TRUE(logs.has("NOPE REWARD ADMOB - IN GAME"));
    EXPECT_FALSE(called("[\"sendInt\",13]"));

    p->rewardAdReady = true;
    UIManager::getInstance()->inGameRewardBtnOn();
    g->rewardBtn(nullptr);
    EXPECT_TRUE(called("[\"sendInt\",13]"));
    // One request uses up the advertisement: the flag drops and the button turns grey and
    // disabled, so it cannot be pressed again for the same one.
    EXPECT_FALSE(p->rewardAdReady);
    EXPECT_EQ(reward->getColor(), eng::Color3B::GRAY);
    EXPECT_FALSE(reward->isEnabled());
}

TEST_F(MenusTest, ChallengeRetryDrawsAFreshRunFromTheFirstTenStages) {
    // The draw is random, so each stage it may pick needs a board. Starting from 12, outside that
    // range, shows that a new stage was drawn.
    for (int s = 1; s <= 10; ++s) writeBoard(s, 1, twoPinBoard());
    auto* g = start(12, kChallenge);
    g->miniScore = 3;
    g->retry();
    step(2);
    auto* fresh = game();
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, g);
    EXPECT_GE(fresh->stageNumber, 1);
    EXPECT_LE(fresh->stageNumber, 10);
    EXPECT_EQ(fresh->miniScore, 0);
    EXPECT_EQ(fresh->gameMode, kChallenge);
}

}  // namespace
}  // namespace bwtest
