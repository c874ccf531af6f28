// The bridge: each send form and query as one platform call, defaults without a platform, incoming dispatch.
#include "game/platform/Adapter.h"
#include "game/platform/AndroidManager.h"
#include "player/player_fixture.h"

namespace bwtest {
namespace {

using Bridge = PlayerTest;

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

TEST_F(Bridge, IncomingDispatch) {
    PlayerInfo* p = playerFrom(saveDocument(3, 100));
    Adapter* a = Adapter::getInstance();

    a->receive(15);
    EXPECT_TRUE(p->rewardAdReady);
    a->receive(14);
    EXPECT_EQ(p->gold, 130);
    a->receive(19);
    EXPECT_TRUE(p->signIn);
    a->receive(20);
    EXPECT_FALSE(p->signIn);
    a->receive(17, 0);
    EXPECT_EQ(p->gold, 430);
    a->receive(5, "70");
    EXPECT_EQ(p->gold, 500);
    a->receive(16, "p0|p1|p2|p3|p4|p5");
    EXPECT_EQ(p->pids[5], "p5");
    a->receive(27, saveDocument(p->saveVersion + 1, 42).c_str());
    EXPECT_EQ(p->gold, 42);
    p->stageClearNumber = 0;
    a->callBackAchievement(p->achievements[8].id.c_str());
    EXPECT_TRUE(p->achievements[8].done);

    // Everything else, and known codes in other forms, is ignored.
    const std::string before = p->toDocument();
    const auto pidsBefore = p->pids;
    p->rewardAdReady = false;
    for (int code : {0, 1, 5, 13, 16, 17, 21, 26, 27, 29, -1, 1000}) a->receive(code);
    for (int v : {6, -1, 100, INT32_MIN}) a->receive(17, v);
    for (int code : {5, 14, 15, 16, 19, 20, 27, 28}) a->receive(code, 3);
    for (int code : {14, 15, 17, 19, 20, 28, 0}) a->receive(code, "3");
    a->receive(5, static_cast<const char*>(nullptr));
    a->receive(16, static_cast<const char*>(nullptr));
    a->receive(27, static_cast<const char*>(nullptr));
    a->callBackAchievement(nullptr);
    EXPECT_EQ(p->toDocument(), before);
    EXPECT_EQ(p->pids, pidsBefore);
    EXPECT_FALSE(p->rewardAdReady);
    EXPECT_TRUE(calls.empty()) << calls.front();
}

}  // namespace
}  // namespace bwtest
