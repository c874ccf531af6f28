// Main menu pictures: header, stage list, stage buttons, side panels, shop and daily gift.
#include <algorithm>
#include <cmath>

#include "Catalog.h"
#include "Style.h"
#include "Words.h"

namespace ag {

namespace {

// Sizes follow the menu's layout: the list window spans y 170..930, the header covers 930..1280.
constexpr int kTopBarH = 350;
// The three stage-button pictures share this size, and stageButton takes its centre line from it:
// 116 / 2 = 58. Its plate, stars and icons use fixed y values, so changing the height moves the
// button face but not what lies on it.
constexpr int kStageBtnW = 116;
constexpr int kStageBtnH = 130;

// Paints in layers from back to front: the teal gradient, faint stripes clipped to the part above
// the lip, the 12-pixel lip, then a thin highlight along the seam. The order matters because the
// later layers cover the edges of the earlier ones.
void header(cairo_t* cr, int w, int h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, hex(0x2F7F86), hex(0x3FA39C));
    // Soft diagonal stripes for texture.
    cairo_save(cr);
    // The clip stops 12 pixels short of the bottom, so the slanted strokes end where the lip
    // begins. cairo_clip also clears the path, which lets the stripe lines start from an empty
    // one.
    cairo_rectangle(cr, 0, 0, w, h - 12);
    cairo_clip(cr);
    // The lines climb at 45 degrees, moving right by h while rising by h, so the loop has to start
    // at -h to cover the top left corner. With h = 350 the first line runs from (-350, 350) to (0,
    // 0). Steps of 46 along x put the lines about 32.5 pixels apart across the slant, so a
    // 16-pixel stroke leaves stripe and gap nearly equal.
    for (int i = -h; i < w; i += 46) {
        cairo_move_to(cr, i, h);
        cairo_line_to(cr, i + h, 0);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.05);
    cairo_set_line_width(cr, 16);
    // The stripes are collected in one path and stroked once, so the 0.05 opacity is applied
    // evenly instead of building up line by line.
    cairo_stroke(cr);
    // Lifts the clip; without this the lip below y = h - 12 would be cut away entirely.
    cairo_restore(cr);
    // A lip at the bottom where the list starts.
    cairo_rectangle(cr, 0, h - 12, w, 12);
    fillVertical(cr, h - 12, 12, hex(0x2A6F78), hex(0x1E5560));
    // Two pixels starting one above the lip, so the highlight straddles the seam: for h = 350 it
    // covers y 337 to 339 and the lip starts at 338.
    cairo_rectangle(cr, 0, h - 13, w, 2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
}

// A small board motif: pins joined by lines, used as decoration.
void constellation(cairo_t* cr, const double (*pts)[2], int n, double alpha) {
    // Line width and the round cap are set without a save and restore, so they stay on the context
    // after this returns; later strokes in the same picture must set their own.
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Joins neighbouring points only, so n points give n - 1 segments and the chain stays open.
    // With n of 0 or 1 no segment is added. A single stroke for the whole chain keeps the
    // translucent joints from darkening twice.
    for (int i = 0; i + 1 < n; ++i) {
        cairo_move_to(cr, pts[i][0], pts[i][1]);
        cairo_line_to(cr, pts[i + 1][0], pts[i + 1][1]);
    }
    cairo_set_source_rgba(cr, 1, 0.95, 0.8, alpha);
    cairo_stroke(cr);
    // The pins come after the lines so that the discs cover the joints. A pin is a white disc of
    // radius 8 with a gold one of radius 4 on top, both a little more opaque than the lines: alpha
    // 0.35 gives 0.5 for the white and 0.55 for the gold. Callers should keep alpha at or below
    // 0.8 to stay within 1.
    for (int i = 0; i < n; ++i) {
        cairo_arc(cr, pts[i][0], pts[i][1], 8, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, alpha + 0.15);
        cairo_fill(cr);
        cairo_arc(cr, pts[i][0], pts[i][1], 4, 0, 2 * M_PI);
        setColor(cr, withAlpha(pal::gold, alpha + 0.2));
        cairo_fill(cr);
    }
}

// A four-pointed star whose tips lie r away from (x, y). Both control points of a curve coincide
// close to the centre, at 0.15 r on each axis, which pulls the sides inward. For r = 10 they lie
// 1.5 pixels off the centre; a larger factor would make the star fatter.
void sparkle(cairo_t* cr, double x, double y, double r, double alpha) {
    cairo_move_to(cr, x, y - r);
    cairo_curve_to(cr, x + r * 0.15, y - r * 0.15, x + r * 0.15, y - r * 0.15, x + r, y);
    cairo_curve_to(cr, x + r * 0.15, y + r * 0.15, x + r * 0.15, y + r * 0.15, x, y + r);
    cairo_curve_to(cr, x - r * 0.15, y + r * 0.15, x - r * 0.15, y + r * 0.15, x - r, y);
    cairo_curve_to(cr, x - r * 0.15, y - r * 0.15, x - r * 0.15, y - r * 0.15, x, y - r);
    cairo_set_source_rgba(cr, 1, 0.97, 0.85, alpha);
    cairo_fill(cr);
}

// Draws the three states on one face so they can be swapped in place. The halo goes first, then
// the button, the plate and the state's badge, each over the one before. Any kind other than 0 or
// 1 is drawn as locked.
void stageButton(cairo_t* cr, int kind) {
    // kind 0 cleared, 1 current, 2 locked. Digits sit at y 72.5 from the bottom, so the face's
    // upper part stays plain and the badge goes under them.
    const Rgba base = kind == 0 ? hex(0x4FB0A5) : kind == 1 ? hex(0xF2A444) : hex(0xA9B2BC);
    // The halo must precede the button, which covers its middle and leaves only a glow around the
    // edges. Its opacity falls from 0.55 at radius 30 to 0 at radius 62; the disc is cut at 60,
    // where only about 0.03 is left, so no hard rim shows.
    if (kind == 1) {
        cairo_arc(cr, kStageBtnW / 2.0, 58, 60, 0, 2 * M_PI);
        cairo_pattern_t* g = cairo_pattern_create_radial(kStageBtnW / 2.0, 58, 30, kStageBtnW / 2.0, 58, 62);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.9, 0.5, 0.55);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.9, 0.5, 0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        // cairo_set_source holds its own reference to the pattern, so the one from the create call
        // has to be released here or it would leak for each picture drawn.
        cairo_pattern_destroy(g);
    }
    button(cr, 6, 4, kStageBtnW - 12, kStageBtnH - 8, 26, base);
    // The digits' plate.
    roundRect(cr, 18, 38, kStageBtnW - 36, 40, 14);
    // The plate spans y 38 to 78, centred on 58, which matches digits 72.5 from the bottom of a
    // 130-pixel picture (57.5 from the top). The locked state gets a fainter plate because the
    // padlock is drawn over it.
    cairo_set_source_rgba(cr, 0, 0, 0, kind == 2 ? 0.08 : 0.16);
    cairo_fill(cr);
    double cx = kStageBtnW / 2.0;
    if (kind == 0) {
        // Stars stand at x 36, 58 and 80, the middle one 3 pixels higher to form a shallow arch.
        // Their centres at y 94 and 91 keep them below the plate.
        for (int i = -1; i <= 1; ++i)
            iconOutlined(cr, Icon::Star, cx + i * 22, 94 - (i == 0 ? 3 : 0), 22, hex(0xFFE27A), darker(base, 0.45),
                         1.5);
    } else if (kind == 1) {
        iconOutlined(cr, Icon::Play, cx + 2, 95, 24, pal::white, darker(base, 0.45), 2);
    } else {
        iconOutlined(cr, Icon::Lock, cx, 62, 48, hex(0xF4F6F8), hex(0x6D7782), 2);
    }
}

// Only the right side is meant to be seen as an edge; the card is drawn oversized so that the
// others run off the picture. The last 16 pixels of the width are left to the shadow, so a
// 500-wide picture has its card end at x 484.
void sidePanel(cairo_t* cr, int w, int h) {
    // The outer edge is flush with the screen; the inner edge (right) is rounded with a shadow.
    const double inner = w - 16;
    softShadow(cr, -40, -40, inner + 40, h + 80, 36, 12, 0.4);
    // The 40-pixel overhang is larger than the corner radius of 36, so the curves fall outside the
    // picture and the colour reaches its left, top and bottom borders without gaps. The gradient
    // still runs over 0 to h, so both of its end colours are visible.
    roundRect(cr, -40, -40, inner + 40, h + 80, 36);
    fillVertical(cr, 0, h, hex(0xEAF5F4), hex(0xFBF7EE));
    cairo_rectangle(cr, inner - 6, 0, 6, h);
    cairo_set_source_rgba(cr, 0.16, 0.44, 0.47, 0.35);
    cairo_fill(cr);
    // Header band where the badge and the first row sit.
    cairo_rectangle(cr, 0, 0, inner - 6, 250);
    fillVertical(cr, 0, 250, hex(0x3A9A95), hex(0x57B2AA));
    cairo_rectangle(cr, 0, 250, inner - 6, 6);
    cairo_set_source_rgba(cr, 0.16, 0.44, 0.47, 0.4);
    cairo_fill(cr);
    // The two remainders give a scatter that is the same on every run: y cycles through 60, 110
    // and 160 while the radius alternates between 6 and 10, so the pattern repeats only after six
    // sparkles.
    for (int i = 0; i < 9; ++i) sparkle(cr, 40 + i * 52, 60 + (i % 3) * 50, 6 + (i % 2) * 4, 0.25);
}

// The options panel's version tab, laid under its version label.
void versionTab(cairo_t* cr, int w, int h) {
    // The outline is 2 pixels wide and centred on the path, so an inset of 1 keeps it whole inside
    // the picture. A radius of half the height turns the ends into semicircles: 25 for a 52-pixel
    // tab.
    roundRect(cr, 1, 1, w - 2, h - 2, (h - 2) / 2.0);
    cairo_set_source_rgba(cr, 0.16, 0.44, 0.47, 0.10);
    // Keeps the path after filling so the stroke below follows exactly the same shape.
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.16, 0.44, 0.47, 0.25);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// The centre is raised by 2 and the radius kept 6 short of half the width, leaving room below and
// around the disc. At 100 x 100 that is a radius of 44 around (50, 48), with a 48-pixel icon. The
// radius comes from the width alone, so the picture should be square.
void badge(cairo_t* cr, int w, int h, const Rgba& base, Icon ic) {
    roundButton(cr, w / 2.0, h / 2.0 - 2, w / 2.0 - 6, base);
    iconOutlined(cr, ic, w / 2.0, h / 2.0 - 4, w * 0.48, pal::white, darker(base, 0.45), 2);
}

// Draws both states from one layout so that switching does not shift anything: only the colours,
// the slash and the toggle's state depend on `on`. The caption is the same word in both.
void soundToggle(cairo_t* cr, int w, int h, Icon ic, const std::string& words, bool on) {
    const Rgba base = on ? hex(0x49A9C9) : hex(0x9AA3AD);
    button(cr, 4, 2, w - 8, h - 4, 22, base);
    // Vertical positions are shares of the face without its lower part, so icon and caption sit
    // optically centred. For h = 110 faceH is 98, the icon row lies at y 41.2 and the caption at
    // 80.4.
    double faceH = h - 4 - 8;
    iconOutlined(cr, ic, 42, 2 + faceH * 0.40, 40, pal::white, darker(base, 0.45), 2);
    // Has to follow the icon, since the slash is meant to cross over it; its size of 44 reaches
    // slightly past the 40-pixel icon.
    if (!on) slash(cr, 42, 2 + faceH * 0.40, 44, hex(0xD9534F));
    // The -13 is half of the toggle's height of 26, which puts its middle on the same line as the
    // icon's.
    toggle(cr, 78, 2 + faceH * 0.40 - 13, 62, 26, on);
    TextStyle t = captionStyle(22);
    t.outline = darker(base, 0.45);
    text(cr, words, w / 2.0, 2 + faceH * 0.80, w - 20, 30, t);
}

// Lays out a card in three zones: the coin pile around x 100, the amount around 290 and the price
// slot around 530. `pack` indexes `amounts` without a check, so it must lie in 0 to 5. A new pack
// needs an entry there and a wider loop in addMenuPictures.
void packCard(cairo_t* cr, int w, int h, int pack) {
    static const char* amounts[] = {"300", "500", "1100", "3600", "6500", "15000"};
    PanelStyle s = creamPanel();
    s.shadow = 6;
    s.rimWidth = 4;
    panel(cr, 0, 0, w, h, 26, s);
    // Coins pile up with the pack size, the pile centred in the space left of the amount.
    const int coins = pack + 1;
    // Rows hold up to three coins, and (coins + 2) / 3 rounds up in integer division: 3 coins give
    // 1 row, 4 give 2.
    const int cols = std::min(coins, 3), rows = (coins + 2) / 3;
    const double cx = 100, cy = h / 2.0;
    // Columns are 24 apart and climb 4 pixels each, rows are 16 apart, and the start point is
    // shifted by half of the total spread. Pack 4 on a 150-pixel card has 5 coins in 3 columns and
    // 2 rows: x0 = 100 - 24 = 76 and y0 = 75 + (16 + 8) / 2 = 87. A full grid would then run from
    // y 87 up to 63, centred on 75.
    const double x0 = cx - (cols - 1) * 12.0, y0 = cy + ((rows - 1) * 16.0 + (cols - 1) * 4.0) / 2;
    // Fills from the bottom row up and from left to right, so later coins overlap earlier ones.
    // With a radius of 24 and a step of 24, neighbours cover each other by half.
    for (int i = 0; i < coins; ++i) {
        const int col = i % 3, row = i / 3;
        coin(cr, x0 + col * 24, y0 - row * 16 - col * 4, 24);
    }
    TextStyle t;
    t.size = 46;
    t.color = hex(0xF6B93B);
    t.outline = hex(0x8A4B14);
    t.outlineWidth = 3.5;
    t.shadow = {0, 0, 0, 0.2};
    t.shadowDy = 2;
    // The box is 250 wide around x 290, so it spans 165 to 415. That clears both the widest pile,
    // which ends at 124 + 24 = 148, and the price slot starting at 458.
    text(cr, amounts[pack], 290, h / 2.0 - 4, 250, 70, t);
    // Price slot, centred under the price the game writes at (530, 80), inside the card's rim.
    softShadow(cr, 462, 32, 136, 76, 20, 3, 0.2);
    // The darker shape is 4 pixels taller than the face drawn over it, so a thin lip stays visible
    // below. Both share x 458 to 602, whose middle is 530.
    roundRect(cr, 458, 28, 144, 84, 24);
    setColor(cr, hex(0x3A9A95));
    cairo_fill(cr);
    roundRect(cr, 458, 28, 144, 80, 24);
    fillVertical(cr, 28, 80, hex(0x63C0B6), hex(0x3A9A95));
}

// Stacks tails, shadow, band, highlight and words in that order. The height is split by
// proportion: at 460 x 90 the band takes y 10.8 to 73.8, while the tails run from 27 down to 90
// and so hang below it.
void ribbon(cairo_t* cr, int w, int h, const Rgba& base, const std::string& words) {
    double bandTop = h * 0.12, bandH = h * 0.70;
    // Folded tails behind the band.
    for (int side = 0; side < 2; ++side) {
        // `dir` mirrors one set of offsets: the left tail grows rightwards from 0, the right one
        // leftwards from w. Tails are 70 wide and the band starts 44 in, so 26 pixels of each are
        // hidden beneath it and no gap can open between them.
        double x0 = side == 0 ? 0 : w, dir = side == 0 ? 1 : -1;
        cairo_move_to(cr, x0, bandTop + h * 0.18);
        cairo_line_to(cr, x0 + dir * 70, bandTop + h * 0.18);
        cairo_line_to(cr, x0 + dir * 70, h);
        cairo_line_to(cr, x0, h);
        // Cuts the swallowtail notch, 22 pixels in and halfway down the tail's outer side: y 58.5
        // at a height of 90.
        cairo_line_to(cr, x0 + dir * 22, bandTop + h * 0.18 + (h - bandTop - h * 0.18) / 2);
        cairo_close_path(cr);
        setColor(cr, darker(base, 0.25));
        cairo_fill(cr);
    }
    softShadow(cr, 44, bandTop, w - 88, bandH, 10, 4, 0.25);
    roundRect(cr, 44, bandTop, w - 88, bandH, 10);
    fillVertical(cr, bandTop, bandH, lighter(base, 0.2), base);
    cairo_rectangle(cr, 52, bandTop + 6, w - 104, 3);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.4);
    cairo_fill(cr);
    TextStyle t = captionStyle(44);
    t.outline = darker(base, 0.45);
    // The width limit of w - 130 keeps the words off the band's rounded ends, and longer
    // translations shrink to fit: at w = 460 they get 330 of the band's 372 pixels.
    text(cr, words, w / 2.0, bandTop + bandH / 2, w - 130, bandH * 0.8, t);
}

}  // namespace

// Only registers pictures: the drawing closures are stored in the catalog and none runs here. They
// must therefore own what they use, which is why loop variables are captured by value. Calling
// this twice on one catalog would append the whole set again. Coordinates inside the closures
// count down from the picture's top, whereas the layout positions quoted in comments count up from
// the bottom.
void addMenuPictures(Catalog& out) {
    out.push_back({"main/main_top.webp", 720, kTopBarH, [](cairo_t* cr) { header(cr, 720, kTopBarH); }});

    out.push_back({"main/title.webp", 720, 154, [](cairo_t* cr) {
                       static const double left[][2] = {{30, 120}, {70, 60}, {120, 100}, {96, 140}};
                       static const double right[][2] = {{690, 118}, {640, 56}, {600, 104}, {640, 140}};
                       constellation(cr, left, 4, 0.35);
                       constellation(cr, right, 4, 0.35);
                       for (int i = 0; i < 7; ++i) sparkle(cr, 160 + i * 68, 18 + (i % 3) * 10, 5 + (i % 2) * 3, 0.45);
                   }});

    addLanguagePictures(out, "main/main_title_", 520, 110, [](cairo_t* cr, const std::string& lang) {
        TextStyle t;
        t.size = 66;
        t.color = hex(0xFFF6DC);
        t.outline = hex(0x1E5560);
        t.outlineWidth = 5;
        t.shadow = {0, 0, 0, 0.3};
        t.shadowDy = 4;
        // The two text boxes meet without overlapping: the title may fill y 2 to 78 and the
        // subtitle 78 to 106. Enlarging one means shrinking or moving the other.
        text(cr, word("title", lang), 260, 40, 500, 76, t);
        TextStyle s = captionStyle(22);
        s.color = hex(0xFFE7A6);
        s.outline = hex(0x1E5560);
        text(cr, word("subtitle", lang), 260, 92, 480, 28, s);
    });

    out.push_back({"main/main_bt_exit.webp", 80, 80, [](cairo_t* cr) {
                       roundButton(cr, 40, 38, 32, pal::coral);
                       iconOutlined(cr, Icon::Power, 40, 36, 34, pal::white, darker(pal::coral, 0.45), 2);
                   }});
    out.push_back({"main/main_gold.webp", 215, 70, [](cairo_t* cr) { goldPlate(cr, 0, 4, 215, 62); }});
    out.push_back({"main/main_top_bt_game.webp", 80, 80,
                   [](cairo_t* cr) { iconButton(cr, 2, 2, 76, 76, pal::violet, Icon::Controller); }});
    out.push_back({"main/main_top_bt_share.webp", 80, 80,
                   [](cairo_t* cr) { iconButton(cr, 2, 2, 76, 76, pal::sky, Icon::Share); }});
    out.push_back({"main/main_top_bt_moregame.webp", 80, 80,
                   [](cairo_t* cr) { iconButton(cr, 2, 2, 76, 76, hex(0xE0708E), Icon::Grid); }});
    out.push_back({"main/main_top_bt_option.webp", 80, 80,
                   [](cairo_t* cr) { iconButton(cr, 2, 2, 76, 76, hex(0x5C7C8F), Icon::Gear); }});
    out.push_back({"main/ad_reward_main.webp", 150, 80, [](cairo_t* cr) {
                       button(cr, 2, 2, 146, 76, 22, pal::green);
                       // The three symbols sit side by side without touching: film over x 22 to
                       // 70, plus over 76 to 96, coin over 96 to 136.
                       iconOutlined(cr, Icon::Film, 46, 36, 48, pal::white, darker(pal::green, 0.45), 2);
                       iconOutlined(cr, Icon::Plus, 86, 36, 20, pal::white, darker(pal::green, 0.45), 1.5);
                       coin(cr, 116, 36, 20);
                   }});

    addLanguagePictures(out, "main/main_bt_shop_", 250, 140, [](cairo_t* cr, const std::string& lang) {
        button(cr, 4, 2, 242, 136, 30, pal::gold);
        coin(cr, 104, 50, 26);
        coin(cr, 136, 56, 26);
        // Drawn last because it is the top of the pile and must overlap the two lower coins.
        coin(cr, 120, 40, 26);
        TextStyle t = captionStyle(34);
        t.outline = darker(pal::gold, 0.5);
        text(cr, word("shop", lang), 125, 98, 220, 40, t);
    });
    addLanguagePictures(out, "main/main_bt_mini_", 250, 140, [](cairo_t* cr, const std::string& lang) {
        button(cr, 4, 2, 242, 136, 30, pal::coral);
        iconOutlined(cr, Icon::Clock, 125, 46, 56, pal::white, darker(pal::coral, 0.45), 2);
        TextStyle t = captionStyle(34);
        t.outline = darker(pal::coral, 0.5);
        text(cr, word("challenge", lang), 125, 98, 238, 40, t);
    });

    out.push_back({"main/main_bg1.webp", 720, 760,
                   [](cairo_t* cr) {
                       // Covers the full picture with opaque colour, which suits the lossy setting
                       // given at the end of this entry.
                       cairo_rectangle(cr, 0, 0, 720, 760);
                       fillVertical(cr, 0, 760, hex(0xE3F1EF), hex(0xF4EFE3));
                       // Dotted grid like squared paper: calm, and it shows the list moving.
                       for (int y = 20; y < 760; y += 40)
                           for (int x = 20; x < 720; x += 40) {
                               // Dots start 20 in and repeat every 40, ending at x 700 and y 740,
                               // again 20 from the edge. Copies placed edge to edge therefore
                               // continue the grid; another picture size should stay a multiple of
                               // 40.
                               cairo_arc(cr, x, y, 2.2, 0, 2 * M_PI);
                               cairo_set_source_rgba(cr, 0.25, 0.5, 0.55, 0.14);
                               cairo_fill(cr);
                           }
                   },
                   true});
    out.push_back({"main/main_bg2.webp", 720, 1280, [](cairo_t* cr) {
                       // Transparent over the list window (y 170..930 from the bottom) with soft edges.
                       const double top = 1280 - 930, bottom = 1280 - 170;
                       // Tiles scrolling up fade into the list's own colour before the header cuts them.
                       cairo_rectangle(cr, 0, top, 720, 64);
                       // All three stops use one colour and change only its opacity: solid at the
                       // top, 0.7 about 22 pixels down, clear at 64. The colour is the upper end
                       // of main_bg1's gradient, 0xE3F1EF, so the two must be changed together.
                       cairo_pattern_t* fade = cairo_pattern_create_linear(0, top, 0, top + 64);
                       cairo_pattern_add_color_stop_rgba(fade, 0, 0xE3 / 255.0, 0xF1 / 255.0, 0xEF / 255.0, 1);
                       cairo_pattern_add_color_stop_rgba(fade, 0.35, 0xE3 / 255.0, 0xF1 / 255.0, 0xEF / 255.0, 0.7);
                       cairo_pattern_add_color_stop_rgba(fade, 1, 0xE3 / 255.0, 0xF1 / 255.0, 0xEF / 255.0, 0);
                       cairo_set_source(cr, fade);
                       cairo_fill(cr);
                       cairo_pattern_destroy(fade);
                       // A short shadow laid over the fade, strongest at the window's upper edge;
                       // the strip at the lower edge mirrors it by growing darker downwards.
                       cairo_rectangle(cr, 0, top, 720, 16);
                       fillVertical(cr, top, 16, hex(0x1E4650, 0.25), hex(0x1E4650, 0));
                       cairo_rectangle(cr, 0, bottom - 34, 720, 34);
                       fillVertical(cr, bottom - 34, 34, hex(0x1E4650, 0), hex(0x1E4650, 0.30));
                       roundRect(cr, 6, top + 4, 708, bottom - top - 8, 26);
                       cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
                       cairo_set_line_width(cr, 3);
                       cairo_stroke(cr);
                   }});

    out.push_back({"main/main_stage_bt_clear.webp", kStageBtnW, kStageBtnH, [](cairo_t* cr) { stageButton(cr, 0); }});
    out.push_back({"main/main_stage_bt_unlock.webp", kStageBtnW, kStageBtnH, [](cairo_t* cr) { stageButton(cr, 1); }});
    out.push_back({"main/main_stage_bt_lock.webp", kStageBtnW, kStageBtnH, [](cairo_t* cr) { stageButton(cr, 2); }});
    for (int d = 0; d <= 9; ++d) {
        // The digit is part of the file name and of the closure, so `d` is captured by value; a
        // reference would dangle by the time the picture is drawn.
        out.push_back({"number/main_stage_num" + std::to_string(d) + ".webp", 24, 34,
                       [d](cairo_t* cr) { glyph(cr, 24, 34, std::to_string(d), pal::white, hex(0x2B4654)); }});
    }

    // Daily gift: board centred at (360, 650), the animation above its middle, the ribbon on top.
    out.push_back({"main/everyday.webp", 600, 600, [](cairo_t* cr) {
                       panel(cr, 0, 0, 600, 600, 40, creamPanel());
                       // The clip confines the rays to the rounded window, and the save lets the
                       // outline and the amount be drawn without it afterwards.
                       cairo_save(cr);
                       roundRect(cr, 30, 60, 540, 320, 30);
                       cairo_clip(cr);
                       cairo_rectangle(cr, 30, 60, 540, 320);
                       fillVertical(cr, 60, 320, hex(0xFFE9B8), hex(0xFFF5DE));
                       for (int i = 0; i < 16; ++i) {
                           // Sixteen wedges start 22.5 degrees apart and are 11.25 degrees wide,
                           // so rays and gaps are equal. The radius of 420 exceeds the distance to
                           // the window's farthest corner, about 325, so the curved ends never
                           // show.
                           double a0 = i * M_PI / 8, a1 = a0 + M_PI / 16;
                           cairo_move_to(cr, 300, 240);
                           cairo_arc(cr, 300, 240, 420, a0, a1);
                           cairo_close_path(cr);
                       }
                       cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
                       cairo_fill(cr);
                       cairo_restore(cr);
                       // The clip consumed the first path, so the shape is built again. It is
                       // stroked after the restore because the clip would cut off the outer half
                       // of the 3-pixel line.
                       roundRect(cr, 30, 60, 540, 320, 30);
                       setColor(cr, hex(0xE9CFA2));
                       cairo_set_line_width(cr, 3);
                       cairo_stroke(cr);
                       // "+30": the daily amount, kept above the got-it button (design y 395 to 485).
                       coin(cr, 236, 418, 26);
                       TextStyle t;
                       t.size = 48;
                       t.color = hex(0xF6B93B);
                       t.outline = hex(0x8A4B14);
                       t.outlineWidth = 3.5;
                       text(cr, "+30", 320, 416, 140, 60, t);
                   }});
    out.push_back({"main/every_gotit.webp", 240, 90,
                   [](cairo_t* cr) { iconButton(cr, 4, 2, 232, 86, pal::green, Icon::Check); }});
    addLanguagePictures(out, "main/text_everyday_", 460, 90, [](cairo_t* cr, const std::string& lang) {
        ribbon(cr, 460, 90, pal::coral, word("daily", lang));
    });
    // The reward notice: the coin pile at the picture's middle (the panel's x 240) and, to its right,
    // the frame the amount is written in (the label stands at the panel's (400, 275)). The picture
    // lies over the label, so the frame is a ring with a clear middle.
    // The reward popup's burst, laid on the card under its header band (this picture spans the
    // card's y 20..350): rays from behind the coins and the amount (the card's (335, 275), this
    // picture's (310, 75)) and a spray of coins that fill the card below them.
    out.push_back({"main/reward_burst.webp", 620, 330, [](cairo_t* cr) {
                       const double cx = 310, cy = 75;
                       cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 30, cx, cy, 290);
                       cairo_pattern_add_color_stop_rgba(g, 0, 1.0, 0.84, 0.35, 0.55);
                       cairo_pattern_add_color_stop_rgba(g, 0.6, 1.0, 0.86, 0.45, 0.2);
                       cairo_pattern_add_color_stop_rgba(g, 1, 1.0, 0.9, 0.6, 0);
                       const int rays = 18;
                       for (int i = 0; i < rays; ++i) {
                           // Eighteen rays start 20 degrees apart and are 10 degrees wide, as a1
                           // adds half a step. They reach radius 300 while the gradient is clear
                           // from 290 on, so the rays fade out before their ends.
                           const double a0 = 2 * M_PI * i / rays, a1 = a0 + M_PI / rays;
                           cairo_move_to(cr, cx, cy);
                           cairo_arc(cr, cx, cy, 300, a0, a1);
                           cairo_close_path(cr);
                       }
                       cairo_set_source(cr, g);
                       cairo_fill(cr);
                       cairo_pattern_destroy(g);
                       // Coins flying out past the reward, smaller further out.
                       static const double spray[][3] = {{60, 60, 12},   {110, 175, 11}, {40, 270, 9},  {570, 50, 11},
                                                         {585, 200, 10}, {505, 280, 12}, {170, 300, 9}, {450, 195, 10},
                                                         {250, 285, 10}, {380, 305, 9},  {20, 150, 8},  {598, 285, 8}};
                       // Entries are x, y and radius. The coins go on after the rays, so they stay
                       // fully opaque over them.
                       for (const auto& c : spray) coin(cr, c[0], c[1], c[2]);
                       sparkle(cr, 130, 110, 10, 0.9);
                       sparkle(cr, 530, 130, 9, 0.9);
                       sparkle(cr, 330, 250, 8, 0.8);
                   }});
    out.push_back({"main/reward_gold.webp", 520, 130, [](cairo_t* cr) {
                       // Offsets the pile so that its upper coin, at cx + 66, falls on 260, the
                       // middle of the 520-pixel picture; the lower two stand 20 to either side.
                       const double cx = 260 - 66;
                       coin(cr, cx + 46, 84, 32);
                       coin(cr, cx + 86, 84, 32);
                       coin(cr, cx + 66, 52, 32);
                       sparkle(cr, cx + 108, 24, 12, 0.95);
                       sparkle(cr, cx + 20, 40, 8, 0.9);
                       // With the even-odd rule the area inside both rectangles counts as outside,
                       // so two nested shapes in one path fill as a ring. The first is 6 pixels
                       // thick, the second a fainter 4-pixel one just within it. Under the winding
                       // rule shapes running the same way would fill solid and hide the label.
                       cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
                       roundRect(cr, 333, 31, 174, 76, 26);
                       roundRect(cr, 339, 37, 162, 64, 20);
                       setColor(cr, hex(0xC9A77E));
                       cairo_fill(cr);
                       roundRect(cr, 339, 37, 162, 64, 20);
                       roundRect(cr, 343, 41, 154, 56, 17);
                       cairo_set_source_rgba(cr, 0.79, 0.65, 0.49, 0.35);
                       cairo_fill(cr);
                       // The fill rule belongs to the context, so it is put back to cairo's
                       // default for whatever is drawn next.
                       cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
                   }});

    // Shop: the board stands centred at (360, 600); 720 x 1200, its corner is the screen's origin,
    // so its children sit at their own coordinates on screen and the whole card is in view.
    out.push_back({"main/shop/shop_board.webp", 720, 1200,
                   [](cairo_t* cr) {
                       panel(cr, 6, 8, 708, 1182, 44, creamPanel());
                       roundRect(cr, 21, 23, 678, 150, 34);
                       fillVertical(cr, 23, 150, hex(0x3A9A95), hex(0x5BB6AC));
                       // Squares off the lower corners of the rounded header, so it meets the card
                       // in a straight line. Its first colour is close to what the gradient above
                       // has reached at y 120, about 65 percent of the way down, which hides the
                       // join; changing either header colour means working this one out again.
                       cairo_rectangle(cr, 21, 120, 678, 53);
                       fillVertical(cr, 120, 53, hex(0x4FAEA5), hex(0x5BB6AC));
                       for (int i = 0; i < 8; ++i) sparkle(cr, 250 + i * 22, 36 + (i % 3) * 12, 4 + (i % 2) * 3, 0.35);
                   },
                   true});
    // The range must match the six amounts in packCard, which uses i as its index.
    for (int i = 0; i <= 5; ++i) {
        out.push_back({"main/shop/shop_cash" + std::to_string(i) + ".webp", 620, 150,
                       [i](cairo_t* cr) { packCard(cr, 620, 150, i); }});
    }
    out.push_back({"main/shop/close_bt.webp", 84, 84, [](cairo_t* cr) {
                       roundButton(cr, 42, 40, 34, pal::coral);
                       iconOutlined(cr, Icon::Cross, 42, 38, 34, pal::white, darker(pal::coral, 0.45), 2);
                   }});
    out.push_back({"main/shop/shop_gold.webp", 260, 64, [](cairo_t* cr) { goldPlate(cr, 0, 2, 260, 60); }});
    addLanguagePictures(out, "main/shop/text_shop_", 260, 72, [](cairo_t* cr, const std::string& lang) {
        // Placed at x 120 by the layout: kept clear of the card's rim on the left.
        text(cr, word("shop", lang), 150, 36, 220, 66, captionStyle(50));
    });

    // Side panels: 500 wide, slid in from a screen edge; the options one is mirrored.
    out.push_back({"main/side/slide.webp", 500, 1280, [](cairo_t* cr) { sidePanel(cr, 500, 1280); }});
    out.push_back({"main/side/side_version_tab.webp", 180, 52, [](cairo_t* cr) { versionTab(cr, 180, 52); }});
    // The options heading, placed at the panel's (440, 1060): its gear emblem stands over the
    // middle of the panel (its x 260, the picture's x 120) between two rules, high in the band.
    out.push_back({"main/side/side_option.webp", 640, 240, [](cairo_t* cr) {
                       const double cx = 120, cy = 70;
                       cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                       for (int side : {-1, 1}) {
                           // The rules begin 62 from the centre, so 10 pixels stay between them
                           // and the emblem's radius of 52, less 2.5 for the round cap.
                           cairo_move_to(cr, cx + side * 62, cy);
                           cairo_line_to(cr, cx + side * 200, cy);
                       }
                       cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
                       cairo_set_line_width(cr, 5);
                       cairo_stroke(cr);
                       for (int side : {-1, 1}) {
                           cairo_arc(cr, cx + side * 212, cy, 6, 0, 2 * M_PI);
                           // Uses the translucent white set for the rules: stroking clears the
                           // path but keeps the source, so the dots match them.
                           cairo_fill(cr);
                       }
                       roundButton(cr, cx, cy, 52, hex(0x5C7C8F));
                       iconOutlined(cr, Icon::Gear, cx, cy - 2, 56, pal::white, darker(hex(0x5C7C8F), 0.45), 2);
                   }});
    out.push_back({"main/side/side_gamecenter.webp", 100, 100,
                   [](cairo_t* cr) { badge(cr, 100, 100, pal::violet, Icon::Trophy); }});

    addLanguagePictures(out, "main/side/side_option_bgm_on_", 160, 110, [](cairo_t* cr, const std::string& l) {
        soundToggle(cr, 160, 110, Icon::Note, word("music", l), true);
    });
    addLanguagePictures(out, "main/side/side_option_bgm_off_", 160, 110, [](cairo_t* cr, const std::string& l) {
        soundToggle(cr, 160, 110, Icon::Note, word("music", l), false);
    });
    addLanguagePictures(out, "main/side/side_option_effect_on_", 160, 110, [](cairo_t* cr, const std::string& l) {
        soundToggle(cr, 160, 110, Icon::Speaker, word("effects", l), true);
    });
    addLanguagePictures(out, "main/side/side_option_effect_off_", 160, 110, [](cairo_t* cr, const std::string& l) {
        soundToggle(cr, 160, 110, Icon::Speaker, word("effects", l), false);
    });

    addLanguagePictures(out, "main/side/side_option_reward_", 400, 110, [](cairo_t* cr, const std::string& l) {
        const Rgba base = hex(0xE0708E);
        button(cr, 4, 2, 392, 106, 26, base);
        iconOutlined(cr, Icon::Gift, 52, 48, 52, pal::white, darker(base, 0.45), 2);
        TextStyle t = captionStyle(28);
        t.outline = darker(base, 0.45);
        // The caption's box ends at y 45 and the code slot starts at 48, so the limit of 34 on the
        // height keeps the two apart.
        text(cr, word("rewardcode", l), 230, 28, 300, 34, t);
        // Slot for the player's code, written in white by the game centred at the picture's x 200.
        roundRect(cr, 85, 48, 230, 44, 14);
        setColor(cr, darker(base, 0.35));
        cairo_fill(cr);
    });
    struct Item {
        const char* base;
        const char* key;
        Icon icon;
        uint32_t colour;
    };
    // One row per button: path prefix, word key, icon and face colour. The table is static and its
    // strings are literals, so the pointers copied into the closures stay valid after this
    // function returns.
    static const Item items[] = {
        {"main/side/side_option_youtube_", "videos", Icon::Film, 0xE46F5E},
        {"main/side/side_option_facebook_", "community", Icon::Chat, 0x5B8FD9},
        {"main/side/side_option_review_", "review", Icon::Star, 0xEFAA3C},
        {"main/side/side_option_help_", "help", Icon::Question, 0x8A78D8},
        {"main/side/side_option_share_", "share", Icon::Share, 0x3FA7A0},
        {"main/side/side_gamecenter_achieve_", "achievements", Icon::Trophy, 0xEFAA3C},
        {"main/side/side_gamecenter_Leaderboards_", "leaderboards", Icon::Podium, 0x5B8FD9},
        {"main/side/side_gamecenter_sign_in_", "signin", Icon::Person, 0x5DB872},
        {"main/side/side_gamecenter_sign_out_", "signout", Icon::Power, 0x8E98A3},
    };
    for (const Item& it : items) {
        // The closure takes its own copy of the row, so it does not depend on the loop's reference
        // when it is run later.
        Item copy = it;
        addLanguagePictures(out, it.base, 400, 110, [copy](cairo_t* cr, const std::string& l) {
            wordButton(cr, 4, 2, 392, 106, hex(copy.colour), copy.icon, word(copy.key, l));
        });
    }
    // Carries icons only, so one picture serves all languages and it is added directly instead of
    // through addLanguagePictures.
    out.push_back({"main/side/side_option_gdpr.webp", 400, 110, [](cairo_t* cr) {
                       const Rgba base = hex(0x5C7C8F);
                       button(cr, 4, 2, 392, 106, 26, base);
                       iconOutlined(cr, Icon::Shield, 170, 50, 62, pal::white, darker(base, 0.45), 2);
                       iconOutlined(cr, Icon::Gear, 232, 50, 44, pal::white, darker(base, 0.45), 2);
                   }});
}

}  // namespace ag
