// Node tree: drawing order, bounding boxes, colour and opacity cascade, lifecycle.
#include "engine/Node.h"

#include <gtest/gtest.h>

#include "engine/Sprite.h"
#include "support/test_env.h"

using eng::Node;
using eng::Rect;
using eng::Vec2;

namespace {
std::vector<std::string> order(const std::shared_ptr<Node>& parent) {
    std::vector<std::string> names;
    for (auto& c : parent->getChildren()) names.push_back(c->getName());
    return names;
}

std::shared_ptr<Node> named(const std::string& n) {
    auto node = Node::create();
    node->setName(n);
    return node;
}

void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-3);
    EXPECT_NEAR(r.origin.y, y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}
}  // namespace

TEST(NodeOrder, ZOrderThenArrivalAndReorderMakesLatest) {
    auto root = Node::create();
    auto a = named("a"), b = named("b"), c = named("c"), d = named("d");
    root->addChild(a, 2);
    root->addChild(b, 1);
    root->addChild(c, 2);
    root->addChild(d, -1);
    EXPECT_EQ(order(root), (std::vector<std::string>{"d", "b", "a", "c"}));
    // Reordering to its own z still makes it the latest of that z.
    root->reorderChild(a, 2);
    EXPECT_EQ(order(root), (std::vector<std::string>{"d", "b", "c", "a"}));
    root->reorderChild(d, 5);
    EXPECT_EQ(order(root), (std::vector<std::string>{"b", "c", "a", "d"}));
    // A, B, A passes: the line passed last is drawn on top.
    root->reorderChild(b, 2);
    root->reorderChild(c, 2);
    root->reorderChild(b, 2);
    EXPECT_EQ(order(root), (std::vector<std::string>{"a", "c", "b", "d"}));
    // Raised again in the order they are drawn, nothing moves; then c alone goes on top of its z.
    for (const auto& n : {a, c, b}) root->reorderChild(n, 2);
    EXPECT_EQ(order(root), (std::vector<std::string>{"a", "c", "b", "d"}));
    root->reorderChild(c, 2);
    EXPECT_EQ(order(root), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(NodeBoundingBox, HonoursAnchorScaleAndRotation) {
    struct Case {
        Vec2 anchor;
        float sx, sy, rotation;
        Rect expected;
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, 1, 1, 0, Rect(90, 180, 20, 40)},
        {{0, 0}, 1, 1, 0, Rect(100, 200, 20, 40)},
        {{1, 1}, 2, 0.5f, 0, Rect(60, 180, 40, 20)},
        {{0, 0.5f}, 1, 1, 90, Rect(80, 180, 40, 20)},   // clockwise: +x turns to -y
        {{0, 0.5f}, 1, 1, -90, Rect(80, 200, 40, 20)},  // counter-clockwise: +x turns to +y
    };
    for (const auto& c : cases) {
        auto n = Node::create();
        n->setContentSize(eng::Size(20, 40));
        n->setPosition(Vec2(100, 200));
        n->setAnchorPoint(c.anchor);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rotation);
        SCOPED_TRACE(c.rotation);
        Rect r = n->getBoundingBox();
        expectRect(r, c.expected.origin.x, c.expected.origin.y, c.expected.size.width, c.expected.size.height);
    }
}

TEST(NodeBoundingBox, NegativeTextureRectGivesNormalisedBox) {
    // The measuring sprite of a stroke drawn left and down.
    auto s = eng::Sprite::create();
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(Vec2(300, 400));
    s->setTextureRect(Rect(0, 0, -50, -80));
    expectRect(s->getBoundingBox(), 250, 320, 50, 80);
    EXPECT_TRUE(s->getBoundingBox().containsPoint(Vec2(260, 330)));
    EXPECT_FALSE(s->getBoundingBox().containsPoint(Vec2(310, 330)));
}

TEST(NodeColour, OpacityAndTintCascade) {
    auto root = Node::create();
    auto mid = Node::create();
    auto leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    root->setOpacity(128);
    mid->setOpacity(128);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);
    leaf->setOpacity(0);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 0);
    mid->setColor(eng::Color3B(127, 255, 0));
    leaf->setColor(eng::Color3B(255, 128, 255));
    EXPECT_EQ(leaf->getDisplayedColor(), eng::Color3B(127, 128, 0));
}

TEST(NodeColour, ABackdropWithoutCascadeFadesOnlyItself) {
    auto backdrop = Node::create();
    auto popup = Node::create();
    backdrop->addChild(popup);
    backdrop->setOpacity(0);
    backdrop->setColor(eng::Color3B(0, 0, 0));
    backdrop->setCascadeOpacityEnabled(false);
    backdrop->setCascadeColorEnabled(false);
    EXPECT_EQ(popup->getDisplayedOpacity(), 255);
    EXPECT_EQ(popup->getDisplayedColor(), eng::Color3B(255, 255, 255));
    backdrop->setCascadeOpacityEnabled(true);
    EXPECT_EQ(popup->getDisplayedOpacity(), 0);
}

TEST(NodeTransform, ConvertsBetweenSpaces) {
    auto root = Node::create();
    auto child = Node::create();
    root->addChild(child);
    root->setPosition(Vec2(10, 20));
    root->setScale(2);
    child->setPosition(Vec2(5, 5));
    Vec2 w = child->convertToWorldSpace(Vec2(1, 1));
    EXPECT_NEAR(w.x, 10 + 2 * 6, 1e-4);
    EXPECT_NEAR(w.y, 20 + 2 * 6, 1e-4);
    Vec2 back = child->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 1, 1e-4);
    EXPECT_NEAR(back.y, 1, 1e-4);
}

TEST(NodeLifecycle, RemovingAChildKeepsItAliveWhileReferencedAndStopsItsActions) {
    auto root = Node::create();
    auto child = Node::create();
    root->addChild(child);
    root->onEnter();
    EXPECT_TRUE(child->isRunning());
    root->removeChild(child);
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(root->getChildrenCount(), 0u);
}
