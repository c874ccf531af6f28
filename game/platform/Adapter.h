// The game's side of the numbered message bridge: sends, incoming dispatch, queries and consent calls.
#pragma once
#include <string>

#include "game/platform/BridgeMessage.h"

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

    std::string getLanguge();
    std::string getVersion();
    void ump_consentRequest();
    void ump_showPrivacyOptions();
    bool ump_getConsentOn();
    bool ump_getConsentProcessEnd();

private:
    Adapter() = default;
};
