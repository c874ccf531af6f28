// Generic vector icons, built as Cairo paths in a 100 x 100 box centred on the origin.
#include "Icons.h"

#include <cmath>

namespace ag {

namespace {

// Draws icons from plain geometry, so they scale to whatever size is asked for. Small helpers
// append shapes to the current Cairo path, path() combines them into one icon's body, and
// details() erases marks from that body once it is filled. iconOutlined() runs these steps in a
// fixed order inside a group: transform, path, outline, fill, details, then paint the group onto
// the picture. The coin is drawn directly in picture units, and the slash reuses bar() in the same
// 100-unit box.
void circle(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
}

// Walks 2 * points corners, alternating between the outer and inner radius. It starts at -90
// degrees, which is straight up because y grows downwards; with 5 points the corners are 36
// degrees apart.
void star(cairo_t* cr, double x, double y, double outer, double inner, int points) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double a = -M_PI / 2 + i * M_PI / points;
        double r = (i % 2 == 0) ? outer : inner;
        if (i == 0)
            cairo_move_to(cr, x + r * std::cos(a), y + r * std::sin(a));
        else
            cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// Builds the icon's path; strokes are turned into fills through cairo_stroke_to_path-like widths,
// so every icon is a single fillable shape (outline-able the same way).
void strokeArc(cairo_t* cr, double x, double y, double r, double a0, double a1, double w) {
    // The outer edge runs from a0 to a1 and the inner edge runs back, which closes the band with
    // flat ends. Radius 14 and width 7 give edges at 17.5 and 10.5. The opposite directions also
    // keep the middle open when the arc is a full turn, as in Clock.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r + w / 2, a0, a1);
    cairo_arc_negative(cr, x, y, r - w / 2, a1, a0);
    cairo_close_path(cr);
}

// Traces a thick line as a closed shape instead of stroking it, so the same path can later be
// outlined and filled along with the rest of the icon.
void bar(cairo_t* cr, double x0, double y0, double x1, double y1, double w) {
    double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
    // A bar without length has no direction, and the division below would be by zero.
    if (len == 0) return;
    // This is the line's normal scaled to half the width. For (-30, 0) to (30, 0) with width 15 it
    // is (0, 7.5), so the long sides lie at y 7.5 and -7.5.
    double nx = -dy / len * w / 2, ny = dx / len * w / 2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x0 + nx, y0 + ny);
    cairo_line_to(cr, x1 + nx, y1 + ny);
    cairo_arc(cr, x1, y1, w / 2, std::atan2(ny, nx), std::atan2(ny, nx) - M_PI);
    cairo_line_to(cr, x0 - nx, y0 - ny);
    cairo_arc(cr, x0, y0, w / 2, std::atan2(-ny, -nx), std::atan2(-ny, -nx) - M_PI);
    cairo_close_path(cr);
}

void rr(cairo_t* cr, double x, double y, double w, double h, double r) { roundRect(cr, x, y, w, h, r); }

// The tip lies `size` away from (x, y) along the angle, and the two back corners lie 0.8 * size
// away at about 132 degrees to either side. (x, y) is therefore a point inside the head and not
// its tip.
void arrowHead(cairo_t* cr, double x, double y, double angle, double size) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x + size * std::cos(angle), y + size * std::sin(angle));
    cairo_line_to(cr, x + size * 0.8 * std::cos(angle + 2.3), y + size * 0.8 * std::sin(angle + 2.3));
    cairo_line_to(cr, x + size * 0.8 * std::cos(angle - 2.3), y + size * 0.8 * std::sin(angle - 2.3));
    cairo_close_path(cr);
}

// Appends the icon's body to the current path and paints nothing, which lets the caller stroke and
// fill the same geometry. The switch has no default, so a new Icon value needs its own case here
// or it adds no shape.
void path(cairo_t* cr, Icon kind) {
    switch (kind) {
        case Icon::Gear: {
            const int teeth = 8;
            cairo_new_sub_path(cr);
            // Four points make one tooth, two on radius 44 and two on radius 34. That gives 32
            // points, 11.25 degrees apart, with slanted flanks where the radius changes.
            for (int i = 0; i < teeth * 4; ++i) {
                double a = i * 2 * M_PI / (teeth * 4);
                double r = (i % 4 < 2) ? 44 : 34;
                if (i == 0)
                    cairo_move_to(cr, r * std::cos(a), r * std::sin(a));
                else
                    cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
            }
            cairo_close_path(cr);
            cairo_new_sub_path(cr);
            // Traced against the direction of the rim, so under the winding rule the two cancel
            // and the hub stays open. With cairo_arc the hole would be filled.
            cairo_arc_negative(cr, 0, 0, 15, 2 * M_PI, 0);
            cairo_close_path(cr);
            break;
        }
        case Icon::Play:
            cairo_move_to(cr, -26, -36);
            cairo_line_to(cr, 38, 0);
            cairo_line_to(cr, -26, 36);
            cairo_close_path(cr);
            break;
        case Icon::Share:
            circle(cr, 26, -28, 15);
            circle(cr, 26, 30, 15);
            circle(cr, -28, 0, 15);
            bar(cr, -28, 0, 26, -28, 9);
            bar(cr, -28, 0, 26, 30, 9);
            break;
        case Icon::Grid:
            rr(cr, -42, -42, 38, 38, 9);
            rr(cr, 4, -42, 38, 38, 9);
            rr(cr, -42, 4, 38, 38, 9);
            cairo_new_sub_path(cr);
            // The fourth cell holds a plus instead of a square. Both strips are centred on (23,
            // 23), the middle of the cell that spans 4 to 42 each way.
            cairo_rectangle(cr, 17, 6, 12, 34);
            cairo_rectangle(cr, 6, 17, 34, 12);
            break;
        case Icon::Trophy:
            cairo_new_sub_path(cr);
            cairo_move_to(cr, -30, -40);
            cairo_line_to(cr, 30, -40);
            cairo_curve_to(cr, 30, 0, 16, 10, 0, 12);
            cairo_curve_to(cr, -16, 10, -30, 0, -30, -40);
            cairo_close_path(cr);
            // The handles are half rings that mirror each other: 90 to 270 degrees bulges to the
            // left, -90 to 90 degrees to the right.
            strokeArc(cr, -30, -22, 14, M_PI / 2, 3 * M_PI / 2, 7);
            strokeArc(cr, 30, -22, 14, -M_PI / 2, M_PI / 2, 7);
            rr(cr, -7, 8, 14, 20, 2);
            rr(cr, -24, 26, 48, 14, 4);
            break;
        case Icon::Podium:
            rr(cr, -14, -30, 28, 70, 4);
            rr(cr, -44, -4, 28, 44, 4);
            rr(cr, 16, 8, 28, 32, 4);
            star(cr, 0, -44, 12, 5, 5);
            break;
        case Icon::Person:
            circle(cr, 0, -20, 20);
            cairo_new_sub_path(cr);
            cairo_move_to(cr, -36, 42);
            cairo_curve_to(cr, -36, 8, -18, 4, 0, 4);
            cairo_curve_to(cr, 18, 4, 36, 8, 36, 42);
            cairo_close_path(cr);
            break;
        case Icon::Star:
            star(cr, 0, 3, 46, 20, 5);
            break;
        case Icon::Question:
            // The hook runs from 189 degrees over the top to 423, which is 63 degrees past a full
            // turn. It ends near (9, 4), where the next bar picks it up at (10, 2).
            strokeArc(cr, 0, -14, 20, M_PI * 1.05, M_PI * 2.35, 13);
            bar(cr, 10, 2, 0, 12, 13);
            bar(cr, 0, 12, 0, 18, 13);
            circle(cr, 0, 36, 8);
            break;
        case Icon::Note:
            // Cairo transforms points as they are added, so the stretch turns this circle into an
            // ellipse 33.8 wide and 26 high. Restoring drops the stretch for later shapes but
            // keeps the path built so far.
            cairo_save(cr);
            cairo_translate(cr, -18, 28);
            cairo_scale(cr, 1.3, 1);
            circle(cr, 0, 0, 13);
            cairo_restore(cr);
            cairo_save(cr);
            cairo_translate(cr, 24, 18);
            cairo_scale(cr, 1.3, 1);
            circle(cr, 0, 0, 13);
            cairo_restore(cr);
            cairo_new_sub_path(cr);
            cairo_rectangle(cr, -7, -34, 8, 62);
            cairo_rectangle(cr, 35, -44, 8, 62);
            cairo_new_sub_path(cr);
            cairo_move_to(cr, -7, -34);
            cairo_line_to(cr, 43, -44);
            cairo_line_to(cr, 43, -30);
            cairo_line_to(cr, -7, -20);
            cairo_close_path(cr);
            break;
        case Icon::Speaker:
            cairo_new_sub_path(cr);
            cairo_move_to(cr, -40, -14);
            cairo_line_to(cr, -22, -14);
            cairo_line_to(cr, 0, -36);
            cairo_line_to(cr, 0, 36);
            cairo_line_to(cr, -22, 14);
            cairo_line_to(cr, -40, 14);
            cairo_close_path(cr);
            strokeArc(cr, 4, 0, 16, -0.9, 0.9, 7);
            strokeArc(cr, 4, 0, 32, -0.85, 0.85, 7);
            break;
        case Icon::Check:
            bar(cr, -32, 2, -10, 26, 15);
            bar(cr, -10, 26, 34, -24, 15);
            break;
        case Icon::Cross:
            bar(cr, -28, -28, 28, 28, 15);
            bar(cr, -28, 28, 28, -28, 15);
            break;
        case Icon::Home:
            cairo_new_sub_path(cr);
            cairo_move_to(cr, 0, -42);
            cairo_line_to(cr, 44, -4);
            cairo_line_to(cr, 32, -4);
            cairo_line_to(cr, 32, 40);
            cairo_line_to(cr, 9, 40);
            cairo_line_to(cr, 9, 14);
            cairo_line_to(cr, -9, 14);
            cairo_line_to(cr, -9, 40);
            cairo_line_to(cr, -32, 40);
            cairo_line_to(cr, -32, -4);
            cairo_line_to(cr, -44, -4);
            cairo_close_path(cr);
            break;
        case Icon::Retry:
            // The ring is open for 45 degrees, from 252 to 297, and the arrow head sits at the
            // arc's starting end, near (14, -23).
            strokeArc(cr, 0, 4, 30, -M_PI * 0.35, M_PI * 1.4, 12);
            arrowHead(cr, 19, -22, -0.35, 20);
            break;
        case Icon::Next:
            cairo_new_sub_path(cr);
            cairo_move_to(cr, -40, -30);
            cairo_line_to(cr, 4, 0);
            cairo_line_to(cr, -40, 30);
            cairo_close_path(cr);
            cairo_new_sub_path(cr);
            cairo_move_to(cr, -2, -30);
            cairo_line_to(cr, 42, 0);
            cairo_line_to(cr, -2, 30);
            cairo_close_path(cr);
            break;
        case Icon::Pause:
            rr(cr, -30, -36, 22, 72, 6);
            rr(cr, 8, -36, 22, 72, 6);
            break;
        case Icon::Clock:
            strokeArc(cr, 0, 4, 36, 0, 2 * M_PI, 10);
            bar(cr, 0, 4, 0, -20, 9);
            bar(cr, 0, 4, 16, 12, 9);
            rr(cr, -10, -46, 20, 10, 3);
            break;
        case Icon::Gift:
            rr(cr, -38, -14, 76, 22, 4);
            rr(cr, -32, 10, 64, 34, 4);
            cairo_new_sub_path(cr);
            cairo_arc_negative(cr, -14, -26, 12, M_PI * 0.2, M_PI * 1.9);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 14, -26, 12, M_PI * 0.8, M_PI * 2.1);
            break;
        case Icon::Lock:
            // The upper half ring has edges at radius 16.5 and 27.5. The two rectangles below use
            // the same x range, 16.5 to 27.5 on each side, to carry its legs down past the body's
            // top edge at y -4.
            strokeArc(cr, 0, -10, 22, M_PI, 2 * M_PI, 11);
            cairo_new_sub_path(cr);
            cairo_rectangle(cr, -27.5, -12, 11, 10);
            cairo_rectangle(cr, 16.5, -12, 11, 10);
            rr(cr, -36, -4, 72, 50, 9);
            break;
        case Icon::Undo:
            strokeArc(cr, 4, 8, 28, -M_PI * 0.95, M_PI * 0.55, 12);
            arrowHead(cr, -30, 0, -M_PI * 0.45, 22);
            break;
        case Icon::Bulb:
            circle(cr, 0, -12, 30);
            rr(cr, -14, 14, 28, 14, 3);
            rr(cr, -11, 30, 22, 10, 4);
            break;
        case Icon::Broom:
            bar(cr, 30, -42, 2, 6, 9);
            cairo_new_sub_path(cr);
            cairo_move_to(cr, -8, -4);
            cairo_line_to(cr, 14, 10);
            cairo_line_to(cr, 0, 44);
            cairo_line_to(cr, -40, 22);
            cairo_close_path(cr);
            break;
        case Icon::Shield:
            cairo_new_sub_path(cr);
            cairo_move_to(cr, 0, -44);
            cairo_curve_to(cr, 16, -34, 30, -32, 38, -32);
            cairo_curve_to(cr, 38, 4, 26, 30, 0, 44);
            cairo_curve_to(cr, -26, 30, -38, 4, -38, -32);
            cairo_curve_to(cr, -30, -32, -16, -34, 0, -44);
            cairo_close_path(cr);
            break;
        case Icon::Chat:
            rr(cr, -44, -36, 72, 50, 14);
            cairo_new_sub_path(cr);
            cairo_move_to(cr, -26, 8);
            cairo_line_to(cr, -30, 30);
            cairo_line_to(cr, -8, 10);
            cairo_close_path(cr);
            rr(cr, -4, -6, 48, 36, 11);
            cairo_new_sub_path(cr);
            cairo_move_to(cr, 24, 26);
            cairo_line_to(cr, 34, 42);
            cairo_line_to(cr, 34, 20);
            cairo_close_path(cr);
            break;
        case Icon::Power:
            // The 72-degree opening is centred on straight up and leaves room for the upright bar.
            strokeArc(cr, 0, 4, 32, -M_PI * 0.3, M_PI * 1.3, 11);
            bar(cr, 0, -40, 0, -2, 11);
            break;
        case Icon::Video:
            rr(cr, -44, -28, 62, 56, 10);
            cairo_new_sub_path(cr);
            cairo_move_to(cr, 22, -8);
            cairo_line_to(cr, 44, -24);
            cairo_line_to(cr, 44, 24);
            cairo_line_to(cr, 22, 8);
            cairo_close_path(cr);
            break;
        case Icon::Controller:
            cairo_new_sub_path(cr);
            cairo_move_to(cr, -30, -20);
            cairo_line_to(cr, 30, -20);
            cairo_curve_to(cr, 46, -20, 50, 20, 44, 30);
            cairo_curve_to(cr, 38, 40, 26, 30, 18, 18);
            cairo_line_to(cr, -18, 18);
            cairo_curve_to(cr, -26, 30, -38, 40, -44, 30);
            cairo_curve_to(cr, -50, 20, -46, -20, -30, -20);
            cairo_close_path(cr);
            break;
        case Icon::Plus:
            bar(cr, -30, 0, 30, 0, 15);
            bar(cr, 0, -30, 0, 30, 15);
            break;
        case Icon::Film:
            rr(cr, -42, -30, 84, 60, 10);
            break;
        case Icon::Heart:
            cairo_new_sub_path(cr);
            cairo_move_to(cr, 0, 40);
            cairo_curve_to(cr, -50, 6, -40, -40, 0, -18);
            cairo_curve_to(cr, 40, -40, 50, 6, 0, 40);
            cairo_close_path(cr);
            break;
    }
}

// Holes and details punched into some icons after the body is filled.
void details(cairo_t* cr, Icon kind) {
    // DEST_OUT removes what is already on the target wherever a shape is painted, so only the
    // source's alpha of 1 matters and its black does not. The positions are in the icon's 100-unit
    // box, because the caller's transform is still active. The save and restore keep the operator
    // from leaking into later drawing.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    switch (kind) {
        case Icon::Lock:
            circle(cr, 0, 16, 7);
            cairo_fill(cr);
            cairo_rectangle(cr, -3, 18, 6, 14);
            cairo_fill(cr);
            break;
        case Icon::Controller:
            cairo_rectangle(cr, -32, -4, 20, 6);
            cairo_rectangle(cr, -25, -11, 6, 20);
            cairo_fill(cr);
            circle(cr, 22, -6, 5);
            circle(cr, 32, 4, 5);
            cairo_fill(cr);
            break;
        case Icon::Film:
            // Four pairs of holes start at x -34, -14, 6 and 26. The last ends at 36, inside the
            // body's edge at 42, and the rows at y -24 and 16 mirror each other.
            for (int i = 0; i < 4; ++i) {
                cairo_rectangle(cr, -34 + i * 20, -24, 10, 8);
                cairo_rectangle(cr, -34 + i * 20, 16, 10, 8);
            }
            cairo_fill(cr);
            cairo_move_to(cr, -10, -12);
            cairo_line_to(cr, 14, 0);
            cairo_line_to(cr, -10, 12);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        case Icon::Shield:
            cairo_move_to(cr, -16, 0);
            cairo_line_to(cr, -4, 13);
            cairo_line_to(cr, 18, -12);
            cairo_set_line_width(cr, 9);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
            break;
        case Icon::Gift:
            // The cut runs from the lid's top at y -14 to the box's bottom at 44, so the ribbon
            // shows as a gap through both.
            cairo_rectangle(cr, -5, -14, 10, 58);
            cairo_fill(cr);
            break;
        case Icon::Bulb:
            // A thin arc from 198 to 261 degrees, cut into the upper left of the glass as a
            // highlight.
            strokeArc(cr, 0, -12, 18, M_PI * 1.1, M_PI * 1.45, 6);
            cairo_fill(cr);
            break;
        default:
            break;
    }
    cairo_restore(cr);
}

}  // namespace

// A clear outline of width 0 fails the test in iconOutlined, so no stroke is made.
void icon(cairo_t* cr, Icon kind, double cx, double cy, double size, const Rgba& color) {
    iconOutlined(cr, kind, cx, cy, size, color, {0, 0, 0, 0}, 0);
}

void iconOutlined(cairo_t* cr, Icon kind, double cx, double cy, double size, const Rgba& color, const Rgba& outline,
                  double outlineWidth) {
    // Draw on a group so the punched details only cut the icon, not what lies under it.
    cairo_push_group(cr);
    cairo_save(cr);
    // Moving before scaling puts the box's origin exactly on (cx, cy). In the other order the
    // centre would be scaled as well.
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, size / 100.0, size / 100.0);
    // Parts traced in the same direction stay solid where they overlap, and parts traced in
    // opposite directions cancel. Gear and strokeArc depend on this, so keep the direction in mind
    // when adding shapes to path().
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    path(cr, kind);
    if (outlineWidth > 0 && outline.a > 0) {
        setColor(cr, outline);
        // The width is divided by the scale to stay in picture units, and doubled because half of
        // a stroke falls inside the shape, where the fill covers it. Outline 2 at size 56 gives
        // 7.14 units, which is 4 pixels on the picture, 2 of them outside the body.
        cairo_set_line_width(cr, outlineWidth * 2 * 100.0 / size);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // Keeps the path, which the fill below needs again.
        cairo_stroke_preserve(cr);
    }
    setColor(cr, color);
    cairo_fill(cr);
    details(cr, kind);
    cairo_restore(cr);
    // The group becomes the context's source and stays so after the paint, so a caller has to set
    // its own colour before drawing on.
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

void coin(cairo_t* cr, double cx, double cy, double radius) {
    // The dark disc sits a tenth of the radius lower than the face and shows below it as the
    // coin's edge. A coin of radius 26 therefore reaches 28.6 below its centre, which matters when
    // it is placed near a picture's border.
    cairo_arc(cr, cx, cy + radius * 0.1, radius, 0, 2 * M_PI);
    setColor(cr, hex(0xB9781E));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, radius * 0.96, 0, 2 * M_PI);
    fillVertical(cr, cy - radius, radius * 2, hex(0xFFE48A), hex(0xF2A93B));
    cairo_arc(cr, cx, cy, radius * 0.7, 0, 2 * M_PI);
    setColor(cr, hex(0xE8962C, 0.55));
    // The ring is a tenth of the radius thick but never below 1.5, a floor that takes effect for
    // radii under 15.
    cairo_set_line_width(cr, std::max(1.5, radius * 0.1));
    cairo_stroke(cr);
    // A small diamond stamped in the middle: our own mark, no currency sign.
    double d = radius * 0.36;
    cairo_move_to(cr, cx, cy - d);
    cairo_line_to(cr, cx + d * 0.75, cy);
    cairo_line_to(cr, cx, cy + d);
    cairo_line_to(cr, cx - d * 0.75, cy);
    cairo_close_path(cr);
    setColor(cr, hex(0xFFF6CF));
    cairo_fill(cr);
    cairo_arc(cr, cx - radius * 0.35, cy - radius * 0.4, radius * 0.16, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_fill(cr);
}

void slash(cairo_t* cr, double cx, double cy, double size, const Rgba& color) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, size / 100.0, size / 100.0);
    // The white bar is 16 wide and the coloured one over it 10, which leaves a 3-unit white border
    // along each side. At size 44 that is about 1.3 pixels, enough to part the slash from the icon
    // below.
    bar(cr, -40, -40, 40, 40, 16);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill(cr);
    bar(cr, -40, -40, 40, 40, 10);
    setColor(cr, color);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace ag
