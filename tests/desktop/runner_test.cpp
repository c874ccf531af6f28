// The brindlewick program run headless as a separate process: logs, the platform call log, screenshots.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "desktop/DesktopPlatform.h"
#include "desktop/InputScript.h"
#include "engine/Locale.h"
#include "support/test_env.h"

namespace {

struct GameRun {
    int status = -1;
    std::string log, platformLog, stderrText;
};

GameRun runGame(const bwtest::TempDir& dir, const std::string& flags, const std::string& script) {
    std::string scriptPath = dir.path + "script.txt";
    std::ofstream(scriptPath) << script;
    std::string cmd = std::string(BW_BINARY_DIR) + "desktop/brindlewick --headless --writable " + dir.path +
                      "data --log " + dir.path + "log.txt --platform-log " + dir.path + "platform.txt " + flags +
                      " --input-script " + scriptPath + " 2>" + dir.path + "stderr.txt";
    GameRun r;
    r.status = bwtest::exitStatus(cmd);
    r.log = bwtest::readText(dir.path + "log.txt");
    r.platformLog = bwtest::readText(dir.path + "platform.txt");
    r.stderrText = bwtest::readText(dir.path + "stderr.txt");
    return r;
}

size_t indexOf(const std::vector<std::string>& v, const std::string& s) {
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i] == s) return i;
    return std::string::npos;
}

}  // namespace

TEST(Runner, QuietPlatformLeavesTheIntroAfterASecond) {
    bwtest::TempDir dir;
    GameRun r = runGame(dir, "--platform quiet", "wait 2\nquit\n");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    auto log = bwtest::linesOf(r.log);
    size_t start = indexOf(log, "IntroScene Start"), mainAt = indexOf(log, "mainScene");
    ASSERT_NE(start, std::string::npos) << r.log;
    ASSERT_NE(mainAt, std::string::npos) << r.log;
    EXPECT_LT(start, mainAt);
    auto calls = bwtest::linesOf(r.platformLog);
    size_t intro = indexOf(calls, "[\"sendAll\",31,\"INTRO\"]"), done = indexOf(calls, "[\"sendInt\",30]");
    ASSERT_NE(intro, std::string::npos) << r.platformLog;
    ASSERT_NE(done, std::string::npos) << r.platformLog;
    EXPECT_LT(intro, done);
}

TEST(Runner, NoPlatformClassNeverLeavesTheIntro) {
    bwtest::TempDir dir;
    GameRun r = runGame(dir, "--platform none", "wait 3\n");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    EXPECT_EQ(r.platformLog, "");
    EXPECT_NE(r.log.find("IntroScene Start"), std::string::npos);
    EXPECT_EQ(r.log.find("mainScene"), std::string::npos);
}

TEST(Runner, ScriptErrorsNameTheLineAndRunNothing) {
    bwtest::TempDir dir;
    GameRun r = runGame(dir, "--platform quiet", "wait 1\n\n# fine\njump 3 4\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.stderrText.find("line 4: unknown command 'jump'"), std::string::npos) << r.stderrText;
    GameRun bad = runGame(dir, "--platform quiet", "tap 10\n");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.stderrText.find("line 1: tap takes 2 numbers"), std::string::npos) << bad.stderrText;
}

TEST(Runner, FramesAndScreenshotWriteAFullSizePicture) {
    bwtest::TempDir dir;
    std::string png = dir.path + "intro.png";
    std::string cmd = std::string(BW_BINARY_DIR) + "desktop/brindlewick --headless --platform quiet --writable " +
                      dir.path + "data --frames 30 --screenshot " + png + " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string bytes = bwtest::readText(png);
    ASSERT_GT(bytes.size(), 24u);
    ASSERT_EQ(bytes.substr(1, 3), "PNG");
    auto be32 = [&](size_t at) {
        return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
               (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
    };
    EXPECT_EQ(be32(16), 720u);
    EXPECT_EQ(be32(20), 1280u);
}

TEST(Runner, EditorSaveWithoutResourcesGoesToTheWritableFolder) {
    bwtest::TempDir dir;
    const std::string shippedPath = std::string(BW_BINARY_DIR) + "resources/data/map_stage1.json";
    const std::string shipped = bwtest::readText(shippedPath);
    ASSERT_FALSE(shipped.empty());
    // The editor opens on stage 1, round 1: load the shipped board, then save it.
    GameRun r =
        runGame(dir, "--platform quiet --start editor", "wait 3\ntap 360 1140\nwait 0.5\ntap 360 1215\nwait 0.5\n");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    auto log = bwtest::linesOf(r.log);
    const size_t save = indexOf(log, "MAPSAVE :: SAVE");
    ASSERT_NE(save, std::string::npos) << r.log;
    ASSERT_LT(save + 1, log.size());
    EXPECT_EQ(log[save + 1], "MAPSAVE :: FOLDER " + dir.path + "data/maps/");
    EXPECT_EQ(bwtest::readText(shippedPath), shipped);
    EXPECT_FALSE(bwtest::readText(dir.path + "data/maps/data/map_stage1.json").empty());
}

TEST(Runner, StartOpensItsSceneWithoutTheMainMenu) {
    struct Case {
        const char* target;
        const char* screen;  // the screen report the scene sends; "" for none
        bool music;
    };
    for (const auto& c : {Case{"stage:3", "[\"sendAll\",31,\"STAGE\"]", true},
                          Case{"challenge:2", "[\"sendAll\",31,\"MINI\"]", true}, Case{"editor", "", false}}) {
        SCOPED_TRACE(c.target);
        bwtest::TempDir dir;
        GameRun r = runGame(dir, std::string("--platform quiet --start ") + c.target, "wait 3\n");
        ASSERT_EQ(r.status, 0) << r.stderrText;
        auto calls = bwtest::linesOf(r.platformLog);
        EXPECT_EQ(indexOf(calls, "[\"sendAll\",31,\"MAIN\"]"), std::string::npos) << r.platformLog;
        if (*c.screen) {
            EXPECT_NE(indexOf(calls, c.screen), std::string::npos) << r.platformLog;
        }
        auto log = bwtest::linesOf(r.log);
        EXPECT_EQ(indexOf(log, "SAVE :: SAVE"), std::string::npos) << r.log;
        EXPECT_FALSE(std::filesystem::exists(dir.path + "data/playerInfomation.json"));
        EXPECT_NE(indexOf(log, "textFileNamae :: tex/en.txt"), std::string::npos) << r.log;
        EXPECT_EQ(indexOf(log, "BGM ON") != std::string::npos, c.music) << r.log;
    }
}

TEST(Runner, WindowWithoutASoundDeviceSaysSoOnceAndPlaysSilently) {
    bwtest::TempDir dir;
    // A sound device that cannot exist, on any machine: ALSA is asked for it by name.
    std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=alsa AUDIODEV=bw-no-such-device " +
                      std::string(BW_BINARY_DIR) + "desktop/brindlewick --platform quiet --writable " + dir.path +
                      "data --log " + dir.path + "log.txt --frames 90 2>" + dir.path + "stderr.txt";
    int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0);
    const std::string err = bwtest::readText(dir.path + "stderr.txt");
    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
    int audioLines = 0;
    for (const auto& l : bwtest::linesOf(bwtest::readText(dir.path + "log.txt"))) {
        if (l.rfind("audio:", 0) == 0) {
            ++audioLines;
            EXPECT_NE(l.find("playing silently"), std::string::npos) << l;
        }
    }
    EXPECT_EQ(audioLines, 1);
    // The game went on to the menu and its music, on the silent device.
    EXPECT_NE(bwtest::readText(dir.path + "log.txt").find("BGM ON"), std::string::npos);
}

TEST(ScriptLine, WordsAndJsonStrings) {
    struct Case {
        std::string line;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"tap 10 20", {"tap", "10", "20"}},
        {"  wait 1.5   # comment", {"wait", "1.5"}},
        {"receive 5 \"12 0\"", {"receive", "5", "12 0"}},
        {"achievement \"a\\\"b\\u00e9\"", {"achievement", "a\"b\xc3\xa9"}},
        {"receive 5 \"\\ud83d\\ude00\\/\\t\"x", {"receive", "5", "\xf0\x9f\x98\x80/\t", "x"}},
        {"receive 5 \"\xed\x95\x9c\"", {"receive", "5", "\xed\x95\x9c"}},
        {"# only a comment", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words;
        std::string error;
        ASSERT_TRUE(splitScriptLine(c.line, words, error)) << c.line;
        EXPECT_EQ(words, c.words) << c.line;
    }
    std::vector<std::string> words;
    std::string error;
    for (const char* bad : {"receive 5 \"open", "receive 5 \"\\uzzzz\"", "receive 5 \"\\u12\"", "receive 5 \"\\ud800\"",
                            "receive 5 \"\\udc00\"", "receive 5 \"\\q\"", "receive 5 \"tab\there\"",
                            "receive 5 \"\xff\"", "receive 5 \"\xed\xa0\x80\""}) {
        words.clear();
        EXPECT_FALSE(splitScriptLine(bad, words, error)) << bad;
    }
}

TEST(DesktopPlatformTest, LanguageFromLocaleAndCallJson) {
    struct Case {
        const char* locale;
        const char* lang;
    };
    for (auto c : {Case{"ko_KR.UTF-8", "ko"}, Case{"zh_CN.UTF-8", "zhs"}, Case{"zh_SG", "zhs"}, Case{"zh_TW", "zht"},
                   Case{"zh_HK.UTF-8", "zht"}, Case{"pt_BR", "pt"}, Case{"C.UTF-8", "en"}, Case{"", "en"}}) {
        EXPECT_EQ(eng::languageFromLocale(c.locale), c.lang) << c.locale;
    }
    EXPECT_EQ(eng::platformCallJson("sendIntStringInt", {int32_t(32), std::string("Stage\"Enter"), int32_t(7)}),
              "[\"sendIntStringInt\",32,\"Stage\\\"Enter\",7]");
    EXPECT_EQ(eng::platformCallJson("sendInt", {int32_t(-5)}), "[\"sendInt\",-5]");
    EXPECT_EQ(eng::platformCallJson("m", {std::string("a\n\x01\\\xed\x95\x9c", 7), std::string("\0", 1),
                                          int64_t(1) << 40, true, std::monostate()}),
              "[\"m\",\"a\\n\\u0001\\\\\xed\x95\x9c\",\"\\u0000\",1099511627776,true,null]");
}
