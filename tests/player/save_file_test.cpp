// The save file: format, key-reading rules, version rules of load and restore, unreadable files.
#include <filesystem>

#include "player_fixture.h"

namespace bwtest {
namespace {

using SaveFile = PlayerTest;

TEST_F(SaveFile, FirstStartAdoptsDefaultRecordAndFirstSaveCreatesTheFile) {
    PlayerInfo* p = PlayerInfo::getInstance();
    EXPECT_TRUE(logs.has("NULL FILE"));
    EXPECT_FALSE(p->saveFileFound);
    EXPECT_EQ(p->uuid.size(), 36u);
    EXPECT_FALSE(std::filesystem::exists(savePath)) << "loading must not write";

    p->save();
    ASSERT_TRUE(std::filesystem::exists(savePath));
    EXPECT_TRUE(logs.has("SAVE :: SAVE"));
    EXPECT_TRUE(logs.has("save() :: file neme: " + savePath));
    std::string uuid = p->uuid;

    p->load();
    EXPECT_TRUE(p->saveFileFound);
    EXPECT_EQ(p->uuid, uuid) << "the generated uuid reached the file with the save";
}

TEST_F(SaveFile, WritesEveryKeyCompactlyInOrderWithNegativesAsUnsigned) {
    PlayerInfo* p = PlayerInfo::getInstance();
    p->saveVersion = 41;
    p->gold = -5;
    p->bestScore = 12;
    p->name = "Kim \"K\"";
    p->challengeStageNumber = 7;
    p->lastContactDay = 365;
    p->lastContactYear = 126;
    p->Bgm = true;
    p->Effect = false;
    p->review = 2;
    p->signIn = true;
    p->uuid = "0ABCDEF1-2345-1678-9ABC-DEF012345678";
    p->stageClearNumber = 6;
    p->achievements[0].done = true;
    p->achievements[8].done = true;
    p->tutorial = {true, false, true};
    p->save();
    EXPECT_EQ(readText(savePath),
              "{\"saveVersion\":42,\"gold\":4294967291,\"bestScore\":12,\"name\":\"Kim \\\"K\\\"\","
              "\"challengeStageNumber\":7,\"lastContactDay\":365,\"lastContactYear\":126,\"Bgm\":true,"
              "\"Effect\":false,\"review\":2,\"signIn\":true,\"uuid\":\"0ABCDEF1-2345-1678-9ABC-DEF012345678\","
              "\"stageClearNumber\":6,\"achiCheck\":[true,false,false,false,false,false,false,false,true],"
              "\"tutorial\":[true,false,true]}");

    PlayerInfo::releaseInstance();
    PlayerInfo* back = PlayerInfo::getInstance();
    EXPECT_EQ(back->gold, -5);
    EXPECT_EQ(back->name, "Kim \"K\"");
    EXPECT_EQ(back->saveVersion, 42);
    EXPECT_TRUE(back->achievements[8].done);
    EXPECT_EQ(back->tutorial, (std::array<bool, 3>{true, false, true}));
}

TEST_F(SaveFile, ConsecutiveSavesCountUp) {
    PlayerInfo* p = playerFrom(saveDocument(10, 100));
    p->save();
    EXPECT_EQ(savedDocument()["saveVersion"].GetInt64(), 11);
    p->save();
    EXPECT_EQ(savedDocument()["saveVersion"].GetInt64(), 12);
    EXPECT_TRUE(logs.has("save(S) :: saveVersion = 12"));
}

// How each key of a document is read, against a record whose fields all differ from the defaults.
struct KeyCase {
    const char* name;
    const char* document;
    std::function<void(const PlayerInfo&)> expect;
};

TEST_F(SaveFile, KeyReadingRules) {
    const KeyCase cases[] = {
        {"switches stored as integers", R"({"Bgm":1,"Effect":0})",
         [](const PlayerInfo& p) {
             EXPECT_TRUE(p.Bgm);
             EXPECT_FALSE(p.Effect);
         }},
        {"switches of another type stay", R"({"Bgm":"no","Effect":-1})",
         [](const PlayerInfo& p) {
             EXPECT_TRUE(p.Bgm);
             EXPECT_TRUE(p.Effect);
         }},
        {"missing switches stay", R"({})",
         [](const PlayerInfo& p) {
             EXPECT_TRUE(p.Bgm);
             EXPECT_TRUE(p.Effect);
         }},
        {"missing integers read as zero", R"({"name":"x"})",
         [](const PlayerInfo& p) {
             EXPECT_EQ(p.gold, 0);
             EXPECT_EQ(p.bestScore, 0);
             EXPECT_EQ(p.challengeStageNumber, 0);
             EXPECT_EQ(p.review, 0);
         }},
        {"signIn only for true", R"({"signIn":"true"})", [](const PlayerInfo& p) { EXPECT_FALSE(p.signIn); }},
        {"missing signIn signs out", R"({})", [](const PlayerInfo& p) { EXPECT_FALSE(p.signIn); }},
        {"missing tutorial clears all three", R"({})",
         [](const PlayerInfo& p) {
             EXPECT_EQ(p.tutorial, (std::array<bool, 3>{false, false, false}));
         }},
        {"tutorial elements true only for true", R"({"tutorial":[1,true]})",
         [](const PlayerInfo& p) {
             EXPECT_EQ(p.tutorial, (std::array<bool, 3>{false, true, false}));
         }},
        {"missing achiCheck keeps the flags", R"({})",
         [](const PlayerInfo& p) {
             EXPECT_TRUE(p.achievements[2].done);
             EXPECT_TRUE(p.achievements[8].done);
         }},
        {"short achiCheck sets what it has", R"({"achiCheck":[false,true]})",
         [](const PlayerInfo& p) {
             EXPECT_FALSE(p.achievements[0].done);
             EXPECT_TRUE(p.achievements[1].done);
             EXPECT_TRUE(p.achievements[2].done);
         }},
        {"missing stageClearNumber stays", R"({})", [](const PlayerInfo& p) { EXPECT_EQ(p.stageClearNumber, 77); }},
        {"uuid of another type stays", R"({"uuid":5})",
         [](const PlayerInfo& p) { EXPECT_EQ(p.uuid, "FEDCBA98-7654-1321-8FED-CBA987654321"); }},
        {"unsigned forms read back signed", R"({"gold":4294967295,"bestScore":2147483648})",
         [](const PlayerInfo& p) {
             EXPECT_EQ(p.gold, -1);
             EXPECT_EQ(p.bestScore, INT32_MIN);
         }},
    };
    PlayerInfo* p = PlayerInfo::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        p->saveVersion = 0;
        p->gold = 55;
        p->bestScore = 66;
        p->challengeStageNumber = 9;
        p->review = 3;
        p->Bgm = true;
        p->Effect = true;
        p->signIn = true;
        p->tutorial = {true, true, true};
        for (auto& a : p->achievements) a.done = true;
        p->stageClearNumber = 77;
        p->uuid = "FEDCBA98-7654-1321-8FED-CBA987654321";
        // The restore path reads the keys exactly as a file load does, without clearing uuid.
        std::string doc = std::string(c.document);
        doc.insert(1, std::string("\"saveVersion\":1") + (doc.size() > 2 ? "," : ""));
        p->load(doc.c_str());
        ASSERT_EQ(p->saveVersion, 1) << doc;
        c.expect(*p);
    }
}

TEST_F(SaveFile, IntegerSwitchesAreWrittenBackAsBooleans) {
    PlayerInfo* p = playerFrom(R"({"saveVersion":3,"Bgm":1,"Effect":0})");
    EXPECT_TRUE(p->Bgm);
    EXPECT_FALSE(p->Effect);
    p->save();
    auto d = savedDocument();
    EXPECT_TRUE(d["Bgm"].IsTrue());
    EXPECT_TRUE(d["Effect"].IsFalse());
}

TEST_F(SaveFile, LoadTakesEqualOrNewerFilesOnly) {
    PlayerInfo* p = playerFrom(saveDocument(5, 100));
    EXPECT_TRUE(logs.has("load(V) :: saveVersion = 5"));
    EXPECT_TRUE(logs.has("load(V) :: save Position= " + savePath));
    writeText(savePath, saveDocument(4, 200));
    p->load();
    EXPECT_EQ(p->gold, 100) << "an older file is not read";
    EXPECT_TRUE(p->uuid.empty()) << "load clears uuid before reading";
    writeText(savePath, saveDocument(5, 300));
    p->load();
    EXPECT_EQ(p->gold, 300) << "an equal version is read again";
}

TEST_F(SaveFile, RestoreDocumentVersionRules) {
    PlayerInfo* p = playerFrom(saveDocument(8, 100));
    std::string shortId = p->getUUID();
    const std::string fileBefore = readText(savePath);

    p->load(saveDocument(8, 500).c_str());
    EXPECT_EQ(p->gold, 100) << "equal version ignored";
    EXPECT_TRUE(logs.has("load(S) :: saveVersion = 8"));
    EXPECT_FALSE(logs.has("load(S) :: change"));

    std::string newer = saveDocument(9, 700);
    newer.replace(newer.find("0123456789AB"), 12, "FFFFFFFFFFFF");
    p->load(newer.c_str());
    EXPECT_TRUE(logs.has("load(S) :: change"));
    EXPECT_EQ(p->gold, 700);
    EXPECT_EQ(p->saveVersion, 9);
    EXPECT_EQ(p->getUUID(), shortId) << "the short id is kept until the next file load";
    EXPECT_EQ(readText(savePath), fileBefore) << "a restore writes nothing";

    p->save();
    EXPECT_EQ(savedDocument()["saveVersion"].GetInt64(), 10);
    EXPECT_EQ(savedDocument()["gold"].GetInt(), 700);

    for (const char* bad : {"{", "[1,2]", "\"text\"", "", "{\"saveVersion\":99,"}) {
        SCOPED_TRACE(bad);
        p->load(bad);
        EXPECT_EQ(p->saveVersion, 10);
        EXPECT_EQ(p->gold, 700);
    }
    p->load(static_cast<const char*>(nullptr));
    EXPECT_EQ(p->gold, 700);
}

TEST_F(SaveFile, UnreadableFileIsIgnoredThenKeptAsideBeforeTheNextSave) {
    const std::string garbage = "{\"saveVersion\":3,\"gold\":12";  // cut short
    writeText(savePath, garbage);
    PlayerInfo::releaseInstance();
    PlayerInfo* p = PlayerInfo::getInstance();
    EXPECT_TRUE(p->saveFileFound) << "an existing but broken file does not fall back to the default record";
    EXPECT_EQ(p->gold, 1000);
    EXPECT_TRUE(p->uuid.empty());
    for (const auto& l : logs.lines) EXPECT_EQ(l.rfind("load(V)", 0), std::string::npos) << l;

    p->save();
    EXPECT_EQ(readText(savePath + ".corrupt-1"), garbage);
    EXPECT_TRUE(savedDocument().IsObject());
    EXPECT_EQ(savedDocument()["gold"].GetInt(), 1000);

    // Later saves replace only the save itself.
    p->gold = 1;
    p->save();
    EXPECT_EQ(readText(savePath + ".corrupt-1"), garbage);
}

TEST_F(SaveFile, AJsonValueThatIsNotAnObjectCountsAsUnreadable) {
    writeText(savePath, "[1,2,3]");
    PlayerInfo::releaseInstance();
    PlayerInfo* p = PlayerInfo::getInstance();
    EXPECT_EQ(p->gold, 1000);
    p->save();
    EXPECT_EQ(readText(savePath + ".corrupt-1"), "[1,2,3]");
}

TEST_F(SaveFile, PlainSetters) {
    PlayerInfo* p = playerFrom(saveDocument(1, 100));
    auto saves = [&] { return logs.count("SAVE :: SAVE"); };

    int before = saves();
    p->setBgm(false);  // already off
    EXPECT_EQ(saves(), before);
    p->setBgm(true);
    EXPECT_EQ(saves(), before + 1);
    p->setBgm(false);
    EXPECT_EQ(heard.music, (std::vector<bool>{true, false})) << "the sound player hears each switch";

    before = saves();
    p->setEffect(true);  // already on
    EXPECT_EQ(saves(), before);
    p->setEffect(false);
    EXPECT_EQ(saves(), before + 1);

    p->review = 0;
    EXPECT_FALSE(p->setReviewCount(1));
    EXPECT_EQ(p->review, 0);
    p->review = 2;
    EXPECT_TRUE(p->setReviewCount(2));
    EXPECT_EQ(p->review, 0);
    EXPECT_TRUE(p->setReviewCount(INT32_MIN));
    EXPECT_EQ(p->review, INT32_MAX) << "a negative count adds prompts without wrapping around";
    p->review = 3;
    p->reviewCountReset();
    EXPECT_EQ(savedDocument()["review"].GetInt(), 0);

    EXPECT_TRUE(p->setLastContactDay(45));
    EXPECT_FALSE(p->setLastContactDay(45));
    EXPECT_FALSE(p->setLastContactYear(126));
    EXPECT_EQ(p->lastContactYear, 0);

    EXPECT_FALSE(p->setBestScore(0));
    EXPECT_TRUE(p->setBestScore(9));
    EXPECT_EQ(p->bestScore, 9);
    EXPECT_TRUE(calls.empty()) << "signed out: no leaderboard report";
}

}  // namespace
}  // namespace bwtest
