// The game's palette and the composite pieces (word buttons, plates, glyphs) every screen shares.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Icons.h"

namespace ag {

namespace pal {
inline const Rgba teal = hex(0x3FA7A0);
inline const Rgba tealDeep = hex(0x2A6F78);
inline const Rgba navy = hex(0x23384A);
inline const Rgba coral = hex(0xEE8466);
inline const Rgba gold = hex(0xF3B443);
inline const Rgba sky = hex(0x5FA9DF);
inline const Rgba violet = hex(0x8A78D8);
inline const Rgba green = hex(0x5DB872);
inline const Rgba grey = hex(0x9AA3AD);
inline const Rgba cream = hex(0xFFF8EC);
inline const Rgba ink = hex(0x663333);  // the brown the popups' labels use
inline const Rgba white = hex(0xFFFFFF);
}  // namespace pal

// Cream popup card with a brown rim.
PanelStyle creamPanel();
// White text with a navy outline, as on the play screen's bars.
TextStyle captionStyle(double size);
// Brown text for cream cards.
TextStyle inkStyle(double size);

// A raised button filling (x, y, w, h) with an icon at the left and a word beside it.
void wordButton(cairo_t* cr, double x, double y, double w, double h, const Rgba& base, Icon ic,
                const std::string& words);
// The same with the icon above the word (tall, narrow buttons).
void stackedButton(cairo_t* cr, double x, double y, double w, double h, const Rgba& base, Icon ic,
                   const std::string& words);
// An icon-only raised button.
void iconButton(cairo_t* cr, double x, double y, double w, double h, const Rgba& base, Icon ic);
// The dark pill with a coin at its left that gold amounts are written on.
void goldPlate(cairo_t* cr, double x, double y, double w, double h);
// A digit or sign glyph filling the picture: light fill, dark outline, soft shadow.
void glyph(cairo_t* cr, int w, int h, const std::string& ch, const Rgba& fill, const Rgba& outline);
// Large soft white circles, like out-of-focus light: each {x, y, radius}, `alpha` at its middle.
void lightBlobs(cairo_t* cr, const std::vector<std::array<double, 3>>& blobs, double alpha);
// An on/off switch drawn at (x, y, w, h).
void toggle(cairo_t* cr, double x, double y, double w, double h, bool on);

}  // namespace ag
