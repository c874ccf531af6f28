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

NumberRowStyle tinted(NumberRowStyle s, eng::Color3B c) {
    s.tinted = true;
    s.color = c;
    return s;
}

NumberRowStyle withZ(NumberRowStyle s, int z) {
    s.hasZ = true;
    s.z = z;
    return s;
}

constexpr eng::Color3B kResultDigits{93, 55, 51};
constexpr int kHudZ = 1;
constexpr int kHintIconZ = 4;
constexpr int kDimmerZ = 7;
constexpr int kEffectZ = 8;
constexpr size_t kMaxStageDigits = 4;

std::string decimal(int value) { return std::to_string(value); }

}  // namespace

PlayHud::PlayHud()
    : stageNumber_(row(0, 430, 12, 24, 1110)),
      roundNumber_(row(0, 405, 6, 12, 1078, 0.5f)),
      score_(row(0, 360, 12.5f, 25, 1085)),
      bestScore_(row(0, 100, 9, 18, 1085, 0.75f)),
      hintGold_(withZ(row(0, 370, 6.25f, 12.5f, 140, 0.5f), 2)) {}

PlayPopups::PlayPopups()
    : resultStage_(row(1, 460, 19, 30.4f, 917)),
      resultScore_(tinted(row(0, 480, 12.5f, 25, 735), kResultDigits)),
      resultGold_(tinted(row(0, 480, 12.5f, 25, 635), kResultDigits)),
      goOnGold_(row(2, 370, 17, 34, 460)) {}

void PlayHud::pauseHintIcon() {
    if (auto icon = hintIcon_.lock()) icon->eng::Node::pause();
}

void PlayHud::resumeHintIcon() {
    if (auto icon = hintIcon_.lock()) icon->eng::Node::resume();
}

void PlayHud::stopHintIcon() {
    if (auto icon = hintIcon_.lock()) icon->stopAllActions();
}

void PlayHud::placeHintIcon(eng::Vec2 point) {
    if (auto icon = hintIcon_.lock()) icon->setPosition(point);
}

void PlayHud::setTimerBar(float width, float height) {
    if (auto bar = timerBar_.lock()) bar->setTextureRect(eng::Rect(0, 0, width, height));
}

void PlayHud::build(const std::shared_ptr<eng::Node>& scene, const std::weak_ptr<InGameControls>& controls,
                    bool challenge) {
    eng::Vec2 bgScale = SafeareaManager::getInstance()->getBGScale();
    std::weak_ptr<InGameControls> weak = controls;

    auto place = [&](const std::shared_ptr<eng::Sprite>& s, eng::Vec2 p, eng::Vec2 anchor, int z, bool bg) {
        s->setPosition(p);
        s->setAnchorPoint(anchor);
        if (bg) s->setScale(bgScale.x, bgScale.y);
        scene->addChild(s, z);
        return s;
    };
    const eng::Vec2 mid(0.5f, 0.5f);
    place(playui::picture("inGame/ingame_bg.webp"), {360, 640}, mid, 0, true);
    place(playui::picture("inGame/ui_bottom.webp"), {360, 187}, {0.5f, 1.0f}, 0, true);
    place(playui::picture("inGame/ui_top.webp"), {360, 1011}, {0.5f, 0.0f}, 0, true);
    place(playui::picture("inGame/ingame_bt_hint_gold.webp"), {360, 187}, {0.5f, 1.0f}, kHudZ, false);

    if (!challenge) {
        place(playui::picture("inGame/ui_top_bar_stage.webp"), {350, 1100}, mid, 0, false);
        stageCaption_ = place(playui::langPicture("inGame/text_stage_"), {340, 1200}, mid, kHudZ, false);
        roundCaption_ = place(playui::langPicture("inGame/text_round_"), {370, 1075}, mid, kHudZ, false);
    } else {
        place(playui::picture("inGame/ui_top_bar_mini.webp"), {310, 1100}, mid, 0, false);
        place(playui::picture("inGame/ingame_top_mini_i_timegage01.webp"), {365, 960}, mid, 0, false);
        auto bar = playui::picture("inGame/ingame_top_mini_timegage00.webp");
        bar->setTextureRect(eng::Rect(0, 0, 490, 48));
        timerBar_ = place(bar, {120, 960}, {0.0f, 0.5f}, kHudZ, false);
        place(playui::picture("inGame/ingame_top_mini__time.webp"), {110, 962}, mid, kHudZ, false);
        place(playui::langPicture("inGame/text_score_"), {360, 1120}, mid, kHudZ, false);
        place(playui::langPicture("inGame/text_best_"), {100, 1120}, mid, kHudZ, false);
        setBestScore(scene, PlayerInfo::getInstance()->bestScore);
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
    hud->setPosition(eng::Vec2(0, -10));
    scene->addChild(hud, kHudZ);
    hudMenu_ = hud;
    undoBtn_ = undoItem;
    resetBtn_ = resetItem;

    auto icon = playui::picture("inGame/ingame_hint.webp");
    icon->setRotation(45);
    icon->setOpacity(0);
    icon->setAnchorPoint(mid);
    scene->addChild(icon, kHintIconZ);
    hintIcon_ = icon;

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
    dim->setOpacity(0);
    scene->addChild(dim, kDimmerZ);
    dimmer_ = dim;
}

void UIManager::inGameUIinit() {
    auto scene = gameNode.lock();
    if (!scene) return;
    playHud_.build(scene, gameControls, inGameMode() == GameManager::kChallengeMode);
    playPopups_.build(gameControls, inGameMode() != GameManager::kChallengeMode, texts);
}

void PlayPopups::release() {
    for (auto* root : {&pausePopUp_, &goOnPopUp_, &resultPopUp_, &exitPopUp_, &retryPopUp_, &reviewPopUp_, &shopPopUp_})
        root->reset();
    tutorialPopUp_.reset();
    for (auto* picture : {&bgmOnPicture_, &bgmOffPicture_, &effectOnPicture_, &effectOffPicture_}) picture->reset();
}

void PlayPopups::build(const std::weak_ptr<InGameControls>& controls, bool stageMode,
                       std::span<const std::string> texts) {
    createPause(controls);
    createGoOn(controls);
    createResult(controls, stageMode);
    createExit(controls, texts[1]);
    createRetry(controls, texts[2]);
    createReview(controls, texts[3], texts[4] + texts[5]);
    createShop(controls);
    createTutorial(controls);
}

void UIManager::inGameReleaseUI() {
    mainNode.reset();
    mainControls.reset();
    playPopups_.release();
}

void PlayHud::celebrate(eng::Node* scene) {
    if (!endStageEffect_.expired()) return;
    auto effect = playui::skeleton();
    if (!effect) return;
    effect->setAnimation(0, "4.result_colorpaper", false);
    effect->setPosition(eng::Vec2(360, 640));
    effect->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // Nothing else holds the effect, so one made off screen is simply made again next time.
    if (scene) scene->addChild(effect, kEffectZ);
    endStageEffect_ = effect;
}

void PlayHud::endCelebration(eng::Node* scene) {
    auto effect = endStageEffect_.lock();
    if (!effect) return;
    if (scene && effect->getParent() == scene) scene->removeChild(effect, true);
    endStageEffect_.reset();
}

void PlayHud::useHintIcon(const std::shared_ptr<eng::Sprite>& icon) { hintIcon_ = icon; }

// The effect goes on the play scene only while it is the one on screen.
eng::Node* UIManager::playSceneOnScreen() const {
    auto scene = gameNode.lock();
    return scene && playui::playSceneCurrent() ? scene.get() : nullptr;
}

void UIManager::endStageEffectOn() { playHud_.celebrate(playSceneOnScreen()); }
void UIManager::endStageEffectOff() { playHud_.endCelebration(playSceneOnScreen()); }

void PlayPopups::offerReward(bool offered) {
    if (auto b = rewardBtn_.lock()) {
        b->setColor(offered ? eng::Color3B::WHITE : eng::Color3B::GRAY);
        b->setEnabled(offered);
    }
    if (auto glow = rewardGlow_.lock()) glow->setOpacity(offered ? 255 : 0);
}

void PlayHud::showHintIcon() {
    auto icon = hintIcon_.lock();
    if (!icon || !icon->isRunning()) return;
    icon->setOpacity(255);
    auto in = eng::EaseIn::create(eng::FadeIn::create(0.9f), 0.5f);
    auto out = eng::EaseOut::create(eng::FadeOut::create(0.6f), 0.5f);
    icon->runAction(eng::RepeatForever::create(eng::Sequence::create({in, out})));
}

void PlayHud::hideHintIcon() {
    fadeHintTrail();
    auto icon = hintIcon_.lock();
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

void PlayHud::addHintTrail(eng::Node& scene, eng::Vec2 from, eng::Vec2 to) {
    // A faint strip of the finished lines' picture along the walked line, under the pins.
    auto strip = playui::picture("inGame/ingame_line.webp");
    float length = from.distance(to);
    strip->setTextureRect(eng::Rect(0, 0, length, strip->getContentSize().height));
    strip->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
    strip->setPosition(from);
    strip->setRotation(static_cast<float>(-std::atan2(to.y - from.y, to.x - from.x) * 180.0 / 3.14159265358979323846));
    strip->setColor(kHintTrailTint);
    strip->setOpacity(0);
    strip->runAction(eng::FadeTo::create(kHintTrailFadeIn, kHintTrailOpacity));
    scene.addChild(strip, kHintTrailZ);
    hintTrail_.push_back(strip);
}

void PlayHud::fadeHintTrail() {
    for (auto& handle : hintTrail_) {
        auto strip = handle.lock();
        if (!strip) continue;
        strip->stopAllActions();
        strip->runAction(eng::Sequence::create({eng::FadeTo::create(kHintTrailFadeOut, 0), eng::RemoveSelf::create()}));
    }
    hintTrail_.clear();
}

void PlayHud::moveHintIcon(eng::Vec2 point) {
    auto icon = hintIcon_.lock();
    if (!icon || !icon->isRunning()) return;
    icon->runAction(eng::EaseSineInOut::create(eng::MoveTo::create(0.5f, point)));
}

namespace {
constexpr int kDeadEndPulseTag = 0x0de0;
constexpr float kPulseScale = 1.12f;
constexpr float kPulseHalfSeconds = 0.35f;
// The undo button glows until it is pressed: a halo behind its picture, breathing.
constexpr const char* kUndoGlowName = "deadEndGlow";
constexpr float kGlowHalfSeconds = 0.45f;
constexpr uint8_t kGlowDim = 90;
}  // namespace

void PlayHud::startDeadEndCue() {
    for (const auto& handle : {undoBtn_, resetBtn_}) {
        auto b = handle.lock();
        if (!b || !b->isRunning()) continue;
        b->stopActionByTag(kDeadEndPulseTag);
        auto grow = eng::EaseSineInOut::create(eng::ScaleTo::create(kPulseHalfSeconds, kPulseScale));
        auto shrink = eng::EaseSineInOut::create(eng::ScaleTo::create(kPulseHalfSeconds, 1.0f));
        auto pulse = eng::RepeatForever::create(eng::Sequence::create({grow, shrink}));
        pulse->setTag(kDeadEndPulseTag);
        b->runAction(pulse);
    }
    auto undo = undoBtn_.lock();
    if (!undo || !undo->isRunning() || undo->getChildByName(kUndoGlowName)) return;
    auto glow = playui::picture("inGame/ingame_bt_glow.webp");
    glow->setName(kUndoGlowName);
    glow->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    const eng::Size size = undo->getContentSize();
    glow->setPosition(eng::Vec2(size.width / 2, size.height / 2));
    auto dim = eng::EaseSineInOut::create(eng::FadeTo::create(kGlowHalfSeconds, kGlowDim));
    auto bright = eng::EaseSineInOut::create(eng::FadeTo::create(kGlowHalfSeconds, 255));
    glow->runAction(eng::RepeatForever::create(eng::Sequence::create({dim, bright})));
    undo->addChild(glow, -1);
}

void PlayHud::stopDeadEndCue() {
    for (const auto& handle : {undoBtn_, resetBtn_}) {
        auto b = handle.lock();
        if (!b) continue;
        b->stopActionByTag(kDeadEndPulseTag);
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

void PlayHud::setStage(const std::shared_ptr<eng::Node>& scene, int stage) {
    clearPlayRow(stageNumber_, static_cast<bool>(scene));
    std::string text = decimal(stage);
    if (text.size() > kMaxStageDigits) return;
    float shift = 10.0f * static_cast<float>(text.size() - 1);
    if (auto caption = stageCaption_.lock()) caption->setPosition(eng::Vec2(340 - shift, 1110));
    if (!scene) return;
    stageNumber_.draw(*scene, text);
    auto glyphs = stageNumber_.glyphs();
    for (size_t i = 0; i < glyphs.size(); ++i) glyphs[i]->setName("inGameStageTexts" + std::to_string(i));
}

void PlayHud::setRound(const std::shared_ptr<eng::Node>& scene, int round, int roundCount) {
    clearPlayRow(roundNumber_, static_cast<bool>(scene));
    std::string text = decimal(round) + "/" + decimal(roundCount);
    float shift = 10.0f * static_cast<float>(text.size() - 1);
    if (auto caption = roundCaption_.lock()) caption->setPosition(eng::Vec2(370 - shift, 1078));
    if (scene) roundNumber_.draw(*scene, text);
}

void PlayHud::setScore(const std::shared_ptr<eng::Node>& scene, int value) {
    clearPlayRow(score_, static_cast<bool>(scene));
    if (scene) score_.draw(*scene, decimal(value));
}

void PlayHud::setBestScore(const std::shared_ptr<eng::Node>& scene, int value) {
    clearPlayRow(bestScore_, static_cast<bool>(scene));
    if (scene) bestScore_.draw(*scene, decimal(value));
}

void PlayHud::setHintGold(const std::shared_ptr<eng::Node>& scene, int price) {
    clearPlayRow(hintGold_, static_cast<bool>(scene));
    if (scene) hintGold_.draw(*scene, decimal(price));
}

void PlayPopups::showStageResult(int stage) {
    if (!resultPopUp_) return;
    resultStage_.clear(false);
    std::string text = decimal(stage);
    float shift = 10.0f * static_cast<float>(text.size() - 1);
    if (auto caption = resultCaption_.lock()) caption->setPosition(eng::Vec2(340 - shift, 915));
    resultStage_.draw(*resultPopUp_, text);
}

void UIManager::setResult(int stage) {
    if (gameNode.lock() && playui::playSceneCurrent() && inGameMode() != GameManager::kChallengeMode)
        playPopups_.showStageResult(stage);
}

void PlayPopups::showChallengeResult(int value, int gold, bool isBest) {
    if (!resultPopUp_) return;
    if (isBest) {
        auto best = playui::langPicture("popup/result/text_best_");
        best->setPosition(eng::Vec2(400, 735));
        resultPopUp_->addChild(best);
    }
    resultScore_.clear(false);
    resultScore_.draw(*resultPopUp_, decimal(value));
    resultGold_.clear(false);
    resultGold_.draw(*resultPopUp_, decimal(gold));
}

void UIManager::setResult(int value, int gold, bool isBest) {
    if (gameNode.lock() && playui::playSceneCurrent() && inGameMode() == GameManager::kChallengeMode)
        playPopups_.showChallengeResult(value, gold, isBest);
}

void PlayPopups::setGoOnGold(int price) {
    auto board = goOnBoard_.lock();
    if (!board) return;
    goOnGold_.clear(false);
    goOnGold_.draw(*board, decimal(price));
}

void PlayHud::forgetRows() {
    stageNumber_.forget();
    hintGold_.forget();
    roundNumber_.forget();
    bestScore_.forget();
    score_.forget();
}

void PlayPopups::showGold(int gold) {
    std::string text = decimal(gold);
    for (auto* handle : {&goOnGoldLabel_, &resultGoldLabel_, &shopGoldLabel_}) {
        if (auto l = handle->lock()) l->setString(text);
    }
}

int32_t UIManager::inGameMode() const {
    auto controls = gameControls.lock();
    return controls ? controls->gameMode : puzzle::kNone;
}

void UIManager::onHintIcon() { playHud_.showHintIcon(); }
void UIManager::offHintIcon() { playHud_.hideHintIcon(); }
void UIManager::actionHintIcon(eng::Vec2 point) { playHud_.moveHintIcon(point); }
void UIManager::fadeHintTrail() { playHud_.fadeHintTrail(); }

void UIManager::addHintTrail(eng::Vec2 from, eng::Vec2 to) {
    auto scene = gameNode.lock();
    if (scene && playui::playSceneCurrent()) playHud_.addHintTrail(*scene, from, to);
}

void UIManager::startDeadEndCue() { playHud_.startDeadEndCue(); }
void UIManager::stopDeadEndCue() { playHud_.stopDeadEndCue(); }
void UIManager::setStage(int stage) { playHud_.setStage(gameNode.lock(), stage); }
void UIManager::setRound(int round, int roundCount) { playHud_.setRound(gameNode.lock(), round, roundCount); }
void UIManager::setScore(int score) { playHud_.setScore(gameNode.lock(), score); }
void UIManager::setBestScore(int score) { playHud_.setBestScore(gameNode.lock(), score); }
void UIManager::setInGameHintGold(int price) { playHud_.setHintGold(gameNode.lock(), price); }
void UIManager::resetAllTexts() { playHud_.forgetRows(); }
void UIManager::inGameRewardBtnOff() { playPopups_.offerReward(false); }
void UIManager::inGameRewardBtnOn() { playPopups_.offerReward(true); }

void UIManager::setResultGoOnGold(int price) {
    if (gameNode.lock() && playui::playSceneCurrent()) playPopups_.setGoOnGold(price);
}

void UIManager::changeInGameGoldLabel() {
    if (playui::playSceneCurrent() && hasInGameScene()) playPopups_.showGold(PlayerInfo::getInstance()->gold);
}
