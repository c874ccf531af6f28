// The save survives failed writes and a process killed at any moment while saving.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "player_fixture.h"

namespace bwtest {
namespace {

using SaveFailure = PlayerTest;

bool loggedSaveError(const LogCapture& logs) {
    for (const auto& l : logs.lines)
        if (l.rfind("SAVE:: ERROR : ", 0) == 0 && l.size() > 15) return true;
    return false;
}

// Runs body in a child process; its exit status is the test's verdict on what it could see there.
template <typename Body>
int inChild(Body body) {
    pid_t pid = fork();
    if (pid == 0) {
        int rc = body();
        _exit(rc);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

TEST_F(SaveFailure, ReadOnlyDirectoryLeavesTheOldSaveWhole) {
    PlayerInfo* p = playerFrom(saveDocument(1, 100));
    const std::string before = readText(savePath);
    ASSERT_EQ(chmod(writable.path.c_str(), 0555), 0);
    int rc = inChild([&] {
        // Root ignores permissions; the save must run as someone the directory refuses.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 2;
        p->gold = 999;
        p->save();
        if (!loggedSaveError(logs)) return 3;
        if (p->saveVersion != 2 || p->gold != 999) return 4;  // the game goes on with the record in memory
        return 0;
    });
    chmod(writable.path.c_str(), 0700);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(readText(savePath), before);
}

TEST_F(SaveFailure, FileSizeLimitLeavesTheOldSaveWhole) {
    PlayerInfo* p = playerFrom(saveDocument(1, 100));
    const std::string before = readText(savePath);
    int rc = inChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{64, 64};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
        p->name = std::string(PlayerInfo::kMaxRecordTextBytes, 'n');
        p->save();
        if (!loggedSaveError(logs)) return 3;
        // The next save tries again and, with room, succeeds.
        limit = {RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        return 0;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(readText(savePath), before);

    p->name = std::string(PlayerInfo::kMaxRecordTextBytes, 'n');
    p->save();
    EXPECT_EQ(savedDocument()["name"].GetStringLength(), PlayerInfo::kMaxRecordTextBytes);
}

// What the saving child writes for a given version: gold and the name's length follow it, so a torn
// or mixed write cannot pass for a record.
int32_t goldFor(int64_t version) { return static_cast<int32_t>((version * 7919) % 1000003); }
size_t nameLengthFor(int64_t version) {
    return static_cast<size_t>((version * 37) % static_cast<int64_t>(PlayerInfo::kMaxRecordTextBytes + 1));
}

int killRounds() {
    const char* env = std::getenv("BW_SAVE_KILLS");
    int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 200;
}

TEST_F(SaveFailure, KilledWhileSavingAlwaysLeavesTheOldOrTheNewRecord) {
    PlayerInfo* p = playerFrom(saveDocument(0, goldFor(0)));
    std::mt19937 rng(20261222);
    std::uniform_int_distribution<int> delayMicros(0, 4000);
    int64_t lastVersion = 0;
    const int rounds = killRounds();
    for (int round = 0; round < rounds; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            eng::setLogSink(nullptr);
            p->load();
            for (;;) {
                int64_t next = p->saveVersion + 1;
                p->gold = goldFor(next);
                p->name = std::string(nameLengthFor(next), 'a' + static_cast<char>(next % 26));
                p->save();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);

        rapidjson::Document d;
        const std::string text = readText(savePath);
        d.Parse(text.c_str());
        ASSERT_FALSE(d.HasParseError()) << "round " << round << ": " << text.substr(0, 200);
        ASSERT_TRUE(d.IsObject());
        int64_t v = d["saveVersion"].GetInt64();
        ASSERT_GE(v, lastVersion) << "round " << round << " went back to an older record";
        ASSERT_EQ(d["gold"].GetInt(), goldFor(v)) << "round " << round;
        if (v > 0) {
            ASSERT_EQ(d["name"].GetStringLength(), nameLengthFor(v)) << "round " << round;
        }
        lastVersion = v;
    }
    EXPECT_GT(lastVersion, 0) << "the child never finished a save: the kills came too early to mean anything";
}

}  // namespace
}  // namespace bwtest
