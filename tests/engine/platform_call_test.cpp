// Platform calls through the in-process table: found methods run with their arguments, others give defaults.
#include <gtest/gtest.h>

#include "engine/PlatformCall.h"

namespace {

using eng::PlatformArgs;
using eng::PlatformValue;

constexpr const char* kCls = "com/quovana/utils/JNIManager";

class PlatformCallTest : public ::testing::Test {
protected:
    void SetUp() override {
        table = std::make_shared<eng::TablePlatformChannel>();
        table->setObserver([this](const std::string& m, const PlatformArgs& a) { seen.emplace_back(m, a); });
        eng::setPlatformChannel(table);
    }
    void TearDown() override { eng::setPlatformChannel(nullptr); }
    std::shared_ptr<eng::TablePlatformChannel> table;
    std::vector<std::pair<std::string, PlatformArgs>> seen;
};

TEST_F(PlatformCallTest, RegisteredMethodsRunWithTheirArgumentsAndTheObserverSeesThem) {
    PlatformArgs got;
    table->registerMethod(kCls, "sendIntStringInt", "(ILjava/lang/String;I)V", [&](const PlatformArgs& a) {
        got = a;
        return PlatformValue{};
    });
    table->registerMethod(kCls, "getLanguage", "()Ljava/lang/String;",
                          [](const PlatformArgs&) { return PlatformValue{std::string("ko")}; });
    table->registerMethod(kCls, "getVersion", "()I", [](const PlatformArgs&) { return PlatformValue{int32_t{12}}; });
    table->registerMethod(kCls, "getBig", "()J", [](const PlatformArgs&) { return PlatformValue{int64_t{34}}; });
    table->registerMethod(kCls, "isSigned", "()Z", [](const PlatformArgs&) { return PlatformValue{true}; });

    const PlatformArgs args = {int32_t{32}, std::string("StageEnter"), int32_t{7}};
    eng::platformCallVoid(kCls, "sendIntStringInt", "(ILjava/lang/String;I)V", args);
    EXPECT_EQ(got, args);
    EXPECT_EQ(eng::platformCallString(kCls, "getLanguage", "()Ljava/lang/String;", {}, "en"), "ko");
    EXPECT_EQ(eng::platformCallInt(kCls, "getVersion", "()I", {}, -1), 12);
    EXPECT_EQ(eng::platformCallInt(kCls, "getBig", "()J", {}, -1), 34);
    EXPECT_TRUE(eng::platformCallBool(kCls, "isSigned", "()Z", {}, false));

    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].first, "sendIntStringInt");
    EXPECT_EQ(seen[0].second, args);
    EXPECT_EQ(seen[4].first, "isSigned");
}

TEST_F(PlatformCallTest, MissingMethodsAndWrongResultTypesGiveTheDefault) {
    table->registerMethod(kCls, "getVersion", "()I",
                          [](const PlatformArgs&) { return PlatformValue{std::string("12")}; });
    table->registerMethod(kCls, "getLanguage", "()Ljava/lang/String;",
                          [](const PlatformArgs&) { return PlatformValue{}; });

    // Same name, other signature or class: not the same method.
    EXPECT_EQ(eng::platformCallInt(kCls, "getVersion", "()J", {}, -999), -999);
    EXPECT_EQ(eng::platformCallInt("com/other/Cls", "getVersion", "()I", {}, -999), -999);
    EXPECT_EQ(eng::platformCallInt(kCls, "nothing", "()I", {}, 5), 5);
    // Found, but the answer has the wrong type.
    EXPECT_EQ(eng::platformCallInt(kCls, "getVersion", "()I", {}, -999), -999);
    EXPECT_EQ(eng::platformCallString(kCls, "getLanguage", "()Ljava/lang/String;", {}, "en"), "en");
    EXPECT_FALSE(eng::platformCallBool(kCls, "getLanguage", "()Ljava/lang/String;", {}, false));
    eng::platformCallVoid(kCls, "nothing", "()V");
    // Only calls that found their method are observed.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].first, "getVersion");

    eng::setPlatformChannel(nullptr);
    EXPECT_EQ(eng::getPlatformChannel(), nullptr);
    EXPECT_EQ(eng::platformCallString(kCls, "getLanguage", "()Ljava/lang/String;", {}, "en"), "en");
    EXPECT_TRUE(eng::platformCallBool(kCls, "isSigned", "()Z", {}, true));
}

TEST_F(PlatformCallTest, AHandlerMayReplaceItselfWhileRunning) {
    int firstRuns = 0, secondRuns = 0;
    table->registerMethod(kCls, "tick", "()I", [&](const PlatformArgs&) {
        ++firstRuns;
        // Replacing the running handler must not destroy it mid-call.
        table->registerMethod(kCls, "tick", "()I",
                              [&](const PlatformArgs&) { return PlatformValue{int32_t{++secondRuns}}; });
        return PlatformValue{int32_t{100 + firstRuns}};
    });
    EXPECT_EQ(eng::platformCallInt(kCls, "tick", "()I", {}, 0), 101);
    EXPECT_EQ(eng::platformCallInt(kCls, "tick", "()I", {}, 0), 1);
    EXPECT_EQ(firstRuns, 1);
    EXPECT_EQ(secondRuns, 1);
}

}  // namespace
