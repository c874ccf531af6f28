// The main menu's screen: the stage list, bars, buttons, and the daily-gift, shop, exit, side and reward popups.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Action.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Renderer.h"
#include "engine/SafeMath.h"
#include "engine/ScrollView.h"
#include "engine/Skeleton.h"
#include "engine/Sprite.h"
#include "game/board/GameManager.h"
#include "game/board/SafeareaManager.h"
#include "game/board/SceneFlow.h"
#include "game/platform/Adapter.h"
#include "game/player/PlayerInfo.h"
#include "game/puzzle/level_gen.h"
#include "game/ui/PopupBackdrop.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPlayParts.h"

namespace {
constexpr int kStageColumns = 5;
constexpr float kListViewY = 170.0f;
constexpr float kListViewHeight = 760.0f;
constexpr float kListContentHeight = 32010.0f;
// The lowest inner position: the top row at the top of the view.
constexpr float kLowestListY = -31250.0f;
constexpr float kRowHeight = 160.0f;
constexpr float kUnsetListY = 999.0f;
constexpr uint8_t kDimmed = 200;
constexpr int kPopUpZ = 7;
constexpr int kRewardPopUpZ = 8;
constexpr float kSlideSeconds = 0.5f;
constexpr float kSlideEaseRate = 0.5f;
const eng::Color3B kPressedTint(127, 127, 127);
const eng::Color3B kLightPressedTint(190, 190, 190);
const eng::Color3B kMessageColor(102, 51, 51);
const eng::Color4B kRewardOutline(102, 51, 51, 255);
constexpr int kRewardOutlineWidth = 3;

std::string lang(const std::string& base) { return GameManager::getInstance()->getFileLangugeName(0, base); }

// A missing picture leaves the element empty rather than absent, so later operations find a node.
std::shared_ptr<eng::Sprite> picture(const std::string& path) {
    std::shared_ptr<eng::Sprite> s = path.empty() ? nullptr : eng::Sprite::create(path);
    return s ? s : eng::Sprite::create();
}

std::shared_ptr<eng::Sprite> tinted(const std::string& path, const eng::Color3B& tint) {
    auto s = picture(path);
    s->setColor(tint);
    return s;
}

std::shared_ptr<eng::MenuItemSprite> button(const std::string& path, eng::MenuItem::Callback cb,
                                            const eng::Color3B& tint = kPressedTint) {
    return eng::MenuItemSprite::create(picture(path), tinted(path, tint), std::move(cb));
}

// Binds a button to a handler of the main scene; the scene may be gone when the call comes.
template <class F>
eng::MenuItem::Callback toScene(const std::weak_ptr<MainMenuControls>& scene, F handler) {
    return [scene, handler](eng::Node* sender) {
        if (auto s = scene.lock()) handler(*s, sender);
    };
}

void place(const std::shared_ptr<eng::Node>& n, float x, float y, float ax = 0.5f, float ay = 0.5f) {
    n->setPosition(eng::Vec2(x, y));
    n->setAnchorPoint(eng::Vec2(ax, ay));
}

void backgroundScaled(const std::shared_ptr<eng::Node>& n) {
    eng::Vec2 s = SafeareaManager::getInstance()->getBGScale();
    n->setScale(s.x, s.y);
}

std::shared_ptr<eng::Label> goldLabel() {
    return playui::countLabel("", eng::Size(200, 100), playui::kGoldCountWidth, eng::TextHAlignment::RIGHT,
                              eng::TextVAlignment::BOTTOM);
}

bool attached(const std::shared_ptr<eng::Node>& popup) { return popup && popup->getParent() != nullptr; }

void detach(const std::shared_ptr<eng::Node>& popup) {
    // Kept without cleanup: the popup is shown again later with its animation running.
    if (attached(popup)) popup->removeFromParentAndCleanup(false);
}

void slideTo(const std::weak_ptr<eng::Sprite>& slide, float x) {
    auto s = slide.lock();
    if (!s) return;
    s->stopAllActions();
    s->runAction(eng::EaseOut::create(eng::MoveTo::create(kSlideSeconds, eng::Vec2(x, 0)), kSlideEaseRate));
}

void setDimmer(const std::weak_ptr<eng::Sprite>& dimmer, uint8_t opacity) {
    if (auto d = dimmer.lock()) d->setOpacity(opacity);
}

// A centre popup: the dimmer darkens the menu and the popup lies over it.
void showPopUp(const std::shared_ptr<eng::Node>& scene, const std::weak_ptr<eng::Sprite>& dimmer,
               const std::shared_ptr<eng::Node>& popup, int z) {
    setDimmer(dimmer, kDimmed);
    if (!attached(popup)) scene->addChild(popup, z);
}

void hidePopUp(const std::weak_ptr<eng::Sprite>& dimmer, const std::shared_ptr<eng::Node>& popup) {
    detach(popup);
    setDimmer(dimmer, 0);
}

void showPictures(const std::weak_ptr<eng::MenuItemSprite>& item, const std::shared_ptr<eng::Sprite>& normal,
                  const std::string& path) {
    auto b = item.lock();
    if (!b) return;
    // A retained picture may still hang on another item; it moves over.
    if (normal && normal->getParent() && normal->getParent() != b.get()) normal->removeFromParentAndCleanup(false);
    b->setNormalImage(normal ? normal : picture(path));
    b->setSelectedImage(tinted(path, kPressedTint));
}
}  // namespace

bool UIManager::mainOnScreen() const { return flow::onScreen(flow::SceneId::MainMenu); }

void UIManager::mainUIinit() {
    auto scene = mainNode.lock();
    if (!scene) return;
    getTex();
    std::weak_ptr<MainMenuControls> weakScene = mainControls;
    PlayerInfo* player = PlayerInfo::getInstance();

    auto background = picture("inGame/ingame_bg.webp");
    place(background, 360, 640);
    backgroundScaled(background);

    auto list = eng::ScrollView::create();
    list->setDirection(eng::ScrollView::Direction::VERTICAL);
    list->setBackGroundImage("main/main_bg1.webp");
    list->setContentSize(eng::Size(720, kListViewHeight));
    list->setInnerContainerSize(eng::Size(720, kListContentHeight));
    list->setPosition(eng::Vec2(0, kListViewY));
    list->addTouchEventListener(
        [weakScene](eng::Node* sender, eng::ScrollView::TouchEventType kind, const eng::Touch& touch) {
            if (auto s = weakScene.lock()) s->onScrollTouch(sender, kind, touch);
        });
    stageList = list;

    stageButtons.assign(puzzle::kStageCount, StageButton{});
    int cleared = eng::saturatingSub(player->challengeStageNumber, 1);
    for (int i = 0; i < puzzle::kStageCount; ++i) {
        int row = i / kStageColumns;
        int column = i % kStageColumns;
        auto face = stageButtons[static_cast<size_t>(i)].create(i + 1, cleared);
        stageButtons[static_cast<size_t>(i)].setPosition(
            eng::Vec2(80.0f + 140.0f * static_cast<float>(column), kRowHeight * static_cast<float>(row) + 90.0f));
        list->addChild(face);
    }

    if (stageListPosition.y == kUnsetListY) {
        stageListPosition.y = std::max(stageRowListY(player->challengeStageNumber), kLowestListY);
    } else if (stageListPosition.y < kLowestListY) {
        stageListPosition.y = kLowestListY;
    }
    list->setInnerContainerPosition(stageListPosition);

    auto overlay = picture("main/main_bg2.webp");
    place(overlay, 360, 640);

    auto bottomBar = picture("inGame/ui_bottom.webp");
    place(bottomBar, 360, 159, 0.5f, 1.0f);
    backgroundScaled(bottomBar);

    auto topBar = picture("main/main_top.webp");
    place(topBar, 360, 1280, 0.5f, 1.0f);

    auto titleArt = picture("main/title.webp");
    place(titleArt, 360, 1126, 0.5f, 0.0f);
    backgroundScaled(titleArt);

    auto titleText = picture(lang("main/main_title_"));
    place(titleText, 360, 1140, 0.5f, 0.0f);

    auto exit =
        button("main/main_bt_exit.webp", toScene(weakScene, [](MainMenuControls& s, eng::Node*) { s.exitBtn(false); }));
    place(exit, 360, 640, 1, 1);
    auto gold = button("main/main_gold.webp",
                       toScene(weakScene, [](MainMenuControls& s, eng::Node*) { s.cashBtn(UIManager::kShopOpen); }),
                       kLightPressedTint);
    place(gold, -340, 310, 0, 0);
    auto goldText = goldLabel();
    goldText->setPosition(eng::Vec2(95, 70));
    gold->addChild(goldText);
    mainGoldLabel = goldText;
    auto shop = button(lang("main/main_bt_shop_"),
                       toScene(weakScene, [](MainMenuControls& s, eng::Node*) { s.cashBtn(UIManager::kShopOpen); }));
    place(shop, -330, -635, 0, 0);
    auto challenge = button(lang("main/main_bt_mini_"),
                            toScene(weakScene, [](MainMenuControls& s, eng::Node* n) { s.gotoMiniGameScene(n); }));
    place(challenge, 80, -635, 0, 0);
    auto gameService = button("main/main_top_bt_game.webp",
                              toScene(weakScene, [](MainMenuControls& s, eng::Node* n) { s.gameCenterBtn(n); }));
    place(gameService, -340, 390, 0, 0);
    auto reward = button("main/ad_reward_main.webp",
                         toScene(weakScene, [](MainMenuControls& s, eng::Node* n) { s.adMobRewardBtn(n); }));
    place(reward, -220, 390, 0, 0);
    if (!player->rewardAdReady) {
        reward->setColor(eng::Color3B::GRAY);
        reward->setEnabled(false);
    }
    rewardAdButton = reward;
    auto share = button("main/main_top_bt_share.webp",
                        toScene(weakScene, [](MainMenuControls& s, eng::Node* n) { s.shareBtn(n); }));
    place(share, 90, 390, 0, 0);
    auto more = button("main/main_top_bt_moregame.webp",
                       toScene(weakScene, [](MainMenuControls& s, eng::Node* n) { s.moreGamesBtn(n); }));
    place(more, 180, 390, 0, 0);
    auto options = button("main/main_top_bt_option.webp",
                          toScene(weakScene, [](MainMenuControls& s, eng::Node* n) { s.optionBtn(n); }));
    place(options, 270, 390, 0, 0);
    auto menu = eng::Menu::create({exit, gold, shop, challenge, gameService, reward, share, more, options});
    mainMenu = menu;

    auto shade = eng::Sprite::create();
    shade->setTextureRect(eng::Rect(0, 0, 720, 1280));
    shade->setColor(eng::Color3B::BLACK);
    place(shade, 360, 640);
    shade->setOpacity(0);
    backgroundScaled(shade);
    dimmer = shade;

    for (const std::shared_ptr<eng::Node>& n : std::initializer_list<std::shared_ptr<eng::Node>>{
             background, list, overlay, bottomBar, topBar, titleArt, titleText, menu, shade}) {
        scene->addChild(n, 0);
    }

    createMainEveryDayPopUp();
    createMainShopPopUp();
    createMainExitPopUp();
    createMainOptionPopUp();
    createMainGameCenterPopUp();
    createMainRewardPopUp();
}

void UIManager::createMainEveryDayPopUp() {
    std::weak_ptr<MainMenuControls> weakScene = mainControls;
    auto root = ui::popupBackdrop("popup/bg_back.webp");
    place(root, 0, 0, 0, 0);
    root->setOpacity(0);

    auto board = picture("main/everyday.webp");
    place(board, 360, 650);
    root->addChild(board);

    if (auto animation =
            eng::SkeletonAnimation::createWithJsonFile("spine/brindlewick.json", "spine/brindlewick.atlas", 1.0f)) {
        place(animation, 360, 710, 0.5f, 0.4f);
        animation->setAnimation(0, "1.everyday", true);
        root->addChild(animation);
    }

    auto gotIt = button("main/every_gotit.webp",
                        toScene(weakScene, [](MainMenuControls& s, eng::Node* n) { s.everyDayBtn(n); }));
    place(gotIt, 0, -200);
    root->addChild(eng::Menu::create({gotIt}));

    auto text = picture(lang("main/text_everyday_"));
    place(text, 360, 910, 0.5f, 0.4f);
    root->addChild(text);
    everyDayPopUp = root;
}

void UIManager::createMainShopPopUp() {
    std::weak_ptr<MainMenuControls> weakScene = mainControls;
    PlayerInfo* player = PlayerInfo::getInstance();
    auto board = picture("main/shop/shop_board.webp");
    place(board, 360, 600);

    std::vector<std::shared_ptr<eng::MenuItem>> items;
    auto prices = playui::priceLabels({player->pids.begin(), player->pids.end()});
    for (int i = 0; i < 6; ++i) {
        auto pack =
            button("main/shop/shop_cash" + std::to_string(i) + ".webp",
                   toScene(weakScene, [i](MainMenuControls& s, eng::Node*) { s.cashBtn(i); }), kLightPressedTint);
        place(pack, -10, 285.0f - 160.0f * static_cast<float>(i));
        auto& price = prices[static_cast<size_t>(i)];
        price->setPosition(eng::Vec2(530, 80));
        pack->addChild(price);
        items.push_back(pack);
    }
    auto close = button("main/shop/close_bt.webp",
                        toScene(weakScene, [](MainMenuControls& s, eng::Node*) { s.cashBtn(UIManager::kShopClose); }));
    place(close, 290, 555);
    items.push_back(close);
    board->addChild(eng::Menu::create(items));

    auto title = picture(lang("main/shop/text_shop_"));
    place(title, 120, 1110);
    board->addChild(title);
    auto icon = picture("main/shop/shop_gold.webp");
    place(icon, 555, 1110);
    board->addChild(icon);
    auto label = goldLabel();
    label->setPosition(eng::Vec2(525, 1150));
    board->addChild(label);
    shopGoldLabel = label;
    shopPopUp = board;
}

void UIManager::createMainExitPopUp() {
    std::weak_ptr<MainMenuControls> weakScene = mainControls;
    auto root = ui::popupBackdrop("popup/bg_back.webp");
    place(root, 0, 0, 0, 0);
    root->setOpacity(0);

    auto panel = picture("common/game_close_popup.webp");
    place(panel, 360, 630, 0.5f, 1.0f);
    root->addChild(panel);

    auto message = eng::Label::createWithSystemFont(getText(0), "", 25, eng::Size(400, 100),
                                                    eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER);
    message->setTextColor(eng::Color4B(kMessageColor, 255));
    message->setPosition(eng::Vec2(360, 490));
    root->addChild(message);

    auto yes =
        button("common/bt_yes.webp", toScene(weakScene, [](MainMenuControls& s, eng::Node*) { s.exitBtn(true); }));
    place(yes, 180, -290);
    auto more =
        button("common/bt_more.webp", toScene(weakScene, [](MainMenuControls& s, eng::Node* n) { s.moreGamesBtn(n); }));
    place(more, 0, -290);
    auto no =
        button("common/bt_no.webp", toScene(weakScene, [](MainMenuControls& s, eng::Node* n) { s.closeExitBtn(n); }));
    place(no, -180, -290);
    root->addChild(eng::Menu::create({yes, more, no}));
    exitPopUp = root;
}

void UIManager::createMainOptionPopUp() {
    auto scene = mainNode.lock();
    if (!scene) return;
    std::weak_ptr<MainMenuControls> weakScene = mainControls;
    PlayerInfo* player = PlayerInfo::getInstance();

    auto root = ui::popupBackdrop("popup/bg_back.webp");
    place(root, 0, 0, 0, 0);
    root->setOpacity(0);
    scene->addChild(root, kPopUpZ);
    optionRoot = root;

    auto slide = picture("main/side/slide.webp");
    slide->setFlippedX(true);
    place(slide, 1220, 0, 1, 0);
    root->addChild(slide);
    optionSlide = slide;

    auto header = picture("main/side/side_option.webp");
    place(header, 440, 1060);
    slide->addChild(header);

    // The version sits on a tab of its own (the panel picture is shared with the game-service panel).
    auto tab = picture("main/side/side_version_tab.webp");
    place(tab, 370, 60);
    slide->addChild(tab);
    auto version =
        eng::Label::createWithSystemFont("Ver " + GameManager::getInstance()->getVersion(), "", 25, eng::Size(200, 100),
                                         eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER);
    version->setTextColor(eng::Color4B(0, 0, 0, 255));
    version->setPosition(eng::Vec2(370, 60));
    slide->addChild(version);

    const std::string bgmOn = lang("main/side/side_option_bgm_on_");
    const std::string bgmOff = lang("main/side/side_option_bgm_off_");
    const std::string effectOn = lang("main/side/side_option_effect_on_");
    const std::string effectOff = lang("main/side/side_option_effect_off_");
    const std::string socialPicture = lang("main/side/side_option_facebook_");
    const std::string videoPicture = lang("main/side/side_option_youtube_");

    auto reward = button(lang("main/side/side_option_reward_"),
                         toScene(weakScene, [](MainMenuControls& s, eng::Node* n) { s.rewardBtn(n); }));
    place(reward, -100, 160);
    // The code in the game's rounded face like every other label, bold to read each character apart.
    auto uuid = eng::Label::createWithSystemFont(player->getUUID(), "", 25, eng::Size(200, 50),
                                                 eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER);
    uuid->setBold(true);
    uuid->setPosition(eng::Vec2(200, 40));
    reward->addChild(uuid);
    auto bgm = button(player->Bgm ? bgmOn : bgmOff,
                      toScene(weakScene, [](MainMenuControls& s, eng::Node* n) { s.bgmBtn(n); }));
    place(bgm, -185, 280);
    bgmButton = bgm;
    auto effect = button(player->Effect ? effectOn : effectOff,
                         toScene(weakScene, [](MainMenuControls& s, eng::Node* n) { s.effectBtn(n); }));
    place(effect, -15, 280);
    effectButton = effect;
    auto social = button(socialPicture, toScene(weakScene, [](MainMenuControls& s, eng::Node* n) { s.socialBtn(n); }));
    place(social, -100, 30);
    socialButton = social;
    auto review = button(lang("main/side/side_option_review_"),
                         toScene(weakScene, [](MainMenuControls& s, eng::Node* n) { s.gotoReviewBtn(n); }));
    place(review, -100, -100);
    auto help = button(lang("main/side/side_option_help_"),
                       toScene(weakScene, [](MainMenuControls& s, eng::Node* n) { s.helpBtn(n); }));
    place(help, -100, -230);
    auto share = button(lang("main/side/side_option_share_"),
                        toScene(weakScene, [](MainMenuControls& s, eng::Node* n) { s.shareBtn(n); }));
    place(share, -100, -360);
    std::vector<std::shared_ptr<eng::MenuItem>> items{reward, bgm, effect, social, review, help, share};
    if (Adapter::getInstance()->ump_getConsentOn()) {
        auto privacy = button("main/side/side_option_gdpr.webp",
                              toScene(weakScene, [](MainMenuControls& s, eng::Node* n) { s.eu_gdprBtn(n); }));
        place(privacy, -100, -490);
        items.push_back(privacy);
    }
    slide->addChild(eng::Menu::create(items));

    bgmOnImage = picture(bgmOn);
    bgmOffImage = picture(bgmOff);
    effectOnImage = picture(effectOn);
    effectOffImage = picture(effectOff);
    videoSiteImage = picture(videoPicture);
    socialPageImage = picture(socialPicture);
}

void UIManager::createMainGameCenterPopUp() {
    auto scene = mainNode.lock();
    if (!scene) return;
    std::weak_ptr<MainMenuControls> weakScene = mainControls;

    auto root = ui::popupBackdrop("popup/bg_back.webp");
    place(root, 0, 0, 0, 0);
    root->setOpacity(0);
    scene->addChild(root, kPopUpZ);
    gameCenterRoot = root;

    auto slide = picture("main/side/slide.webp");
    place(slide, -500, 0, 0, 0);
    root->addChild(slide);
    gameCenterSlide = slide;

    auto header = picture("main/side/side_gamecenter.webp");
    place(header, 50, 1060);
    slide->addChild(header);

    auto achieve = button(lang("main/side/side_gamecenter_achieve_"),
                          toScene(weakScene, [](MainMenuControls& s, eng::Node* n) { s.achieveBtn(n); }));
    place(achieve, -130, 280);
    auto boards = button(lang("main/side/side_gamecenter_Leaderboards_"),
                         toScene(weakScene, [](MainMenuControls& s, eng::Node* n) { s.leaderboard(n); }));
    place(boards, -130, 160);
    auto sign = button(lang(PlayerInfo::getInstance()->signIn ? "main/side/side_gamecenter_sign_out_"
                                                              : "main/side/side_gamecenter_sign_in_"),
                       toScene(weakScene, [](MainMenuControls& s, eng::Node* n) { s.signBtn(n); }));
    place(sign, -130, -490);
    signButton = sign;
    slide->addChild(eng::Menu::create({achieve, boards, sign}));
}

void UIManager::createMainRewardPopUp() {
    std::weak_ptr<MainMenuControls> weakScene = mainControls;
    auto panel = picture("common/game_close_popup.webp");
    place(panel, 360, 630, 0.5f, 1.0f);

    // Our own: a burst behind the reward, so the card reads as gold received.
    auto burst = picture("main/reward_burst.webp");
    burst->setPosition(eng::Vec2(335, 185));
    panel->addChild(burst);

    auto label = eng::Label::createWithSystemFont("", "", 40, eng::Size(400, 100), eng::TextHAlignment::CENTER,
                                                  eng::TextVAlignment::CENTER);
    label->setTextColor(eng::Color4B(kMessageColor, 255));
    label->enableOutline(kRewardOutline, kRewardOutlineWidth);
    label->setPosition(eng::Vec2(400, 275));
    panel->addChild(label);
    rewardGoldLabel = label;

    auto coins = picture("main/reward_gold.webp");
    coins->setPosition(eng::Vec2(240, 280));
    panel->addChild(coins);

    auto gotIt = button("main/every_gotit.webp",
                        toScene(weakScene, [](MainMenuControls& s, eng::Node* n) { s.closeRewardPopUpBtn(n); }));
    place(gotIt, -40, -510);
    panel->addChild(eng::Menu::create({gotIt}));
    rewardPopUp = panel;
}

void UIManager::mainReleaseUI() {
    gameNode.reset();
    gameControls.reset();
    mapToolNode.reset();
    mapToolControls.reset();
    everyDayPopUp.reset();
    shopPopUp.reset();
    exitPopUp.reset();
    rewardPopUp.reset();
    bgmOnImage.reset();
    bgmOffImage.reset();
    effectOnImage.reset();
    effectOffImage.reset();
    videoSiteImage.reset();
    socialPageImage.reset();
}

void UIManager::openMainEveryDayPopUp() {
    if (!mainOnScreen() || !everyDayPopUp) return;
    showPopUp(mainNode.lock(), dimmer, everyDayPopUp, kPopUpZ);
}

void UIManager::closeMainEveryDayPopUp() {
    if (!mainOnScreen() || !attached(everyDayPopUp)) return;
    hidePopUp(dimmer, everyDayPopUp);
}

float UIManager::stageRowListY(int stage) {
    // Single precision on purpose: the stage's row counted from 1, five stages a row.
    int c = static_cast<int>(std::ceil(static_cast<float>(stage) * 0.2f));
    eng::log("ceil = %d", c);
    return kRowHeight - kRowHeight * static_cast<float>(c);
}

void UIManager::openMainShopPopUp() {
    if (!mainOnScreen() || !shopPopUp) return;
    if (auto l = shopGoldLabel.lock()) l->setString(std::to_string(PlayerInfo::getInstance()->gold));
    showPopUp(mainNode.lock(), dimmer, shopPopUp, kPopUpZ);
}

void UIManager::closeMainShopPopUp() {
    if (!mainOnScreen() || !attached(shopPopUp)) return;
    hidePopUp(dimmer, shopPopUp);
}

void UIManager::openMainExitPopUp() {
    if (!mainOnScreen() || !exitPopUp) return;
    showPopUp(mainNode.lock(), dimmer, exitPopUp, kPopUpZ);
}

void UIManager::closeMainExitPopUp() {
    if (!mainOnScreen() || !attached(exitPopUp)) return;
    hidePopUp(dimmer, exitPopUp);
}

void UIManager::openMainOptionPopUp() {
    if (!mainOnScreen()) return;
    setDimmer(dimmer, kDimmed);
    slideTo(optionSlide, 720);
    ++socialCount;
    changeSocialSprite();
}

void UIManager::closeMainOptionPopUp() {
    if (!mainOnScreen()) return;
    slideTo(optionSlide, 1220);
}

void UIManager::openMainGameCenterPopUp() {
    if (!mainOnScreen()) return;
    setDimmer(dimmer, kDimmed);
    slideTo(gameCenterSlide, 0);
}

void UIManager::closeMainGameCenterPopUp() {
    if (!mainOnScreen()) return;
    slideTo(gameCenterSlide, -500);
}

void UIManager::changeSocialSprite() {
    if (socialCount % 2 != 0) {
        showPictures(socialButton, socialPageImage, lang("main/side/side_option_facebook_"));
    } else {
        showPictures(socialButton, videoSiteImage, lang("main/side/side_option_youtube_"));
    }
}

void UIManager::onMainBgm() { showPictures(bgmButton, bgmOffImage, lang("main/side/side_option_bgm_off_")); }
void UIManager::offMainBgm() { showPictures(bgmButton, bgmOnImage, lang("main/side/side_option_bgm_on_")); }
void UIManager::onMainEffect() {
    showPictures(effectButton, effectOffImage, lang("main/side/side_option_effect_off_"));
}
void UIManager::offMainEffect() { showPictures(effectButton, effectOnImage, lang("main/side/side_option_effect_on_")); }
void UIManager::inMainSign() { showPictures(signButton, nullptr, lang("main/side/side_gamecenter_sign_in_")); }
void UIManager::outMainSign() { showPictures(signButton, nullptr, lang("main/side/side_gamecenter_sign_out_")); }

void UIManager::changeMainGoldLabel() {
    if (!flow::onScreen(flow::SceneId::MainMenu)) return;
    std::string text = std::to_string(PlayerInfo::getInstance()->gold);
    if (auto l = mainGoldLabel.lock()) l->setString(text);
    if (auto l = shopGoldLabel.lock()) l->setString(text);
}

void UIManager::openMainRewardPopUp(int amount) {
    if (!mainOnScreen() || !rewardPopUp) return;
    setRewardGold(std::max(0, amount));
    auto scene = mainNode.lock();
    if (!attached(rewardPopUp)) scene->addChild(rewardPopUp, kRewardPopUpZ);
    if (auto d = dimmer.lock()) scene->reorderChild(d, kPopUpZ);
}

void UIManager::setRewardGold(int amount) {
    std::string text = std::to_string(amount);
    eng::log("REWARD : %s", text.c_str());
    if (auto l = rewardGoldLabel.lock()) {
        l->setString(text);
        l->enableOutline(kRewardOutline, kRewardOutlineWidth);
    }
}

void UIManager::closeMainRewardPopUp() {
    if (!mainOnScreen() || !attached(rewardPopUp)) return;
    detach(rewardPopUp);
    if (auto d = dimmer.lock()) mainNode.lock()->reorderChild(d, 0);
}

void UIManager::rememberStageRow(int stage) { stageListPosition.y = stageRowListY(stage); }

int UIManager::stageAt(eng::Vec2 touch) const {
    auto list = stageList.lock();
    if (!list) return puzzle::kNone;
    const float listY = list->getInnerContainerPosition().y;
    const eng::Vec2 inContent(touch.x, touch.y - listY - kListViewY);
    for (size_t i = 0; i < stageButtons.size(); ++i) {
        auto face = stageButtons[i].getSprite();
        if (!face) continue;
        float shownY = face->getPositionY() + listY;
        if (shownY < 0 || shownY >= kListViewHeight) continue;
        if (face->getBoundingBox().containsPoint(inContent)) return static_cast<int>(i);
    }
    return puzzle::kNone;
}

bool UIManager::isOnStage(int index, eng::Vec2 touch) const {
    auto list = stageList.lock();
    if (!list || index < 0 || index >= static_cast<int>(stageButtons.size())) return false;
    auto face = stageButtons[static_cast<size_t>(index)].getSprite();
    const float listY = list->getInnerContainerPosition().y;
    return face && face->getBoundingBox().containsPoint(eng::Vec2(touch.x, touch.y - listY - kListViewY));
}

void UIManager::highlightStage(int index, bool pressed) {
    if (index >= 0 && index < static_cast<int>(stageButtons.size()))
        stageButtons[static_cast<size_t>(index)].changeColor(pressed);
}

void UIManager::storeStageListPosition() {
    if (auto list = stageList.lock()) stageListPosition = list->getInnerContainerPosition();
}

void UIManager::holdMainMenu(bool held) { playui::hold(mainMenu.lock(), held); }

void UIManager::holdStageList(bool held) { playui::hold(stageList.lock(), held); }

void UIManager::hideMainDimmer() {
    if (auto d = dimmer.lock()) d->setOpacity(0);
}

void UIManager::hideMainOptionPanel() {
    if (auto root = optionRoot.lock()) root->setOpacity(0);
}

bool UIManager::isMainRewardPopUpOpen() const { return rewardPopUp && rewardPopUp->getParent() != nullptr; }

bool UIManager::isMainRewardAdBtnOn() const {
    auto button = rewardAdButton.lock();
    return button && button->getColor() == eng::Color3B::WHITE;
}

void UIManager::useMainRewardAdBtn() {
    if (auto button = rewardAdButton.lock()) {
        button->setEnabled(false);
        button->setColor(eng::Color3B::GRAY);
    }
}
