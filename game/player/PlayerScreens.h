// What the player record needs to know about the screen on show, kept apart from the record itself.
#pragma once

#include "game/board/GameManager.h"

inline constexpr int kSceneMain = GameManager::kMainSceneCode;
inline constexpr int kScenePlay = GameManager::kGameSceneCode;

// The game manager's code of the scene on screen.
int currentSceneCode();
// Opens the main menu's reward popup when the main menu is on screen and registered.
void openMainRewardPopUp(int amount);
