// Label faces found by family through fontconfig, and what labels do when a family is missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/FontFind.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Utf8.h"
#include "support/test_env.h"

namespace {

using FontFindTest = bwtest::EngineTest;

TEST_F(FontFindTest, FamiliesResolveToTheirOwnFilesOrToNothing) {
    struct Case {
        const char* family;
        bool bold;
        const char* language;
        const char* file;  // part of the file name; "" = no face
        long index;
    };
    // The index column is the face's place inside its file. The CJK families share a collection,
    // so the file name alone can't tell them apart: NotoSansCJK-Regular.ttc must give 0 for JP, 1
    // for KR and 3 for TC.
    const Case cases[] = {
        {"Comfortaa", false, "", "Comfortaa-Regular.ttf", 0},
        {"Comfortaa", true, "", "Comfortaa-Bold.ttf", 0},
        {"NanumSquareRound", true, "ru", "NanumSquareRoundB.ttf", 0},
        {"Noto Sans CJK JP", false, "ja", "NotoSansCJK-Regular.ttc", 0},
        {"Noto Sans CJK KR", false, "ko", "NotoSansCJK-Regular.ttc", 1},
        {"Noto Sans CJK SC", true, "zh-cn", "NotoSansCJK-Bold.ttc", 2},
        {"Noto Sans CJK TC", false, "zh-tw", "NotoSansCJK-Regular.ttc", 3},
        {"Waree", false, "th", "Waree.ttf", 0},
        {"Lohit Devanagari", false, "hi", "Lohit-Devanagari.ttf", 0},
        // Another family never stands in: the label decides what to fall back to.
        {"No Such Face", false, "", "", 0},
    };
    for (const Case& c : cases) {
        eng::FontFile f = eng::findFontFamily(c.family, c.bold, c.language);
        // An empty name needs its own check, because find("") matches at 0 in any path and the
        // test below would then pass whatever was found.
        if (*c.file == 0) {
            EXPECT_EQ(f.path, "") << c.family;
            continue;
        }
        EXPECT_NE(f.path.find(c.file), std::string::npos) << c.family << ": " << f.path;
        EXPECT_EQ(f.index, c.index) << c.family;
    }
    // Lookup by the characters themselves, with no family named; any face will do as long as one
    // is found.
    eng::FontFile thai = eng::findFontCovering(eng::decodeUtf8("ทอง"), false);
    EXPECT_NE(thai.path, "");
}

// The checks that run in a second copy of this program, whose fontconfig sees only one folder.
const char* const kChildVariable = "BW_FONT_FOLDER_CHILD";

// Runs fn and returns the log lines that begin with "font:". The sink holds a reference to the
// local vector, so it is taken out again before the function returns.
std::vector<std::string> warningsDuring(const std::function<void()>& fn) {
    std::vector<std::string> lines;
    eng::setLogSink([&](const std::string& l) {
        if (l.rfind("font:", 0) == 0) lines.push_back(l);
    });
    fn();
    eng::setLogSink(nullptr);
    return lines;
}

TEST_F(FontFindTest, ChildEmptyFolderFindsNothingAndSaysSoOnce) {
    // A skipped test still counts as a pass, so the parent has to set this variable or its run
    // would prove nothing.
    if (!std::getenv(kChildVariable)) GTEST_SKIP() << "runs inside FontFolders";
    EXPECT_EQ(eng::findFontFamily("Comfortaa", false, "").path, "");
    EXPECT_EQ(eng::findFontCovering({'A'}, false).path, "");
    // Only what the labels log is counted, since the two direct lookups above run before the sink
    // is in place. Two different texts must still give a single line.
    auto warnings = warningsDuring([] {
        auto a = eng::Label::createWithSystemFont("1030", "", 25, eng::Size(200, 100));
        auto b = eng::Label::createWithSystemFont("$0.99", "", 25, eng::Size(200, 100));
        EXPECT_FALSE(a->getTexture());
        EXPECT_FALSE(b->getTexture());
    });
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"Comfortaa\""), std::string::npos) << warnings[0];
}

TEST_F(FontFindTest, ChildOneUnlistedFaceDrawsEveryLatinLabel) {
    if (!std::getenv(kChildVariable)) GTEST_SKIP() << "runs inside FontFolders";
    auto warnings = warningsDuring([] {
        // Asked inside the recorded block, so this lookup and the three labels after it share the
        // one warning allowed below.
        eng::SystemFont face = eng::Label::systemFontFor("Score 1030");
        EXPECT_NE(face.path.find("LiberationSansNarrow"), std::string::npos) << face.path;
        for (const char* text : {"1030", "$0.99", "Reward Code"}) {
            auto l = eng::Label::createWithSystemFont(text, "", 25, eng::Size(200, 100));
            EXPECT_TRUE(l->getTexture()) << text;
        }
    });
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"Comfortaa\""), std::string::npos) << warnings[0];
}

// Runs this program again with a fontconfig whose only font folder holds `files`, for one test: its
// output when it failed, "" when it passed.
std::string failureWithFontFolder(const std::vector<std::string>& files, const std::string& test) {
    bwtest::TempDir dir;
    std::filesystem::create_directories(dir.path + "fonts");
    // Links keep the original file names, which the child looks for in the path it gets. With no
    // files the folder exists but stays empty.
    for (const std::string& f : files)
        std::filesystem::create_symlink(f, dir.path + "fonts/" + std::filesystem::path(f).filename().string());
    // One font folder and a cache of its own, with no include of the system's configuration, keep
    // the machine's installed fonts out of the child's sight.
    bwtest::writeText(dir.path + "fonts.conf",
                      "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                      "<fontconfig><dir>" +
                          dir.path + "fonts</dir><cachedir>" + dir.path + "cache</cachedir></fontconfig>\n");
    // Resolved here, because inside the shell command /proc/self would name a different process.
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // Both variables are set for the child alone, leaving this process's fontconfig as it was. The
    // output goes to a file so that a failure can be shown by the parent.
    int status = bwtest::exitStatus("env FONTCONFIG_FILE=" + dir.path + "fonts.conf " + kChildVariable + "=1 " + self +
                                    " --gtest_filter=FontFindTest." + test + " >" + dir.path + "out.txt 2>&1");
    return status == 0 ? "" : "exit " + std::to_string(status) + "\n" + bwtest::readText(dir.path + "out.txt");
}

// The names passed here must match the child tests exactly, as a filter that matches nothing exits
// with 0 by default. This suite's name lies outside the filter's "FontFindTest." prefix, so a
// child never starts another child.
TEST(FontFolders, LabelsLiveWithAnEmptyOrAStrangeFontFolder) {
    EXPECT_EQ(failureWithFontFolder({}, "ChildEmptyFolderFindsNothingAndSaysSoOnce"), "");
    EXPECT_EQ(failureWithFontFolder({"/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Regular.ttf"},
                                    "ChildOneUnlistedFaceDrawsEveryLatinLabel"),
              "");
}

}  // namespace
