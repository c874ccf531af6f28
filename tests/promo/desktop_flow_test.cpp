// The desktop program against the sample content server: agreement on a first Korean start, the
// cross-promotion page after the intro on the second, and the script's more-set command.
#include <gtest/gtest.h>

#include <cstdlib>

#include "promo/https_fixture.h"

namespace {

class DesktopFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string cmd = "python3 " + std::string(BW_SOURCE_DIR) + "tools/content/make_sample.py " + tree.path +
                          " --rate 100 --assetgen " + std::string(BW_ASSETGEN) + " > /dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        ASSERT_TRUE(server.start(tree.path)) << server.error;
    }
    // Runs brindlewick headless with a script; returns its exit status.
    int run(const std::string& script, const std::string& logName) {
        bwtest::writeText(work.path + "script.txt", script);
        std::string cmd = std::string(BW_BINARY_DIR) + "desktop/brindlewick --headless --lang ko --writable " +
                          work.path + "w --content-server " + server.base() + " --policy-server " + server.base() +
                          " --ca-file " + server.caFile() + " --log " + work.path + logName + " --input-script " +
                          work.path + "script.txt > /dev/null 2>&1";
        return bwtest::exitStatus(cmd);
    }
    bool logged(const std::string& logName, const std::string& line) {
        std::istringstream in(bwtest::readText(work.path + logName));
        for (std::string l; std::getline(in, l);)
            if (l == line) return true;
        return false;
    }
    int cached(const std::string& ext) {
        int n = 0;
        std::error_code ec;
        for (auto& e : std::filesystem::directory_iterator(work.path + "w/more_cache", ec))
            n += e.path().extension() == ext;
        return n;
    }
    bwtest::TempDir tree, work;
    bwtest::HttpsServer server;
};

TEST_F(DesktopFlowTest, AgreementThenThePageAfterTheIntro) {
    // The board's tick areas and OK button at their design positions (board 640 x 760 at scale 1.125).
    ASSERT_EQ(run("settle 10\ntap 157 724\ntap 157 623\ntap 360 274\nwait 2\nsettle 10\nquit\n", "log1.txt"), 0);
    EXPECT_TRUE(logged("log1.txt", "AgreeScene Start"));
    EXPECT_TRUE(logged("log1.txt", "mainScene"));  // a first launch never shows the page
    std::string settings = bwtest::readText(work.path + "w/UserDefault.json");
    EXPECT_NE(settings.find("\"POLICY_VER\":20220101"), std::string::npos) << settings;
    EXPECT_EQ(cached(".webp"), 6 + 16);

    // Second start: no agreement screen; the list is ready from the cache, RATE 100 shows the page.
    ASSERT_EQ(run("settle 10\nwait 2\nquit\n", "log2.txt"), 0);
    EXPECT_TRUE(logged("log2.txt", "IntroScene Start"));
    EXPECT_FALSE(logged("log2.txt", "AgreeScene Start"));
    EXPECT_TRUE(logged("log2.txt", "moreScene"));

    // The script's entry points: a new start with PNG pictures fetches them into the cache.
    ASSERT_EQ(run("installed \"com.quovana.sample03\"\n"
                  "more-set \"AOS_PACKAGE\" \"png\" \"kr\" \"com.quovana.brindlewick\" \"x\" 1 0\n"
                  "settle 10\nquit\n",
                  "log3.txt"),
              0);
    EXPECT_EQ(cached(".png"), 6 + 16);
    EXPECT_EQ(run("more-set \"AOS_PACKAGE\" \"png\"\n", "log5.txt"), 2);  // malformed: refused before running
}

}  // namespace
