// Keyboard play: cursor moves, button order and the taps keys stand for.
#include "engine/KeyNav.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Menu.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"

namespace eng {
namespace {

// The touch id key taps use, apart from the mouse's and the fingers'.
constexpr int kKeyTouchId = 1000;
// Above anything a scene draws.
constexpr int kCursorZ = 1 << 28;
constexpr float kCursorMargin = 6;
constexpr float kCursorLine = 4;
const Rect kDesignArea(0, 0, 720, 1280);
constexpr const char* kStaleCheck = "key-cursor";
constexpr float kStaleCheckSeconds = 0.2f;

bool sameBox(const Rect& a, const Rect& b) {
    return std::fabs(a.getMidX() - b.getMidX()) < 0.5f && std::fabs(a.getMidY() - b.getMidY()) < 0.5f;
}

Vec2 centre(const Rect& r) { return Vec2(r.getMidX(), r.getMidY()); }

// The piece whose centre lies nearest the point (the list is not empty).
const Rect& nearestTo(const std::vector<Rect>& list, Vec2 point) {
    size_t best = 0;
    for (size_t i = 1; i < list.size(); ++i) {
        if ((centre(list[i]) - point).length() < (centre(list[best]) - point).length()) best = i;
    }
    return list[best];
}

bool inRunningScene(const Node& n) {
    auto scene = Director::getInstance().getRunningScene();
    const Node* top = &n;
    while (top->getParent()) top = top->getParent();
    return scene && top == scene.get() && n.isRunning();
}

}  // namespace

KeyNavigator& KeyNavigator::getInstance() {
    static KeyNavigator* instance = new KeyNavigator();
    return *instance;
}

void KeyNavigator::setTargets(const std::shared_ptr<Node>& owner, KeyTargetList targets,
                              std::optional<KeyScroll> scroll) {
    owners.erase(std::remove_if(owners.begin(), owners.end(),
                                [&](const Owner& o) { return o.node.expired() || o.node.lock() == owner; }),
                 owners.end());
    if (owner && targets) owners.push_back(Owner{owner, std::move(targets), scroll});
}

const KeyNavigator::Owner* KeyNavigator::activeOwner() const {
    for (auto it = owners.rbegin(); it != owners.rend(); ++it) {
        auto n = it->node.lock();
        if (n && inRunningScene(*n)) return &*it;
    }
    return nullptr;
}

Rect KeyNavigator::worldBox(const Node& node) {
    const Size& s = node.getContentSize();
    return node.getNodeToWorldTransform().applyToRect(Rect(0, 0, s.width, s.height));
}

std::optional<size_t> KeyNavigator::nearestInDirection(const std::vector<Rect>& targets, Vec2 from, Vec2 dir) {
    std::optional<size_t> best;
    float bestScore = 0;
    bool bestInCone = false;
    for (size_t i = 0; i < targets.size(); ++i) {
        const Vec2 d = centre(targets[i]) - from;
        const float along = d.x * dir.x + d.y * dir.y;
        if (along <= 0.5f) continue;
        const float side = std::fabs(d.x * dir.y - d.y * dir.x);
        const bool inCone = side <= along;
        // Distance, with sideways steps dearer, so a piece straight ahead beats a nearer one aside.
        const float score = along + 2 * side;
        if (!best || (inCone && !bestInCone) || (inCone == bestInCone && score < bestScore)) {
            best = i;
            bestScore = score;
            bestInCone = inCone;
        }
    }
    return best;
}

std::vector<Rect> KeyNavigator::buttons() const {
    auto scene = Director::getInstance().getRunningScene();
    if (!scene) return {};
    // Menus drawn last (a popup's) come first; in a menu, top to bottom, then left to right.
    std::vector<std::vector<Rect>> menus;
    const Node* lastMenu = nullptr;
    scene->walkDrawOrder([&](Node* n) {
        auto* item = dynamic_cast<MenuItem*>(n);
        if (!item || !item->isEnabled() || !item->isRunning() || item->isPaused()) return;
        auto* menu = dynamic_cast<Menu*>(item->getParent());
        if (!menu || !menu->isEnabled()) return;
        const Rect box = worldBox(*item);
        if (!box.intersectsRect(kDesignArea) || box.size.width <= 0 || box.size.height <= 0) return;
        if (menu != lastMenu || menus.empty()) menus.emplace_back();
        lastMenu = menu;
        menus.back().push_back(box);
    });
    std::vector<Rect> out;
    for (auto it = menus.rbegin(); it != menus.rend(); ++it) {
        std::stable_sort(it->begin(), it->end(), [](const Rect& a, const Rect& b) {
            if (std::fabs(a.getMidY() - b.getMidY()) > 1) return a.getMidY() > b.getMidY();
            return a.getMidX() < b.getMidX();
        });
        out.insert(out.end(), it->begin(), it->end());
    }
    return out;
}

std::vector<Rect> KeyNavigator::pieces() const {
    if (const Owner* owner = activeOwner()) {
        std::vector<Rect> list = owner->targets();
        if (!list.empty()) return list;
    }
    // A scene without pieces of its own (or a popup over them) moves between its buttons.
    return buttons();
}

void KeyNavigator::dropStaleCursor() {
    if (!at) return;
    auto onto = [this](const std::vector<Rect>& list) {
        return std::any_of(list.begin(), list.end(), [this](const Rect& r) { return sameBox(r, *at); });
    };
    // A piece that went away (a popup closed, a scene changed) takes the cursor with it.
    if (!onto(pieces()) && !onto(buttons())) hideCursor();
}

bool KeyNavigator::press(NavKey key) {
    if (key == NavKey::PRESS) {
        if (!at) return false;
        tap(centre(*at));
        return true;
    }
    if (key == NavKey::NEXT_BUTTON || key == NavKey::PREVIOUS_BUTTON) {
        const std::vector<Rect> list = buttons();
        if (list.empty()) return false;
        size_t next = key == NavKey::NEXT_BUTTON ? 0 : list.size() - 1;
        if (at) {
            for (size_t i = 0; i < list.size(); ++i) {
                if (!sameBox(list[i], *at)) continue;
                next = key == NavKey::NEXT_BUTTON ? (i + 1) % list.size() : (i + list.size() - 1) % list.size();
                break;
            }
        }
        showCursor(list[next]);
        return true;
    }
    const std::vector<Rect> list = pieces();
    if (list.empty()) return false;
    const bool onList = at && std::any_of(list.begin(), list.end(), [&](const Rect& r) { return sameBox(r, *at); });
    if (!onList) {
        // The first arrow shows the cursor on the piece nearest the middle of the screen.
        const Vec2 mid(360, 640);
        showCursor(nearestTo(list, mid));
        return true;
    }
    Vec2 dir(0, 0);
    switch (key) {
        case NavKey::LEFT:
            dir = Vec2(-1, 0);
            break;
        case NavKey::RIGHT:
            dir = Vec2(1, 0);
            break;
        case NavKey::UP:
            dir = Vec2(0, 1);
            break;
        default:
            dir = Vec2(0, -1);
            break;
    }
    const Vec2 from = centre(*at);
    if (const auto next = nearestInDirection(list, from, dir)) {
        showCursor(list[*next]);
        return true;
    }
    const Owner* owner = activeOwner();
    if (!owner || !owner->scroll || dir.x != 0) return false;
    // The finger pulls the pieces beyond the edge into view: against the arrow's direction.
    const KeyScroll& scroll = *owner->scroll;
    drag(centre(scroll.area), dir * -scroll.step);
    const std::vector<Rect> moved = owner->targets();
    if (moved.empty()) return true;
    showCursor(nearestTo(moved, from));
    return true;
}

bool KeyNavigator::handle(PlayKey key, KeyMods mods) {
    // The letters that tap a button, and whether they go with Ctrl.
    struct Letter {
        PlayKey key;
        bool ctrl;
        const char* button;
    };
    static constexpr Letter kLetters[] = {{PlayKey::U, false, kUndoButton},
                                          {PlayKey::Z, true, kUndoButton},
                                          {PlayKey::R, false, kResetButton},
                                          {PlayKey::H, false, kHintButton}};
    for (const Letter& l : kLetters) {
        if (l.key != key) continue;
        if (l.ctrl != mods.ctrl) return false;
        pressButton(l.button);
        return true;
    }
    switch (key) {
        case PlayKey::LEFT:
            return press(NavKey::LEFT);
        case PlayKey::RIGHT:
            return press(NavKey::RIGHT);
        case PlayKey::UP:
            return press(NavKey::UP);
        case PlayKey::DOWN:
            return press(NavKey::DOWN);
        case PlayKey::SPACE:
            press(NavKey::PRESS);
            return true;
        case PlayKey::ENTER:
            return at && press(NavKey::PRESS);
        case PlayKey::TAB:
            press(mods.shift ? NavKey::PREVIOUS_BUTTON : NavKey::NEXT_BUTTON);
            return true;
        default:
            return false;
    }
}

bool KeyNavigator::pressButton(const std::string& name) {
    auto scene = Director::getInstance().getRunningScene();
    if (!scene || name.empty()) return false;
    std::optional<Rect> found;
    scene->walkDrawOrder([&](Node* n) {
        auto* item = dynamic_cast<MenuItem*>(n);
        if (item && item->getName() == name && item->isEnabled() && item->isRunning() && !item->isPaused()) {
            found = worldBox(*item);
        }
    });
    if (!found) return false;
    tap(centre(*found));
    return true;
}

void KeyNavigator::tap(Vec2 point) {
    auto& events = EventDispatcher::getInstance();
    events.touchBegan(kKeyTouchId, point);
    events.touchEnded(kKeyTouchId, point);
}

void KeyNavigator::drag(Vec2 from, Vec2 by) {
    auto& events = EventDispatcher::getInstance();
    events.touchBegan(kKeyTouchId, from);
    events.touchMoved(kKeyTouchId, from + by * 0.5f);
    events.touchMoved(kKeyTouchId, from + by);
    // Held still before the lift, as a finger that wants no glide.
    events.touchMoved(kKeyTouchId, from + by);
    events.touchEnded(kKeyTouchId, from + by);
}

void KeyNavigator::showCursor(const Rect& box) {
    at = box;
    auto scene = Director::getInstance().getRunningScene();
    if (!scene) return;
    auto node = cursorNode.lock();
    if (!node || !inRunningScene(*node)) {
        if (node) node->removeFromParent();
        // Checked a few times a second while the cursor shows.
        Scheduler::getInstance().unscheduleGlobal(kStaleCheck);
        Scheduler::getInstance().scheduleGlobal(
            [this](float dt) {
                staleWait += dt;
                if (staleWait < kStaleCheckSeconds) return;
                staleWait = 0;
                dropStaleCursor();
            },
            kStaleCheck);
        node = Node::create();
        node->setName("keyCursor");
        // Four bars around the piece, in a colour no board or button uses.
        for (int i = 0; i < 4; ++i) {
            auto bar = Sprite::create();
            bar->setAnchorPoint(Vec2(0, 0));
            bar->setColor(Color3B(255, 64, 160));
            node->addChild(bar, 0, i);
        }
        scene->addChild(node, kCursorZ);
        cursorNode = node;
    }
    node->setVisible(true);
    const float x0 = box.getMinX() - kCursorMargin, y0 = box.getMinY() - kCursorMargin;
    const float w = box.size.width + 2 * kCursorMargin, h = box.size.height + 2 * kCursorMargin;
    const Rect bars[4] = {Rect(x0, y0, w, kCursorLine), Rect(x0, y0 + h - kCursorLine, w, kCursorLine),
                          Rect(x0, y0, kCursorLine, h), Rect(x0 + w - kCursorLine, y0, kCursorLine, h)};
    for (int i = 0; i < 4; ++i) {
        auto bar = std::dynamic_pointer_cast<Sprite>(node->getChildByTag(i));
        if (!bar) continue;
        bar->setTextureRect(Rect(0, 0, bars[i].size.width, bars[i].size.height));
        bar->setPosition(bars[i].origin);
    }
}

void KeyNavigator::hideCursor() {
    at.reset();
    if (auto node = cursorNode.lock()) node->setVisible(false);
}

std::optional<Rect> KeyNavigator::cursor() const { return at; }

void KeyNavigator::clear() {
    Scheduler::getInstance().unscheduleGlobal(kStaleCheck);
    owners.clear();
    at.reset();
    if (auto node = cursorNode.lock()) node->removeFromParent();
    cursorNode.reset();
}

}  // namespace eng
