// Sends go out through AndroidManager; incoming messages reach the player record and the game manager.
#include "game/platform/Adapter.h"

#include "game/board/GameManager.h"
#include "game/platform/AndroidManager.h"
#include "game/player/PlayerInfo.h"

Adapter* Adapter::getInstance() {
    // Never destroyed: the platform side may call in until the process ends.
    static Adapter* instance = new Adapter();
    return instance;
}

void Adapter::send(int code) { AndroidManager::getInstance()->callJavaInt(code); }

void Adapter::send(int code, const std::string& text) { AndroidManager::getInstance()->callJavaIS(code, text); }

void Adapter::send(int code, int value) { AndroidManager::getInstance()->callJavaII(code, value); }

void Adapter::send(int code, int first, int second) { AndroidManager::getInstance()->callJavaIII(code, first, second); }

void Adapter::send(int code, const std::string& text, int value) {
    AndroidManager::getInstance()->callJavaISI(code, text, value);
}

void Adapter::receive(int code) {
    PlayerInfo* player = PlayerInfo::getInstance();
    switch (code) {
        case REWARDED_AD_DONE:
            player->receiveAdmobReward();
            break;
        case REWARDED_AD_READY:
            player->setRewardAdMob();
            break;
        case SIGN_IN:
            player->setSignIn(true);
            break;
        case SIGN_OUT:
            player->setSignIn(false);
            break;
        case PAUSE_GAME:
            GameManager::getInstance()->pauseGame();
            break;
        default:
            break;
    }
}

void Adapter::receive(int code, int value) {
    if (code == PURCHASE_GOLD && value >= 0 && value <= 5) {
        PlayerInfo::getInstance()->purchaseGold(value);
    }
}

void Adapter::receive(int code, const char* text) {
    if (text == nullptr) return;
    PlayerInfo* player = PlayerInfo::getInstance();
    switch (code) {
        case REWARD_CLAIM:
            player->addGold(text);
            break;
        case PRODUCT_PRICES:
            player->setPids(text);
            break;
        case LOAD_SAVE_DATA:
            player->load(text);
            break;
        default:
            break;
    }
}

void Adapter::callBackAchievement(const char* id) {
    if (id == nullptr) return;
    PlayerInfo::getInstance()->setAchievement(id);
}

std::string Adapter::getLanguge() { return AndroidManager::getInstance()->getLanguge(); }

std::string Adapter::getVersion() { return AndroidManager::getInstance()->getVersion(); }

void Adapter::ump_consentRequest() { AndroidManager::getInstance()->consentRequest(); }

void Adapter::ump_showPrivacyOptions() { AndroidManager::getInstance()->showPrivacyOptions(); }

bool Adapter::ump_getConsentOn() { return AndroidManager::getInstance()->getConsentOn(); }

bool Adapter::ump_getConsentProcessEnd() { return AndroidManager::getInstance()->getConsentProcessEnd(); }
