// Sizes and colours of the line pieces, shared by the play pictures and the tutorial skeleton.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ag {

// The pieces are cropped from their corner by texture rectangles, never scaled: exact heights,
// strips long enough for the longest line on a 720 x 1280 board.
constexpr int kStripLength = 1600;
constexpr int kGrooveHeight = 48;
constexpr int kOverlayHeight = 22;
constexpr int kIconSize = 56;
constexpr int kArrowW = 66;
constexpr int kArrowH = 48;
// The pin's picture is its touch area: about a fingertip.
constexpr int kPinSize = 72;

struct LineColour {
    std::string overlay;  // strip picture
    std::string icon;     // pass-count icon ("" for the finished colour)
    uint32_t rgb;
    int numeral;       // passes still owed; 0 = finished
    bool darkNumeral;  // light discs get a dark numeral
};

// A finished line as the board shows it: the play screen tints the finished picture (a near white,
// so that the guide line can take another tint of it) this colour; game/play/GameSceneStroke.cpp
// holds the same value. Lighter than every owed colour.
constexpr uint32_t kPassedRgb = 0x7AE896;

// Finished, one, two and three passes owed. Lightness falls as more passes are owed, and the
// hues differ too, so the four read apart without colour vision.
inline const std::vector<LineColour>& lineColours() {
    static const std::vector<LineColour> c = {
        {"inGame/ingame_line.webp", "", 0xF6FAF7, 0, true},
        {"inGame/ingame_line1.webp", "inGame/ingame_line1_1.webp", 0x7CC8EE, 1, true},
        {"inGame/ingame_line2.webp", "inGame/ingame_line2_2.webp", 0xE9822E, 2, false},
        {"inGame/ingame_line3.webp", "inGame/ingame_line3_3.webp", 0x9A2E6A, 3, false},
    };
    return c;
}

}  // namespace ag
