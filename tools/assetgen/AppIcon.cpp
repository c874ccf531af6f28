// The program's icon for desktop menus: a one-stroke board (pins joined by lines) on a teal tile.
#include <cmath>

#include "Catalog.h"
#include "Style.h"

namespace ag {

void addAppIcons(Catalog& out, const std::string& dir, const std::vector<int>& sizes) {
    for (int size : sizes) {
        out.push_back({dir + std::to_string(size) + ".png", size, size, [size](cairo_t* cr) {
                           // Drawn on a 256 grid and scaled, so every size shows the same shape.
                           double s = size / 256.0;
                           cairo_scale(cr, s, s);
                           roundRect(cr, 8, 8, 240, 240, 52);
                           fillVertical(cr, 8, 240, lighter(pal::teal, 0.15), pal::tealDeep);
                           // A house-shaped board: the classic figure drawn in one stroke.
                           const double pins[5][2] = {{72, 196}, {184, 196}, {184, 108}, {72, 108}, {128, 56}};
                           const int path[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}, {1, 3}, {3, 4}, {4, 2}};
                           cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                           for (const auto& l : path) {
                               cairo_move_to(cr, pins[l[0]][0], pins[l[0]][1]);
                               cairo_line_to(cr, pins[l[1]][0], pins[l[1]][1]);
                           }
                           setColor(cr, withAlpha(pal::navy, 0.35));
                           cairo_set_line_width(cr, 20);
                           cairo_stroke_preserve(cr);
                           setColor(cr, pal::cream);
                           cairo_set_line_width(cr, 11);
                           cairo_stroke(cr);
                           for (int i = 0; i < 5; ++i) {
                               cairo_arc(cr, pins[i][0], pins[i][1], 17, 0, 2 * M_PI);
                               setColor(cr, i == 0 ? pal::coral : pal::gold);
                               cairo_fill_preserve(cr);
                               setColor(cr, pal::navy);
                               cairo_set_line_width(cr, 5);
                               cairo_stroke(cr);
                           }
                       }});
    }
}

}  // namespace ag
