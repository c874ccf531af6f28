// The game manager's map files over several resource roots: rounds, reading with its logs and
// copies, writing, deleting, the line lookup and the path check's state.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/FileUtils.h"
#include "game/board/GameManager.h"
#include "game/board/SpriteManager.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

// Runs map files through the manager in both directions on temporary directories. Reading goes
// from JSON text in a root to a StageMap plus the manager's own fields; saving goes from edited
// pins and lines through createMap and mapCheck to saveFile. That order matters, because saveFile
// takes only a stage and a round and writes what the last check left in the manager, under a name
// that depends on its outcome. Pins and lines carry sprites, so the sprite templates are loaded
// before a test touches a map. The high stage number keeps shipped files from answering for a
// test's own.
constexpr int kStage = 900001;  // far from the shipped stages

// Two roots before the built tree: `write` (the first, where saving goes) and `extra`.
class GameManagerFiles : public bwtest::EngineTest {
protected:
    // The built tree comes last, so a file a test puts into either temporary root is found before
    // a shipped one of the same name.
    void SetUp() override {
        EngineTest::SetUp();
        eng::FileUtils::getInstance().setSearchRoots({write.path, extra.path, BW_TEST_RESOURCE_DIR});
        SpriteManager::getInstance()->inGameSceneLoadSprite();
        gm = GameManager::getInstance();
    }
    // Both singletons hold sprites, so they are released before the engine fixture is torn down.
    void TearDown() override {
        GameManager::releaseInstance();
        SpriteManager::releaseInstance();
        EngineTest::TearDown();
    }
    std::string round(const bwtest::TempDir& root, int r, int stage = kStage) const {
        return root.path + GameManager::getInstance()->getFileName(stage, r);
    }

    bwtest::TempDir write;
    bwtest::TempDir extra;
    GameManager* gm = nullptr;
};

// The map is a table read row by row, where row a, column b holds the passes from pin a to pin b.
// Equal counts in both directions mean one two-way line, so this is three one-pass lines. The
// answer leaves out the start pin: 0, then 1, 2, 0.
const char* kTriangle =
    R"({"stageNumber":3,"pinNumber":3,"lineNumber":3,"startPin":0,"pinPoints":[100,100,500,100,300,500],)"
    R"("map":[0,1,1,1,0,1,1,1,0],"answer":[1,2,0],"lineDirPos":[]})";

TEST_F(GameManagerFiles, RoundsCountUpToTheFirstMissingOneInAnyRoot) {
    // Round 1 has no suffix; later rounds append their number.
    EXPECT_EQ(gm->getFileName(7, 1), "data/map_stage7.json");
    EXPECT_EQ(gm->getFileName(7, 2), "data/map_stage7_2.json");
    EXPECT_EQ(gm->getMaxRound(kStage), 0);

    bwtest::writeText(round(write, 1), kTriangle);
    bwtest::writeText(round(write, 2), kTriangle);
    bwtest::writeText(round(write, 4), kTriangle);
    // Round 4 exists, but counting stops at the missing round 3, so the result is 2. The existence
    // check looks at one name alone and still finds round 4.
    EXPECT_EQ(gm->getMaxRound(kStage), 2);
    EXPECT_TRUE(gm->isFileExist(gm->getFileName(kStage, 4)));
    EXPECT_FALSE(gm->isFileExist(gm->getFileName(kStage, 3)));

    // The write root holds the stage's round 1, so the stage is the write root's: a round 3 in
    // another root does not show through its missing round 3.
    bwtest::writeText(round(extra, 3), kTriangle);
    EXPECT_EQ(gm->getMaxRound(kStage), 2);
    EXPECT_EQ(gm->getWriteRootMaxRound(kStage), 2);
    EXPECT_FALSE(gm->isFileExist(gm->getFileName(kStage, 3)));

    // The next stage lives only in the second root: the general count sees its one round, the
    // write root's count sees none.
    bwtest::writeText(round(extra, 1, kStage + 1), kTriangle);
    EXPECT_EQ(gm->getMaxRound(kStage + 1), 1);
    EXPECT_EQ(gm->getWriteRootMaxRound(kStage + 1), 0);
}

TEST_F(GameManagerFiles, DeletingARoundMovesTheLaterOnesDown) {
    // Each file carries its original round number as stageNumber, so the text found later under a
    // name tells which round was moved there.
    for (int r = 1; r <= 4; ++r) bwtest::writeText(round(write, r), "{\"stageNumber\":" + std::to_string(r) + "}");
    bwtest::writeText(round(extra, 2), "other root");
    EXPECT_TRUE(gm->deleteFile(kStage, 2));
    EXPECT_EQ(bwtest::readText(round(write, 1)), "{\"stageNumber\":1}");
    EXPECT_EQ(bwtest::readText(round(write, 2)), "{\"stageNumber\":3}");
    EXPECT_EQ(bwtest::readText(round(write, 3)), "{\"stageNumber\":4}");
    EXPECT_FALSE(fs::exists(round(write, 4)));
    EXPECT_EQ(bwtest::readText(round(extra, 2)), "other root");
    EXPECT_EQ(gm->getWriteRootMaxRound(kStage), 3);

    // A stage only another root holds is first copied whole into the write root; the round goes
    // from the copy, and the other root keeps its files.
    bwtest::writeText(round(extra, 1, kStage + 1), "{\"stageNumber\":11}");
    bwtest::writeText(round(extra, 2, kStage + 1), "{\"stageNumber\":12}");
    EXPECT_TRUE(gm->deleteFile(kStage + 1, 1));
    EXPECT_EQ(bwtest::readText(round(write, 1, kStage + 1)), "{\"stageNumber\":12}");
    EXPECT_FALSE(fs::exists(round(write, 2, kStage + 1)));
    EXPECT_EQ(bwtest::readText(round(extra, 1, kStage + 1)), "{\"stageNumber\":11}");
    // The write root now owns this stage with one round left, so round 2 in the other root no
    // longer counts.
    EXPECT_EQ(gm->getMaxRound(kStage + 1), 1);
}

TEST_F(GameManagerFiles, ReadingMakesPinsLinesAndTheManagersCopies) {
    bwtest::writeText(round(extra, 1), kTriangle);
    bwtest::writeText(round(write, 1),
                      R"({"stageNumber":4,"pinNumber":2,"lineNumber":2,"startPin":1,)"
                      R"("pinPoints":[200,600,520,600],"map":[0,2,2,0],"answer":[0,1],"lineDirPos":[1,0,2]})");
    StageMap m = gm->getMapPackge(gm->getFileName(kStage, 1));  // the first root wins
    EXPECT_EQ(m.stageNumber, 4);
    EXPECT_EQ(m.pinNumber, 2);
    EXPECT_EQ(m.startPin, 1);
    EXPECT_EQ(m.lineNumber, 2);
    EXPECT_EQ(m.answer, (std::vector<int32_t>{0, 1}));
    ASSERT_EQ(m.pins.size(), 2u);
    EXPECT_EQ(m.pins[1].position, eng::Vec2(520, 600));
    ASSERT_TRUE(m.pins[1].sprite);
    EXPECT_EQ(m.pins[1].sprite->getPosition(), eng::Vec2(520, 600));
    // Both cells of the pair hold 2, which makes one two-way line of two passes and not two lines.
    // It starts at the higher pin, 1, and lineNumber counts passes, which is why it is 2 with a
    // single line.
    ASSERT_EQ(m.lines.size(), 1u);
    const Line& l = m.lines[0];
    EXPECT_EQ(l.startPin, 1);
    EXPECT_EQ(l.endPin, 0);
    EXPECT_TRUE(l.twoWay);
    EXPECT_EQ(l.demandedPasses, 2);
    EXPECT_EQ(l.startPoint, eng::Vec2(520, 600));
    EXPECT_FLOAT_EQ(l.length, 320.0f);
    EXPECT_EQ(l.lineDirPos, 2);
    // The triple [1,0,2] puts the icon two tenths along from pin 1: 320 * 2 / 10 = 64 to the left
    // of x = 520.
    EXPECT_NEAR(l.iconSprite->getPosition().x, 520 - 64, 1e-3);

    EXPECT_EQ(gm->pinCount, 2);
    EXPECT_EQ(gm->hintStartPin, 1);
    EXPECT_EQ(gm->allLineNumber, 2);
    // The table and the sprites are shared with the returned map and not duplicated, so a change
    // made through one side shows on the other.
    EXPECT_EQ(gm->mapArray, m.mapArray);
    ASSERT_EQ(gm->lines.size(), 1u);
    EXPECT_EQ(gm->lines[0].iconSprite, l.iconSprite);
    EXPECT_EQ(gm->lines[0].lineDirPos, 2);
    EXPECT_EQ(gm->pins[0].sprite, m.pins[0].sprite);
}

TEST_F(GameManagerFiles, ReaderLogsWhatIsWrongWithAFile) {
    struct Case {
        const char* name;
        std::string text;  // "" : no file at all
        std::vector<std::string> logs;
        // -999 marks a map that was refused outright. A short table or a bad triple is found
        // later, when the stage number has already been read, so those cases keep 2.
        int stageNumber;
    };
    const std::vector<Case> cases = {
        {"missing file", "", {" FILE NULL ! "}, -999},
        {"unparsable", "{\"pinNumber\":", {"<ERROR > GameManager::getStageInfomation_File"}, -999},
        {"past the pin limit",
         R"({"stageNumber":2,"pinNumber":300})",
         {"<ERROR > GameManager::getStageInfomation_File"},
         -999},
        {"short map",
         R"({"stageNumber":2,"pinNumber":2,"lineNumber":1,"map":[0,1,1]})",
         {"<ERROR > GameManager::getStageInfomation_mapSize"},
         2},
        {"triple naming no line stops the triples",
         R"({"stageNumber":2,"pinNumber":3,"lineNumber":4,"pinPoints":[0,0,100,0,0,100],"map":[0,2,0,2,0,1,0,1,0],)"
         R"("lineDirPos":[0,1,1,0,2,5,1,2,9]})",
         {"ERROR  STARTPIN: 0 , ENDPIN: 2"},
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "data/reader_case.json";
        // Clears the previous case's file, so that a case without text really has none.
        fs::remove(write.path + name);
        if (!c.text.empty()) bwtest::writeText(write.path + name, c.text);
        // Capturing starts just before the read and the whole list is compared, so an extra log
        // line fails the case as surely as a missing one.
        bwtest::LogCapture log;
        StageMap m = gm->getMapPackge(name);
        EXPECT_EQ(log.lines, c.logs);
        EXPECT_EQ(m.stageNumber, c.stageNumber);
        if (c.stageNumber == -999) {
            EXPECT_TRUE(m.pins.empty());
            EXPECT_TRUE(m.lines.empty());
            EXPECT_EQ(m.mapArray, nullptr);
        }
    }
    // The last case: the first triple was applied, the one after the bad one was not.
    ASSERT_EQ(gm->lines.size(), 2u);
    // The triple says 0 to 1 while the line runs from 1 to 0; a two-way line is found from either
    // end.
    EXPECT_EQ(gm->lines[0].lineDirPos, 1);
    // 5, the middle, is the position a line has until it is moved.
    EXPECT_EQ(gm->lines[1].lineDirPos, 5);
}

TEST_F(GameManagerFiles, MapFilesOfTheWrongKindAreRefusedUnread) {
    // A FIFO with no writer would block a plain open for ever.
    alarm(20);
    const std::string name = "data/odd_kind.json";
    const std::string path = write.path + name;
    // Neither mkfifo nor create_symlink makes missing parent directories.
    fs::create_directories(write.path + "data");
    const std::vector<std::pair<const char*, std::function<void()>>> kinds = {
        {"fifo", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
        {"link to /dev/zero", [&] { fs::create_symlink("/dev/zero", path); }},
        {"past the 4 MiB cap",
         [&] {
             bwtest::writeText(path, R"({"stageNumber":2,"pinNumber":2})");
             // One byte past 4 << 20, that is 4194305 bytes; the text at the front is a small JSON
             // object, so the length is what sets this file apart.
             fs::resize_file(path, (4u << 20) + 1);
         }},
    };
    for (const auto& [what, make] : kinds) {
        SCOPED_TRACE(what);
        // Removing a symlink deletes the link itself and leaves its target alone.
        fs::remove(path);
        make();
        bwtest::LogCapture log;
        StageMap m = gm->getMapPackge(name);
        EXPECT_EQ(m.stageNumber, -999);
        EXPECT_EQ(log.lines, std::vector<std::string>{"<ERROR > GameManager::getStageInfomation_File"});
    }
    fs::remove(path);
    alarm(0);
}

TEST_F(GameManagerFiles, IconsSitMidLineWithoutTriples) {
    bwtest::writeText(round(write, 1),
                      R"({"pinNumber":3,"lineNumber":5,"pinPoints":[0,0,100,0,0,200],"map":[0,2,0,2,0,3,0,3,0]})");
    StageMap m = gm->getMapPackge(gm->getFileName(kStage, 1));
    ASSERT_EQ(m.lines.size(), 2u);
    // Halfway between (100, 0) and (0, 0); the second line runs between (0, 200) and (100, 0),
    // giving (50, 100). The lineNumber of 5 is their 2 + 3 passes.
    EXPECT_EQ(m.lines[0].iconSprite->getPosition(), eng::Vec2(50, 0));
    EXPECT_EQ(m.lines[1].iconSprite->getPosition(), eng::Vec2(50, 100));
}

TEST_F(GameManagerFiles, LookupOnTheManagersLines) {
    // Six rows of six: row 2 column 5 and row 5 column 2 hold 2, row 3 column 4 holds 1. The
    // two-way line is made when row 5 is reached, so it comes after the one-way line of row 3.
    bwtest::writeText(round(write, 1), R"({"pinNumber":6,"lineNumber":3,"map":[0,0,0,0,0,0, 0,0,0,0,0,0, 0,0,0,0,0,2,)"
                                       R"( 0,0,0,0,1,0, 0,0,0,0,0,0, 0,0,2,0,0,0]})");
    gm->getMapPackge(gm->getFileName(kStage, 1));
    ASSERT_EQ(gm->lines.size(), 2u);  // one-way 3->4, two-way 5->2
    EXPECT_EQ(gm->getLineIndex(2, 5), 1);
    EXPECT_EQ(gm->getLineIndex(5, 2), 1);
    EXPECT_EQ(gm->getLineIndex(3, 4), 0);
    // A one-way line is not found against its direction. An unset pin and a pin number beyond the
    // table give the same -999.
    EXPECT_EQ(gm->getLineIndex(4, 3), -999);
    EXPECT_EQ(gm->getLineIndex(-999, 3), -999);
    EXPECT_EQ(gm->getLineIndex(40, 3), -999);
}

// An edited board: pins and lines as the editor makes them.
void editedBoard(std::deque<Pin>& pins, std::deque<Line>& lines, const std::vector<eng::Vec2>& at,
                 const std::vector<puzzle::LineRecord>& recs) {
    for (const auto& p : at) {
        Pin pin;
        pin.setInformation(p);
        pins.push_back(pin);
    }
    for (const auto& r : recs) {
        Line l;
        // The pieces have to exist before they can be stretched, and the icon's place is worked
        // out from the end points, so these three calls keep this order.
        l.setInfomation(r.startPin, r.endPin, r.demandedPasses, false, r.twoWay);
        l.setTextureRect(at[static_cast<size_t>(r.startPin)], at[static_cast<size_t>(r.endPin)]);
        l.moveIconSprite(r.lineDirPos);
        lines.push_back(l);
    }
}

TEST_F(GameManagerFiles, SavedBoardsReadBackAsTheyWereChecked) {
    std::deque<Pin> pins;
    std::deque<Line> lines;
    editedBoard(pins, lines, {{100.7f, 200.2f}, {400, 200}, {250, 500}},
                {{0, 1, 1, false, 5}, {1, 2, 2, true, 3}, {2, 0, 1, true, 5}, {1, 2, 0, true, 5}});
    // Drops the record without passes, leaving 1 + 2 + 1 = 4 passes on three lines.
    lines.pop_back();
    auto table = gm->createMap(pins, lines);
    EXPECT_EQ(gm->pinCount, 3);
    EXPECT_EQ(gm->allLineNumber, 4);
    EXPECT_EQ(gm->dirPosCount, 2);
    // A triple of start, end and icon position is listed for the one-way line and for the two-pass
    // line. The plain two-way line of one pass has none, hence a count of 2.
    EXPECT_EQ(gm->dirPosList, (std::vector<int32_t>{0, 1, 5, 1, 2, 3}));
    bwtest::LogCapture log;
    ASSERT_TRUE(gm->mapCheck(pins, lines, table)) << gm->checkMessage;
    EXPECT_TRUE(gm->answerReady);
    EXPECT_TRUE(log.has("<GameManager::mapCheck> 1 ROOT"));
    EXPECT_EQ(gm->answerCursor, 4);
    gm->saveFile(kStage, 2);
    EXPECT_TRUE(log.has("MAPSAVE :: SAVE"));

    const std::string text = bwtest::readText(round(write, 2));
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // leading keys and their order.
    EXPECT_EQ(text.rfind("{\"stageNumber\":900001,\"pinNumber\":3,\"lineNumber\":4,\"startPin\":", 0), 0u) << text;
    // The first pin stood at (100.7, 200.2); coordinates are written with their fractions cut off.
    EXPECT_NE(text.find("\"pinPoints\":[100,200,400,200,250,500]"), std::string::npos) << text;
    EXPECT_NE(text.find("\"lineDirPos\":[0,1,5,1,2,3]"), std::string::npos) << text;

    // Taken out before the release below. The new instance starts empty, so what it reports
    // afterwards can come only from the file.
    const std::vector<int32_t> answer = *gm->answer;
    const int32_t start = gm->hintStartPin;
    GameManager::releaseInstance();
    gm = GameManager::getInstance();
    StageMap m = gm->getMapPackge(gm->getFileName(kStage, 2));
    EXPECT_EQ(m.stageNumber, kStage);
    EXPECT_EQ(m.startPin, start);
    EXPECT_EQ(m.answer, answer);
    // Compared by content, since the reread table is a separate object.
    EXPECT_EQ(*m.mapArray, *table);
    ASSERT_EQ(m.lines.size(), 3u);
    // Lines come back in table order; the two-pass one keeps its icon position.
    int found = 0;
    for (const auto& l : m.lines)
        if (l.demandedPasses == 2) {
            EXPECT_EQ(l.lineDirPos, 3);
            ++found;
        }
    EXPECT_EQ(found, 1);
}

TEST_F(GameManagerFiles, UnsolvableBoardsAreSavedUnderTheErrorName) {
    std::deque<Pin> pins;
    std::deque<Line> lines;
    // One-way 0->1 of 2 passes and 1->0 of 1.
    editedBoard(pins, lines, {{100, 100}, {300, 100}}, {{0, 1, 2, false, 5}, {1, 0, 1, false, 5}});
    auto table = gm->createMap(pins, lines);
    bwtest::LogCapture log;
    EXPECT_FALSE(gm->mapCheck(pins, lines, table));
    EXPECT_EQ(gm->checkMessage, "No Root");
    // A failed check leaves no answer at all, which the file shows as an empty list.
    EXPECT_FALSE(gm->answer.has_value());
    EXPECT_FALSE(gm->answerReady);
    EXPECT_TRUE(log.has("<GameManager::mapCheck> NO ROOT"));
    gm->saveFile(5, 2);
    EXPECT_FALSE(fs::exists(write.path + "data/map_stage5_2.json"));
    const std::string text = bwtest::readText(write.path + "data/ERROR_map_stage5_2.json");
    EXPECT_NE(text.find("\"answer\":[]"), std::string::npos) << text;
    // Opposite one-way lines keep their own counts: 2 in row 0, 1 in row 1.
    EXPECT_NE(text.find("\"map\":[0,2,1,0]"), std::string::npos) << text;

    // A later successful check keeps the failure text (only failures write it).
    std::deque<Pin> p2;
    std::deque<Line> l2;
    editedBoard(p2, l2, {{100, 100}, {300, 100}}, {{0, 1, 1, true, 5}});
    EXPECT_TRUE(gm->mapCheck(p2, l2, gm->createMap(p2, l2)));
    EXPECT_EQ(gm->checkMessage, "No Root");
    // The single pass runs from pin 1 to pin 0, and the start is not listed.
    EXPECT_EQ(gm->answer, (std::vector<int32_t>{0}));
}

TEST_F(GameManagerFiles, WriteFailuresAreLogged) {
    // The write root's "data" is a file, so nothing can be written under it.
    bwtest::writeText(write.path + "data", "in the way");
    std::deque<Pin> pins;
    std::deque<Line> lines;
    editedBoard(pins, lines, {{100, 100}, {300, 100}}, {{0, 1, 1, true, 5}});
    gm->mapCheck(pins, lines, gm->createMap(pins, lines));
    // Opened after the check, whose own log line would otherwise break the count of one below.
    bwtest::LogCapture log;
    gm->saveFile(kStage, 1);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].rfind("MAPSAVE:: ERROR : ", 0), 0u) << log.lines[0];
    // Some reason has to follow the fixed prefix.
    EXPECT_GT(log.lines[0].size(), std::string("MAPSAVE:: ERROR : ").size());
}

TEST_F(GameManagerFiles, CheckAndSearchStepLeaveTheTableAsItWas) {
    std::deque<Pin> pins;
    std::deque<Line> lines;
    editedBoard(pins, lines, {{0, 0}, {100, 0}, {50, 100}},
                {{1, 0, 1, true, 5}, {2, 1, 1, true, 5}, {2, 0, 1, true, 5}});
    auto table = gm->createMap(pins, lines);
    ASSERT_TRUE(gm->mapCheck(pins, lines, table));
    // From start pin 0 the stroke visits 1, 2 and 0, so it ends where it began and both hint pins
    // are 0.
    EXPECT_EQ(gm->answer, (std::vector<int32_t>{1, 2, 0}));
    EXPECT_EQ(gm->hintStartPin, 0);
    EXPECT_EQ(gm->hintEndPin, 0);
    EXPECT_EQ(*gm->mapArray, *table);

    // One search step from pin 1 over the three passes: the stroke 1 -> 0 -> 2 -> 1, written from
    // the cursor down.
    gm->dfs(1);
    // Filled from the end, the path reads backwards: 1, 2, 0, 1 is the stroke 1, 0, 2, 1. Using up
    // the passes during the search must not leave the table changed.
    EXPECT_EQ(gm->workingPath(), (std::vector<int32_t>{1, 2, 0, 1}));
    EXPECT_EQ(*gm->mapArray, *table);
}

TEST(GameManagerInstance, IsCreatedOnFirstUseAndReleasedWhole) {
    GameManager* a = GameManager::getInstance();
    EXPECT_EQ(a, GameManager::getInstance());
    EXPECT_EQ(a->pinCount, -999);
    EXPECT_EQ(a->hintStartPin, -999);
    EXPECT_EQ(a->sceneCode, 0);
    a->sceneCode = GameManager::kGameSceneCode;
    a->stageNumber = 12;
    GameManager::releaseInstance();
    GameManager* b = GameManager::getInstance();
    // The new object may land on the freed address, so the fields set above are compared and not
    // the pointers.
    EXPECT_EQ(b->sceneCode, 0);
    EXPECT_EQ(b->stageNumber, 0);
    EXPECT_TRUE(b->mainScene.expired());
    GameManager::releaseInstance();
}

}  // namespace
