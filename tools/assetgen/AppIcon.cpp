// The program's icon for desktop menus: a one-stroke board (pins joined by lines) on a teal tile.
#include <cairo-svg.h>

#include <cmath>

#include "Catalog.h"
#include "Style.h"

namespace ag {

namespace {

// A house-shaped board: the classic figure drawn in one stroke, on a 256 grid.
const double kPins[5][2] = {{72, 196}, {184, 196}, {184, 108}, {72, 108}, {128, 56}};
const int kPath[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}, {1, 3}, {3, 4}, {4, 2}};

void strokeBoard(cairo_t* cr) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const auto& l : kPath) {
        cairo_move_to(cr, kPins[l[0]][0], kPins[l[0]][1]);
        cairo_line_to(cr, kPins[l[1]][0], kPins[l[1]][1]);
    }
}

// The full-colour icon on the 256 grid: the board on a teal tile.
void drawColourIcon(cairo_t* cr) {
    roundRect(cr, 8, 8, 240, 240, 52);
    fillVertical(cr, 8, 240, lighter(pal::teal, 0.15), pal::tealDeep);
    strokeBoard(cr);
    setColor(cr, withAlpha(pal::navy, 0.35));
    cairo_set_line_width(cr, 20);
    cairo_stroke_preserve(cr);
    setColor(cr, pal::cream);
    cairo_set_line_width(cr, 11);
    cairo_stroke(cr);
    for (int i = 0; i < 5; ++i) {
        cairo_arc(cr, kPins[i][0], kPins[i][1], 17, 0, 2 * M_PI);
        setColor(cr, i == 0 ? pal::coral : pal::gold);
        cairo_fill_preserve(cr);
        setColor(cr, pal::navy);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }
}

// The symbolic icon: the board alone in one colour with no tile, its lines thick enough to read at
// 16 pixels; desktops recolour it to their theme.
void drawSymbolicIcon(cairo_t* cr) {
    // Without the tile the figure may fill the square: 1.4 times as large, about its middle.
    cairo_translate(cr, 128, 126);
    cairo_scale(cr, 1.4, 1.4);
    cairo_translate(cr, -128, -126);
    cairo_set_source_rgb(cr, 0x2e / 255.0, 0x34 / 255.0, 0x36 / 255.0);
    strokeBoard(cr);
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    for (const auto& pin : kPins) {
        cairo_arc(cr, pin[0], pin[1], 18, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

bool writeSvg(const std::string& path, double size, void (*draw)(cairo_t*)) {
    cairo_surface_t* surface = cairo_svg_surface_create(path.c_str(), size, size);
    cairo_svg_surface_restrict_to_version(surface, CAIRO_SVG_VERSION_1_1);
    // Icon themes size icons in pixels.
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, size / 256.0, size / 256.0);
    draw(cr);
    const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok && written;
}

}  // namespace

void addAppIcons(Catalog& out, const std::string& dir, const std::vector<int>& sizes) {
    for (int size : sizes) {
        out.push_back({dir + std::to_string(size) + ".png", size, size, [size](cairo_t* cr) {
                           // Drawn on a 256 grid and scaled, so every size shows the same shape.
                           double s = size / 256.0;
                           cairo_scale(cr, s, s);
                           drawColourIcon(cr);
                       }});
    }
}

bool writeAppIconSvgs(const std::string& dir) {
    // The scalable icon at the largest raster size's grid; the symbolic one at its 16-pixel size.
    return writeSvg(dir + "scalable.svg", 256, drawColourIcon) && writeSvg(dir + "symbolic.svg", 16, drawSymbolicIcon);
}

}  // namespace ag
