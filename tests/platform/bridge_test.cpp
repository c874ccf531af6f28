// The bridge: each send form and query as one platform call, defaults without a platform.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "game/platform/Adapter.h"
#include "game/platform/AndroidManager.h"
#include "support/recording_bridge.h"
#include "support/test_env.h"

namespace bwtest {
namespace {

class Bridge : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::setPlatformChannel(recordingBridge(calls));
    }
    void TearDown() override {
        eng::setPlatformChannel(nullptr);
        EngineTest::TearDown();
    }
    std::vector<std::string> calls;
};

TEST_F(Bridge, EachSendFormIsOneCallWithItsSignature) {
    Adapter* a = Adapter::getInstance();
    a->send(30);
    a->send(31, "INTRO");
    a->send(17, 3);
    a->send(32, 12, 2);
    a->send(32, "StageEnter", 7);
    a->send(29, std::string("caf\xc3\xa9 \"q\""));
    a->ump_consentRequest();
    a->ump_showPrivacyOptions();
    EXPECT_EQ(calls,
              (std::vector<std::string>{R"(["sendInt",30])", R"(["sendAll",31,"INTRO"])", R"(["sendTwoInt",17,3])",
                                        R"(["sendThreeInt",32,12,2])", R"(["sendIntStringInt",32,"StageEnter",7])",
                                        "[\"sendAll\",29,\"caf\xc3\xa9 \\\"q\\\"\"]", R"(["ump_consentRequest"])",
                                        R"(["ump_showPrivacyOptions"])"}));
}

TEST_F(Bridge, QueriesAnswerOrGiveTheirDefaults) {
    auto table = std::make_shared<eng::TablePlatformChannel>();
    const char* cls = AndroidManager::kBridgeClass;
    table->registerMethod(cls, "getLanguge", "()Ljava/lang/String;",
                          [](auto&) { return eng::PlatformValue{std::string("ko")}; });
    table->registerMethod(cls, "getVersion", "()Ljava/lang/String;",
                          [](auto&) { return eng::PlatformValue{std::string("2.1")}; });
    table->registerMethod(cls, "ump_getConsentOn", "()Z", [](auto&) { return eng::PlatformValue{true}; });
    table->registerMethod(cls, "ump_getConsentProcessEnd", "()Z", [](auto&) { return eng::PlatformValue{true}; });
    table->registerMethod(cls, "getInt", "()I", [](auto&) { return eng::PlatformValue{int32_t{7}}; });
    table->registerMethod(cls, "getString", "()Ljava/lang/String;",
                          [](auto&) { return eng::PlatformValue{std::string("s")}; });
    // Same names under the wrong signature or class must not be found.
    table->registerMethod(cls, "sendInt", "(J)V", [](auto&) {
        ADD_FAILURE();
        return eng::PlatformValue{};
    });
    table->registerMethod("com/quovana/utils/Other", "sendInt", "(I)V", [](auto&) {
        ADD_FAILURE();
        return eng::PlatformValue{};
    });
    eng::setPlatformChannel(table);

    Adapter* a = Adapter::getInstance();
    AndroidManager* m = AndroidManager::getInstance();
    EXPECT_EQ(a->getLanguge(), "ko");
    EXPECT_EQ(a->getVersion(), "2.1");
    EXPECT_TRUE(a->ump_getConsentOn());
    EXPECT_TRUE(a->ump_getConsentProcessEnd());
    EXPECT_EQ(m->getJavaInt(), 7);
    EXPECT_EQ(m->getJavaString(), "s");
    a->send(30);

    eng::setPlatformChannel(nullptr);  // a build without the platform side
    EXPECT_EQ(a->getLanguge(), "");
    EXPECT_EQ(a->getVersion(), "");
    EXPECT_FALSE(a->ump_getConsentOn());
    EXPECT_FALSE(a->ump_getConsentProcessEnd());
    EXPECT_EQ(m->getJavaInt(), -999);
    EXPECT_EQ(m->getJavaString(), "");
    a->send(30);
    a->send(31, "x");
    a->ump_consentRequest();
}

TEST_F(Bridge, PurchaseAnswersCarryAPackOnSale) {
    std::vector<int> packs;
    BridgeReceivers r;
    r.purchaseGold = [&](int pack) { packs.push_back(pack); };
    Adapter::getInstance()->setReceivers(std::move(r));
    struct Case {
        int value;
        bool passed;
    } cases[] = {{INT32_MIN, false}, {-1, false}, {0, true}, {4, true}, {5, true}, {6, false}, {INT32_MAX, false}};
    for (const auto& c : cases) {
        packs.clear();
        Adapter::getInstance()->receive(PURCHASE_GOLD, c.value);
        EXPECT_EQ(packs, c.passed ? std::vector<int>{c.value} : std::vector<int>{}) << "pack " << c.value;
    }
    Adapter::getInstance()->setReceivers({});
}

}  // namespace
}  // namespace bwtest
