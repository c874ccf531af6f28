// A cleared board and what follows: the next round behind the banner, the stage result, the next stage.
#include <cmath>

#include "engine/Log.h"
#include "game/board/GameManager.h"
#include "game/board/SoundManager.h"
#include "game/platform/Adapter.h"
#include "game/play/GameScene.h"
#include "game/player/PlayerInfo.h"
#include "game/puzzle/level_gen.h"
#include "game/ui/UIManager.h"

namespace {
// Used in stage mode only; a challenge waits for whatever roundEndDelay already holds.
constexpr float kRoundEndDelay = 2.0f;
constexpr float kRoundBannerSeconds = 1.5f;
constexpr float kInterstitialWait = 0.4f;
constexpr int kTimeBackPerClear = 6;

// Stages a challenge draws from once the score has reached a band; both ends included.
struct DrawBand {
    int minScore;
    int low;
    int high;
};
// Scanned from the top and the first match wins, so the scores must stay in descending order. A
// score of 12 misses 20, meets 10 and draws from stages 60 to 100.
constexpr DrawBand kDrawBands[] = {{20, 101, 999}, {10, 60, 100}, {5, 30, 60}, {0, 10, 30}};

// Achievement slots reported at these challenge scores.
struct ScoreAchievement {
    int score;
    size_t slot;
};
constexpr ScoreAchievement kScoreAchievements[] = {{5, 4}, {10, 5}, {20, 6}, {30, 7}};
}  // namespace

// Closes the finished board and schedules endRound. kStopped makes passTo and the touch handlers
// refuse input meanwhile, and kPopupCleared stops the Back key from resuming.
void GameScene::mapClear() {
    popupState = kPopupCleared;
    round.stroke.finish();
    sync();
    playState = kStopped;

    auto* ui = UIManager::getInstance();
    ui->offHintIcon();
    ui->stopHintIcon();
    // A walk still scheduled would otherwise keep stepping over the finished board.
    unschedule("hintAction");

    // The wait before the next board costs no clock time; nextStage schedules the clock again.
    if (gameMode == kChallengeMode) unschedule("miniGameModeTimer");
    if (gameMode == kStageMode) roundEndDelay = kRoundEndDelay;
    scheduleOnce([this](float dt) { endRound(dt); }, roundEndDelay, "endRound");

    auto layer = self();
    for (auto& p : pins) p.endAnim(layer);
    SoundManager::getInstance()->onEffect(SoundManager::kClearEffect);
}

// A challenge goes straight on to a newly drawn board. Stage mode shows the banner while rounds
// remain, and the result popup after the last one.
void GameScene::endRound(float) {
    auto* gm = GameManager::getInstance();
    auto* ui = UIManager::getInstance();
    auto* player = PlayerInfo::getInstance();

    if (gameMode == kChallengeMode) {
        miniTime -= kTimeBackPerClear;
        // Uses the score before this clear is counted, and truncation drops the fraction. With
        // miniScore 15 and miniGold 20 it gives 1.4 + 1 + 20 = 22.4, so 22 is kept.
        float earned = static_cast<float>(miniScore - 1) * 0.1f + 1.0f + static_cast<float>(miniGold);
        miniGold = static_cast<int32_t>(std::trunc(earned));
        miniScore += 1;
        ui->setScore(miniScore);
        // Clears made early would take the clock below its start: 3 elapsed ticks minus 6 gives
        // -3, which becomes 0.
        if (miniTime < 0) miniTime = 0;

        int low = 10, high = 30;
        for (const auto& band : kDrawBands) {
            if (miniScore >= band.minScore) {
                low = band.low;
                high = band.high;
                break;
            }
        }
        int stage = gm->getRandomNumber(low, high + 1, stageNumber);
        int round = 1;
        // Stages divisible by ten, such as 60, may start on any of their rounds; other stages use
        // round 1.
        if (stage % 10 == 0) round = gm->getRandomNumber(1, gm->getMaxRound(stage) + 1);
        roundNumber = round;
        // Both numbers must be set before nextStage, whose challenge branch loads them as they are
        // and does not advance them.
        stageNumber = stage;
        nextStage();
        return;
    }
    if (gameMode != kStageMode) return;

    if (roundNumber < maxRound) {
        ui->onInGamePopUpBG(true);
        ui->openNextRound();
        scheduleOnce([this](float dt) { roundWaitTime(dt); }, kRoundBannerSeconds, "roundWaitTime");
        return;
    }

    ui->endStageEffectOn();
    player->playCount += 1;
    player->setChallengeStageNumber(stageNumber + 1);
    ui->setResult(stageNumber);
    ui->changeInGameGoldLabel();
    ui->openInGameResultPopUp();
    SoundManager::getInstance()->onEffect(SoundManager::kResultEffect);
    // playState is still kStopped from mapClear, so with inPlay false the Back key now leads to
    // the menu.
    inPlay = false;
    popupState = kPopupResult;
    auto* bridge = Adapter::getInstance();
    if (hintCount != 0) bridge->send(LOG_EVENT, stageNumber, hintCount);
    bridge->send(LOG_EVENT, "StageResult", stageNumber);
}

void GameScene::roundWaitTime(float) {
    auto* ui = UIManager::getInstance();
    if (popupState != kPopupTutorial) ui->offInGamePopUpBG();
    ui->closeNextRound();
    nextRound();
}

// The old map is removed before the round number and stage info change, and the info is set before
// drawMap builds the new board.
void GameScene::nextRound() {
    if (gameMode != kStageMode) return;
    auto* ui = UIManager::getInstance();
    removeMap();
    roundNumber += 1;
    ui->setRound(roundNumber, maxRound);
    setStageInfo(stageNumber, roundNumber);
    drawMap();
    ui->offHintIcon();
    placeHintIcon();
    showHintPrice();
    // A tutorial opened by the new board keeps the board closed until it is dismissed.
    if (popupState != kPopupTutorial) playState = kPlaying;
}

// Stage mode advances by one stage and restarts at round 1. Challenge mode plays the stage and
// round endRound chose, then restarts the clock.
void GameScene::nextStage() {
    auto* gm = GameManager::getInstance();
    auto* ui = UIManager::getInstance();

    if (gameMode == kStageMode) {
        roundNumber = 1;
        stageNumber += 1;
        if (!gm->isFileExist(gm->getFileName(stageNumber, 1)) || stageNumber > puzzle::kStageCount) {
            eng::log("<GameScene::nextStage>File Null");
            return;
        }
        removeMap();
        gm->stageNumber = stageNumber;
        setStageInfo(stageNumber, 1);
        // Hint prices start over with each stage, while later rounds of a stage and later
        // challenge boards keep the count. It must precede showHintPrice.
        hintCount = 0;
        ui->closeInGameResultPopUp();
        drawMap();
        ui->offHintIcon();
        placeHintIcon();
        showHintPrice();
        maxRound = gm->getMaxRound(stageNumber);
        ui->setStage(stageNumber);
        ui->setRound(1, maxRound);
        Adapter::getInstance()->send(LOG_EVENT, "StageEnter", stageNumber);
        return;
    }
    if (gameMode != kChallengeMode) return;

    auto* player = PlayerInfo::getInstance();
    if (player->signIn) {
        for (const auto& a : kScoreAchievements) {
            // An exact match is enough because the score rises by one per clear and so cannot jump
            // over a listed value.
            if (miniScore == a.score) player->updateAchievement(player->achievements[a.slot].id);
        }
    }
    if (!gm->isFileExist(gm->getFileName(stageNumber, roundNumber))) return;
    removeMap();
    setStageInfo(stageNumber, roundNumber);
    drawMap();
    ui->offHintIcon();
    placeHintIcon();
    showHintPrice();
    // Redraws the bar at once with the time given back, instead of leaving the old width until the
    // first scheduled tick. It counts as a tick if play is already open.
    miniGameModeTimer(0.0f);
    schedule([this](float dt) { miniGameModeTimer(dt); }, 1.0f, "miniGameModeTimer");
}

void GameScene::nextStageBtn(eng::Node*) {
    auto* gm = GameManager::getInstance();
    auto* player = PlayerInfo::getInstance();
    auto* ui = UIManager::getInstance();
    SoundManager::getInstance()->onEffect(SoundManager::kClickEffect);
    // Checked first, so neither the prompt nor the interstitial uses up playCount when there is no
    // next stage to go to.
    if (!gm->isFileExist(gm->getFileName(stageNumber + 1, 1))) {
        eng::log("<GameScene::nextStage>File Null");
        return;
    }
    if (player->playCount >= 5 && player->setReviewCount(1)) {
        playState = kStopped;
        ui->closeInGameResultPopUp();
        ui->openInGameReviewPopUp();
        player->playCount = 0;
        afterAdAction = kAfterNextStage;
        popupState = kPopupReview;
        return;
    }
    // A challenge never waits for an interstitial here. In stage mode a playCount of 3 with review
    // at 0 falls through to it.
    if (gameMode == kChallengeMode || player->playCount < 3 || player->review != 0) {
        nextStage();
        return;
    }
    Adapter::getInstance()->send(SHOW_INTERSTITIAL);
    player->playCount = 0;
    afterAdAction = kAfterNextStage;
    inputNode->scheduleOnce([this](float dt) { adMobWaitTime(dt); }, kInterstitialWait, "adMobWaitTime");
}
