// Each bridge call is one static method lookup; a missing method is silent and queries give defaults.
#include "game/platform/AndroidManager.h"

#include "engine/PlatformCall.h"
#include "game/puzzle/board.h"

namespace {
constexpr const char* kCls = AndroidManager::kBridgeClass;
}  // namespace

AndroidManager* AndroidManager::getInstance() {
    // Never destroyed: the platform side may call in until the process ends.
    static AndroidManager* instance = new AndroidManager();
    return instance;
}

void AndroidManager::callJavaInt(int code) { eng::platformCallVoid(kCls, "sendInt", "(I)V", {int32_t(code)}); }

void AndroidManager::callJavaIS(int code, const std::string& text) {
    eng::platformCallVoid(kCls, "sendAll", "(ILjava/lang/String;)V", {int32_t(code), text});
}

void AndroidManager::callJavaII(int code, int value) {
    eng::platformCallVoid(kCls, "sendTwoInt", "(II)V", {int32_t(code), int32_t(value)});
}

void AndroidManager::callJavaIII(int code, int first, int second) {
    eng::platformCallVoid(kCls, "sendThreeInt", "(III)V", {int32_t(code), int32_t(first), int32_t(second)});
}

void AndroidManager::callJavaISI(int code, const std::string& text, int value) {
    eng::platformCallVoid(kCls, "sendIntStringInt", "(ILjava/lang/String;I)V", {int32_t(code), text, int32_t(value)});
}

void AndroidManager::callJavaV() { eng::platformCallVoid(kCls, "send", "()V"); }

void AndroidManager::callJavaString(const std::string& text) {
    eng::platformCallVoid(kCls, "sendString", "(Ljava/lang/String;)V", {text});
}

int AndroidManager::getJavaInt() { return eng::platformCallInt(kCls, "getInt", "()I", {}, puzzle::kNone); }

std::string AndroidManager::getJavaString() {
    return eng::platformCallString(kCls, "getString", "()Ljava/lang/String;", {}, "");
}

std::string AndroidManager::getLanguge() {
    return eng::platformCallString(kCls, "getLanguge", "()Ljava/lang/String;", {}, "");
}

std::string AndroidManager::getVersion() {
    return eng::platformCallString(kCls, "getVersion", "()Ljava/lang/String;", {}, "");
}

void AndroidManager::consentRequest() { eng::platformCallVoid(kCls, "ump_consentRequest", "()V"); }

void AndroidManager::showPrivacyOptions() { eng::platformCallVoid(kCls, "ump_showPrivacyOptions", "()V"); }

bool AndroidManager::getConsentOn() { return eng::platformCallBool(kCls, "ump_getConsentOn", "()Z", {}, false); }

bool AndroidManager::getConsentProcessEnd() {
    return eng::platformCallBool(kCls, "ump_getConsentProcessEnd", "()Z", {}, false);
}
