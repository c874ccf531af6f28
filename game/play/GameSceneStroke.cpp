// Touches turned into the one stroke: choosing the start pin, passing lines, the guide line.
#include <cmath>

#include "engine/Action.h"
#include "engine/Log.h"
#include "game/board/SoundManager.h"
#include "game/play/GameScene.h"
#include "game/puzzle/line_table.h"
#include "game/ui/UIManager.h"

namespace {
// A touch that misses the pins' boxes can still choose a start pin closer than this.
constexpr float kStartPinCatchDistance = 50.0f;
// Degrees allowed on either side of a line's direction.
constexpr float kDirectionTolerance = 5.0f;
constexpr float kBoardWidth = 720.0f;
// Above this the heads-up display takes the screen.
constexpr float kBoardTop = 1150.0f;
// The dead-end shake: a few quick steps either side of the pin, then back on its place.
constexpr float kShakeReach = 14.0f;
constexpr float kShakeStepSeconds = 0.06f;
constexpr int kShakeTag = 0x0de1;

// The result lies between -180 and 180, measured from the positive x axis; from (0,0) to (1,1)
// gives 45.
float degreesOf(eng::Vec2 from, eng::Vec2 to) {
    return static_cast<float>(std::atan2(to.y - from.y, to.x - from.x) * 180.0 / 3.14159265358979323846);
}

// The smallest angle between two directions, 0..180.
float angleBetween(float a, float b) {
    // Directions either side of the wrap stay close: 179 and -179 differ by 358, which becomes 2.
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

// A point exactly on an edge is neither inside nor outside the drop limits: it gets no guide line,
// but the touch is kept.
bool insideBoard(eng::Vec2 p) { return p.x > 0 && p.x < kBoardWidth && p.y > 0 && p.y < kBoardTop; }
bool outsideDropLimits(eng::Vec2 p) { return p.x < 0 || p.x > kBoardWidth || p.y < 0 || p.y > kBoardTop; }
}  // namespace

int GameScene::getLineIndex(int from, int to) {
    if (from == kNone || playState != kPlaying) return kNone;
    return round.stroke.lineIndex(from, to);
}

// Touches and dragging pass pins through here, so the board is synced and the sound played once
// per accepted pass. It does not end a cleared round; callers follow up with isStageClear and
// mapClear.
bool GameScene::passTo(int pin) {
    // The rules hold no stroke while the scene is stopped or a popup is open.
    if (playState != kPlaying || round.stroke.tryPass(head(), pin) != puzzle::PassResult::Passed) return false;
    sync();
    SoundManager::getInstance()->onEffect(SoundManager::kPassEffect);
    return true;
}

void GameScene::checkAddLine(int pin) {
    if (!passTo(pin)) eng::log("< ERROR_CODE >GameScene::checkAddLine");
}

// The round owns the stroke and hint state; the fields here are copies. Call this after changing
// either, or touch handling and the hint code will act on old pins and counts.
void GameScene::sync() {
    const puzzle::Stroke& stroke = round.stroke;
    lineStack.clear();
    for (const auto& p : stroke.stack()) lineStack.emplace_back(static_cast<float>(p.from), static_cast<float>(p.to));
    strokeStartPin = stroke.startPin();
    currentPin = stroke.currentPin();
    hintLocked = stroke.lockedSteps();
    hintShowCount = round.hint.shown;
    hintRevealed = round.hint.revealed;
    if (!board.sync(round)) eng::log("< ERROR_CODE >GameScene::changeLayer");
    updateDeadEndCue();
}

// The cue is for an unfinished stroke whose current pin has no pass left. As sync calls this after
// each change, an undo that frees the pin also ends the cue.
void GameScene::updateDeadEndCue() {
    const puzzle::Stroke& stroke = round.stroke;
    bool stuck = stroke.currentPin() != kNone && !stroke.isClear() && !stroke.canPassFromHead();
    // Still stuck on the same pin, so the running shake is not restarted.
    if (stuck && deadEndCue && deadEndPin == stroke.currentPin()) return;
    stopDeadEndCue();
    if (!stuck || !isPin(stroke.currentPin())) return;
    deadEndCue = true;
    deadEndPin = stroke.currentPin();
    UIManager::getInstance()->startDeadEndCue();
    auto& pin = pins[static_cast<size_t>(deadEndPin)];
    for (const auto& node : {std::shared_ptr<eng::Node>(pin.sprite), std::shared_ptr<eng::Node>(pin.selectAnimation)}) {
        if (!node) continue;
        std::vector<std::shared_ptr<eng::Action>> steps;
        // The offsets take the pin to -14, +14, -14, +14, -14, +14 and back to 0, in seven steps
        // of 0.06 seconds. Place then removes any rounding drift.
        for (float dx : {-kShakeReach, 2 * kShakeReach, -2 * kShakeReach, 2 * kShakeReach, -2 * kShakeReach,
                         2 * kShakeReach, -kShakeReach})
            steps.push_back(eng::MoveBy::create(kShakeStepSeconds, eng::Vec2(dx, 0)));
        steps.push_back(eng::Place::create(pin.position));
        auto shake = eng::Sequence::create(steps);
        shake->setTag(kShakeTag);
        node->runAction(shake);
    }
}

void GameScene::stopDeadEndCue() {
    // Makes the call harmless when no cue is running, so undo and reset can call it without
    // checking.
    if (!deadEndCue) return;
    deadEndCue = false;
    UIManager::getInstance()->stopDeadEndCue();
    if (isPin(deadEndPin)) {
        auto& pin = pins[static_cast<size_t>(deadEndPin)];
        for (const auto& node :
             {std::shared_ptr<eng::Node>(pin.sprite), std::shared_ptr<eng::Node>(pin.selectAnimation)}) {
            if (!node) continue;
            node->stopActionByTag(kShakeTag);
            // An action stopped midway leaves the node off to one side, so it is put back by hand.
            node->setPosition(pin.position);
        }
    }
    deadEndPin = kNone;
}

void GameScene::changePinColor() { board.showHead(head()); }

void GameScene::hideAllPinSelections() { board.hideSelections(); }

void GameScene::hideGuideLine() { guideLine.upSpriteOff(); }

// Called before popups and board changes so that a finger still down cannot go on drawing;
// onTouchMoved ignores moves once touching is false.
void GameScene::stopTouching() {
    if (!touching) return;
    touching = false;
    hideGuideLine();
}

// Also hides the guide line when the board is clear, but leaves calling mapClear to the caller.
bool GameScene::isStageClear() {
    if (!round.stroke.isClear()) return false;
    hideGuideLine();
    return true;
}

// Returns whether the touch is to be followed. A second finger is refused while touching is set.
// What a tapped pin does depends on the stroke: it becomes the start, is passed from the chosen
// start, or extends the stroke.
bool GameScene::onTouchBegan(eng::Touch& touch) {
    if (playState != kPlaying || touching || pins.empty() || lines.empty()) return false;
    touching = true;
    eng::Vec2 p = convertToNodeSpace(touch.getLocation());

    for (size_t n = 0; n < pins.size(); ++n) {
        int i = static_cast<int>(n);
        if (!pins[n].sprite || !pins[n].sprite->getBoundingBox().containsPoint(p)) continue;
        if (strokeStartPin == kNone && currentPin == kNone) {
            round.stroke.chooseStart(i);
            sync();
            return true;
        }
        if (currentPin == kNone) {
            if (passTo(i)) return true;
            // Tapping the start pin (or a pin it has no open line to) takes the choice back.
            round.stroke.dropStart();
            sync();
            touching = false;
            return false;
        }
        // A refused pin does not end the touch, so the player can still drag on from the head.
        if (!passTo(i)) return true;
        if (isStageClear()) {
            mapClear();
            return false;
        }
    }
    // A touch on empty space must not choose a new start once a stroke exists, but it may continue
    // that stroke.
    if (strokeStartPin != kNone || currentPin != kNone) return true;

    int nearest = kNone;
    float nearestDistance = 0.0f;
    for (size_t n = 0; n < pins.size(); ++n) {
        float d = pins[n].position.distance(p);
        if (d < kStartPinCatchDistance) {
            nearest = static_cast<int>(n);
            nearestDistance = d;
        }
    }
    // The touch is still accepted, though onTouchMoved ignores it while no start pin is chosen.
    if (nearest == kNone) return true;
    eng::log("DIST : %f", static_cast<double>(nearestDistance));
    round.stroke.chooseStart(nearest);
    sync();
    return true;
}

void GameScene::onTouchMoved(eng::Touch& touch) {
    if (playState != kPlaying || (strokeStartPin == kNone && currentPin == kNone) || !touching) return;
    eng::Vec2 p = convertToNodeSpace(touch.getLocation());

    bool nothingPassed = touchMovedCheckPin(p);
    // Lines are tried only when no pin under the finger was passed, so one move does not use both
    // tests.
    if (nothingPassed) nothingPassed = touchMovedCheckLine(p);

    if (nothingPassed && insideBoard(p) && touching && isPin(head())) {
        eng::Vec2 h = pins[static_cast<size_t>(head())].position;
        guideLine.setSpritePosition(h);
        guideLine.setTextureRect(h, p);
        guideLine.setSpriteRotation(h, p);
        return;
    }
    // Leaving the board ends the drag; coming back in needs a new touch. A move that passed a pin
    // also gets here and hides the guide line until the next move.
    if (outsideDropLimits(p)) touching = false;
    hideGuideLine();
}

// Returns true when nothing was passed, the reverse of passTo.
bool GameScene::touchMovedCheckPin(eng::Vec2 p) {
    bool result = true;
    for (size_t n = 0; n < pins.size(); ++n) {
        int i = static_cast<int>(n);
        if (!pins[n].sprite || !pins[n].sprite->getBoundingBox().containsPoint(p)) continue;
        if (i == head() || !passTo(i)) continue;
        result = false;
        if (isStageClear()) mapClear();
    }
    return result;
}

// Catches a finger that slid along a line without landing on the far pin. The box from the head to
// the finger must meet that pin's box, and the finger's direction must match the line's. Like the
// pin check, it returns true when nothing was passed.
bool GameScene::touchMovedCheckLine(eng::Vec2 p) {
    if (!isPin(head())) return true;
    eng::Vec2 h = pins[static_cast<size_t>(head())].position;
    float finger = degreesOf(h, p);

    movingRect->setPosition(h);
    movingRect->setAnchorPoint(eng::Vec2(0, 0));
    movingRect->setTextureRect(eng::Rect(0, 0, p.x - h.x, p.y - h.y));
    eng::Rect box = movingRect->getBoundingBox();

    bool result = true;
    // Stops after one pass, because finger and box were measured from the old head.
    for (size_t n = 0; n < pins.size() && result; ++n) {
        int from = head();
        int index = getLineIndex(from, static_cast<int>(n));
        if (index == kNone) continue;
        const Line& l = lines[static_cast<size_t>(index)];
        int other = l.startPin == from ? l.endPin : l.startPin;
        if (!isPin(other) || !pins[static_cast<size_t>(other)].sprite) continue;
        if (!box.intersectsRect(pins[static_cast<size_t>(other)].sprite->getBoundingBox())) continue;
        float lineDir = degreesOf(l.startPoint, l.endPoint);
        bool match = angleBetween(finger, lineDir) < kDirectionTolerance;
        // A two-way line may be followed backwards. With lineDir 90 and the finger at -88 the
        // first test gives 178, but against 270 the difference is 2 and it matches.
        if (l.twoWay && !match) match = angleBetween(finger, lineDir + 180.0f) < kDirectionTolerance;
        if (match && passTo(other)) {
            result = false;
            if (isStageClear()) mapClear();
        }
    }
    return result;
}

void GameScene::onTouchEnded(eng::Touch&) {
    if (playState != kPlaying) return;
    touching = false;
    hideGuideLine();
    // No second clear can follow one found during the drag: mapClear sets kStopped, and the guard
    // above then returns.
    if (isStageClear()) mapClear();
}

// Unlike onTouchEnded it ignores playState, so a cancelled touch is released even while a popup is
// open.
void GameScene::onTouchCancelled(eng::Touch&) {
    touching = false;
    hideGuideLine();
}
