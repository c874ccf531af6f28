// The screen gallery's contact sheet: finished screenshots side by side, each named under its picture.
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Canvas.h"

namespace ag {

// Builds one PNG contact sheet from screenshots named on the command line. A first pass over the
// arguments loads the pictures, and only then is the sheet sized, because its height depends on
// how many loaded. A second pass draws each one into its cell with its name below and releases it.
// The result is 0 on success, 1 when a picture could not be read or the sheet could not be
// written, and 2 for bad arguments.
int gallerySheet(int argc, char** argv) {
    // bw-assetgen --gallery-sheet OUT.png [--title TEXT] NAME=FILE.png ...
    if (argc < 3) {
        std::fprintf(stderr, "usage: bw-assetgen --gallery-sheet OUT.png [--title TEXT] NAME=FILE.png ...\n");
        return 2;
    }
    std::string out = argv[2], title = "Brindlewick screens";
    struct Shot {
        std::string name;
        cairo_surface_t* surface;
    };
    std::vector<Shot> shots;
    int failures = 0;
    for (int i = 3; i < argc; ++i) {
        std::string a = argv[i];
        // A --title in last place has no value to take, so it falls through to the NAME=FILE check
        // and ends the run with 2.
        if (a == "--title" && i + 1 < argc) {
            title = argv[++i];
            continue;
        }
        size_t eq = a.find('=');
        if (eq == std::string::npos) {
            std::fprintf(stderr, "bw-assetgen: \"%s\" is not NAME=FILE.png\n", a.c_str());
            return 2;
        }
        cairo_surface_t* s = cairo_image_surface_create_from_png(a.substr(eq + 1).c_str());
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "bw-assetgen: cannot read %s\n", a.substr(eq + 1).c_str());
            cairo_surface_destroy(s);
            // An unreadable picture loses its own cell but not the sheet: the rest is still drawn
            // and the run ends with 1.
            ++failures;
            continue;
        }
        shots.push_back({a.substr(0, eq), s});
    }

    // Screens at a quarter of their size, six a row.
    const int cols = 6, thumbW = 180, thumbH = 320, labelH = 34, pad = 14, head = 56;
    // Rounds up: 7 shots give (7 + 5) / 6 = 2 rows. With no shots the division gives 0, and the
    // minimum of 1 keeps room for an empty row.
    const int rows = std::max(1, static_cast<int>((shots.size() + cols - 1) / cols));
    const int W = cols * (thumbW + pad) + pad, H = head + rows * (thumbH + labelH + pad) + pad;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.93, 0.94, 0.95);
    cairo_paint(cr);
    TextStyle heading;
    heading.size = 26;
    heading.color = hex(0x23384A);
    heading.family = "DejaVu Sans";
    textLeft(cr, title, pad, head / 2.0, W - 2 * pad, head - 10, heading);
    TextStyle label;
    label.size = 18;
    label.color = hex(0x222222);
    label.family = "DejaVu Sans";
    for (size_t i = 0; i < shots.size(); ++i) {
        double x = pad + static_cast<double>(i % cols) * (thumbW + pad);
        double y = head + static_cast<double>(i / cols) * (thumbH + labelH + pad);
        int w = cairo_image_surface_get_width(shots[i].surface), h = cairo_image_surface_get_height(shots[i].surface);
        // The smaller ratio fits the whole picture without distortion: 720 x 1280 gives 0.25 both
        // ways, while 1280 x 720 gives 0.14 and leaves grey bands above and below.
        double s = std::min(static_cast<double>(thumbW) / w, static_cast<double>(thumbH) / h);
        cairo_save(cr);
        cairo_rectangle(cr, x - 1, y - 1, thumbW + 2, thumbH + 2);
        cairo_set_source_rgb(cr, 0.55, 0.58, 0.62);
        cairo_fill(cr);
        cairo_translate(cr, x + (thumbW - w * s) / 2, y + (thumbH - h * s) / 2);
        cairo_scale(cr, s, s);
        cairo_set_source_surface(cr, shots[i].surface, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        text(cr, shots[i].name, x + thumbW / 2.0, y + thumbH + labelH / 2.0, thumbW, labelH, label);
        cairo_surface_destroy(shots[i].surface);
    }
    cairo_destroy(cr);
    if (!writePng(sheet, out)) {
        std::fprintf(stderr, "bw-assetgen: cannot write %s\n", out.c_str());
        ++failures;
    }
    cairo_surface_destroy(sheet);
    return failures ? 1 : 0;
}

}  // namespace ag
