// The scene-graph node: children in z-order, transform, colour and opacity, actions and schedules.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace eng {

class Action;
class Renderer;

class Node : public std::enable_shared_from_this<Node> {
public:
    static std::shared_ptr<Node> create();
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Children, drawn in (z-order, order of arrival); the parent owns them.
    virtual void addChild(const std::shared_ptr<Node>& child, int z = 0, int tag = -1);
    void addChild(const std::shared_ptr<Node>& child, int z, const std::string& name);
    // Detaches a child; with cleanup its actions and schedules (and its subtree's) are stopped.
    virtual void removeChild(const std::shared_ptr<Node>& child, bool cleanup = true);
    void removeChild(Node* child, bool cleanup = true);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren();
    void removeChildByTag(int tag, bool cleanup = true);
    // Children in drawing order.
    const std::vector<std::shared_ptr<Node>>& getChildren() const;
    size_t getChildrenCount() const { return children.size(); }
    Node* getParent() const { return parent; }
    std::shared_ptr<Node> getChildByTag(int tag) const;
    std::shared_ptr<Node> getChildByName(const std::string& name) const;
    // Moves a child to a z-order; even the same z makes it the latest drawn of that z.
    void reorderChild(const std::shared_ptr<Node>& child, int z);
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return zOrder; }

    void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position; }
    void setPositionX(float x) { setPosition(Vec2(x, position.y)); }
    void setPositionY(float y) { setPosition(Vec2(position.x, y)); }
    float getPositionX() const { return position.x; }
    float getPositionY() const { return position.y; }
    void setAnchorPoint(const Vec2& a);
    const Vec2& getAnchorPoint() const { return anchor; }
    virtual void setContentSize(const Size& s);
    const Size& getContentSize() const { return contentSize; }
    void setScale(float s);
    void setScale(float sx, float sy);
    void setScaleX(float s);
    void setScaleY(float s);
    float getScale() const { return scaleX; }
    float getScaleX() const { return scaleX; }
    float getScaleY() const { return scaleY; }
    // Degrees, positive turns clockwise.
    void setRotation(float degrees);
    float getRotation() const { return rotation; }
    void setVisible(bool v) { visible = v; }
    bool isVisible() const { return visible; }
    // Own opacity 0..255; what is drawn is multiplied down the tree.
    virtual void setOpacity(uint8_t o) { opacity = o; }
    uint8_t getOpacity() const { return opacity; }
    uint8_t getDisplayedOpacity() const;
    // Tint multiplied with the parent's displayed colour.
    virtual void setColor(const Color3B& c) { color = c; }
    const Color3B& getColor() const { return color; }
    Color3B getDisplayedColor() const;
    // Whether children are faded and tinted with this node (on by default). A popup's backdrop turns
    // it off: fading the backdrop must not fade the popup laid on it.
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity; }
    void setCascadeColorEnabled(bool on) { cascadeColor = on; }
    bool isCascadeColorEnabled() const { return cascadeColor; }
    void setName(const std::string& n) { name = n; }
    const std::string& getName() const { return name; }
    void setTag(int t) { tag = t; }
    int getTag() const { return tag; }
    // When true the anchor does not move the node (menus, layers, scenes).
    void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor = ignore; }

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    Vec2 convertToNodeSpace(const Vec2& world) const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    // The content rectangle in the parent's space, normalised (honours anchor, scale, rotation).
    Rect getBoundingBox() const;

    // True while the node is part of the running scene.
    bool isRunning() const { return running; }
    virtual void onEnter();
    virtual void onExit();

    // Actions run while the node is running and not paused.
    std::shared_ptr<Action> runAction(const std::shared_ptr<Action>& action);
    void stopAllActions();
    void stopAction(const std::shared_ptr<Action>& action);
    void stopActionByTag(int tag);
    int getNumberOfRunningActions() const;

    // Call-backs every `interval` seconds (0: every frame), by key; a key replaces its earlier schedule.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    // `repeat` further calls after the first (-1: for ever), first call after `delay`.
    void schedule(std::function<void(float)> callback, float interval, int repeat, float delay, const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // Pauses or resumes this node's actions, schedules and event listeners.
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return paused || !running; }
    // Stops actions and schedules of this node and its subtree.
    void cleanup();

    // Draws this node and its children.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity,
                       Color3B parentColor);
    // Draws the node itself with its world transform and displayed colour.
    virtual void draw(Renderer& renderer, const AffineTransform& world, Color4B displayed) {}
    // Visits the subtree in drawing order (used to rank touch listeners), visible nodes only.
    // `fn` must leave the tree as it is.
    void walkDrawOrder(const std::function<void(Node*)>& fn);

protected:
    void sortChildren() const;
    void setRunningRecursive(bool run);

    Node* parent = nullptr;
    mutable std::vector<std::shared_ptr<Node>> children;
    mutable bool childrenDirty = false;
    int zOrder = 0;
    uint64_t arrival = 0;
    Vec2 position;
    Vec2 anchor;
    Size contentSize;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float rotation = 0.0f;
    bool visible = true;
    uint8_t opacity = 255;
    Color3B color;
    std::string name;
    int tag = -1;
    bool ignoreAnchor = false;
    bool cascadeOpacity = true;
    bool cascadeColor = true;
    bool running = false;
    bool paused = false;
};

// A node that fills the design area; scenes and layers are plain containers.
class Scene : public Node {
public:
    static std::shared_ptr<Scene> create();
    Scene();
};

class Layer : public Node {
public:
    static std::shared_ptr<Layer> create();
    Layer();
};

}  // namespace eng
