// Labels wrap by the line-breaking rules in the face they draw with, not at whatever letter fills the box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Label.h"
#include "support/test_env.h"

namespace {

class LabelWrap : public bwtest::EngineTest {
protected:
    // The language is set on the class, not on one label, so it would carry over into whichever
    // test runs next.
    void TearDown() override {
        eng::Label::setLanguage("");
        bwtest::EngineTest::TearDown();
    }
};

TEST_F(LabelWrap, LinesBreakWhereTheLanguageAllows) {
    struct Case {
        const char* language;
        const char* text;
        float width;
        // Checked against each line's first bytes, so an entry may be a mark of several bytes.
        std::vector<std::string> forbiddenStarts;  // no line may start with these
        std::vector<std::string> words;            // each stays whole on one line
    };
    const Case cases[] = {
        {"zhs", "金币不，去商店多获取一些吧。", 60, {"，", "。"}, {}},
        {"ja", "本当にゲームを終了しますか？", 100, {"？", "ー", "ッ"}, {}},
        {"th", "ทองไม่พอแวะร้านค้าเพื่อรับเพิ่มได้เลย", 90, {}, {"ทอง", "ร้าน", "เพิ่ม"}},
        {"en", "Start this stage again from the first round?", 200, {}, {"again", "first", "round?"}},
    };
    for (const Case& c : cases) {
        // Set before the label is made, so that its text is wrapped under this case's rules.
        eng::Label::setLanguage(c.language);
        auto l = eng::Label::createWithSystemFont(c.text, "", 20, eng::Size(c.width, 300));
        ASSERT_TRUE(l->getTexture()) << c.text;
        const std::vector<std::string>& lines = l->getLines();
        // A text that fitted on one line would meet the checks below without ever having been
        // wrapped.
        ASSERT_GE(lines.size(), 2u) << c.text;
        std::string joined;
        for (const std::string& line : lines) {
            for (const std::string& bad : c.forbiddenStarts)
                EXPECT_NE(line.rfind(bad, 0), 0u) << c.text << ": a line starts with " << bad;
            // The bar keeps a split word from being joined up again: "fir" and "st" become
            // "fir|st|", in which "first" is not found.
            joined += line + "|";
        }
        for (const std::string& word : c.words)
            EXPECT_NE(joined.find(word), std::string::npos) << word << " is split in " << joined;
        // One pixel over the box is accepted: at width 60 a texture 61 wide passes and 62 fails.
        EXPECT_LE(l->getTexture()->getPixelsWide(), c.width + 1) << joined;
    }
}

}  // namespace
