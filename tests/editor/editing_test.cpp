// Editing with real touches: chains, line kinds over a pair, the grid, deleting, moving and icon slides.
#include "editor/editor_fixture.h"

using bwtest::EditorTest;
using eng::Vec2;

namespace {
const Vec2 kA(200, 400), kB(400, 400), kC(400, 600);
}  // namespace

TEST_F(EditorTest, ThreeTapsInOneRoopMakeAChainOfThreePinsAndTwoLines) {
    pressMode(MapTool::ONE_ROOP);
    tapChain({kA, kB, kC});
    ASSERT_EQ(ed().pins.size(), 3u);
    EXPECT_EQ(ed().pins[0].position, kA);
    EXPECT_EQ(ed().pins[2].position, kC);
    ASSERT_EQ(ed().lines.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const Line& l = ed().lines[static_cast<size_t>(i)];
        EXPECT_EQ(l.startPin, i);
        EXPECT_EQ(l.endPin, i + 1);
        EXPECT_EQ(l.getLineTeyp(), MapTool::ONE_ROOP);
        ASSERT_TRUE(l.baseSprite);
        EXPECT_EQ(l.baseSprite->getParent(), editor.get());
    }
    EXPECT_EQ(labelText(ui()->editorScreen().pinLabel()), "PIN : 3");
    EXPECT_EQ(labelText(ui()->editorScreen().lineLabel()), "LINE : 2");
    EXPECT_EQ(ed().lastPin, 2);
    EXPECT_FALSE(ed().saved);
}

TEST_F(EditorTest, NopeTapsOnlyPlacePins) {
    tapChain({kA, kB, kC});
    EXPECT_EQ(ed().pins.size(), 3u);
    EXPECT_TRUE(ed().lines.empty());
    EXPECT_EQ(labelText(ui()->editorScreen().lineLabel()), "LINE : 0");
}

TEST_F(EditorTest, OneWayLineDrawnAgainFromItsStartReverses) {
    tapChain({kA, kB});
    pressMode(MapTool::TWO_NONROOP);
    const std::pair<int, int> expected[] = {{0, 1}, {1, 0}, {0, 1}};
    for (auto [from, to] : expected) {
        drag(kA, kB);
        ASSERT_EQ(ed().lines.size(), 1u);
        EXPECT_EQ(ed().lines[0].startPin, from);
        EXPECT_EQ(ed().lines[0].endPin, to);
        EXPECT_EQ(ed().lines[0].getLineTeyp(), MapTool::TWO_NONROOP);
        // The arrow sits a fifth of the way from the current start.
        ASSERT_TRUE(ed().lines[0].arrowSprite);
        const Vec2 start = ed().pins[static_cast<size_t>(from)].position;
        const Vec2 end = ed().pins[static_cast<size_t>(to)].position;
        EXPECT_EQ(ed().lines[0].arrowSprite->getPosition(), start + (end - start) * 0.2f);
    }
    EXPECT_EQ(labelText(ui()->editorScreen().lineLabel()), "LINE : 2");
}

TEST_F(EditorTest, SameTwoWayKindChangesNothingAnotherKindReplacesTheLine) {
    tapChain({kA, kB});
    pressMode(MapTool::ONE_ROOP);
    drag(kA, kB);
    ASSERT_EQ(ed().lines.size(), 1u);
    auto firstBase = ed().lines[0].baseSprite;
    ed().saved = true;
    drag(kB, kA);
    ASSERT_EQ(ed().lines.size(), 1u);
    EXPECT_EQ(ed().lines[0].baseSprite, firstBase);
    EXPECT_TRUE(ed().saved) << "a refused line is no change";

    pressMode(MapTool::THREE_ROOP);
    drag(kB, kA);
    ASSERT_EQ(ed().lines.size(), 1u);
    const Line& l = ed().lines[0];
    EXPECT_EQ(l.getLineTeyp(), MapTool::THREE_ROOP);
    EXPECT_EQ(l.startPin, 1);
    EXPECT_EQ(l.endPin, 0);
    EXPECT_NE(l.baseSprite, firstBase);
    EXPECT_EQ(firstBase->getParent(), nullptr);
    ASSERT_TRUE(l.iconSprite);
    EXPECT_EQ(l.iconSprite->getPosition(), Vec2(300, 400));
    EXPECT_EQ(labelText(ui()->editorScreen().lineLabel()), "LINE : 3");
    EXPECT_FALSE(ed().saved);
}

TEST_F(EditorTest, NewLineReplacesBothOneWayLinesOfAPair) {
    // A loaded board can hold a pair as two one-way lines (2 passes one way, 1 back).
    ed().createPin(kA);
    ed().createPin(kB);
    ed().lineTeypBtn(MapTool::TWO_NONROOP);
    ASSERT_TRUE(ed().createLine(0, 1));
    ed().lines.push_back(Line());
    Line& back = ed().lines.back();
    back.setInfomation(1, 0, 1, false, false);
    back.setTextureRect(kB, kA);
    back.draw(editor, 2);
    auto backBase = back.baseSprite;

    ed().lineTeypBtn(MapTool::ONE_ROOP);
    ASSERT_TRUE(ed().createLine(0, 1));
    ASSERT_EQ(ed().lines.size(), 1u);
    EXPECT_EQ(ed().lines[0].getLineTeyp(), MapTool::ONE_ROOP);
    ASSERT_TRUE(ed().lines[0].baseSprite);
    EXPECT_EQ(backBase->getParent(), nullptr);
    EXPECT_EQ(labelText(ui()->editorScreen().lineLabel()), "LINE : 1");
}

TEST_F(EditorTest, PinsSnapToTheTwentyUnitGrid) {
    tap(Vec2(107, 313));
    ASSERT_EQ(ed().pins.size(), 1u);
    EXPECT_EQ(ed().pins[0].position, Vec2(100, 320));
    EXPECT_EQ(ed().pins[0].sprite->getPosition(), Vec2(100, 320));
    ed().createPin(Vec2(109.9f, 329.9f));
    ed().createPin(Vec2(90.0f, 310.0f));
    EXPECT_EQ(ed().pins.size(), 1u);
    ed().createPin(Vec2(110.0f, 330.0f));
    ASSERT_EQ(ed().pins.size(), 2u);
    EXPECT_EQ(ed().pins[1].position, Vec2(120, 340));
}

TEST_F(EditorTest, TapsOutsideTheBoardAreaPlaceNothing) {
    tap(Vec2(20, 600));
    tap(Vec2(360, 950));
    tap(Vec2(360, 215));
    EXPECT_TRUE(ed().pins.empty());
}

TEST_F(EditorTest, DeletingPinOneOfThreeRemovesItsLinesAndRenumbers) {
    pressMode(MapTool::ONE_ROOP);
    tapChain({kA, kB, kC});
    tap(kA);  // closes the triangle: a line from pin 2 to pin 0
    ASSERT_EQ(ed().lines.size(), 3u);
    auto pinOne = ed().pins[1].sprite;

    pressMode(MapTool::DELETE);
    eng::EventDispatcher::getInstance().touchBegan(0, kB);
    step(1);
    EXPECT_EQ(pinOne->getColor(), MapTool::kRed);
    EXPECT_EQ(ed().lines[0].baseSprite->getColor(), MapTool::kRed);
    EXPECT_EQ(ed().lines[1].overlaySprite->getColor(), MapTool::kRed);
    EXPECT_EQ(ed().lines[2].baseSprite->getColor(), MapTool::kWhite);
    eng::EventDispatcher::getInstance().touchEnded(0, kB);
    step(1);

    ASSERT_EQ(ed().pins.size(), 2u);
    EXPECT_EQ(ed().pins[1].position, kC);
    EXPECT_EQ(pinOne->getParent(), nullptr);
    ASSERT_EQ(ed().lines.size(), 1u);
    EXPECT_EQ(ed().lines[0].startPin, 1);
    EXPECT_EQ(ed().lines[0].endPin, 0);
    EXPECT_EQ(ed().lastPin, MapTool::kNone);
    EXPECT_EQ(labelText(ui()->editorScreen().pinLabel()), "PIN : 2");
    EXPECT_EQ(labelText(ui()->editorScreen().lineLabel()), "LINE : 1");
}

TEST_F(EditorTest, DeleteReleasedOffThePinKeepsItAndClearsTheMarks) {
    pressMode(MapTool::ONE_ROOP);
    tapChain({kA, kB});
    pressMode(MapTool::DELETE);
    drag(kB, Vec2(500, 500));
    EXPECT_EQ(ed().pins.size(), 2u);
    EXPECT_EQ(ed().lines.size(), 1u);
    EXPECT_EQ(ed().pins[1].sprite->getColor(), MapTool::kWhite);
    EXPECT_EQ(ed().lines[0].baseSprite->getColor(), MapTool::kWhite);
}

TEST_F(EditorTest, DeleteHitTestOnLines) {
    struct Case {
        Vec2 from, to, touch;
        bool deleted;
    };
    const Case cases[] = {
        {{200, 400}, {400, 400}, {300, 405}, true},   // level line: a band of +-10
        {{200, 400}, {400, 400}, {300, 412}, false},  // outside the band
        {{300, 300}, {300, 700}, {305, 500}, true},   // upright line
        {{300, 300}, {300, 700}, {280, 500}, false},
        {{200, 400}, {400, 500}, {300, 450}, true},   // slanted: on the line
        {{200, 400}, {400, 500}, {300, 458}, false},  // slanted: more than 3 degrees off
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.touch.x << "," << c.touch.y);
        showEditor();
        pressMode(MapTool::ONE_ROOP);
        tapChain({c.from, c.to});
        ASSERT_EQ(ed().lines.size(), 1u);
        pressMode(MapTool::DELETE);
        tap(c.touch);
        EXPECT_EQ(ed().lines.size(), c.deleted ? 0u : 1u);
        EXPECT_EQ(ed().pins.size(), 2u);
    }
}

TEST_F(EditorTest, MovingSelectionDragFollowsTheGridAndLinesFollow) {
    pressMode(MapTool::ONE_ROOP);
    tapChain({kA, Vec2(300, 400), Vec2(500, 600)});
    pressMode(MapTool::MOVING_PIN);
    // A rectangle from the upper left around pins 0 and 1.
    drag(Vec2(150, 450), Vec2(350, 350));
    EXPECT_EQ(ed().movingPins, (std::deque<int32_t>{0, 1}));
    EXPECT_EQ(ed().pins[0].sprite->getColor(), MapTool::kBlue);
    EXPECT_EQ(ed().pins[2].sprite->getColor(), MapTool::kWhite);
    EXPECT_EQ(ed().movingRect->getTextureRect(), eng::Rect(0, 0, 0, 0));

    drag(kA, Vec2(224, 493));
    EXPECT_EQ(ed().pins[0].position, Vec2(220, 500));
    EXPECT_EQ(ed().pins[1].position, Vec2(320, 500));
    EXPECT_EQ(ed().pins[1].sprite->getPosition(), Vec2(320, 500));
    EXPECT_EQ(ed().pins[2].position, Vec2(500, 600));
    EXPECT_EQ(ed().lines[0].startPoint, Vec2(220, 500));
    EXPECT_EQ(ed().lines[1].startPoint, Vec2(320, 500));
    EXPECT_EQ(ed().lines[1].endPoint, Vec2(500, 600));
    EXPECT_TRUE(ed().movingPins.empty());
    EXPECT_EQ(ed().pins[0].sprite->getColor(), MapTool::kWhite);
}

TEST_F(EditorTest, MovingSelectionOntoAnotherPinOrOffTheBoardReturnsWhole) {
    const Vec2 targets[] = {Vec2(500, 600) /* onto pin 2 */, Vec2(700, 400) /* off the board */};
    for (Vec2 target : targets) {
        SCOPED_TRACE(testing::Message() << target.x << "," << target.y);
        showEditor();
        pressMode(MapTool::ONE_ROOP);
        tapChain({kA, Vec2(300, 400), Vec2(500, 600)});
        pressMode(MapTool::MOVING_PIN);
        drag(Vec2(150, 450), Vec2(350, 350));
        ASSERT_EQ(ed().movingPins.size(), 2u);

        auto& ev = eng::EventDispatcher::getInstance();
        ev.touchBegan(0, kA);
        step(1);
        ev.touchMoved(0, target);
        step(1);
        EXPECT_EQ(ed().pins[0].position, target);
        EXPECT_EQ(ed().pins[0].sprite->getColor(), MapTool::kRed);
        EXPECT_FALSE(ed().movingValid[0]);
        ev.touchEnded(0, target);
        step(1);

        EXPECT_EQ(ed().pins[0].position, kA);
        EXPECT_EQ(ed().pins[1].position, Vec2(300, 400));
        EXPECT_EQ(ed().pins[0].sprite->getPosition(), kA);
        EXPECT_EQ(ed().lines[0].startPoint, kA);
        EXPECT_EQ(ed().lines[0].endPoint, Vec2(300, 400));
        EXPECT_EQ(ed().pins[0].sprite->getColor(), MapTool::kWhite);
        EXPECT_TRUE(ed().movingPins.empty());
    }
}

TEST_F(EditorTest, SelectionRectangleDraggedUpOrLeftSelectsNothing) {
    tapChain({kA, Vec2(300, 400)});
    pressMode(MapTool::MOVING_PIN);
    drag(Vec2(350, 450), Vec2(150, 350));
    EXPECT_TRUE(ed().movingPins.empty());
    drag(Vec2(150, 350), Vec2(350, 450));
    EXPECT_TRUE(ed().movingPins.empty());
    EXPECT_EQ(ed().pins[0].sprite->getColor(), MapTool::kWhite);
}

TEST_F(EditorTest, DeletingAPinDropsTheMovingSelection) {
    tapChain({kA, kB, kC});
    pressMode(MapTool::MOVING_PIN);
    drag(Vec2(150, 650), Vec2(450, 350));
    ASSERT_EQ(ed().movingPins.size(), 3u);
    pressMode(MapTool::DELETE);
    tap(kA);
    EXPECT_TRUE(ed().movingPins.empty());
    pressMode(MapTool::MOVING_PIN);
    // A drag on a pin now moves that pin only, with valid numbers.
    drag(kC, Vec2(400, 700));
    ASSERT_EQ(ed().pins.size(), 2u);
    EXPECT_EQ(ed().pins[0].position, kB);
    EXPECT_EQ(ed().pins[1].position, Vec2(400, 700));
}

TEST_F(EditorTest, LineDirMoveSlidesTheIconOneStepPerMoveWithinZeroToNine) {
    pressMode(MapTool::TWO_ROOP);
    tapChain({kA, Vec2(600, 400)});
    ASSERT_EQ(ed().lines.size(), 1u);
    Line& l = ed().lines[0];
    ASSERT_TRUE(l.iconSprite);
    ASSERT_EQ(l.iconSprite->getPosition(), Vec2(400, 400));

    pressMode(MapTool::LINE_DIR_MOVE);
    auto& ev = eng::EventDispatcher::getInstance();
    ev.touchBegan(0, Vec2(400, 400));
    step(1);
    EXPECT_EQ(ed().selectedLine, 0);
    EXPECT_EQ(l.iconSprite->getColor(), MapTool::kOrange);
    // Far toward the end: one step per move event, never past 9.
    std::vector<int> seen;
    for (int i = 0; i < 8; ++i) {
        ev.touchMoved(0, Vec2(700, 400));
        step(1);
        seen.push_back(l.lineDirPos);
    }
    EXPECT_EQ(seen, (std::vector<int>{6, 7, 8, 9, 9, 9, 9, 9}));
    EXPECT_EQ(l.iconSprite->getPosition(), Vec2(560, 400));
    ev.touchEnded(0, Vec2(700, 400));
    step(1);
    EXPECT_EQ(l.iconSprite->getColor(), MapTool::kWhite);

    // Back onto the start pin: one step per move until the icon is within a tenth of the finger.
    ev.touchBegan(0, Vec2(560, 400));
    step(1);
    seen.clear();
    for (int i = 0; i < 9; ++i) {
        ev.touchMoved(0, kA);
        step(1);
        seen.push_back(l.lineDirPos);
    }
    ev.touchEnded(0, kA);
    step(1);
    EXPECT_EQ(seen, (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1, 1}));
    EXPECT_EQ(l.iconSprite->getPosition(), Vec2(240, 400));
    EXPECT_EQ(ed().pins.size(), 2u) << "no pins are made in this mode";
}

TEST_F(EditorTest, GuideLineFollowsTheFingerFromThePinInLineModes) {
    pressMode(MapTool::ONE_ROOP);
    tapChain({kA, kB});
    auto& ev = eng::EventDispatcher::getInstance();
    ev.touchBegan(0, kB);
    step(1);
    ev.touchMoved(0, Vec2(400, 550));
    step(1);
    ASSERT_TRUE(ed().guideLine.overlaySprite);
    EXPECT_EQ(ed().guideLine.overlaySprite->getPosition(), kB);
    EXPECT_FLOAT_EQ(ed().guideLine.overlaySprite->getTextureRect().size.width, 150.0f);
    EXPECT_FLOAT_EQ(ed().guideLine.overlaySprite->getRotation(), -90.0f);
    ev.touchEnded(0, Vec2(400, 550));
    step(1);
    EXPECT_EQ(ed().guideLine.overlaySprite->getTextureRect(), eng::Rect(0, 0, 0, 0));
    // The drag from pin 1 ended on empty board: a new pin joined to pin 1.
    ASSERT_EQ(ed().pins.size(), 3u);
    EXPECT_EQ(ed().pins[2].position, Vec2(400, 560));
    EXPECT_GE(lineIndex(1, 2), 0);
}

TEST_F(EditorTest, CorrectionCentresTheBoardOnTheBoardArea) {
    pressMode(MapTool::ONE_ROOP);
    tapChain({Vec2(100, 300), Vec2(300, 300), Vec2(300, 500)});
    ed().correctionPinPosition();
    EXPECT_EQ(ed().pins[0].position, Vec2(260, 470));
    EXPECT_EQ(ed().pins[2].position, Vec2(460, 670));
    EXPECT_EQ(ed().pins[2].sprite->getPosition(), Vec2(460, 670));
    EXPECT_EQ(ed().lines[1].endPoint, Vec2(460, 670));
}
