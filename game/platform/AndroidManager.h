// One static method of the platform's bridge class per call, through the engine's platform-call layer.
#pragma once
#include <string>

class AndroidManager {
public:
    // The platform class every call of the bridge goes to.
    static constexpr const char* kBridgeClass = "com/quovana/utils/JNIManager";

    static AndroidManager* getInstance();

    void callJavaInt(int code);
    void callJavaIS(int code, const std::string& text);
    void callJavaII(int code, int value);
    void callJavaIII(int code, int first, int second);
    void callJavaISI(int code, const std::string& text, int value);

    // Not used by the game; kept for the platform side's older entry points.
    void callJavaV();
    void callJavaString(const std::string& text);
    int getJavaInt();
    std::string getJavaString();

    std::string getLanguge();
    std::string getVersion();
    void consentRequest();
    void showPrivacyOptions();
    bool getConsentOn();
    bool getConsentProcessEnd();

private:
    AndroidManager() = default;
};
