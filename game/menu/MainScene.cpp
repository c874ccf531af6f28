// The main menu's set-up, its popup states, the stage list's touches, the button handlers and the back key.
#include "game/menu/MainScene.h"

#include <ctime>
#include <string>

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/KeyNav.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "game/board/GameManager.h"
#include "game/board/MoreManager.h"
#include "game/board/SafeareaManager.h"
#include "game/board/SceneFlow.h"
#include "game/board/SceneLayer.h"
#include "game/board/SoundManager.h"
#include "game/board/SpriteManager.h"
#include "game/platform/Adapter.h"
#include "game/player/PlayerInfo.h"
#include "game/ui/UIManager.h"

namespace {
constexpr int kNone = puzzle::kNone;
constexpr int kDailyGiftGold = 30;
constexpr float kSidePanelCloseSeconds = 0.5f;
constexpr float kMoreGamesFadeSeconds = 0.3f;
// A touch that travels further than this between its start and end was a scroll, not a tap.
constexpr float kScrollThreshold = 150.0f;
constexpr float kListViewY = 170.0f;
constexpr float kListViewHeight = 760.0f;
// One row of stage buttons: what an arrow past the list's edge scrolls it by.
constexpr float kStageRowHeight = 160.0f;
constexpr int kChallengeFirstLow = 10;
constexpr int kChallengeFirstHigh = 31;
const char* const kSidePanelWait = "sidePopUpCloseWait";

void buttonSound() { SoundManager::getInstance()->onEffect(SoundManager::kClickEffect); }

}  // namespace

std::shared_ptr<eng::Scene> MainScene::createScene() { return app::sceneWithScaledLayer<MainScene>(); }

std::shared_ptr<MainScene> MainScene::create() { return app::createLayer<MainScene>(); }

bool MainScene::init() {
    UIManager* ui = UIManager::getInstance();
    ui->mainReleaseUI();
    PlayerInfo* player = PlayerInfo::getInstance();
    if (player->pids[0].empty()) player->setPids("Buy|Buy|Buy|Buy|Buy|Buy");

    popupState = kNoPopup;
    auto self = std::static_pointer_cast<MainScene>(shared_from_this());
    GameManager* gm = GameManager::getInstance();
    flow::enter(flow::SceneId::MainMenu, self);

    SpriteManager::getInstance()->mainSceneLoadSprite();
    ui->mainUIinit();
    ui->changeMainGoldLabel();

    std::time_t now = eng::Clock::nowSeconds();
    std::tm local{};
    localtime_r(&now, &local);
    bool giftDue = player->setLastContactDay(local.tm_yday) || player->setLastContactYear(local.tm_year);
    if (giftDue) {
        ui->openMainEveryDayPopUp();
        popupState = kPanelOpen;
        player->addGold(kDailyGiftGold);
    }

    sidePanelOpen = false;
    selectedStage = kNone;
    rewardReturnState = kNone;
    eng::log("UUID :: %s", player->getUUID());
    gm->showAdmob(false, false);
    SoundManager::getInstance()->onBgm();
    Adapter::getInstance()->send(LOG_SCREEN, "MAIN");
    return true;
}

void MainScene::onEnter() {
    eng::Layer::onEnter();
    if (listenersAdded) return;
    listenersAdded = true;
    std::weak_ptr<MainScene> weak = std::static_pointer_cast<MainScene>(shared_from_this());

    auto touch = eng::touchListenerFor(weak);
    touch->swallowTouches = true;
    eng::EventDispatcher::getInstance().addTouchListener(touch, shared_from_this());
    eng::EventDispatcher::getInstance().addKeyListener(eng::keyListenerFor(weak), shared_from_this());
    // Keyboard play: the arrows move between the stage buttons the list shows now.
    eng::KeyNavigator::getInstance().setTargets(
        shared_from_this(),
        [weak] {
            std::vector<eng::Rect> shown;
            auto scene = weak.lock();
            if (!scene || scene->popupState != kNoPopup) return shown;
            UIManager* ui = UIManager::getInstance();
            auto list = ui->stageList.lock();
            if (!list) return shown;
            const float listY = list->getInnerContainerPosition().y;
            for (const auto& button : ui->stageButtons) {
                auto face = button.getSprite();
                if (!face) continue;
                const float shownY = face->getPositionY() + listY;
                if (shownY < 0 || shownY >= kListViewHeight) continue;
                shown.push_back(eng::KeyNavigator::worldBox(*face));
            }
            return shown;
        },
        eng::KeyScroll{eng::Rect(0, kListViewY, 720, kListViewHeight), kStageRowHeight});
}

void MainScene::openRewardPopUp(int amount) {
    // A second answer while the popup is up must not lose the state it goes back to.
    if (popupState != kTopPopup || rewardReturnState == kNone) rewardReturnState = popupState;
    UIManager::getInstance()->openMainRewardPopUp(amount);
    popupState = kTopPopup;
}

bool MainScene::onTouchBegan(eng::Touch&) { return popupState == kPanelOpen && sidePanelOpen; }

void MainScene::onTouchEnded(eng::Touch&) {
    if (popupState != kPanelOpen) return;
    popupState = kNoPopup;
    closeSidePanels();
}

void MainScene::closeSidePanels() {
    UIManager* ui = UIManager::getInstance();
    ui->closeMainOptionPopUp();
    ui->closeMainGameCenterPopUp();
    scheduleOnce([this](float dt) { sidePopUpCloseWait(dt); }, kSidePanelCloseSeconds, kSidePanelWait);
}

void MainScene::sidePopUpCloseWait(float) {
    UIManager::getInstance()->holdMainMenu(false);
    UIManager::getInstance()->holdStageList(false);
    UIManager::getInstance()->hideMainDimmer();
    sidePanelOpen = false;
}

void MainScene::onScrollTouch(eng::Node*, eng::ScrollView::TouchEventType kind, const eng::Touch& touch) {
    if (popupState != kNoPopup) return;
    UIManager* ui = UIManager::getInstance();
    if (!ui->hasStageList()) return;
    switch (kind) {
        case eng::ScrollView::TouchEventType::BEGAN: {
            if (selectedStage != kNone) return;
            int hit = ui->stageAt(touch.getLocation());
            if (hit != kNone) {
                selectedStage = hit;
                ui->highlightStage(hit, true);
            }
            break;
        }
        case eng::ScrollView::TouchEventType::MOVED: {
            if (selectedStage == kNone) return;
            ui->highlightStage(selectedStage, false);
            if (ui->isOnStage(selectedStage, touch.getLocation())) {
                ui->highlightStage(selectedStage, true);
            } else {
                selectedStage = kNone;
            }
            break;
        }
        case eng::ScrollView::TouchEventType::ENDED: {
            if (selectedStage == kNone) return;
            ui->highlightStage(selectedStage, false);
            int chosen = selectedStage;
            bool tap = touch.getStartLocation().distance(touch.getLocation()) <= kScrollThreshold;
            bool onButton = ui->isOnStage(selectedStage, touch.getLocation());
            selectedStage = kNone;
            if (tap && onButton) gotoGameScene(chosen + 1);
            break;
        }
        case eng::ScrollView::TouchEventType::CANCELED: {
            if (selectedStage == kNone) return;
            ui->highlightStage(selectedStage, false);
            selectedStage = kNone;
            break;
        }
    }
}

void MainScene::gotoGameScene(int stage) {
    if (PlayerInfo::getInstance()->challengeStageNumber < stage) return;
    GameManager* gm = GameManager::getInstance();
    if (!gm->isFileExist(gm->getFileName(stage, 1))) {
        eng::log(" FILE NULL ! ");
        return;
    }
    gm->gameMode = GameManager::kStageMode;
    gm->stageNumber = stage;
    UIManager::getInstance()->storeStageListPosition();
    buttonSound();
    eng::Director::getInstance().replaceScene(flow::makeScene(flow::SceneId::Play));
}

void MainScene::gotoMiniGameScene(eng::Node*) {
    buttonSound();
    if (popupState != kNoPopup) return;
    GameManager* gm = GameManager::getInstance();
    int stage = gm->getRandomNumber(kChallengeFirstLow, kChallengeFirstHigh);
    if (!gm->isFileExist(gm->getFileName(stage, 1))) {
        eng::log(" FILE NULL ! ");
        return;
    }
    gm->gameMode = GameManager::kChallengeMode;
    gm->stageNumber = stage;
    UIManager::getInstance()->storeStageListPosition();
    eng::Director::getInstance().replaceScene(flow::makeScene(flow::SceneId::Play));
}

void MainScene::gotoMapTool() {
    if (popupState != kNoPopup) return;
    SoundManager::getInstance()->offBgm();
    eng::Director::getInstance().replaceScene(flow::makeScene(flow::SceneId::MapTool));
}

void MainScene::onKeyPressed(eng::KeyCode key) {
    if (key != eng::KeyCode::BACK) return;
    UIManager* ui = UIManager::getInstance();
    GameManager* gm = GameManager::getInstance();
    if (popupState == kNoPopup) {
        if (sidePanelOpen) return;
        gm->showAdmob(false, true);
        ui->openMainExitPopUp();
        UIManager::getInstance()->holdStageList(true);
        popupState = kTopPopup;
    } else if (popupState == kPanelOpen) {
        if (sidePanelOpen) {
            popupState = kNoPopup;
            closeSidePanels();
        } else {
            ui->closeMainShopPopUp();
            // The daily gift is the other popup of this state; leaving it up with the state at 0 would
            // strand it on screen.
            ui->closeMainEveryDayPopUp();
            ui->hideMainOptionPanel();
            popupState = kNoPopup;
        }
    } else if (popupState == kTopPopup) {
        bool rewardOpen = ui->isMainRewardPopUpOpen();
        if (sidePanelOpen || rewardOpen) {
            ui->closeMainRewardPopUp();
            popupState = sidePanelOpen ? 1 : rewardReturnState;
            rewardReturnState = kNone;
        } else {
            gm->showAdmob(false, false);
            ui->closeMainExitPopUp();
            UIManager::getInstance()->holdStageList(false);
            popupState = kNoPopup;
        }
    }
}

void MainScene::exitBtn(bool confirmed) {
    if (!confirmed) {
        buttonSound();
        if (popupState != kNoPopup) return;
        GameManager::getInstance()->showAdmob(false, true);
        UIManager::getInstance()->openMainExitPopUp();
        UIManager::getInstance()->holdStageList(true);
        popupState = kTopPopup;
        return;
    }
    if (popupState != kTopPopup) return;
    buttonSound();
    removeAllChildren();
    GameManager::getInstance()->showAdmob(false, false);
    UIManager* ui = UIManager::getInstance();
    ui->mainReleaseUI();
    ui->inGameReleaseUI();
    UIManager::releaseInstance();
    GameManager::releaseInstance();
    SpriteManager::releaseInstance();
    SoundManager::releaseInstance();
    eng::Director::getInstance().end();
}

void MainScene::closeExitBtn(eng::Node*) {
    buttonSound();
    GameManager::getInstance()->showAdmob(false, false);
    UIManager::getInstance()->closeMainExitPopUp();
    UIManager::getInstance()->holdStageList(false);
    popupState = kNoPopup;
}

void MainScene::cashBtn(int index) {
    buttonSound();
    UIManager* ui = UIManager::getInstance();
    if (index == UIManager::kShopOpen) {
        if (popupState != kNoPopup) return;
        ui->openMainShopPopUp();
        popupState = kPanelOpen;
    } else if (index == UIManager::kShopClose) {
        ui->closeMainShopPopUp();
        popupState = kNoPopup;
    } else if (index >= 0 && index < static_cast<int>(PlayerInfo::kPackGold.size())) {
        Adapter::getInstance()->send(PURCHASE_GOLD, index);
    }
}

void MainScene::gameCenterBtn(eng::Node*) {
    if (popupState != kNoPopup) return;
    buttonSound();
    UIManager::getInstance()->holdMainMenu(true);
    UIManager::getInstance()->holdStageList(true);
    popupState = kPanelOpen;
    UIManager::getInstance()->openMainGameCenterPopUp();
    sidePanelOpen = true;
}

void MainScene::optionBtn(eng::Node*) {
    buttonSound();
    if (popupState != kNoPopup) return;
    UIManager::getInstance()->holdMainMenu(true);
    UIManager::getInstance()->holdStageList(true);
    popupState = kPanelOpen;
    UIManager::getInstance()->openMainOptionPopUp();
    sidePanelOpen = true;
}

void MainScene::adMobRewardBtn(eng::Node*) {
    if (popupState != kNoPopup) return;
    buttonSound();
    PlayerInfo* player = PlayerInfo::getInstance();
    UIManager* ui = UIManager::getInstance();
    if (player->rewardAdReady && ui->isMainRewardAdBtnOn()) {
        Adapter::getInstance()->send(SHOW_REWARDED_AD);
        player->rewardAdReady = false;
        ui->useMainRewardAdBtn();
        eng::log("REWARD ADMOB - MAIN");
    } else {
        eng::log("NOPE REWARD ADMOB - MAIN");
    }
}

void MainScene::shareBtn(eng::Node*) {
    if (!(popupState == kNoPopup || (popupState == kPanelOpen && sidePanelOpen))) return;
    buttonSound();
    Adapter::getInstance()->send(SHARE_GAME);
}

void MainScene::moreGamesBtn(eng::Node*) {
    if (popupState != kNoPopup && popupState != kTopPopup) return;
    buttonSound();
    if (!MoreManager::getInstance()->isMoreViewOk()) return;
    GameManager::getInstance()->showAdmob(false, false);
    SoundManager::getInstance()->offBgm();
    eng::Director::getInstance().replaceSceneWithFade(kMoreGamesFadeSeconds, flow::makeScene(flow::SceneId::More));
}

void MainScene::rewardBtn(eng::Node*) {
    if (popupState != kPanelOpen) return;
    buttonSound();
    Adapter::getInstance()->send(REWARD_CLAIM, std::string(PlayerInfo::getInstance()->getUUID()));
}

void MainScene::bgmBtn(eng::Node*) {
    if (popupState != kPanelOpen) return;
    PlayerInfo* player = PlayerInfo::getInstance();
    if (player->Bgm) {
        UIManager::getInstance()->onMainBgm();
        player->setBgm(false);
    } else {
        UIManager::getInstance()->offMainBgm();
        player->setBgm(true);
    }
    buttonSound();
}

void MainScene::effectBtn(eng::Node*) {
    if (popupState != kPanelOpen) return;
    PlayerInfo* player = PlayerInfo::getInstance();
    if (player->Effect) {
        UIManager::getInstance()->onMainEffect();
        player->setEffect(false);
    } else {
        UIManager::getInstance()->offMainEffect();
        player->setEffect(true);
    }
    buttonSound();
}

void MainScene::socialBtn(eng::Node*) {
    if (popupState != kPanelOpen) return;
    buttonSound();
    bool odd = UIManager::getInstance()->getSocialCount() % 2 != 0;
    Adapter::getInstance()->send(odd ? OPEN_SOCIAL_PAGE : OPEN_VIDEO_CHANNEL);
}

void MainScene::gotoReviewBtn(eng::Node*) {
    if (popupState != kPanelOpen) return;
    buttonSound();
    Adapter::getInstance()->send(OPEN_REVIEW);
}

void MainScene::helpBtn(eng::Node*) {
    if (popupState != kPanelOpen) return;
    buttonSound();
    Adapter::getInstance()->send(OPEN_HELP);
}

void MainScene::eu_gdprBtn(eng::Node*) {
    if (popupState != kPanelOpen) return;
    buttonSound();
    Adapter::getInstance()->ump_showPrivacyOptions();
}

void MainScene::achieveBtn(eng::Node*) {
    buttonSound();
    if (PlayerInfo::getInstance()->signIn) {
        Adapter::getInstance()->send(SHOW_ACHIEVEMENTS);
    } else {
        Adapter::getInstance()->send(SIGN_IN, static_cast<int>(SHOW_ACHIEVEMENTS));
    }
}

void MainScene::leaderboard(eng::Node*) {
    buttonSound();
    if (PlayerInfo::getInstance()->signIn) {
        Adapter::getInstance()->send(SHOW_LEADERBOARDS);
    } else {
        Adapter::getInstance()->send(SIGN_IN, static_cast<int>(SHOW_LEADERBOARDS));
    }
}

void MainScene::signBtn(eng::Node*) {
    buttonSound();
    Adapter::getInstance()->send(PlayerInfo::getInstance()->signIn ? SIGN_OUT : SIGN_IN);
}

void MainScene::everyDayBtn(eng::Node*) {
    buttonSound();
    UIManager::getInstance()->closeMainEveryDayPopUp();
    popupState = kNoPopup;
}

void MainScene::closeRewardPopUpBtn(eng::Node*) {
    UIManager::getInstance()->closeMainRewardPopUp();
    // Back to what was open under it: the options panel in the usual case.
    popupState = rewardReturnState == kNone ? kPanelOpen : rewardReturnState;
    rewardReturnState = kNone;
}
