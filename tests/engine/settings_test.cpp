// Settings store: values survive a restart, a damaged file reads as defaults, every set reaches disk.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "support/test_env.h"

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedWritable = eng::FileUtils::getInstance().getWritablePath();
        eng::FileUtils::getInstance().setWritablePath(dir.path);
        settings().reset();
    }
    void TearDown() override {
        settings().reset();
        eng::FileUtils::getInstance().setWritablePath(savedWritable);
    }
    static eng::UserDefault& settings() { return eng::UserDefault::getInstance(); }
    std::string filePath() const { return dir.path + eng::UserDefault::kFileName; }
    void writeFile(const std::string& text) const { std::ofstream(filePath(), std::ios::binary) << text; }
    std::string readFile() const {
        std::ifstream in(filePath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bwtest::TempDir dir;
    std::string savedWritable;
};

TEST_F(SettingsTest, ValuesSurviveARestart) {
    const std::pair<std::string, std::string> texts[] = {
        {"name", "Brindle"},
        {"empty", ""},
        {"quoted", "say \"hi\"\\ \n\ttab"},
        {"hangul", "\xEB\xB8\x8C\xEB\xA6\xB0\xEB\x93\xA4"},
        {"with\"odd key", "v"},
    };
    const std::pair<std::string, int> numbers[] = {
        {"zero", 0}, {"neg", -42}, {"max", INT_MAX}, {"min", INT_MIN}, {"stage", 137},
    };
    for (const auto& [k, v] : texts) settings().setStringForKey(k, v);
    for (const auto& [k, v] : numbers) settings().setIntegerForKey(k, v);

    // Nothing is flushed explicitly: the setters must have written through.
    settings().reset();
    for (const auto& [k, v] : texts) EXPECT_EQ(settings().getStringForKey(k, "default"), v) << k;
    for (const auto& [k, v] : numbers) EXPECT_EQ(settings().getIntegerForKey(k, 7), v) << k;
    EXPECT_EQ(settings().getStringForKey("never set", "fallback"), "fallback");
    EXPECT_EQ(settings().getIntegerForKey("never set", -999), -999);

    // The file is a plain JSON object beside everything else in the writable directory.
    rapidjson::Document doc;
    doc.Parse(readFile().c_str());
    ASSERT_FALSE(doc.HasParseError());
    ASSERT_TRUE(doc.IsObject());
    EXPECT_TRUE(doc.HasMember("stage"));
}

TEST_F(SettingsTest, ChangingAKeysKindReplacesTheOldValue) {
    settings().setStringForKey("k", "text");
    settings().setIntegerForKey("k", 3);
    settings().reset();
    EXPECT_EQ(settings().getIntegerForKey("k", 0), 3);
    EXPECT_EQ(settings().getStringForKey("k", "none"), "none");
    settings().setStringForKey("k", "again");
    settings().reset();
    EXPECT_EQ(settings().getStringForKey("k"), "again");
    EXPECT_EQ(settings().getIntegerForKey("k", -1), -1);
}

TEST_F(SettingsTest, DamagedFileReadsAsDefaultsAndIsReplacedByTheNextSet) {
    const std::string damaged[] = {
        "",
        "{",
        "{\"name\": \"Brindle\", ",
        "not json at all",
        "[\"name\", 1]",
        "\"just a string\"",
        std::string("\x00\xff\xfe{}", 5),
        // Past the nesting limit: refused before the recursive parser sees it.
        "{\"name\":" + std::string(200000, '['),
        "{\"a\":" + std::string(64, '[') + std::string(64, ']') + "}",
    };
    for (const auto& text : damaged) {
        SCOPED_TRACE(testing::PrintToString(text));
        writeFile(text);
        settings().reset();
        EXPECT_EQ(settings().getStringForKey("name", "def"), "def");
        EXPECT_EQ(settings().getIntegerForKey("stage", 5), 5);
        settings().setIntegerForKey("stage", 9);
        settings().reset();
        EXPECT_EQ(settings().getIntegerForKey("stage", 5), 9);
        EXPECT_EQ(settings().getStringForKey("name", "def"), "def");
    }
}

TEST_F(SettingsTest, AFileOfTheWrongKindReadsAsDefaultsWithoutBlocking) {
    // A FIFO with no writer would block a plain open for ever.
    alarm(20);
    const std::vector<std::pair<const char*, std::function<void()>>> kinds = {
        {"fifo", [&] { ASSERT_EQ(mkfifo(filePath().c_str(), 0600), 0); }},
        {"link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", filePath()); }},
        {"2 MB file",
         [&] {
             writeFile("{\"name\":\"x\"}");
             std::filesystem::resize_file(filePath(), 2u << 20);
         }},
    };
    for (const auto& [what, make] : kinds) {
        SCOPED_TRACE(what);
        std::filesystem::remove(filePath());
        make();
        settings().reset();
        EXPECT_EQ(settings().getStringForKey("name", "def"), "def");
        // The next write replaces whatever was there with a regular file.
        settings().setStringForKey("name", "kept");
        settings().reset();
        EXPECT_EQ(settings().getStringForKey("name", "def"), "kept");
    }
    alarm(0);
}

TEST_F(SettingsTest, StaleTempFilesOfDeadWritersAreClearedOnFirstUse) {
    pid_t dead = fork();
    if (dead == 0) _exit(0);
    waitpid(dead, nullptr, 0);
    const std::string stale = dir.path + ".UserDefault.json.tmp-" + std::to_string(dead) + "-0";
    const std::string live = dir.path + ".UserDefault.json.tmp-" + std::to_string(getpid()) + "-1";
    for (const auto& f : {stale, live}) std::ofstream(f) << "{";
    settings().getStringForKey("name");
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(live));
}

TEST_F(SettingsTest, ValuesOfTheWrongTypeReadAsDefaults) {
    writeFile(R"({"text":"hello","num":12,"numText":"12","float":1.5,"huge":10000000000,"obj":{},"flag":true})");
    EXPECT_EQ(settings().getStringForKey("text"), "hello");
    EXPECT_EQ(settings().getIntegerForKey("num"), 12);
    EXPECT_EQ(settings().getIntegerForKey("numText", -1), -1);
    EXPECT_EQ(settings().getStringForKey("num", "d"), "d");
    for (const char* key : {"float", "huge", "obj", "flag"}) {
        EXPECT_EQ(settings().getIntegerForKey(key, -1), -1) << key;
        EXPECT_EQ(settings().getStringForKey(key, "d"), "d") << key;
    }
}

TEST_F(SettingsTest, TheFileIsReadOnFirstUseAndAgainAfterReset) {
    writeFile(R"({"lang":"en"})");
    EXPECT_EQ(settings().getStringForKey("lang"), "en");
    // Changed behind the store's back: memory wins until reset.
    writeFile(R"({"lang":"ko"})");
    EXPECT_EQ(settings().getStringForKey("lang"), "en");
    settings().reset();
    EXPECT_EQ(settings().getStringForKey("lang"), "ko");

    // A new writable directory after reset starts from its own file.
    bwtest::TempDir other;
    eng::FileUtils::getInstance().setWritablePath(other.path);
    settings().reset();
    EXPECT_EQ(settings().getStringForKey("lang", "none"), "none");
    settings().setStringForKey("lang", "ja");
    EXPECT_TRUE(std::filesystem::exists(other.path + eng::UserDefault::kFileName));
    EXPECT_EQ(readFile(), R"({"lang":"ko"})");
}

}  // namespace
