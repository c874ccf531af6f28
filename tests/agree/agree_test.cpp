// The terms agreement against a real HTTPS server: the start-up decision, the version check and its
// stored values, agreeing before and after the answer, the screen's ticks, links, OK and back key.
#include <gtest/gtest.h>

#include "desktop/DesktopAgree.h"
#include "desktop/DesktopPlatform.h"
#include "engine/Clock.h"
#include "engine/Event.h"
#include "engine/Locale.h"
#include "engine/UserDefault.h"
#include "game/agree/AgreeLayer.h"
#include "game/agree/AgreeManager.h"
#include "game/app/Floors.h"
#include "game/app/IntroScene.h"
#include "game/platform/ContentServer.h"
#include "promo/https_fixture.h"

namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kT0 = 1700000000;

class AgreeTest : public bwtest::EngineTest {
protected:
    static void SetUpTestSuite() {
        app::connectFloors();
        tree = new bwtest::TempDir();
        const std::map<std::string, std::string> answers = {
            {"same", R"({"version":20220101,"chkday":7})"},
            {"newer", R"({"version":20230101,"chkday":7})"},
            {"older", R"({"version":20200101})"},
            {"chk3", R"({"version":20220101,"chkday":3})"},
            {"answer", R"({"version":20230505,"chkday":3})"},
            {"notjson", "<html>version 1</html>"},
            {"deep", std::string(100000, '[') + std::string(100000, ']')},
            {"strange", R"({"version":"x","chkday":1e300})"},
        };
        for (const auto& [dir, body] : answers)
            bwtest::writeText(tree->path + dir + "/policy_ver_check/policy.json", body);
        server = new bwtest::HttpsServer();
        started = server->start(tree->path, true);
    }
    static void TearDownTestSuite() {
        delete server;
        delete tree;
    }
    void SetUp() override {
        bwtest::EngineTest::SetUp();
        ASSERT_TRUE(started) << server->error;
        eng::UserDefault::getInstance().reset();
        eng::setHttpClient(eng::makeCurlHttpClient(bwtest::fastTestOptions(server->caFile())));
        content::setContentServer(server->base() + "/same");
        content::setPolicyServer("https://policy.test");
        const char* cls = AgreeManager::kPlatformClass;
        platform.table->registerMethod(cls, "agm_getLanguage", "()Ljava/lang/String;",
                                       [this](const eng::PlatformArgs&) { return eng::PlatformValue{lang}; });
        platform.table->registerMethod(cls, "agm_getPackage", "()Ljava/lang/String;",
                                       [this](const eng::PlatformArgs&) { return eng::PlatformValue{package}; });
        platform.table->registerMethod(cls, "agm_openUrl", "(Ljava/lang/String;)V", [this](const eng::PlatformArgs& a) {
            opened.push_back(std::get<std::string>(a.at(0)));
            return eng::PlatformValue{};
        });
        eng::Clock::setVirtual(static_cast<double>(kT0));
    }
    void TearDown() override {
        eng::setHttpClient(nullptr);
        content::setContentServer("");
        content::setPolicyServer("");
        eng::UserDefault::getInstance().reset();
        bwtest::EngineTest::TearDown();
    }
    static AgreeManager* agree() { return AgreeManager::getInstance(); }
    static eng::UserDefault& store() { return eng::UserDefault::getInstance(); }
    void settle() {
        ASSERT_TRUE(bwtest::settleFrames([this] { step(1); }));
    }
    void storeAgreement(int64_t when, int version, int days) {
        store().setStringForKey(AgreeManager::kKeySaveTime, std::to_string(when));
        store().setIntegerForKey(AgreeManager::kKeyPolicyVer, version);
        store().setIntegerForKey(AgreeManager::kKeyCheckDay, days);
    }
    void forget() {
        std::filesystem::remove(writable.path + eng::UserDefault::kFileName);
        store().reset();
    }
    // A fresh process start at the given time.
    bool startAt(int64_t when) {
        eng::Clock::setVirtual(static_cast<double>(when));
        return agree()->is_AgreeSceneView();
    }
    int policyRequests() const {
        int n = 0;
        for (auto& r : server->requests()) n += r.find(AgreeManager::kPolicyPath) != std::string::npos;
        return n;
    }

    bwtest::RecordingPlatform platform;
    std::string lang = "ko";
    std::string package = "com.quovana.brindlewick";
    std::vector<std::string> opened;
    static bwtest::TempDir* tree;
    static bwtest::HttpsServer* server;
    static bool started;
};
bwtest::TempDir* AgreeTest::tree = nullptr;
bwtest::HttpsServer* AgreeTest::server = nullptr;
bool AgreeTest::started = false;

TEST_F(AgreeTest, KoreanDevicesAskAndOthersFetchNothing) {
    struct Case {
        std::string lang;
        bool korean;
    };
    const Case cases[] = {{"ko", true},      {"KO", true},      {"ko-KR", true},   {"Ko_kr", true}, {"ko_KR", true},
                          {"en", false},     {"k", false},      {"", false},       {"jako", false}, {"kok", false},
                          {"kok_IN", false}, {"KOK-in", false}, {"ko.UTF-8", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.lang + "'");
        forget();
        lang = c.lang;
        int before = policyRequests();
        EXPECT_EQ(startAt(kT0), c.korean);
        EXPECT_EQ(eng::getHttpClient().inFlight(), c.korean ? 1 : 0);
        settle();
        EXPECT_EQ(policyRequests() - before, c.korean ? 1 : 0);
        EXPECT_EQ(store().getStringForKey(AgreeManager::kKeySaveTime), c.korean ? std::to_string(kT0) : "");
        EXPECT_EQ(store().getIntegerForKey(AgreeManager::kKeyPolicyVer), 0);
    }
}

TEST_F(AgreeTest, ChecksOnlyWhenTheIntervalHasPassed) {
    storeAgreement(kT0, 20220101, 7);
    int before = policyRequests();
    EXPECT_FALSE(startAt(kT0 + 6 * kDay + 23 * 3600));
    EXPECT_EQ(eng::getHttpClient().inFlight(), 0);
    settle();
    EXPECT_EQ(policyRequests(), before);
    EXPECT_EQ(store().getStringForKey(AgreeManager::kKeySaveTime), std::to_string(kT0));

    EXPECT_FALSE(startAt(kT0 + 7 * kDay));
    settle();
    EXPECT_EQ(policyRequests(), before + 1);
    EXPECT_EQ(store().getStringForKey(AgreeManager::kKeySaveTime), std::to_string(kT0 + 7 * kDay));
    EXPECT_EQ(store().getIntegerForKey(AgreeManager::kKeyPolicyVer), 20220101);
    EXPECT_EQ(store().getIntegerForKey(AgreeManager::kKeyCheckDay), 7);

    // A stored time that is not a number asks again.
    store().setStringForKey(AgreeManager::kKeySaveTime, "soon");
    EXPECT_TRUE(startAt(kT0 + 8 * kDay));
    settle();
    // A stored time far outside the range counts as long ago (no overflow), so the check runs.
    for (const char* far : {"-99999999999999999999", "-9223372036854775808"}) {
        SCOPED_TRACE(far);
        storeAgreement(kT0, 20220101, 7);
        store().setStringForKey(AgreeManager::kKeySaveTime, far);
        before = policyRequests();
        startAt(kT0 + kDay);
        settle();
        EXPECT_EQ(policyRequests(), before + 1);
    }
}

TEST_F(AgreeTest, ServerAnswersChangeTheStoredValues) {
    struct Case {
        std::string server;
        bool handled;  // false: an answer that is ignored
        int policyVer, checkDay;
        bool screenNextStart;
    };
    const Case cases[] = {
        {"/same", true, 20220101, 7, false},
        {"/newer", true, 0, 7, true},
        {"/older", true, 0, 7, true},
        {"/chk3", true, 20220101, 3, false},
        {"/strange", true, 0, 7, true},  // a version that is no number reads as 0: another version
        {"/notjson", false, 20220101, 7, false},
        {"/deep", false, 20220101, 7, false},
        {"/hostile/status500", false, 20220101, 7, false},
        {"/hostile/endless", false, 20220101, 7, false},
        {"/hostile/trickle", false, 20220101, 7, false},
        {"/hostile/loop", false, 20220101, 7, false},
        {"/hostile/to-http", false, 20220101, 7, false},
        {"/hostile/to-file", false, 20220101, 7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server);
        forget();
        content::setContentServer(server->base() + c.server);
        storeAgreement(kT0 - 10 * kDay, 20220101, 7);
        EXPECT_FALSE(startAt(kT0));
        settle();
        EXPECT_EQ(store().getIntegerForKey(AgreeManager::kKeyPolicyVer), c.policyVer);
        EXPECT_EQ(store().getIntegerForKey(AgreeManager::kKeyCheckDay), c.checkDay);
        EXPECT_EQ(store().getStringForKey(AgreeManager::kKeySaveTime),
                  std::to_string(c.handled ? kT0 : kT0 - 10 * kDay));
        EXPECT_EQ(agree()->answerState, c.handled ? AgreeManager::ANSWER_HANDLED : AgreeManager::NO_ANSWER);
        content::setContentServer(server->base() + "/same");
        EXPECT_EQ(startAt(kT0 + 60), c.screenNextStart);
        settle();
    }
}

TEST_F(AgreeTest, AgreeingBeforeOrAfterTheAnswer) {
    content::setContentServer(server->base() + "/answer");
    // Before: the defaults are stored, and the late answer only refreshes the time.
    EXPECT_TRUE(startAt(kT0));
    agree()->cdn_data_save();
    EXPECT_EQ(store().getIntegerForKey(AgreeManager::kKeyPolicyVer), 20220101);
    EXPECT_EQ(store().getIntegerForKey(AgreeManager::kKeyCheckDay), 7);
    store().setStringForKey(AgreeManager::kKeySaveTime, "1");
    settle();
    EXPECT_EQ(store().getIntegerForKey(AgreeManager::kKeyPolicyVer), 20220101);
    EXPECT_EQ(store().getIntegerForKey(AgreeManager::kKeyCheckDay), 7);
    EXPECT_EQ(store().getStringForKey(AgreeManager::kKeySaveTime), std::to_string(kT0));

    // After: the server's version and interval are what is agreed to.
    forget();
    EXPECT_TRUE(startAt(kT0 + 100));
    settle();
    agree()->cdn_data_save();
    EXPECT_EQ(store().getIntegerForKey(AgreeManager::kKeyPolicyVer), 20230505);
    EXPECT_EQ(store().getIntegerForKey(AgreeManager::kKeyCheckDay), 3);
    EXPECT_EQ(store().getStringForKey(AgreeManager::kKeySaveTime), std::to_string(kT0 + 100));

    // No content server: the screen still shows on a first start, agreeing stores the defaults.
    forget();
    content::setContentServer("");
    EXPECT_TRUE(startAt(kT0 + 200));
    EXPECT_EQ(eng::getHttpClient().inFlight(), 0);
    agree()->cdn_data_save();
    EXPECT_EQ(store().getIntegerForKey(AgreeManager::kKeyPolicyVer), 20220101);
    EXPECT_EQ(store().getIntegerForKey(AgreeManager::kKeyCheckDay), 7);
    EXPECT_FALSE(startAt(kT0 + 300));
}

class AgreeScreenTest : public AgreeTest {
protected:
    std::shared_ptr<AgreeLayer> show() {
        forget();
        EXPECT_TRUE(startAt(kT0));
        auto scene = AgreeLayer::scene();
        eng::Director::getInstance().replaceScene(scene);
        step(1);
        return scene->getChildren().empty() ? nullptr : std::dynamic_pointer_cast<AgreeLayer>(scene->getChildren()[0]);
    }
    void tapTag(const std::shared_ptr<AgreeLayer>& layer, int tag) {
        auto item = layer->menu->getChildByTag(tag);
        ASSERT_TRUE(item);
        eng::Rect box = item->getBoundingBox();
        eng::Vec2 p = layer->menu->convertToWorldSpace(eng::Vec2(box.getMidX(), box.getMidY()));
        eng::EventDispatcher::getInstance().touchBegan(0, p);
        step(1);
        eng::EventDispatcher::getInstance().touchEnded(0, p);
        step(1);
    }
};

TEST_F(AgreeScreenTest, TicksEnableOkOnlyWhenBothAreSet) {
    struct Case {
        std::vector<int> taps;
        bool service, privacy;
    };
    const Case cases[] = {
        {{}, false, false},       {{0}, true, false},       {{0, 0}, false, false},
        {{1}, false, true},       {{0, 1}, true, true},     {{1, 0}, true, true},
        {{0, 1, 1}, true, false}, {{0, 1, 0}, false, true}, {{0, 1, 0, 0}, true, true},
    };
    for (const auto& c : cases) {
        std::string name;
        for (int t : c.taps) name += std::to_string(t);
        SCOPED_TRACE("taps " + name);
        auto layer = show();
        ASSERT_TRUE(layer);
        for (int t : c.taps) tapTag(layer, t);
        EXPECT_EQ(layer->serviceChecked, c.service);
        EXPECT_EQ(layer->privacyChecked, c.privacy);
        EXPECT_EQ(layer->serviceTick->isVisible(), c.service);
        EXPECT_EQ(layer->privacyTick->isVisible(), c.privacy);
        EXPECT_EQ(layer->okButton->isEnabled(), c.service && c.privacy);
        if (!(c.service && c.privacy)) {
            tapTag(layer, AgreeLayer::TAG_OK);  // a disabled OK does nothing
            EXPECT_EQ(store().getIntegerForKey(AgreeManager::kKeyPolicyVer), 0);
        }
    }
}

TEST_F(AgreeScreenTest, LayoutLinksOkAndBack) {
    auto layer = show();
    ASSERT_TRUE(layer);
    const eng::Size bs = layer->board->getContentSize();
    EXPECT_EQ(layer->board->getPosition(), eng::Vec2(360, 640));
    EXPECT_FLOAT_EQ(layer->board->getScale(), std::min(720 / bs.width, 1280 / bs.height));
    EXPECT_EQ(layer->okButton->getPosition(), eng::Vec2(bs.width / 2, 10));
    EXPECT_EQ(layer->okButton->getAnchorPoint(), eng::Vec2(0.5f, 0));
    EXPECT_FALSE(layer->okButton->isEnabled());
    EXPECT_FLOAT_EQ(layer->serviceTick->getPositionY(), bs.height / 2 + 75);
    EXPECT_FLOAT_EQ(layer->privacyTick->getPositionY(), bs.height / 2 - 15);
    EXPECT_FLOAT_EQ(layer->serviceTick->getPositionX(), layer->menu->getChildByTag(0)->getPositionX() + 30);

    // The links open the two pages; the package name cannot add to the query.
    tapTag(layer, AgreeLayer::TAG_SERVICE_LINK);
    tapTag(layer, AgreeLayer::TAG_PRIVACY_LINK);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "https://policy.test/terms?game=com.quovana.brindlewick&lang=ko&os=aos");
    EXPECT_EQ(opened[1], "https://policy.test/personal?game=com.quovana.brindlewick&lang=ko&os=aos");
    package = "a&os=ios #x/y";
    agree()->is_AgreeSceneView();
    agree()->click_service_policy();
    EXPECT_EQ(opened.back(), "https://policy.test/terms?game=a%26os%3Dios%20%23x%2Fy&lang=ko&os=aos");
    content::setPolicyServer("");
    agree()->click_personal_policy();
    EXPECT_EQ(opened.size(), 3u);
    EXPECT_EQ(eng::Director::getInstance().getRunningScene()->getChildren()[0], layer);  // the screen stays

    // OK: stores, starts the consent request, goes to the logo scene; the back key is gone.
    tapTag(layer, AgreeLayer::TAG_SERVICE_TICK);
    tapTag(layer, AgreeLayer::TAG_PRIVACY_TICK);
    int consent = platform.count("ump_consentRequest");
    tapTag(layer, AgreeLayer::TAG_OK);
    EXPECT_EQ(platform.count("ump_consentRequest"), consent + 1);
    EXPECT_EQ(store().getIntegerForKey(AgreeManager::kKeyPolicyVer), 20220101);
    step(1);
    auto running = eng::Director::getInstance().getRunningScene();
    ASSERT_FALSE(running->getChildren().empty());
    EXPECT_TRUE(std::dynamic_pointer_cast<IntroScene>(running->getChildren()[0]));
    eng::EventDispatcher::getInstance().keyPressed(eng::KeyCode::BACK);
    eng::EventDispatcher::getInstance().keyReleased(eng::KeyCode::BACK);
    EXPECT_FALSE(eng::Director::getInstance().isEnding());
    settle();
}

TEST_F(AgreeScreenTest, BackKeyReleaseEndsWithoutStoring) {
    auto layer = show();
    ASSERT_TRUE(layer);
    tapTag(layer, AgreeLayer::TAG_SERVICE_TICK);
    tapTag(layer, AgreeLayer::TAG_PRIVACY_TICK);
    eng::EventDispatcher::getInstance().keyPressed(eng::KeyCode::BACK);
    EXPECT_FALSE(eng::Director::getInstance().isEnding());
    eng::EventDispatcher::getInstance().keyReleased(eng::KeyCode::BACK);
    EXPECT_TRUE(eng::Director::getInstance().isEnding());
    EXPECT_EQ(store().getIntegerForKey(AgreeManager::kKeyPolicyVer), 0);
    EXPECT_EQ(store().getIntegerForKey(AgreeManager::kKeyCheckDay), 0);
}

TEST(DesktopAgree, PlatformClassAnswersAndOpensOnlyHttps) {
    bwtest::LogCapture log;
    DesktopAgreeSettings settings;
    settings.headless = true;
    setDesktopAgreeSettings(settings);
    {
        DesktopPlatform desktop({"quiet", "ko", ""});
        desktop.install();
        const char* cls = AgreeManager::kPlatformClass;
        EXPECT_EQ(eng::platformCallString(cls, "agm_getLanguage", "()Ljava/lang/String;", {}, ""), "ko");
        EXPECT_EQ(eng::platformCallString(cls, "agm_getPackage", "()Ljava/lang/String;", {}, ""),
                  getDesktopAgreeSettings().packageName);
        eng::platformCallVoid(cls, "agm_openUrl", "(Ljava/lang/String;)V",
                              {std::string("https://policy.test/terms?game=x")});
        eng::platformCallVoid(cls, "agm_openUrl", "(Ljava/lang/String;)V", {std::string("http://policy.test/terms")});
        eng::platformCallVoid(cls, "agm_openUrl", "(Ljava/lang/String;)V", {std::string("file:///etc/passwd")});
        eng::platformCallVoid(cls, "agm_openUrl", "(Ljava/lang/String;)V", {std::string("https://a.test/x; rm -rf ~")});
        EXPECT_TRUE(log.has("platform: open https://policy.test/terms?game=x"));
        EXPECT_EQ(log.count("platform: refused to open an address that is not https"), 3);
    }
    {
        DesktopPlatform none({"none", "ko", ""});
        none.install();
        EXPECT_FALSE(AgreeManager::getInstance()->is_AgreeSceneView());  // no platform class: not Korean
    }
    eng::setPlatformChannel(nullptr);

    const std::pair<const char*, const char*> locales[] = {
        {"ko_KR.UTF-8", "KR"}, {"en_US", "US"}, {"C", ""},       {"POSIX", ""},        {"", ""},
        {"de_", ""},           {"xx_1A", ""},   {"ko-KR", "KR"}, {"zh-Hant-TW", "TW"}, {"pt_br", "BR"},
        {"sr_RS@latin", "RS"}};
    for (auto& [locale, country] : locales) EXPECT_EQ(eng::countryFromLocale(locale), country) << locale;
}

}  // namespace
