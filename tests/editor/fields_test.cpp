// The editor's screen: build, mode buttons and colours, stage and round bounds, number fields, toggle.
#include "editor/editor_fixture.h"
#include "game/menu/MainScene.h"

using bwtest::EditorTest;
using eng::KeyCode;
using eng::Vec2;

namespace {
const eng::Color3B kGreen(0, 255, 0);
}  // namespace

TEST_F(EditorTest, BuildShowsTheStartingValuesAndRegistersTheEditor) {
    EXPECT_EQ(gm()->getMapTool<MapTool>(), editor);
    EXPECT_EQ(fieldText(MapTool::STAGE_NO), "1");
    EXPECT_EQ(fieldText(MapTool::ROUND_NO), "1");
    EXPECT_EQ(fieldText(MapTool::MIN_L), "1");
    EXPECT_EQ(fieldText(MapTool::MAX_L), "5");
    EXPECT_EQ(fieldText(MapTool::MIN_S), "0");
    EXPECT_EQ(fieldText(MapTool::MAX_S), "0");
    EXPECT_EQ(labelColour(ui()->mapToolModeBtns[MapTool::NOPE]), kGreen);
    auto area = ui()->mapToolBoardArea.lock();
    ASSERT_TRUE(area);
    EXPECT_EQ(area->getBoundingBox(), eng::Rect(40, 230, 640, 680));
    EXPECT_EQ(area->getOpacity(), 112);
    ASSERT_TRUE(ed().movingRect);
    EXPECT_EQ(ed().movingRect->getParent(), editor.get());
    EXPECT_EQ(ed().movingRect->getLocalZOrder(), 6);
    EXPECT_EQ(ed().movingRect->getOpacity(), 130);
    // The two popups are built but not shown.
    ASSERT_TRUE(ui()->mapToolSavePopUp);
    ASSERT_TRUE(ui()->mapToolRandPopUp);
    EXPECT_EQ(ui()->mapToolSavePopUp->getParent(), nullptr);
    EXPECT_EQ(labelText(ui()->mapToolSaveTitle), "TEST");
}

TEST_F(EditorTest, ModeButtonsColourAndSetTheNewLineKind) {
    ui()->lineCreateBtnChange(MapTool::DELETE);
    int red = 0, gray = 0;
    for (auto& b : ui()->mapToolModeBtns) {
        if (labelColour(b) == MapTool::kRed) ++red;
        if (labelColour(b) == eng::Color3B::GRAY) ++gray;
    }
    EXPECT_EQ(red, 1);
    EXPECT_EQ(gray, 9);
    EXPECT_EQ(labelColour(ui()->mapToolModeBtns[MapTool::DELETE]), MapTool::kRed);

    struct Case {
        int mode;
        bool twoWay;
        int passes;
    };
    const Case cases[] = {{MapTool::THREE_ROOP, true, 3},  {MapTool::TWO_NONROOP, false, 2},
                          {MapTool::MOVING_PIN, false, 2}, {MapTool::ONE_ROOP, true, 1},
                          {MapTool::NOPE, true, 1},        {MapTool::THREE_NONROOP, false, 3}};
    for (const auto& c : cases) {
        pressMode(c.mode);
        EXPECT_EQ(ed().createMode, c.mode);
        EXPECT_EQ(ed().newLineTwoWay, c.twoWay) << c.mode;
        EXPECT_EQ(ed().newLinePasses, c.passes) << c.mode;
        EXPECT_EQ(labelColour(ui()->mapToolModeBtns[static_cast<size_t>(c.mode)]), kGreen);
    }
}

TEST_F(EditorTest, RoundButtonsStopAtOneAndTenStageHasNoUpperBound) {
    for (int i = 0; i < 12; ++i) press(">", 1);
    EXPECT_EQ(ed().roundNumber, 10);
    EXPECT_EQ(fieldText(MapTool::ROUND_NO), "10");
    for (int i = 0; i < 12; ++i) press("<", 1);
    EXPECT_EQ(ed().roundNumber, 1);
    press("<", 0);
    EXPECT_EQ(ed().stageNumber, 1);
    ed().stageNumber = 3098;
    for (int i = 0; i < 3; ++i) press(">", 0);
    EXPECT_EQ(ed().stageNumber, 3101);
    EXPECT_EQ(fieldText(MapTool::STAGE_NO), "3101");
}

TEST_F(EditorTest, TypingIntoTheRoundFieldCommitsOnlyInRange) {
    pressField(MapTool::ROUND_NO);
    EXPECT_EQ(ed().numberField, MapTool::ROUND_NO);
    EXPECT_EQ(labelColour(ui()->mapToolNumberItems[MapTool::ROUND_NO]), kGreen);
    typeDigits("42");
    EXPECT_EQ(fieldText(MapTool::ROUND_NO), "142");
    key(KeyCode::ENTER);
    EXPECT_EQ(ed().roundNumber, 1);
    EXPECT_EQ(fieldText(MapTool::ROUND_NO), "1");
    EXPECT_EQ(ed().numberField, MapTool::NO_FIELD);
    EXPECT_EQ(labelColour(ui()->mapToolNumberItems[MapTool::ROUND_NO]), eng::Color3B::BLACK);

    pressField(MapTool::ROUND_NO);
    key(KeyCode::BACKSPACE);
    key(KeyCode::BACKSPACE);  // nothing left to remove
    typeDigits("7");
    key(KeyCode::ENTER);
    EXPECT_EQ(ed().roundNumber, 7);
    EXPECT_EQ(fieldText(MapTool::ROUND_NO), "7");
}

TEST_F(EditorTest, FieldCommitRulesByField) {
    struct Case {
        int field;
        std::string typed;  // after clearing the field
        std::string shown;
        int32_t MapTool::*value;
        int32_t expected;
    };
    const Case cases[] = {
        {MapTool::STAGE_NO, "2001", "2001", &MapTool::stageNumber, 2001},
        {MapTool::STAGE_NO, "3100", "1", &MapTool::stageNumber, 1},
        {MapTool::STAGE_NO, "", "1", &MapTool::stageNumber, 1},
        {MapTool::STAGE_NO, "99999999999999", "1", &MapTool::stageNumber, 1},
        {MapTool::ROUND_NO, "10", "10", &MapTool::roundNumber, 10},
        {MapTool::ROUND_NO, "0", "1", &MapTool::roundNumber, 1},
        {MapTool::MIN_L, "99", "99", &MapTool::minLine, 99},
        {MapTool::MIN_L, "100", "1", &MapTool::minLine, 1},
        {MapTool::MAX_L, "12", "12", &MapTool::maxLine, 12},
        {MapTool::MAX_L, "0", "5", &MapTool::maxLine, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        showEditor();
        pressField(c.field);
        for (int i = 0; i < 4; ++i) key(KeyCode::BACKSPACE);
        typeDigits(c.typed);
        key(KeyCode::ENTER);
        EXPECT_EQ(ed().*c.value, c.expected);
        EXPECT_EQ(fieldText(c.field), c.shown);
    }
}

TEST_F(EditorTest, MinSAndMaxSRules) {
    pressField(MapTool::MIN_S);
    key(KeyCode::BACKSPACE);
    typeDigits("7");
    key(KeyCode::ENTER);
    EXPECT_EQ(ed().minS, 7);
    EXPECT_EQ(ed().maxS, 16);
    EXPECT_EQ(fieldText(MapTool::MAX_S), "16");

    pressField(MapTool::MAX_S);
    key(KeyCode::BACKSPACE);
    key(KeyCode::BACKSPACE);
    typeDigits("30");
    key(KeyCode::ENTER);
    EXPECT_EQ(ed().maxS, 16);
    EXPECT_EQ(fieldText(MapTool::MAX_S), "16");

    pressField(MapTool::MAX_S);
    key(KeyCode::BACKSPACE);
    key(KeyCode::BACKSPACE);
    typeDigits("9");
    key(KeyCode::ENTER);
    EXPECT_EQ(ed().maxS, 9);

    // A refused MinS shows 30 and changes nothing.
    pressField(MapTool::MIN_S);
    key(KeyCode::BACKSPACE);
    typeDigits("0");
    key(KeyCode::ENTER);
    EXPECT_EQ(fieldText(MapTool::MIN_S), "30");
    EXPECT_EQ(ed().minS, 7);
    EXPECT_EQ(ed().maxS, 9);
}

TEST_F(EditorTest, PressingAnotherFieldCommitsTheEntryFirst) {
    pressField(MapTool::MIN_L);
    key(KeyCode::BACKSPACE);
    typeDigits("3");
    pressField(MapTool::MAX_L);
    EXPECT_EQ(ed().minLine, 3);
    EXPECT_EQ(fieldText(MapTool::MIN_L), "3");
    EXPECT_EQ(ed().numberField, MapTool::MAX_L);
    EXPECT_EQ(labelColour(ui()->mapToolNumberItems[MapTool::MAX_L]), kGreen);
    EXPECT_EQ(labelColour(ui()->mapToolNumberItems[MapTool::MIN_L]), eng::Color3B::BLACK);

    // Choosing a field and leaving it untouched keeps its value, whatever was typed elsewhere before.
    pressField(MapTool::STAGE_NO);
    pressField(MapTool::ROUND_NO);
    EXPECT_EQ(ed().maxLine, 5);
    EXPECT_EQ(ed().stageNumber, 1);
    EXPECT_EQ(fieldText(MapTool::STAGE_NO), "1");
}

TEST_F(EditorTest, KeysDoNothingWithoutAField) {
    typeDigits("5");
    key(KeyCode::ENTER);
    key(KeyCode::BACKSPACE);
    EXPECT_EQ(fieldText(MapTool::STAGE_NO), "1");
    EXPECT_EQ(fieldText(MapTool::ROUND_NO), "1");
    EXPECT_EQ(ed().stageNumber, 1);
    // The back key is not an entry key either.
    pressField(MapTool::STAGE_NO);
    key(KeyCode::BACK);
    EXPECT_EQ(fieldText(MapTool::STAGE_NO), "1");
    EXPECT_EQ(ed().numberField, MapTool::STAGE_NO);
}

TEST_F(EditorTest, BoardAreaToggleFlipsTheOverlayAndTheGlobal) {
    auto area = ui()->mapToolBoardArea.lock();
    ASSERT_TRUE(area);
    iscreateBgRect = true;
    ed().createBgBtn(nullptr);
    EXPECT_EQ(area->getOpacity(), 0);
    EXPECT_FALSE(iscreateBgRect);
    ed().busy = 1;  // works while busy
    ed().createBgBtn(nullptr);
    EXPECT_EQ(area->getOpacity(), 112);
    EXPECT_TRUE(iscreateBgRect);
}

TEST_F(EditorTest, BackButtonReturnsToTheMainScene) {
    ed().busy = 1;
    press("< GAME SCENE");
    step(1);
    EXPECT_EQ(ui()->getMapTool<MapTool>(), editor) << "ignored while busy";
    ASSERT_TRUE(eng::Director::getInstance().getRunningScene());
    EXPECT_FALSE(
        std::dynamic_pointer_cast<MainScene>(eng::Director::getInstance().getRunningScene()->getChildren()[0]));
    ed().busy = 0;
    press("< GAME SCENE");
    step(2);
    auto scene = eng::Director::getInstance().getRunningScene();
    ASSERT_TRUE(scene);
    bool mainShown = false;
    for (auto& c : scene->getChildren()) mainShown = mainShown || std::dynamic_pointer_cast<MainScene>(c) != nullptr;
    EXPECT_TRUE(mainShown);
}
