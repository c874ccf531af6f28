// The page's platform bridge in text: calls as JSON arrays, answers typed by the call's signature, and
// the page's messages checked before they reach the game.
#include <gtest/gtest.h>

#include "web/PlatformMessages.h"

namespace {

TEST(PlatformMessages, CallsCarryEveryArgumentKindInOrder) {
    EXPECT_EQ(webbridge::encodeCall("com/quovana/utils/JNIManager", "sendTwoInt", "(II)V", {int32_t{17}, int32_t{3}}),
              R"(["com/quovana/utils/JNIManager","sendTwoInt","(II)V",17,3])");
    EXPECT_EQ(webbridge::encodeCall("C", "m", "(JZLjava/lang/String;)V",
                                    {int64_t{5000000000}, true, std::string("say \"hi\"\n\xea\xb0\x80")}),
              "[\"C\",\"m\",\"(JZLjava/lang/String;)V\",5000000000,true,\"say \\\"hi\\\"\\n\xea\xb0\x80\"]");
    EXPECT_EQ(webbridge::encodeCall("C", "m", "()V", {}), R"(["C","m","()V"])");
}

TEST(PlatformMessages, AnswersTakeTheSignaturesReturnTypeAndMissingMethodsGiveNothing) {
    struct Case {
        const char* signature;
        const char* json;
        std::optional<eng::PlatformValue> value;
    };
    const Case cases[] = {
        {"()Ljava/lang/String;", R"({"value":"ja"})", eng::PlatformValue{std::string("ja")}},
        {"()Z", R"({"value":true})", eng::PlatformValue{true}},
        {"()I", R"({"value":42})", eng::PlatformValue{int32_t{42}}},
        {"()J", R"({"value":5000000000})", eng::PlatformValue{int64_t{5000000000}}},
        {"(I)V", R"({"value":null})", eng::PlatformValue{}},
        // A value of the wrong type gives the type's default, as a query with nothing to say.
        {"()Z", R"({"value":"yes"})", eng::PlatformValue{false}},
        {"()I", R"({"value":4.5})", eng::PlatformValue{int32_t{0}}},
        {"()I", R"({"value":5000000000})", eng::PlatformValue{int32_t{0}}},
        {"()Ljava/lang/String;", R"({"value":7})", eng::PlatformValue{std::string()}},
        // No such method: the caller's silent no-op and default.
        {"()Z", "null", std::nullopt},
        {"()Z", "", std::nullopt},
        {"()Z", "{\"other\":1}", std::nullopt},
        {"()Z", "{\"value\":", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.signature) + " " + c.json);
        EXPECT_EQ(webbridge::decodeResult(c.signature, c.json), c.value);
    }
}

TEST(PlatformMessages, OnlyKnownMessagesOfTheRightShapeGetThrough) {
    auto m = webbridge::decodeMessage(R"(["receiveIS",16,"$0.99|$1.99"])");
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->name, "receiveIS");
    ASSERT_EQ(m->args.size(), 2u);
    EXPECT_EQ(std::get<int>(m->args[0]), 16);
    EXPECT_EQ(std::get<std::string>(m->args[1]), "$0.99|$1.99");

    for (const char* good : {R"(["receive",15])", R"(["receiveII",17,3])", R"(["callbackAchievement","ach_1"])",
                             R"(["moreSet","IDKEY","webp","KR","own","",1,0])", R"(["installPackage","com.x"])"}) {
        EXPECT_TRUE(webbridge::decodeMessage(good).has_value()) << good;
    }
    for (const char* bad : {
             R"(["receive"])",                        // too few
             R"(["receive",15,16])",                  // too many
             R"(["receive","15"])",                   // a string for an int
             R"(["receive",1.5])",                    // not an int
             R"(["receive",5000000000])",             // past an int
             R"(["receiveIS",16,null])",              // null for a string
             R"(["receiveIS",16,"a\u0000b"])",        // would be cut at the NUL
             R"(["send",1])",                         // not a message the page sends
             R"({"receive":1})", R"([15])", "", "[",  // not a message at all
             R"(["moreSet","a","b","c","d","e",1])",  // one short
         }) {
        EXPECT_FALSE(webbridge::decodeMessage(bad).has_value()) << bad;
    }
}

}  // namespace
