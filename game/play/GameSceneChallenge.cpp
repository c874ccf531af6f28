// The challenge run: its 90-second clock, the go-on popup with its paid continue, and the pay-out.
#include <algorithm>

#include "game/board/GameManager.h"
#include "game/board/SoundManager.h"
#include "game/platform/Adapter.h"
#include "game/play/GameScene.h"
#include "game/player/PlayerInfo.h"
#include "game/ui/UIManager.h"

namespace {
constexpr int kClockSeconds = 90;
constexpr float kFullBar = 490.0f;
// 490 divided by 90, so the bar empties as the clock runs out; at tick 45 it is 245 wide.
constexpr float kBarPerSecond = 5.4444447f;
// A continue leaves 61 ticks on the clock.
constexpr int kTimeAfterContinue = 29;
constexpr int kMaxPriceIndex = 8;
}  // namespace

// miniTime counts elapsed ticks upward, and only while playing; in other states the call just
// redraws the bar.
void GameScene::miniGameModeTimer(float) {
    if (gameMode != kChallengeMode) return;
    if (miniTime < kClockSeconds && playState == kPlaying) miniTime += 1;
    float w = kFullBar - kBarPerSecond * static_cast<float>(miniTime);
    UIManager::getInstance()->setTimerBar(w > 0 ? w : 0);
    if (miniTime >= kClockSeconds && playState == kPlaying) miniEnd();
}

// Clearing inPlay tells an ended run from a paused one, since both are kStopped. goOnMiniBtn and
// the Back key depend on that difference.
void GameScene::miniEnd() {
    stopTouching();
    playState = kStopped;
    inPlay = false;
    auto* player = PlayerInfo::getInstance();
    auto* ui = UIManager::getInstance();
    // The clamp matches the price that goOnMiniBtn will charge: a count of 0 shows entry 0, and
    // from 8 on it stays at entry 8.
    ui->setResultGoOnGold(player->goOnGold[static_cast<size_t>(std::clamp(goOnCount, 0, kMaxPriceIndex))]);
    ui->changeInGameGoldLabel();
    popupState = kPopupGoOn;
    ui->openInGameGoOnPopUp();
}

void GameScene::goOnMiniBtn(eng::Node*, bool continueRun) {
    if (inPlay || gameMode != kChallengeMode) return;
    auto* player = PlayerInfo::getInstance();
    auto* ui = UIManager::getInstance();
    if (continueRun) {
        if (goOnCount > kMaxPriceIndex) goOnCount = kMaxPriceIndex;
        if (player->outGold(player->goOnGold[static_cast<size_t>(std::max(goOnCount, 0))])) {
            // Raised only after payment, so a failed purchase keeps the same price for the next
            // try.
            if (goOnCount <= kMaxPriceIndex - 1) goOnCount += 1;
            miniTime = kTimeAfterContinue;
            ui->closeInGameGoOnPopUp();
            inPlay = true;
            // resumeGame acts only from kStopped, the state miniEnd left, and it also clears
            // popupState.
            resumeGame();
        } else {
            // popupState stays kPopupGoOn beneath the shop, so closing the shop returns to this
            // offer.
            GameManager::getInstance()->showAdmob(false, false);
            ui->openInGameShopPopUp();
            playState = kPopupOpen;
        }
    } else {
        giveUpRun(true);
    }
    SoundManager::getInstance()->onEffect(SoundManager::kClickEffect);
}

// Declining the offer passes true; the Back key passes false, which skips the two log events but
// still pays out the gold and records the score.
void GameScene::giveUpRun(bool withMessages) {
    auto* player = PlayerInfo::getInstance();
    auto* ui = UIManager::getInstance();
    ui->endStageEffectOn();
    ui->closeInGameGoOnPopUp();
    player->playCount += 1;
    bool best = player->setBestScore(miniScore);
    player->addGold(miniGold);
    ui->setResult(miniScore, miniGold, best);
    popupState = kPopupResult;
    ui->openInGameResultPopUp();
    SoundManager::getInstance()->onEffect(SoundManager::kResultEffect);
    if (!withMessages) return;
    auto* bridge = Adapter::getInstance();
    if (hintCount != 0) bridge->send(LOG_EVENT, "minihintuse", hintCount);
    if (goOnCount != 0) bridge->send(LOG_EVENT, "minicontinue", goOnCount);
}
