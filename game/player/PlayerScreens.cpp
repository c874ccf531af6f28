// Reaches the game manager and the main scene for the player record.
#include "game/player/PlayerScreens.h"

#include "game/board/GameManager.h"
#include "game/menu/MainScene.h"

int currentSceneCode() { return GameManager::getInstance()->sceneCode; }

void openMainRewardPopUp(int amount) {
    if (currentSceneCode() != kSceneMain) return;
    if (auto scene = GameManager::getInstance()->mainScene.lock()) scene->openRewardPopUp(amount);
}
