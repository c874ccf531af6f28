// The program itself against hostile surroundings: any kind of save file, a file-size limit, a
// folder given as the input script.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int status = -1;
    int signal = 0;
    std::string output;  // stderr and stdout together, read through a pipe
};

// Runs the game headless on the writable folder dir/data with a script; `prefix` wraps the command.
GameRun runGame(const bwtest::TempDir& dir, const std::string& script, const std::string& prefix = "",
                const std::string& scriptPath = "") {
    std::string path = scriptPath;
    if (path.empty()) {
        path = dir.path + "script.txt";
        bwtest::writeText(path, script);
    }
    const std::string cmd = prefix + std::string(BW_BINARY_DIR) + "desktop/brindlewick --headless --platform quiet" +
                            " --writable " + dir.path + "data --input-script " + path + " 2>&1";
    GameRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
    // sh reports a child killed by a signal as 128 + the signal.
    if (r.status > 128) r.signal = r.status - 128;
    return r;
}

// A rewarded video watched: 30 gold and a save.
const char* kSaveOnce = "wait 2\nreceive 14\nwait 0.5\nquit\n";

const std::string kRecord =
    R"({"saveVersion":4,"gold":4321,"bestScore":0,"name":"","challengeStageNumber":9,"lastContactDay":0,)"
    R"("lastContactYear":0,"Bgm":false,"Effect":false,"review":0,"signIn":false,)"
    R"("uuid":"ABCDEF01-2345-1678-9ABC-0123456789AB","stageClearNumber":8,)"
    R"("achiCheck":[false,false,false,false,false,false,false,false,false],"tutorial":[false,false,false]})";

TEST(OutsideInput, TheGameStartsOnAnyKindOfSaveAndKeepsItAside) {
    const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> kinds = {
        {"fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
        {"200 MB file",
         [](const std::string& p) {
             bwtest::writeText(p, kRecord);
             fs::resize_file(p, 200u << 20);
         }},
        {"200000 brackets", [](const std::string& p) { bwtest::writeText(p, std::string(200000, '[')); }},
    };
    for (const auto& [what, make] : kinds) {
        SCOPED_TRACE(what);
        bwtest::TempDir dir;
        const std::string save = dir.path + "data/playerInfomation.json";
        fs::create_directories(dir.path + "data");
        make(save);
        const auto kind = fs::symlink_status(save).type();
        GameRun r = runGame(dir, kSaveOnce);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("SAVE :: SAVE"), std::string::npos) << r.output;
        EXPECT_EQ(fs::symlink_status(save + ".corrupt-1").type(), kind);
        EXPECT_EQ(fs::symlink_status(save).type(), fs::file_type::regular);
    }
}

TEST(OutsideInput, AFileSizeLimitFailsTheSaveAndKeepsTheOldOne) {
    bwtest::TempDir dir;
    const std::string save = dir.path + "data/playerInfomation.json";
    bwtest::writeText(save, kRecord);
    // Smaller than any record: the first save runs into the limit.
    GameRun r = runGame(dir, kSaveOnce, "prlimit --fsize=100:100 -- ");
    EXPECT_EQ(r.signal, 0) << "killed by signal " << r.signal;
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("SAVE:: ERROR : File too large"), std::string::npos) << r.output;
    EXPECT_EQ(bwtest::readText(save), kRecord);
}

TEST(OutsideInput, AFolderAsTheInputScriptIsRefused) {
    bwtest::TempDir dir;
    fs::create_directories(dir.path + "scripts");
    GameRun r = runGame(dir, "", "", dir.path + "scripts");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("is a folder, not a script"), std::string::npos) << r.output;
}

}  // namespace
