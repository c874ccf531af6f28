// Sends go out through AndroidManager; incoming messages go to the receivers the higher floors set.
#include "game/platform/Adapter.h"

#include <utility>

#include "game/platform/AndroidManager.h"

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

void Adapter::setReceivers(BridgeReceivers r) { receivers = std::move(r); }

namespace {
template <class F, class... Args>
void tell(const F& receiver, Args... args) {
    if (receiver) receiver(args...);
}
}  // namespace

void Adapter::receive(int code) {
    switch (code) {
        case REWARDED_AD_DONE:
            tell(receivers.rewardedAdDone);
            break;
        case REWARDED_AD_READY:
            tell(receivers.rewardedAdReady);
            break;
        case SIGN_IN:
            tell(receivers.signIn, true);
            break;
        case SIGN_OUT:
            tell(receivers.signIn, false);
            break;
        case PAUSE_GAME:
            tell(receivers.pauseGame);
            break;
        default:
            break;
    }
}

void Adapter::receive(int code, int value) {
    if (code == PURCHASE_GOLD && value >= 0 && value < kGoldPackCount) tell(receivers.purchaseGold, value);
}

void Adapter::receive(int code, const char* text) {
    if (text == nullptr) return;
    switch (code) {
        case REWARD_CLAIM:
            tell(receivers.rewardClaim, text);
            break;
        case PRODUCT_PRICES:
            tell(receivers.productPrices, text);
            break;
        case LOAD_SAVE_DATA:
            tell(receivers.loadSaveData, text);
            break;
        default:
            break;
    }
}

void Adapter::callBackAchievement(const char* id) {
    if (id == nullptr) return;
    tell(receivers.achievement, id);
}

void Adapter::receiveMoreSet(const char* idKey, const char* imgType, const char* country, const char* ownId,
                             const char* fifth, int layout, int noPage) {
    tell(receivers.moreSet, idKey, imgType, country, ownId, fifth, layout, noPage);
}

void Adapter::receiveInstallPackage(const char* packageName) { tell(receivers.installPackage, packageName); }

std::string Adapter::getLanguge() { return AndroidManager::getInstance()->getLanguge(); }

std::string Adapter::getVersion() { return AndroidManager::getInstance()->getVersion(); }

void Adapter::ump_consentRequest() { AndroidManager::getInstance()->consentRequest(); }

void Adapter::ump_showPrivacyOptions() { AndroidManager::getInstance()->showPrivacyOptions(); }

bool Adapter::ump_getConsentOn() { return AndroidManager::getInstance()->getConsentOn(); }

bool Adapter::ump_getConsentProcessEnd() { return AndroidManager::getInstance()->getConsentProcessEnd(); }
