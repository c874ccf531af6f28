// Keyboard play: arrows walk a scene's pieces by direction, Tab walks the buttons, and every key
// reaches the scene only as a tap at the place a finger would touch.
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/KeyNav.h"
#include "engine/Menu.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "support/test_env.h"

using namespace eng;

namespace {

class KeyNavTest : public bwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        Director::getInstance().runWithScene(scene);
    }
    std::shared_ptr<Sprite> box(float w, float h) {
        auto s = Sprite::create();
        s->setTextureRect(Rect(0, 0, w, h));
        return s;
    }
    // A menu of named buttons at these places (menus sit at the screen's centre).
    std::shared_ptr<Menu> menuOf(const std::vector<std::pair<std::string, Vec2>>& buttons) {
        std::vector<std::shared_ptr<MenuItem>> items;
        for (const auto& [name, at] : buttons) {
            auto item = MenuItemSprite::create(box(100, 60), box(100, 60),
                                               [this, name = name](Node*) { pressed.push_back(name); });
            item->setName(name);
            item->setPosition(at - Vec2(360, 640));
            items.push_back(item);
        }
        auto menu = Menu::create(items);
        scene->addChild(menu);
        return menu;
    }
    // Records where each tap landed.
    void recordTaps() {
        auto l = TouchListener::create();
        l->onTouchBegan = [this](Touch& t) {
            taps.push_back(t.getLocation());
            return true;
        };
        EventDispatcher::getInstance().addTouchListener(l, scene);
    }
    Vec2 cursorCentre() const {
        auto at = KeyNavigator::getInstance().cursor();
        return at ? Vec2(at->getMidX(), at->getMidY()) : Vec2(-1, -1);
    }
    std::shared_ptr<Scene> scene;
    std::vector<std::string> pressed;
    std::vector<Vec2> taps;
};

TEST_F(KeyNavTest, ArrowsGoToTheNearestPieceInTheirDirectionAndSpaceTapsIt) {
    // A board of five pins: a centre, one far right on its row, one near but up to the right, one
    // straight below, one down to the left.
    const std::vector<Vec2> pins = {{360, 640}, {640, 640}, {460, 760}, {360, 300}, {200, 520}};
    recordTaps();
    KeyNavigator::getInstance().setTargets(scene, [&pins] {
        std::vector<Rect> boxes;
        for (const Vec2& p : pins) boxes.push_back(Rect(p.x - 30, p.y - 30, 60, 60));
        return boxes;
    });
    auto& nav = KeyNavigator::getInstance();
    // The first arrow only shows the cursor, on the piece nearest the middle.
    EXPECT_TRUE(nav.handle(PlayKey::RIGHT, {}));
    EXPECT_EQ(cursorCentre(), Vec2(360, 640));
    EXPECT_TRUE(taps.empty());
    struct Step {
        PlayKey key;
        Vec2 then;
    };
    const Step steps[] = {
        {PlayKey::RIGHT, {640, 640}},  // the nearer one up to the right lies outside 45 degrees
        {PlayKey::RIGHT, {640, 640}},  // nothing further: stays
        {PlayKey::LEFT, {360, 640}},   // straight ahead beats the nearer one off to the side
        {PlayKey::UP, {460, 760}},    {PlayKey::DOWN, {360, 640}}, {PlayKey::DOWN, {360, 300}},
        {PlayKey::LEFT, {200, 520}},  // only a piece well off the line: taken all the same
        {PlayKey::RIGHT, {360, 640}},
    };
    for (const Step& s : steps) {
        nav.handle(s.key, {});
        EXPECT_EQ(cursorCentre(), s.then);
    }
    EXPECT_TRUE(taps.empty());
    nav.handle(PlayKey::SPACE, {});
    // Enter taps too while the cursor shows.
    EXPECT_TRUE(nav.handle(PlayKey::ENTER, {}));
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(taps[0], Vec2(360, 640));
    EXPECT_EQ(taps[1], Vec2(360, 640));

    // The mouse hides the cursor; Enter then goes on as the engine's key.
    nav.hideCursor();
    EXPECT_FALSE(nav.handle(PlayKey::ENTER, {}));
    EXPECT_EQ(taps.size(), 2u);
}

TEST_F(KeyNavTest, LetterKeysTapTheirButtonsByName) {
    auto menu = menuOf({{kUndoButton, {165, 75}}, {kHintButton, {360, 75}}, {kResetButton, {555, 75}}});
    struct Case {
        PlayKey key;
        KeyMods mods;
        bool taken;
        const char* pressed;  // nullptr: none
    };
    const Case cases[] = {
        {PlayKey::U, {}, true, kUndoButton},
        {PlayKey::Z, {false, true}, true, kUndoButton},
        {PlayKey::R, {}, true, kResetButton},
        {PlayKey::H, {}, true, kHintButton},
        {PlayKey::Z, {}, false, nullptr},
        {PlayKey::R, {false, true}, false, nullptr},
        {PlayKey::U, {false, true}, false, nullptr},
        {PlayKey::H, {false, true}, false, nullptr},
    };
    for (const Case& c : cases) {
        pressed.clear();
        EXPECT_EQ(KeyNavigator::getInstance().handle(c.key, c.mods), c.taken);
        if (c.pressed) {
            EXPECT_EQ(pressed, std::vector<std::string>{c.pressed});
        } else {
            EXPECT_TRUE(pressed.empty());
        }
    }
    // A disabled or paused button takes no tap, as with a finger.
    pressed.clear();
    for (auto& child : menu->getChildren()) {
        if (child->getName() == kHintButton) std::static_pointer_cast<MenuItem>(child)->setEnabled(false);
    }
    KeyNavigator::getInstance().handle(PlayKey::H, {});
    menu->pause();
    KeyNavigator::getInstance().handle(PlayKey::U, {});
    EXPECT_TRUE(pressed.empty());
}

TEST_F(KeyNavTest, TabWalksTheButtonsTheTopmostMenuFirstAndSpacePressesOne) {
    menuOf({{"left", {160, 1100}}, {"right", {560, 1100}}, {"bottom", {360, 100}}});
    // A popup's menu, drawn over the first.
    auto popup = menuOf({{"yes", {250, 600}}, {"no", {470, 600}}});
    auto& nav = KeyNavigator::getInstance();
    const std::vector<Vec2> forward = {{250, 600}, {470, 600}, {160, 1100}, {560, 1100}, {360, 100}, {250, 600}};
    for (const Vec2& want : forward) {
        nav.handle(PlayKey::TAB, {});
        EXPECT_EQ(cursorCentre(), want);
    }
    nav.handle(PlayKey::TAB, {true, false});
    EXPECT_EQ(cursorCentre(), Vec2(360, 100));
    nav.handle(PlayKey::SPACE, {});
    EXPECT_EQ(pressed, std::vector<std::string>{"bottom"});

    // Without pieces of its own, a scene's arrows walk its buttons.
    nav.handle(PlayKey::UP, {});
    EXPECT_EQ(cursorCentre(), Vec2(250, 600));

    // A button that goes away takes the cursor with it.
    popup->removeFromParent();
    seconds(0.5);
    EXPECT_FALSE(nav.cursor());
}

// Past the edge of a scrolling list, an up or down arrow drags the list a step, as a finger would,
// and the cursor goes to the piece that came to its place; at the list's end nothing moves.
TEST_F(KeyNavTest, ArrowsPastAListsEdgeScrollItByDragging) {
    auto list = ScrollView::create();
    list->setDirection(ScrollView::Direction::VERTICAL);
    list->setContentSize(Size(720, 400));
    list->setInnerContainerSize(Size(720, 1000));
    list->setPosition(Vec2(0, 100));
    scene->addChild(list);
    std::vector<std::shared_ptr<Sprite>> rows;
    for (int i = 0; i < 5; ++i) {
        auto s = box(100, 100);
        s->setPosition(Vec2(360, 100 + 200.0f * static_cast<float>(i)));
        list->addChild(s);
        rows.push_back(s);
    }
    const Rect view(0, 100, 720, 400);
    KeyNavigator::getInstance().setTargets(
        scene,
        [&rows, view] {
            std::vector<Rect> shown;
            for (const auto& s : rows) {
                const Rect b = KeyNavigator::worldBox(*s);
                if (view.containsPoint(Vec2(b.getMidX(), b.getMidY()))) shown.push_back(b);
            }
            return shown;
        },
        KeyScroll{view, 200});
    auto& nav = KeyNavigator::getInstance();
    nav.handle(PlayKey::UP, {});  // shows the cursor on the piece nearest the middle: row 1, the top one in view
    ASSERT_EQ(cursorCentre(), Vec2(360, 400));
    struct Step {
        PlayKey key;
        float listY;
        Vec2 cursor;
    };
    const Step steps[] = {
        {PlayKey::UP, -200, {360, 400}},    // row 2 slid into row 1's place
        {PlayKey::UP, -400, {360, 400}},    // row 3
        {PlayKey::UP, -600, {360, 400}},    // the list's end: row 4 at the top
        {PlayKey::UP, -600, {360, 400}},    // nothing further
        {PlayKey::DOWN, -600, {360, 200}},  // a piece in view first
        {PlayKey::DOWN, -400, {360, 200}},  // then the list moves back
    };
    for (const Step& s : steps) {
        nav.handle(s.key, {});
        EXPECT_EQ(list->getInnerContainerPosition().y, s.listY);
        EXPECT_EQ(cursorCentre(), s.cursor);
    }
    // Held still before the lift: the list does not glide on.
    seconds(1);
    EXPECT_EQ(list->getInnerContainerPosition().y, -400);
}

}  // namespace
