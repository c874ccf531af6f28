// The bought hint (the stored answer walked by the hint icon), undo and reset.
#include <algorithm>

#include "engine/Log.h"
#include "game/play/GameScene.h"
#include "game/player/PlayerInfo.h"
#include "game/puzzle/GameManager.h"
#include "game/ui/SoundManager.h"
#include "game/ui/UIManager.h"

namespace {
constexpr float kHintTick = 0.75f;
constexpr int kStepsPerHint = 5;
constexpr size_t kHintAchievementSlot = 8;
constexpr int kClickEffect = 1;
constexpr int kHintPaidEffect = 3;
}  // namespace

void GameScene::resetLinesMoveingCount() {
    if (playState != 0) return;
    for (auto& l : lines) {
        l.completed = false;
        l.setMovingCount(0);
    }
    strokeStartPin = currentPin = kNone;
}

void GameScene::removeLineStack() { lineStack.clear(); }

bool GameScene::replayAnswer(int steps, bool lockSteps) {
    for (int k = 0; k < steps; ++k) {
        if (k >= static_cast<int>(answer.size())) return false;
        int from = k == 0 ? hintStartPin : answer[static_cast<size_t>(k - 1)];
        int to = answer[static_cast<size_t>(k)];
        int index = getLineIndex(from, to);
        if (index == kNone) return false;
        Line& l = lines[static_cast<size_t>(index)];
        lineStack.emplace_back(static_cast<float>(from), static_cast<float>(to));
        if (k == 0 || l.passCount < l.demandedPasses) l.setMovingCount(l.passCount + 1);
        if (k > 0 && lockSteps) hintLocked = hintRevealed;
    }
    return true;
}

void GameScene::hintBtn(eng::Node*) {
    if (playState != 0) return;
    SoundManager::getInstance()->onEffect(kClickEffect);
    if (hintActive) return;
    stopTouching();

    auto* player = PlayerInfo::getInstance();
    auto* ui = UIManager::getInstance();
    auto& prices = player->hintGold;
    int price = prices[static_cast<size_t>(std::min<int>(hintCount, static_cast<int>(prices.size()) - 1))];

    if (!player->outGold(price)) {
        freezeBoard();
        ui->changeInGameGoldLabel();
        eng::log("OPENINGAMESHOPPOP_HINT");
        ui->openInGameShopPopUp();
        GameManager::getInstance()->showAdmob(false, false);
        if (inPlay) ui->onInGamePopUpBG(true);
        playState = 2;
        return;
    }

    SoundManager::getInstance()->onEffect(kHintPaidEffect);
    hintCount = std::min(hintCount + 1, static_cast<int32_t>(prices.size()) - 1);
    if (player->signIn) player->updateAchievement(player->achievements[kHintAchievementSlot].id);
    showHintPrice();
    hintActive = true;
    hintShowCount = 0;

    resetLinesMoveingCount();
    removeLineStack();
    strokeStartPin = currentPin = kNone;
    hideAllPinSelections();

    if (hintRevealed >= 1) {
        if (!replayAnswer(hintRevealed, true)) return;
        currentPin = answer[static_cast<size_t>(hintRevealed - 1)];
        changePinColor();
        changeLayer();
        if (strokeStartPin == kNone) strokeStartPin = hintStartPin;
        bool complete = true;
        for (auto& l : lines) complete = l.isVisit() && complete;
        if (complete) {
            hideGuideLine();
            mapClear();
        }
    }
    if (hintRevealed < lineCount) {
        ui->onHintIcon();
        schedule([this](float dt) { hintAction(dt); }, kHintTick, "hintAction");
    }
}

void GameScene::hintAction(float) {
    auto* ui = UIManager::getInstance();
    bool more = hintShowCount < kStepsPerHint && hintActive && hintRevealed < lineCount &&
                hintRevealed < static_cast<int>(answer.size()) && isPin(answer[static_cast<size_t>(hintRevealed)]);
    if (more) {
        ui->actionHintIcon(pins[static_cast<size_t>(answer[static_cast<size_t>(hintRevealed)])].position);
        hintShowCount += 1;
        hintRevealed += 1;
        return;
    }
    ui->offHintIcon();
    unschedule("hintAction");
    hintActive = false;
}

void GameScene::undoBtn(eng::Node*) {
    if (playState != 0) return;
    SoundManager::getInstance()->onEffect(kClickEffect);
    stopTouching();

    if (lineStack.empty()) {
        strokeStartPin = currentPin = kNone;
        hideAllPinSelections();
        return;
    }
    if (static_cast<int>(lineStack.size()) == hintLocked) return;

    auto [from, to] = lineStack.back();
    lineStack.pop_back();
    int index = getLineIndex(static_cast<int>(from), static_cast<int>(to));
    if (index == kNone) {
        eng::log("< ERROR_CODE >GameScene::undoBtn");
        return;
    }
    Line& l = lines[static_cast<size_t>(index)];
    if (l.passCount <= l.demandedPasses) {
        currentPin = static_cast<int>(from);
        l.setMovingCount(l.passCount - 1);
    }
    if (lineStack.empty()) strokeStartPin = currentPin = kNone;
    changeLayer();
    changePinColor();
}

void GameScene::resetBtn(eng::Node*) {
    if (playState != 0 || hintActive) return;
    SoundManager::getInstance()->onEffect(kClickEffect);
    stopTouching();

    resetLinesMoveingCount();
    removeLineStack();
    strokeStartPin = currentPin = kNone;
    hideAllPinSelections();
    if (hintLocked >= 1) {
        if (replayAnswer(hintLocked, false)) {
            currentPin = answer[static_cast<size_t>(hintLocked - 1)];
            changePinColor();
            changeLayer();
        }
        return;
    }
    changeLayer();
}
