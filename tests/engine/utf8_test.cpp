// Strict UTF-8 decoding: each malformed sequence is one U+FFFD and never eats the byte after it.
#include "engine/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Label.h"
#include "support/test_env.h"

namespace {
constexpr uint32_t R = 0xFFFD;
}

TEST(Utf8, DecodeTable) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<uint32_t> cps;
    };
    const Case cases[] = {
        {"ascii", "az", {'a', 'z'}},
        {"every length at its edges",
         "\x7f\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf\xf0\x90\x80\x80\xf4\x8f\xbf\xbf",
         {0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF}},
        {"Hangul and the replacement character itself", "\xed\x95\x9c\xef\xbf\xbd", {0xD55C, R}},
        {"lone continuation byte", "a\x80z", {'a', R, 'z'}},
        {"two continuation bytes are two faults", "\x80\xbf", {R, R}},
        {"bad lead does not swallow the next byte", "\xc3(", {R, '('}},
        {"three-byte form cut short before ascii", "\xe2\x82z", {R, 'z'}},
        {"truncated at the end", "a\xf0\x9f\x98", {'a', R}},
        {"overlong two-byte", "\xc0\xaf", {R, R}},
        {"overlong two-byte C1", "\xc1\xbf", {R, R}},
        {"overlong three-byte", "\xe0\x80\xaf", {R, R, R}},
        {"overlong four-byte", "\xf0\x80\x80\xaf", {R, R, R, R}},
        {"high surrogate", "\xed\xa0\x80", {R, R, R}},
        {"low surrogate", "\xed\xbf\xbf", {R, R, R}},
        {"past U+10FFFF", "\xf4\x90\x80\x80", {R, R, R, R}},
        {"F5 and above never lead", "\xf5\x80\xff", {R, R, R}},
        {"a new lead ends the broken sequence", "\xe2\xc3\xa9", {R, 0xE9}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(eng::decodeUtf8(c.bytes), c.cps);
        // Well formed exactly when the code points encode back to the same bytes.
        std::string encoded;
        for (uint32_t cp : c.cps) eng::appendUtf8(encoded, cp);
        const bool wellFormed = encoded == c.bytes;
        EXPECT_EQ(eng::isValidUtf8(c.bytes), wellFormed);
        // Cleaning gives well-formed text with the same code points, and leaves good text alone.
        const std::string clean = eng::toValidUtf8(c.bytes);
        EXPECT_TRUE(eng::isValidUtf8(clean));
        EXPECT_EQ(eng::decodeUtf8(clean), c.cps);
        EXPECT_EQ(clean, encoded);
    }
}

TEST(Utf8, EncodeRoundTripsAndRefusesWhatIsNotACharacter) {
    for (char32_t cp :
         {U'\0', U'A', char32_t(0x7FF), char32_t(0x800), char32_t(0xFFFD), char32_t(0x10000), char32_t(0x10FFFF)}) {
        std::string s;
        eng::appendUtf8(s, cp);
        EXPECT_EQ(eng::decodeUtf8(s), std::vector<uint32_t>{cp}) << std::hex << uint32_t(cp);
    }
    for (char32_t cp : {char32_t(0xD800), char32_t(0xDFFF), char32_t(0x110000)}) {
        std::string s;
        eng::appendUtf8(s, cp);
        EXPECT_EQ(s, "\xef\xbf\xbd") << std::hex << uint32_t(cp);
    }
}

class LabelUtf8Test : public bwtest::EngineTest {};

TEST_F(LabelUtf8Test, MalformedBytesDrawAsOneReplacementCharacterEach) {
    const std::string r = "\xef\xbf\xbd";
    struct Case {
        std::string bad, same;
    };
    for (const auto& c : {Case{"a\xff"
                               "b",
                               "a" + r + "b"},
                          Case{"\xc3(", r + "("}, Case{"x\xed\xa0\x80", "x" + r + r + r}, Case{"\xc0\xaf", r + r},
                          Case{"\xe2\x82z", r + "z"}, Case{"\xf4\x90\x80\x80", r + r + r + r},
                          Case{"\xe0\x80\xaf", r + r + r}, Case{"\xf0\x9f\x98", r}, Case{"\x80\x80", r + r}}) {
        auto bad = eng::Label::createWithSystemFont(c.bad, "", 30);
        auto same = eng::Label::createWithSystemFont(c.same, "", 30);
        ASSERT_GT(same->getContentSize().width, 0);
        EXPECT_EQ(bad->getContentSize(), same->getContentSize()) << c.same;
    }
}
