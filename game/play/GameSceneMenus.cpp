// Pausing, the popups' buttons, the review prompt and interstitial before leaving, and the keys.
#include <cmath>

#include "engine/Director.h"
#include "engine/Log.h"
#include "game/board/GameManager.h"
#include "game/board/SceneFlow.h"
#include "game/board/SoundManager.h"
#include "game/platform/Adapter.h"
#include "game/play/GameScene.h"
#include "game/player/PlayerInfo.h"
#include "game/ui/UIManager.h"

namespace {
constexpr float kInterstitialWait = 0.4f;
// Shop button types 0 to 5 are purchases; opening and closing the shop use separate codes.
constexpr int kProducts = 6;

void click() { SoundManager::getInstance()->onEffect(SoundManager::kClickEffect); }

// The buttons of the result or go-on popup under the one that opened over it.
void holdPopupMenu(int popupState, bool held) {
    auto* ui = UIManager::getInstance();
    // Other popup states match neither test, so the call then does nothing.
    if (popupState == GameScene::kPopupResult) ui->holdResultMenu(held);
    if (popupState == GameScene::kPopupGoOn) ui->holdGoOnMenu(held);
}

void showResumeMenu(int popupState) { holdPopupMenu(popupState, false); }

void holdPopupMenu(int popupState) { holdPopupMenu(popupState, true); }
}  // namespace

// Stops line actions, the layer and the hint icon together. It does not touch playState, so
// callers set that themselves, and thawBoard must undo all three parts.
void GameScene::freezeBoard() {
    for (auto& l : lines) l.pauseAction();
    eng::Layer::pause();
    UIManager::getInstance()->holdHintIcon(true);
}

void GameScene::thawBoard() {
    for (auto& l : lines) l.resumeAction();
    eng::Layer::resume();
    UIManager::getInstance()->holdHintIcon(false);
}

// inPlay stays true here, which is how the Back key recognises a paused round that can be resumed
// rather than a finished one.
void GameScene::pauseGame() {
    if (playState != kPlaying) return;
    freezeBoard();
    popupState = kPopupPaused;
    playState = kStopped;
}

// Works from kStopped only. A shop closed over the board is in kPopupOpen, so closeShopOverBoard
// thaws the board itself instead of calling this.
void GameScene::resumeGame() {
    if (playState != kStopped) return;
    thawBoard();
    popupState = kPopupNone;
    playState = kPlaying;
}

void GameScene::pause() {
    if (playState != kPlaying) return;
    stopTouching();
    GameManager::getInstance()->showAdmob(false, true);
    UIManager::getInstance()->openInGamePausePopUp();
    // Has to come after the guard has passed with kPlaying still set; pauseGame makes the same
    // test and then leaves that state.
    pauseGame();
}

void GameScene::resume() {
    if (playState != kStopped) return;
    GameManager::getInstance()->showAdmob(true, false);
    UIManager::getInstance()->closeInGamePausePopUp();
    resumeGame();
}

void GameScene::pauseBtn(eng::Node*) {
    if (playState != kPlaying) return;
    click();
    stopTouching();
    GameManager::getInstance()->showAdmob(false, true);
    UIManager::getInstance()->openInGamePausePopUp();
    pauseGame();
}

void GameScene::resumeBtn(eng::Node*) {
    if (playState != kStopped) return;
    click();
    GameManager::getInstance()->showAdmob(true, false);
    UIManager::getInstance()->closeInGamePausePopUp();
    resumeGame();
}

// The board stays frozen while the question replaces the pause popup. The pair kPopupOpen and
// kPopupRetry lets the Back key return to the pause popup.
void GameScene::retryPopUpBtn(eng::Node*) {
    if (playState != kStopped) return;
    click();
    auto* ui = UIManager::getInstance();
    ui->closeInGamePausePopUp();
    ui->openInGameRetryPopUp();
    popupState = kPopupRetry;
    playState = kPopupOpen;
}

void GameScene::closeRetryPopUpBtn(eng::Node*) {
    click();
    auto* ui = UIManager::getInstance();
    ui->closeInGameRetryPopUp();
    ui->openInGamePausePopUp();
    // kPopupNone instead of kPopupPaused does no harm to resuming: resume looks at playState, and
    // the Back key excludes only kPopupCleared.
    popupState = kPopupNone;
    playState = kStopped;
}

// Same exchange as retryPopUpBtn, with kPopupExit marking which question is open.
void GameScene::mainPopUpBtn(eng::Node*) {
    if (playState != kStopped) return;
    click();
    auto* ui = UIManager::getInstance();
    ui->closeInGamePausePopUp();
    ui->openInGameExitPopUp();
    popupState = kPopupExit;
    playState = kPopupOpen;
}

void GameScene::closeMainPopUpBtn(eng::Node*) {
    auto* ui = UIManager::getInstance();
    ui->closeInGameExitPopUp();
    ui->openInGamePausePopUp();
    popupState = kPopupNone;
    playState = kStopped;
    click();
}

// Returns true when a review prompt or an interstitial comes first. The caller must then stop,
// because the action is stored in afterAdAction and run later by afterReviewOrAd. False means
// nothing was deferred and the caller carries on.
bool GameScene::reviewOrAdGate(int action, bool allowReview) {
    auto* player = PlayerInfo::getInstance();
    // The order matters: setReviewCount is called only once the count has reached 5. If it returns
    // false, the interstitial test below still applies.
    if (allowReview && player->playCount >= 5 && player->setReviewCount(1)) {
        auto* ui = UIManager::getInstance();
        playState = kStopped;
        ui->closeInGameResultPopUp();
        ui->openInGameReviewPopUp();
        // Both thresholds share this counter, so a prompt also pushes back the next interstitial.
        player->playCount = 0;
        afterAdAction = action;
        popupState = kPopupReview;
        return true;
    }
    // With a count of 3 and review at 0 the interstitial is sent; with a count of 2, or any other
    // review value, the action goes ahead at once.
    if (player->playCount >= 3 && player->review == 0) {
        Adapter::getInstance()->send(SHOW_INTERSTITIAL);
        player->playCount = 0;
        afterAdAction = action;
        // On the input node: the scene's own schedules may be paused under a question popup.
        inputNode->scheduleOnce([this](float dt) { adMobWaitTime(dt); }, kInterstitialWait, "adMobWaitTime");
        return true;
    }
    return false;
}

void GameScene::setStageListPosition() { UIManager::getInstance()->rememberStageRow(stageNumber); }

void GameScene::gotoMainMenu() {
    // The row is stored before the scene is replaced, and only stage mode has one to remember.
    if (gameMode == kStageMode) setStageListPosition();
    eng::Director::getInstance().replaceScene(flow::makeScene(flow::SceneId::MainMenu));
}

void GameScene::retryBtn(eng::Node*) {
    click();
    GameManager::getInstance()->showAdmob(true, false);
    if (!reviewOrAdGate(kAfterRetry, true)) retry();
}

void GameScene::menuBtn(eng::Node*) {
    click();
    GameManager::getInstance()->showAdmob(false, false);
    UIManager::getInstance()->endStageEffectOff();
    if (reviewOrAdGate(kAfterMenu, true)) return;
    // endRound clears inPlay and reports hint use for a finished stage itself, so this report
    // covers a round left midway.
    if (inPlay && hintCount != 0) {
        Adapter::getInstance()->send(LOG_EVENT, stageNumber, hintCount);
        eng::log("pauseFBEvent_STAGEHINT");
    }
    gotoMainMenu();
}

// The Back key's way out of the result popup. It does not offer the review prompt, and a challenge
// skips the gate altogether.
void GameScene::menu() {
    GameManager::getInstance()->showAdmob(false, false);
    UIManager::getInstance()->endStageEffectOff();
    if (gameMode != kChallengeMode && reviewOrAdGate(kAfterMenu, false)) return;
    gotoMainMenu();
}

void GameScene::retry() {
    auto* gm = GameManager::getInstance();
    if (gameMode == kStageMode) {
        eng::Director::getInstance().replaceScene(GameScene::createScene());
    } else if (gameMode == kChallengeMode) {
        // The upper bound is exclusive, as the high + 1 in endRound shows, so a new challenge
        // starts on a stage from 1 to 10.
        gm->stageNumber = gm->getRandomNumber(1, 11);
        eng::Director::getInstance().replaceScene(GameScene::createScene());
    }
}

void GameScene::afterReviewOrAd() {
    int action = afterAdAction;
    // Cleared before the action runs, so a second call finds kNone and does nothing.
    afterAdAction = kNone;
    if (action == kAfterMenu) {
        gotoMainMenu();
    } else if (action == kAfterRetry) {
        retry();
    } else if (action == kAfterNextStage) {
        nextStage();
    }
}

// The short delay moves the deferred action on; no reply from the adapter is awaited here.
void GameScene::adMobWaitTime(float) { afterReviewOrAd(); }

void GameScene::bgmBtn(eng::Node*) {
    if (playState != kStopped) return;
    click();
    auto* player = PlayerInfo::getInstance();
    auto* ui = UIManager::getInstance();
    if (player->Bgm) {
        // The UI call named on goes with switching the music off, and the off call with switching
        // it on; effectBtn pairs them the same way.
        ui->onInGameBgm();
        player->setBgm(false);
    } else {
        ui->offInGameBgm();
        player->setBgm(true);
    }
}

void GameScene::effectBtn(eng::Node*) {
    if (playState != kStopped) return;
    auto* player = PlayerInfo::getInstance();
    auto* ui = UIManager::getInstance();
    if (player->Effect) {
        ui->onInGameEffect();
        player->setEffect(false);
    } else {
        ui->offInGameEffect();
        player->setEffect(true);
    }
    // Clicks after the switch, unlike bgmBtn, so the sound is requested under the new setting.
    click();
}

void GameScene::shareBtn(eng::Node*) {
    click();
    Adapter::getInstance()->send(SHARE_GAME);
}

void GameScene::rewardBtn(eng::Node*) {
    click();
    auto* player = PlayerInfo::getInstance();
    auto* ui = UIManager::getInstance();
    // Both conditions are cleared once an ad is requested, so a second tap only logs until they
    // are set again.
    if (player->rewardAdReady && ui->isInGameRewardBtnOn()) {
        Adapter::getInstance()->send(SHOW_REWARDED_AD);
        player->rewardAdReady = false;
        ui->inGameRewardBtnOff();
    } else {
        eng::log("NOPE REWARD ADMOB - IN GAME");
    }
}

void GameScene::closeShopOverBoard() {
    auto* ui = UIManager::getInstance();
    ui->offInGamePopUpBG();
    playState = kPlaying;
    thawBoard();
}

// popupState still names the popup that was under the shop, and that is what picks the menu to
// release.
void GameScene::closeShopOverPopup() {
    playState = kStopped;
    showResumeMenu(popupState);
}

// inPlay decides what lies beneath the shop: a live board when true, the result or go-on popup
// when false. Opening and closing must use the same test, or the wrong layer would be released.
void GameScene::cashBtn(eng::Node*, int type) {
    click();
    auto* ui = UIManager::getInstance();
    auto* gm = GameManager::getInstance();
    if (type >= 0 && type < kProducts) {
        Adapter::getInstance()->send(PURCHASE_GOLD, type);
    } else if (type == UIManager::kShopClose) {
        gm->showAdmob(true, false);
        ui->closeInGameShopPopUp();
        if (inPlay) {
            closeShopOverBoard();
        } else {
            closeShopOverPopup();
        }
    } else if (type == UIManager::kShopOpen) {
        eng::log("OPENINGAMESHOPPOP_SHOP");
        gm->showAdmob(false, false);
        ui->openInGameShopPopUp();
        if (inPlay) {
            ui->onInGamePopUpBG(true);
        } else {
            holdPopupMenu(popupState);
        }
        // Set for both cases, because the Back key treats kPopupOpen as something to close before
        // anything else.
        playState = kPopupOpen;
    }
}

void GameScene::gotoReviewBtn(eng::Node*) {
    click();
    Adapter::getInstance()->send(OPEN_REVIEW);
    UIManager::getInstance()->closeInGameReviewPopUp();
    PlayerInfo::getInstance()->reviewCountReset();
    afterReviewOrAd();
}

// Declining the review still carries out the retry, menu or next-stage action that the prompt held
// up.
void GameScene::closeReviewPopUpBtn(eng::Node*) {
    click();
    UIManager::getInstance()->closeInGameReviewPopUp();
    afterReviewOrAd();
}

// Opens the board that nextRound leaves closed while popupState is kPopupTutorial, and starts the
// arrows.
void GameScene::tutorialBtn(eng::Node*) {
    UIManager::getInstance()->closeTutorialPopUp();
    startArrows();
    playState = kPlaying;
    popupState = kPopupNone;
}

void GameScene::gbBtn(eng::Node*) {}

void GameScene::onKeyReleased(eng::KeyCode) {}

// Back undoes the topmost layer: first an open shop, tutorial or question, then a stopped state,
// and finally a live board, which it pauses. playState picks the layer, and inPlay with popupState
// pick the case within it.
void GameScene::onKeyPressed(eng::KeyCode key) {
    if (key == eng::KeyCode::BACKSPACE) {
        GameManager::getInstance()->pauseGame();
        return;
    }
    if (key != eng::KeyCode::BACK) return;
    auto* ui = UIManager::getInstance();

    if (playState == kPopupOpen) {
        // With the run over, an open popup here is the shop above the result or go-on popup.
        if (!inPlay) {
            ui->closeInGameShopPopUp();
            closeShopOverPopup();
        } else if (popupState == kPopupTutorial) {
            tutorialBtn(nullptr);
        } else if (popupState == kPopupRetry) {
            ui->closeInGameRetryPopUp();
            ui->openInGamePausePopUp();
            popupState = kPopupNone;
            playState = kStopped;
        } else if (popupState == kPopupExit) {
            ui->closeInGameExitPopUp();
            ui->openInGamePausePopUp();
            popupState = kPopupNone;
            playState = kStopped;
        } else {
            // No question or tutorial is marked, so this is the shop above a live board.
            GameManager::getInstance()->showAdmob(true, false);
            ui->closeInGameShopPopUp();
            closeShopOverBoard();
        }
        return;
    }
    if (playState == kStopped) {
        if (inPlay) {
            // After a clear, endRound is still pending; resuming now would reopen a finished
            // board.
            if (popupState != kPopupCleared) resume();
        } else if (popupState == kPopupResult) {
            menu();
        } else if (popupState == kPopupReview) {
            ui->closeInGameReviewPopUp();
            afterReviewOrAd();
        } else if (popupState == kPopupGoOn) {
            giveUpRun(false);
        }
        return;
    }
    if (playState == kPlaying && inPlay && popupState != kPopupCleared) pause();
}
