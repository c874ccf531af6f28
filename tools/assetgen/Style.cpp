// Shared composite pieces: word buttons, gold plates, digit glyphs, switches.
#include "Style.h"

#include <pango/pangocairo.h>

#include <cmath>

namespace ag {

PanelStyle creamPanel() {
    PanelStyle s;
    s.top = hex(0xFFFBF3);
    s.bottom = hex(0xFBF0DD);
    s.rim = hex(0xC9A77E);
    s.rimWidth = 5;
    s.shadow = 10;
    return s;
}

TextStyle captionStyle(double size) {
    TextStyle t;
    t.size = size;
    t.color = pal::white;
    t.outline = darker(pal::navy, 0.1);
    t.outlineWidth = std::max(1.5, size * 0.09);
    t.shadow = {0, 0, 0, 0.25};
    t.shadowDy = std::max(1.0, size * 0.06);
    return t;
}

TextStyle inkStyle(double size) {
    TextStyle t;
    t.size = size;
    t.color = pal::ink;
    return t;
}

void wordButton(cairo_t* cr, double x, double y, double w, double h, const Rgba& base, Icon ic,
                const std::string& words) {
    button(cr, x, y, w, h, std::min(h * 0.3, 26.0), base);
    double faceH = h - std::max(4.0, h * 0.08);
    double iconSize = std::min(faceH * 0.56, w * 0.3);
    double iconX = x + 16 + iconSize / 2;
    double cy = y + faceH / 2 + 1;
    iconOutlined(cr, ic, iconX, cy, iconSize, pal::white, darker(base, 0.45), 2);
    double textX = iconX + iconSize / 2 + 8;
    double textW = x + w - 14 - textX;
    text(cr, words, textX + textW / 2, cy, textW, faceH * 0.8, [&] {
        TextStyle t = captionStyle(std::min(36.0, faceH * 0.36));
        t.outline = darker(base, 0.45);
        t.maxLines = 2;
        return t;
    }());
}

void stackedButton(cairo_t* cr, double x, double y, double w, double h, const Rgba& base, Icon ic,
                   const std::string& words) {
    button(cr, x, y, w, h, std::min(h * 0.26, 22.0), base);
    double faceH = h - std::max(4.0, h * 0.08);
    double iconSize = faceH * 0.42;
    iconOutlined(cr, ic, x + w / 2, y + faceH * 0.36, iconSize, pal::white, darker(base, 0.45), 2);
    TextStyle t = captionStyle(std::min(26.0, faceH * 0.24));
    t.outline = darker(base, 0.45);
    text(cr, words, x + w / 2, y + faceH * 0.78, w - 16, faceH * 0.3, t);
}

void iconButton(cairo_t* cr, double x, double y, double w, double h, const Rgba& base, Icon ic) {
    button(cr, x, y, w, h, std::min(w, h) * 0.3, base);
    double faceH = h - std::max(4.0, h * 0.08);
    iconOutlined(cr, ic, x + w / 2, y + faceH / 2 + 1, std::min(w, faceH) * 0.56, pal::white, darker(base, 0.45), 2);
}

void goldPlate(cairo_t* cr, double x, double y, double w, double h) {
    double r = h / 2;
    softShadow(cr, x + 4, y + 4, w - 8, h - 8, r - 4, 3, 0.25);
    roundRect(cr, x + 2, y + 2, w - 4, h - 4, r - 2);
    setColor(cr, hex(0x1E3240, 0.78));
    cairo_fill(cr);
    roundRect(cr, x + 2, y + 2, w - 4, h - 4, r - 2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    coin(cr, x + r, y + h / 2, r * 0.78);
}

void glyph(cairo_t* cr, int w, int h, const std::string& ch, const Rgba& fill, const Rgba& outline) {
    // The glyph's ink is scaled to the cell: rows of digits are placed one cell apart, so a digit
    // that fills its cell reads large and sits evenly beside its neighbours.
    const double stroke = std::max(1.5, h * 0.07), shadowDy = std::max(1.0, h * 0.04);
    const double pad = stroke / 2 + 0.5;
    std::lock_guard<std::mutex> textLock(textMutex());
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans Condensed Bold 100px");
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, ch.c_str(), -1);
    PangoRectangle ink;
    pango_layout_get_pixel_extents(layout, &ink, nullptr);
    if (ink.width <= 0 || ink.height <= 0) {
        g_object_unref(layout);
        return;
    }
    // Digits take the cell's height; signs keep their own proportions inside it.
    bool digit = ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9';
    double boxW = w - 2 * pad, boxH = h - 2 * pad - shadowDy;
    double sy = digit ? boxH / ink.height : std::min(boxH / ink.height, boxW / ink.width) * 0.8;
    double sx = std::min(sy, boxW / ink.width);
    auto trace = [&](double dy) {
        cairo_save(cr);
        cairo_translate(cr, w / 2.0, (h - shadowDy) / 2.0 + dy);
        cairo_scale(cr, sx, sy);
        cairo_translate(cr, -(ink.x + ink.width / 2.0), -(ink.y + ink.height / 2.0));
        pango_cairo_layout_path(cr, layout);
        cairo_restore(cr);
    };
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, stroke);
    trace(shadowDy);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.22);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
    trace(0);
    setColor(cr, outline);
    cairo_stroke_preserve(cr);
    setColor(cr, fill);
    cairo_fill(cr);
    g_object_unref(layout);
}

void toggle(cairo_t* cr, double x, double y, double w, double h, bool on) {
    roundRect(cr, x, y, w, h, h / 2);
    setColor(cr, on ? darker(pal::green, 0.25) : hex(0x6F7A86));
    cairo_fill(cr);
    roundRect(cr, x + 2, y + 2, w - 4, h - 4, h / 2 - 2);
    setColor(cr, on ? pal::green : hex(0xB7BEC6));
    cairo_fill(cr);
    double kx = on ? x + w - h / 2 : x + h / 2;
    cairo_arc(cr, kx, y + h / 2 + 1, h / 2 - 3, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.2);
    cairo_fill(cr);
    cairo_arc(cr, kx, y + h / 2, h / 2 - 4, 0, 2 * M_PI);
    setColor(cr, pal::white);
    cairo_fill(cr);
}

void lightBlobs(cairo_t* cr, const std::vector<std::array<double, 3>>& blobs, double alpha) {
    for (const auto& b : blobs) {
        cairo_pattern_t* g = cairo_pattern_create_radial(b[0], b[1], 0, b[0], b[1], b[2]);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, alpha);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, b[0], b[1], b[2], 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
}

}  // namespace ag
