// The skeleton player: loading and refusing files, keyframes, once and looped play, the node's share.
#include "engine/Skeleton.h"

#include <gtest/gtest.h>
#include <webp/encode.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "engine/backend/Backend.h"
#include "support/test_env.h"

namespace {

// A lossless WebP page: left half red, right half blue. Outside the built-in tree only a picture
// with a PNG or WebP header is decoded.
void writePage(const std::string& path, int w, int h) {
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* px = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            const bool red = x < w / 2;
            px[0] = red ? 255 : 0;
            px[2] = red ? 0 : 255;
        }
    uint8_t* out = nullptr;
    const size_t size = WebPEncodeLosslessRGB(rgb.data(), w, h, w * 3, &out);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(out), static_cast<std::streamsize>(size));
    WebPFree(out);
}

const char* kAtlas =
    "# test atlas\n"
    "page page.webp 64 32\n"
    "region red 0 0 32 32\n"
    "region blue 32 0 32 32\n";

// "move" (1 s): translate 0 -> 100 linearly, alpha 1 -> 0, region swaps at 0.5;
// "spin" (2 s): rotate 0 -> 90 with a step at the start, then smooth to 180.
const char* kSkeleton = R"({"format":"bw-skeleton","version":1,"atlas":"t.atlas",
"parts":[{"name":"p","region":"red","x":0,"y":0,"rotation":0,"scaleX":1,"scaleY":1,"alpha":1,"anchorX":0.5,"anchorY":0.5},
         {"name":"q","region":"blue","x":5,"y":6,"alpha":0.5,"anchorX":0,"anchorY":0.5}],
"animations":[
 {"name":"move","duration":1,"timelines":[
   {"part":"p","channel":"translate","keys":[{"time":0,"value":[0,0]},{"time":1,"value":[100,50]}]},
   {"part":"p","channel":"alpha","keys":[{"time":0,"value":[1]},{"time":1,"value":[0]}]},
   {"part":"p","channel":"region","keys":[{"time":0,"region":"red"},{"time":0.5,"region":"blue"}]}]},
 {"name":"spin","duration":2,"timelines":[
   {"part":"p","channel":"rotate","keys":[{"time":0,"value":[0],"curve":"step"},{"time":1,"value":[90],"curve":"smooth"},{"time":2,"value":[180]}]},
   {"part":"p","channel":"scale","keys":[{"time":0,"value":[2,3]}]}]}
]})";

class Skeleton : public bwtest::EngineTest {
protected:
    void SetUp() override {
        bwtest::EngineTest::SetUp();
        dir = files.path;
        writePage(dir + "page.webp", 64, 32);
        write("t.atlas", kAtlas);
        write("t.json", kSkeleton);
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir + name, std::ios::binary) << text;
    }
    std::shared_ptr<eng::SkeletonAnimation> load(float scale = 1.0f) {
        return eng::SkeletonAnimation::createWithJsonFile(dir + "t.json", dir + "t.atlas", scale);
    }
    bwtest::TempDir files;
    std::string dir;
};

TEST_F(Skeleton, AnimationSetOnceEndsAtItsLastFrame) {
    auto s = load();
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->setAnimation(0, "move", false));
    EXPECT_EQ(s->getCurrentAnimation(), "move");
    auto p = s->getPart("p");
    ASSERT_TRUE(p);
    s->update(0.25f);
    EXPECT_NEAR(p->getPosition().x, 25.0f, 1e-3);
    EXPECT_NEAR(p->getPosition().y, 12.5f, 1e-3);
    EXPECT_FALSE(s->isComplete());
    for (int i = 0; i < 10; ++i) s->update(0.3f);
    EXPECT_TRUE(s->isComplete());
    EXPECT_FLOAT_EQ(s->getAnimationTime(), 1.0f);
    EXPECT_NEAR(p->getPosition().x, 100.0f, 1e-3);
    EXPECT_NEAR(p->getPosition().y, 50.0f, 1e-3);
    EXPECT_EQ(p->getOpacity(), 0);
}

TEST_F(Skeleton, LoopedAnimationWraps) {
    auto s = load();
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->setAnimation(0, "move", true));
    s->update(0.75f);
    s->update(0.5f);  // 1.25 s: a quarter into the second round
    EXPECT_NEAR(s->getAnimationTime(), 0.25f, 1e-4);
    EXPECT_NEAR(s->getPart("p")->getPosition().x, 25.0f, 1e-2);
    EXPECT_FALSE(s->isComplete());
}

TEST_F(Skeleton, UnknownNameIsReportedAndThePlayingOneGoesOn) {
    auto s = load();
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->setAnimation(0, "move", true));
    s->update(0.4f);
    bwtest::LogCapture log;
    EXPECT_FALSE(s->setAnimation(0, "fly", false));
    EXPECT_FALSE(s->setAnimation(1, "move", false));
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_TRUE(log.has("SkeletonAnimation: no animation \"fly\""));
    EXPECT_EQ(s->getCurrentAnimation(), "move");
    EXPECT_NEAR(s->getAnimationTime(), 0.4f, 1e-5);
    EXPECT_TRUE(s->hasAnimation("spin"));
    EXPECT_FALSE(s->hasAnimation("fly"));
}

TEST_F(Skeleton, KeyCurvesRegionsAndSetupPose) {
    auto s = load();
    ASSERT_TRUE(s);
    auto p = s->getPart("p"), q = s->getPart("q");
    // Setup pose before any animation.
    EXPECT_EQ(q->getPosition(), eng::Vec2(5, 6));
    EXPECT_EQ(q->getOpacity(), 128);
    EXPECT_EQ(q->getAnchorPoint(), eng::Vec2(0, 0.5f));
    EXPECT_EQ(p->getTextureRect(), eng::Rect(0, 0, 32, 32));

    ASSERT_TRUE(s->setAnimation(0, "move", false));
    s->update(0.49f);
    EXPECT_EQ(p->getTextureRect(), eng::Rect(0, 0, 32, 32));
    s->update(0.02f);
    EXPECT_EQ(p->getTextureRect(), eng::Rect(32, 0, 32, 32));

    // Another animation starts from its first frame and resets what it does not key.
    ASSERT_TRUE(s->setAnimation(0, "spin", false));
    EXPECT_EQ(p->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(p->getOpacity(), 255);
    EXPECT_EQ(p->getTextureRect(), eng::Rect(0, 0, 32, 32));
    EXPECT_FLOAT_EQ(p->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(p->getScaleY(), 3.0f);
    s->update(0.9f);
    EXPECT_FLOAT_EQ(p->getRotation(), 0.0f);  // step holds
    s->update(0.6f);                          // 1.5 s: halfway on a sine curve is halfway
    EXPECT_NEAR(p->getRotation(), 135.0f, 1e-3);
    s->update(0.1f);  // 1.6 s: the sine curve runs ahead of a straight line there
    EXPECT_GT(p->getRotation(), 144.0f);
}

TEST_F(Skeleton, ScaleMultipliesPositionsAndSizes) {
    auto s = load(0.5f);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getPart("q")->getPosition(), eng::Vec2(2.5f, 3.0f));
    EXPECT_FLOAT_EQ(s->getPart("q")->getScaleX(), 0.5f);
    ASSERT_TRUE(s->setAnimation(0, "move", false));
    s->update(1.0f);
    EXPECT_EQ(s->getPart("p")->getPosition(), eng::Vec2(50.0f, 25.0f));
}

TEST_F(Skeleton, MissingOrMalformedFilesGiveNullAndALogLine) {
    struct Case {
        const char* what;
        std::string atlas, json;
    };
    std::string good = kSkeleton;
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    const Case cases[] = {
        {"no skeleton file", kAtlas, ""},
        {"not JSON", kAtlas, "{parts:"},
        {"another format", kAtlas, replaced("bw-skeleton", "other")},
        {"unknown region", kAtlas, replaced("\"region\":\"blue\",\"x\":5", "\"region\":\"green\",\"x\":5")},
        {"unknown part", kAtlas,
         replaced("{\"part\":\"p\",\"channel\":\"alpha\"", "{\"part\":\"z\",\"channel\":\"alpha\"")},
        {"keys out of order", kAtlas, replaced("{\"time\":1,\"value\":[0]}", "{\"time\":-1,\"value\":[0]}")},
        {"value of the wrong length", kAtlas, replaced("[100,50]", "[100]")},
        {"unknown channel", kAtlas, replaced("\"channel\":\"alpha\"", "\"channel\":\"colour\"")},
        {"no atlas file", "", good},
        {"region outside the page", "page page.webp 64 32\nregion red 0 0 32 32\nregion blue 40 0 32 32\n", good},
        {"missing page picture", "page nothing.webp 64 32\nregion red 0 0 32 32\n", good},
    };
    for (const Case& c : cases) {
        std::string sub = dir + "case/";
        std::filesystem::create_directories(sub);
        std::filesystem::remove(sub + "t.atlas");
        std::filesystem::remove(sub + "t.json");
        std::filesystem::copy_file(dir + "page.webp", sub + "page.webp",
                                   std::filesystem::copy_options::overwrite_existing);
        if (!c.atlas.empty()) std::ofstream(sub + "t.atlas") << c.atlas;
        if (!c.json.empty()) std::ofstream(sub + "t.json") << c.json;
        bwtest::LogCapture log;
        EXPECT_FALSE(eng::SkeletonAnimation::createWithJsonFile(sub + "t.json", sub + "t.atlas", 1.0f)) << c.what;
        EXPECT_EQ(log.lines.size(), 1u) << c.what;
        std::filesystem::remove_all(sub);
    }
}

TEST_F(Skeleton, OpacityCascadesAndTheSchedulePlaysItInAScene) {
    auto s = load();
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->setAnimation(0, "move", true));
    auto scene = eng::Scene::create();
    scene->addChild(s);
    eng::Director::getInstance().runWithScene(scene);
    step(1);
    s->setOpacity(128);
    EXPECT_EQ(s->getPart("q")->getDisplayedOpacity(), 64);
    float before = s->getAnimationTime();
    step(6);
    EXPECT_NEAR(s->getAnimationTime() - before, 0.1f, 0.02f);
    // Taken off with clean-up and put back (as popups are), it plays on.
    scene->removeChild(s, true);
    scene->addChild(s);
    before = s->getAnimationTime();
    step(6);
    EXPECT_NEAR(s->getAnimationTime() - before, 0.1f, 0.02f);
    // Paused with its node, it holds.
    s->pause();
    before = s->getAnimationTime();
    step(6);
    EXPECT_FLOAT_EQ(s->getAnimationTime(), before);
}

TEST_F(Skeleton, PartsDrawFromTheirRegionsAroundTheNodesOrigin) {
    auto s = load();
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->setAnimation(0, "spin", false));  // p: red region scaled 2 x 3 at the origin
    s->setPosition(360, 640);
    s->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    auto scene = eng::Scene::create();
    scene->addChild(s);
    eng::Director::getInstance().runWithScene(scene);
    step(1);
    std::string shot = files.path + "shot.png";
    ASSERT_TRUE(eng::renderScreenshot(shot));
    auto img = eng::TextureCache::getInstance().addImage(shot);
    ASSERT_TRUE(img);
    ASSERT_EQ(img->getPixelsHigh(), 1280);
    auto px = [&](int x, int yUp) {
        const uint8_t* p = &img->getPixels()[(static_cast<size_t>(1279 - yUp) * img->getPixelsWide() + x) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(px(360, 640), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(px(360 + 28, 640 + 44), (std::vector<int>{255, 0, 0}));  // 64 x 96 around the origin
    EXPECT_NE(px(360 + 40, 640), (std::vector<int>{255, 0, 0}));
    // q: blue, anchored at its left edge, 5 right and 6 up, half transparent over black.
    std::vector<int> q = px(360 + 5 + 30, 640 + 6);
    EXPECT_EQ(q[0], 0);
    EXPECT_NEAR(q[2], 128, 3);
}

// Remembers where each textured quad of a frame lands.
class QuadRecorder : public eng::Renderer {
public:
    struct Quad {
        eng::Rect src;
        eng::Vec2 centre;
    };
    void beginFrame(eng::Color4B) override { quads.clear(); }
    void drawTexturedQuad(eng::Texture&, const eng::Rect& src, const eng::Vec2 corners[4], eng::Color4B) override {
        quads.push_back({src, eng::Vec2((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2)});
    }
    void drawSolidQuad(const eng::Vec2[4], eng::Color4B) override {}
    void setClip(std::optional<eng::Rect>) override {}
    void endFrame() override {}
    std::vector<Quad> quads;
};

TEST_F(Skeleton, AHiddenSkeletonShowsItsCurrentPoseWhenItComesBack) {
    // A skeleton nobody can see may skip posing its parts, but once it shows again, what is drawn
    // and what getPart() gives must be the pose of its current time.
    struct Case {
        const char* what;
        std::function<void(eng::Node& skeleton, eng::Node& holder, bool show)> set;
    };
    const Case cases[] = {
        {"its own opacity", [](eng::Node& s, eng::Node&, bool show) { s.setOpacity(show ? 255 : 0); }},
        {"its holder's opacity", [](eng::Node&, eng::Node& h, bool show) { h.setOpacity(show ? 255 : 0); }},
        {"its holder hidden", [](eng::Node&, eng::Node& h, bool show) { h.setVisible(show); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = load();
        ASSERT_TRUE(s);
        ASSERT_TRUE(s->setAnimation(0, "move", true));  // p: red, at (100 t, 50 t) for t < 0.5
        auto holder = eng::Node::create();
        holder->addChild(s);
        auto scene = eng::Scene::create();
        scene->addChild(holder);
        eng::Director::getInstance().runWithScene(scene);
        step(3);
        c.set(*s, *holder, false);
        step(12);
        c.set(*s, *holder, true);
        QuadRecorder frame;
        eng::Director::getInstance().draw(frame);
        const float t = s->getAnimationTime();
        ASSERT_GT(t, 0.2f);
        ASSERT_LT(t, 0.5f);
        int drawnP = 0;
        for (const auto& q : frame.quads) {
            if (q.src != eng::Rect(0, 0, 32, 32)) continue;
            ++drawnP;
            EXPECT_NEAR(q.centre.x, 100 * t, 1e-2);
            EXPECT_NEAR(q.centre.y, 50 * t, 1e-2);
        }
        EXPECT_EQ(drawnP, 1);
        // Asked for while hidden, a part is posed too.
        c.set(*s, *holder, false);
        step(6);
        const auto p = s->getPart("p");
        EXPECT_NEAR(p->getPosition().x, 100 * s->getAnimationTime(), 1e-2);
        eng::Director::getInstance().reset();
    }
}

}  // namespace
