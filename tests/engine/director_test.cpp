// Scene runner: plain replace, fades of a given length, the stopped frame loop, drawing and culling.
#include "engine/Director.h"

#include <gtest/gtest.h>

#include "engine/Renderer.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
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
