// Device language, language-suffixed resource names with their fallbacks, and the text table.
#include <filesystem>

#include "game/board/GameManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITextTable.h"
#include "player/player_fixture.h"

namespace bwtest {
namespace {

// Checks how the language reported by the platform bridge picks a resource file, and how that file
// becomes a table of sentences. Each fixture test starts with both singletons released and file
// lookup pointed at a temporary directory. It writes the files it needs, sets the language, then
// asks GameManager for a name or has UIManager load the table. The last test reads the project's
// own text files instead.
class Texts : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        GameManager::releaseInstance();
        UIManager::releaseInstance();
        eng::FileUtils::getInstance().setSearchRoots({resources.path});
    }
    void TearDown() override {
        GameManager::releaseInstance();
        UIManager::releaseInstance();
        PlayerTest::TearDown();
    }
    // GameManager keeps a language once it knows one, so the instance is released before the new
    // bridge is set.
    void deviceLanguage(const std::string& lang) {
        GameManager::releaseInstance();
        eng::setPlatformChannel(recordingBridge(calls, lang));
    }
    // The name is appended as it stands, so resources.path has to end in a separator.
    void resource(const std::string& name, const std::string& content = "x") {
        std::filesystem::create_directories(std::filesystem::path(resources.path + name).parent_path());
        writeText(resources.path + name, content);
    }
    TempDir resources;
};

TEST_F(Texts, LanguageCodeIsAskedUntilKnownAndInBecomesId) {
    deviceLanguage("in");
    EXPECT_EQ(GameManager::getInstance()->getLanguge(), "id");
    EXPECT_EQ(GameManager::getInstance()->language, "id");

    deviceLanguage("");
    EXPECT_EQ(GameManager::getInstance()->getLanguge(), "");
    // Set directly, because deviceLanguage() would release the instance that has to ask a second
    // time.
    eng::setPlatformChannel(recordingBridge(calls, "ko"));
    EXPECT_EQ(GameManager::getInstance()->getLanguge(), "ko") << "an empty answer is asked again";
    eng::setPlatformChannel(recordingBridge(calls, "ja"));
    EXPECT_EQ(GameManager::getInstance()->getLanguge(), "ko") << "a known language is kept";
}

TEST_F(Texts, SuffixedNamesAndTheirFallbacks) {
    resource("inGame/text_score_ko.webp");
    resource("inGame/text_score_en.webp");
    resource("inGame/text_best_en.webp");
    resource("tex/id.txt");
    resource("tex/en.txt");
    resource("pic/a_zht.png");
    struct Case {
        const char* lang;
        // Picks the extension: 0 gives .webp, 1 .txt and 2 .png, while an unknown kind such as 7
        // gives an empty name.
        int kind;
        const char* base;
        // Empty when neither the language's file nor the English one exists: zh does not match
        // a_zht.png, and there is no a_en.png.
        const char* path;
    } cases[] = {
        {"ko", 0, "inGame/text_score_", "inGame/text_score_ko.webp"},
        {"ko", 0, "inGame/text_best_", "inGame/text_best_en.webp"},
        {"ko", 0, "inGame/text_round_", ""},
        {"ja", 0, "inGame/text_score_", "inGame/text_score_en.webp"},
        {"in", 1, "tex/", "tex/id.txt"},
        {"id", 1, "tex/", "tex/id.txt"},
        {"en", 1, "tex/", "tex/en.txt"},
        {"pt-BR", 1, "tex/", "tex/en.txt"},
        {"EN", 1, "tex/", "tex/en.txt"},
        {"", 1, "tex/", "tex/en.txt"},
        {"zht", 2, "pic/a_", "pic/a_zht.png"},
        {"zh", 2, "pic/a_", ""},
        {"en", 7, "tex/", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + std::to_string(c.kind) + " " + c.base);
        deviceLanguage(c.lang);
        EXPECT_EQ(GameManager::getInstance()->getFileLangugeName(c.kind, c.base), c.path);
    }
}

TEST_F(Texts, TableIsTheFirstTenNonEmptyLines) {
    // k is the eleventh non-empty line and is dropped. The carriage return after b and the space
    // before d stay part of their sentences.
    auto table = splitTextTable("a\n\n\nb\r\nc\n d\n\ne\nf\ng\nh\ni\nj\nk\n");
    EXPECT_EQ(table, (std::array<std::string, 10>{"a", "b\r", "c", " d", "e", "f", "g", "h", "i", "j"}));
    auto same = splitTextTable("a\nb\r\nc\n d\ne\nf\ng\nh\ni\nj");
    EXPECT_EQ(same, table) << "blank lines between sentences change nothing";
    auto shortTable = splitTextTable("\n\nonly\n");
    EXPECT_EQ(shortTable[0], "only");
    EXPECT_EQ(shortTable[1], "");
    EXPECT_EQ(splitTextTable("")[0], "");
}

TEST_F(Texts, BackslashEscapesForceBreaks) {
    struct Case {
        const char* line;
        const char* text;
    };
    const Case cases[] = {
        {"one\\ntwo", "one\ntwo"},  {"a\\\\nb", "a\\nb"},
        {"a\\\\\\nb", "a\\\nb"},    {"\\t and \\u00e9 stay", "\\t and \\u00e9 stay"},
        {"end\\", "end\\"},         {"\\n", "\n"},
        {"no escape", "no escape"},
    };
    for (const Case& c : cases) {
        // Finding next in slot 1 shows that a forced break stays inside its sentence and takes no
        // slot.
        auto table = splitTextTable(std::string(c.line) + "\nnext\n");
        EXPECT_EQ(table[0], c.text) << c.line;
        EXPECT_EQ(table[1], "next") << c.line;
    }
}

TEST_F(Texts, GetTexLoadsTheLanguageFileOrEnglish) {
    resource("tex/en.txt", "E0\nE1\nE2\nE3\nE4\nE5\nE6\nE7\nE8\nE9\n");
    resource("tex/pt.txt", "P0\n\nP1\nP2\nP3\nP4\nP5\nP6\nP7\nP8\nP9\n");
    deviceLanguage("pt");
    UIManager::getInstance()->getTex();
    EXPECT_TRUE(logs.has("textFileNamae :: tex/pt.txt"));
    EXPECT_EQ(UIManager::getInstance()->getText(6), "P6");

    // UIManager is not released here, so this load has to replace the Portuguese table.
    deviceLanguage("de");
    UIManager::getInstance()->getTex();
    EXPECT_TRUE(logs.has("textFileNamae :: tex/en.txt"));
    EXPECT_EQ(UIManager::getInstance()->getText(9), "E9");
    EXPECT_EQ(UIManager::getInstance()->getText(10), "");
    EXPECT_EQ(UIManager::getInstance()->getText(-1), "");

    std::filesystem::remove(resources.path + "tex/en.txt");
    std::filesystem::remove(resources.path + "tex/pt.txt");
    UIManager::getInstance()->getTex();
    EXPECT_EQ(logs.count("textFileNamae :: tex/en.txt"), 2) << "no file at all still names the English one";
    // A load that finds no file empties the table; otherwise E0 would remain.
    EXPECT_EQ(UIManager::getInstance()->getText(0), "");
}

TEST(ShippedTexts, EveryTextFileHasTenSentences) {
    for (const auto& entry : std::filesystem::directory_iterator(std::string(BW_SOURCE_DIR) + "resources/tex")) {
        SCOPED_TRACE(entry.path().string());
        auto table = splitTextTable(readText(entry.path().string()));
        // Missing sentences stay empty in the table, so a file with nine non-empty lines fails at
        // the tenth slot.
        for (const auto& t : table) EXPECT_FALSE(t.empty());
    }
}

}  // namespace
}  // namespace bwtest
