// Touch dispatch, menus and the scroll list.
#include "engine/Event.h"

#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "support/test_env.h"

using namespace eng;

class EventTest : public bwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        Director::getInstance().runWithScene(scene);
    }
    std::shared_ptr<TouchListener> listen(const std::shared_ptr<Node>& node, const std::string& name, bool claim) {
        auto l = TouchListener::create();
        l->onTouchBegan = [this, name, claim](Touch&) {
            events.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch&) { events.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch&) { events.push_back(name + ":ended"); };
        EventDispatcher::getInstance().addTouchListener(l, node);
        return l;
    }
    std::shared_ptr<Sprite> box(float x, float y, float w, float h) {
        auto s = Sprite::create();
        s->setTextureRect(Rect(0, 0, w, h));
        s->setPosition(Vec2(x, y));
        return s;
    }
    std::shared_ptr<Scene> scene;
    std::vector<std::string> events;
};

TEST_F(EventTest, TopmostClaimingListenerGetsTheTouchAndItsMovesAndEnd) {
    auto bottom = Node::create(), middle = Node::create(), top = Node::create();
    scene->addChild(bottom, 0);
    scene->addChild(top, 5);
    scene->addChild(middle, 1);
    listen(bottom, "bottom", true);
    listen(middle, "middle", true);
    listen(top, "top", false);  // asked first, does not claim
    auto& d = EventDispatcher::getInstance();
    d.touchBegan(0, Vec2(10, 10));
    d.touchMoved(0, Vec2(20, 20));
    d.touchBegan(1, Vec2(30, 30));  // a second finger is ignored
    d.touchEnded(0, Vec2(20, 20));
    EXPECT_EQ(events, (std::vector<std::string>{"top:began", "middle:began", "middle:moved", "middle:ended"}));
}

TEST_F(EventTest, PausedAndDetachedNodesGetNoTouches) {
    auto a = Node::create();
    scene->addChild(a);
    listen(a, "a", true);
    auto detached = Node::create();
    listen(detached, "detached", true);
    // Drawn above a, but under a hidden parent.
    auto hidden = Node::create(), under = Node::create();
    hidden->addChild(under);
    scene->addChild(hidden, 3);
    hidden->setVisible(false);
    listen(under, "under", true);
    a->pause();
    EventDispatcher::getInstance().touchBegan(0, Vec2(1, 1));
    EventDispatcher::getInstance().touchEnded(0, Vec2(1, 1));
    EXPECT_TRUE(events.empty());
    a->resume();
    EventDispatcher::getInstance().touchBegan(0, Vec2(1, 1));
    EventDispatcher::getInstance().touchEnded(0, Vec2(1, 1));
    EXPECT_EQ(events, (std::vector<std::string>{"a:began", "a:ended"}));
}

TEST_F(EventTest, MenuActivatesTheItemUnderTheLiftAndHonoursDisabling) {
    std::vector<std::string> pressed;
    auto makeItem = [&](const std::string& name, float x) {
        auto item = MenuItemSprite::create(box(0, 0, 100, 50), box(0, 0, 100, 50),
                                           [&pressed, name](Node*) { pressed.push_back(name); });
        item->setPosition(Vec2(x, 0));
        return item;
    };
    auto one = makeItem("one", -200);  // at (160, 640) on screen: menus sit at the centre
    auto two = makeItem("two", 200);   // at (560, 640)
    auto menu = Menu::create({one, two});
    scene->addChild(menu);
    auto& d = EventDispatcher::getInstance();
    auto tap = [&](float x, float y) {
        d.touchBegan(0, Vec2(x, y));
        d.touchEnded(0, Vec2(x, y));
    };
    tap(160, 640);
    tap(560, 660);
    tap(360, 640);  // between the items: nothing
    EXPECT_EQ(pressed, (std::vector<std::string>{"one", "two"}));

    // Pressed look while held; leaving the item before the lift activates nothing.
    d.touchBegan(0, Vec2(160, 640));
    EXPECT_TRUE(one->isSelected());
    EXPECT_TRUE(one->getSelectedImage()->isVisible());
    EXPECT_FALSE(one->getNormalImage()->isVisible());
    d.touchMoved(0, Vec2(360, 640));
    EXPECT_FALSE(one->isSelected());
    d.touchEnded(0, Vec2(360, 640));
    EXPECT_EQ(pressed.size(), 2u);

    two->setEnabled(false);
    tap(560, 640);
    menu->setEnabled(false);
    tap(160, 640);
    menu->setEnabled(true);
    menu->pause();
    tap(160, 640);
    EXPECT_EQ(pressed.size(), 2u);
    menu->resume();
    tap(160, 640);
    EXPECT_EQ(pressed, (std::vector<std::string>{"one", "two", "one"}));
}

TEST_F(EventTest, ScrollListLimitsItsInnerPositionAndReportsTouches) {
    auto list = ScrollView::create();
    list->setContentSize(Size(720, 760));
    list->setInnerContainerSize(Size(720, 32010));
    list->setPosition(Vec2(0, 170));
    scene->addChild(list);
    std::vector<ScrollView::TouchEventType> kinds;
    list->addTouchEventListener([&](Node*, ScrollView::TouchEventType k, const Touch&) { kinds.push_back(k); });

    struct Case {
        float y, expected;
    };
    for (auto c : {Case{0, 0}, Case{100, 0}, Case{-320, -320}, Case{-31250, -31250}, Case{-40000, -31250}}) {
        list->setInnerContainerPosition(Vec2(0, c.y));
        EXPECT_EQ(list->getInnerContainerPosition().y, c.expected) << c.y;
    }

    list->setInnerContainerPosition(Vec2(0, -1000));
    auto& d = EventDispatcher::getInstance();
    d.touchBegan(0, Vec2(360, 500));
    d.touchMoved(0, Vec2(360, 400));
    d.touchMoved(0, Vec2(380, 300));
    d.touchEnded(0, Vec2(380, 300));
    EXPECT_EQ(list->getInnerContainerPosition().y, -1200);
    EXPECT_EQ(list->getInnerContainerPosition().x, 0);  // vertical only
    using K = ScrollView::TouchEventType;
    EXPECT_EQ(kinds, (std::vector<K>{K::BEGAN, K::MOVED, K::MOVED, K::ENDED}));

    // Touches outside the view are not the list's.
    kinds.clear();
    d.touchBegan(0, Vec2(360, 100));
    d.touchEnded(0, Vec2(360, 100));
    EXPECT_TRUE(kinds.empty());
}
