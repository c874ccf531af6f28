// Scene-graph node, scene and layer.
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/Action.h"
#include "engine/Renderer.h"
#include "engine/Scheduler.h"

namespace eng {
namespace {
uint64_t gArrival = 0;
constexpr float kPi = 3.14159265358979f;
}  // namespace

std::shared_ptr<Node> Node::create() { return std::make_shared<Node>(); }

Node::Node() : arrival(++gArrival) {}

Node::~Node() {
    for (auto& c : children) c->parent = nullptr;
    // Nothing can run for a node that is gone; entries notice the expired pointer too.
    Scheduler::getInstance().unscheduleAll(this);
    ActionManager::getInstance().removeAllActionsFromTarget(this);
}

void Node::addChild(const std::shared_ptr<Node>& child, int z, int t) {
    if (!child || child.get() == this) return;
    if (child->parent) child->removeFromParentAndCleanup(false);
    child->parent = this;
    child->zOrder = z;
    child->arrival = ++gArrival;
    if (t != -1) child->tag = t;
    children.push_back(child);
    childrenDirty = true;
    if (running) child->setRunningRecursive(true);
}

void Node::addChild(const std::shared_ptr<Node>& child, int z, const std::string& n) {
    addChild(child, z);
    if (child) child->name = n;
}

void Node::removeChild(const std::shared_ptr<Node>& child, bool cleanupChild) {
    removeChild(child.get(), cleanupChild);
}

void Node::removeChild(Node* child, bool cleanupChild) {
    if (!child) return;
    auto it = std::find_if(children.begin(), children.end(), [&](const auto& c) { return c.get() == child; });
    if (it == children.end()) return;
    // Keep it alive until the bookkeeping is done.
    std::shared_ptr<Node> keep = *it;
    if (running) keep->setRunningRecursive(false);
    if (cleanupChild) keep->cleanup();
    keep->parent = nullptr;
    children.erase(std::find(children.begin(), children.end(), keep));
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanupSelf) {
    if (parent) parent->removeChild(this, cleanupSelf);
}

void Node::removeAllChildren() {
    auto copy = children;
    for (auto& c : copy) removeChild(c, true);
}

void Node::removeChildByTag(int t, bool cleanupChild) {
    if (auto c = getChildByTag(t)) removeChild(c, cleanupChild);
}

const std::vector<std::shared_ptr<Node>>& Node::getChildren() const {
    sortChildren();
    return children;
}

std::shared_ptr<Node> Node::getChildByTag(int t) const {
    for (auto& c : children)
        if (c->tag == t) return c;
    return nullptr;
}

std::shared_ptr<Node> Node::getChildByName(const std::string& n) const {
    for (auto& c : children)
        if (c->name == n) return c;
    return nullptr;
}

void Node::reorderChild(const std::shared_ptr<Node>& child, int z) {
    if (!child || child->parent != this) return;
    child->zOrder = z;
    child->arrival = ++gArrival;
    childrenDirty = true;
}

void Node::setLocalZOrder(int z) {
    if (parent) {
        parent->reorderChild(shared_from_this(), z);
    } else {
        zOrder = z;
    }
}

void Node::sortChildren() const {
    if (!childrenDirty) return;
    const auto before = [](const auto& a, const auto& b) {
        return a->zOrder != b->zOrder ? a->zOrder < b->zOrder : a->arrival < b->arrival;
    };
    // A board raises the same lines in the same order after every pass: mostly nothing moves.
    if (!std::is_sorted(children.begin(), children.end(), before))
        std::stable_sort(children.begin(), children.end(), before);
    childrenDirty = false;
}

void Node::setPosition(const Vec2& p) { position = p; }
void Node::setAnchorPoint(const Vec2& a) { anchor = a; }
void Node::setContentSize(const Size& s) { contentSize = s; }
void Node::setScale(float s) { scaleX = scaleY = s; }
void Node::setScale(float sx, float sy) {
    scaleX = sx;
    scaleY = sy;
}
void Node::setScaleX(float s) { scaleX = s; }
void Node::setScaleY(float s) { scaleY = s; }
void Node::setRotation(float d) { rotation = d; }

uint8_t Node::getDisplayedOpacity() const {
    unsigned o = opacity;
    for (Node* p = parent; p; p = p->parent) {
        if (p->cascadeOpacity) o = o * p->opacity / 255;
    }
    return static_cast<uint8_t>(o);
}

Color3B Node::getDisplayedColor() const {
    unsigned r = color.r, g = color.g, b = color.b;
    for (Node* p = parent; p; p = p->parent) {
        if (!p->cascadeColor) continue;
        r = r * p->color.r / 255;
        g = g * p->color.g / 255;
        b = b * p->color.b / 255;
    }
    return Color3B(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
}

AffineTransform Node::getNodeToParentTransform() const {
    // translate(position) * rotate(clockwise) * scale * translate(-anchor in points)
    float rad = -rotation * kPi / 180.0f;
    float cs = std::cos(rad), sn = std::sin(rad);
    Vec2 ap = ignoreAnchor ? Vec2() : Vec2(anchor.x * contentSize.width, anchor.y * contentSize.height);
    AffineTransform t;
    t.a = cs * scaleX;
    t.b = sn * scaleX;
    t.c = -sn * scaleY;
    t.d = cs * scaleY;
    t.tx = position.x - (t.a * ap.x + t.c * ap.y);
    t.ty = position.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (Node* p = parent; p; p = p->parent) t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const { return getNodeToWorldTransform().inverse().apply(world); }

Vec2 Node::convertToWorldSpace(const Vec2& local) const { return getNodeToWorldTransform().apply(local); }

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0, 0, contentSize.width, contentSize.height));
}

void Node::onEnter() {
    running = true;
    auto copy = children;
    for (auto& c : copy) c->onEnter();
}

void Node::onExit() {
    running = false;
    auto copy = children;
    for (auto& c : copy) c->onExit();
}

void Node::setRunningRecursive(bool run) {
    if (run) {
        onEnter();
    } else {
        onExit();
    }
}

std::shared_ptr<Action> Node::runAction(const std::shared_ptr<Action>& action) {
    ActionManager::getInstance().addAction(action, this);
    return action;
}

void Node::stopAllActions() { ActionManager::getInstance().removeAllActionsFromTarget(this); }
void Node::stopAction(const std::shared_ptr<Action>& action) { ActionManager::getInstance().removeAction(action); }
void Node::stopActionByTag(int t) { ActionManager::getInstance().removeActionByTag(t, this); }
int Node::getNumberOfRunningActions() const {
    return ActionManager::getInstance().getNumberOfRunningActionsInTarget(this);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    Scheduler::getInstance().schedule(this, std::move(callback), interval, -1, 0.0f, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, int repeat, float delay,
                    const std::string& key) {
    Scheduler::getInstance().schedule(this, std::move(callback), interval, repeat, delay, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    Scheduler::getInstance().schedule(this, std::move(callback), 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { Scheduler::getInstance().unschedule(this, key); }
void Node::unscheduleAllCallbacks() { Scheduler::getInstance().unscheduleAll(this); }
bool Node::isScheduled(const std::string& key) const { return Scheduler::getInstance().isScheduled(this, key); }

void Node::pause() { paused = true; }
void Node::resume() { paused = false; }

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    auto copy = children;
    for (auto& c : copy) c->cleanup();
}

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity,
                 Color3B parentColor) {
    if (!visible) return;
    AffineTransform world = parentTransform * getNodeToParentTransform();
    uint8_t o = static_cast<uint8_t>(unsigned(opacity) * parentOpacity / 255);
    Color3B c(static_cast<uint8_t>(unsigned(color.r) * parentColor.r / 255),
              static_cast<uint8_t>(unsigned(color.g) * parentColor.g / 255),
              static_cast<uint8_t>(unsigned(color.b) * parentColor.b / 255));
    sortChildren();
    auto copy = children;
    uint8_t childOpacity = cascadeOpacity ? o : parentOpacity;
    Color3B childColor = cascadeColor ? c : parentColor;
    size_t i = 0;
    for (; i < copy.size() && copy[i]->zOrder < 0; ++i) copy[i]->visit(renderer, world, childOpacity, childColor);
    draw(renderer, world, Color4B(c, o));
    for (; i < copy.size(); ++i) copy[i]->visit(renderer, world, childOpacity, childColor);
}

void Node::walkDrawOrder(const std::function<void(Node*)>& fn) {
    if (!visible) return;
    sortChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->zOrder < 0; ++i) children[i]->walkDrawOrder(fn);
    fn(this);
    for (; i < children.size(); ++i) children[i]->walkDrawOrder(fn);
}

std::shared_ptr<Scene> Scene::create() { return std::make_shared<Scene>(); }
Scene::Scene() {
    contentSize = Size(720, 1280);
    ignoreAnchor = true;
}

std::shared_ptr<Layer> Layer::create() { return std::make_shared<Layer>(); }
Layer::Layer() {
    contentSize = Size(720, 1280);
    ignoreAnchor = true;
}

}  // namespace eng
