// The editor's path check on a worker: SAVE and RANDOM take their results a frame later with
// "checking" shown, a board past the budget is refused, and leaving the editor mid-check is safe.
#include <cstdlib>
#include <filesystem>

#include "bench/hard_boards.h"
#include "editor/editor_fixture.h"
#include "engine/Worker.h"
#include "game/puzzle/map_format.h"
#include "game/puzzle/random_variant.h"

using bwtest::EditorTest;
using eng::Vec2;

namespace {
const Vec2 kA(200, 400), kB(400, 400), kC(400, 600), kD(200, 600);

// What the game manager holds after a check.
struct CheckFields {
    int32_t hintStartPin, hintEndPin, allLineNumber, answerCursor;
    std::optional<std::vector<int32_t>> answer;
    bool answerReady;
    std::string checkMessage;
    bool operator==(const CheckFields&) const = default;
};
CheckFields fieldsOf(const GameManager& g) {
    return {g.hintStartPin, g.hintEndPin, g.allLineNumber, g.answerCursor, g.answer, g.answerReady, g.checkMessage};
}

struct LineShape {
    int32_t startPin, endPin, demandedPasses;
    bool twoWay;
    bool operator==(const LineShape&) const = default;
};
std::vector<LineShape> shapes(const std::deque<Line>& lines) {
    std::vector<LineShape> s;
    for (const auto& l : lines) s.push_back({l.startPin, l.endPin, l.demandedPasses, l.twoWay});
    return s;
}
}  // namespace

class EditorCheckTest : public EditorTest {
protected:
    void TearDown() override {
        eng::setJobsWaitWhenPolled(std::nullopt);
        EditorTest::TearDown();
    }

    // A real press of a menu button, without the frame after the release.
    void pressOnly(const std::string& text) {
        auto b = button(text);
        ASSERT_TRUE(b) << text;
        auto& ev = eng::EventDispatcher::getInstance();
        ev.touchBegan(0, centreOf(b));
        step(1);
        ev.touchEnded(0, centreOf(b));
    }
    bool checkingShown() {
        auto l = ui()->editorScreen().checkLabel();
        return l && l->getParent() == editor.get() && l->isVisible() && l->getString() == "checking...";
    }

public:
    // Boards the cases build (the case tables name them).
    void board(const std::vector<Vec2>& points, const std::vector<std::pair<int, int>>& links, int mode) {
        for (Vec2 p : points) ed().createPin(p);
        ed().lineTeypBtn(mode);
        for (auto [a, b] : links) ASSERT_TRUE(ed().createLine(a, b));
    }
    void triangle() { board({kA, kB, kC}, {{0, 1}, {1, 2}, {2, 0}}, MapTool::ONE_ROOP); }
    void fourOddPins() { board({kA, kB, kC, kD}, {{0, 1}, {2, 3}}, MapTool::ONE_ROOP); }
    void hexagon() {
        board({{200, 400}, {300, 300}, {420, 300}, {520, 400}, {420, 500}, {300, 500}},
              {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}}, MapTool::ONE_ROOP);
    }
    // A board of one-way pairs with unequal counts on which the search runs past its budget, written
    // as a map file and loaded, since the editor's own drawing cannot give a pair two one-way lines.
    void hardBoard() {
        const hardboards::Board b = hardboards::make(39, 20, 64, 2, 9);
        ASSERT_GT(b.unequalPairs, 0);
        std::filesystem::create_directories(root.path + "data");
        bwtest::writeText(mapPath(kHardStage, 1), puzzle::writeMap(hardboards::toMap(b, kHardStage)));
        ed().stageNumber = kHardStage;
        ed().loadBtn(nullptr);
        ASSERT_EQ(static_cast<int>(ed().pins.size()), b.n);
        ASSERT_EQ(*gm()->createMap(ed().pins, ed().lines), b.table);
    }

protected:
    bool saveFileExists(int stage) { return std::filesystem::exists(mapPath(stage, 1)); }
    bool errorFileExists(int stage) { return std::filesystem::exists(root.path + puzzle::errorMapFileName(stage, 1)); }

    static constexpr int kHardStage = 2900;
};

TEST_F(EditorCheckTest, SaveTakesTheCheckAFrameLaterAsTheSynchronousCheckWouldLeaveIt) {
    struct Case {
        const char* name;
        void (EditorCheckTest::*build)();
        int stage;
        bool ok;
        std::string message;
    };
    const Case cases[] = {
        {"solvable", &EditorCheckTest::triangle, 2101, true, ""},
        {"four odd pins", &EditorCheckTest::fourOddPins, 2102, false, "Odd Number :4"},
        {"past the budget", &EditorCheckTest::hardBoard, kHardStage, false, "too hard to check"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        showEditor();
        (this->*c.build)();
        ed().stageNumber = c.stage;
        std::filesystem::remove(mapPath(c.stage, 1));
        const size_t pinCount = ed().pins.size();
        logs.lines.clear();
        pressOnly("SAVE");

        // Until the next frame nothing of the check is applied, and no other action starts.
        EXPECT_TRUE(ed().isChecking());
        EXPECT_EQ(ed().busy, 1);
        EXPECT_TRUE(checkingShown());
        EXPECT_FALSE(logs.has("<GameManager::mapCheck> 0 PASS"));
        EXPECT_FALSE(saveFileExists(c.stage));
        EXPECT_FALSE(errorFileExists(c.stage));
        EXPECT_EQ(ui()->editorScreen().savePopUp()->getParent(), nullptr);
        ed().deleteBtn(nullptr);
        ed().saveBtn(nullptr);
        ed().randomBtn(nullptr);
        ed().gotoMainScene(nullptr);
        eng::EventDispatcher::getInstance().touchBegan(0, Vec2(300, 800));
        eng::EventDispatcher::getInstance().touchEnded(0, Vec2(300, 800));
        EXPECT_EQ(ed().pins.size(), pinCount);

        step(1);
        EXPECT_FALSE(ed().isChecking());
        EXPECT_FALSE(checkingShown());
        EXPECT_EQ(eng::Director::getInstance().getRunningScene().get(), editor->getParent());
        EXPECT_EQ(ed().saved, c.ok);
        EXPECT_EQ(saveFileExists(c.stage), c.ok);
        EXPECT_EQ(errorFileExists(c.stage), !c.ok);
        EXPECT_EQ(logs.count("MAPSAVE :: SAVE"), 1) << "one check, one file";
        if (c.ok) {
            EXPECT_EQ(ed().busy, 0);
            EXPECT_EQ(labelColour(ui()->editorScreen().answerButton()), eng::Color3B(0, 255, 0));
            EXPECT_EQ(ui()->editorScreen().savePopUp()->getParent(), nullptr);
            ASSERT_TRUE(ed().answer);
            EXPECT_EQ(ed().answer, gm()->answer);
            EXPECT_EQ(ed().answerStartPin, gm()->hintStartPin);
        } else {
            EXPECT_EQ(ed().busy, 1);
            EXPECT_EQ(ui()->editorScreen().savePopUp()->getParent(), editor.get());
            EXPECT_EQ(labelText(ui()->editorScreen().saveTitle()), "FAIL");
            EXPECT_EQ(labelText(ui()->editorScreen().saveMessage()), c.message);
            EXPECT_EQ(labelColour(ui()->editorScreen().answerButton()), MapTool::kRed);
        }

        // The game manager holds what the synchronous check gives for the same board, and the
        // check's log lines came first, in its order.
        const CheckFields applied = fieldsOf(*gm());
        const std::deque<Pin> boardPins = gm()->pins;
        const std::deque<Line> boardLines = gm()->lines;
        auto table = gm()->mapArray;
        ASSERT_TRUE(table);
        const std::vector<std::string> checkLog =
            GameManager::runCheck(GameManager::checkInput(boardPins, boardLines, table)).log;
        ASSERT_GE(logs.lines.size(), checkLog.size());
        EXPECT_EQ(std::vector<std::string>(logs.lines.begin(), logs.lines.begin() + checkLog.size()), checkLog);
        EXPECT_EQ(gm()->mapCheck(boardPins, boardLines, table), c.ok);
        EXPECT_EQ(fieldsOf(*gm()), applied);
        EXPECT_EQ(shapes(boardLines), shapes(ed().lines));

        if (!c.ok) {
            tap(Vec2(535, 455));  // the popup's close button
            EXPECT_EQ(ed().busy, 0);
        }
    }
}

TEST_F(EditorCheckTest, InRealTimeFramesRunOnWhileAHardCheckRunsAndItsResultComesAfter) {
    eng::setJobsWaitWhenPolled(false);
    for (const char* which : {"SAVE", "RANDOM"}) {
        SCOPED_TRACE(which);
        showEditor();
        hardBoard();
        logs.lines.clear();
        const uint64_t before = eng::Director::getInstance().getTotalFrames();
        pressOnly(which);
        while (ed().isChecking()) {
            ASSERT_EQ(ed().busy, 1);
            ASSERT_TRUE(checkingShown());
            step(1);
        }
        EXPECT_GT(eng::Director::getInstance().getTotalFrames(), before + 1);
        EXPECT_FALSE(checkingShown());
        EXPECT_EQ(ed().busy, 1) << "the failure popup holds the editor";
        const bool save = std::string(which) == "SAVE";
        auto popUp = save ? ui()->editorScreen().savePopUp() : ui()->editorScreen().randPopUp();
        EXPECT_EQ(popUp->getParent(), editor.get());
        EXPECT_EQ(labelText(save ? ui()->editorScreen().saveTitle() : ui()->editorScreen().randTitle()), "FAIL");
        EXPECT_EQ(labelText(save ? ui()->editorScreen().saveMessage() : ui()->editorScreen().randMessage()),
                  "too hard to check");
        EXPECT_EQ(logs.has("createRandMap :: NOPE"), !save);
        EXPECT_FALSE(logs.has("createRandMap :: START"));
        EXPECT_EQ(errorFileExists(kHardStage), save);
        // The frame loop and the editor go on: the popup closes and the board takes edits again.
        tap(Vec2(535, 455));
        EXPECT_EQ(ed().busy, 0);
        EXPECT_EQ(popUp->getParent(), nullptr);
        const size_t pins = ed().pins.size();
        ed().createPin(Vec2(620, 860));
        EXPECT_EQ(ed().pins.size(), pins + 1);
        std::filesystem::remove(root.path + puzzle::errorMapFileName(kHardStage, 1));
    }
}

TEST_F(EditorCheckTest, RandomTakesItsTwoChecksAFrameApartAndEndsWithTheSynchronousBoard) {
    for (unsigned seed : {1u, 7u, 23u, 91u}) {
        SCOPED_TRACE(seed);
        // The synchronous road through the same pieces: check, lengthen, rebuild, check again.
        showEditor();
        hexagon();
        const std::deque<Pin> pins = ed().pins;
        const std::deque<Line> lines = ed().lines;
        ASSERT_TRUE(gm()->mapCheck(pins, lines, gm()->createMap(pins, lines)));
        std::deque<int32_t> stroke{gm()->hintStartPin};
        for (int32_t p : *gm()->answer) stroke.push_back(p);
        std::srand(seed);
        auto variant =
            puzzle::randomVariant(static_cast<int32_t>(pins.size()), stroke, 1, 5, [] { return std::rand(); });
        const std::deque<Line> variantLines = gm()->createLineDeque(pins, variant.table);
        ASSERT_TRUE(gm()->mapCheck(pins, variantLines, std::make_shared<puzzle::PinPairTable>(variant.table)));
        const std::vector<int32_t> expectAnswer = *gm()->answer;
        const int32_t expectStart = gm()->hintStartPin;

        showEditor();
        hexagon();
        const std::vector<LineShape> first = shapes(ed().lines);
        std::srand(seed);
        logs.lines.clear();
        pressOnly("RANDOM");
        EXPECT_TRUE(ed().isChecking());
        EXPECT_TRUE(checkingShown());
        EXPECT_EQ(ed().busy, 1);
        EXPECT_EQ(shapes(ed().lines), first);
        EXPECT_FALSE(logs.has("createRandMap :: START"));

        step(1);  // the first check: the variant is built and drawn, its own check starts
        EXPECT_TRUE(logs.has("createRandMap :: START"));
        EXPECT_EQ(shapes(ed().lines), shapes(variantLines));
        for (const auto& l : ed().lines) EXPECT_EQ(l.baseSprite->getParent(), editor.get());
        EXPECT_TRUE(ed().isChecking());
        EXPECT_TRUE(checkingShown());
        EXPECT_EQ(ed().busy, 1);
        EXPECT_FALSE(ed().saved);
        EXPECT_FALSE(logs.has("allLineNumber: " + std::to_string(expectAnswer.size())));

        step(1);  // the variant's check
        EXPECT_FALSE(ed().isChecking());
        EXPECT_FALSE(checkingShown());
        EXPECT_EQ(ed().busy, 0);
        EXPECT_TRUE(ed().saved);
        EXPECT_EQ(labelColour(ui()->editorScreen().answerButton()), eng::Color3B(0, 255, 0));
        EXPECT_EQ(_answerDeque, variant.stroke);
        ASSERT_TRUE(ed().answer);
        EXPECT_EQ(*ed().answer, expectAnswer);
        EXPECT_EQ(ed().answerStartPin, expectStart);
        EXPECT_EQ(ed().answerLength, static_cast<int32_t>(expectAnswer.size()));
        EXPECT_TRUE(logs.has("allLineNumber: " + std::to_string(expectAnswer.size())));
        EXPECT_EQ(ui()->editorScreen().randPopUp()->getParent(), nullptr);
    }
}

TEST_F(EditorCheckTest, LeavingTheEditorMidCheckDropsTheResult) {
    enum class Leave { OtherScene, EngineEnds };
    struct Case {
        const char* name;
        bool hard;
        bool realTime;
        Leave leave;
    };
    const Case cases[] = {
        {"next frame's check, scene replaced", false, false, Leave::OtherScene},
        {"hard check still running, scene replaced", true, true, Leave::OtherScene},
        {"hard check still running, engine ends", true, true, Leave::EngineEnds},
        {"next frame's check, engine ends", false, false, Leave::EngineEnds},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::setJobsWaitWhenPolled(c.realTime);
        showEditor();
        if (c.hard)
            hardBoard();
        else
            triangle();
        const int stage = c.hard ? kHardStage : 2301;
        ed().stageNumber = stage;
        std::filesystem::remove(mapPath(stage, 1));
        logs.lines.clear();
        pressOnly("SAVE");
        ASSERT_TRUE(ed().isChecking());
        std::weak_ptr<MapTool> gone = editor;
        editor.reset();
        if (c.leave == Leave::OtherScene) {
            show(eng::Scene::create());
            step(3);
        } else {
            eng::Director::getInstance().reset();
        }
        EXPECT_TRUE(gone.expired());
        EXPECT_FALSE(saveFileExists(stage));
        EXPECT_FALSE(errorFileExists(stage));
        EXPECT_FALSE(logs.has("<GameManager::mapCheck> 0 PASS"));
        EXPECT_FALSE(gm()->answerReady);
    }
}

TEST_F(EditorCheckTest, TheSearchStepStopsAtTheCheckBudget) {
    hardBoard();
    auto table = gm()->createMap(ed().pins, ed().lines);
    const puzzle::PathCheckResult r = GameManager::runCheck(GameManager::checkInput(ed().pins, ed().lines, table));
    ASSERT_TRUE(r.aborted) << "the board is past the budget from its start pin";
    ASSERT_TRUE(gm()->mapArray);
    gm()->checkMessage.clear();
    gm()->answerCursor = gm()->allLineNumber;
    gm()->dfs(r.startPin);
    EXPECT_EQ(gm()->checkMessage, "too hard to check");
    ASSERT_FALSE(gm()->workingPath().empty());
    EXPECT_EQ(gm()->workingPath()[0], puzzle::kNone);
    EXPECT_EQ(*gm()->mapArray, *table) << "the table is left as it was";
}
