// Pins and lines: the pieces of each kind, stretching, rotation, the look of every pass state,
// the icon and the arrow. Looks are checked by the template whose picture a piece shows.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Director.h"
#include "game/board/Line.h"
#include "game/board/Pin.h"
#include "game/board/SpriteManager.h"
#include "support/test_env.h"

namespace {

using eng::Rect;
using eng::Vec2;

// Which template a piece's picture comes from: 14..22 as the slots, 0 when none matches.
int slotOf(const std::shared_ptr<eng::Sprite>& s) {
    // A missing piece and a piece without a texture both count as 0, so tests can state "no piece"
    // as a slot.
    if (!s || !s->getTexture()) return 0;
    auto* sm = SpriteManager::getInstance();
    // Pieces share the texture of the template they were made from, so comparing texture pointers
    // identifies the picture. Slots 14 to 18 are line pictures, 19 the arrow, 20 to 22 the icons.
    for (int i = 0; i <= 4; ++i)
        if (sm->getLinesSprite(i) && s->getTexture() == sm->getLinesSprite(i)->getTexture()) return 14 + i;
    if (sm->getLineDirSprite() && s->getTexture() == sm->getLineDirSprite()->getTexture()) return 19;
    for (int i = 0; i <= 2; ++i)
        if (sm->getLineIconSprite(i) && s->getTexture() == sm->getLineIconSprite(i)->getTexture()) return 20 + i;
    return 0;
}

// Hiding means an empty texture rectangle. The sprite stays in place with its picture, so a hidden
// piece differs from one that was never made, which is null.
bool hidden(const std::shared_ptr<eng::Sprite>& s) { return s->getTextureRect() == Rect(0, 0, 0, 0); }

class LineLook : public bwtest::EngineTest {
protected:
    // A fatal failure here skips the test body, so a missing picture is reported by name instead
    // of surfacing as a null template in the middle of a test.
    void SetUp() override {
        EngineTest::SetUp();
        SpriteManager::getInstance()->inGameSceneLoadSprite();
        auto* sm = SpriteManager::getInstance();
        for (int i = 0; i <= 4; ++i) ASSERT_TRUE(sm->getLinesSprite(i)) << "line picture " << i << " missing";
        ASSERT_TRUE(sm->getLineDirSprite());
        for (int i = 0; i <= 2; ++i) ASSERT_TRUE(sm->getLineIconSprite(i));
        ASSERT_TRUE(sm->getPinSprite());
    }
    void TearDown() override {
        SpriteManager::releaseInstance();
        EngineTest::TearDown();
    }

    // Builds a line in the order it needs: create the pieces, stretch them, put them at the start
    // point, turn them towards the end. The default points are 300 apart across and 400 up, which
    // makes a length of exactly 500.
    Line made(bool twoWay, int passes, Vec2 a = Vec2(100, 200), Vec2 b = Vec2(400, 600)) {
        Line l;
        l.setInfomation(0, 1, passes, false, twoWay);
        l.setTextureRect(a, b);
        l.setSpritePosition(a);
        l.setSpriteRotation(a, b);
        return l;
    }
};

TEST_F(LineLook, EachKindHasItsPieces) {
    struct Case {
        bool twoWay;
        int passes;
        int overlay, icon, arrow;  // template slots, 0 for no piece
    };
    // The overlay and icon follow the number of passes, the arrow follows the direction: a
    // one-pass line has no icon, a two-way line no arrow. Picture 16 is missing here because it
    // appears only once a line is partly passed.
    const Case cases[] = {
        {true, 1, 15, 0, 0},   {true, 2, 17, 21, 0},   {true, 3, 18, 22, 0},
        {false, 1, 15, 0, 19}, {false, 2, 17, 21, 19}, {false, 3, 18, 22, 19},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.twoWay ? "two-way " : "one-way ") + std::to_string(c.passes));
        Line l;
        l.setInfomation(3, 4, c.passes, false, c.twoWay);
        EXPECT_EQ(l.startPin, 3);
        EXPECT_EQ(l.endPin, 4);
        EXPECT_EQ(l.passCount, 0);
        EXPECT_EQ(slotOf(l.baseSprite), 14);
        EXPECT_EQ(slotOf(l.overlaySprite), c.overlay);
        EXPECT_EQ(slotOf(l.iconSprite), c.icon);
        EXPECT_EQ(slotOf(l.arrowSprite), c.arrow);
        // Anchored at the middle of the left edge, so a piece grows and turns about the start pin.
        EXPECT_EQ(l.baseSprite->getAnchorPoint(), Vec2(0, 0.5f));
        EXPECT_EQ(l.overlaySprite->getAnchorPoint(), Vec2(0, 0.5f));
        // Types 1 to 3 are two-way lines by passes, 4 to 6 the one-way ones; a one-way line of two
        // passes is 5.
        EXPECT_EQ(l.getLineTeyp(), c.twoWay ? c.passes : c.passes + 3);
    }
    Line odd;
    // Four passes fit no type, so -999 is returned.
    odd.setInfomation(0, 1, 4, false, true);
    EXPECT_EQ(odd.getLineTeyp(), -999);
}

TEST_F(LineLook, StretchingSizesThePiecesAndPlacesIconAndArrow) {
    Line l = made(false, 2, Vec2(100, 200), Vec2(400, 600));
    EXPECT_FLOAT_EQ(l.length, 500.0f);
    EXPECT_EQ(l.startPoint, Vec2(100, 200));
    EXPECT_EQ(l.endPoint, Vec2(400, 600));
    // Only the width follows the length; the groove keeps its height of 48 and the overlay its 22.
    EXPECT_EQ(l.baseSprite->getTextureRect(), Rect(0, 0, 500, 48));
    EXPECT_EQ(l.overlaySprite->getTextureRect(), Rect(0, 0, 500, 22));
    EXPECT_EQ(l.baseSprite->getPosition(), Vec2(100, 200));
    EXPECT_EQ(l.overlaySprite->getPosition(), Vec2(100, 200));
    // The icon starts at five tenths, the middle. The arrow rests a fifth of the way along: 100 +
    // 300 / 5 = 160 and 200 + 400 / 5 = 280.
    EXPECT_EQ(l.iconSprite->getPosition(), Vec2(250, 400));
    EXPECT_EQ(l.arrowSprite->getPosition(), Vec2(160, 280));
    EXPECT_FLOAT_EQ(l.getDirDistance(), 250.0f);

    // An untouched one-pass line shows its groove only.
    Line one = made(true, 1);
    EXPECT_TRUE(hidden(one.overlaySprite));
    EXPECT_FALSE(hidden(one.baseSprite));
}

TEST_F(LineLook, RotationPointsThePiecesFromStartToEnd) {
    struct Case {
        Vec2 to;
        float degrees;
    };
    // The angle is the mathematical one negated: a line going straight up, at +90 degrees, gives
    // -90.
    const Case cases[] = {
        {Vec2(0, 100), -90}, {Vec2(100, 0), 0}, {Vec2(0, -100), 90}, {Vec2(-100, 0), -180}, {Vec2(100, 100), -45}};
    for (const auto& c : cases) {
        Line l = made(false, 2, Vec2(0, 0), c.to);
        SCOPED_TRACE(c.degrees);
        EXPECT_NEAR(l.overlaySprite->getRotation(), c.degrees, 1e-4);
        EXPECT_NEAR(l.baseSprite->getRotation(), c.degrees, 1e-4);
        EXPECT_NEAR(l.arrowSprite->getRotation(), c.degrees, 1e-4);
        // The icon stays upright whatever way the line points.
        EXPECT_EQ(l.iconSprite->getRotation(), 0.0f);
    }
    // The constant is 3.1415926535, a hair under pi.
    EXPECT_FLOAT_EQ(Line::angleOf(Vec2(0, 0), Vec2(0, 100)),
                    static_cast<float>(std::atan2(100.0, 0.0) * -180.0 / 3.1415926535));
}

TEST_F(LineLook, ThreePassTwoWayLineOwesFewerColoursAsItIsPassed) {
    Line l = made(true, 3);
    EXPECT_EQ(slotOf(l.overlaySprite), 18);
    struct Step {
        int passes;
        int overlay;
        int icon;  // 0: hidden
        bool completed;
    };
    // The look follows from the passes still owed, 3 minus the count: two owed show 17 and 21, one
    // owed 16 and 20, none 15 without an icon. The last two steps go down again, as when moves are
    // taken back, and must restore the earlier looks and clear the completed flag.
    const Step steps[] = {
        {1, 17, 21, false}, {2, 16, 20, false}, {3, 15, 0, true}, {2, 16, 20, false}, {0, 18, 22, false}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.passes);
        l.setMovingCount(s.passes);
        EXPECT_EQ(l.passCount, s.passes);
        EXPECT_EQ(l.completed, s.completed);
        EXPECT_EQ(slotOf(l.overlaySprite), s.overlay);
        // A change of picture must not undo the stretching, so the width is checked at every step.
        EXPECT_EQ(l.overlaySprite->getTextureRect(), Rect(0, 0, l.length, 22));
        if (s.icon) {
            EXPECT_EQ(slotOf(l.iconSprite), s.icon);
            // Checked in full because the icon was hidden at three passes and has to get its whole
            // rectangle back.
            EXPECT_EQ(l.iconSprite->getTextureRect(), Rect(0, 0, 56, 56));
        } else {
            EXPECT_TRUE(hidden(l.iconSprite));
        }
    }
}

TEST_F(LineLook, OnePassOneWayLineShowsGrooveAndArrowUntilPassed) {
    Line l = made(false, 1);
    // With its one pass still owed the overlay has its picture but an empty rectangle, so only the
    // groove and the arrow show.
    EXPECT_TRUE(hidden(l.overlaySprite));
    EXPECT_FALSE(hidden(l.arrowSprite));
    EXPECT_FALSE(hidden(l.baseSprite));

    l.setMovingCount(1);
    EXPECT_TRUE(l.completed);
    EXPECT_EQ(slotOf(l.overlaySprite), 15);
    EXPECT_EQ(l.overlaySprite->getTextureRect(), Rect(0, 0, l.length, 22));
    EXPECT_TRUE(hidden(l.arrowSprite));

    // Taking the pass back hides the overlay again and gives the arrow its full 66 by 48.
    l.setMovingCount(0);
    EXPECT_FALSE(l.completed);
    EXPECT_TRUE(hidden(l.overlaySprite));
    EXPECT_EQ(l.arrowSprite->getTextureRect(), Rect(0, 0, 66, 48));

    // Multi-pass one-way lines keep the arrow until the last pass.
    Line two = made(false, 2);
    two.setMovingCount(1);
    // One pass is still owed, so this is the same overlay and icon that a three-pass line shows
    // after two.
    EXPECT_EQ(slotOf(two.overlaySprite), 16);
    EXPECT_EQ(slotOf(two.iconSprite), 20);
    EXPECT_EQ(two.arrowSprite->getTextureRect(), Rect(0, 0, 66, 48));
    two.setMovingCount(2);
    EXPECT_TRUE(hidden(two.arrowSprite));
    EXPECT_TRUE(hidden(two.iconSprite));
}

TEST_F(LineLook, CountsOutsideThePassRangeLeaveTheLook) {
    Line l = made(true, 2);
    l.setMovingCount(1);
    const Rect before = l.overlaySprite->getTextureRect();
    l.setMovingCount(5);  // owes -3
    // There is no look for a negative number of passes, so the one for the single owed pass stays.
    EXPECT_EQ(slotOf(l.overlaySprite), 16);
    EXPECT_EQ(l.overlaySprite->getTextureRect(), before);
}

TEST_F(LineLook, IconMovesAlongTheLineOnlyWhenThereIsOne) {
    Line l = made(true, 2, Vec2(0, 0), Vec2(300, 100));
    l.moveIconSprite(0);
    EXPECT_EQ(l.iconSprite->getPosition(), Vec2(0, 0));
    EXPECT_EQ(l.lineDirPos, 0);
    l.moveIconSprite(10);
    EXPECT_EQ(l.iconSprite->getPosition(), Vec2(300, 100));
    l.moveIconSprite(3);
    // Positions are tenths of the line from its start: 3 gives 300 * 0.3 = 90 and 100 * 0.3 = 30,
    // while 0 and 10 are the two ends.
    EXPECT_NEAR(l.iconSprite->getPosition().x, 90, 1e-4);
    EXPECT_NEAR(l.iconSprite->getPosition().y, 30, 1e-4);
    EXPECT_EQ(l.lineDirPos, 3);
    // Stretching again keeps the icon at its tenths.
    l.setTextureRect(Vec2(0, 0), Vec2(600, 200));
    EXPECT_NEAR(l.iconSprite->getPosition().x, 180, 1e-4);

    Line plain = made(true, 1);
    plain.moveIconSprite(2);
    // Without an icon the call changes nothing, and the stored position keeps its initial 5.
    EXPECT_EQ(plain.lineDirPos, 5);
    EXPECT_EQ(plain.iconSprite, nullptr);
}

TEST_F(LineLook, IsVisitTrustsTheCountThenTheStoredFlag) {
    Line l = made(true, 2);
    // The fields are set directly, since setMovingCount would update the flag along with the
    // count.
    l.passCount = 2;
    l.completed = false;
    EXPECT_TRUE(l.isVisit());
    // The query also writes: reaching the demanded count sets the flag. The flag then holds when
    // the count falls, until it is cleared from outside.
    EXPECT_TRUE(l.completed);
    l.passCount = 1;
    EXPECT_TRUE(l.isVisit());  // still flagged
    l.completed = false;
    EXPECT_FALSE(l.isVisit());
}

TEST_F(LineLook, GuideLineIsAnInvisibleOverlayThatStretches) {
    Line g;
    // Without arguments only the overlay is made, and it starts hidden.
    g.setInfomation();
    EXPECT_EQ(g.baseSprite, nullptr);
    EXPECT_EQ(g.iconSprite, nullptr);
    EXPECT_EQ(g.arrowSprite, nullptr);
    EXPECT_EQ(slotOf(g.overlaySprite), 15);
    EXPECT_EQ(g.overlaySprite->getAnchorPoint(), Vec2(0, 0.5f));
    EXPECT_TRUE(hidden(g.overlaySprite));
    g.setTextureRect(Vec2(10, 10), Vec2(40, 50));
    // 30 across and 40 up make 50. Switching off empties the rectangle and switching on rebuilds
    // it from that length.
    EXPECT_EQ(g.overlaySprite->getTextureRect(), Rect(0, 0, 50, 22));
    g.upSpriteOff();
    EXPECT_TRUE(hidden(g.overlaySprite));
    g.upSpriteOn();
    EXPECT_EQ(g.overlaySprite->getTextureRect(), Rect(0, 0, 50, 22));

    auto layer = eng::Layer::create();
    g.draw(layer, 99);
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    // The overlay is placed at order 3 even though 99 was passed in.
    EXPECT_EQ(layer->getChildren()[0]->getLocalZOrder(), 3);
}

TEST_F(LineLook, DrawAndRemoveTheirPieces) {
    auto layer = eng::Layer::create();
    Line l = made(false, 3);
    l.draw(layer, 0);
    EXPECT_EQ(l.baseSprite->getLocalZOrder(), 2);
    EXPECT_EQ(l.overlaySprite->getLocalZOrder(), 2);
    EXPECT_EQ(l.arrowSprite->getLocalZOrder(), 5);
    EXPECT_EQ(l.iconSprite->getLocalZOrder(), 5);
    ASSERT_EQ(layer->getChildrenCount(), 4u);
    // Drawing order: groove, then overlay, then arrow, then icon.
    EXPECT_EQ(layer->getChildren()[0], l.baseSprite);
    EXPECT_EQ(layer->getChildren()[3], l.iconSprite);

    Line copy = l;  // copies share their pieces
    EXPECT_EQ(copy.arrowSprite, l.arrowSprite);
    l.setUpSpriteColor(eng::Color3B(1, 2, 3));
    l.setDownSpriteColor(eng::Color3B(4, 5, 6));
    // This colour is checked on the icon, through the copy, because both lines point to the same
    // sprites.
    l.setDirSpriteColor(eng::Color3B(7, 8, 9));
    EXPECT_EQ(copy.overlaySprite->getColor(), eng::Color3B(1, 2, 3));
    EXPECT_EQ(copy.baseSprite->getColor(), eng::Color3B(4, 5, 6));
    EXPECT_EQ(copy.iconSprite->getColor(), eng::Color3B(7, 8, 9));

    l.removeSprite(layer);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    // Removal also clears this line's pointers, so later calls have to cope with null pieces, as
    // the calls below check.
    EXPECT_EQ(l.baseSprite, nullptr);
    EXPECT_EQ(l.overlaySprite, nullptr);
    EXPECT_EQ(l.iconSprite, nullptr);
    EXPECT_EQ(l.arrowSprite, nullptr);
    l.removeSprite(layer);  // twice is harmless
    l.pauseAction();
    l.dirAction();
}

class LineArrow : public LineLook {
protected:
    // Actions advance only for nodes in the running scene, so the layer is attached to one before
    // a line is drawn on it.
    void SetUp() override {
        LineLook::SetUp();
        scene = eng::Scene::create();
        eng::Director::getInstance().runWithScene(scene);
        layer = eng::Layer::create();
        scene->addChild(layer);
    }
    std::shared_ptr<eng::Scene> scene;
    std::shared_ptr<eng::Layer> layer;
};

TEST_F(LineArrow, RunsFromStartToEndInTwoSecondsThenStartsAgain) {
    Line l = made(false, 1, Vec2(100, 100), Vec2(300, 100));
    l.draw(layer, 0);
    l.dirAction();
    // Starting the walk moves the arrow at once from its resting place, a fifth along at x = 140,
    // to the start pin.
    EXPECT_EQ(l.arrowSprite->getPosition(), Vec2(100, 100));
    seconds(1.0);
    EXPECT_NEAR(l.arrowSprite->getPositionX(), 200, 0.5);
    // The walk covers 200 units in 120 frames. Frame 119 is just short of the end, hence the
    // tolerance of 2, and the next frame completes the lap and puts the arrow back at 100.
    step(59);
    EXPECT_NEAR(l.arrowSprite->getPositionX(), 300, 2.0);
    step(1);
    EXPECT_NEAR(l.arrowSprite->getPositionX(), 100, 0.5);
    seconds(0.5);
    EXPECT_NEAR(l.arrowSprite->getPositionX(), 150, 0.5);

    l.pauseAction();
    seconds(1.0);
    EXPECT_NEAR(l.arrowSprite->getPositionX(), 150, 0.5);
    l.resumeAction();
    // The walk goes on from where it was held: half a second adds 50 to 150. The second spent
    // paused does not count.
    seconds(0.5);
    EXPECT_NEAR(l.arrowSprite->getPositionX(), 200, 0.5);

    // A second start restarts the walk rather than running two at once.
    l.dirAction();
    EXPECT_EQ(l.arrowSprite->getNumberOfRunningActions(), 1);
    l.removeSprite(layer);
}

TEST_F(LineArrow, TwoWayLinesHaveNoArrowToRun) {
    Line l = made(true, 2);
    l.draw(layer, 0);
    l.dirAction();
    l.pauseAction();
    l.resumeAction();
    EXPECT_EQ(l.arrowSprite, nullptr);
    // The icon must not be set walking in place of the missing arrow.
    EXPECT_EQ(l.iconSprite->getNumberOfRunningActions(), 0);
}

TEST_F(LineLook, PinHasItsPictureAndAHiddenSelection) {
    Pin p;
    p.setInformation(Vec2(120, 340));
    ASSERT_TRUE(p.sprite);
    EXPECT_EQ(p.sprite->getTexture(), SpriteManager::getInstance()->getPinSprite()->getTexture());
    EXPECT_EQ(p.sprite->getPosition(), Vec2(120, 340));
    EXPECT_EQ(p.position, Vec2(120, 340));
    EXPECT_EQ(p.clearAnimation, nullptr);
    ASSERT_TRUE(p.selectAnimation);
    // The selection animation exists from the start and is hidden by zero opacity, while the clear
    // animation is null until endAnim creates it.
    EXPECT_EQ(p.selectAnimation->getOpacity(), 0);
    EXPECT_EQ(p.selectAnimation->getPosition(), Vec2(120, 340));
    EXPECT_EQ(p.selectAnimation->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(p.selectAnimation->getCurrentAnimation(), "7.pin");

    auto layer = eng::Layer::create();
    p.endAnim(layer);
    ASSERT_TRUE(p.clearAnimation);
    EXPECT_EQ(p.clearAnimation->getCurrentAnimation(), "2.ingame_clear");
    EXPECT_EQ(p.clearAnimation->getParent(), layer.get());
    // Order 6 puts it above the arrows and icons, which are drawn at 5.
    EXPECT_EQ(p.clearAnimation->getLocalZOrder(), 6);
    EXPECT_EQ(p.clearAnimation->getPosition(), Vec2(120, 340));
}

}  // namespace
