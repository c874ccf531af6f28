// Where label text wraps: the Unicode line-breaking rules, kinsoku, Thai word breaks, forced breaks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/LineBreak.h"
#include "engine/Utf8.h"
#include "support/test_env.h"

namespace {

// The text with '|' after every code point a line may end on, and '!' where one must.
std::string marked(const std::string& text, const std::string& language) {
    std::vector<uint32_t> cps = eng::decodeUtf8(text);
    std::vector<eng::BreakAfter> breaks = eng::lineBreaks(cps, language);
    std::string out;
    for (size_t i = 0; i < cps.size(); ++i) {
        eng::appendUtf8(out, cps[i] == '\n' ? U'⏎' : cps[i]);
        if (breaks[i] == eng::BreakAfter::Allowed) out += '|';
        if (breaks[i] == eng::BreakAfter::Must) out += '!';
    }
    return out;
}

// Every code point 10 wide: wrapping is then about where breaks may go, not about the face.
int tenEach(const std::string& s) { return static_cast<int>(eng::decodeUtf8(s).size()) * 10; }

using LineBreakTest = bwtest::EngineTest;

TEST_F(LineBreakTest, BreakPointsByLanguage) {
    struct Case {
        const char* language;
        const char* text;
        const char* breaks;
    };
    const Case cases[] = {
        // Latin: after spaces and hyphens, never inside a word or before closing punctuation.
        {"en", "Do you really want to quit?", "Do |you |really |want |to |quit?"},
        {"en", "one-stroke (puzzle)", "one-|stroke |(puzzle)"},
        // Japanese and Chinese: between ideographs and kana, but no line starts with 、。？） or a
        // small kana or the long vowel mark, and none ends with an opening bracket.
        {"ja", "本当にゲームを終了しますか？", "本|当|に|ゲー|ム|を|終|了|し|ま|す|か？"},
        {"ja", "「はい」、いいえ。", "「は|い」、|い|い|え。"},
        {"ja", "ちょっとショップ", "ちょっ|と|ショッ|プ"},
        {"zhs", "金币不足，去商店多获取一些吧。", "金|币|不|足，|去|商|店|多|获|取|一|些|吧。"},
        {"zhs", "（喜欢）吗？", "（喜|欢）|吗？"},
        // Thai writes no spaces between words: the dictionary finds them.
        {"th", "ทองไม่พอ แวะร้านค้า", "ทอง|ไม่|พอ |แวะ|ร้าน|ค้า"},
        {"th", "ต้องการออกจากเกม", "ต้องการ|ออก|จาก|เกม"},
        // A written line break is a must, in any language.
        {"en", "one\ntwo", "one⏎!two"},
    };
    for (const Case& c : cases) EXPECT_EQ(marked(c.text, c.language), c.breaks) << c.language << " " << c.text;
}

TEST_F(LineBreakTest, WrappedLinesKeepTheRules) {
    struct Case {
        const char* language;
        const char* text;
        int width;
        std::vector<std::string> lines;
        bool balance = false;
    };
    const Case cases[] = {
        // Spaces at a break belong to no line.
        {"en", "Start this stage again", 100, {"Start this", "stage", "again"}},
        // A closing mark stays with the word before it even when that leaves the line short.
        {"zhs", "金币不足，去商店", 30, {"金币不", "足，", "去商店"}},
        {"ja", "戻りますか？", 50, {"戻ります", "か？"}},
        // Lines end after a clause, else between phrases, when that fills half the line and costs no
        // extra line.
        {"en", "If you like the game, please rate us.", 300, {"If you like the game,", "please rate us."}},
        {"en",
         "If you like the game, please give us a good rating today.",
         300,
         {"If you like the game, please", "give us a good rating today."}},
        {"zhs", "带数字的箭头线：沿箭头方向经过相应的次数。", 160, {"带数字的箭头线：", "沿箭头方向经过相应的次数。"}},
        {"zhs",
         "带数字的箭头线：沿箭头方向经过相应的次数。",
         160,
         {"带数字的箭头线：", "沿箭头方向经过相应的次数。"},
         true},
        {"ja", "矢印の向きにその数だけ", 50, {"矢印の", "向きにその", "数だけ"}},
        {"ja",
         "気に入っていただけたら、ぜひ評価をお願いします。",
         200,
         {"気に入っていただけたら、", "ぜひ評価をお願いします。"}},
        // Thai breaks between words, not inside one.
        {"th", "ทองไม่พอแวะร้านค้า", 70, {"ทองไม่", "พอแวะ", "ร้านค้า"}},
        // A word wider than the box alone is split between letters, never before a mark.
        {"en", "Herausforderung", 60, {"Heraus", "forder", "ung"}},
        {"fr", "e\u0301e\u0301e\u0301", 30, {"e\u0301", "e\u0301", "e\u0301"}},
        // Written breaks hold, and no width means only those.
        {"en", "one\ntwo three", 0, {"one", "two three"}},
        {"en", "a\n\nb", 100, {"a", "", "b"}},
        // Balanced (centred) text leaves no word alone on its last line; Thai breaks at its space.
        {"en",
         "Start this stage again from the first round?",
         400,
         {"Start this stage again from the first", "round?"}},
        {"en",
         "Start this stage again from the first round?",
         400,
         {"Start this stage again", "from the first round?"},
         true},
        {"th", "ออกจากด่านนี้ แล้วกลับไปที่เมนูหลักไหม", 340, {"ออกจากด่านนี้", "แล้วกลับไปที่เมนูหลักไหม"}, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = eng::wrapText(c.text, c.language, c.width, tenEach, c.balance);
        EXPECT_EQ(lines, c.lines) << c.language << " " << c.text;
        for (const std::string& line : lines) {
            if (c.width > 0) {
                EXPECT_LE(tenEach(line), c.width) << line;
            }
            for (const char* opening : {"，", "。", "？", "、", "）", "」"})
                EXPECT_NE(line.rfind(opening, 0), 0u) << "starts with " << opening << ": " << line;
        }
    }
}

}  // namespace
