// Test-only JNI library: lets the Java test program drive the game's outgoing bridge calls.
#include <jni.h>

#include <string>
#include <thread>

#include "android/JniPlatformChannel.h"
#include "game/board/MoreManager.h"
#include "game/platform/Adapter.h"
#include "game/platform/AndroidManager.h"
#include "game/player/PlayerInfo.h"

namespace {
jstring answer(JNIEnv* env, const std::string& s) { return eng::newPlatformString(env, s); }

// Joins the answers with bars into one string, so the Java side can check them all in a single
// comparison. With both flags true, a Java int of 5 and a Java string of "x", the tail reads
// "|on|end|5|x".
std::string queries() {
    Adapter* a = Adapter::getInstance();
    AndroidManager* m = AndroidManager::getInstance();
    // One query per statement: the platform side sees them in this order.
    std::string r = a->getLanguge();
    r += "|" + a->getVersion();
    r += a->ump_getConsentOn() ? "|on" : "|off";
    r += a->ump_getConsentProcessEnd() ? "|end" : "|running";
    r += "|" + std::to_string(m->getJavaInt());
    r += "|" + m->getJavaString();
    return r;
}
}  // namespace

extern "C" {

// The sends run before the queries, and the same text goes through each call that takes a string,
// so one argument exercises the conversion in both directions.
JNIEXPORT jstring JNICALL Java_BridgeProbe_sendEveryForm(JNIEnv* env, jclass, jstring text) {
    std::string t = eng::platformStringToUtf8(env, text);
    Adapter* a = Adapter::getInstance();
    a->send(30);
    a->send(31, t);
    a->send(17, 3);
    a->send(32, 12, 2);
    a->send(32, t, 7);
    a->ump_consentRequest();
    a->ump_showPrivacyOptions();
    AndroidManager::getInstance()->callJavaV();
    AndroidManager::getInstance()->callJavaString(t);
    return answer(env, queries());
}

JNIEXPORT jstring JNICALL Java_BridgeProbe_sendFromNativeThread(JNIEnv* env, jclass, jint code) {
    std::string result;
    // A std::thread starts unattached to the Java VM, and a JNIEnv is valid only on its own
    // thread. The worker therefore leaves a plain std::string, and the Java string is made on the
    // calling thread.
    std::thread worker([&] {
        Adapter::getInstance()->send(static_cast<int>(code), "from thread", 1);
        result = Adapter::getInstance()->getVersion();
    });
    // The lambda writes result by reference, so it may be read only after this join.
    worker.join();
    return answer(env, result);
}

JNIEXPORT jstring JNICALL Java_BridgeProbe_playerDocument(JNIEnv* env, jclass) {
    return answer(env, PlayerInfo::getInstance()->toDocument());
}

JNIEXPORT void JNICALL Java_BridgeProbe_save(JNIEnv*, jclass) { PlayerInfo::getInstance()->save(); }

JNIEXPORT jstring JNICALL Java_BridgeProbe_queryMissing(JNIEnv* env, jclass) {
    // A channel over a VM whose bridge class lookups all fail: the same library, another class name.
    struct Renamed : eng::PlatformChannel {
        eng::JniPlatformChannel real{eng::getJavaVM()};
        std::optional<eng::PlatformValue> call(const std::string&, const std::string& method, const std::string& sig,
                                               const eng::PlatformArgs& args) override {
            // Only the class name is replaced; method, signature and arguments pass through
            // unchanged.
            return real.call("com/quovana/utils/NoSuchClass", method, sig, args);
        }
    };
    auto missing = std::make_shared<Renamed>();
    eng::setPlatformChannel(missing);
    // A call whose result is unused goes first, then the queries that need values, so both kinds
    // meet the failed lookup.
    Adapter::getInstance()->send(30);
    std::string r = queries();
    // The channel set above outlives this call, so a working one is put back for later probes.
    eng::setPlatformChannel(std::make_shared<eng::JniPlatformChannel>(eng::getJavaVM()));
    return answer(env, r);
}

JNIEXPORT jstring JNICALL Java_BridgeProbe_installedPackages(JNIEnv* env, jclass) {
    std::string r;
    // The bar goes in only once r has text: "a" and "b" give "a|b", and an empty list gives an
    // empty string.
    for (const auto& p : MoreManager::getInstance()->installed) r += (r.empty() ? "" : "|") + p;
    return answer(env, r);
}

}  // extern "C"
