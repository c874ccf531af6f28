// The cross-promotion entry points the platform side calls, exported under their JNI names.
#include <jni.h>

#include <optional>
#include <string>

#include "android/JniPlatformChannel.h"
#include "game/platform/Adapter.h"

namespace {
std::optional<std::string> text(JNIEnv* env, jstring s) {
    if (!s) return std::nullopt;
    return eng::platformStringToUtf8(env, s);
}

const char* raw(const std::optional<std::string>& s) { return s ? s->c_str() : nullptr; }
}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_quovana_plugins_MoreManager_NativeMoreSet(JNIEnv* env, jclass, jstring idKey,
                                                                          jstring imgType, jstring country,
                                                                          jstring ownId, jstring fifth, jint layout,
                                                                          jint noPage) {
    auto key = text(env, idKey), type = text(env, imgType), where = text(env, country), own = text(env, ownId),
         last = text(env, fifth);
    Adapter::getInstance()->receiveMoreSet(raw(key), raw(type), raw(where), raw(own), raw(last),
                                           static_cast<int>(layout), static_cast<int>(noPage));
}

JNIEXPORT void JNICALL Java_com_quovana_plugins_MoreManager_NativeInstallPackage(JNIEnv* env, jclass,
                                                                                 jstring packageName) {
    auto name = text(env, packageName);
    Adapter::getInstance()->receiveInstallPackage(raw(name));
}

}  // extern "C"
