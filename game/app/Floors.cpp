#include "game/app/Floors.h"

#include "game/app/IntroScene.h"
#include "game/board/GameManager.h"
#include "game/board/MoreManager.h"
#include "game/board/SceneFlow.h"
#include "game/board/SoundManager.h"
#include "game/editor/MapTool.h"
#include "game/menu/MainScene.h"
#include "game/platform/Adapter.h"
#include "game/play/GameScene.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerScreens.h"
#include "game/promo/MoreScene.h"
#include "game/ui/UIManager.h"

namespace app {
namespace {

bool mainMenuOnScreen() { return flow::onScreen(flow::SceneId::MainMenu); }

void connectSceneFlow() {
    flow::setSceneMaker(flow::SceneId::Intro, [] { return IntroScene::createScene(); });
    flow::setSceneMaker(flow::SceneId::MainMenu, [] { return MainScene::createScene(); });
    flow::setSceneMaker(flow::SceneId::Play, [] { return GameScene::createScene(); });
    flow::setSceneMaker(flow::SceneId::MapTool, [] { return MapTool::createScene(); });
    flow::setSceneMaker(flow::SceneId::More, [] { return MoreScene::createScene(); });
    // The interface manager registers each scene as the type whose controls its buttons call.
    flow::setEnterListener([](flow::SceneId id, const std::shared_ptr<eng::Node>& node) {
        UIManager* ui = UIManager::getInstance();
        if (id == flow::SceneId::MainMenu) ui->setMainScene(std::static_pointer_cast<MainScene>(node));
        if (id == flow::SceneId::Play) ui->setInGameScene(std::static_pointer_cast<GameScene>(node));
        if (id == flow::SceneId::MapTool) ui->setMapToolScene(std::static_pointer_cast<MapTool>(node));
    });
}

void connectPlayerScreens() {
    PlayerScreens s;
    s.notEnoughGoldText = [] { return UIManager::getInstance()->getText(UIManager::kTextNotEnoughGold); };
    s.goldLabelChanged = [] {
        UIManager* ui = UIManager::getInstance();
        if (flow::onScreen(flow::SceneId::MainMenu)) {
            ui->changeMainGoldLabel();
        } else if (flow::onScreen(flow::SceneId::Play)) {
            ui->changeInGameGoldLabel();
        }
    };
    s.rewardPopupOpened = [](int amount) {
        if (!mainMenuOnScreen()) return;
        if (auto scene = GameManager::getInstance()->getMainScene<MainScene>()) scene->openRewardPopUp(amount);
    };
    s.goldPurchased = [] { SoundManager::getInstance()->onEffect(SoundManager::kPurchaseEffect); };
    s.recordRestored = [] {
        if (mainMenuOnScreen()) UIManager::getInstance()->changeMainGoldLabel();
    };
    s.musicSwitched = [](bool on) {
        if (on) {
            SoundManager::getInstance()->onBgm();
        } else {
            SoundManager::getInstance()->offBgm();
        }
    };
    // The button shows the state being left: signed in, it offers signing out.
    s.signInButtonChanged = [](bool wasSignedIn) {
        if (!mainMenuOnScreen()) return;
        if (wasSignedIn) {
            UIManager::getInstance()->inMainSign();
        } else {
            UIManager::getInstance()->outMainSign();
        }
    };
    setPlayerScreens(std::move(s));
}

void connectBridge() {
    BridgeReceivers r;
    r.rewardedAdDone = [] { PlayerInfo::getInstance()->receiveAdmobReward(); };
    r.rewardedAdReady = [] { PlayerInfo::getInstance()->setRewardAdMob(); };
    r.signIn = [](bool on) { PlayerInfo::getInstance()->setSignIn(on); };
    r.pauseGame = [] { GameManager::getInstance()->pauseGame(); };
    r.purchaseGold = [](int pack) { PlayerInfo::getInstance()->purchaseGold(pack); };
    r.rewardClaim = [](const char* amount) { PlayerInfo::getInstance()->addGold(amount); };
    r.productPrices = [](const char* texts) { PlayerInfo::getInstance()->setPids(texts); };
    r.loadSaveData = [](const char* document) { PlayerInfo::getInstance()->load(document); };
    r.achievement = [](const char* id) { PlayerInfo::getInstance()->setAchievement(id); };
    r.moreSet = &MoreManager::platformMoreSet;
    r.installPackage = &MoreManager::platformInstallPackage;
    Adapter::getInstance()->setReceivers(std::move(r));
}

}  // namespace

void connectFloors() {
    connectSceneFlow();
    connectPlayerScreens();
    connectBridge();
}

}  // namespace app
