// The bought hint (the stored answer walked by the hint icon), undo and reset.
#include <algorithm>
#include <optional>

#include "engine/Log.h"
#include "game/board/GameManager.h"
#include "game/board/SoundManager.h"
#include "game/play/GameScene.h"
#include "game/player/PlayerInfo.h"
#include "game/ui/UIManager.h"

namespace {
constexpr float kHintTick = 0.75f;
// Passed to nextHintStep on each tick; the walk ends when that call returns no step.
constexpr int kStepsPerHint = 5;
constexpr size_t kHintAchievementSlot = 8;
}  // namespace

// Does the same as removeLineStack, but is ignored unless the board is in play.
void GameScene::resetLinesMoveingCount() {
    if (playState != kPlaying) return;
    round.stroke.clear();
    sync();
}

// The stack and the pass counts are one state in the round, so emptying the stack clears the stroke.
void GameScene::removeLineStack() {
    round.stroke.clear();
    sync();
}

void GameScene::hintBtn(eng::Node*) {
    if (playState != kPlaying) return;
    SoundManager::getInstance()->onEffect(SoundManager::kClickEffect);
    // A press during a running walk still clicks but is not charged.
    if (hintActive) return;
    stopTouching();

    auto* player = PlayerInfo::getInstance();
    auto* ui = UIManager::getInstance();
    auto& prices = player->hintGold;
    // The index stops at the last price: with five prices, a hintCount of 7 would still read entry
    // 4.
    int price = prices[static_cast<size_t>(std::min<int>(hintCount, static_cast<int>(prices.size()) - 1))];

    if (!player->outGold(price)) {
        // The board must be frozen here because the shop opens over a live round. popupState is
        // left alone, and closeShopOverBoard later thaws the board and restores kPlaying.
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
    hintCount = std::min(hintCount + 1, static_cast<int32_t>(prices.size()) - 1);
    if (player->signIn) player->updateAchievement(player->achievements[kHintAchievementSlot].id);
    showHintPrice();
    hintActive = true;
    // Only the shown count restarts with a new purchase; revealed is kept and handed to showHint
    // below.
    round.hint.shown = 0;

    bool shown = round.stroke.showHint(round.hint.revealed);
    // hintRevealed is a copy that sync refreshes, so this has to run before the tests below read
    // it.
    sync();
    if (hintRevealed >= 1) {
        if (!shown) return;
        // Steps laid down by showHint can complete the board without a touch, so the clear has to
        // be detected here as well.
        if (round.stroke.isClear()) {
            hideGuideLine();
            mapClear();
        }
    }
    if (hintRevealed < lineCount) {
        ui->onHintIcon();
        schedule([this](float dt) { hintAction(dt); }, kHintTick, "hintAction");
    }
}

// Handles one step per tick and reschedules nothing: when no usable step is left, or hintActive
// was switched off, it hides the icon and unschedules itself.
void GameScene::hintAction(float) {
    auto* ui = UIManager::getInstance();
    auto step = hintActive ? round.nextHintStep(kStepsPerHint) : std::nullopt;
    if (step && isPin(step->to)) {
        eng::Vec2 to = pins[static_cast<size_t>(step->to)].position;
        // A step whose from is not a pin has no trail to draw; the icon just moves to the target.
        if (isPin(step->from)) ui->addHintTrail(pins[static_cast<size_t>(step->from)].position, to);
        ui->actionHintIcon(to);
        round.advanceHint();
        sync();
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

    // A Locked result skips the sync, leaving the scene's copies and the board as they were.
    if (round.stroke.undo() != puzzle::UndoResult::Locked) sync();
}

// Unlike undo, reset is refused while the hint walk is running.
void GameScene::resetBtn(eng::Node*) {
    if (playState != kPlaying || hintActive) return;
    SoundManager::getInstance()->onEffect(SoundManager::kClickEffect);
    stopTouching();
    stopDeadEndCue();

    round.stroke.reset();
    sync();
}
