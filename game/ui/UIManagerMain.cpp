// The main menu's operations: each checks that the menu is on screen and hands over to its screen.
#include "game/board/SceneFlow.h"
#include "game/player/PlayerInfo.h"
#include "game/ui/UIManager.h"

using Popup = MainMenuScreen::Popup;

bool UIManager::mainOnScreen() const { return flow::onScreen(flow::SceneId::MainMenu); }

void UIManager::mainUIinit() {
    auto scene = mainNode.lock();
    if (!scene) return;
    getTex();
    mainScreen_.build(scene, mainControls, getText(0));
}

void UIManager::mainReleaseUI() {
    gameNode.reset();
    gameControls.reset();
    mapToolNode.reset();
    mapToolControls.reset();
    mainScreen_.release();
}

float UIManager::stageRowListY(int stage) { return MainMenuScreen::stageRowListY(stage); }

void UIManager::openMainEveryDayPopUp() {
    if (mainOnScreen()) mainScreen_.open(Popup::EveryDay);
}
void UIManager::closeMainEveryDayPopUp() {
    if (mainOnScreen()) mainScreen_.close(Popup::EveryDay);
}
void UIManager::openMainShopPopUp() {
    if (mainOnScreen()) mainScreen_.open(Popup::Shop);
}
void UIManager::closeMainShopPopUp() {
    if (mainOnScreen()) mainScreen_.close(Popup::Shop);
}
void UIManager::openMainExitPopUp() {
    if (mainOnScreen()) mainScreen_.open(Popup::Exit);
}
void UIManager::closeMainExitPopUp() {
    if (mainOnScreen()) mainScreen_.close(Popup::Exit);
}
void UIManager::openMainOptionPopUp() {
    if (mainOnScreen()) mainScreen_.openOptionPanel();
}
void UIManager::closeMainOptionPopUp() {
    if (mainOnScreen()) mainScreen_.closeOptionPanel();
}
void UIManager::openMainGameCenterPopUp() {
    if (mainOnScreen()) mainScreen_.openGameCenterPanel();
}
void UIManager::closeMainGameCenterPopUp() {
    if (mainOnScreen()) mainScreen_.closeGameCenterPanel();
}
void UIManager::openMainRewardPopUp(int amount) {
    if (mainOnScreen()) mainScreen_.openReward(amount);
}
void UIManager::closeMainRewardPopUp() {
    if (mainOnScreen()) mainScreen_.close(Popup::Reward);
}
void UIManager::setRewardGold(int amount) { mainScreen_.setRewardGold(amount); }

void UIManager::changeSocialSprite() { mainScreen_.changeSocialSprite(); }
void UIManager::onMainBgm() { mainScreen_.showBgmSwitch(false); }
void UIManager::offMainBgm() { mainScreen_.showBgmSwitch(true); }
void UIManager::onMainEffect() { mainScreen_.showEffectSwitch(false); }
void UIManager::offMainEffect() { mainScreen_.showEffectSwitch(true); }
void UIManager::inMainSign() { mainScreen_.showSignButton(true); }
void UIManager::outMainSign() { mainScreen_.showSignButton(false); }

void UIManager::changeMainGoldLabel() {
    if (mainOnScreen()) mainScreen_.showGold(PlayerInfo::getInstance()->gold);
}
