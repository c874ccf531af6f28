// The game manager's small services: random draws, advertisement visibility, pausing, the version.
#include <cstdlib>

#include "engine/Clock.h"
#include "game/board/GameManager.h"
#include "game/board/SceneFlow.h"
#include "game/platform/Adapter.h"

namespace {
// The C library's generator, seeded with the wall clock in whole seconds: --now makes draws repeatable.
void seedFromClock() { std::srand(static_cast<unsigned>(eng::Clock::nowSeconds())); }
}  // namespace

int GameManager::getRandomNumber(int low, int high) {
    seedFromClock();
    if (high == low) return low;
    return low + static_cast<int>(std::rand() % (static_cast<long long>(high) - low));
}

int GameManager::getRandomNumber(int low, int high, int avoid) {
    seedFromClock();
    if (high <= low) return low;
    long long span = static_cast<long long>(high) - low;
    if (span == 1 && low == avoid) return low;  // nothing else to draw: the loop would never end
    int r = avoid;
    while (r == avoid) r = low + static_cast<int>(std::rand() % span);
    return r;
}

void GameManager::showAdmob(bool banner, bool popupAd) {
    if (banner != bannerShown) {
        Adapter::getInstance()->send(banner ? BANNER_ON : BANNER_OFF);
        bannerShown = banner;
    }
    if (popupAd != popupAdShown) {
        Adapter::getInstance()->send(popupAd ? POPUP_AD_ON : POPUP_AD_OFF);
        popupAdShown = popupAd;
    }
}

void GameManager::pauseGame() {
    if (!flow::onScreen(flow::SceneId::Play)) return;
    auto scene = gameScene.lock();
    if (scene && scene->isRunning()) scene->pause();
}

std::string GameManager::getVersion() {
    if (version.empty()) version = Adapter::getInstance()->getVersion();
    return version;
}
