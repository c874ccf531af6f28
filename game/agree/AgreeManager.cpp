// Terms agreement decision, policy version check and stored agreement.
#include "game/agree/AgreeManager.h"

#include <cstdlib>

#include "engine/Clock.h"
#include "engine/Http.h"
#include "engine/Locale.h"
#include "engine/PlatformCall.h"
#include "engine/SafeMath.h"
#include "engine/UserDefault.h"
#include "game/platform/ContentServer.h"

AgreeManager* AgreeManager::getInstance() {
    static AgreeManager* instance = new AgreeManager();
    return instance;
}

std::string AgreeManager::agm_getDeviceLanguage() {
    return eng::platformCallString(kPlatformClass, "agm_getLanguage", "()Ljava/lang/String;", {}, "");
}

std::string AgreeManager::agm_getPackageName() {
    return eng::platformCallString(kPlatformClass, "agm_getPackage", "()Ljava/lang/String;", {}, "");
}

void AgreeManager::agm_openUrl(const std::string& url) {
    eng::platformCallVoid(kPlatformClass, "agm_openUrl", "(Ljava/lang/String;)V", {url});
}

bool AgreeManager::is_AgreeSceneView() {
    // The whole language subtag: Konkani ("kok") is not Korean.
    if (eng::languageSubtag(agm_getDeviceLanguage()) != "ko") return false;
    packageName = agm_getPackageName();
    systemName = "aos";
    sceneNeeded = false;
    savedPolicyVer = 0;
    savedCheckDay = 0;
    answerState = NO_ANSWER;
    startTime = static_cast<int64_t>(eng::Clock::nowSeconds());

    auto& store = eng::UserDefault::getInstance();
    std::string savedTime = store.getStringForKey(kKeySaveTime, "");
    savedPolicyVer = store.getIntegerForKey(kKeyPolicyVer, 0);
    savedCheckDay = store.getIntegerForKey(kKeyCheckDay, 0);

    if (savedTime.empty() || savedCheckDay == 0 || savedPolicyVer == 0) {
        sceneNeeded = true;
        cdn_connect();
        return sceneNeeded;
    }
    long long saved = std::strtoll(savedTime.c_str(), nullptr, 10);
    if (saved == 0) {
        sceneNeeded = true;
        cdn_connect();
        return sceneNeeded;
    }
    int64_t days = eng::saturatingSub<int64_t>(startTime, saved) / kSecondsPerDay;
    if (days >= savedCheckDay) cdn_connect();
    return sceneNeeded;
}

void AgreeManager::cdn_connect() {
    const std::string& server = content::getContentServer();
    if (server.empty()) return;
    eng::HttpRequest request;
    request.url = server + kPolicyPath;
    request.connectTimeoutSeconds = eng::kConnectTimeoutSeconds;
    request.totalTimeoutSeconds = eng::kDocumentTimeoutSeconds;
    request.maxBytes = eng::kDocumentMaxBytes;
    request.tag = "policy";
    eng::getHttpClient().get(request, [this](const eng::HttpResponse& r) {
        if (!r.succeeded || r.status != 200) return;
        // The body up to its first zero byte, as a C string would be.
        size_t n = 0;
        while (n < r.body.size() && r.body[n] != 0) ++n;
        json_proc(std::string(r.body.begin(), r.body.begin() + static_cast<std::ptrdiff_t>(n)));
    });
}

void AgreeManager::json_proc(const std::string& text) {
    Json::Value doc;
    if (!content::parseDocument(text, doc)) return;
    serverPolicyVer = content::intMember(doc, "version", 0);
    serverCheckDay = content::intMember(doc, "chkday", kDefaultCheckDay);

    auto& store = eng::UserDefault::getInstance();
    if (answerState == NO_ANSWER) {
        answerState = ANSWER_HANDLED;
        if (!sceneNeeded) {
            if (serverPolicyVer != savedPolicyVer) {
                store.setIntegerForKey(kKeyPolicyVer, 0);
            } else if (serverCheckDay != savedCheckDay) {
                store.setIntegerForKey(kKeyCheckDay, serverCheckDay);
            }
        }
    }
    store.setStringForKey(kKeySaveTime, get_nowTimeString());
    store.flush();
}

void AgreeManager::cdn_data_save() {
    auto& store = eng::UserDefault::getInstance();
    if (answerState == ANSWER_HANDLED) {
        store.setIntegerForKey(kKeyPolicyVer, serverPolicyVer);
        store.setIntegerForKey(kKeyCheckDay, serverCheckDay);
    } else {
        store.setStringForKey(kKeySaveTime, get_nowTimeString());
        store.setIntegerForKey(kKeyPolicyVer, kDefaultPolicyVer);
        store.setIntegerForKey(kKeyCheckDay, kDefaultCheckDay);
        answerState = DEFAULTS_STORED;
    }
    store.flush();
}

std::string AgreeManager::get_nowTimeString() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(startTime));
    return buf;
}

std::string AgreeManager::policyPageUrl(const std::string& path) const {
    const std::string& server = content::getPolicyServer();
    if (server.empty()) return "";
    // The package name comes from the platform; encoded so it cannot add query members.
    return server + path + "?game=" + content::urlEncode(packageName) + "&lang=ko&os=" + content::urlEncode(systemName);
}

void AgreeManager::click_service_policy() {
    std::string url = policyPageUrl("/terms");
    if (!url.empty()) agm_openUrl(url);
}

void AgreeManager::click_personal_policy() {
    std::string url = policyPageUrl("/personal");
    if (!url.empty()) agm_openUrl(url);
}
