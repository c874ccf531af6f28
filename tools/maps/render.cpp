// bw-maps render: draws a board, or a sheet of small boards, to a PNG so boards can be looked at
// without starting the game.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "commands.h"
#include "game/puzzle/level_gen.h"
#include "game/puzzle/level_geometry.h"
#include "game/puzzle/line_table.h"
#include "game/puzzle/map_format.h"

namespace maps {

namespace {

// The part of the design area drawn: the editor's board area with a margin.
constexpr double kViewLeft = 0.0;
// Design y grows upwards, so this is the y at the top edge of the picture, and the bottom edge is
// at 950 - 760 = 190. The board area spans x 40 to 680 and y 230 to 910, which leaves a margin of
// 40 on each side.
constexpr double kViewTop = 950.0;
constexpr double kViewWidth = 720.0;
constexpr double kViewHeight = 760.0;

// Components run from 0 to 1, as cairo expects.
struct Rgb {
    double r, g, b;
};

// Colours by passes demanded, like the game's line colours.
Rgb passColour(int passes) {
    switch (passes) {
        case 1:
            return {0.85, 0.85, 0.80};
        case 2:
            return {0.30, 0.60, 0.95};
        // Takes three passes and more, and also any count below one.
        default:
            return {0.95, 0.40, 0.35};
    }
}

void setColour(cairo_t* cr, Rgb c, double a = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

// Centres the inked box of the text, not its advance width, on the point. The bearings are the
// offset from the text origin to that box, so they are subtracted: a width of 20 with an x bearing
// of 1 starts the text at x - 11. The text takes whatever source colour the caller has set.
void centredText(cairo_t* cr, double x, double y, const std::string& text, double size, bool bold = true) {
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_move_to(cr, x - ext.width / 2 - ext.x_bearing, y - ext.height / 2 - ext.y_bearing);
    cairo_show_text(cr, text.c_str());
}

// A parsed map with the line records built from its table. Drawing relies on loadBoard having
// checked that both pins of each line have a point.
struct Board {
    puzzle::MapData data;
    std::vector<puzzle::LineRecord> lines;
};

// Reads and parses the file, builds the lines, places their icons and then checks the pin indices.
// On failure `error` is set and the board may be partly filled, so it must not be drawn.
bool loadBoard(const std::string& path, Board& board, std::string& error) {
    std::string text;
    if (!readMapFile(path, text, error)) return false;
    puzzle::MapReadResult read = puzzle::readMap(text);
    if (!read.parsed) {
        error = "unparsable: " + read.error;
        return false;
    }
    board.data = std::move(read.data);
    board.lines = puzzle::linesFromTable(board.data.map);
    puzzle::applyLineDirPos(board.lines, board.data.map, board.data.lineDirPos);
    // drawBoard uses these indices on the points without a test of its own. Both limits are needed
    // because the pin count and the point list are separate fields: with 6 pins but only 5 points,
    // a line to pin 5 is refused.
    for (const auto& l : board.lines)
        if (l.startPin < 0 || l.endPin < 0 || l.startPin >= board.data.pinNumber || l.endPin >= board.data.pinNumber ||
            static_cast<size_t>(std::max(l.startPin, l.endPin)) >= board.data.pinPoints.size()) {
            error = "a line names a pin without a point";
            return false;
        }
    return true;
}

// Draws a board in design units; the caller has set up the transform from the view.
void drawBoard(cairo_t* cr, const Board& b, bool withAnswer, bool small) {
    const auto& pts = b.data.pinPoints;
    auto px = [](double x) { return x - kViewLeft; };
    // Flips y, because cairo's y grows downwards: design y 950 becomes 0 and 190 becomes 760. For
    // the same reason each rectangle below starts from its highest design y.
    auto py = [](double y) { return kViewTop - y; };

    // The editor's board area.
    cairo_set_source_rgb(cr, 0.16, 0.17, 0.22);
    // The area is centred on (360, 570) and lands at (40, 40) in the view, 640 wide and 680 high.
    cairo_rectangle(cr, px(360 - 320), py(570 + 340), 640, 680);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.24, 0.26, 0.33);
    cairo_rectangle(cr, px(puzzle::kBoardMinX), py(puzzle::kBoardMaxY), puzzle::kBoardMaxX - puzzle::kBoardMinX,
                    puzzle::kBoardMaxY - puzzle::kBoardMinY);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);

    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Each line is stroked twice along the same path: a dark one 30 wide, then the colour 14 wide,
    // which leaves a rim of 8 on either side. Arrows, icons and pins come in later loops so that
    // they lie on top of every line.
    for (const auto& l : b.lines) {
        const auto a = pts[static_cast<size_t>(l.startPin)], e = pts[static_cast<size_t>(l.endPin)];
        cairo_set_source_rgb(cr, 0.08, 0.08, 0.10);
        cairo_set_line_width(cr, 30);
        cairo_move_to(cr, px(a.x), py(a.y));
        cairo_line_to(cr, px(e.x), py(e.y));
        cairo_stroke(cr);
        setColour(cr, passColour(l.demandedPasses));
        cairo_set_line_width(cr, 14);
        cairo_move_to(cr, px(a.x), py(a.y));
        cairo_line_to(cr, px(e.x), py(e.y));
        cairo_stroke(cr);
    }
    // Arrows of one-way lines: one chevron at a fifth (where the game's arrow starts) and one at
    // two thirds of the way.
    for (const auto& l : b.lines) {
        if (l.twoWay) continue;
        const auto a = pts[static_cast<size_t>(l.startPin)], e = pts[static_cast<size_t>(l.endPin)];
        const double dx = e.x - a.x, dy = e.y - a.y, len = std::hypot(dx, dy);
        // Two pins on the same point give no direction, and the division below needs a length
        // above zero.
        if (len <= 0) continue;
        const double ux = dx / len, uy = dy / len;
        for (double t : {0.38, 0.66}) {
            const double cx = a.x + dx * t, cy = a.y + dy * t;
            const double s = 20;
            // (ux, uy) points along the line and (-uy, ux) across it. The tip is 20 ahead of the
            // centre, the two wings are 20 behind and 16 to either side, and the notch between
            // them is 8 behind. On a line pointing right the tip is at cx + 20 and the wings are
            // at cx - 20.
            cairo_move_to(cr, px(cx + ux * s), py(cy + uy * s));
            cairo_line_to(cr, px(cx - ux * s + uy * s * 0.8), py(cy - uy * s - ux * s * 0.8));
            cairo_line_to(cr, px(cx - ux * s * 0.4), py(cy - uy * s * 0.4));
            cairo_line_to(cr, px(cx - ux * s - uy * s * 0.8), py(cy - uy * s + ux * s * 0.8));
            cairo_close_path(cr);
            cairo_set_source_rgb(cr, 1.0, 0.85, 0.2);
            // Preserving the path lets the stroke below outline the same shape; a plain fill would
            // clear it.
            cairo_fill_preserve(cr);
            cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
    }
    // Pass-count icons where the reader puts them.
    for (const auto& l : b.lines) {
        if (!puzzle::hasIcon(l)) continue;
        const auto c = puzzle::iconCentre(pts, l, l.lineDirPos);
        // Text leaves a current point behind, which an arc would join with a line.
        cairo_new_path(cr);
        cairo_arc(cr, px(c.x), py(c.y), puzzle::kIconHalfSize, 0, 2 * M_PI);
        setColour(cr, passColour(l.demandedPasses));
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        centredText(cr, px(c.x), py(c.y), std::to_string(l.demandedPasses), 34);
    }
    // Pins: the 72 x 72 touch area and the pin itself.
    const int32_t odd1 = b.data.startPin;
    // Stops at the shorter of the point list and the pin count, so neither is overrun when they
    // differ.
    for (size_t i = 0; i < pts.size() && static_cast<int32_t>(i) < b.data.pinNumber; ++i) {
        const auto p = pts[i];
        cairo_set_source_rgba(cr, 1, 1, 1, 0.10);
        cairo_rectangle(cr, px(p.x - puzzle::kPinHalfSize), py(p.y + puzzle::kPinHalfSize), 2 * puzzle::kPinHalfSize,
                        2 * puzzle::kPinHalfSize);
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_arc(cr, px(p.x), py(p.y), 30, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.96, 0.96, 0.98);
        cairo_fill_preserve(cr);
        const bool start = withAnswer && static_cast<int32_t>(i) == odd1;
        const bool end = withAnswer && !b.data.answer.empty() && static_cast<int32_t>(i) == b.data.answer.back();
        // The start is tested first, so an answer that ends on the pin where it began shows a
        // green ring and no red one.
        if (start)
            cairo_set_source_rgb(cr, 0.2, 0.8, 0.3);
        else if (end)
            cairo_set_source_rgb(cr, 0.9, 0.3, 0.3);
        else
            cairo_set_source_rgb(cr, 0.35, 0.35, 0.45);
        cairo_set_line_width(cr, start || end ? 8 : 5);
        cairo_stroke(cr);
        // Numbers are left out on sheets, where a scale of 0.3 would shrink this size of 28 to
        // about 8 pixels.
        if (!small) {
            cairo_set_source_rgb(cr, 0.1, 0.1, 0.15);
            centredText(cr, px(p.x), py(p.y), std::to_string(i), 28);
        }
    }
    if (!withAnswer) return;
    // Answer order: the step numbers of every pass, beside the line they pass.
    std::map<size_t, std::string> steps;
    // The answer lists only the pins moved to, so the walk has to begin at the start pin. With
    // start pin 2 and answer [0, 3], step 1 goes from 2 to 0 and step 2 from 0 to 3.
    int32_t head = b.data.startPin;
    for (size_t k = 0; k < b.data.answer.size(); ++k) {
        const int32_t to = b.data.answer[k];
        const int32_t i = puzzle::findPlayableLineIndex(b.lines, &b.data.map, b.data.pinNumber, head, to);
        // A move for which no line is found gets no label, but the walk still advances, so later
        // steps keep their true numbers.
        if (i != puzzle::kNone) {
            std::string& s = steps[static_cast<size_t>(i)];
            // Steps count from 1 and collect per line, so a line passed at steps 2 and 5 is
            // labelled "2,5".
            s += (s.empty() ? "" : ",") + std::to_string(k + 1);
        }
        head = to;
    }
    for (const auto& [i, text] : steps) {
        const auto& l = b.lines[i];
        const auto a = pts[static_cast<size_t>(l.startPin)], e = pts[static_cast<size_t>(l.endPin)];
        const double dx = e.x - a.x, dy = e.y - a.y, len = std::hypot(dx, dy);
        // The label sits halfway along the line, except where the line has an icon at position 4,
        // 5 or 6; there it moves to 0.28 of the length.
        const double t = puzzle::hasIcon(l) && l.lineDirPos >= 4 && l.lineDirPos <= 6 ? 0.28 : 0.5;
        // The second term shifts the label 26 units at right angles to the line. For a line
        // pointing right that is straight up, so the text sits beside the stroke and not on it.
        const double cx = a.x + dx * t - dy / len * 26, cy = a.y + dy * t + dx / len * 26;
        cairo_set_source_rgb(cr, 1.0, 0.95, 0.5);
        centredText(cr, px(cx), py(cy), text, 20, false);
    }
}

std::string boardCaption(const Board& b) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%d pins, %d passes, %zu lines, stuck %.2f", b.data.pinNumber, b.data.lineNumber,
                  b.lines.size(), puzzle::stuckShare(b.data));
    return buf;
}

// Reports a failure on stderr and leaves the surface to the caller. cairo hands back a surface in
// an error state rather than null when creation fails, so that also shows up here.
bool writePng(cairo_surface_t* surface, const std::string& out) {
    const cairo_status_t st = cairo_surface_write_to_png(surface, out.c_str());
    if (st != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "bw-maps render: %s: %s\n", out.c_str(), cairo_status_to_string(st));
        return false;
    }
    return true;
}

// Draws one board at a scale of one design unit per pixel, 720 wide and 810 high with the caption
// strip. Returns 2 when the board cannot be loaded and 1 when the PNG cannot be written.
int renderOne(const std::string& file, const std::string& out, bool withAnswer) {
    Board b;
    std::string error;
    if (!loadBoard(file, b, error)) {
        std::fprintf(stderr, "bw-maps render: %s: %s\n", file.c_str(), error.c_str());
        return 2;
    }
    const int w = static_cast<int>(kViewWidth), h = static_cast<int>(kViewHeight) + 50;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.10, 0.10, 0.13);
    cairo_paint(cr);
    cairo_save(cr);
    // Moves the board below the caption strip of 50 pixels. The restore after drawing undoes this,
    // so the caption is placed in plain image pixels.
    cairo_translate(cr, 0, 50);
    drawBoard(cr, b, withAnswer, false);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    const size_t slash = file.find_last_of('/');
    centredText(cr, w / 2.0, 25, (slash == std::string::npos ? file : file.substr(slash + 1)) + ": " + boardCaption(b),
                20, false);
    // The surface holds its own reference, so it outlives the context and can still be written
    // out.
    cairo_destroy(cr);
    const bool ok = writePng(surface, out);
    cairo_surface_destroy(surface);
    return ok ? 0 : 1;
}

// The dash is required here: "5" is refused and "5-5" is a single stage. The difference must stay
// under 400, so "1-400" passes and "1-401" does not. This bounds the size of the image; the
// outputs are set only on success.
bool parseSheetRange(const std::string& text, int& first, int& last) {
    char* end = nullptr;
    const long a = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '-') return false;
    const char* rest = end + 1;
    const long b = std::strtol(rest, &end, 10);
    if (end == rest || *end != '\0' || a < 1 || b < a || b - a >= 400) return false;
    first = static_cast<int>(a);
    last = static_cast<int>(b);
    return true;
}

// Draws one round of each stage into a grid, left to right and then down. A board that cannot be
// loaded only costs its own cell: the cell gets a caption, the count goes to stderr, and the
// status still depends on writing the PNG alone.
int renderSheet(int first, int last, int round, std::string root, const std::string& out) {
    if (!root.empty() && root.back() != '/') root += '/';
    const int count = last - first + 1;
    const int cols = count >= 10 ? 10 : count;
    // Rounds up so that a partly filled last row has space: 23 stages give 10 columns and (23 + 9)
    // / 10 = 3 rows, and 4 stages give 4 columns and one row.
    const int rows = (count + cols - 1) / cols;
    const double scale = 0.3;
    // A cell is 216 by 250 pixels: the scaled view of 216 by 228 below a caption strip of 22.
    const int cellW = static_cast<int>(kViewWidth * scale), cellH = static_cast<int>(kViewHeight * scale) + 22;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cols * cellW, rows * cellH);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.10, 0.10, 0.13);
    cairo_paint(cr);
    int missing = 0;
    for (int s = first; s <= last; ++s) {
        const int k = s - first;
        // With ten columns the 14th stage has k = 13, so it goes to column 3 of row 1, at x 648
        // and y 250.
        const double x0 = (k % cols) * cellW, y0 = (k / cols) * cellH;
        Board b;
        std::string error;
        const std::string file = root + puzzle::mapFileName(s, round);
        std::string caption;
        if (loadBoard(file, b, error)) {
            cairo_save(cr);
            // The move comes before the scaling so that it counts in image pixels; after it, the
            // offset would shrink to 0.3 as well. Save and restore keep both from adding up over
            // the cells.
            cairo_translate(cr, x0, y0 + 22);
            cairo_scale(cr, scale, scale);
            drawBoard(cr, b, false, true);
            cairo_restore(cr);
            char buf[96];
            std::snprintf(buf, sizeof buf, "%d: %dp %dx %.2f", s, b.data.pinNumber, b.data.lineNumber,
                          puzzle::stuckShare(b.data));
            caption = buf;
        } else {
            ++missing;
            caption = std::to_string(s) + ": missing";
        }
        cairo_set_source_rgb(cr, 1, 1, 1);
        centredText(cr, x0 + cellW / 2.0, y0 + 11, caption, 13, false);
    }
    cairo_destroy(cr);
    const bool ok = writePng(surface, out);
    cairo_surface_destroy(surface);
    if (missing) std::fprintf(stderr, "bw-maps render: %d of the stages have no round %d\n", missing, round);
    return ok ? 0 : 1;
}

const char* kRenderUsage =
    "usage: bw-maps render FILE --png OUT [--answer]\n"
    "       bw-maps render --sheet A-B --png OUT [--round R] [--root DIR]\n"
    "  draws one board (pins with their numbers, lines coloured by passes, arrows, icons; --answer adds\n"
    "  the answer's step numbers, its start in green and its end in red), or round R (default 1) of\n"
    "  stages A..B as a sheet of small boards read from DIR/data (default \"resources\")\n";

}  // namespace

// Collects the options in any order and then picks one of two modes. The --answer flag has an
// effect only for a single board, --round and --root only for a sheet.
int renderCommand(const std::vector<std::string>& args) {
    std::string file, out, sheet, root = "resources";
    bool withAnswer = false;
    int round = 1;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--png" && hasValue) {
            out = args[++i];
        } else if (a == "--sheet" && hasValue) {
            sheet = args[++i];
        } else if (a == "--root" && hasValue) {
            root = args[++i];
        } else if (a == "--round" && hasValue) {
            round = std::atoi(args[++i].c_str());
            // atoi gives 0 for text that is not a number, so this test refuses such text along
            // with zero and negative rounds.
            if (round < 1) {
                std::fputs(kRenderUsage, stderr);
                return 2;
            }
        } else if (a == "--answer") {
            withAnswer = true;
        } else if (!a.empty() && a[0] != '-' && file.empty()) {
            file = a;
        } else {
            std::fputs(kRenderUsage, stderr);
            return 2;
        }
    }
    // The two are equally empty when both or neither were given, so this demands exactly one of a
    // file and a sheet range, besides the output path.
    if (out.empty() || file.empty() == sheet.empty()) {
        std::fputs(kRenderUsage, stderr);
        return 2;
    }
    if (!sheet.empty()) {
        int first = 0, last = 0;
        if (!parseSheetRange(sheet, first, last)) {
            std::fprintf(stderr, "bw-maps render: bad sheet range \"%s\" (A-B, at most 400 stages)\n", sheet.c_str());
            return 2;
        }
        return renderSheet(first, last, round, root, out);
    }
    return renderOne(file, out, withAnswer);
}

}  // namespace maps
