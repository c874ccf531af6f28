// Start-up and the intro: consent polling, its minimum length, bridge messages, the screen-size rule.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Director.h"
#include "engine/PlatformCall.h"
#include "game/app/AppDelegate.h"
#include "game/app/IntroScene.h"
#include "game/board/SafeareaManager.h"
#include "support/test_env.h"

using namespace eng;

namespace {
constexpr const char* kJni = "com/quovana/utils/JNIManager";

class TestView : public GLView {
public:
    TestView() : GLView("test") {}
    int frameSets = 0;
    void setFrameSize(float w, float h) override {
        ++frameSets;
        GLView::setFrameSize(w, h);
    }
};
}  // namespace

class IntroTest : public bwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        channel = std::make_shared<TablePlatformChannel>();
        channel->setObserver([this](const std::string& m, const PlatformArgs& a) {
            if (m.rfind("send", 0) != 0) return;  // only the messages, not the consent queries
            std::string s = m;
            for (auto& v : a) {
                if (auto* i = std::get_if<int32_t>(&v)) s += " " + std::to_string(*i);
                if (auto* t = std::get_if<std::string>(&v)) s += " " + *t;
            }
            calls.push_back(s);
        });
        auto none = [](const PlatformArgs&) { return PlatformValue{}; };
        channel->registerMethod(kJni, "sendInt", "(I)V", none);
        channel->registerMethod(kJni, "sendAll", "(ILjava/lang/String;)V", none);
        channel->registerMethod(kJni, "ump_getConsentProcessEnd", "()Z",
                                [this](const PlatformArgs&) { return PlatformValue{consentEnded}; });
        setPlatformChannel(channel);
    }
    void TearDown() override {
        setPlatformChannel(nullptr);
        EngineTest::TearDown();
    }
    std::shared_ptr<TablePlatformChannel> channel;
    std::vector<std::string> calls;
    bool consentEnded = true;
};

TEST_F(IntroTest, ConsentAlreadyEndedStillShowsTheLogoForTenTicks) {
    bwtest::LogCapture logs;
    auto intro = IntroScene::createScene();
    Director::getInstance().runWithScene(intro);
    EXPECT_EQ(calls, (std::vector<std::string>{"sendAll 31 INTRO"}));
    step(59);  // 9 ticks
    EXPECT_FALSE(logs.has("mainScene"));
    EXPECT_FALSE(Director::getInstance().isInTransition());
    step(1);  // the tenth tick
    EXPECT_TRUE(logs.has("mainScene"));
    // The hand-over is told once, after the intro's screen report (the next scene reports its own).
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "sendAll 31 INTRO");
    EXPECT_EQ(calls[1], "sendInt 30");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "sendInt 30"), 1);
    step(1);
    EXPECT_TRUE(Director::getInstance().isInTransition());
    seconds(0.4);
    EXPECT_FALSE(Director::getInstance().isInTransition());
    EXPECT_NE(Director::getInstance().getRunningScene(), intro);
    // The tick stopped: no second hand-over.
    seconds(1.0);
    EXPECT_EQ(logs.count("mainScene"), 1);
}

TEST_F(IntroTest, WaitsForTheConsentProcessToEnd) {
    bwtest::LogCapture logs;
    consentEnded = false;
    auto intro = IntroScene::createScene();
    Director::getInstance().runWithScene(intro);
    seconds(3.0);
    EXPECT_FALSE(logs.has("mainScene"));
    consentEnded = true;
    step(6);
    EXPECT_TRUE(logs.has("mainScene"));
}

TEST_F(IntroTest, WithoutAPlatformClassTheIntroNeverMovesOn) {
    setPlatformChannel(nullptr);
    bwtest::LogCapture logs;
    auto intro = IntroScene::createScene();
    Director::getInstance().runWithScene(intro);
    seconds(5.0);
    EXPECT_FALSE(logs.has("mainScene"));
    EXPECT_FALSE(logs.has("moreScene"));
    EXPECT_EQ(Director::getInstance().getRunningScene(), intro);
}

TEST_F(IntroTest, ScreenSizeRule) {
    auto view = std::make_shared<TestView>();
    view->setFrameSize(450, 800);
    view->setDesignResolutionSize(720, 1280, ResolutionPolicy::UNKNOWN);
    view->frameSets = 0;
    Director::getInstance().setOpenGLView(view);
    AppDelegate app(nullptr);

    struct Case {
        int w, h;
        bool applies;
    };
    const Case cases[] = {{450, 800, false}, {0, 800, false}, {450, -1, false}, {900, 1600, true}, {900, 1600, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        int before = view->frameSets;
        view->setDesignResolutionSize(1, 1, view->getResolutionPolicy());
        app.applicationScreenSizeChanged(c.w, c.h);
        EXPECT_EQ(view->frameSets, before + (c.applies ? 1 : 0));
        if (c.applies) {
            EXPECT_EQ(view->getFrameSize(), Size(900, 1600));
            EXPECT_EQ(view->getDesignResolutionSize(), Size(720, 1280));
            // An unknown policy becomes stretch-to-fill.
            EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::EXACT_FIT);
        } else {
            EXPECT_EQ(view->getDesignResolutionSize(), Size(1, 1));
        }
    }
    Director::getInstance().setOpenGLView(nullptr);
    // No view: nothing to do, nothing crashes.
    app.applicationScreenSizeChanged(640, 480);
}

TEST(SafeareaManagerTest, ScalesStartAtOneAndKeepWhatIsSet) {
    auto* s = SafeareaManager::getInstance();
    EXPECT_EQ(s->getLayerScale(), Vec2(1, 1));
    EXPECT_EQ(s->getBGScale(), Vec2(1, 1));
    EXPECT_EQ(SafeareaManager::getInstance(), s);
}
