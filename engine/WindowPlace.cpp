// Window places: first size, fitting onto the display, and their file.
#include "engine/WindowPlace.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace eng {
namespace {

// Screen coordinates and sizes beyond this come from a damaged file, not from a display.
constexpr long kLargestCoordinate = 1 << 16;
// Enough of the title bar to grab the window by.
constexpr int kGrabMargin = 48;

}  // namespace

// Height leads: on a 1920 x 1080 area with a 720 x 1280 design, h is 864 and w is 486, placed at x
// 717, y 108. Both design sides must be non-zero, since each can be a divisor.
WindowPlace firstWindowPlace(const Rect& usable, const Size& design) {
    WindowPlace p;
    double h = std::floor(usable.size.height * 0.8);
    double w = std::floor(h * design.width / design.height);
    // Too wide for the area, so width leads instead and the height is derived again to keep the
    // aspect.
    if (w > usable.size.width * 0.9) {
        w = std::floor(usable.size.width * 0.9);
        h = std::floor(w * design.height / design.width);
    }
    // The minimum comes last and wins over the display's share: a usable height of 500 gives h
    // 400, raised to 480.
    p.width = std::max(kMinWindowWidth, static_cast<int>(w));
    p.height = std::max(kMinWindowHeight, static_cast<int>(h));
    p.x = static_cast<int>(usable.origin.x + (usable.size.width - p.width) / 2);
    p.y = static_cast<int>(usable.origin.y + (usable.size.height - p.height) / 2);
    return p;
}

WindowPlace fitWindowPlace(WindowPlace p, const Rect& usable) {
    const int ux = static_cast<int>(usable.origin.x), uy = static_cast<int>(usable.origin.y);
    const int uw = static_cast<int>(usable.size.width), uh = static_cast<int>(usable.size.height);
    // The outer max lets the minimum win when the usable area is smaller still. Sizes are settled
    // first because the reach test and the centring below use them.
    p.width = std::max(kMinWindowWidth, std::min(p.width, uw));
    p.height = std::max(kMinWindowHeight, std::min(p.height, uh));
    // The title bar's strip must lie on the screen, with some of it to grab.
    const bool reachable =
        p.y >= uy && p.y + kGrabMargin <= uy + uh && p.x + p.width - kGrabMargin >= ux && p.x + kGrabMargin <= ux + uw;
    // With the area starting at 0 and a width of 450, x -402 still leaves 48 pixels to grab and
    // stays; -403 centres the window on both axes.
    if (!reachable) {
        p.x = ux + (uw - p.width) / 2;
        p.y = uy + (uh - p.height) / 2;
    }
    return p;
}

// parseWindowPlace requires every key written here, so a new field needs a branch and a bit there
// too.
std::string formatWindowPlace(const WindowPlace& p) {
    std::ostringstream out;
    out << "x " << p.x << "\ny " << p.y << "\nwidth " << p.width << "\nheight " << p.height << "\nfullscreen "
        << (p.fullscreen ? 1 : 0) << "\n";
    return out.str();
}

std::optional<WindowPlace> parseWindowPlace(const std::string& text) {
    WindowPlace p;
    int seen = 0;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        const size_t space = line.find(' ');
        if (space == std::string::npos) return std::nullopt;
        const std::string key = line.substr(0, space), value = line.substr(space + 1);
        char* end = nullptr;
        // strtol sets errno on overflow but never clears it, so an old error would reject a good
        // number.
        errno = 0;
        const long v = std::strtol(value.c_str(), &end, 10);
        // An empty value needs its own test, because strtol then leaves end on the terminating
        // zero.
        if (value.empty() || *end != '\0' || errno != 0 || v < -kLargestCoordinate || v > kLargestCoordinate) {
            return std::nullopt;
        }
        const int n = static_cast<int>(v);
        if (key == "x") {
            p.x = n;
            seen |= 1;
        } else if (key == "y") {
            p.y = n;
            seen |= 2;
        } else if (key == "width" && n > 0) {
            p.width = n;
            seen |= 4;
        } else if (key == "height" && n > 0) {
            p.height = n;
            seen |= 8;
        } else if (key == "fullscreen" && (n == 0 || n == 1)) {
            p.fullscreen = n == 1;
            seen |= 16;
        } else {
            // Known keys with a refused value, such as "width 0" or "fullscreen 2", end here too.
            return std::nullopt;
        }
    }
    // 31 is 1 + 2 + 4 + 8 + 16: all five keys, in any order; a repeated key keeps its last value.
    if (seen != 31) return std::nullopt;
    return p;
}

}  // namespace eng
