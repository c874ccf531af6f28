// Scene runner: plain replace, fades of a given length, the stopped frame loop, drawing and culling.
#include "engine/Director.h"

#include <gtest/gtest.h>

#include "engine/Action.h"
#include "engine/Label.h"
#include "engine/Renderer.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/ViewFit.h"
#include "support/test_env.h"

using namespace eng;

namespace {
// Counts what a frame draws and remembers the last solid quad's alpha (the fade overlay).
class CountingRenderer : public Renderer {
public:
    void beginFrame(Color4B) override { solids = textured = 0; }
    void drawTexturedQuad(Texture&, const Rect&, const Vec2[4], Color4B) override { ++textured; }
    void drawSolidQuad(const Vec2 c[4], Color4B color) override {
        ++solids;
        lastAlpha = color.a;
        lastCorner = c[0];
    }
    void setClip(std::optional<Rect>) override {}
    void endFrame() override {}
    int solids = 0, textured = 0;
    int lastAlpha = -1;
    Vec2 lastCorner;
};
}  // namespace

class DirectorTest : public bwtest::EngineTest {};

TEST_F(DirectorTest, PlainReplaceTakesEffectOnTheNextFrame) {
    auto& d = Director::getInstance();
    auto a = Scene::create(), b = Scene::create();
    d.runWithScene(a);
    EXPECT_TRUE(a->isRunning());
    d.replaceScene(b);
    EXPECT_EQ(d.getRunningScene(), a);
    step();
    EXPECT_EQ(d.getRunningScene(), b);
    EXPECT_FALSE(a->isRunning());
    EXPECT_TRUE(b->isRunning());
}

TEST_F(DirectorTest, FadeLastsItsLengthAndDarkensHalfWay) {
    for (float length : {0.4f, 0.3f}) {
        SCOPED_TRACE(length);
        auto& d = Director::getInstance();
        d.reset();
        auto a = Scene::create(), b = Scene::create();
        d.runWithScene(a);
        d.replaceSceneWithFade(length, b);
        CountingRenderer r;
        int frames = static_cast<int>(length * 60 + 0.5f);
        step(frames / 2);
        d.draw(r);
        EXPECT_GE(r.lastAlpha, 240);  // black at the middle
        EXPECT_TRUE(d.isInTransition());
        step(frames / 2 - 1);
        EXPECT_TRUE(d.isInTransition());
        step(1);
        EXPECT_FALSE(d.isInTransition());
        EXPECT_EQ(d.getRunningScene(), b);
        r.lastAlpha = -1;
        d.draw(r);
        EXPECT_EQ(r.lastAlpha, -1);  // no overlay once done
    }
}

TEST_F(DirectorTest, StoppedFrameLoopRunsNothing) {
    auto& d = Director::getInstance();
    auto s = Scene::create();
    d.runWithScene(s);
    int n = 0;
    s->schedule([&](float) { ++n; }, 0.0f, "t");
    d.stopAnimation();
    step(10);
    EXPECT_EQ(n, 0);
    d.startAnimation();
    step(10);
    EXPECT_EQ(n, 10);
}

TEST_F(DirectorTest, ScrollListDrawsOnlyRowsInView) {
    auto& d = Director::getInstance();
    auto s = Scene::create();
    d.runWithScene(s);
    auto list = ScrollView::create();
    list->setContentSize(Size(720, 760));
    list->setInnerContainerSize(Size(720, 32010));
    s->addChild(list);
    for (int r = 0; r < 200; ++r) {
        for (int k = 0; k < 5; ++k) {
            auto b = Sprite::create();
            b->setTextureRect(Rect(0, 0, 120, 120));
            b->setPosition(Vec2(80.0f + 140 * k, 160.0f * r + 90));
            list->addChild(b);
        }
    }
    CountingRenderer r;
    d.draw(r);
    EXPECT_EQ(r.solids, 25);  // rows 0..4 overlap the 760-high view
    EXPECT_EQ(list->lastCulled(), 975);
    list->setInnerContainerPosition(Vec2(0, -31250));
    d.draw(r);
    EXPECT_EQ(r.solids, 25);
}

// Whatever changes what is on screen draws a frame; an idle frame, or a change that leaves the
// picture as it was, draws nothing.
TEST_F(DirectorTest, OnlyFramesThatLookDifferentAreDrawn) {
    auto& d = Director::getInstance();
    auto s = Scene::create();
    d.runWithScene(s);
    auto a = Sprite::create("CI_quovana.png");
    ASSERT_TRUE(a);
    a->setPosition(Vec2(300, 600));
    auto b = Sprite::create();
    b->setTextureRect(Rect(0, 0, 100, 100));
    b->setPosition(Vec2(300, 600));
    auto label = Label::createWithSystemFont("12", "", 30);
    s->addChild(a);
    s->addChild(b);
    s->addChild(label);
    auto extra = Sprite::create();
    extra->setTextureRect(Rect(0, 0, 10, 10));

    CountingRenderer r;
    ASSERT_TRUE(d.drawIfChanged(r));
    EXPECT_EQ(r.textured + r.solids, 3);  // the replay reaches the real renderer whole
    step();
    EXPECT_FALSE(d.drawIfChanged(r)) << "an idle frame";

    struct Case {
        const char* what;
        std::function<void()> change;
        bool draws;
    };
    const Case cases[] = {
        {"moved", [&] { b->setPosition(Vec2(310, 600)); }, true},
        {"moved to where it is", [&] { b->setPosition(Vec2(310, 600)); }, false},
        {"scaled", [&] { a->setScale(0.5f); }, true},
        {"turned", [&] { a->setRotation(10); }, true},
        {"faded", [&] { b->setOpacity(100); }, true},
        {"tinted", [&] { b->setColor(Color3B(10, 20, 30)); }, true},
        {"hidden", [&] { b->setVisible(false); }, true},
        {"shown", [&] { b->setVisible(true); }, true},
        {"reordered to the top", [&] { s->reorderChild(a, 5); }, true},
        {"picture rectangle", [&] { a->setTextureRect(Rect(0, 0, 20, 20)); }, true},
        {"text", [&] { label->setString("13"); }, true},
        {"same text", [&] { label->setString("13"); }, false},
        {"added", [&] { s->addChild(extra); }, true},
        {"removed", [&] { extra->removeFromParent(); }, true},
        {"a delay runs", [&] { b->runAction(DelayTime::create(0.5f)); }, false},
        {"the window lost its picture", [&] { d.invalidateFrame(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        step();
        EXPECT_EQ(d.drawIfChanged(r), c.draws);
        step();
        EXPECT_FALSE(d.drawIfChanged(r)) << "the frame after";
    }

    // A running action draws each frame it moves something, then the screen is idle again.
    const uint64_t before = d.getDrawnFrames();
    b->runAction(MoveBy::create(0.25f, Vec2(100, 0)));
    for (int i = 0; i < 30; ++i) {
        step();
        d.drawIfChanged(r);
    }
    EXPECT_EQ(d.getDrawnFrames() - before, 15u);
    step();
    EXPECT_FALSE(d.drawIfChanged(r));

    // A plain draw (a screenshot) draws even an unchanged frame.
    r.solids = r.textured = -1;
    d.draw(r);
    EXPECT_EQ(r.textured + r.solids, 3);
    // A fade to another scene draws.
    d.replaceSceneWithFade(0.2f, Scene::create());
    step();
    EXPECT_TRUE(d.drawIfChanged(r));
}

TEST(ViewFit, LargestDesignBoxCentredWithBars) {
    struct Case {
        eng::Size outer;
        eng::Rect box;
    };
    const Case cases[] = {
        {{450, 800}, {0, 0, 450, 800}},     // exact aspect: no bars
        {{1000, 700}, {303, 0, 394, 700}},  // wide: bars left and right
        {{270, 1000}, {0, 260, 270, 480}},  // tall: bars above and below
        {{0, 700}, {0, 0, 0, 0}},           // minimised
    };
    for (const auto& c : cases) {
        eng::Rect box = eng::fitAspect(c.outer, {720, 1280});
        EXPECT_EQ(box, c.box) << c.outer.width << "x" << c.outer.height;
    }
}
