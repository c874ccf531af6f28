// Play screen pictures: background, bars, buttons, digit families, pins and the line pieces.
#include <cmath>

#include "Catalog.h"
#include "LinePalette.h"
#include "Style.h"
#include "Words.h"

namespace ag {

namespace {

void background(cairo_t* cr, int w, int h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, hex(0xCFE9EC), hex(0xF3EEE2));
    // Large soft circles, like out-of-focus light.
    lightBlobs(cr, {{90, 260, 160}, {640, 420, 210}, {160, 900, 230}, {620, 1080, 150}, {380, 640, 300}}, 0.32);
    // Faint dotted grid on the 20-unit board grid (every second point).
    for (int y = 0; y < h; y += 40)
        for (int x = 0; x < w; x += 40) {
            cairo_arc(cr, x, y, 1.8, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 0.2, 0.42, 0.48, 0.12);
            cairo_fill(cr);
        }
}

void bar(cairo_t* cr, int w, int h, bool lipAtBottom) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, lipAtBottom ? hex(0x1F5A63) : hex(0x3A9A95), lipAtBottom ? hex(0x3A9A95) : hex(0x215E67));
    double ly = lipAtBottom ? h - 12 : 0;
    cairo_rectangle(cr, 0, ly, w, 12);
    fillVertical(cr, ly, 12, lipAtBottom ? hex(0x2A6F78) : hex(0x5CB9B0), lipAtBottom ? hex(0x1A4C54) : hex(0x3A9A95));
    cairo_rectangle(cr, 0, lipAtBottom ? h - 13 : 12, w, 2);
    cairo_set_source_rgba(cr, 1, 1, 1, lipAtBottom ? 0.3 : 0.45);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_rectangle(cr, 0, lipAtBottom ? 0 : 14, w, h - 26);
    cairo_clip(cr);
    for (int i = -h; i < w; i += 46) {
        cairo_move_to(cr, i, h);
        cairo_line_to(cr, i + h, 0);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.045);
    cairo_set_line_width(cr, 16);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void darkPlate(cairo_t* cr, double x, double y, double w, double h) {
    roundRect(cr, x, y, w, h, h / 2);
    setColor(cr, hex(0x143A42, 0.55));
    cairo_fill(cr);
    roundRect(cr, x + 1, y + 1, w - 2, h - 2, h / 2 - 1);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// One uniform strip: every column is the same cross-section, so a crop of any length looks whole.
// The rows run edge to edge (the renderer softens a turned strip's rim) and change gradually, so no
// row boundary shows as a step once the strip is turned.
void strip(cairo_t* cr, int w, int h, const Rgba& top, const Rgba& mid, const Rgba& bottom, const Rgba& gloss) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(p, 0.0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 0.5, mid.r, mid.g, mid.b, mid.a);
    cairo_pattern_add_color_stop_rgba(p, 1.0, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    const double g0 = h * 0.14, g1 = h * 0.42;
    cairo_pattern_t* g = cairo_pattern_create_linear(0, g0, 0, g1);
    cairo_pattern_add_color_stop_rgba(g, 0.0, gloss.r, gloss.g, gloss.b, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.45, gloss.r, gloss.g, gloss.b, gloss.a);
    cairo_pattern_add_color_stop_rgba(g, 1.0, gloss.r, gloss.g, gloss.b, 0);
    cairo_rectangle(cr, 0, g0, w, g1 - g0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// The coloured strip laid over a groove.
void overlayStrip(cairo_t* cr, int w, const LineColour& c) {
    const Rgba base = hex(c.rgb);
    strip(cr, w, kOverlayHeight, lighter(base, 0.18), base, darker(base, 0.18), {1, 1, 1, 0.35});
}

void lineIcon(cairo_t* cr, int size, const LineColour& c, int numeral) {
    double cx = size / 2.0, cy = size / 2.0, r = size / 2.0 - 3;
    softCircleShadow(cr, cx, cy, r - 2, 3, 0.35);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setColor(cr, hex(0x1B2733));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r - 2.5, 0, 2 * M_PI);
    setColor(cr, pal::white);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r - 6, 0, 2 * M_PI);
    fillVertical(cr, cy - r, 2 * r, lighter(hex(c.rgb), 0.2), darker(hex(c.rgb), 0.1));
    TextStyle t;
    t.size = size * 0.62;
    t.color = c.darkNumeral ? hex(0x1B2733) : pal::white;
    t.outline = c.darkNumeral ? pal::white : hex(0x1B2733);
    t.outlineWidth = 2.5;
    text(cr, std::to_string(numeral), cx, cy, size - 14, size - 14, t);
}

void digitFamily(Catalog& out, const std::string& prefix, int w, int h, const Rgba& fill, const Rgba& outline) {
    for (int d = 0; d <= 9; ++d)
        out.push_back({prefix + std::to_string(d) + ".webp", w, h,
                       [=](cairo_t* cr) { glyph(cr, w, h, std::to_string(d), fill, outline); }});
}

}  // namespace

void addPlayPictures(Catalog& out) {
    out.push_back({"inGame/ingame_bg.webp", 720, 1280, [](cairo_t* cr) { background(cr, 720, 1280); }});
    // The bottom bar hangs from y 187 (play) or 159 (menu) and reaches the screen's bottom.
    out.push_back({"inGame/ui_bottom.webp", 720, 190, [](cairo_t* cr) { bar(cr, 720, 190, false); }});
    // The top panel stands on y 1011; the black band covers everything above 1150.
    out.push_back({"inGame/ui_top.webp", 720, 270, [](cairo_t* cr) { bar(cr, 720, 270, true); }});
    out.push_back({"inGame/ui_top_bar_stage.webp", 300, 100, [](cairo_t* cr) { darkPlate(cr, 4, 6, 292, 88); }});
    out.push_back({"inGame/ui_top_bar_mini.webp", 560, 100, [](cairo_t* cr) {
                       darkPlate(cr, 4, 6, 200, 88);
                       darkPlate(cr, 224, 6, 212, 88);
                   }});
    // Hangs from y 187 under the bar's edge; the price digits go at (370, 140), 47 below its top.
    out.push_back({"inGame/ingame_bt_hint_gold.webp", 150, 70, [](cairo_t* cr) {
                       roundRect(cr, 8, 28, 134, 38, 19);
                       setColor(cr, hex(0x143A42, 0.75));
                       cairo_fill(cr);
                       coin(cr, 36, 47, 14);
                   }});
    // The dead-end cue's halo, laid behind the undo button (180 x 110) until it is pressed.
    out.push_back({"inGame/ingame_bt_glow.webp", 240, 170, [](cairo_t* cr) {
                       const int steps = 14;
                       for (int i = steps; i >= 1; --i) {
                           const double g = 26.0 * i / steps;
                           roundRect(cr, 30 - g, 30 - g, 180 + 2 * g, 110 + 2 * g, 26 + g);
                           cairo_set_source_rgba(cr, 1.0, 0.84, 0.3, 0.3 * (1.0 - 0.85 * i / steps));
                           cairo_fill(cr);
                       }
                       roundRect(cr, 27, 27, 186, 116, 28);
                       cairo_set_source_rgba(cr, 1.0, 0.93, 0.6, 0.95);
                       cairo_set_line_width(cr, 5);
                       cairo_stroke(cr);
                   }});
    out.push_back({"inGame/ingame_bt_pause.webp", 80, 80,
                   [](cairo_t* cr) { iconButton(cr, 2, 2, 76, 76, hex(0x5C7C8F), Icon::Pause); }});
    addLanguagePictures(out, "inGame/ingame_bt_undo_", 180, 110, [](cairo_t* cr, const std::string& l) {
        stackedButton(cr, 4, 2, 172, 106, pal::sky, Icon::Undo, word("undo", l));
    });
    addLanguagePictures(out, "inGame/ingame_bt_hint_", 180, 110, [](cairo_t* cr, const std::string& l) {
        stackedButton(cr, 4, 2, 172, 106, pal::gold, Icon::Bulb, word("hint", l));
    });
    addLanguagePictures(out, "inGame/ingame_bt_reset_", 180, 110, [](cairo_t* cr, const std::string& l) {
        stackedButton(cr, 4, 2, 172, 106, pal::coral, Icon::Broom, word("reset", l));
    });
    // Captions: the stage caption must end before the digits that start 90 units right of it.
    addLanguagePictures(out, "inGame/text_stage_", 140, 40, [](cairo_t* cr, const std::string& l) {
        text(cr, word("stage", l), 70, 20, 136, 36, captionStyle(32));
    });
    addLanguagePictures(out, "inGame/text_round_", 72, 24, [](cairo_t* cr, const std::string& l) {
        text(cr, word("round", l), 36, 12, 70, 22, captionStyle(18));
    });
    addLanguagePictures(out, "inGame/text_score_", 160, 36, [](cairo_t* cr, const std::string& l) {
        text(cr, word("score", l), 80, 18, 156, 32, captionStyle(26));
    });
    addLanguagePictures(out, "inGame/text_best_", 140, 36, [](cairo_t* cr, const std::string& l) {
        TextStyle t = captionStyle(24);
        t.color = hex(0xFFE08A);
        text(cr, word("best", l), 70, 18, 136, 32, t);
    });

    // The timer: frame at (365, 960), bar cropped from 490 x 48 starting at x 120.
    out.push_back({"inGame/ingame_top_mini_i_timegage01.webp", 520, 64, [](cairo_t* cr) {
                       roundRect(cr, 2, 2, 516, 60, 30);
                       setColor(cr, hex(0x1B3F47));
                       cairo_fill(cr);
                       roundRect(cr, 8, 7, 504, 50, 25);
                       fillVertical(cr, 7, 50, hex(0x0F262C), hex(0x2A5058));
                   }});
    out.push_back({"inGame/ingame_top_mini_timegage00.webp", 490, 48, [](cairo_t* cr) {
                       cairo_rectangle(cr, 0, 3, 490, 42);
                       fillVertical(cr, 3, 42, hex(0x9BE38A), hex(0x3FAE5A));
                       cairo_save(cr);
                       cairo_rectangle(cr, 0, 3, 490, 42);
                       cairo_clip(cr);
                       for (int x = -48; x < 520; x += 28) {
                           cairo_move_to(cr, x, 45);
                           cairo_line_to(cr, x + 14, 45);
                           cairo_line_to(cr, x + 42, 3);
                           cairo_line_to(cr, x + 28, 3);
                           cairo_close_path(cr);
                       }
                       cairo_set_source_rgba(cr, 1, 1, 1, 0.16);
                       cairo_fill(cr);
                       cairo_restore(cr);
                       cairo_rectangle(cr, 0, 9, 490, 6);
                       cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
                       cairo_fill(cr);
                   }});
    out.push_back({"inGame/ingame_top_mini__time.webp", 64, 64, [](cairo_t* cr) {
                       roundButton(cr, 32, 31, 28, pal::gold);
                       iconOutlined(cr, Icon::Clock, 32, 30, 36, pal::white, darker(pal::gold, 0.5), 2);
                   }});

    // The hint marker: a glowing square shown turned 45 degrees, a diamond drawn under the pin. Its
    // frame stands well outside the pin's disc (radius 26 of a 72-unit pin), so it reads around it.
    out.push_back({"inGame/ingame_hint.webp", 150, 150, [](cairo_t* cr) {
                       const double c = 75, half = 46;
                       for (int i = 8; i >= 1; --i) {
                           double g = half + i * 2.5;
                           roundRect(cr, c - g, c - g, 2 * g, 2 * g, 16 + i * 2);
                           cairo_set_source_rgba(cr, 1, 0.85, 0.3, 0.07);
                           cairo_fill(cr);
                       }
                       roundRect(cr, c - half, c - half, 2 * half, 2 * half, 16);
                       setColor(cr, hex(0x8A4B14));
                       cairo_set_line_width(cr, 13);
                       cairo_stroke(cr);
                       roundRect(cr, c - half, c - half, 2 * half, 2 * half, 16);
                       setColor(cr, hex(0xFFD34D));
                       cairo_set_line_width(cr, 8);
                       cairo_stroke(cr);
                       for (auto [dx, dy] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
                           cairo_arc(cr, c + dx * (half - 4), c + dy * (half - 4), 5, 0, 2 * M_PI);
                           cairo_set_source_rgba(cr, 1, 1, 0.9, 0.95);
                           cairo_fill(cr);
                       }
                   }});

    // The pin: the whole picture is the touch area, a fingertip wide.
    out.push_back({"inGame/pin.webp", kPinSize, kPinSize, [](cairo_t* cr) {
                       double c = kPinSize / 2.0;
                       softCircleShadow(cr, c, c, 24, 6, 0.45);
                       cairo_arc(cr, c, c, 26, 0, 2 * M_PI);
                       setColor(cr, hex(0x1B2733));
                       cairo_fill(cr);
                       cairo_arc(cr, c, c - 1, 23, 0, 2 * M_PI);
                       fillVertical(cr, c - 24, 48, hex(0xFFFFFF), hex(0xDCE6EC));
                       cairo_arc(cr, c, c, 12, 0, 2 * M_PI);
                       setColor(cr, pal::teal);
                       cairo_fill(cr);
                       cairo_arc(cr, c - 3, c - 4, 4, 0, 2 * M_PI);
                       cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
                       cairo_fill(cr);
                   }});

    out.push_back(
        {"inGame/ingame_line_back.webp", kStripLength, kGrooveHeight, [](cairo_t* cr) {
             strip(cr, kStripLength, kGrooveHeight, hex(0x4B5B70), hex(0x2A3848), hex(0x1A2430), {1, 1, 1, 0.10});
         }});
    for (const LineColour& c : lineColours()) {
        out.push_back(
            {c.overlay, kStripLength, kOverlayHeight, [c](cairo_t* cr) { overlayStrip(cr, kStripLength, c); }});
        if (c.numeral > 0)
            out.push_back({c.icon, kIconSize, kIconSize, [c](cairo_t* cr) { lineIcon(cr, kIconSize, c, c.numeral); }});
    }
    // The guide line's rounded end: the finished strip's cross-section cut to a disc.
    out.push_back({"inGame/guide_cap.webp", kOverlayHeight, kOverlayHeight, [](cairo_t* cr) {
                       cairo_arc(cr, kOverlayHeight / 2.0, kOverlayHeight / 2.0, kOverlayHeight / 2.0, 0, 2 * M_PI);
                       cairo_clip(cr);
                       overlayStrip(cr, kOverlayHeight, lineColours().front());
                   }});
    // Points along +x: a line's pieces point that way at rotation 0.
    out.push_back({"inGame/line_arrow.webp", kArrowW, kArrowH, [](cairo_t* cr) {
                       auto shape = [&] {
                           cairo_move_to(cr, 8, 10);
                           cairo_line_to(cr, 30, 10);
                           cairo_line_to(cr, 58, 24);
                           cairo_line_to(cr, 30, 38);
                           cairo_line_to(cr, 8, 38);
                           cairo_line_to(cr, 30, 24);
                           cairo_close_path(cr);
                       };
                       cairo_save(cr);
                       cairo_translate(cr, 0, 2);
                       shape();
                       cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
                       cairo_fill(cr);
                       cairo_restore(cr);
                       shape();
                       cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                       cairo_set_line_width(cr, 6);
                       setColor(cr, hex(0x1B2733));
                       cairo_stroke_preserve(cr);
                       setColor(cr, pal::white);
                       cairo_fill(cr);
                   }});

    // Digit families, light glyphs with dark outlines so a tint colours them evenly.
    digitFamily(out, "number/ingame_stage_num", 24, 34, pal::white, hex(0x1E3B47));
    out.push_back({"number/stage_top_slash.webp", 24, 34,
                   [](cairo_t* cr) { glyph(cr, 24, 34, "/", pal::white, hex(0x1E3B47)); }});
    digitFamily(out, "number/reult_stage_top_num", 30, 42, hex(0xFFD45C), hex(0x7A3E12));
    digitFamily(out, "number/result_continue_num", 32, 44, hex(0xFFD45C), hex(0x7A3E12));
    // Shown beside digits tinted (93, 55, 51); the sign carries that colour itself.
    out.push_back({"number/+.webp", 24, 34, [](cairo_t* cr) { glyph(cr, 24, 34, "+", hex(0x5D3733), hex(0x1A1010)); }});
}

}  // namespace ag
