// The game's side of the numbered message bridge: sends, incoming dispatch, queries and consent calls.
#pragma once
#include <functional>
#include <string>

#include "game/platform/BridgeMessage.h"

// Where received messages go: the higher floors (the record, the game manager, the cross-promotion)
// set these at start; unset, a message reaches nobody.
struct BridgeReceivers {
    std::function<void()> rewardedAdDone;
    std::function<void()> rewardedAdReady;
    std::function<void(bool signedIn)> signIn;
    std::function<void()> pauseGame;
    std::function<void(int pack)> purchaseGold;
    std::function<void(const char* amount)> rewardClaim;
    std::function<void(const char* texts)> productPrices;
    std::function<void(const char* document)> loadSaveData;
    std::function<void(const char* id)> achievement;
    std::function<void(const char* idKey, const char* imgType, const char* country, const char* ownId,
                       const char* fifth, int layout, int noPage)>
        moreSet;
    std::function<void(const char* packageName)> installPackage;
};

class Adapter {
public:
    static Adapter* getInstance();

    // One overload per argument form; texts are UTF-8.
    void send(int code);
    void send(int code, const std::string& text);
    void send(int code, int value);
    void send(int code, int first, int second);
    void send(int code, const std::string& text, int value);

    // Messages from the platform side; codes and forms not in the bridge table are ignored.
    void receive(int code);
    void receive(int code, int value);
    void receive(int code, const char* text);
    void callBackAchievement(const char* id);
    // The cross-promotion's two calls from the platform side.
    void receiveMoreSet(const char* idKey, const char* imgType, const char* country, const char* ownId,
                        const char* fifth, int layout, int noPage);
    void receiveInstallPackage(const char* packageName);
    void setReceivers(BridgeReceivers r);

    std::string getLanguge();
    std::string getVersion();
    void ump_consentRequest();
    void ump_showPrivacyOptions();
    bool ump_getConsentOn();
    bool ump_getConsentProcessEnd();

private:
    Adapter() = default;
    BridgeReceivers receivers;
};
