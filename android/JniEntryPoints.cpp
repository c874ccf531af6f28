// The JNI library's load hook and the entry points the platform side calls into the game.
#include <jni.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "android/JniPlatformChannel.h"
#include "android/agree_servers.h"
#include "engine/FileUtils.h"
#include "game/app/Floors.h"
#include "game/platform/Adapter.h"

namespace {

// The app hands the directories in through the environment before it loads the library.
void configureFiles() {
    auto& files = eng::FileUtils::getInstance();
    files.setWritablePath(eng::defaultWritablePath());
    std::vector<std::string> given;
    if (const char* res = std::getenv("BRINDLEWICK_RESOURCES"); res && *res) given.push_back(res);
    files.useStandardRoots(given, "");
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    eng::setJavaVM(vm);
    eng::setPlatformChannel(std::make_shared<eng::JniPlatformChannel>(vm));
    configureFiles();
    configureServers();
    // Before the platform side can call in: received messages need their handlers.
    app::connectFloors();
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL Java_com_quovana_utils_JNIManager_receive(JNIEnv*, jclass, jint code) {
    Adapter::getInstance()->receive(static_cast<int>(code));
}

JNIEXPORT void JNICALL Java_com_quovana_utils_JNIManager_receiveII(JNIEnv*, jclass, jint code, jint value) {
    Adapter::getInstance()->receive(static_cast<int>(code), static_cast<int>(value));
}

JNIEXPORT void JNICALL Java_com_quovana_utils_JNIManager_receiveIS(JNIEnv* env, jclass, jint code, jstring text) {
    if (!text) return;
    std::string utf8 = eng::platformStringToUtf8(env, text);
    Adapter::getInstance()->receive(static_cast<int>(code), utf8.c_str());
}

JNIEXPORT void JNICALL Java_com_quovana_utils_JNIManager_callbackAchievement(JNIEnv* env, jclass, jstring id) {
    if (!id) return;
    std::string utf8 = eng::platformStringToUtf8(env, id);
    Adapter::getInstance()->callBackAchievement(utf8.c_str());
}

}  // extern "C"
