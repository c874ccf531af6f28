// Scheduler: intervals over the 1/60 s clock, once, pause/resume, unscheduling from a call-back.
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/Node.h"
#include "support/test_env.h"

using namespace eng;

class SchedulerTest : public bwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        Director::getInstance().runWithScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    std::shared_ptr<Scene> scene;
    std::shared_ptr<Node> node;
};

TEST_F(SchedulerTest, IntervalCountsAreExactOverTheFrameClock) {
    struct Case {
        float interval;
        double runFor;
        int calls;
    };
    const Case cases[] = {{0.1f, 1.0, 10}, {1.0f, 3.0, 3}, {0.75f, 3.0, 4}, {0.0f, 0.5, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interval);
        int n = 0;
        node->schedule([&](float) { ++n; }, c.interval, "tick");
        seconds(c.runFor);
        EXPECT_EQ(n, c.calls);
        node->unschedule("tick");
    }
}

TEST_F(SchedulerTest, OnceRunsOnceAfterItsDelay) {
    int n = 0;
    node->scheduleOnce([&](float) { ++n; }, 2.0f, "once");
    seconds(1.9);
    EXPECT_EQ(n, 0);
    seconds(0.2);
    EXPECT_EQ(n, 1);
    seconds(5);
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(node->isScheduled("once"));
}

TEST_F(SchedulerTest, PauseAndResumeATarget) {
    int n = 0;
    node->schedule([&](float) { ++n; }, 0.1f, "tick");
    seconds(0.5);
    node->pause();
    seconds(1.0);
    EXPECT_EQ(n, 5);
    node->resume();
    seconds(0.5);
    EXPECT_EQ(n, 10);
}

TEST_F(SchedulerTest, UnschedulingInsideACallBackIsSafe) {
    int a = 0, b = 0;
    node->schedule(
        [&](float) {
            ++a;
            if (a == 3) {
                node->unschedule("a");
                node->unschedule("b");
            }
        },
        0.1f, "a");
    node->schedule([&](float) { ++b; }, 0.1f, "b");
    seconds(2.0);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 2);  // b ran in the first two ticks; in the third, a removed it before its turn
}

TEST_F(SchedulerTest, AScheduleDiesWithItsNode) {
    int n = 0;
    auto temp = Node::create();
    scene->addChild(temp);
    temp->schedule([&](float) { ++n; }, 0.0f, "t");
    step(2);
    temp->removeFromParent();  // cleanup stops it
    temp.reset();
    step(5);
    EXPECT_EQ(n, 2);
}
