// Hostile save files and restore documents: the game starts, the record keeps its construction
// values, the bytes are kept aside at the next save, and nothing blocks, overflows or loads whole.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>

#include "player_fixture.h"

namespace bwtest {
namespace {

namespace fs = std::filesystem;
using OutsideSave = PlayerTest;

std::string nested(int depth) {
    // A valid save whose unknown key holds arrays nested to the given depth (the object is one level).
    return "{\"saveVersion\":5,\"gold\":77,\"deep\":" + std::string(static_cast<size_t>(depth - 1), '[') +
           std::string(static_cast<size_t>(depth - 1), ']') + "}";
}

bool loggedVersionLine(const LogCapture& logs) {
    for (const auto& l : logs.lines)
        if (l.rfind("load(V)", 0) == 0 || l.rfind("load(S)", 0) == 0) return true;
    return false;
}

TEST_F(OutsideSave, UnreadableContentIsIgnoredSilentlyAndKeptAsideByteForByte) {
    const std::string deepArrays(200000, '[');
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"200000 brackets", deepArrays},
        {"objects past the nesting limit", std::string(70, '{') + "}"},
        {"65 levels", nested(65)},
        {"version 2^63", saveDocument(0, 5).replace(15, 1, "9223372036854775808")},
        {"version 2^64-1", saveDocument(0, 5).replace(15, 1, "18446744073709551615")},
        {"negative version", saveDocument(-3, 5)},
        {"fractional version", saveDocument(0, 5).replace(15, 1, "1e300")},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        fs::remove_all(writable.path);
        fs::create_directories(writable.path);
        logs.lines.clear();
        PlayerInfo* p = playerFrom(text);
        EXPECT_TRUE(p->saveFileFound);
        EXPECT_EQ(p->gold, 1000);
        EXPECT_EQ(p->saveVersion, 0);
        EXPECT_FALSE(loggedVersionLine(logs));
        p->save();
        EXPECT_EQ(readText(savePath + ".corrupt-1"), text);
        EXPECT_EQ(savedDocument()["gold"].GetInt(), 1000);
        EXPECT_EQ(savedDocument()["saveVersion"].GetInt64(), 1);
    }
}

TEST_F(OutsideSave, NestingUpToTheLimitStillLoads) {
    PlayerInfo* p = playerFrom(nested(64));
    EXPECT_EQ(p->gold, 77);
    EXPECT_EQ(p->saveVersion, 5);
}

TEST_F(OutsideSave, AnyKindOfFileStartsTheGameAndIsSetAsideAtTheNextSave) {
    // A FIFO with no writer would block a plain open for ever.
    alarm(20);
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        fs::file_type setAsideType;
    };
    const std::vector<Case> cases = {
        {"fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, fs::file_type::fifo},
        {"link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, fs::file_type::symlink},
        {"dangling link", [](const std::string& p) { fs::create_symlink("/nowhere/at/all", p); },
         fs::file_type::symlink},
        {"folder", [](const std::string& p) { fs::create_directory(p); }, fs::file_type::directory},
        // Sparse: 200 MB long without taking the disk space.
        {"200 MB file",
         [](const std::string& p) {
             writeText(p, "{");
             fs::resize_file(p, 200u << 20);
         },
         fs::file_type::regular},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(writable.path);
        fs::create_directories(writable.path);
        c.make(savePath);
        logs.lines.clear();
        PlayerInfo::releaseInstance();
        PlayerInfo* p = PlayerInfo::getInstance();
        EXPECT_TRUE(p->saveFileFound);
        EXPECT_EQ(p->gold, 1000);
        EXPECT_FALSE(loggedVersionLine(logs));
        p->save();
        EXPECT_EQ(fs::symlink_status(savePath + ".corrupt-1").type(), c.setAsideType);
        EXPECT_EQ(fs::symlink_status(savePath).type(), fs::file_type::regular);
        EXPECT_EQ(savedDocument()["gold"].GetInt(), 1000);
    }
    alarm(0);
}

TEST_F(OutsideSave, TheLastFiveSetAsideFilesAreKept) {
    for (int i = 1; i <= 7; ++i) {
        PlayerInfo* p = playerFrom("broken " + std::to_string(i));
        p->save();
    }
    for (int i = 1; i <= 7; ++i) {
        SCOPED_TRACE(i);
        const std::string aside = savePath + ".corrupt-" + std::to_string(i);
        if (i <= 2) {
            EXPECT_FALSE(fs::exists(aside));
        } else {
            EXPECT_EQ(readText(aside), "broken " + std::to_string(i));
        }
    }
}

// Numbers stop at 18 digits; past the highest that fits, each save goes to a time-stamped name of
// its own, and no set-aside file is ever replaced.
TEST_F(OutsideSave, SetAsideNumbersPastTheirRangeNeverReplaceAFile) {
    const std::string highest = savePath + ".corrupt-999999999999999999";
    writeText(highest, "oldest");
    std::vector<std::string> kept = {"oldest"};
    for (int i = 1; i <= 3; ++i) {
        const std::string text = "broken " + std::to_string(i);
        playerFrom(text)->save();
        kept.push_back(text);
    }
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(writable.path)) {
        const std::string name = e.path().filename().string();
        if (name.find(".corrupt-") != std::string::npos) found.push_back(readText(e.path().string()));
    }
    std::sort(found.begin(), found.end());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(found, kept);
    EXPECT_EQ(readText(highest), "oldest");
}

TEST_F(OutsideSave, RestoreDocumentsTooDeepOrOutOfRangeAreIgnoredSilently) {
    PlayerInfo* p = playerFrom(saveDocument(10, 700));
    for (const std::string& bad : {std::string(200000, '['), nested(65), saveDocument(-20, 5),
                                   saveDocument(0, 5).replace(15, 1, "9223372036854775808")}) {
        logs.lines.clear();
        p->load(bad.c_str());
        EXPECT_EQ(p->saveVersion, 10);
        EXPECT_EQ(p->gold, 700);
        EXPECT_FALSE(loggedVersionLine(logs));
    }
}

TEST_F(OutsideSave, TheLargestVersionSurvivesSavesAndTheNextStart) {
    PlayerInfo* p = playerFrom(saveDocument(10, 700));
    p->load(saveDocument(LLONG_MAX, 4242).c_str());
    ASSERT_EQ(p->gold, 4242);
    p->save();
    p->save();
    EXPECT_EQ(savedDocument()["saveVersion"].GetUint64(), static_cast<uint64_t>(LLONG_MAX));
    PlayerInfo::releaseInstance();
    p = PlayerInfo::getInstance();
    EXPECT_EQ(p->gold, 4242);
    EXPECT_EQ(p->saveVersion, LLONG_MAX);
}

// A restore document's texts are cut to what the record holds, so its next save is never one the
// next start refuses (a 1.1 MB name once made the next start set the whole record aside).
TEST_F(OutsideSave, HugeRestoredTextsAreCutAndTheRecordSurvivesTheNextStart) {
    PlayerInfo* p = playerFrom(saveDocument(10, 700));
    std::string doc = saveDocument(11, 9999);
    doc.replace(doc.find("\"challengeStageNumber\":1"), 24, "\"challengeStageNumber\":30");
    // 1.1 MB of a three-byte letter: 255 bytes hold exactly 85 of them.
    std::string name;
    for (int i = 0; i < 370000; ++i) name += "\xe2\x82\xac";
    doc.replace(doc.find("\"name\":\"\""), 9, "\"name\":\"" + name + "\"");
    // A uuid of 300 ASCII digits and one two-byte letter straddling the cut.
    const std::string uuid = std::string(254, '7') + "\xc3\xa9" + std::string(44, '8');
    doc.replace(doc.find("\"uuid\":\""), 8 + 36 + 1, "\"uuid\":\"" + uuid + "\"");
    p->load(doc.c_str());
    ASSERT_EQ(p->gold, 9999);
    EXPECT_EQ(p->name, name.substr(0, 255));
    EXPECT_EQ(p->uuid, std::string(254, '7'));
    p->save();
    EXPECT_LT(fs::file_size(savePath), PlayerInfo::kMaxSaveBytes);

    PlayerInfo::releaseInstance();
    p = PlayerInfo::getInstance();
    EXPECT_FALSE(fs::exists(savePath + ".corrupt-1"));
    EXPECT_EQ(p->gold, 9999);
    EXPECT_EQ(p->challengeStageNumber, 30);
    EXPECT_EQ(p->name, name.substr(0, 255));
}

// The largest record the game can hold: every number at its widest, both texts at their cap in the
// characters JSON writes longest (control bytes become six-byte escapes). It saves and loads back.
TEST_F(OutsideSave, TheLargestRecordSavesAndLoadsBack) {
    PlayerInfo* p = playerFrom(saveDocument(1, 1));
    p->name = std::string(PlayerInfo::kMaxRecordTextBytes, '\x01');
    p->uuid = std::string(PlayerInfo::kMaxRecordTextBytes, '\x1f');
    p->saveVersion = LLONG_MAX - 1;
    for (int32_t* v : {&p->gold, &p->bestScore, &p->challengeStageNumber, &p->lastContactDay, &p->lastContactYear,
                       &p->review, &p->stageClearNumber})
        *v = -1;
    for (auto& slot : p->achievements) slot.done = true;
    p->tutorial = {true, true, true};
    p->Bgm = p->Effect = p->signIn = true;
    p->save();
    EXPECT_LT(fs::file_size(savePath), PlayerInfo::kMaxSaveBytes / 100);

    PlayerInfo::releaseInstance();
    p = PlayerInfo::getInstance();
    EXPECT_FALSE(fs::exists(savePath + ".corrupt-1"));
    EXPECT_EQ(p->toDocument(), readText(savePath));
    EXPECT_EQ(p->name, std::string(PlayerInfo::kMaxRecordTextBytes, '\x01'));
    EXPECT_EQ(p->gold, -1);
    EXPECT_EQ(p->saveVersion, LLONG_MAX);
}

TEST_F(OutsideSave, StaleTempFilesOfDeadWritersAreClearedAtStart) {
    const std::string dir = writable.path;
    const std::string dead = dir + ".playerInfomation.json.tmp-" + std::to_string(bwtest::deadPid()) + "-3";
    const std::string live = dir + ".playerInfomation.json.tmp-" + std::to_string(getpid()) + "-9";
    const std::string unnamed = dir + ".playerInfomation.json.tmp-xyz";
    const std::string otherFile = dir + ".UserDefault.json.tmp-" + std::to_string(bwtest::deadPid()) + "-0";
    for (const auto& f : {dead, live, unnamed, otherFile}) writeText(f, "{");
    playerFrom(saveDocument(1, 100));
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(live)) << "a running process may still be writing it";
    EXPECT_TRUE(fs::exists(unnamed));
    EXPECT_TRUE(fs::exists(otherFile)) << "the settings store clears its own";
}

TEST_F(OutsideSave, CountersFromTheSaveSaturate) {
    // 2^31 reads back as INT_MIN; INT_MAX clears cannot wrap to a negative count.
    std::string doc = saveDocument(1, 100);
    doc.replace(doc.find("\"challengeStageNumber\":1"), 24, "\"challengeStageNumber\":2147483648");
    doc.replace(doc.find("\"stageClearNumber\":0"), 20, "\"stageClearNumber\":2147483647");
    doc.replace(doc.find("\"signIn\":false"), 14, "\"signIn\":true");
    PlayerInfo* p = playerFrom(doc);
    ASSERT_EQ(p->challengeStageNumber, INT_MIN);
    calls.clear();
    p->updateStepAchievement();
    ASSERT_FALSE(calls.empty());
    for (const auto& c : calls) EXPECT_NE(c.find(",-2147483648]"), std::string::npos) << c;

    EXPECT_TRUE(p->setChallengeStageNumber(5));
    EXPECT_EQ(p->stageClearNumber, INT_MAX);
}

}  // namespace
}  // namespace bwtest
