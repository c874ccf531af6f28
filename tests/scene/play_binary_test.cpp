// The real headless game played from the command line: a stage of our own board, the bridge log and the save file.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Texture.h"
#include "support/test_env.h"

namespace bwtest {
namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> lines(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

int indexOf(const std::vector<std::string>& v, const std::string& s) {
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i] == s) return static_cast<int>(i);
    return -1;
}

class PlayBinary : public ::testing::Test {
protected:
    // Runs the game on the fixture board with a script; returns the exit status.
    int run(const std::string& script, const std::string& start) {
        std::ofstream(dir.path + "script.txt") << script;
        std::string cmd = std::string(BW_BINARY_DIR) + "desktop/brindlewick --headless --resources " + BW_SOURCE_DIR +
                          "tests/scene/fixtures --writable " + writable.path + " --platform quiet --log " + dir.path +
                          "log.txt --platform-log " + dir.path + "platform.txt --input-script " + dir.path +
                          "script.txt --start " + start + " > /dev/null 2>&1";
        return std::system(cmd.c_str());
    }
    TempDir dir;
    TempDir writable;
};

// The fixture's stage 2001: a house of eight two-way one-pass lines (no tutorial), answered from pin 1.
constexpr const char* kAnswerTaps =
    "tap 520 300\n"  // pin 1, the start
    "tap 200 300\n"
    "tap 520 650\n"
    "tap 520 300\n"
    "tap 200 650\n"
    "tap 520 650\n"
    "tap 360 900\n"
    "tap 200 650\n"
    "tap 200 300\n";

TEST_F(PlayBinary, ClearingTheOnlyRoundUnlocksTheNextStage) {
    std::string script =
        std::string("wait 2\n") + kAnswerTaps + "wait 3\nscreenshot " + dir.path + "result.png\nquit\n";
    ASSERT_EQ(run(script, "stage:2001"), 0);

    auto calls = lines(dir.path + "platform.txt");
    int enter = indexOf(calls, "[\"sendIntStringInt\",32,\"StageEnter\",2001]");
    int result = indexOf(calls, "[\"sendIntStringInt\",32,\"StageResult\",2001]");
    ASSERT_GE(enter, 0);
    ASSERT_GE(result, 0);
    EXPECT_LT(enter, result);
    EXPECT_GE(indexOf(calls, "[\"sendAll\",31,\"STAGE\"]"), 0);

    rapidjson::Document save;
    save.Parse(readAll(writable.path + "playerInfomation.json").c_str());
    ASSERT_TRUE(save.IsObject());
    EXPECT_EQ(save["challengeStageNumber"].GetInt(), 2002);
    EXPECT_FALSE(readAll(dir.path + "result.png").empty());
}

TEST_F(PlayBinary, AnUnfinishedStrokeRecordsNothing) {
    std::string script = "wait 2\ntap 520 300\ntap 200 300\nwait 3\nkey back\nwait 0.5\nquit\n";
    ASSERT_EQ(run(script, "stage:2001"), 0);
    auto calls = lines(dir.path + "platform.txt");
    EXPECT_GE(indexOf(calls, "[\"sendIntStringInt\",32,\"StageEnter\",2001]"), 0);
    EXPECT_LT(indexOf(calls, "[\"sendIntStringInt\",32,\"StageResult\",2001]"), 0);
    // The back key paused the board: banner off, popup advertisement on.
    EXPECT_GE(indexOf(calls, "[\"sendInt\",10]"), 0);
    std::string saved = readAll(writable.path + "playerInfomation.json");
    EXPECT_EQ(saved.find("\"challengeStageNumber\":2002"), std::string::npos);
}

// Each screenshot draws the screen afresh: a run of many must show the board every time, not a
// black frame or a crash once a new offscreen renderer happens to reuse an old one's address.
TEST_F(PlayBinary, ManyScreenshotsInOneRunEachShowTheBoard) {
    constexpr int kShots = 30;
    std::string script = "wait 2\n";
    for (int i = 0; i < kShots; ++i)
        script += "wait 0.5\nscreenshot " + dir.path + "shot" + std::to_string(i) + ".png\n";
    script += "quit\n";
    ASSERT_EQ(run(script, "stage:2001"), 0);

    // Design points (origin bottom left): board paper, the middle of the bottom line, two pins' centres.
    struct Probe {
        int x, y;
        const char* what;
    };
    const Probe paper{600, 880, "paper"}, line{360, 300, "line"};
    const Probe pins[] = {{520, 300, "pin 1"}, {360, 900, "roof pin"}};
    for (int i = 0; i < kShots; ++i) {
        std::string path = dir.path + "shot" + std::to_string(i) + ".png";
        auto img = eng::TextureCache::getInstance().addImage(path);
        ASSERT_TRUE(img) << path;
        ASSERT_EQ(img->getPixelsWide(), 720);
        ASSERT_EQ(img->getPixelsHigh(), 1280);
        auto rgb = [&](const Probe& p) {
            const uint8_t* px = &img->getPixels()[(static_cast<size_t>(1279 - p.y) * 720 + p.x) * 4];
            return std::vector<int>{px[0], px[1], px[2]};
        };
        auto luma = [&](const Probe& p) {
            auto c = rgb(p);
            return (c[0] * 3 + c[1] * 6 + c[2]) / 10;
        };
        EXPECT_GT(luma(paper), 200) << path << " " << paper.what;
        EXPECT_LT(luma(line), 110) << path << " " << line.what;
        for (const Probe& p : pins) {
            auto c = rgb(p);
            EXPECT_GT(c[1], c[0] + 40) << path << " " << p.what;  // the pins' teal core
        }
    }
    eng::TextureCache::getInstance().removeAll();
}

}  // namespace
}  // namespace bwtest
