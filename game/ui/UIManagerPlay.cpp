// The play screen's heads-up display, its number rows, the celebration effect and the hint icon.
#include <cmath>
#include <string>

#include "engine/Action.h"
#include "engine/KeyNav.h"
#include "engine/Log.h"
#include "game/board/GameManager.h"
#include "game/board/SafeareaManager.h"
#include "game/player/PlayerInfo.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPlayParts.h"

namespace {

// The full bar. setTimerBar later replaces the width of the texture rect but keeps this height, so
// only the length changes.
constexpr float kTimerBarWidth = 490.0f;
constexpr float kTimerBarHeight = 48.0f;

// The step and half step are passed separately because they are not always in a ratio of two: the
// stage number uses 12 and 24, but resultStage uses 19 and 30.4. The tint and z fields keep their
// defaults unless tinted or withZ wraps the call.
NumberRowStyle row(int family, float centreX, float halfStep, float step, float y, float scale = 1.0f) {
    NumberRowStyle s;
    s.family = family;
    s.centreX = centreX;
    s.halfStep = halfStep;
    s.step = step;
    s.y = y;
    s.scale = scale;
    return s;
}

// Takes the style by value and returns the changed copy, so it can wrap a row call directly in an
// initialiser.
NumberRowStyle tinted(NumberRowStyle s, eng::Color3B c) {
    s.tinted = true;
    s.color = c;
    return s;
}

// The flag is set with the value, so a row that asks for z 0 differs from one that gives no z at
// all.
NumberRowStyle withZ(NumberRowStyle s, int z) {
    s.hasZ = true;
    s.z = z;
    return s;
}

constexpr eng::Color3B kResultDigits{93, 55, 51};
// Scene layers from the bottom: background pictures at 0, this layer, the hint gold digits at 2,
// the hint trail at 3, the hint icon, then the dimmer, which must stay above all of these to cover
// them. The popups use the dimmer's z of 7 too, so only the order of adding separates them from
// it.
constexpr int kHudZ = 1;
constexpr int kHintIconZ = 4;
constexpr int kDimmerZ = 7;
constexpr int kEffectZ = 8;
// A stage of 9999 is still drawn, while 10000 leaves the row empty; see setStage.
constexpr size_t kMaxStageDigits = 4;

std::string decimal(int value) { return std::to_string(value); }

}  // namespace

// Fixes only the layout of the rows; digits appear when a setter draws them. The coordinates
// belong to the node each row is drawn on: the first five go on the scene, the result rows on the
// result popup, and goOnGold on the go-on popup's board. That is why its y of 460 is not a screen
// height.
InGameUI::InGameUI()
    : stageNumber(row(0, 430, 12, 24, 1110)),
      roundNumber(row(0, 405, 6, 12, 1078, 0.5f)),
      score(row(0, 360, 12.5f, 25, 1085)),
      bestScore(row(0, 100, 9, 18, 1085, 0.75f)),
      hintGold(withZ(row(0, 370, 6.25f, 12.5f, 140, 0.5f), 2)),
      resultStage(row(1, 460, 19, 30.4f, 917)),
      resultScore(tinted(row(0, 480, 12.5f, 25, 735), kResultDigits)),
      resultGold(tinted(row(0, 480, 12.5f, 25, 635), kResultDigits)),
      goOnGold(row(2, 370, 17, 34, 460)) {}

// Builds the whole play screen once per scene. The game node must be set beforehand, or nothing is
// built, and so must the controls, because the mode read from them picks the layout and the
// buttons call into them.
void UIManager::inGameUIinit() {
    auto scene = gameNode.lock();
    if (!scene) return;
    eng::Vec2 bgScale = SafeareaManager::getInstance()->getBGScale();
    // The button callbacks copy this weak pointer, so the menus in the scene never keep the
    // controls alive.
    std::weak_ptr<InGameControls> weak = gameControls;
    bool challenge = inGameMode() == GameManager::kChallengeMode;

    // The scene becomes the owner of each sprite. The handles stored from the return value are
    // weak and must be locked before use. The background scale is applied only to pieces that have
    // to stretch with the screen.
    auto place = [&](const std::shared_ptr<eng::Sprite>& s, eng::Vec2 p, eng::Vec2 anchor, int z, bool bg) {
        s->setPosition(p);
        s->setAnchorPoint(anchor);
        if (bg) s->setScale(bgScale.x, bgScale.y);
        scene->addChild(s, z);
        return s;
    };
    const eng::Vec2 mid(0.5f, 0.5f);
    place(playui::picture("inGame/ingame_bg.webp"), {360, 640}, mid, 0, true);
    // The lower panel is anchored at its top edge and the upper one at its bottom edge. Stretching
    // therefore grows them away from the board, and the edges at 187 and 1011 stay put.
    place(playui::picture("inGame/ui_bottom.webp"), {360, 187}, {0.5f, 1.0f}, 0, true);
    place(playui::picture("inGame/ui_top.webp"), {360, 1011}, {0.5f, 0.0f}, 0, true);
    place(playui::picture("inGame/ingame_bt_hint_gold.webp"), {360, 187}, {0.5f, 1.0f}, kHudZ, false);

    // Each mode fills only its own handles. The setters lock a handle before using it, so for
    // example setTimerBar does nothing when no bar was made.
    if (!challenge) {
        place(playui::picture("inGame/ui_top_bar_stage.webp"), {350, 1100}, mid, 0, false);
        inGame.stageCaption = place(playui::langPicture("inGame/text_stage_"), {340, 1200}, mid, kHudZ, false);
        inGame.roundCaption = place(playui::langPicture("inGame/text_round_"), {370, 1075}, mid, kHudZ, false);
    } else {
        place(playui::picture("inGame/ui_top_bar_mini.webp"), {310, 1100}, mid, 0, false);
        place(playui::picture("inGame/ingame_top_mini_i_timegage01.webp"), {365, 960}, mid, 0, false);
        auto bar = playui::picture("inGame/ingame_top_mini_timegage00.webp");
        bar->setTextureRect(eng::Rect(0, 0, kTimerBarWidth, kTimerBarHeight));
        // Anchored at the left middle, so a narrower rect pulls in only the right end. The full
        // 490 reaches from x 120 to 610, and a width of 245 ends at 365.
        inGame.timerBar = place(bar, {120, 960}, {0.0f, 0.5f}, kHudZ, false);
        place(playui::picture("inGame/ingame_top_mini__time.webp"), {110, 962}, mid, kHudZ, false);
        place(playui::langPicture("inGame/text_score_"), {360, 1120}, mid, kHudZ, false);
        place(playui::langPicture("inGame/text_best_"), {100, 1120}, mid, kHudZ, false);
        // The best score is drawn at once from the player's data; the running score stays empty
        // until setScore is called.
        setBestScore(PlayerInfo::getInstance()->bestScore);
    }

    auto pauseItem = playui::button("inGame/ingame_bt_pause.webp", playui::kPressedGrey,
                                    playui::handler(weak, &InGameControls::pauseBtn));
    pauseItem->setPosition(eng::Vec2(655, 1110));
    auto undoItem = playui::button(playui::langPath("inGame/ingame_bt_undo_"), playui::kPressedGrey,
                                   playui::handler(weak, &InGameControls::undoBtn));
    undoItem->setPosition(eng::Vec2(165, 75));
    auto hintItem = playui::button(playui::langPath("inGame/ingame_bt_hint_"), playui::kPressedGrey,
                                   playui::handler(weak, &InGameControls::hintBtn));
    hintItem->setPosition(eng::Vec2(360, 75));
    auto resetItem = playui::button(playui::langPath("inGame/ingame_bt_reset_"), playui::kPressedGrey,
                                    playui::handler(weak, &InGameControls::resetBtn));
    resetItem->setPosition(eng::Vec2(555, 75));
    // The letter keys of keyboard play tap these by name.
    undoItem->setName(eng::kUndoButton);
    hintItem->setName(eng::kHintButton);
    resetItem->setName(eng::kResetButton);
    auto hud = eng::Menu::create({pauseItem, undoItem, hintItem, resetItem});
    // Moves the four buttons together: the bottom ones, placed at 75, end up at 65, and pause at
    // 1100.
    hud->setPosition(eng::Vec2(0, -10));
    scene->addChild(hud, kHudZ);
    inGame.hudMenu = hud;
    // Kept because the dead-end cue pulses these two buttons; the menu handle above lets the
    // dimming switch the whole row off.
    inGame.undoBtn = undoItem;
    inGame.resetBtn = resetItem;

    auto icon = playui::picture("inGame/ingame_hint.webp");
    icon->setRotation(45);
    // Starts invisible and without a position. placeHintIcon or actionHintIcon brings it to a
    // point, and onHintIcon makes it blink.
    icon->setOpacity(0);
    icon->setAnchorPoint(mid);
    scene->addChild(icon, kHintIconZ);
    inGame.hintIcon = icon;

    // A sprite without a picture, given a screen-sized rect and coloured black, forms the dimming
    // sheet. Wrapping it in a menu item ties it to a callback.
    auto black = eng::Sprite::create();
    black->setTextureRect(eng::Rect(0, 0, 720, 1280));
    black->setColor(eng::Color3B::BLACK);
    black->setScale(bgScale.x, bgScale.y);
    auto blackItem = eng::MenuItemSprite::create(black, nullptr, playui::handler(weak, &InGameControls::gbBtn));
    blackItem->setPosition(eng::Vec2(360, 640));
    blackItem->setAnchorPoint(mid);
    auto dim = eng::Menu::create({blackItem});
    dim->setPosition(eng::Vec2(0, 0));
    dim->setEnabled(false);
    // Opacity doubles as the dimmer's state: 0 means off, and inGameUndim returns early when it
    // reads that.
    dim->setOpacity(0);
    scene->addChild(dim, kDimmerZ);
    inGame.dimmer = dim;

    // The popups are built now but not added to the scene. The manager owns them until
    // inGameReleaseUI, and the open functions attach them when needed.
    createInGamePausePopUp();
    createInGameGoonPopUp();
    createInGameResultPopUp();
    createInGameExitPopUp();
    createInGameRetryPopUp();
    createInGmaeReviewPopUp();
    createInGameShopPopUp();
    createTutorialPopUp();
}

// Drops the strong references the manager holds, so the popups can die with the scene. Labels,
// menus and buttons are held weakly and expire with their parents. Afterwards openInGameRoot finds
// a null root and returns false.
void UIManager::inGameReleaseUI() {
    mainNode.reset();
    mainControls.reset();
    inGame.pausePopUp.reset();
    inGame.bgmOnPicture.reset();
    inGame.bgmOffPicture.reset();
    inGame.effectOnPicture.reset();
    inGame.effectOffPicture.reset();
    inGame.goOnPopUp.reset();
    inGame.resultPopUp.reset();
    inGame.exitPopUp.reset();
    inGame.retryPopUp.reset();
    inGame.reviewPopUp.reset();
    inGame.shopPopUp.reset();
    inGame.tutorialPopUp.reset();
}

void UIManager::endStageEffectOn() {
    // A live handle means an effect is still showing, so a second call does not stack another one
    // on top.
    if (!inGame.endStageEffect.expired()) return;
    auto effect = playui::skeleton();
    if (!effect) return;
    effect->setAnimation(0, "4.result_colorpaper", false);
    effect->setPosition(eng::Vec2(360, 640));
    effect->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    auto scene = gameNode.lock();
    // Nothing else holds the effect, so one made off screen is simply made again next time.
    if (scene && playui::playSceneCurrent()) scene->addChild(effect, kEffectZ);
    inGame.endStageEffect = effect;
}

// Detaches the effect only if it still hangs from the current scene. The handle is cleared either
// way, so the next endStageEffectOn can make a new one.
void UIManager::endStageEffectOff() {
    auto effect = inGame.endStageEffect.lock();
    if (!effect) return;
    auto scene = gameNode.lock();
    if (scene && playui::playSceneCurrent() && effect->getParent() == scene.get()) scene->removeChild(effect, true);
    inGame.endStageEffect.reset();
}

void UIManager::inGameRewardBtnOff() {
    if (auto b = inGame.rewardBtn.lock()) {
        // The colour is also the state: isInGameRewardBtnOn compares it with white, so it has to
        // change together with the enabled flag.
        b->setColor(eng::Color3B::GRAY);
        b->setEnabled(false);
    }
    if (auto glow = inGame.rewardGlow.lock()) glow->setOpacity(0);
}

void UIManager::inGameRewardBtnOn() {
    if (auto b = inGame.rewardBtn.lock()) {
        b->setColor(eng::Color3B::WHITE);
        b->setEnabled(true);
    }
    // Handled apart from the button because the glow may never have been created, and the button
    // must still work then.
    if (auto glow = inGame.rewardGlow.lock()) glow->setOpacity(255);
}

// Blinks with a period of 0.9 + 0.6 = 1.5 seconds until offHintIcon or stopHintIcon ends it. An
// icon that is not in the running scene is left alone.
void UIManager::onHintIcon() {
    auto icon = inGame.hintIcon.lock();
    if (!icon || !icon->isRunning()) return;
    icon->setOpacity(255);
    auto in = eng::EaseIn::create(eng::FadeIn::create(0.9f), 0.5f);
    auto out = eng::EaseOut::create(eng::FadeOut::create(0.6f), 0.5f);
    icon->runAction(eng::RepeatForever::create(eng::Sequence::create({in, out})));
}

void UIManager::offHintIcon() {
    // Done before the icon is checked, so the trail fades even when the icon is gone.
    fadeHintTrail();
    auto icon = inGame.hintIcon.lock();
    if (!icon || !icon->isRunning()) return;
    icon->setOpacity(0);
    icon->stopAllActions();
}

namespace {
constexpr int kHintTrailZ = 3;
constexpr uint8_t kHintTrailOpacity = 235;
constexpr float kHintTrailFadeIn = 0.5f;
constexpr float kHintTrailFadeOut = 1.2f;
// Apart from the passed lines' green, the guide's gold and every owed colour.
constexpr eng::Color3B kHintTrailTint{255, 92, 186};
}  // namespace

void UIManager::addHintTrail(eng::Vec2 from, eng::Vec2 to) {
    auto scene = gameNode.lock();
    if (!scene || !playui::playSceneCurrent()) return;
    // A faint strip of the finished lines' picture along the walked line, under the pins.
    auto strip = playui::picture("inGame/ingame_line.webp");
    // The picture is cropped to the distance between the two points and keeps its own height; two
    // equal points give a strip of no length.
    float length = from.distance(to);
    strip->setTextureRect(eng::Rect(0, 0, length, strip->getContentSize().height));
    strip->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
    strip->setPosition(from);
    // atan2 counts counter-clockwise and the node's rotation clockwise, hence the minus. A line
    // from (100,100) straight up to (100,300) gives 90 degrees and a rotation of -90. The strip
    // turns about its left end, which the anchor pins to the starting point.
    strip->setRotation(static_cast<float>(-std::atan2(to.y - from.y, to.x - from.x) * 180.0 / 3.14159265358979323846));
    strip->setColor(kHintTrailTint);
    strip->setOpacity(0);
    strip->runAction(eng::FadeTo::create(kHintTrailFadeIn, kHintTrailOpacity));
    scene->addChild(strip, kHintTrailZ);
    inGame.hintTrail.push_back(strip);
}

void UIManager::fadeHintTrail() {
    for (auto& handle : inGame.hintTrail) {
        auto strip = handle.lock();
        if (!strip) continue;
        // A strip may still be in its half-second fade-in, which would otherwise work against the
        // fade-out.
        strip->stopAllActions();
        strip->runAction(eng::Sequence::create({eng::FadeTo::create(kHintTrailFadeOut, 0), eng::RemoveSelf::create()}));
    }
    // Each strip removes itself after its fade, so the list can be emptied at once and a new trail
    // can begin while the old one is still fading.
    inGame.hintTrail.clear();
}

// Glides to the point in half a second. The move runs beside the blinking and does not stop it;
// placeHintIcon jumps there instead.
void UIManager::actionHintIcon(eng::Vec2 point) {
    auto icon = inGame.hintIcon.lock();
    if (!icon || !icon->isRunning()) return;
    icon->runAction(eng::EaseSineInOut::create(eng::MoveTo::create(0.5f, point)));
}

namespace {
// The tag lets the pulse be stopped alone, leaving other actions on the button untouched.
constexpr int kDeadEndPulseTag = 0x0de0;
constexpr float kPulseScale = 1.12f;
constexpr float kPulseHalfSeconds = 0.35f;
// The undo button glows until it is pressed: a halo behind its picture, breathing.
constexpr const char* kUndoGlowName = "deadEndGlow";
constexpr float kGlowHalfSeconds = 0.45f;
constexpr uint8_t kGlowDim = 90;
}  // namespace

// May be called again while the cue is running: the old pulse is replaced, and the glow is found
// by name and not added twice.
void UIManager::startDeadEndCue() {
    for (const auto& handle : {inGame.undoBtn, inGame.resetBtn}) {
        auto b = handle.lock();
        if (!b || !b->isRunning()) continue;
        b->stopActionByTag(kDeadEndPulseTag);
        auto grow = eng::EaseSineInOut::create(eng::ScaleTo::create(kPulseHalfSeconds, kPulseScale));
        auto shrink = eng::EaseSineInOut::create(eng::ScaleTo::create(kPulseHalfSeconds, 1.0f));
        auto pulse = eng::RepeatForever::create(eng::Sequence::create({grow, shrink}));
        pulse->setTag(kDeadEndPulseTag);
        b->runAction(pulse);
    }
    auto undo = inGame.undoBtn.lock();
    if (!undo || !undo->isRunning() || undo->getChildByName(kUndoGlowName)) return;
    auto glow = playui::picture("inGame/ingame_bt_glow.webp");
    glow->setName(kUndoGlowName);
    glow->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    const eng::Size size = undo->getContentSize();
    // A child's position counts from the button's lower-left corner, so half the content size is
    // its middle. As a child, the halo also grows and shrinks with the pulse.
    glow->setPosition(eng::Vec2(size.width / 2, size.height / 2));
    auto dim = eng::EaseSineInOut::create(eng::FadeTo::create(kGlowHalfSeconds, kGlowDim));
    auto bright = eng::EaseSineInOut::create(eng::FadeTo::create(kGlowHalfSeconds, 255));
    glow->runAction(eng::RepeatForever::create(eng::Sequence::create({dim, bright})));
    undo->addChild(glow, -1);
}

// Does not ask whether the buttons are running, so the cue is also cleared from buttons that are
// off screen.
void UIManager::stopDeadEndCue() {
    for (const auto& handle : {inGame.undoBtn, inGame.resetBtn}) {
        auto b = handle.lock();
        if (!b) continue;
        b->stopActionByTag(kDeadEndPulseTag);
        // Stopping in mid-pulse leaves the button at some size between 1 and 1.12, so the scale
        // has to be restored by hand.
        b->setScale(1.0f);
        if (auto glow = b->getChildByName(kUndoGlowName)) b->removeChild(glow, true);
    }
}

std::string UIManager::selectImageFont(int family, char c) const { return NumberDisplay::glyphPath(family, c); }

// Play-layer rows: a glyph is taken away only while it is still on screen; a stale slot is dropped.
static void clearPlayRow(NumberDisplay& d, bool registered) {
    if (registered) {
        d.clear(true);
    } else {
        d.forget();
    }
}

// The old digits go before the length is checked, so a number that is too long shows no digits
// instead of the previous stage.
void UIManager::setStage(int stage) {
    auto scene = gameNode.lock();
    clearPlayRow(inGame.stageNumber, static_cast<bool>(scene));
    std::string text = decimal(stage);
    if (text.size() > kMaxStageDigits) return;
    // The caption moves left 10 for each digit after the first to make room: stage 125 has three
    // digits, so it goes from 340 to 320.
    float shift = 10.0f * static_cast<float>(text.size() - 1);
    if (auto caption = inGame.stageCaption.lock()) caption->setPosition(eng::Vec2(340 - shift, 1110));
    if (!scene) return;
    inGame.stageNumber.draw(*scene, text);
    auto glyphs = inGame.stageNumber.glyphs();
    // Names follow the glyph index: a two-digit stage yields inGameStageTexts0 and
    // inGameStageTexts1.
    for (size_t i = 0; i < glyphs.size(); ++i) glyphs[i]->setName("inGameStageTexts" + std::to_string(i));
}

void UIManager::setRound(int round, int roundCount) {
    auto scene = gameNode.lock();
    clearPlayRow(inGame.roundNumber, static_cast<bool>(scene));
    std::string text = decimal(round) + "/" + decimal(roundCount);
    // The slash counts as a character: "2/5" has three, so the caption moves 20 left, to 350.
    float shift = 10.0f * static_cast<float>(text.size() - 1);
    if (auto caption = inGame.roundCaption.lock()) caption->setPosition(eng::Vec2(370 - shift, 1078));
    if (scene) inGame.roundNumber.draw(*scene, text);
}

void UIManager::setScore(int value) {
    auto scene = gameNode.lock();
    clearPlayRow(inGame.score, static_cast<bool>(scene));
    if (scene) inGame.score.draw(*scene, decimal(value));
}

void UIManager::setBestScore(int value) {
    auto scene = gameNode.lock();
    clearPlayRow(inGame.bestScore, static_cast<bool>(scene));
    if (scene) inGame.bestScore.draw(*scene, decimal(value));
}

// The row's own z of 2 keeps the digits above the gold picture, which lies at 1.
void UIManager::setInGameHintGold(int price) {
    auto scene = gameNode.lock();
    clearPlayRow(inGame.hintGold, static_cast<bool>(scene));
    if (scene) inGame.hintGold.draw(*scene, decimal(price));
}

// The stage form of the result; the overload with score and gold serves challenge mode, and each
// returns in the other's mode. The digits are drawn on the popup itself, so this works before the
// popup is opened.
void UIManager::setResult(int stage) {
    auto scene = gameNode.lock();
    if (!scene || !playui::playSceneCurrent() || inGameMode() == GameManager::kChallengeMode) return;
    if (!inGame.resultPopUp) return;
    inGame.resultStage.clear(false);
    std::string text = decimal(stage);
    float shift = 10.0f * static_cast<float>(text.size() - 1);
    if (auto caption = inGame.resultCaption.lock()) caption->setPosition(eng::Vec2(340 - shift, 915));
    inGame.resultStage.draw(*inGame.resultPopUp, text);
}

void UIManager::setResult(int value, int gold, bool isBest) {
    auto scene = gameNode.lock();
    if (!scene || !playui::playSceneCurrent() || inGameMode() != GameManager::kChallengeMode) return;
    if (!inGame.resultPopUp) return;
    if (isBest) {
        auto best = playui::langPicture("popup/result/text_best_");
        best->setPosition(eng::Vec2(400, 735));
        inGame.resultPopUp->addChild(best);
    }
    inGame.resultScore.clear(false);
    inGame.resultScore.draw(*inGame.resultPopUp, decimal(value));
    inGame.resultGold.clear(false);
    inGame.resultGold.draw(*inGame.resultPopUp, decimal(gold));
}

void UIManager::setResultGoOnGold(int price) {
    auto board = inGame.goOnBoard.lock();
    if (!gameNode.lock() || !playui::playSceneCurrent() || !board) return;
    inGame.goOnGold.clear(false);
    inGame.goOnGold.draw(*board, decimal(price));
}

// Empties the slots of the five rows drawn on the scene without touching their glyphs. The popup
// rows are not included; they are cleared before each new drawing.
void UIManager::resetAllTexts() {
    inGame.stageNumber.forget();
    inGame.hintGold.forget();
    inGame.roundNumber.forget();
    inGame.bestScore.forget();
    inGame.score.forget();
}

void UIManager::changeInGameGoldLabel() {
    if (!playui::playSceneCurrent() || !hasInGameScene()) return;
    std::string gold = decimal(PlayerInfo::getInstance()->gold);
    // The three popups carry separate gold labels, updated together so that they agree whichever
    // one is open.
    for (auto* handle : {&inGame.goOnGoldLabel, &inGame.resultGoldLabel, &inGame.shopGoldLabel}) {
        if (auto l = handle->lock()) l->setString(gold);
    }
}

int32_t UIManager::inGameMode() const {
    auto controls = gameControls.lock();
    // Falls back to kNone once the controls are gone, so callers can compare the mode without a
    // null check.
    return controls ? controls->gameMode : puzzle::kNone;
}

void UIManager::placeHintIcon(eng::Vec2 point) {
    if (auto icon = inGame.hintIcon.lock()) icon->setPosition(point);
}

void UIManager::stopHintIcon() {
    if (auto icon = inGame.hintIcon.lock()) icon->stopAllActions();
}

void UIManager::holdHintIcon(bool held) {
    auto icon = inGame.hintIcon.lock();
    if (!icon) return;
    if (held) {
        // The qualified name calls the base Node version directly and bypasses any override.
        // Unlike stopHintIcon, this keeps the icon's actions so they can go on later.
        icon->eng::Node::pause();
    } else {
        icon->eng::Node::resume();
    }
}

bool UIManager::isInGameRewardBtnOn() const {
    auto button = inGame.rewardBtn.lock();
    return button && button->getColor() == eng::Color3B::WHITE;
}

// The width is used as given, without clamping; kTimerBarWidth is the full bar.
void UIManager::setTimerBar(float width) {
    if (auto bar = inGame.timerBar.lock()) bar->setTextureRect(eng::Rect(0, 0, width, kTimerBarHeight));
}

void UIManager::holdResultMenu(bool held) { playui::hold(inGame.resultMenu.lock(), held); }

void UIManager::holdGoOnMenu(bool held) { playui::hold(inGame.goOnMenu.lock(), held); }
