// Real JNI implementation of the platform-call layer: lookup, argument conversion, call, clean-up.
#include "android/JniPlatformChannel.h"

#include <pthread.h>

#include <vector>

#include "engine/Utf8.h"

namespace eng {
namespace {

JavaVM* gVm = nullptr;
pthread_key_t gDetachKey;
pthread_once_t gDetachOnce = PTHREAD_ONCE_INIT;

void detachAtThreadExit(void* vmPtr) {
    if (vmPtr) static_cast<JavaVM*>(vmPtr)->DetachCurrentThread();
}

void makeDetachKey() { pthread_key_create(&gDetachKey, detachAtThreadExit); }

// Parameter and return type codes of a signature: 'I', 'J', 'Z', 'S' (String), 'V' (return only).
bool parseSignature(const std::string& sig, std::vector<char>& params, char& ret) {
    if (sig.empty() || sig[0] != '(') return false;
    const std::string kString = "Ljava/lang/String;";
    size_t i = 1;
    auto typeAt = [&](size_t& pos, bool allowVoid, char& out) {
        if (pos >= sig.size()) return false;
        char c = sig[pos];
        if (c == 'I' || c == 'J' || c == 'Z' || (allowVoid && c == 'V')) {
            out = c;
            ++pos;
            return true;
        }
        if (sig.compare(pos, kString.size(), kString) == 0) {
            out = 'S';
            pos += kString.size();
            return true;
        }
        return false;
    };
    while (i < sig.size() && sig[i] != ')') {
        char t = 0;
        if (!typeAt(i, false, t)) return false;
        params.push_back(t);
    }
    if (i >= sig.size()) return false;
    ++i;
    if (!typeAt(i, true, ret)) return false;
    return i == sig.size();
}

bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

}  // namespace

void setJavaVM(JavaVM* vm) { gVm = vm; }
JavaVM* getJavaVM() { return gVm; }

JNIEnv* jniEnvironment(JavaVM* vm) {
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint r = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (r == JNI_OK) return env;
    if (r != JNI_EDETACHED) return nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
    // A thread we attached must leave the VM before it ends.
    pthread_once(&gDetachOnce, makeDetachKey);
    pthread_setspecific(gDetachKey, vm);
    return env;
}

std::u16string utf8ToUtf16(const std::string& s) {
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t cp = eng::nextCodePoint(s, i);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string utf16ToUtf8(const char16_t* s, size_t n) {
    std::string out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        eng::appendUtf8(out, c);
    }
    return out;
}

jstring newPlatformString(JNIEnv* env, const std::string& utf8) {
    // Modified UTF-8 differs from UTF-8 (NUL, supplementary characters): go through UTF-16.
    std::u16string u = utf8ToUtf16(utf8);
    return env->NewString(reinterpret_cast<const jchar*>(u.data()), static_cast<jsize>(u.size()));
}

std::string platformStringToUtf8(JNIEnv* env, jstring s) {
    if (!s) return {};
    jsize n = env->GetStringLength(s);
    const jchar* chars = env->GetStringChars(s, nullptr);
    if (!chars) {
        clearException(env);
        return {};
    }
    std::string out = utf16ToUtf8(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(n));
    env->ReleaseStringChars(s, chars);
    return out;
}

std::optional<PlatformValue> JniPlatformChannel::call(const std::string& cls, const std::string& method,
                                                      const std::string& signature, const PlatformArgs& args) {
    std::vector<char> params;
    char ret = 0;
    if (!parseSignature(signature, params, ret) || params.size() != args.size()) return std::nullopt;

    JNIEnv* env = jniEnvironment(vm);
    if (!env) return std::nullopt;
    // Frees every local reference made below, whatever path returns.
    if (env->PushLocalFrame(static_cast<jint>(args.size()) + 4) != JNI_OK) {
        clearException(env);
        return std::nullopt;
    }
    struct FrameGuard {
        JNIEnv* env;
        ~FrameGuard() { env->PopLocalFrame(nullptr); }
    } guard{env};

    // A failed lookup leaves an exception pending: clear it before anything else touches the VM.
    jclass klass = env->FindClass(cls.c_str());
    if (clearException(env) || !klass) return std::nullopt;
    jmethodID mid = env->GetStaticMethodID(klass, method.c_str(), signature.c_str());
    if (clearException(env) || !mid) return std::nullopt;

    std::vector<jvalue> values(args.size());
    for (size_t k = 0; k < args.size(); ++k) {
        const PlatformValue& a = args[k];
        switch (params[k]) {
            case 'I':
                if (auto* v = std::get_if<int32_t>(&a))
                    values[k].i = *v;
                else
                    return std::nullopt;
                break;
            case 'J':
                if (auto* v = std::get_if<int64_t>(&a))
                    values[k].j = *v;
                else if (auto* w = std::get_if<int32_t>(&a))
                    values[k].j = *w;
                else
                    return std::nullopt;
                break;
            case 'Z':
                if (auto* v = std::get_if<bool>(&a))
                    values[k].z = *v ? JNI_TRUE : JNI_FALSE;
                else
                    return std::nullopt;
                break;
            case 'S':
                if (auto* v = std::get_if<std::string>(&a)) {
                    values[k].l = newPlatformString(env, *v);
                    if (clearException(env) || !values[k].l) return std::nullopt;
                } else {
                    return std::nullopt;
                }
                break;
            default:
                return std::nullopt;
        }
    }

    const jvalue* argv = values.empty() ? nullptr : values.data();
    PlatformValue result;
    switch (ret) {
        case 'V':
            env->CallStaticVoidMethodA(klass, mid, argv);
            break;
        case 'I':
            result = static_cast<int32_t>(env->CallStaticIntMethodA(klass, mid, argv));
            break;
        case 'J':
            result = static_cast<int64_t>(env->CallStaticLongMethodA(klass, mid, argv));
            break;
        case 'Z':
            result = env->CallStaticBooleanMethodA(klass, mid, argv) == JNI_TRUE;
            break;
        case 'S': {
            auto s = static_cast<jstring>(env->CallStaticObjectMethodA(klass, mid, argv));
            if (clearException(env)) return std::nullopt;
            // A null String answer counts as a missing answer: the caller's default applies.
            if (!s) return std::nullopt;
            result = platformStringToUtf8(env, s);
            break;
        }
        default:
            return std::nullopt;
    }
    // A method that threw gives no answer; the exception must not reach the next JNI call.
    if (clearException(env)) return std::nullopt;
    return result;
}

}  // namespace eng
