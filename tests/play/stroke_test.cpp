// The stroke: choosing the start pin, passes by arrival and by direction, one-way lines, drop limits, draw order.
#include <cmath>

#include "play/play_fixture.h"

namespace bwtest {
namespace {

constexpr int kNone = -999;

class StrokeTest : public PlayTest {
protected:
    // Index of a node among the scene's children in drawing order.
    int drawIndex(const std::shared_ptr<eng::Node>& n) {
        const auto& kids = game()->getChildren();
        for (size_t i = 0; i < kids.size(); ++i)
            if (kids[i] == n) return static_cast<int>(i);
        return -1;
    }
    float guideWidth() { return game()->guideLine.overlaySprite->getTextureRect().size.width; }
    // The guide's rounded end: shown only with the guide, at its far end.
    bool capAtGuideEnd() {
        auto cap = game()->guideLine.overlaySprite->getChildByName("guideCap");
        return cap && cap->isVisible() && std::fabs(cap->getPosition().x - guideWidth()) < 0.01f;
    }
};

TEST_F(StrokeTest, StartPinCatchTakesTheHighestIndexStrictlyWithinFifty) {
    // Pins 3 and 5 lie 90 apart; the others far away. Pins are 72 wide, so 41 off centre is outside.
    Board b{{{120, 300}, {600, 300}, {360, 1000}, {200, 700}, {600, 900}, {290, 700}}, std::vector<int>(36, 0), 0, {1}};
    auto link = [&](int a, int c) { b.table[a * 6 + c] = b.table[c * 6 + a] = 1; };
    link(0, 1);
    link(3, 5);
    link(2, 4);
    writeBoard(3001, 1, b);
    auto* g = start(3001);

    // 49 from pin 3, 41 from pin 5: the higher index wins even though it is not the nearer rule's only hit.
    tap({249, 700});
    EXPECT_EQ(g->strokeStartPin, 5);
    EXPECT_TRUE(logs.has("DIST : 41.000000"));

    g->undoBtn(nullptr);
    ASSERT_EQ(g->strokeStartPin, kNone);
    logs.lines.clear();
    // Exactly 50 from pin 0 catches nothing, but the touch is still claimed.
    down({170, 300});
    step(1);
    EXPECT_TRUE(g->touching);
    EXPECT_EQ(g->strokeStartPin, kNone);
    up({170, 300});
    step(1);
    for (auto& l : logs.lines) EXPECT_EQ(l.rfind("DIST", 0), std::string::npos) << l;
}

TEST_F(StrokeTest, TappingTheStartPinAgainDropsIt) {
    writeBoard(3002, 1, triangleBoard());
    auto* g = start(3002);
    tapPin(0);
    EXPECT_EQ(g->strokeStartPin, 0);
    EXPECT_EQ(g->pins[0].selectAnimation->getOpacity(), 255);
    down(pinAt(0));
    step(1);
    EXPECT_FALSE(g->touching);
    EXPECT_EQ(g->strokeStartPin, kNone);
    EXPECT_EQ(g->pins[0].selectAnimation->getOpacity(), 0);
    up(pinAt(0));
    step(1);
    EXPECT_TRUE(g->lineStack.empty());
}

TEST_F(StrokeTest, OneWayLineOnlyFromItsStart) {
    // One-way from pin 0 (left) to pin 1 (right).
    writeBoard(3003, 1, Board{{{200, 600}, {520, 600}}, {0, 1, 0, 0}, 0, {1}});
    auto* g = start(3003);

    // Backwards by arrival: the start pin is dropped, no pass.
    tapPin(1);
    tapPin(0);
    EXPECT_EQ(passCounts(), std::vector<int>{0});
    // Backwards by direction and then by arrival within one drag.
    down(pinAt(1));
    step(1);
    ASSERT_EQ(g->strokeStartPin, 1);
    slide(pinAt(1), {130, 600});
    up({130, 600});
    step(1);
    EXPECT_EQ(passCounts(), std::vector<int>{0});
    EXPECT_EQ(g->popupState, 0);

    g->undoBtn(nullptr);
    ASSERT_EQ(g->strokeStartPin, kNone);
    // Forwards by direction alone: 3.9 degrees off, the finger stops past the pin, never on it.
    down(pinAt(0));
    step(1);
    move({640, 570});
    step(1);
    EXPECT_EQ(passCounts(), std::vector<int>{1});
    up({640, 570});
    step(1);
    EXPECT_EQ(g->popupState, GameScene::kPopupCleared);
}

TEST_F(StrokeTest, DirectionsMatchAcrossTheHalfTurn) {
    // A one-way line from the right pin (1) to the left pin (0): direction 180 degrees.
    writeBoard(3004, 1, Board{{{200, 600}, {520, 600}}, {0, 0, 1, 0}, 1, {0}});
    auto* g = start(3004);
    down(pinAt(1));
    step(1);
    // Left and 2 degrees below the horizontal: -178 degrees.
    float dy = 380.0f * std::tan(2.0f * 3.14159265f / 180.0f);
    move({140, 600 - dy});
    step(1);
    EXPECT_EQ(passCounts(), std::vector<int>{1});
    up({140, 600 - dy});
    step(1);

    // A two-way line matches its reverse direction too; 6 degrees off matches neither.
    writeBoard(3005, 1, Board{{{200, 600}, {520, 600}, {360, 1000}}, {0, 1, 0, 1, 0, 1, 0, 1, 0}, 0, {1, 2}});
    g = start(3005);
    down(pinAt(0));
    step(1);
    float off6 = 440.0f * std::tan(6.0f * 3.14159265f / 180.0f);
    move({640, 600 - off6});
    step(1);
    EXPECT_EQ(passCounts(), (std::vector<int>{0, 0}));
    float off3 = 440.0f * std::tan(3.0f * 3.14159265f / 180.0f);
    move({640, 600 - off3});
    step(1);
    // The line between 0 and 1 is stored from the higher pin: 180 degrees, reversed by the finger.
    ASSERT_EQ(g->lines[0].startPin, 1);
    EXPECT_EQ(passCounts(), (std::vector<int>{1, 0}));
    EXPECT_EQ(g->currentPin, 1);
}

TEST_F(StrokeTest, ThreePassLineBackAndForth) {
    // 0-1 demands three passes, 1-2 one, so three passes of 0-1 do not finish the board.
    writeBoard(3006, 1, Board{{{200, 600}, {520, 600}, {520, 900}}, {0, 3, 0, 3, 0, 1, 0, 1, 0}, 0, {1, 0, 1, 2}});
    auto* g = start(3006);
    tapPath({0, 1, 0, 1});
    EXPECT_EQ(passCounts(), (std::vector<int>{3, 0}));
    EXPECT_TRUE(g->lines[0].completed);
    tapPin(0);
    EXPECT_EQ(passCounts(), (std::vector<int>{3, 0}));
    EXPECT_EQ(g->lineStack.size(), 3u);
    EXPECT_EQ(g->currentPin, 1);
    // The stack keeps the pins as numbers of the passes, oldest first.
    EXPECT_EQ(g->lineStack.front(), std::make_pair(0.0f, 1.0f));
    EXPECT_EQ(g->lineStack[1], std::make_pair(1.0f, 0.0f));

    // Only a finished line takes the finished fill; a pass undone gives back the owed colour's own.
    const eng::Color3B done = g->lines[0].overlaySprite->getColor();
    EXPECT_NE(done, eng::Color3B::WHITE);
    EXPECT_EQ(g->lines[1].overlaySprite->getColor(), eng::Color3B::WHITE);
    g->undoBtn(nullptr);
    EXPECT_EQ(passCounts(), (std::vector<int>{2, 0}));
    EXPECT_EQ(g->lines[0].overlaySprite->getColor(), eng::Color3B::WHITE);
    tapPin(1);
    EXPECT_EQ(passCounts(), (std::vector<int>{3, 0}));
    EXPECT_EQ(g->lines[0].overlaySprite->getColor(), done);
}

TEST_F(StrokeTest, HeadsUpBandDropsTheTouchButTheRightEdgeDoesNot) {
    writeBoard(3007, 1, triangleBoard());
    auto* g = start(3007);
    down(pinAt(0));
    step(1);
    move({300, 500});
    step(1);
    EXPECT_GT(guideWidth(), 0.0f);
    EXPECT_TRUE(capAtGuideEnd());
    // x = 720 exactly is still followed, but the guide line hides.
    move({720, 500});
    step(1);
    EXPECT_TRUE(g->touching);
    EXPECT_EQ(guideWidth(), 0.0f);
    EXPECT_FALSE(capAtGuideEnd());
    move({300, 1151});
    step(1);
    EXPECT_FALSE(g->touching);
    EXPECT_EQ(guideWidth(), 0.0f);
    // The rest of that touch is ignored, even over the next pin.
    move(pinAt(1));
    step(1);
    EXPECT_EQ(passCounts(), (std::vector<int>{0, 0, 0}));
    up(pinAt(1));
    step(1);
    // A new touch goes on from the same head.
    EXPECT_EQ(g->strokeStartPin, 0);
    tapPin(1);
    EXPECT_EQ(g->currentPin, 1);
    EXPECT_EQ(g->lineStack.size(), 1u);
}

TEST_F(StrokeTest, ATapRightAfterTheStartClearsWhenLifted) {
    writeBoard(3008, 1, twoPinBoard());
    auto* g = start(3008);
    tapPin(1);
    down(pinAt(0));
    step(1);
    EXPECT_EQ(passCounts(), std::vector<int>{1});
    EXPECT_EQ(g->popupState, 0);
    EXPECT_EQ(g->playState, 0);
    up(pinAt(0));
    step(1);
    EXPECT_EQ(g->popupState, GameScene::kPopupCleared);
    EXPECT_EQ(g->playState, 1);
    EXPECT_EQ(g->strokeStartPin, kNone);
    // Input is closed once the board is cleared.
    EXPECT_EQ(g->getLineIndex(0, 1), kNone);
}

TEST_F(StrokeTest, SeveralPassesInOneDrag) {
    writeBoard(3009, 1, triangleBoard());
    auto* g = start(3009);
    down(pinAt(0));
    step(1);
    slide(pinAt(0), pinAt(1));
    slide(pinAt(1), pinAt(2));
    EXPECT_EQ(g->lineStack.size(), 2u);
    EXPECT_EQ(g->currentPin, 2);
    slide(pinAt(2), pinAt(0));
    EXPECT_EQ(g->popupState, GameScene::kPopupCleared);
    up(pinAt(0));
    step(1);
}

TEST_F(StrokeTest, PassedLinesAreDrawnAboveTheRestNewestOnTop) {
    // A: one-way 0 -> 1, two passes; B: one-way 1 -> 0, one pass; C: 1-2, never passed.
    writeBoard(3010, 1, Board{{{200, 600}, {520, 600}, {520, 900}}, {0, 2, 0, 1, 0, 1, 0, 1, 0}, 0, {1, 0, 1, 2}});
    auto* g = start(3010);
    auto find = [&](int from, int to) -> Line& {
        for (auto& l : g->lines)
            if (l.startPin == from && l.endPin == to) return l;
        ADD_FAILURE() << from << "->" << to;
        return g->lines[0];
    };
    Line& a = find(0, 1);
    Line& b = find(1, 0);
    Line& c = find(2, 1);
    tapPath({0, 1, 0, 1});
    ASSERT_EQ(a.passCount, 2);
    ASSERT_EQ(b.passCount, 1);
    EXPECT_LT(drawIndex(c.baseSprite), drawIndex(b.baseSprite));
    EXPECT_LT(drawIndex(b.overlaySprite), drawIndex(a.baseSprite));
    EXPECT_LT(drawIndex(a.baseSprite), drawIndex(a.overlaySprite));
    EXPECT_LT(drawIndex(c.overlaySprite), drawIndex(b.baseSprite));
}

TEST_F(StrokeTest, TutorialChoiceFollowsTheKindsOfLines) {
    // One one-way line of three passes.
    Board oneWay3{{{200, 600}, {520, 600}}, {0, 3, 0, 0}, 0, {1, 1, 1}};
    writeBoard(3011, 1, oneWay3);
    PlayerInfo::getInstance();
    auto* p = player();
    p->tutorial = {false, false, false};
    auto* gm = GameManager::getInstance();
    gm->stageNumber = 3011;
    gm->gameMode = kStage;
    eng::Director::getInstance().runWithScene(GameScene::createScene());
    step(1);
    auto* g = game();
    EXPECT_EQ(g->popupState, GameScene::kPopupTutorial);
    EXPECT_EQ(g->playState, 2);
    EXPECT_EQ(p->tutorial, (std::array<bool, 3>{false, false, true}));
    auto tutorial = UIManager::getInstance()->inGame.tutorialPopUp;
    ASSERT_TRUE(tutorial);
    EXPECT_TRUE(tutorial->isRunning());
    EXPECT_EQ(tutorial->getCurrentAnimation(), "tutorial_3");
    auto arrow = g->lines[0].arrowSprite;
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->getNumberOfRunningActions(), 0);
    // The board refuses touches under the tutorial.
    tapPin(0);
    EXPECT_EQ(g->strokeStartPin, kNone);

    g->tutorialBtn(nullptr);
    EXPECT_FALSE(tutorial->isRunning());
    EXPECT_EQ(g->playState, 0);
    EXPECT_GT(arrow->getNumberOfRunningActions(), 0);

    // The same board in challenge mode opens nothing and starts the arrows at once.
    p->tutorial = {false, false, false};
    gm->gameMode = kChallenge;
    eng::Director::getInstance().replaceScene(GameScene::createScene());
    step(1);
    g = game();
    EXPECT_EQ(g->popupState, 0);
    EXPECT_EQ(g->playState, 0);
    EXPECT_FALSE(UIManager::getInstance()->inGame.tutorialPopUp->isRunning());
    EXPECT_GT(g->lines[0].arrowSprite->getNumberOfRunningActions(), 0);
    EXPECT_EQ(p->tutorial, (std::array<bool, 3>{false, false, false}));
}

TEST_F(StrokeTest, TutorialForTwoWayMultiPassLines) {
    writeBoard(3012, 1, Board{{{200, 600}, {520, 600}}, {0, 2, 2, 0}, 0, {1, 0}});
    UIManager::getInstance()->getTex();
    ASSERT_FALSE(UIManager::getInstance()->getText(7).empty());
    PlayerInfo::getInstance()->tutorial = {false, true, true};
    auto* gm = GameManager::getInstance();
    gm->stageNumber = 3012;
    gm->gameMode = kStage;
    eng::Director::getInstance().runWithScene(GameScene::createScene());
    step(1);
    EXPECT_EQ(game()->popupState, GameScene::kPopupTutorial);
    EXPECT_EQ(UIManager::getInstance()->inGame.tutorialPopUp->getCurrentAnimation(), "tutorial_1");
    EXPECT_EQ(UIManager::getInstance()->inGame.tutorialLabel.lock()->getString(), UIManager::getInstance()->getText(7));
}

// The play screen moves an icon the file puts hard against another line's pin, and only that one.
TEST_F(StrokeTest, IconsHardAgainstAnotherPinMoveAlongTheirLine) {
    // 0-1 owes two passes with its icon in the middle, 70 below pin 2; 1-2 and 2-0 owe one.
    writeBoard(3020, 1, Board{{{100, 500}, {500, 500}, {300, 570}}, {0, 2, 1, 2, 0, 1, 1, 1, 0}, 0, {1, 0, 2, 1}});
    auto* g = start(3020);
    const Line& l = g->lines[0];
    ASSERT_TRUE(l.iconSprite);
    const eng::Vec2 icon = l.iconSprite->getPosition();
    EXPECT_FLOAT_EQ(icon.y, 500.0f);
    EXPECT_GT(icon.distance(g->pins[2].position), 51.0f + 24.0f);
    EXPECT_NE(l.lineDirPos, 5);
}

}  // namespace
}  // namespace bwtest
