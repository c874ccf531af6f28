// The whole program, headless with the sandbox: script lines reach the bridge as the platform side's calls.
#include "desktop/Runner.h"
#include "game/platform/AndroidManager.h"
#include "support/wired_player_test.h"

namespace bwtest {
namespace {

class HeadlessReceive : public WiredPlayerTest {
protected:
    int runScript(const std::string& script, const std::string& platform = "sandbox") {
        PlayerInfo::releaseInstance();
        const std::string path = writable.path + "script.txt";
        writeText(path, script);
        std::vector<std::string> args = {"brindlewick", "--headless",  "--platform",     platform,
                                         "--writable",  writable.path, "--input-script", path,
                                         "--now",       "1766400000",  "--platform-log", writable.path + "calls.log"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        int rc = runBrindlewick(static_cast<int>(argv.size()), argv.data());
        return rc;
    }
};

TEST_F(HeadlessReceive, PurchaseAnswerChangesTheSavedGold) {
    writeText(savePath, saveDocument(4, 250));
    ASSERT_EQ(runScript("wait 0.5\nreceive 17 3\nwait 0.1\n"), 0);
    EXPECT_EQ(savedDocument()["gold"].GetInt(), 250 + 3600);
}

TEST_F(HeadlessReceive, ScriptFormsReachTheirEntryPoints) {
    writeText(savePath, saveDocument(4, 250));
    ASSERT_EQ(runScript("wait 0.5\n"
                        "receive 19\n"
                        "receive 5 \"120\"\n"
                        "receive 5 120\n"  // an int form of 5 is not a reward answer
                        "receive 17 6\n"
                        "achievement \"bwgs_achievement_8\"\n"
                        "wait 0.1\n"),
              0);
    auto d = savedDocument();
    EXPECT_TRUE(d["signIn"].IsTrue());
    EXPECT_EQ(d["gold"].GetInt(), 250 + 120) << "the reward reached the file with the achievement's save";
    EXPECT_TRUE(d["achiCheck"][8].IsTrue());
}

TEST_F(HeadlessReceive, MalformedPlatformLinesAreRefusedBeforeRunning) {
    for (const char* bad : {"receive\n", "receive \"5\"\n", "receive 5 6 7\n", "receive x\n", "receive 5 1.5\n",
                            "achievement 8\n", "achievement\n", "receive 99999999999\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(runScript(bad), 2);
    }
}

}  // namespace
}  // namespace bwtest
