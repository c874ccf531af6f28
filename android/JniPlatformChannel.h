// The platform-call layer over real JNI: static methods of platform classes found by name and signature.
#pragma once
#include <jni.h>

#include <string>

#include "engine/PlatformCall.h"

namespace eng {

class JniPlatformChannel : public PlatformChannel {
public:
    explicit JniPlatformChannel(JavaVM* vm) : vm(vm) {}
    // Attaches the calling thread if needed; nullopt when the class, the method or the argument
    // conversion fails, or when the method throws.
    std::optional<PlatformValue> call(const std::string& cls, const std::string& method, const std::string& signature,
                                      const PlatformArgs& args) override;

private:
    JavaVM* vm;
};

// The JNI environment of the calling thread, attaching it (and detaching it at thread exit) if needed.
JNIEnv* jniEnvironment(JavaVM* vm);
// The VM kept by the library's load hook.
void setJavaVM(JavaVM* vm);
JavaVM* getJavaVM();

// UTF-8 texts to and from platform strings; invalid sequences become U+FFFD.
jstring newPlatformString(JNIEnv* env, const std::string& utf8);
std::string platformStringToUtf8(JNIEnv* env, jstring s);
std::u16string utf8ToUtf16(const std::string& utf8);
std::string utf16ToUtf8(const char16_t* s, size_t n);

}  // namespace eng
