// Touch and key listeners: one touch at a time, claimed on its start, topmost listener first.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/Geometry.h"

namespace eng {

class Node;

enum class KeyCode : int {
    BACK = 6,
    BACKSPACE = 7,
    ENTER = 35,
    KEY_0 = 76,
    KEY_1,
    KEY_2,
    KEY_3,
    KEY_4,
    KEY_5,
    KEY_6,
    KEY_7,
    KEY_8,
    KEY_9,
    NONE = 0,
};

struct Touch {
    int id = 0;
    Vec2 location;       // design units, origin bottom left
    Vec2 startLocation;  // where it began
    Vec2 previousLocation;
    Vec2 getLocation() const { return location; }
    Vec2 getStartLocation() const { return startLocation; }
    Vec2 getPreviousLocation() const { return previousLocation; }
};

class TouchListener {
public:
    static std::shared_ptr<TouchListener> create() { return std::make_shared<TouchListener>(); }
    // Return true to claim the touch: its moves and end then go to this listener only.
    std::function<bool(Touch&)> onTouchBegan;
    std::function<void(Touch&)> onTouchMoved;
    std::function<void(Touch&)> onTouchEnded;
    std::function<void(Touch&)> onTouchCancelled;
    bool swallowTouches = true;
    bool enabled = true;
    // Ranked by its node's drawing order; skipped while the node is paused or not running.
    std::weak_ptr<Node> node;
};

class KeyListener {
public:
    static std::shared_ptr<KeyListener> create() { return std::make_shared<KeyListener>(); }
    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;
    bool enabled = true;
    std::weak_ptr<Node> node;
};

// A touch listener that hands each touch to the owner's onTouchBegan, onTouchMoved, onTouchEnded and
// onTouchCancelled (those it has) while the owner lives; a gone owner claims no touch.
template <class Owner>
std::shared_ptr<TouchListener> touchListenerFor(const std::weak_ptr<Owner>& owner) {
    auto l = TouchListener::create();
    l->onTouchBegan = [owner](Touch& t) {
        auto o = owner.lock();
        return o && o->onTouchBegan(t);
    };
    if constexpr (requires(Owner & o, Touch & t) { o.onTouchMoved(t); })
        l->onTouchMoved = [owner](Touch& t) {
            if (auto o = owner.lock()) o->onTouchMoved(t);
        };
    if constexpr (requires(Owner & o, Touch & t) { o.onTouchEnded(t); })
        l->onTouchEnded = [owner](Touch& t) {
            if (auto o = owner.lock()) o->onTouchEnded(t);
        };
    if constexpr (requires(Owner & o, Touch & t) { o.onTouchCancelled(t); })
        l->onTouchCancelled = [owner](Touch& t) {
            if (auto o = owner.lock()) o->onTouchCancelled(t);
        };
    return l;
}

// The same for keys: the owner's onKeyPressed and, when it has one, onKeyReleased.
template <class Owner>
std::shared_ptr<KeyListener> keyListenerFor(const std::weak_ptr<Owner>& owner) {
    auto l = KeyListener::create();
    l->onKeyPressed = [owner](KeyCode k) {
        if (auto o = owner.lock()) o->onKeyPressed(k);
    };
    if constexpr (requires(Owner & o, KeyCode k) { o.onKeyReleased(k); })
        l->onKeyReleased = [owner](KeyCode k) {
            if (auto o = owner.lock()) o->onKeyReleased(k);
        };
    return l;
}

class EventDispatcher {
public:
    static EventDispatcher& getInstance();
    // Listeners live as long as their node does (or until removed).
    void addTouchListener(const std::shared_ptr<TouchListener>& listener, const std::shared_ptr<Node>& node);
    void addKeyListener(const std::shared_ptr<KeyListener>& listener, const std::shared_ptr<Node>& node);
    void removeListener(const std::shared_ptr<TouchListener>& listener);
    void removeListener(const std::shared_ptr<KeyListener>& listener);
    void removeListenersForNode(const Node* node);

    // Input from the backend, in design units.
    void touchBegan(int id, const Vec2& p);
    void touchMoved(int id, const Vec2& p);
    void touchEnded(int id, const Vec2& p);
    void touchCancelled(int id);
    void keyPressed(KeyCode code);
    void keyReleased(KeyCode code);
    // While disabled (scene transitions) touches are ignored.
    void setTouchEnabled(bool on) { touchOn = on; }
    void clear();

private:
    bool listenerActive(const TouchListener& l) const;
    std::vector<std::shared_ptr<TouchListener>> touchListeners;
    std::vector<std::shared_ptr<KeyListener>> keyListeners;
    struct Claim {
        int id;
        std::weak_ptr<TouchListener> listener;
        Touch touch;
    };
    std::vector<Claim> claims;
    bool hasActiveTouch = false;
    int activeId = -1;
    Touch active;
    bool touchOn = true;
};

}  // namespace eng
