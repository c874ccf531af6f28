// The program itself against hostile surroundings: any kind of save file, a file-size limit, a
// folder given as the input script.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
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

// Runs a shell command, its stderr and stdout read together through a pipe.
GameRun runCommand(const std::string& cmd) {
    GameRun r;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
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

// The game headless on the writable folder dir/data, with these flags.
std::string gameCommand(const bwtest::TempDir& dir, const std::string& flags) {
    return std::string(BW_BINARY_DIR) + "desktop/brindlewick --headless --platform quiet --writable " + dir.path +
           "data" + flags;
}

// Runs the game with a script; `prefix` wraps the command.
GameRun runGame(const bwtest::TempDir& dir, const std::string& script, const std::string& prefix = "",
                const std::string& scriptPath = "", const std::string& flags = "") {
    std::string path = scriptPath;
    if (path.empty()) {
        path = dir.path + "script.txt";
        bwtest::writeText(path, script);
    }
    return runCommand(prefix + gameCommand(dir, " --input-script " + path + flags));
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

// Two copies on one writable folder once lost gold (each saved its own record over the other's). The
// second now exits at once, naming the folder and the first copy's pid, and touches nothing there:
// not even a temp file it would take for a dead writer's (from another pid namespace it could be live).
TEST(OutsideInput, ASecondCopyOnOneWritableFolderExitsAndTouchesNothing) {
    bwtest::TempDir dir;
    const std::string data = dir.path + "data/";
    bwtest::writeText(data + "playerInfomation.json", kRecord);
    // The first copy clears dead writers' temp files once it holds the lock; this one tells when it has.
    const std::string sentinel = data + ".UserDefault.json.tmp-" + std::to_string(bwtest::deadPid()) + "-9";
    bwtest::writeText(sentinel, "{");
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        const std::string exe = std::string(BW_BINARY_DIR) + "desktop/brindlewick";
        // A child that cannot quiet its stderr still runs; only its messages would show.
        if (!freopen("/dev/null", "w", stderr)) _exit(126);
        execl(exe.c_str(), exe.c_str(), "--headless", "--platform", "quiet", "--writable", data.c_str(), nullptr);
        _exit(127);
    }
    // The first copy has the lock once its pid stands in the lock file.
    const std::string lockFile = data + "brindlewick.lock";
    for (int i = 0; i < 1000 && bwtest::readText(lockFile) != std::to_string(first) + "\n"; ++i) usleep(10000);
    ASSERT_EQ(bwtest::readText(lockFile), std::to_string(first) + "\n");
    for (int i = 0; i < 1000 && fs::exists(sentinel); ++i) usleep(10000);
    ASSERT_FALSE(fs::exists(sentinel));

    const std::string temp = data + ".playerInfomation.json.tmp-" + std::to_string(bwtest::deadPid()) + "-0";
    bwtest::writeText(temp, "{");
    const std::string before = bwtest::readText(data + "playerInfomation.json");
    GameRun second = runGame(dir, kSaveOnce);
    EXPECT_EQ(second.status, 1) << second.output;
    EXPECT_EQ(second.output, "brindlewick: another copy of the game (pid " + std::to_string(first) +
                                 ") is running on the writable folder " + data + "\n");
    EXPECT_TRUE(fs::exists(temp));
    EXPECT_EQ(bwtest::readText(data + "playerInfomation.json"), before);

    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    // Its lock goes with it: the next copy runs, saves and clears the dead writer's temp file.
    GameRun next = runGame(dir, kSaveOnce);
    EXPECT_EQ(next.status, 0) << next.output;
    EXPECT_NE(next.output.find("SAVE :: SAVE"), std::string::npos) << next.output;
    EXPECT_FALSE(fs::exists(temp));
}

// Every file the game writes atomically leaves a temp file when the game is killed mid-write; the next
// start clears those of dead writers in every folder it writes (the writable folder, a resource
// folder the editor saves into), and leaves a live writer's and other names alone.
TEST(OutsideInput, DeadWritersTempFilesAreClearedInEveryFolderTheGameWrites) {
    bwtest::TempDir dir;
    const std::string dead = std::to_string(bwtest::deadPid()), live = std::to_string(getpid());
    const std::vector<std::string> gone = {
        dir.path + "data/.menu_pictures.txt.tmp-" + dead + "-0",
        dir.path + "data/.UserDefault.json.tmp-" + dead + "-1",
        dir.path + "res/data/.stage_0001_01.json.tmp-" + dead + "-2",
    };
    const std::vector<std::string> kept = {
        dir.path + "data/.menu_pictures.txt.tmp-" + live + "-0",
        dir.path + "res/data/.stage_0001_01.json.tmp-" + live + "-1",
        dir.path + "res/data/.stage_0001_01.json.tmp-nopid",
    };
    for (const auto& f : gone) bwtest::writeText(f, "half");
    for (const auto& f : kept) bwtest::writeText(f, "half");
    GameRun r = runGame(dir, "wait 1\nquit\n", "", "", " --resources " + dir.path + "res");
    EXPECT_EQ(r.status, 0) << r.output;
    for (const auto& f : gone) EXPECT_FALSE(fs::exists(f)) << f;
    for (const auto& f : kept) EXPECT_TRUE(fs::exists(f)) << f;
    // Without a resource folder the editor writes under the writable folder's maps/.
    const std::string inMaps = dir.path + "data/maps/data/.stage_0002_01.json.tmp-" + dead + "-3";
    bwtest::writeText(inMaps, "half");
    r = runGame(dir, "wait 1\nquit\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_FALSE(fs::exists(inMaps));
}

// A script is a file or a pipe of bounded length: a folder, a device or an endless pipe is refused
// with exit status 2 and one message, and nothing runs; a script through process substitution runs.
TEST(OutsideInput, ScriptsThatAreNoFileOrTooLongAreRefused) {
    bwtest::TempDir dir;
    fs::create_directories(dir.path + "scripts");
    const std::string big = dir.path + "big.txt";
    bwtest::writeText(big, "wait 0\n");
    fs::resize_file(big, (uint64_t{16} << 20) + 1);
    struct Case {
        const char* what;
        std::string prefix, path, message;
    } cases[] = {
        {"folder", "", dir.path + "scripts", "is a folder, not a script"},
        {"/dev/zero", "", "/dev/zero", "is a device, not a script"},
        {"16 MiB and a byte", "", big, "is longer than 16 MiB, too long for a script"},
        {"endless pipe", "", dir.path + "fifo", "is longer than 16 MiB, too long for a script"},
    };
    ASSERT_EQ(mkfifo((dir.path + "fifo").c_str(), 0600), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pid_t writer = -1;
        if (c.path == dir.path + "fifo") {
            writer = fork();
            if (writer == 0) {
                const int fd = open(c.path.c_str(), O_WRONLY);
                const std::string line(4096, '#');
                while (fd >= 0 && write(fd, line.data(), line.size()) > 0) {
                }
                _exit(0);
            }
        }
        GameRun r = runGame(dir, "", c.prefix, c.path);
        if (writer > 0) waitpid(writer, nullptr, 0);
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("SAVE"), std::string::npos) << r.output;
    }
}

TEST(OutsideInput, AScriptThroughProcessSubstitutionRuns) {
    bwtest::TempDir dir;
    GameRun r = runCommand(
        "bash -c '" + gameCommand(dir, " --input-script <(printf \"wait 2\\nreceive 14\\nwait 0.5\\nquit\\n\")") + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("SAVE :: SAVE"), std::string::npos) << r.output;
}

// A screenshot that does not fit on the disk is not left torn behind a status of 0: it is written
// whole or not at all, and the run fails with a message.
TEST(OutsideInput, AScreenshotIsWrittenWholeOrTheRunFails) {
    bwtest::TempDir dir;
    const std::string shot = dir.path + "shot.png";
    GameRun full = runCommand("prlimit --fsize=4000:4000 -- " + gameCommand(dir, " --frames 1 --screenshot " + shot));
    EXPECT_EQ(full.signal, 0);
    EXPECT_EQ(full.status, 1) << full.output;
    EXPECT_NE(full.output.find("screenshot: cannot write " + shot + ": File too large"), std::string::npos)
        << full.output;
    EXPECT_FALSE(fs::exists(shot));

    // The same from a script's screenshot command.
    bwtest::writeText(dir.path + "shoot.txt", "wait 1\nscreenshot " + shot + "\nquit\n");
    GameRun scripted =
        runCommand("prlimit --fsize=4000:4000 -- " + gameCommand(dir, " --input-script " + dir.path + "shoot.txt"));
    EXPECT_EQ(scripted.status, 1) << scripted.output;
    EXPECT_NE(scripted.output.find("screenshot: cannot write " + shot + ": File too large"), std::string::npos)
        << scripted.output;
    EXPECT_FALSE(fs::exists(shot));

    GameRun room = runCommand(gameCommand(dir, " --frames 1 --screenshot " + shot));
    EXPECT_EQ(room.status, 0) << room.output;
    EXPECT_EQ(bwtest::readText(shot).substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_GT(fs::file_size(shot), 4000u);
}

// A log file that cannot be written says so once on stderr, however many lines follow.
TEST(OutsideInput, AnUnwritableLogFileSaysSoOnce) {
    bwtest::TempDir dir;
    struct Case {
        std::string path, why;
    } cases[] = {{dir.path + "no/such/folder/log.txt", "No such file or directory"},
                 {"/dev/full", "No space left on device"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        GameRun r = runCommand(gameCommand(dir, " --frames 30 --log " + c.path));
        EXPECT_EQ(r.status, 0) << r.output;
        const std::string line = "log: cannot write " + c.path + ": " + c.why + "\n";
        const size_t at = r.output.find(line);
        EXPECT_NE(at, std::string::npos) << r.output;
        EXPECT_EQ(r.output.find(line, at + 1), std::string::npos) << r.output;
    }
}

}  // namespace
