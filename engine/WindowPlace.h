// Where a desktop window stands and how big it is: its first size on a display, a remembered place
// brought back onto the screens there are now, and the small text file it is remembered in.
#pragma once
#include <optional>
#include <string>

#include "engine/Geometry.h"

namespace eng {

struct WindowPlace {
    int x = 0, y = 0;           // the top left corner in screen coordinates
    int width = 0, height = 0;  // the window's size (not the fullscreen one)
    bool fullscreen = false;
};

// The smallest window the game's buttons stay usable in.
constexpr int kMinWindowWidth = 270;
constexpr int kMinWindowHeight = 480;

// A first window of the design's aspect about 80 % of the usable height of the display (never
// wider than it, never under the minimum), centred on it.
WindowPlace firstWindowPlace(const Rect& usable, const Size& design);
// A remembered place made to fit the usable area: no bigger than it, not under the minimum, and
// moved back onto it when its title bar would lie off the screen.
WindowPlace fitWindowPlace(WindowPlace place, const Rect& usable);

// "x 10\ny 20\nwidth 450\nheight 800\nfullscreen 0\n"
std::string formatWindowPlace(const WindowPlace& place);
// None when a line is unknown or a number is missing or out of range.
std::optional<WindowPlace> parseWindowPlace(const std::string& text);

}  // namespace eng
