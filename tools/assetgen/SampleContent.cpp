// The sample content server's cross-promotion pictures, in the game's own style: what every tester
// and designer sees on the more-games page (tools/content/make_sample.py names and serves them).
#include <cmath>
#include <cstdio>

#include "Catalog.h"
#include "Style.h"

namespace ag {

namespace {

// Describes the pictures of the more-games page as catalog entries: two backgrounds, some buttons
// and plates, and one icon per sample game. addSampleContent pairs a path and a pixel size with a
// callback, and the painting happens when that callback is given a cairo context. The callbacks
// use the helpers above it, which lay everything out from the size they are passed, so the size in
// an entry and the size drawn with have to agree. Icons take their words, pictogram and colour
// from a constant table.
struct SampleGame {
    const char* title;  // two short words, one a line
    const char* second;
    Icon icon;
    uint32_t colour;
};

// Made-up games, each with a pictogram and colour of its own.
const SampleGame kGames[] = {
    {"Star", "Dash", Icon::Star, 0xF3B443},          {"Block", "Town", Icon::Home, 0xEE8466},
    {"Tune", "Tiles", Icon::Note, 0x8A78D8},         {"Heart", "Link", Icon::Heart, 0xE0708E},
    {"Gift", "Pop", Icon::Gift, 0x5DB872},           {"Trophy", "Run", Icon::Trophy, 0xD9963A},
    {"Clock", "Quest", Icon::Clock, 0x5FA9DF},       {"Bright", "Idea", Icon::Bulb, 0xE7B93E},
    {"Pixel", "Arcade", Icon::Controller, 0x4D6A8A}, {"Word", "Chat", Icon::Chat, 0x4FA3C7},
    {"Grid", "Master", Icon::Grid, 0x3FA7A0},        {"Film", "Night", Icon::Film, 0x6C5FA8},
    {"Top", "Climb", Icon::Podium, 0x4FAE6A},        {"Shield", "Hero", Icon::Shield, 0x2A7F86},
    {"Tap", "Tempo", Icon::Play, 0xE46F5E},          {"Sound", "Wave", Icon::Speaker, 0x9A6FC4},
};

// A game's icon: a glossy tile in its colour, its pictogram and its title.
void gameIcon(cairo_t* cr, int size, const SampleGame& g) {
    const Rgba base = hex(g.colour);
    const double r = size * 0.2;
    softShadow(cr, 6, 6, size - 12, size - 12, r, 4, 0.3);
    roundRect(cr, 4, 4, size - 8, size - 8, r);
    setColor(cr, darker(base, 0.35));
    cairo_fill(cr);
    // The darker tile stays visible as a rim: at size 160 it spans y 4 to 156 and this face 5 to
    // 151, so 5 pixels show below but only 1 above, like a raised edge.
    roundRect(cr, 6, 5, size - 12, size - 14, r - 2);
    fillVertical(cr, 5, size - 14, lighter(base, 0.25), darker(base, 0.05));
    roundRect(cr, 14, 10, size - 28, (size - 14) * 0.36, r - 8);
    fillVertical(cr, 10, (size - 14) * 0.36, {1, 1, 1, 0.35}, {1, 1, 1, 0.04});
    iconOutlined(cr, g.icon, size / 2.0, size * 0.36, size * 0.4, pal::white, darker(base, 0.5), 2.5);
    TextStyle t = captionStyle(size * 0.15);
    t.outline = darker(base, 0.55);
    t.maxLines = 2;
    text(cr, std::string(g.title) + "\n" + g.second, size / 2.0, size * 0.76, size - 24, size * 0.36, t);
}

// The page's background: the play screen's pale board under a teal band with the page's title.
void pageBackground(cairo_t* cr, int w, int h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, hex(0xCFE9EC), hex(0xF3EEE2));
    // The dots go down before the band, which then covers those near the top.
    for (int y = 20; y < h; y += 40)
        for (int x = 20; x < w; x += 40) {
            cairo_arc(cr, x, y, 2, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 0.2, 0.42, 0.48, 0.12);
            cairo_fill(cr);
        }
    // The cap matters on the tall page: 1280 / 8 is 160, so the band gets 150, while a page 720
    // high gets 90. The title scales with the band.
    const double band = std::min(150, h / 8);
    cairo_rectangle(cr, 0, 0, w, band);
    fillVertical(cr, 0, band, hex(0x3A9A95), hex(0x2A7F86));
    cairo_rectangle(cr, 0, band, w, 6);
    cairo_set_source_rgba(cr, 0.1, 0.3, 0.33, 0.35);
    cairo_fill(cr);
    text(cr, "More Games", w / 2.0, band / 2.0 + 4, w - 240, band * 0.7, captionStyle(band * 0.42));
}

// Draws a button with one word on it. At height 90 the button spans y 2 to 88 and the word is
// placed at 41, four above its middle.
void wordPlate(cairo_t* cr, int w, int h, const Rgba& base, const char* word) {
    button(cr, 4, 2, w - 8, h - 4, 26, base);
    TextStyle t = captionStyle(h * 0.42);
    t.outline = darker(base, 0.45);
    text(cr, word, w / 2.0, (h - 8) / 2.0, w - 40, h - 24, t);
}

}  // namespace

// dir is put in front of each name as it stands, so it must end with its separator. With games at
// 0 or less, just the fixed pictures are added.
void addSampleContent(Catalog& out, const std::string& dir, int games) {
    out.push_back({dir + "bg_col.png", 720, 1280, [](cairo_t* cr) { pageBackground(cr, 720, 1280); }});
    out.push_back({dir + "bg_row.png", 1280, 720, [](cairo_t* cr) { pageBackground(cr, 1280, 720); }});
    out.push_back({dir + "gotit.png", 64, 64, [](cairo_t* cr) {
                       roundButton(cr, 32, 32, 28, pal::green);
                       iconOutlined(cr, Icon::Check, 32, 30, 30, pal::white, darker(pal::green, 0.45), 2);
                   }});
    out.push_back({dir + "iconback.png", 200, 200, [](cairo_t* cr) {
                       PanelStyle s = creamPanel();
                       s.shadow = 6;
                       s.rimWidth = 4;
                       panel(cr, 0, 0, 200, 200, 34, s);
                   }});
    out.push_back({dir + "more.png", 260, 90, [](cairo_t* cr) { wordPlate(cr, 260, 90, pal::sky, "More"); }});
    out.push_back({dir + "start.png", 260, 90, [](cairo_t* cr) { wordPlate(cr, 260, 90, pal::green, "Play"); }});
    out.push_back({dir + "close.png", 80, 80, [](cairo_t* cr) {
                       roundButton(cr, 40, 38, 33, pal::coral);
                       iconOutlined(cr, Icon::Cross, 40, 36, 32, pal::white, darker(pal::coral, 0.45), 2);
                   }});
    const int count = static_cast<int>(sizeof kGames / sizeof kGames[0]);
    for (int i = 0; i < games; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "icon_%02d.png", i);
        // The table wraps round: with 16 entries, icon_16.png shows the first game again.
        const SampleGame& g = kGames[i % count];
        // Capturing by reference holds here because g names an element of the static table, not a
        // loop variable, and so outlives this call.
        out.push_back({dir + name, 160, 160, [&g](cairo_t* cr) { gameIcon(cr, 160, g); }});
    }
}

}  // namespace ag
