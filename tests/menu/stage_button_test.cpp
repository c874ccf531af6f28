// Stage buttons: faces by progress, digit placement, the pressed look, and their places in the list.
#include <climits>
#include <string>
#include <vector>

#include "menu/menu_fixture.h"

namespace bwtest {
namespace {

class StageButtonTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        SpriteManager::getInstance()->mainSceneLoadSprite();
    }
    static std::shared_ptr<eng::Texture> face(int i) {
        return SpriteManager::getInstance()->getMainStageBtnSprite(i)->getTexture();
    }
    static std::shared_ptr<eng::Texture> digit(int d) {
        return SpriteManager::getInstance()->getMainStageNumber(d)->getTexture();
    }
};

TEST_F(StageButtonTest, FaceAndDigitsFollowProgress) {
    // Six stages cleared: stage 7 is the current one.
    struct Case {
        int number;
        int faceIndex;
        bool unlocked;
        size_t digits;
    } cases[] = {{1, 0, true, 1}, {6, 0, true, 1}, {7, 1, true, 1}, {8, 2, false, 0}, {1000, 2, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.number));
        StageButton b;
        auto sprite = b.create(c.number, 6);
        ASSERT_TRUE(sprite);
        EXPECT_EQ(b.number, c.number);
        EXPECT_EQ(b.unlocked, c.unlocked);
        EXPECT_FALSE(b.pressed);
        EXPECT_EQ(sprite->getTexture(), face(c.faceIndex));
        EXPECT_EQ(sprite->getChildrenCount(), c.digits);
        EXPECT_EQ(b.getSprite(), sprite);
    }
}

TEST_F(StageButtonTest, ProgressAtTheEndOfTheRangeUnlocksEverything) {
    // A save can hold any 32-bit count; one past the last cleared stage must not wrap to locked.
    StageButton b;
    b.create(1000, INT_MAX);
    EXPECT_TRUE(b.unlocked);
    StageButton first;
    first.create(1, INT_MIN);
    EXPECT_FALSE(first.unlocked);
}

TEST_F(StageButtonTest, DigitsAreCentredOverTheFace) {
    struct Case {
        int number;
        std::vector<float> xs;
    } cases[] = {{7, {58.5f}}, {42, {48.5f, 67.25f}}, {1000, {28.5f, 47.25f, 66.0f, 84.75f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.number));
        StageButton b;
        auto sprite = b.create(c.number, 1000);
        std::string text = std::to_string(c.number);
        ASSERT_EQ(sprite->getChildrenCount(), c.xs.size());
        for (size_t i = 0; i < c.xs.size(); ++i) {
            auto d = std::dynamic_pointer_cast<eng::Sprite>(sprite->getChildren()[i]);
            ASSERT_TRUE(d);
            EXPECT_FLOAT_EQ(d->getPositionX(), c.xs[i]);
            EXPECT_FLOAT_EQ(d->getPositionY(), 72.5f);
            EXPECT_FLOAT_EQ(d->getScale(), 0.8f);
            EXPECT_EQ(d->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
            EXPECT_EQ(d->getTexture(), digit(text[i] - '0'));
        }
    }
}

TEST_F(StageButtonTest, OnlyAnUnlockedButtonShowsPressed) {
    StageButton open;
    auto openFace = open.create(3, 5);
    StageButton locked;
    auto lockedFace = locked.create(9, 5);

    open.changeColor(true);
    EXPECT_TRUE(open.pressed);
    EXPECT_EQ(openFace->getColor(), eng::Color3B(127, 127, 127));
    open.changeColor(false);
    EXPECT_EQ(openFace->getColor(), eng::Color3B::WHITE);

    locked.changeColor(true);
    EXPECT_TRUE(locked.pressed);
    EXPECT_EQ(lockedFace->getColor(), eng::Color3B::WHITE);
}

TEST_F(StageButtonTest, ARecordOutlivingItsListHoldsNothing) {
    StageButton b;
    {
        auto sprite = b.create(1, 0);
        b.setPosition(eng::Vec2(80, 90));
        EXPECT_EQ(sprite->getPosition(), eng::Vec2(80, 90));
    }
    EXPECT_EQ(b.getSprite(), nullptr);
    b.changeColor(true);  // must not touch a picture that is gone
    b.setPosition(eng::Vec2(1, 1));
    EXPECT_TRUE(b.pressed);
}

}  // namespace
}  // namespace bwtest
