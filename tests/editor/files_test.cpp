// Saving with the path check, loading, removing rounds, the failure popup and the answer preview.
#include "editor/editor_fixture.h"
#include "game/puzzle/map_format.h"

using bwtest::EditorTest;
using eng::Vec2;

namespace {
const Vec2 kA(200, 400), kB(400, 400), kC(400, 600), kD(200, 600);

std::string twoPinMap(int stage, int marker) {
    return "{\"stageNumber\":" + std::to_string(stage) + ",\"pinNumber\":2,\"lineNumber\":1,\"startPin\":1," +
           "\"pinPoints\":[200,600," + std::to_string(marker) + ",600],\"map\":[0,1,1,0],\"answer\":[0]}";
}
}  // namespace

class EditorFilesTest : public EditorTest {
protected:
    // A square of one-pass lines, a two-pass diagonal and a one-way line: solvable.
    void buildSquare() {
        pressMode(MapTool::ONE_ROOP);
        tapChain({kA, kB, kC, kD});
        tap(kA);
        pressMode(MapTool::TWO_ROOP);
        drag(kA, kC);
        pressMode(MapTool::ONE_NONROOP);
        drag(kB, kD);
        ASSERT_EQ(ed().lines.size(), 6u);
    }
    void setStage(int stage) {
        pressField(MapTool::STAGE_NO);
        for (int i = 0; i < 5; ++i) key(eng::KeyCode::BACKSPACE);
        typeDigits(std::to_string(stage));
        key(eng::KeyCode::ENTER);
        ASSERT_EQ(ed().stageNumber, stage);
    }
    puzzle::PinPairTable tableNow() { return *gm()->createMap(ed().pins, ed().lines); }
};

TEST_F(EditorFilesTest, SaveCentresAndLoadGivesBackTheBoard) {
    buildSquare();
    // The diagonal's icon moved toward pin 0's end.
    pressMode(MapTool::LINE_DIR_MOVE);
    const int diagonal = lineIndex(0, 2);
    ASSERT_GE(diagonal, 0);
    ed().lines[static_cast<size_t>(diagonal)].moveIconSprite(3);
    setStage(2001);
    press("SAVE");

    ASSERT_TRUE(std::filesystem::exists(mapPath(2001, 1)));
    EXPECT_TRUE(logs.has("MAPSAVE :: SAVE"));
    EXPECT_TRUE(ed().saved);
    EXPECT_EQ(labelColour(ui()->mapToolAnswerBtn), eng::Color3B(0, 255, 0));
    EXPECT_EQ(ed().pins[0].position, Vec2(260, 470));
    const std::deque<Pin> savedPins = ed().pins;
    const puzzle::PinPairTable savedTable = tableNow();
    const int32_t savedLength = ed().answerLength;
    EXPECT_EQ(savedLength, 7);
    auto read = puzzle::readMap(bwtest::readText(mapPath(2001, 1)));
    ASSERT_TRUE(read.parsed);
    EXPECT_EQ(read.data.answer, *ed().answer);
    EXPECT_EQ(read.data.startPin, ed().answerStartPin);

    press("REMOVE");  // the stage's only round: the board goes, the file stays
    EXPECT_TRUE(ed().pins.empty());
    EXPECT_TRUE(ed().lines.empty());
    EXPECT_TRUE(std::filesystem::exists(mapPath(2001, 1)));
    EXPECT_FALSE(ed().saved);

    press("LOAD");
    EXPECT_TRUE(logs.has("<MapTool::loadBtn> File Name: data/map_stage2001.json"));
    ASSERT_EQ(ed().pins.size(), savedPins.size());
    for (size_t i = 0; i < savedPins.size(); ++i) {
        EXPECT_EQ(ed().pins[i].position, savedPins[i].position);
        EXPECT_EQ(ed().pins[i].sprite->getParent(), editor.get());
    }
    EXPECT_EQ(tableNow(), savedTable);
    EXPECT_TRUE(ed().saved);
    EXPECT_EQ(ed().answerLength, savedLength);
    EXPECT_EQ(labelText(ui()->mapToolLineLabel), "LINE : 7");
    for (const auto& l : ed().lines) EXPECT_EQ(l.baseSprite->getParent(), editor.get());
    // A two-way line comes back from its higher pin, with the stored tenths counted from there.
    const int back = lineIndex(2, 0);
    ASSERT_GE(back, 0);
    const Line& d = ed().lines[static_cast<size_t>(back)];
    EXPECT_EQ(d.lineDirPos, 3);
    EXPECT_EQ(d.iconSprite->getPosition(), Line::alongTenths(d.startPoint, d.endPoint, 3));
    EXPECT_GE(lineIndex(1, 3), 0) << "the one-way line keeps its direction";
}

TEST_F(EditorFilesTest, LoadingAMissingRoundLeavesAnEmptyBoard) {
    buildSquare();
    setStage(2999);
    press("LOAD");
    EXPECT_TRUE(logs.has("<MapTool::loadBtn> File Null"));
    EXPECT_TRUE(ed().pins.empty());
    EXPECT_TRUE(ed().lines.empty());
    EXPECT_FALSE(ed().saved);
    EXPECT_EQ(labelText(ui()->mapToolPinLabel), "PIN : 0");
}

TEST_F(EditorFilesTest, UnsolvableBoardGoesToTheErrorFileWithTheCheckMessage) {
    struct Case {
        std::vector<std::pair<int, int>> lines;  // ONE_ROOP lines between pins of kA..kD
        std::string message;
    };
    const Case cases[] = {
        {{{0, 1}, {2, 3}}, "Odd Number :4"},
        {{{0, 1}, {1, 2}}, "0 Line Pin"},
    };
    const Vec2 at[] = {kA, kB, kC, kD};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        showEditor();
        for (Vec2 p : at) ed().createPin(p);
        ed().lineTeypBtn(MapTool::ONE_ROOP);
        for (auto [a, b] : c.lines) ASSERT_TRUE(ed().createLine(a, b));
        setStage(2003);
        press("SAVE");
        EXPECT_TRUE(std::filesystem::exists(root.path + "data/ERROR_map_stage2003.json"));
        EXPECT_FALSE(std::filesystem::exists(mapPath(2003, 1)));
        EXPECT_EQ(ui()->mapToolSavePopUp->getParent(), editor.get());
        EXPECT_EQ(labelText(ui()->mapToolSaveTitle), "FAIL");
        EXPECT_EQ(labelText(ui()->mapToolSaveMessage), c.message);
        EXPECT_EQ(ed().busy, 1);
        EXPECT_FALSE(ed().saved);
        EXPECT_EQ(labelColour(ui()->mapToolAnswerBtn), MapTool::kRed);

        // While the popup is up the board and the buttons are still.
        tap(Vec2(300, 800));
        press(">", 1);
        EXPECT_EQ(ed().pins.size(), 4u);
        EXPECT_EQ(ed().roundNumber, 1);

        tap(Vec2(535, 455));  // the popup's close button
        EXPECT_EQ(ed().busy, 0);
        EXPECT_EQ(ui()->mapToolSavePopUp->getParent(), nullptr);
        std::filesystem::remove(root.path + "data/ERROR_map_stage2003.json");
    }
}

TEST_F(EditorFilesTest, SavingAnEmptyBoardNeverReplacesAPlayableRound) {
    const std::string playable = twoPinMap(1, 520);
    bwtest::writeText(mapPath(1, 1), playable);
    press("SAVE");  // the editor opens on stage 1, round 1
    EXPECT_EQ(bwtest::readText(mapPath(1, 1)), playable);
    EXPECT_TRUE(std::filesystem::exists(root.path + "data/ERROR_map_stage1.json"));
    EXPECT_EQ(labelText(ui()->mapToolSaveTitle), "FAIL");
    EXPECT_EQ(labelText(ui()->mapToolSaveMessage), "0 Line Pin");
    EXPECT_EQ(ed().busy, 1);
    EXPECT_FALSE(ed().saved);
}

TEST_F(EditorFilesTest, RemoveDeletesTheRoundAndMovesLaterRoundsDown) {
    for (int r = 1; r <= 3; ++r) bwtest::writeText(mapPath(2002, r), twoPinMap(2002, 500 + r));
    setStage(2002);
    press(">", 1);
    ASSERT_EQ(ed().roundNumber, 2);
    press("REMOVE");
    EXPECT_TRUE(std::filesystem::exists(mapPath(2002, 1)));
    EXPECT_EQ(bwtest::readText(mapPath(2002, 2)), twoPinMap(2002, 503));
    EXPECT_FALSE(std::filesystem::exists(mapPath(2002, 3)));

    // Round 1 of a stage with two rounds goes too; then the single remaining round is kept.
    press("<", 1);
    press("REMOVE");
    EXPECT_EQ(bwtest::readText(mapPath(2002, 1)), twoPinMap(2002, 503));
    EXPECT_FALSE(std::filesystem::exists(mapPath(2002, 2)));
    press("REMOVE");
    EXPECT_TRUE(std::filesystem::exists(mapPath(2002, 1)));

    // A round that has no file: the board is cleared and the failure logged.
    setStage(2004);
    press("REMOVE");
    EXPECT_TRUE(logs.has("<<REMOVE FILE ERROR>>"));
}

TEST_F(EditorFilesTest, AnswerPreviewWalksTheAnswerAndHoldsTheEditorBusy) {
    pressMode(MapTool::ONE_ROOP);
    tapChain({kA, kB, kC});
    tap(kA);
    setStage(2005);
    press("ANSWER");
    EXPECT_FALSE(ed().isScheduled("anwerAction")) << "nothing to show before a save";
    press("SAVE");
    ASSERT_TRUE(ed().saved);
    ASSERT_TRUE(ed().answer);
    const std::vector<int32_t> answer = *ed().answer;
    ASSERT_EQ(answer.size(), 3u);
    auto icon = ui()->mapToolHintIcon.lock();
    ASSERT_TRUE(icon);

    press("ANSWER");
    EXPECT_EQ(icon->getPosition(), ed().pins[static_cast<size_t>(ed().answerStartPin)].position);
    EXPECT_TRUE(ed().isScheduled("anwerAction"));
    // One step every 0.7 s (42 frames).
    int frames = 0;
    for (size_t k = 0; k < answer.size(); ++k) {
        while (answerPoint == static_cast<int32_t>(k) && frames < 200) {
            step(1);
            ++frames;
        }
        EXPECT_NEAR(frames, 42 * static_cast<int>(k + 1), 2);
        EXPECT_EQ(answerPoint, static_cast<int32_t>(k + 1));
        EXPECT_EQ(ed().busy, 1);
        step(33);  // the glide takes 0.5 s
        // Touches are not claimed meanwhile: no pin appears.
        tap(Vec2(600, 800));
        frames += 35;
        EXPECT_EQ(icon->getPosition(), ed().pins[static_cast<size_t>(answer[k])].position);
        EXPECT_EQ(ed().pins.size(), 3u);
    }
    seconds(0.7);
    EXPECT_EQ(ed().busy, 0);
    EXPECT_FALSE(ed().isScheduled("anwerAction"));
    EXPECT_EQ(icon->getPosition(), Vec2(0, 0));
    EXPECT_EQ(icon->getOpacity(), 0);
}

TEST_F(EditorFilesTest, PreviewOfALoadedFileSkipsPinsTheBoardDoesNotHave) {
    // No start pin (-999 as the writer writes it) and an answer shorter than its passes.
    bwtest::writeText(mapPath(2006, 1),
                      "{\"stageNumber\":2006,\"pinNumber\":2,\"lineNumber\":3,\"startPin\":4294966297,"
                      "\"pinPoints\":[200,600,520,600],\"map\":[0,1,1,0],\"answer\":[1]}");
    setStage(2006);
    press("LOAD");
    ASSERT_TRUE(ed().saved);
    press("ANSWER");
    seconds(0.7 * 5);
    EXPECT_EQ(ed().busy, 0);
    auto icon = ui()->mapToolHintIcon.lock();
    EXPECT_EQ(icon->getPosition(), Vec2(0, 0));
}

// The program's own roots: no named folder, so saves go to <writable>maps/ and the built-in tree
// (here a copy of the test resources with two shipped rounds) stays as it is.
class EditorWritableMapsTest : public EditorFilesTest {
protected:
    void SetUp() override {
        EditorFilesTest::SetUp();
        for (const auto& e : std::filesystem::directory_iterator(BW_TEST_RESOURCE_DIR)) {
            if (e.path().filename() != "data")
                std::filesystem::create_symlink(e.path(), builtin.path + e.path().filename().string());
        }
        bwtest::writeText(shipped(1), twoPinMap(2010, 501));
        bwtest::writeText(shipped(2), twoPinMap(2010, 502));
        eng::FileUtils::getInstance().useStandardRoots({}, builtin.path);
        showEditor();
    }
    std::string shipped(int round) { return builtin.path + gm()->getFileName(2010, round); }
    std::string saved(int round) { return writable.path + "maps/" + gm()->getFileName(2010, round); }
    bwtest::TempDir builtin;
};

// The first save to a shipped stage copies the whole stage into the write root; from then on the
// write root's files are the stage, and the shipped ones are never read or changed.
TEST_F(EditorWritableMapsTest, SaveLeavesTheShippedRoundsAndTheWriteRootHoldsTheWholeStage) {
    setStage(2010);
    buildSquare();
    press("SAVE");
    ASSERT_TRUE(logs.has("MAPSAVE :: SAVE"));
    EXPECT_TRUE(logs.has("MAPSAVE :: FOLDER " + writable.path + "maps/"));
    EXPECT_EQ(bwtest::readText(shipped(1)), twoPinMap(2010, 501));
    ASSERT_TRUE(std::filesystem::exists(saved(1)));
    EXPECT_EQ(bwtest::readText(saved(2)), twoPinMap(2010, 502));
    EXPECT_EQ(gm()->getMapPackge(gm()->getFileName(2010, 1)).pinNumber, 4);
    EXPECT_EQ(gm()->getMaxRound(2010), 2);
    EXPECT_EQ(gm()->getWriteRootMaxRound(2010), 2);

    // Removing the saved round 1 leaves the designer's stage of one round (the copy of round 2
    // moved down); no shipped round shows through, and the shipped files stay as they were.
    press("REMOVE");
    EXPECT_FALSE(logs.has("<<REMOVE FILE ERROR>>"));
    EXPECT_EQ(gm()->getMaxRound(2010), 1);
    EXPECT_EQ(gm()->getMapPackge(gm()->getFileName(2010, 1)).pins[1].position.x, 502);
    EXPECT_FALSE(gm()->isFileExist(gm()->getFileName(2010, 2)));
    EXPECT_EQ(bwtest::readText(shipped(1)), twoPinMap(2010, 501));
    EXPECT_EQ(bwtest::readText(shipped(2)), twoPinMap(2010, 502));
}

// A round of a shipped stage, never saved, is removed like any other: the stage is copied whole,
// the round goes from the copy, the count drops by one, and the built-in files are unchanged.
TEST_F(EditorWritableMapsTest, RemovingAShippedRoundCopiesTheStageAndDropsTheRound) {
    bwtest::writeText(shipped(3), twoPinMap(2010, 503));
    ASSERT_EQ(gm()->getMaxRound(2010), 3);
    setStage(2010);
    press(">", 1);
    ASSERT_EQ(ed().roundNumber, 2);
    press("REMOVE");
    EXPECT_FALSE(logs.has("<<REMOVE FILE ERROR>>"));
    EXPECT_EQ(gm()->getMaxRound(2010), 2);
    EXPECT_EQ(bwtest::readText(saved(1)), twoPinMap(2010, 501));
    EXPECT_EQ(bwtest::readText(saved(2)), twoPinMap(2010, 503));
    EXPECT_FALSE(std::filesystem::exists(saved(3)));
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(bwtest::readText(shipped(r)), twoPinMap(2010, 500 + r)) << r;
    // The game reads the designer's stage: round 2 is what was round 3.
    EXPECT_EQ(gm()->getMapPackge(gm()->getFileName(2010, 2)).pins[1].position.x, 503);
    press("LOAD");
    ASSERT_EQ(ed().pins.size(), 2u);
    EXPECT_EQ(ed().pins[1].position.x, 503);
}

// A board that checks but cannot be written keeps the old file, and the designer sees why: the
// save popup opens with "FAIL" and the system's error text, and the board is not marked saved.
TEST_F(EditorFilesTest, ABoardThatCannotBeWrittenOpensTheFailPopupWithTheReason) {
    std::filesystem::create_directories(mapPath(2020, 1));  // a folder where the file must go
    buildSquare();
    setStage(2020);
    press("SAVE");
    EXPECT_FALSE(logs.has("MAPSAVE :: SAVE"));
    EXPECT_TRUE(std::filesystem::is_directory(mapPath(2020, 1)));
    EXPECT_EQ(ui()->mapToolSavePopUp->getParent(), editor.get());
    EXPECT_EQ(labelText(ui()->mapToolSaveTitle), "FAIL");
    EXPECT_EQ(labelText(ui()->mapToolSaveMessage), "Is a directory");
    EXPECT_FALSE(ed().saved);
    EXPECT_EQ(ed().busy, 1);
    EXPECT_EQ(labelColour(ui()->mapToolAnswerBtn), MapTool::kRed);
}
