// Touch and key dispatch.
#include "engine/Event.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Director.h"
#include "engine/Node.h"

namespace eng {

EventDispatcher& EventDispatcher::getInstance() {
    static EventDispatcher* instance = new EventDispatcher();
    return *instance;
}

void EventDispatcher::addTouchListener(const std::shared_ptr<TouchListener>& l, const std::shared_ptr<Node>& node) {
    if (!l) return;
    l->node = node;
    touchListeners.push_back(l);
}

void EventDispatcher::addKeyListener(const std::shared_ptr<KeyListener>& l, const std::shared_ptr<Node>& node) {
    if (!l) return;
    l->node = node;
    keyListeners.push_back(l);
}

void EventDispatcher::removeListener(const std::shared_ptr<TouchListener>& l) {
    touchListeners.erase(std::remove(touchListeners.begin(), touchListeners.end(), l), touchListeners.end());
}

void EventDispatcher::removeListener(const std::shared_ptr<KeyListener>& l) {
    keyListeners.erase(std::remove(keyListeners.begin(), keyListeners.end(), l), keyListeners.end());
}

void EventDispatcher::removeListenersForNode(const Node* node) {
    touchListeners.erase(std::remove_if(touchListeners.begin(), touchListeners.end(),
                                        [&](const auto& l) { return l->node.lock().get() == node; }),
                         touchListeners.end());
    keyListeners.erase(std::remove_if(keyListeners.begin(), keyListeners.end(),
                                      [&](const auto& l) { return l->node.lock().get() == node; }),
                       keyListeners.end());
}

bool EventDispatcher::listenerActive(const TouchListener& l) const {
    if (!l.enabled) return false;
    auto n = l.node.lock();
    return n && n->isRunning() && !n->isPaused();
}

void EventDispatcher::touchBegan(int id, const Vec2& p) {
    if (!touchOn) return;
    // One touch at a time: a second finger is ignored until the first lifts.
    if (hasActiveTouch) return;
    touchListeners.erase(
        std::remove_if(touchListeners.begin(), touchListeners.end(), [](const auto& l) { return l->node.expired(); }),
        touchListeners.end());
    auto scene = Director::getInstance().getRunningScene();
    if (!scene) return;
    // Rank the listeners' nodes by drawing order: the last drawn is on top and asked first. Nodes
    // the walk does not reach (hidden, or off the scene) keep -1 and are not asked.
    std::unordered_map<const Node*, int> rank;
    for (auto& l : touchListeners)
        if (auto n = l->node.lock()) rank.emplace(n.get(), -1);
    int order = 0;
    scene->walkDrawOrder([&](Node* n) {
        auto it = rank.find(n);
        if (it != rank.end()) it->second = order;
        ++order;
    });
    std::vector<std::shared_ptr<TouchListener>> candidates;
    for (auto& l : touchListeners) {
        auto n = l->node.lock();
        if (n && rank[n.get()] >= 0 && listenerActive(*l)) candidates.push_back(l);
    }
    std::stable_sort(candidates.begin(), candidates.end(), [&](const auto& a, const auto& b) {
        return rank[a->node.lock().get()] > rank[b->node.lock().get()];
    });
    active = Touch{id, p, p, p};
    activeId = id;
    hasActiveTouch = true;
    claims.clear();
    for (auto& l : candidates) {
        if (!listenerActive(*l)) continue;
        Touch t = active;
        bool claimed = l->onTouchBegan ? l->onTouchBegan(t) : false;
        if (claimed) {
            claims.push_back({id, l, active});
            if (l->swallowTouches) break;
        }
    }
}

void EventDispatcher::touchMoved(int id, const Vec2& p) {
    if (!hasActiveTouch || id != activeId) return;
    active.previousLocation = active.location;
    active.location = p;
    auto copy = claims;
    for (auto& c : copy) {
        auto l = c.listener.lock();
        if (l && l->onTouchMoved && listenerActive(*l)) {
            Touch t = active;
            l->onTouchMoved(t);
        }
    }
}

void EventDispatcher::touchEnded(int id, const Vec2& p) {
    if (!hasActiveTouch || id != activeId) return;
    active.previousLocation = active.location;
    active.location = p;
    auto copy = claims;
    claims.clear();
    hasActiveTouch = false;
    for (auto& c : copy) {
        auto l = c.listener.lock();
        if (l && l->onTouchEnded && listenerActive(*l)) {
            Touch t = active;
            l->onTouchEnded(t);
        }
    }
}

void EventDispatcher::touchCancelled(int id) {
    if (!hasActiveTouch || id != activeId) return;
    auto copy = claims;
    claims.clear();
    hasActiveTouch = false;
    for (auto& c : copy) {
        auto l = c.listener.lock();
        if (l && l->onTouchCancelled) {
            Touch t = active;
            l->onTouchCancelled(t);
        }
    }
}

void EventDispatcher::keyPressed(KeyCode code) {
    auto copy = keyListeners;
    for (auto& l : copy) {
        auto n = l->node.lock();
        if (l->enabled && n && n->isRunning() && !n->isPaused() && l->onKeyPressed) l->onKeyPressed(code);
    }
}

void EventDispatcher::keyReleased(KeyCode code) {
    auto copy = keyListeners;
    for (auto& l : copy) {
        auto n = l->node.lock();
        if (l->enabled && n && n->isRunning() && !n->isPaused() && l->onKeyReleased) l->onKeyReleased(code);
    }
}

void EventDispatcher::clear() {
    touchListeners.clear();
    keyListeners.clear();
    claims.clear();
    hasActiveTouch = false;
}

}  // namespace eng
