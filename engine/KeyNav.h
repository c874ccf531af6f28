// Keyboard play: arrows move a cursor between the pieces a scene offers, and keys become the taps a
// finger would make there, so a scene needs no key rules of its own.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace eng {

class Node;

enum class NavKey { LEFT, RIGHT, UP, DOWN, PRESS, NEXT_BUTTON, PREVIOUS_BUTTON };

// The keys of keyboard play, whatever the backend calls them.
enum class PlayKey { LEFT, RIGHT, UP, DOWN, SPACE, ENTER, TAB, U, R, H, Z };
struct KeyMods {
    bool shift = false;
    bool ctrl = false;
};

// The pieces of a scene the arrows move between (pins, stage buttons), in design units; asked
// again at each key, since they move and change.
using KeyTargetList = std::function<std::vector<Rect>()>;

// Where a finger drags to bring more pieces into view (a scrolling list), and how far a step goes.
struct KeyScroll {
    Rect area;
    float step = 0;
};

// The names a scene gives the buttons the letter keys tap.
inline constexpr const char* kUndoButton = "undo";
inline constexpr const char* kResetButton = "reset";
inline constexpr const char* kHintButton = "hint";

class KeyNavigator {
public:
    static KeyNavigator& getInstance();
    // The latest owner still in the running scene gives the arrows' targets. With a scroll, an
    // up or down arrow that finds no piece that way drags the area by a step, as a finger would,
    // and the cursor goes to the piece that came to where it was.
    void setTargets(const std::shared_ptr<Node>& owner, KeyTargetList targets,
                    std::optional<KeyScroll> scroll = std::nullopt);
    // Arrows, Tab and Shift+Tab move the cursor; PRESS taps where it is. True when something happened.
    bool press(NavKey key);
    // One key of keyboard play: arrows, Tab, Space (and Enter while the cursor shows) move or tap;
    // U or Ctrl+Z, R and H tap the undo, reset and hint buttons. False when the key is not one of
    // these, and Enter without a cursor: the key then goes on as the engine's key code.
    bool handle(PlayKey key, KeyMods mods);
    // Taps the centre of the visible, enabled button of that name in the running scene.
    bool pressButton(const std::string& name);
    // Hides the cursor (the mouse took over); the next arrow shows it again.
    void hideCursor();
    // Where the cursor is, when shown.
    std::optional<Rect> cursor() const;
    // Forgets every owner and the cursor.
    void clear();

    // The box of a node in design units.
    static Rect worldBox(const Node& node);
    // The target nearest `from` in the direction (dx, dy), or none. A target ahead within 45
    // degrees wins over one further to the side.
    static std::optional<size_t> nearestInDirection(const std::vector<Rect>& targets, Vec2 from, Vec2 dir);

private:
    void tap(Vec2 point);
    void drag(Vec2 from, Vec2 by);
    void showCursor(const Rect& box);
    std::vector<Rect> buttons() const;
    // The arrows' targets now: the latest owner's pieces, else the buttons.
    std::vector<Rect> pieces() const;
    void dropStaleCursor();
    struct Owner {
        std::weak_ptr<Node> node;
        KeyTargetList targets;
        std::optional<KeyScroll> scroll;
    };
    // The latest owner in the running scene, or null.
    const Owner* activeOwner() const;
    std::vector<Owner> owners;
    std::optional<Rect> at;
    std::weak_ptr<Node> cursorNode;
    // The scheduler hands its call-backs copies, so the wait lives here.
    float staleWait = 0;
};

}  // namespace eng
