// Actions over the virtual clock: moves, sequences, repeats, eases, fades.
#include "engine/Action.h"

#include <gtest/gtest.h>

#include "engine/Director.h"
#include "support/test_env.h"

using namespace eng;

class ActionTest : public bwtest::EngineTest {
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

TEST_F(ActionTest, MoveThenJumpBackRepeatsForEver) {
    // The arrow of a one-way line: start to end in 2 s, then back to the start.
    Vec2 a(100, 100), b(300, 100);
    node->setPosition(a);
    node->runAction(RepeatForever::create(Sequence::create({MoveTo::create(2.0f, b), Place::create(a)})));
    seconds(1.0);
    EXPECT_NEAR(node->getPositionX(), 200, 0.5);
    step(59);
    EXPECT_NEAR(node->getPositionX(), 300 - 200.0 / 120, 0.5);
    step(1);  // 2.0 s: reached the end and jumped back in the same frame
    EXPECT_NEAR(node->getPositionX(), 100, 0.5);
    seconds(1.0);
    EXPECT_NEAR(node->getPositionX(), 200, 0.5);
    seconds(2.0);
    EXPECT_NEAR(node->getPositionX(), 200, 0.5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
}

TEST_F(ActionTest, EasesAtTheirMidpoints) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Action>(std::shared_ptr<ActionInterval>)> wrap;
        float expected;  // fraction of the way at half time
    };
    const Case cases[] = {
        {"linear", [](auto a) { return a; }, 0.5f},
        {"in 2", [](auto a) { return EaseIn::create(a, 2.0f); }, 0.25f},
        {"out 2", [](auto a) { return EaseOut::create(a, 2.0f); }, 0.70711f},
        {"in-out 2", [](auto a) { return EaseInOut::create(a, 2.0f); }, 0.5f},
        {"sine in-out", [](auto a) { return EaseSineInOut::create(a); }, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = Node::create();
        scene->addChild(n);
        n->setPosition(Vec2(0, 0));
        n->runAction(c.wrap(MoveTo::create(1.0f, Vec2(100, 0))));
        seconds(0.5);
        EXPECT_NEAR(n->getPositionX(), 100 * c.expected, 0.6);
        seconds(0.5);
        EXPECT_NEAR(n->getPositionX(), 100, 1e-3);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0);
    }
    // Quarter way of the sine ease lies under the line.
    auto n = Node::create();
    scene->addChild(n);
    n->runAction(EaseSineInOut::create(MoveTo::create(1.0f, Vec2(100, 0))));
    step(15);
    EXPECT_NEAR(n->getPositionX(), 100 * 0.14645f, 0.6);
}

TEST_F(ActionTest, SequenceRunsDelayThenCallOnceAndFadesReachTheirEnd) {
    int calls = 0;
    node->setOpacity(0);
    node->runAction(Sequence::create({FadeIn::create(0.5f), DelayTime::create(0.5f), CallFunc::create([&] { ++calls; }),
                                      FadeTo::create(0.25f, 100)}));
    seconds(0.5);
    EXPECT_EQ(node->getOpacity(), 255);
    seconds(0.45);
    EXPECT_EQ(calls, 0);
    seconds(0.1);
    EXPECT_EQ(calls, 1);
    seconds(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getOpacity(), 100);
}

TEST_F(ActionTest, PauseResumeAndNodesOutsideTheSceneDoNotAdvance) {
    node->setPosition(Vec2(0, 0));
    node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    seconds(0.5);
    node->pause();
    seconds(1.0);
    EXPECT_NEAR(node->getPositionX(), 30, 0.5);
    node->resume();
    seconds(0.5);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);

    auto detached = Node::create();
    detached->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    seconds(1.0);
    EXPECT_EQ(detached->getPositionX(), 0);
    scene->addChild(detached);
    seconds(1.0);
    EXPECT_NEAR(detached->getPositionX(), 60, 1e-3);
}

TEST_F(ActionTest, CallThatStopsItsOwnSequenceAndRemovesItsNodeIsSafe) {
    auto victim = Node::create();
    scene->addChild(victim);
    int after = 0;
    std::weak_ptr<Node> weak = victim;
    victim->runAction(Sequence::create({CallFunc::create([weak] {
                                            if (auto v = weak.lock()) {
                                                v->stopAllActions();
                                                v->removeFromParent();
                                            }
                                        }),
                                        CallFunc::create([&] { ++after; })}));
    victim.reset();
    step(3);
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(weak.expired());
}

TEST_F(ActionTest, RotateAndScale) {
    node->runAction(Spawn::create({RotateBy::create(1.0f, 90), ScaleTo::create(1.0f, 2.0f)}));
    seconds(0.5);
    EXPECT_NEAR(node->getRotation(), 45, 0.5);
    EXPECT_NEAR(node->getScale(), 1.5, 0.01);
    seconds(0.5);
    EXPECT_NEAR(node->getRotation(), 90, 1e-3);
    EXPECT_NEAR(node->getScaleY(), 2.0, 1e-3);
}
