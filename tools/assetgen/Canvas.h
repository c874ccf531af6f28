// Drawing helpers over Cairo and Pango shared by every picture of the generator.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace ag {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

Rgba hex(uint32_t rgb, double alpha = 1.0);
Rgba mix(const Rgba& a, const Rgba& b, double t);
Rgba lighter(const Rgba& c, double t);
Rgba darker(const Rgba& c, double t);
Rgba withAlpha(const Rgba& c, double a);

void setColor(cairo_t* cr, const Rgba& c);
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Vertical gradient from top colour to bottom colour over [y, y + h].
void fillVertical(cairo_t* cr, double y, double h, const Rgba& top, const Rgba& bottom);
// A blurred-looking shadow made of stacked translucent rounded rectangles.
void softShadow(cairo_t* cr, double x, double y, double w, double h, double r, double spread, double alpha);
void softCircleShadow(cairo_t* cr, double cx, double cy, double radius, double spread, double alpha);

struct PanelStyle {
    Rgba top = {1, 0.98, 0.94, 1};
    Rgba bottom = {0.98, 0.94, 0.86, 1};
    Rgba rim = {0.85, 0.78, 0.66, 1};
    double rimWidth = 4;
    double shadow = 10;
};
// A rounded card with a soft shadow; the shadow lies inside the given box.
void panel(cairo_t* cr, double x, double y, double w, double h, double r, const PanelStyle& style);

// A pressable button: darker rim and lip under it, lighter top, a gloss band.
void button(cairo_t* cr, double x, double y, double w, double h, double r, const Rgba& base);
void roundButton(cairo_t* cr, double cx, double cy, double radius, const Rgba& base);

// The game's rounded face; language pictures swap it for their script's faces.
inline constexpr const char* kGameFamilies = "Comfortaa, NanumSquareRound";

struct TextStyle {
    double size = 32;
    Rgba color = {1, 1, 1, 1};
    Rgba outline = {0, 0, 0, 0};
    double outlineWidth = 0;
    bool bold = true;
    int maxLines = 1;
    Rgba shadow = {0, 0, 0, 0};
    double shadowDy = 0;
    const char* family = kGameFamilies;
};
// The language the calling thread draws words in ("" outside language pictures) and the picture's
// path: text drawn meanwhile takes that language's fonts and is noted for the fit check.
// Held around every Pango layout: pictures are drawn on many threads, and cairo crashed now and
// then measuring glyphs of a font two threads shared.
std::mutex& textMutex();

void setWordsContext(const std::string& lang, const std::string& picture);
const std::string& wordsLanguage();

// A word drawn into a language picture.
struct WordFit {
    std::string picture;
    int order = 0;  // which of the picture's words, in drawing order
    std::string words;
    double size = 0;       // the size it was drawn at
    double wanted = 0;     // the style's size
    double inkHeight = 0;  // how far the letters rise over the first baseline, in pixels
    bool fits = false;     // inside its box at the size drawn
    int faces = 1;         // the most faces any one word of it is drawn in
};
// Every word drawn in a language picture so far (all threads), then forgets them.
std::vector<WordFit> takeWordFits();

// Draws text centred on (cx, cy), shrinking until it fits maxW x maxH; returns the size used.
double text(cairo_t* cr, const std::string& s, double cx, double cy, double maxW, double maxH, const TextStyle& style);
// Left-aligned variant: text starts at x, vertically centred on cy.
double textLeft(cairo_t* cr, const std::string& s, double x, double cy, double maxW, double maxH,
                const TextStyle& style);

// A decoded picture in straight RGBA, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};
Image toImage(cairo_surface_t* surface);
bool writeWebp(const Image& img, const std::string& path, bool lossy);
bool writePng(cairo_surface_t* surface, const std::string& path);
bool ensureParentDir(const std::string& path);

}  // namespace ag
