// Desktop platform side: the call log, the queries, and the consent process.
#include "desktop/DesktopPlatform.h"

#include <cstdlib>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Locale.h"
#include "engine/Log.h"
#include "game/platform/Adapter.h"
#include "game/platform/BridgeMessage.h"
#include "game/puzzle/board.h"

namespace {
constexpr const char* kJniManager = "com/quovana/utils/JNIManager";

int intArg(const eng::PlatformArgs& a, size_t i) {
    const int32_t* v = i < a.size() ? std::get_if<int32_t>(&a[i]) : nullptr;
    return v ? *v : puzzle::kNone;
}

std::string textArg(const eng::PlatformArgs& a, size_t i) {
    const std::string* v = i < a.size() ? std::get_if<std::string>(&a[i]) : nullptr;
    return v ? *v : std::string();
}
}  // namespace

DesktopPlatform::DesktopPlatform(DesktopPlatformConfig c) : config(std::move(c)) {
    if (!config.callLog.empty()) {
        callLog = std::fopen(config.callLog.c_str(), "w");
        if (!callLog) eng::log("platform: cannot write %s", config.callLog.c_str());
    }
    if (config.lang.empty()) {
        const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
        std::string locale;
        for (const char* v : vars) {
            if (const char* e = std::getenv(v); e && *e) {
                locale = e;
                break;
            }
        }
        const char* list = std::getenv("LANGUAGE");
        config.lang = eng::languageFromEnvironment(list ? list : "", locale);
    }
}

DesktopPlatform::~DesktopPlatform() {
    // The table's handlers point back here: never leave them reachable after we are gone.
    if (table && eng::getPlatformChannel() == table.get()) eng::setPlatformChannel(nullptr);
    if (callLog) std::fclose(callLog);
}

void DesktopPlatform::logCall(const std::string& method, const eng::PlatformArgs& args) {
    if (!callLog) return;
    std::fprintf(callLog, "%s\n", eng::platformCallJson(method, args).c_str());
    std::fflush(callLog);
}

void DesktopPlatform::install() {
    if (config.mode == "none") {
        eng::setPlatformChannel(nullptr);
        return;
    }
    table = std::make_shared<eng::TablePlatformChannel>();
    table->setObserver([this](const std::string& m, const eng::PlatformArgs& a) { logCall(m, a); });
    registerJniManager();
    registerDesktopAgree(*table, config);
    if (config.mode == "sandbox") registerSandbox();
    eng::setPlatformChannel(table);
}

void DesktopPlatform::registerJniManager() {
    auto none = [](const eng::PlatformArgs&) { return eng::PlatformValue{}; };
    // The five send forms: recorded by the call log; the sandbox answers some of them.
    table->registerMethod(kJniManager, "sendInt", "(I)V", none);
    table->registerMethod(kJniManager, "sendAll", "(ILjava/lang/String;)V", none);
    table->registerMethod(kJniManager, "sendTwoInt", "(II)V", none);
    table->registerMethod(kJniManager, "sendThreeInt", "(III)V", none);
    table->registerMethod(kJniManager, "sendIntStringInt", "(ILjava/lang/String;I)V", none);
    std::string lang = config.lang;
    table->registerMethod(kJniManager, "getLanguge", "()Ljava/lang/String;",
                          [lang](const eng::PlatformArgs&) { return eng::PlatformValue{lang}; });
    table->registerMethod(kJniManager, "getVersion", "()Ljava/lang/String;",
                          [](const eng::PlatformArgs&) { return eng::PlatformValue{std::string(BW_VERSION)}; });
    // The consent process ends at once and asks for no privacy options.
    table->registerMethod(kJniManager, "ump_consentRequest", "()V", none);
    table->registerMethod(kJniManager, "ump_showPrivacyOptions", "()V", none);
    table->registerMethod(kJniManager, "ump_getConsentOn", "()Z",
                          [](const eng::PlatformArgs&) { return eng::PlatformValue{false}; });
    table->registerMethod(kJniManager, "ump_getConsentProcessEnd", "()Z",
                          [](const eng::PlatformArgs&) { return eng::PlatformValue{true}; });
}

void DesktopPlatform::later(double delay, std::function<void()> answer) {
    pending.push_back({elapsed + delay, std::move(answer)});
}

void DesktopPlatform::update(double dt) {
    elapsed += dt;
    // Answers may queue further answers; take the due ones out first.
    std::vector<Pending> due;
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->due <= elapsed) {
            due.push_back(std::move(*it));
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : due) p.answer();
}

void DesktopPlatform::showNotice(const std::string& text) {
    eng::log("platform notice: %s", text.c_str());
    auto scene = eng::Director::getInstance().getRunningScene();
    if (!scene) return;
    auto label = eng::Label::createWithSystemFont(text, "", 30, eng::Size(640, 0), eng::TextHAlignment::CENTER,
                                                  eng::TextVAlignment::CENTER);
    label->setTextColor(eng::Color4B{255, 255, 255, 255});
    label->enableOutline(eng::Color4B{0, 0, 0, 255}, 2);
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setPosition(eng::Vec2(360, 220));
    label->setName("platform-notice");
    scene->addChild(label, 100000);
    std::weak_ptr<eng::Label> weak = label;
    later(kNoticeSeconds, [weak] {
        if (auto l = weak.lock()) l->removeFromParent();
    });
}

void DesktopPlatform::registerSandbox() {
    // What a phone's store, advertisement and game-service sandboxes would answer.
    later(0, [] { Adapter::getInstance()->receive(PRODUCT_PRICES, kSandboxPrices); });
    later(0, [] { Adapter::getInstance()->receive(REWARDED_AD_READY); });

    table->registerMethod(kJniManager, "sendInt", "(I)V", [this](const eng::PlatformArgs& a) {
        int code = intArg(a, 0);
        switch (code) {
            case SHOW_REWARDED_AD:
                later(kRewardedAdLength, [this] {
                    Adapter::getInstance()->receive(REWARDED_AD_DONE);
                    later(kRewardedAdRefill, [] { Adapter::getInstance()->receive(REWARDED_AD_READY); });
                });
                break;
            case SIGN_IN:
                later(0, [] { Adapter::getInstance()->receive(SIGN_IN); });
                break;
            case SIGN_OUT:
                later(0, [] { Adapter::getInstance()->receive(SIGN_OUT); });
                break;
            default:
                break;
        }
        return eng::PlatformValue{};
    });
    table->registerMethod(kJniManager, "sendTwoInt", "(II)V", [this](const eng::PlatformArgs& a) {
        int code = intArg(a, 0);
        int value = intArg(a, 1);
        if (code == PURCHASE_GOLD) {
            later(0, [value] { Adapter::getInstance()->receive(PURCHASE_GOLD, value); });
        } else if (code == SIGN_IN) {
            // Signed in; the view asked for (21 or 22) has nothing to show on the desktop.
            later(0, [] { Adapter::getInstance()->receive(SIGN_IN); });
        }
        return eng::PlatformValue{};
    });
    table->registerMethod(kJniManager, "sendAll", "(ILjava/lang/String;)V", [this](const eng::PlatformArgs& a) {
        int code = intArg(a, 0);
        if (code == REWARD_CLAIM) {
            later(0, [] { Adapter::getInstance()->receive(REWARD_CLAIM, "-1"); });
        } else if (code == SHOW_MESSAGE) {
            showNotice(textArg(a, 1));
        }
        return eng::PlatformValue{};
    });
}
