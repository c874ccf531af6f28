// The play scene's popups: their layouts and buttons, opening and closing, the dimmer, sound switches.
#include <algorithm>
#include <string>

#include "engine/Action.h"
#include "engine/Log.h"
#include "game/board/GameManager.h"
#include "game/board/SceneFlow.h"
#include "game/player/PlayerInfo.h"
#include "game/ui/PopupBackdrop.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPlayParts.h"

namespace {

// Equal to the dimmer's z. The dimmer joins the scene during setup and the popups only on opening,
// so they come after it.
constexpr int kPopupZ = 7;
// The shop can be opened from the go-on and result popups, so it needs a layer above them; the
// next-round banner uses it too.
constexpr int kOverPopupZ = 8;
// Applied to both the size of the round digits and their spacing, so they keep their proportions
// when it changes.
constexpr float kRoundMarkScale = 1.3f;
// Also the mark of the dimmed state: inGameDim does nothing when the sheet already has this
// opacity.
constexpr uint8_t kDimmed = 200;
constexpr eng::Color3B kQuestionText{102, 51, 51};
constexpr eng::Color3B kResultDigits{93, 55, 51};

// The popups hang from a full-screen backdrop that fades only its own picture.
std::shared_ptr<eng::Node> frameRoot() { return ui::popupBackdrop("popup/bg_back.webp"); }

std::shared_ptr<eng::Sprite> at(std::shared_ptr<eng::Sprite> s, float x, float y) {
    s->setPosition(eng::Vec2(x, y));
    return s;
}

// Keeps the concrete type of the node, so a placed button can still go straight into a menu.
// Unlike at, it also sets the anchor, by default to the centre.
template <class T>
std::shared_ptr<T> placed(std::shared_ptr<T> n, float x, float y, eng::Vec2 anchor = eng::Vec2(0.5f, 0.5f)) {
    n->setPosition(eng::Vec2(x, y));
    n->setAnchorPoint(anchor);
    return n;
}

}  // namespace

namespace playui {

bool playSceneCurrent() { return flow::onScreen(flow::SceneId::Play); }

// Accepts null, because callers pass the result of locking a weak menu handle that may have
// expired.
void hold(const std::shared_ptr<eng::Node>& node, bool held) {
    if (!node) return;
    if (held) {
        node->pause();
    } else {
        node->resume();
    }
}

std::string langPath(const std::string& base) { return GameManager::getInstance()->getFileLangugeName(0, base); }

// Falls back to an empty sprite when the path is empty or the picture cannot be loaded, so callers
// can position, tint and add the result without checking it.
std::shared_ptr<eng::Sprite> picture(const std::string& path) {
    auto s = path.empty() ? nullptr : eng::Sprite::create(path);
    return s ? s : eng::Sprite::create();
}

std::shared_ptr<eng::Sprite> langPicture(const std::string& base) { return picture(langPath(base)); }

std::shared_ptr<eng::MenuItemSprite> button(const std::string& path, uint8_t grey, eng::MenuItem::Callback cb) {
    // The pressed look is a second sprite of the same picture, because the tint must not touch the
    // normal one. A higher grey value darkens the button less.
    auto pressed = picture(path);
    pressed->setColor(eng::Color3B(grey, grey, grey));
    return eng::MenuItemSprite::create(picture(path), pressed, std::move(cb));
}

std::shared_ptr<eng::Label> label(const std::string& text, float size, eng::Size box, eng::TextHAlignment h,
                                  eng::TextVAlignment v) {
    return eng::Label::createWithSystemFont(text, "", size, box, h, v);
}

std::shared_ptr<eng::Label> countLabel(const std::string& text, eng::Size box, float fitWidth, eng::TextHAlignment h,
                                       eng::TextVAlignment v, float size) {
    auto l = eng::Label::createWithSystemFont(text, "", size, box, h, v);
    l->setBold(true);
    // Whatever still does not fit is drawn only inside the box, never over its neighbours.
    l->setClipToBox(true);
    // A long store price ("₩38,000") or a large gold count shrinks to its place instead of spilling out.
    l->setFitWidth(fitWidth);
    return l;
}

// Works in two passes. Each price is first fitted to its slot alone, then the smallest size any of
// them needed is given to all, so one long price does not stand out. If one shrinks to 24 and the
// rest stay larger, all end at 24. An empty list returns an empty list.
std::vector<std::shared_ptr<eng::Label>> priceLabels(const std::vector<std::string>& prices) {
    std::vector<std::shared_ptr<eng::Label>> out;
    float size = kPackAmountSize;
    for (const std::string& p : prices) {
        out.push_back(countLabel(p, eng::Size(200, 100), kPriceSlotWidth, eng::TextHAlignment::CENTER,
                                 eng::TextVAlignment::CENTER, kPackAmountSize));
        size = std::min(size, out.back()->getShownFontSize());
    }
    for (auto& l : out) l->setSystemFontSize(size);
    return out;
}

// Callers test the result for null and leave the animation out when it could not be made.
std::shared_ptr<eng::SkeletonAnimation> skeleton(const char* json, const char* atlas) {
    return eng::SkeletonAnimation::createWithJsonFile(json, atlas, 1.0f);
}

// Turns a member function of the controls into a button callback. The controls are looked up at
// the moment of the tap: if they are gone the tap does nothing, and if not, the locked pointer
// keeps them alive until the call returns.
eng::MenuItem::Callback handler(const std::weak_ptr<InGameControls>& scene, SceneHandler fn) {
    return [scene, fn](eng::Node* sender) {
        if (auto s = scene.lock()) ((*s).*fn)(sender);
    };
}

// One entry point serves the whole shop: type is a product number from 0 to 5, or UIManager's open
// or close value.
eng::MenuItem::Callback cashHandler(const std::weak_ptr<InGameControls>& scene, int type) {
    return [scene, type](eng::Node* sender) {
        if (auto s = scene.lock()) s->cashBtn(sender, type);
    };
}

// The flag tells the two go-on buttons apart: true comes from continue, false from close.
eng::MenuItem::Callback goOnHandler(const std::weak_ptr<InGameControls>& scene, bool continueRun) {
    return [scene, continueRun](eng::Node* sender) {
        if (auto s = scene.lock()) s->goOnMiniBtn(sender, continueRun);
    };
}

}  // namespace playui

// The root is stored as a shared pointer, while the menu and the two sound buttons are stored as
// weak handles that live as long as the root does.
void UIManager::createInGamePausePopUp() {
    std::weak_ptr<InGameControls> weak = gameControls;
    auto root = frameRoot();
    root->addChild(placed(playui::picture("popup/pause/game_pause_popup.webp"), 10, 5, eng::Vec2(-0.25f, 0)));

    auto item = [&](const std::string& base, float x, float y, playui::SceneHandler fn) {
        auto b = playui::button(playui::langPath(base), playui::kPressedGrey, playui::handler(weak, fn));
        return placed(b, x, y, eng::Vec2(0, 0));
    };
    auto exitItem = item("popup/pause/side_option_menu_", 0, 330, &InGameControls::mainPopUpBtn);
    auto retryItem = item("popup/pause/side_option_retry_", 0, 205, &InGameControls::retryPopUpBtn);
    auto continueItem = item("popup/pause/side_option_continue_", 0, 80, &InGameControls::resumeBtn);

    // Both pictures of each pair are kept by the manager, because a button holds only one at a
    // time. Without this, the unused one would be destroyed before swapPictures could put it in.
    inGame.bgmOnPicture = playui::langPicture("main/side/side_option_bgm_on_");
    inGame.bgmOffPicture = playui::langPicture("main/side/side_option_bgm_off_");
    inGame.effectOnPicture = playui::langPicture("main/side/side_option_effect_on_");
    inGame.effectOffPicture = playui::langPicture("main/side/side_option_effect_off_");
    auto* player = PlayerInfo::getInstance();
    // Chooses the first picture from the player's saved setting, so the popup matches the sound
    // state from the start. The pressed picture is a separate sprite, so its grey tint does not
    // spoil the stored ones.
    auto toggle = [&](bool on, const std::shared_ptr<eng::Sprite>& onPic, const std::shared_ptr<eng::Sprite>& offPic,
                      const std::string& onBase, const std::string& offBase, float x, playui::SceneHandler fn) {
        auto pressed = playui::langPicture(on ? onBase : offBase);
        pressed->setColor(eng::Color3B(playui::kPressedGrey, playui::kPressedGrey, playui::kPressedGrey));
        auto b = eng::MenuItemSprite::create(on ? onPic : offPic, pressed, playui::handler(weak, fn));
        return placed(b, x, 455, eng::Vec2(0, 0));
    };
    auto bgm = toggle(player->Bgm, inGame.bgmOnPicture, inGame.bgmOffPicture, "main/side/side_option_bgm_on_",
                      "main/side/side_option_bgm_off_", 0, &InGameControls::bgmBtn);
    auto effect =
        toggle(player->Effect, inGame.effectOnPicture, inGame.effectOffPicture, "main/side/side_option_effect_on_",
               "main/side/side_option_effect_off_", 170, &InGameControls::effectBtn);
    inGame.bgmBtn = bgm;
    inGame.effectBtn = effect;

    auto menu = eng::Menu::create({exitItem, retryItem, continueItem, bgm, effect});
    // The items use their lower-left corner as anchor and count from this offset: the music switch
    // stands at x 190 and the effect switch at 190 + 170 = 360.
    menu->setPosition(eng::Vec2(190, 0));
    root->addChild(menu);
    inGame.pauseMenu = menu;
    inGame.pausePopUp = root;
}

// The gold count hangs from the root and uses screen coordinates. The time offer, the buttons and
// the price hang from the panel, so their numbers count from the panel's corner or from its menu.
void UIManager::createInGameGoonPopUp() {
    std::weak_ptr<InGameControls> weak = gameControls;
    auto root = frameRoot();
    auto panel = at(playui::picture("popup/result/result_popup.webp"), 360, 640);
    root->addChild(panel);
    // Right-aligned in a box 300 wide centred at 75, so the text ends at 225 and a longer count
    // grows to the left.
    auto gold = placed(
        playui::countLabel("1245", eng::Size(300, 100), playui::kGoldCountWidth, eng::TextHAlignment::RIGHT), 75, 1025);
    root->addChild(gold);
    inGame.goOnGoldLabel = gold;

    panel->addChild(at(playui::langPicture("popup/result/text_continue_"), 325, 625));
    panel->addChild(at(playui::picture("popup/result/result_time.webp"), 325, 420));
    // The offered time is put together from single pictures, a plus and the digits 6 and 0. The
    // digits stand 25 apart, the same step as the result rows, and only they are tinted.
    panel->addChild(at(playui::picture("number/+.webp"), 295, 300));
    auto six = at(playui::picture("number/ingame_stage_num6.webp"), 325, 300);
    six->setColor(kResultDigits);
    panel->addChild(six);
    auto zero = at(playui::picture("number/ingame_stage_num0.webp"), 350, 300);
    zero->setColor(kResultDigits);
    panel->addChild(zero);

    // Button positions are offsets from the menu, whose own position is left at its default; that
    // is why they can be negative.
    auto cont = placed(
        playui::button("popup/result/result_bt_continue.webp", playui::kPressedLight, playui::goOnHandler(weak, true)),
        -40, -480);
    auto close =
        placed(playui::button("common/close_bt.webp", playui::kPressedGrey, playui::goOnHandler(weak, false)), 270, 30);
    auto goldBtn = placed(playui::button("popup/result/result_gold.webp", playui::kPressedLight,
                                         playui::cashHandler(weak, UIManager::kShopOpen)),
                          -235, 87);
    auto menu = eng::Menu::create({cont, close, goldBtn});
    panel->addChild(menu);
    inGame.goOnMenu = menu;
    // Kept because setResultGoOnGold draws the price on this panel and not on the root.
    inGame.goOnBoard = panel;
    inGame.goOnPopUp = root;
}

// The layout is settled here, by the mode at the time of building, and does not follow a later
// change of mode. Shared parts come first, then each mode adds its own title, buttons and order of
// layers.
void UIManager::createInGameResultPopUp() {
    auto scene = gameNode.lock();
    std::weak_ptr<InGameControls> weak = gameControls;
    // Without a scene the stage layout is chosen. The choice is also stored in resultMode.
    bool stageMode = !scene || inGameMode() != GameManager::kChallengeMode;
    inGame.resultMode = stageMode ? GameManager::kStageMode : GameManager::kChallengeMode;
    auto root = frameRoot();

    auto panel = at(playui::picture("popup/result/result_popup.webp"), 360, 640);
    auto gold = placed(
        playui::countLabel("1245", eng::Size(300, 100), playui::kGoldCountWidth, eng::TextHAlignment::RIGHT), 75, 1025);
    inGame.resultGoldLabel = gold;

    auto goldBtn = placed(playui::button("popup/result/result_gold.webp", playui::kPressedLight,
                                         playui::cashHandler(weak, UIManager::kShopOpen)),
                          -200, 380);
    auto reward = placed(playui::button(playui::langPath("popup/result/reward_result/ad_reward_result_"),
                                        playui::kPressedGrey, playui::handler(weak, &InGameControls::rewardBtn)),
                         0, -485);
    // inGameRewardBtnOn and inGameRewardBtnOff work through this handle, so the button can be
    // switched each time the popup opens.
    inGame.rewardBtn = reward;
    auto mainBtn = placed(playui::button("popup/result/result_bt_main.webp", playui::kPressedGrey,
                                         playui::handler(weak, &InGameControls::menuBtn)),
                          -200, -185);
    auto retryBtn = placed(playui::button("popup/result/result_bt_retry.webp", playui::kPressedGrey,
                                          playui::handler(weak, &InGameControls::retryBtn)),
                           stageMode ? -25 : 200, -185);
    auto shareBtn = placed(playui::button("popup/result/result_bt_share.webp", playui::kPressedGrey,
                                          playui::handler(weak, &InGameControls::shareBtn)),
                           300, stageMode ? 320 : 325);

    auto glow = playui::skeleton();
    // The glow is optional: the null result is stored as well, and the later add is skipped.
    if (glow) {
        glow->setAnimation(0, "6.reward_result", true);
        glow->setPosition(eng::Vec2(348, 178));
    }
    inGame.rewardGlow = glow;

    std::shared_ptr<eng::Menu> menu;
    if (stageMode) {
        auto next = placed(playui::button("popup/result/result_bt_next.webp", playui::kPressedGrey,
                                          playui::handler(weak, &InGameControls::nextStageBtn)),
                           175, -185);
        // Hidden until the popup opens. openInGameResultPopUp then either lets the animation take
        // its place or shows this picture.
        next->setOpacity(0);
        inGame.nextBtn = next;
        menu = eng::Menu::create({mainBtn, next, retryBtn, reward, shareBtn, goldBtn});

        auto title = at(playui::langPicture("popup/result/text_stage_"), 340, 915);
        inGame.resultCaption = title;
        // Only placed here. The animation is started on opening, so that it plays from its
        // beginning in front of the player.
        auto clear = playui::skeleton();
        if (clear) clear->setPosition(eng::Vec2(360, 690));
        inGame.clearAnimation = clear;
        auto nextAnim = playui::skeleton();
        if (nextAnim) nextAnim->setPosition(eng::Vec2(535, 450));
        inGame.nextBtnAnimation = nextAnim;

        // The order of adding decides what covers what: the panel lies lowest, the glow comes
        // after the menu so it shows over the reward button, and the next animation comes last,
        // over its button.
        root->addChild(panel);
        root->addChild(title);
        if (clear) root->addChild(clear);
        root->addChild(menu);
        if (glow) root->addChild(glow);
        root->addChild(gold);
        if (nextAnim) root->addChild(nextAnim);
    } else {
        // Clears what an earlier stage popup may have left, so no code reaches buttons or
        // animations that this layout does not have.
        inGame.nextBtn.reset();
        inGame.nextBtnAnimation.reset();
        inGame.clearAnimation.reset();
        menu = eng::Menu::create({mainBtn, retryBtn, reward, shareBtn, goldBtn});
        auto title = at(playui::langPicture("popup/result/text_result_"), 360, 915);
        inGame.resultCaption = title;
        root->addChild(panel);
        root->addChild(title);
        // The two plates lie at the heights of the number rows drawn later: the score at 735 and
        // the gold at 635. Move a plate and its row together.
        root->addChild(at(playui::picture("popup/result/result_mini_.webp"), 360, 735));
        root->addChild(at(playui::picture("popup/result/result_mini_.webp"), 360, 635));
        root->addChild(at(playui::langPicture("popup/result/text_reult_getgold_"), 270, 635));
        root->addChild(at(playui::langPicture("popup/result/text_reult_score_"), 270, 735));
        root->addChild(menu);
        if (glow) root->addChild(glow);
        root->addChild(gold);
    }
    inGame.resultMenu = menu;
    inGame.resultPopUp = root;
}

namespace {

// The exit, retry and review questions share one panel with a "no" and a "yes" button.
std::shared_ptr<eng::Sprite> questionPanel(eng::MenuItem::Callback no, eng::MenuItem::Callback yes) {
    auto panel = playui::picture("common/game_close_popup.webp");
    panel->setPosition(eng::Vec2(360, 630));
    // Anchored at the middle of its top edge, so the panel hangs down from y 630.
    panel->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    // The refusing button is on the left and the confirming one on the right, for each question
    // that uses this panel.
    auto noBtn = placed(playui::button("common/bt_no.webp", playui::kPressedGrey, std::move(no)), -220, -510);
    auto yesBtn = placed(playui::button("common/bt_yes.webp", playui::kPressedGrey, std::move(yes)), 140, -510);
    panel->addChild(eng::Menu::create({noBtn, yesBtn}));
    return panel;
}

std::shared_ptr<eng::Label> questionText(const std::string& text, float size, eng::Size box, float x, float y) {
    auto l = placed(playui::label(text, size, box), x, y);
    l->setColor(kQuestionText);
    return l;
}

}  // namespace

// The panel itself is the root here, with no full-screen backdrop behind it; the same holds for
// the retry and review questions. Confirming runs the same handler as the main button of the
// result popup.
void UIManager::createInGameExitPopUp() {
    std::weak_ptr<InGameControls> weak = gameControls;
    auto panel = questionPanel(playui::handler(weak, &InGameControls::closeMainPopUpBtn),
                               playui::handler(weak, &InGameControls::menuBtn));
    panel->addChild(questionText(getText(1), 25, eng::Size(400, 100), 330, 250));
    inGame.exitPopUp = panel;
}

// Confirming shares retryBtn with the result popup, so a change to that handler affects both
// places.
void UIManager::createInGameRetryPopUp() {
    std::weak_ptr<InGameControls> weak = gameControls;
    auto panel = questionPanel(playui::handler(weak, &InGameControls::closeRetryPopUpBtn),
                               playui::handler(weak, &InGameControls::retryBtn));
    panel->addChild(questionText(getText(2), 25, eng::Size(500, 100), 330, 250));
    inGame.retryPopUp = panel;
}

void UIManager::createInGmaeReviewPopUp() {
    std::weak_ptr<InGameControls> weak = gameControls;
    auto panel = questionPanel(playui::handler(weak, &InGameControls::closeReviewPopUpBtn),
                               playui::handler(weak, &InGameControls::gotoReviewBtn));
    panel->addChild(questionText(getText(3), 35, eng::Size(500, 100), 330, 310));
    // Two texts are joined into one label so that they wrap as a single paragraph, which is why
    // this box is twice as high as the one above.
    panel->addChild(questionText(getText(4) + getText(5), 25, eng::Size(500, 200), 330, 250));
    inGame.reviewPopUp = panel;
}

// The board is the root, so all shop positions count from it. The product buttons and the close
// button share one menu, which the shopMenu handle refers to.
void UIManager::createInGameShopPopUp() {
    std::weak_ptr<InGameControls> weak = gameControls;
    auto board = at(playui::picture("main/shop/shop_board.webp"), 360, 600);
    board->addChild(at(playui::langPicture("main/shop/text_shop_"), 120, 1110));
    board->addChild(at(playui::picture("main/shop/shop_gold.webp"), 555, 1110));
    auto gold = placed(playui::countLabel("123456", eng::Size(200, 100), playui::kGoldCountWidth,
                                          eng::TextHAlignment::RIGHT, eng::TextVAlignment::BOTTOM),
                       525, 1150);
    board->addChild(gold);
    inGame.shopGoldLabel = gold;

    std::vector<std::shared_ptr<eng::MenuItem>> items;
    auto* player = PlayerInfo::getInstance();
    // The entries must stand in the same order as the shop pictures, and there must be at least
    // six, because the loop below indexes them without a check.
    auto prices = playui::priceLabels({player->pids.begin(), player->pids.end()});
    // The index k has three uses: it selects the picture, is passed to cashBtn as the product, and
    // picks the price. The rows lie 160 apart, from 285 for the first down to 285 - 800 = -515 for
    // the sixth.
    for (int k = 0; k < 6; ++k) {
        auto product = placed(playui::button("main/shop/shop_cash" + std::to_string(k) + ".webp", playui::kPressedLight,
                                             playui::cashHandler(weak, k)),
                              -10, 285.0f - 160.0f * static_cast<float>(k));
        // The price is a child of its button, so it moves with it.
        product->addChild(placed(prices[static_cast<size_t>(k)], 530, 80));
        items.push_back(product);
    }
    // Closing goes through cashBtn as well, with the close value in place of a product number.
    items.push_back(placed(playui::button("main/shop/close_bt.webp", playui::kPressedGrey,
                                          playui::cashHandler(weak, UIManager::kShopClose)),
                           290, 555));
    auto menu = eng::Menu::create(items);
    board->addChild(menu);
    inGame.shopMenu = menu;
    inGame.shopPopUp = board;
}

// The animation itself is the root, and the text and the close button are its children. If it
// cannot be created, the handle is cleared so that no popup of an earlier scene remains in use.
void UIManager::createTutorialPopUp() {
    std::weak_ptr<InGameControls> weak = gameControls;
    auto root = playui::skeleton("spine/tutorial.json", "spine/tutorial.atlas");
    if (!root) {
        inGame.tutorialPopUp.reset();
        return;
    }
    root->setPosition(eng::Vec2(360, 640));
    // Empty at first; openTutorialPopUp fills in the text for the step being shown.
    auto text = placed(playui::label("", 25, eng::Size(400, 100)), 0, -200);
    text->setColor(kQuestionText);
    root->addChild(text);
    inGame.tutorialLabel = text;
    auto close = placed(playui::button("common/close_bt.webp", playui::kPressedGrey,
                                       playui::handler(weak, &InGameControls::tutorialBtn)),
                        -50, -325);
    root->addChild(eng::Menu::create({close}));
    inGame.tutorialPopUp = root;
}

// Darkens the screen and turns the HUD buttons off with it, so the game cannot be operated behind
// a popup. Calling it again while dimmed changes nothing.
void UIManager::inGameDim() {
    if (!playui::playSceneCurrent()) return;
    auto dim = inGame.dimmer.lock();
    if (!dim || dim->getOpacity() == kDimmed) return;
    dim->setOpacity(kDimmed);
    if (auto hud = inGame.hudMenu.lock()) hud->setEnabled(false);
}

// Reverses inGameDim. There is no count of open popups: the first call that finds the sheet
// visible lifts it, so a popup lying over another one must not call this when it closes.
void UIManager::inGameUndim() {
    if (!playui::playSceneCurrent()) return;
    auto dim = inGame.dimmer.lock();
    if (!dim || dim->getOpacity() == 0) return;
    dim->setOpacity(0);
    if (auto hud = inGame.hudMenu.lock()) hud->setEnabled(true);
}

void UIManager::onInGamePopUpBG(bool dimIt) {
    if (!playui::playSceneCurrent()) return;
    auto dim = inGame.dimmer.lock();
    if (!dim || dim->getOpacity() == kDimmed) return;
    if (dimIt) dim->setOpacity(kDimmed);
    if (auto hud = inGame.hudMenu.lock()) hud->setEnabled(false);
}

void UIManager::offInGamePopUpBG() { inGameUndim(); }

// Shared by the simple popups. It returns true when the popup is up afterwards, including when it
// was already open, and false when the play scene is not current or the root was never built.
bool UIManager::openInGameRoot(const std::shared_ptr<eng::Node>& root, int z, bool dimIt) {
    auto scene = gameNode.lock();
    if (!playui::playSceneCurrent() || !scene || !root) return false;
    // The shop passes false, because dimming is left to the popup it lies over.
    if (dimIt) inGameDim();
    // Opening twice must not move a popup that is already up.
    if (root->getParent() != scene.get()) scene->addChild(root, z);
    return true;
}

// A popup that is not running is refused before the undimming, so a stray close cannot lift the
// dimming that belongs to another popup.
bool UIManager::closeInGameRoot(const std::shared_ptr<eng::Node>& root, bool undim) {
    auto scene = gameNode.lock();
    if (!playui::playSceneCurrent() || !scene || !root || !root->isRunning()) return false;
    if (undim) inGameUndim();
    // Only the scene lets go of the popup. The manager still owns it, so it can be opened again
    // without being rebuilt.
    root->removeFromParentAndCleanup(true);
    return true;
}

void UIManager::openInGamePausePopUp() { openInGameRoot(inGame.pausePopUp, kPopupZ, true); }
void UIManager::closeInGamePausePopUp() { closeInGameRoot(inGame.pausePopUp, true); }

void UIManager::openInGameGoOnPopUp() {
    if (openInGameRoot(inGame.goOnPopUp, kPopupZ, true)) eng::log("OPENINGAMESHOPPOP_GOON_OPEN");
}
void UIManager::closeInGameGoOnPopUp() { closeInGameRoot(inGame.goOnPopUp, true); }

// Does the same attaching as openInGameRoot, then sets up the parts that have to be fresh at each
// opening: the reward button and, in stage mode, the animations.
void UIManager::openInGameResultPopUp() {
    auto scene = gameNode.lock();
    if (!scene || !playui::playSceneCurrent() || !inGame.resultPopUp) return;
    if (inGame.resultPopUp->getParent() != scene.get()) scene->addChild(inGame.resultPopUp, kPopupZ);
    inGameDim();
    // Asked at every opening, because an ad may have become ready or been used up since the popup
    // was built.
    if (PlayerInfo::getInstance()->rewardAdReady) {
        inGameRewardBtnOn();
    } else {
        inGameRewardBtnOff();
    }
    // What follows concerns the next button and the clear animation, which only the stage layout
    // creates.
    if (inGameMode() != GameManager::kStageMode) return;
    auto next = inGame.nextBtn.lock();
    auto nextAnim = inGame.nextBtnAnimation.lock();
    // The animation replaces the button's picture when it exists. The picture is then kept
    // invisible, while the button stays in the menu. Without the animation, the picture itself is
    // shown instead.
    if (nextAnim && nextAnim->hasAnimation("5.result_next")) {
        nextAnim->setAnimation(0, "5.result_next", true);
        if (next && next->getOpacity() != 0) next->setOpacity(0);
    } else if (next) {
        next->setOpacity(255);
    }
    // Started again at every opening and played once, without looping.
    if (auto clear = inGame.clearAnimation.lock()) clear->setAnimation(0, "3.result_clear", false);
}

// Kept apart from closeInGameRoot because the next button's animation node has its actions stopped
// first in stage mode.
void UIManager::closeInGameResultPopUp() {
    auto scene = gameNode.lock();
    auto root = inGame.resultPopUp;
    if (!playui::playSceneCurrent() || !scene || !root || !root->isRunning()) return;
    if (inGameMode() == GameManager::kStageMode) {
        if (auto nextAnim = inGame.nextBtnAnimation.lock()) nextAnim->stopAllActions();
    }
    root->removeFromParentAndCleanup(true);
    inGameUndim();
}

void UIManager::openInGameExitPopUp() { openInGameRoot(inGame.exitPopUp, kPopupZ, true); }
void UIManager::closeInGameExitPopUp() { closeInGameRoot(inGame.exitPopUp, true); }
void UIManager::openInGameRetryPopUp() { openInGameRoot(inGame.retryPopUp, kPopupZ, true); }
void UIManager::closeInGameRetryPopUp() { closeInGameRoot(inGame.retryPopUp, true); }
void UIManager::openInGameReviewPopUp() { openInGameRoot(inGame.reviewPopUp, kPopupZ, true); }
void UIManager::closeInGameReviewPopUp() { closeInGameRoot(inGame.reviewPopUp, true); }

void UIManager::openInGameShopPopUp() {
    if (openInGameRoot(inGame.shopPopUp, kOverPopupZ, false)) eng::log("OPENINGAMESHOPPOP");
}
// Leaves the screen dimmed, since the popup underneath is still open.
void UIManager::closeInGameShopPopUp() { closeInGameRoot(inGame.shopPopUp, false); }

void UIManager::openTutorialPopUp(int step) {
    auto scene = gameNode.lock();
    // Only steps 0 to 2 are accepted; the check comes first because the step indexes both the
    // animation names and the player's tutorial flags.
    if (!playui::playSceneCurrent() || !scene || step < 0 || step > 2) return;
    inGameDim();
    static const char* const kAnimations[] = {"tutorial_1", "tutorial_2", "tutorial_3"};
    auto root = inGame.tutorialPopUp;
    if (root) root->setAnimation(0, kAnimations[step], true);
    // The texts for the steps follow one another from number 7: step 1 plays tutorial_2 and shows
    // text 8.
    if (auto text = inGame.tutorialLabel.lock()) text->setString(getText(7 + step));
    // The step is recorded as soon as it is shown, not when the player closes it.
    PlayerInfo::getInstance()->tutorial[static_cast<size_t>(step)] = true;
    // When the popup is already up, only its animation and text change, so one step can follow
    // another without closing it.
    if (root && root->getParent() != scene.get()) scene->addChild(root, kPopupZ);
}

void UIManager::closeTutorialPopUp() {
    auto scene = gameNode.lock();
    auto root = inGame.tutorialPopUp;
    if (!playui::playSceneCurrent() || !scene || !root || !root->isRunning()) return;
    inGameUndim();
    root->removeFromParentAndCleanup(true);
}

// Shows an animated banner with a separate node for the number over it. The scene owns both, and
// the manager keeps weak handles so closeNextRound can find them.
void UIManager::openNextRound() {
    auto scene = gameNode.lock();
    if (!playui::playSceneCurrent() || !scene) return;
    auto banner = playui::skeleton();
    if (!banner) return;
    banner->setAnimation(0, "8.round", false);
    banner->setPosition(eng::Vec2(360, 640));
    banner->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    inGame.nextRoundBanner = banner;
    scene->addChild(banner, kOverPopupZ);

    // The next round's number on the banner's plate, in digit pictures, popping and fading with it.
    auto mark = eng::Node::create();
    mark->setPosition(eng::Vec2(360, 640));
    auto controls = gameControls.lock();
    // Adds one to the current round, so this must be called before the controls move on to the
    // next. In round 1 it shows 2, and it also shows 2 when the controls are gone.
    std::string digits = std::to_string((controls ? controls->roundNumber : 1) + 1);
    for (size_t i = 0; i < digits.size(); ++i) {
        auto d = playui::picture(NumberDisplay::glyphPath(0, digits[i]));
        d->setScale(kRoundMarkScale);
        float step = 24.0f * kRoundMarkScale;
        // Spreads the digits evenly around x 130, with a step of 24 * 1.3 = 31.2. A single digit
        // sits at 130, and two digits sit at 114.4 and 145.6.
        d->setPosition(
            eng::Vec2(130.0f + step * (static_cast<float>(i) - (static_cast<float>(digits.size()) - 1) / 2), 6.0f));
        mark->addChild(d);
    }
    mark->setOpacity(0);
    mark->setScale(0.3f);
    // The fade and the scaling below run side by side and both last 1.4 seconds: 0.12 + 0.98 + 0.3
    // here, 0.3 + 0.15 + 0.65 + 0.3 there. This sequence also removes the node at its end, so if
    // one timing changes, the other must follow or the scaling is cut short.
    mark->runAction(eng::Sequence::create({eng::FadeTo::create(0.12f, 255), eng::DelayTime::create(0.98f),
                                           eng::FadeTo::create(0.3f, 0), eng::RemoveSelf::create()}));
    mark->runAction(eng::Sequence::create({eng::EaseOut::create(eng::ScaleTo::create(0.3f, 1.1f), 2.0f),
                                           eng::ScaleTo::create(0.15f, 1.0f), eng::DelayTime::create(0.65f),
                                           eng::ScaleTo::create(0.3f, 1.1f)}));
    inGame.nextRoundMark = mark;
    scene->addChild(mark, kOverPopupZ);
}

void UIManager::closeNextRound() {
    auto scene = gameNode.lock();
    auto banner = inGame.nextRoundBanner.lock();
    // The number is handled before the banner and on its own, as it may already have removed
    // itself or may outlast the banner.
    if (auto mark = inGame.nextRoundMark.lock(); mark && playui::playSceneCurrent())
        mark->removeFromParentAndCleanup(true);
    if (!playui::playSceneCurrent() || !scene || !banner || !banner->isRunning()) return;
    // The banner has no action that removes it, so it stays in the scene after its animation ends
    // until this call takes it out.
    banner->stopAllActions();
    banner->removeFromParentAndCleanup(true);
}

namespace {

// The normal picture comes from the pair kept by the manager, while the pressed one is made anew
// at each switch. If the button is gone, nothing happens.
void swapPictures(const std::weak_ptr<eng::MenuItemSprite>& handle, const std::shared_ptr<eng::Sprite>& normal,
                  const std::string& pressedBase) {
    auto b = handle.lock();
    if (!b) return;
    // A null picture leaves the present one in place instead of blanking the button.
    if (normal) b->setNormalImage(normal);
    auto pressed = playui::langPicture(pressedBase);
    pressed->setColor(eng::Color3B(playui::kPressedGrey, playui::kPressedGrey, playui::kPressedGrey));
    b->setSelectedImage(pressed);
}

}  // namespace

// Shows the bgm_off picture, while offInGameBgm shows the bgm_on one. Both change only the
// button's look, not the player's setting or the sound.
void UIManager::onInGameBgm() { swapPictures(inGame.bgmBtn, inGame.bgmOffPicture, "main/side/side_option_bgm_off_"); }
void UIManager::offInGameBgm() { swapPictures(inGame.bgmBtn, inGame.bgmOnPicture, "main/side/side_option_bgm_on_"); }
// Follows the same pattern as the music switch: this shows the effect_off picture and
// offInGameEffect the effect_on one.
void UIManager::onInGameEffect() {
    swapPictures(inGame.effectBtn, inGame.effectOffPicture, "main/side/side_option_effect_off_");
}
void UIManager::offInGameEffect() {
    swapPictures(inGame.effectBtn, inGame.effectOnPicture, "main/side/side_option_effect_on_");
}
