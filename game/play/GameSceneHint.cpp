// The bought hint (the stored answer walked by the hint icon), undo and reset.
#include <algorithm>

#include "engine/Log.h"
#include "game/board/GameManager.h"
#include "game/board/SoundManager.h"
#include "game/play/GameScene.h"
#include "game/player/PlayerInfo.h"
#include "game/ui/UIManager.h"

namespace {
constexpr float kHintTick = 0.75f;
constexpr int kStepsPerHint = 5;
constexpr size_t kHintAchievementSlot = 8;
}  // namespace

void GameScene::resetLinesMoveingCount() {
    if (playState != kPlaying) return;
    stroke.clear();
    showStroke();
}

void GameScene::removeLineStack() { lineStack.clear(); }

void GameScene::hintBtn(eng::Node*) {
    if (playState != kPlaying) return;
    SoundManager::getInstance()->onEffect(SoundManager::kClickEffect);
    // A press while the icon is still walking costs nothing.
    if (hintActive) return;
    stopTouching();

    auto* player = PlayerInfo::getInstance();
    auto* ui = UIManager::getInstance();
    auto& prices = player->hintGold;
    int price = prices[static_cast<size_t>(std::min<int>(hintCount, static_cast<int>(prices.size()) - 1))];

    // Unpaid: the board is frozen under the shop and playState becomes kPopupOpen;
    // closeShopOverBoard later thaws it. No hint field has changed yet.
    if (!player->outGold(price)) {
        freezeBoard();
        ui->changeInGameGoldLabel();
        eng::log("OPENINGAMESHOPPOP_HINT");
        ui->openInGameShopPopUp();
        GameManager::getInstance()->showAdmob(false, false);
        if (inPlay) ui->onInGamePopUpBG(true);
        playState = kPopupOpen;
        return;
    }

    SoundManager::getInstance()->onEffect(SoundManager::kHintPaidEffect);
    // Capped at the last price index, so with five prices it climbs from 0 to 4 and stays.
    hintCount = std::min(hintCount + 1, static_cast<int32_t>(prices.size()) - 1);
    if (player->signIn) player->updateAchievement(player->achievements[kHintAchievementSlot].id);
    showHintPrice();
    hintActive = true;
    // Counts the steps of this purchase, while hintRevealed runs on across purchases, so a second
    // hint goes on where the first ended.
    hintShowCount = 0;

    hideAllPinSelections();
    bool shown = stroke.showHint(hintRevealed);
    showStroke();
    if (hintRevealed >= 1) {
        if (!shown) return;
        changePinColor();
        changeLayer();
        // The steps already shown may finish the board by themselves.
        if (stroke.isClear()) {
            hideGuideLine();
            mapClear();
        }
    }
    if (hintRevealed < lineCount) {
        ui->onHintIcon();
        // Five ticks move the icon, 0.75 seconds apart; the sixth finds hintShowCount at 5 and
        // ends the walk.
        schedule([this](float dt) { hintAction(dt); }, kHintTick, "hintAction");
    }
}

void GameScene::hintAction(float) {
    auto* ui = UIManager::getInstance();
    // The size test must come before the lookup in answer, and isPin before the lookup in pins
    // below.
    bool more = hintShowCount < kStepsPerHint && hintActive && hintRevealed < lineCount &&
                hintRevealed < static_cast<int>(answer.size()) && isPin(answer[static_cast<size_t>(hintRevealed)]);
    if (more) {
        // answer leaves out the start pin: step 0 goes from hintStartPin to answer[0], step 5 from
        // answer[4] to answer[5].
        int from = hintRevealed == 0 ? hintStartPin : answer[static_cast<size_t>(hintRevealed - 1)];
        eng::Vec2 to = pins[static_cast<size_t>(answer[static_cast<size_t>(hintRevealed)])].position;
        if (isPin(from)) ui->addHintTrail(pins[static_cast<size_t>(from)].position, to);
        ui->actionHintIcon(to);
        hintShowCount += 1;
        hintRevealed += 1;
        return;
    }
    ui->offHintIcon();
    unschedule("hintAction");
    hintActive = false;
}

void GameScene::undoBtn(eng::Node*) {
    if (playState != kPlaying) return;
    SoundManager::getInstance()->onEffect(SoundManager::kClickEffect);
    stopTouching();
    stopDeadEndCue();

    // NoPass and Locked return early: the first redraws the stroke and drops the pin selections,
    // the second leaves the drawing as it is. Undone goes on to the full redraw.
    switch (stroke.undo()) {
        case puzzle::UndoResult::NoPass:
            showStroke();
            hideAllPinSelections();
            return;
        case puzzle::UndoResult::Locked:
            return;
        case puzzle::UndoResult::Undone:
            break;
    }
    showStroke();
    changeLayer();
    changePinColor();
}

// Refused during a hint walk, which undo is not. Both end the touch and the dead-end cue before
// they change the stroke.
void GameScene::resetBtn(eng::Node*) {
    if (playState != kPlaying || hintActive) return;
    SoundManager::getInstance()->onEffect(SoundManager::kClickEffect);
    stopTouching();
    stopDeadEndCue();

    hideAllPinSelections();
    bool shown = stroke.reset();
    showStroke();
    if (hintLocked >= 1) {
        if (shown) {
            changePinColor();
            changeLayer();
        }
        return;
    }
    changeLayer();
}
