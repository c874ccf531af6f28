// The skeleton files: atlas pages of named regions and JSON skeletons of keyframed parts.
//
// Format (read by eng::SkeletonAnimation):
//   atlas: text lines "page FILE W H" then "region NAME X Y W H" (pixels from the page's top-left).
//   skeleton: {"format":"bw-skeleton","version":1,"atlas":FILE,"parts":[...],"animations":[...]}
//   a part: name, region, x, y (y up, origin = the node's origin), rotation (degrees, clockwise),
//   scaleX, scaleY, alpha (0..1), anchorX, anchorY (in the region, from its bottom-left).
//   an animation: name, duration, timelines of {part, channel, keys}; channels translate [x, y],
//   rotate [deg], scale [sx, sy], alpha [a], region (name); keys {time, value|region, curve}
//   with curve linear, step, smooth (sine in-out), out (quadratic ease-out) or in.
#include <cmath>
#include <cstdio>
#include <sstream>

#include "Catalog.h"
#include "LinePalette.h"
#include "Style.h"

namespace ag {

namespace {

struct Region {
    std::string name;
    int w, h;
    std::function<void(cairo_t*)> draw;
    int x = 0, y = 0;
};

struct Part {
    std::string name, region;
    double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, alpha = 0, anchorX = 0.5, anchorY = 0.5;
};

struct Key {
    double time;
    std::vector<double> value;
    std::string curve = "linear";
    std::string region;
};

struct Timeline {
    std::string part, channel;
    std::vector<Key> keys;
};

struct Animation {
    std::string name;
    double duration;
    std::vector<Timeline> timelines;
};

struct Skeleton {
    std::string name;
    std::vector<Region> regions;
    std::vector<Part> parts;
    std::vector<Animation> animations;
};

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", std::fabs(v) < 1e-9 ? 0.0 : v);
    return buf;
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// Shelf packing into a page of fixed width; returns the page height (a multiple of 64).
int pack(std::vector<Region>& regions, int pageW) {
    int x = 2, y = 2, shelf = 0;
    for (Region& r : regions) {
        if (x + r.w + 2 > pageW) {
            x = 2;
            y += shelf + 4;
            shelf = 0;
        }
        r.x = x;
        r.y = y;
        x += r.w + 4;
        shelf = std::max(shelf, r.h);
    }
    int h = y + shelf + 2;
    return (h + 63) / 64 * 64;
}

std::string atlasText(const Skeleton& s, int pageW, int pageH) {
    std::ostringstream o;
    o << "# " << s.name << " skeleton atlas: one page, regions in pixels from its top-left corner\n";
    o << "page " << s.name << ".webp " << pageW << " " << pageH << "\n";
    for (const Region& r : s.regions)
        o << "region " << r.name << " " << r.x << " " << r.y << " " << r.w << " " << r.h << "\n";
    return o.str();
}

std::string skeletonJson(const Skeleton& s) {
    std::ostringstream o;
    o << "{\"format\":\"bw-skeleton\",\"version\":1,\"atlas\":" << quoted(s.name + ".atlas") << ",\n\"parts\":[\n";
    for (size_t i = 0; i < s.parts.size(); ++i) {
        const Part& p = s.parts[i];
        o << " {\"name\":" << quoted(p.name) << ",\"region\":" << quoted(p.region) << ",\"x\":" << num(p.x)
          << ",\"y\":" << num(p.y) << ",\"rotation\":" << num(p.rotation) << ",\"scaleX\":" << num(p.scaleX)
          << ",\"scaleY\":" << num(p.scaleY) << ",\"alpha\":" << num(p.alpha) << ",\"anchorX\":" << num(p.anchorX)
          << ",\"anchorY\":" << num(p.anchorY) << "}" << (i + 1 < s.parts.size() ? ",\n" : "\n");
    }
    o << "],\n\"animations\":[\n";
    for (size_t a = 0; a < s.animations.size(); ++a) {
        const Animation& an = s.animations[a];
        o << " {\"name\":" << quoted(an.name) << ",\"duration\":" << num(an.duration) << ",\"timelines\":[\n";
        for (size_t t = 0; t < an.timelines.size(); ++t) {
            const Timeline& tl = an.timelines[t];
            o << "  {\"part\":" << quoted(tl.part) << ",\"channel\":" << quoted(tl.channel) << ",\"keys\":[";
            for (size_t k = 0; k < tl.keys.size(); ++k) {
                const Key& key = tl.keys[k];
                o << "{\"time\":" << num(key.time);
                if (tl.channel == "region") {
                    o << ",\"region\":" << quoted(key.region);
                } else {
                    o << ",\"value\":[";
                    for (size_t v = 0; v < key.value.size(); ++v) o << (v ? "," : "") << num(key.value[v]);
                    o << "]";
                }
                if (key.curve != "linear") o << ",\"curve\":" << quoted(key.curve);
                o << "}" << (k + 1 < tl.keys.size() ? "," : "");
            }
            o << "]}" << (t + 1 < an.timelines.size() ? ",\n" : "\n");
        }
        o << " ]}" << (a + 1 < s.animations.size() ? ",\n" : "\n");
    }
    o << "]}\n";
    return o.str();
}

// Small builders for timelines.
Timeline tl(const std::string& part, const std::string& channel, std::vector<Key> keys) {
    return {part, channel, std::move(keys)};
}
Key k(double t, std::vector<double> v, const char* curve = "linear") { return {t, std::move(v), curve, ""}; }
Timeline regions(const std::string& part, const std::vector<std::pair<double, std::string>>& keys) {
    Timeline t{part, "region", {}};
    for (const auto& [time, name] : keys) t.keys.push_back({time, {}, "step", name});
    return t;
}

Part part(const std::string& name, const std::string& region, double x = 0, double y = 0) {
    Part p;
    p.name = name;
    p.region = region;
    p.x = x;
    p.y = y;
    return p;
}

// Deterministic pseudo-random numbers so every build writes the same files.
struct Lcg {
    uint32_t s;
    double next() {
        s = s * 1664525u + 1013904223u;
        return (s >> 8) / 16777216.0;
    }
};

void sparkleShape(cairo_t* cr, double x, double y, double r) {
    cairo_move_to(cr, x, y - r);
    cairo_curve_to(cr, x + r * 0.12, y - r * 0.12, x + r * 0.12, y - r * 0.12, x + r, y);
    cairo_curve_to(cr, x + r * 0.12, y + r * 0.12, x + r * 0.12, y + r * 0.12, x, y + r);
    cairo_curve_to(cr, x - r * 0.12, y + r * 0.12, x - r * 0.12, y + r * 0.12, x - r, y);
    cairo_curve_to(cr, x - r * 0.12, y - r * 0.12, x - r * 0.12, y - r * 0.12, x, y - r);
}

// A glow that is clear in the middle, so what it surrounds (a pin, a button) stays visible.
void ringGlow(cairo_t* cr, double cx, double cy, double r, const Rgba& c, double inner, double peak) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0);
    cairo_pattern_add_color_stop_rgba(g, inner, c.r, c.g, c.b, 0);
    cairo_pattern_add_color_stop_rgba(g, peak, c.r, c.g, c.b, c.a);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void rays(cairo_t* cr, double c, double r, int count, const Rgba& col) {
    for (int i = 0; i < count; ++i) {
        double a0 = i * 2 * M_PI / count, a1 = a0 + M_PI / count;
        cairo_move_to(cr, c, c);
        cairo_arc(cr, c, c, r, a0, a1);
        cairo_close_path(cr);
    }
    cairo_pattern_t* g = cairo_pattern_create_radial(c, c, 0, c, c, r);
    cairo_pattern_add_color_stop_rgba(g, 0, col.r, col.g, col.b, col.a);
    cairo_pattern_add_color_stop_rgba(g, 1, col.r, col.g, col.b, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

const Rgba kConfetti[] = {hex(0xEE8466), hex(0xF3B443), hex(0x5FA9DF), hex(0x5DB872), hex(0x8A78D8), hex(0xE0708E)};

Skeleton brindlewick() {
    Skeleton s;
    s.name = "brindlewick";
    s.regions = {
        {"pin_ring", 120, 120,
         [](cairo_t* cr) {
             ringGlow(cr, 60, 60, 58, hex(0xFFE08A, 0.7), 0.55, 0.76);
             cairo_arc(cr, 60, 60, 44, 0, 2 * M_PI);
             setColor(cr, hex(0xFFD34D));
             cairo_set_line_width(cr, 6);
             cairo_stroke(cr);
             cairo_arc(cr, 60, 60, 44, 0, 2 * M_PI);
             cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
             cairo_set_line_width(cr, 2);
             cairo_stroke(cr);
         }},
        {"halo", 140, 140, [](cairo_t* cr) { ringGlow(cr, 70, 70, 68, hex(0xFFF3C4, 0.8), 0.38, 0.6); }},
        {"burst", 160, 160,
         [](cairo_t* cr) {
             for (int i = 0; i < 12; ++i) {
                 double a = i * M_PI / 6;
                 cairo_arc(cr, 80 + 66 * std::cos(a), 80 + 66 * std::sin(a), i % 2 ? 5 : 8, 0, 2 * M_PI);
                 setColor(cr, i % 2 ? hex(0xFFFFFF) : hex(0xFFD34D));
                 cairo_fill(cr);
             }
         }},
        {"spark", 36, 36,
         [](cairo_t* cr) {
             sparkleShape(cr, 18, 18, 17);
             setColor(cr, hex(0xFFF6D5));
             cairo_fill(cr);
         }},
        {"star", 52, 52,
         [](cairo_t* cr) { iconOutlined(cr, Icon::Star, 26, 26, 48, hex(0xFFD34D), hex(0xB9781E), 2); }},
        {"coin", 56, 56, [](cairo_t* cr) { coin(cr, 28, 27, 25); }},
        {"rays", 360, 360, [](cairo_t* cr) { rays(cr, 180, 180, 16, hex(0xFFE9A8, 0.8)); }},
        {"gift", 200, 170,
         [](cairo_t* cr) {
             button(cr, 10, 10, 180, 156, 18, pal::coral);
             cairo_rectangle(cr, 84, 10, 32, 150);
             setColor(cr, pal::gold);
             cairo_fill(cr);
             cairo_rectangle(cr, 90, 10, 6, 150);
             cairo_set_source_rgba(cr, 1, 1, 1, 0.4);
             cairo_fill(cr);
         }},
        {"gift_lid", 230, 90,
         [](cairo_t* cr) {
             // Bow loops, then the lid.
             for (int side = -1; side <= 1; side += 2) {
                 cairo_save(cr);
                 cairo_translate(cr, 115 + side * 30, 30);
                 cairo_scale(cr, 1.4, 1);
                 cairo_arc(cr, 0, 0, 20, 0, 2 * M_PI);
                 cairo_restore(cr);
                 setColor(cr, darker(pal::gold, 0.1));
                 cairo_fill(cr);
             }
             cairo_arc(cr, 115, 36, 13, 0, 2 * M_PI);
             setColor(cr, pal::gold);
             cairo_fill(cr);
             button(cr, 4, 40, 222, 48, 14, lighter(pal::coral, 0.1));
             cairo_rectangle(cr, 99, 42, 32, 40);
             setColor(cr, pal::gold);
             cairo_fill(cr);
         }},
        {"medal", 240, 240,
         [](cairo_t* cr) {
             // A laurel ring of leaves around a teal disc with a check.
             for (int i = 0; i < 18; ++i) {
                 if (i == 4 || i == 5) continue;  // the gap at the bottom
                 double a = M_PI / 2 + (i - 4.5) * (2 * M_PI / 18);
                 cairo_save(cr);
                 cairo_translate(cr, 120 + 104 * std::cos(a), 120 + 104 * std::sin(a));
                 cairo_rotate(cr, a + M_PI / 2);
                 cairo_scale(cr, 0.5, 1);
                 cairo_arc(cr, 0, 0, 16, 0, 2 * M_PI);
                 cairo_restore(cr);
                 setColor(cr, i % 2 ? hex(0x7DC383) : hex(0x5DB872));
                 cairo_fill(cr);
             }
             roundButton(cr, 120, 118, 84, pal::teal);
             cairo_arc(cr, 120, 116, 66, 0, 2 * M_PI);
             setColor(cr, hex(0xFFF1C1));
             cairo_set_line_width(cr, 5);
             cairo_stroke(cr);
             iconOutlined(cr, Icon::Check, 120, 116, 96, pal::white, hex(0x1E5560), 3);
         }},
        {"next_face", 150, 110, [](cairo_t* cr) { iconButton(cr, 4, 2, 142, 106, pal::green, Icon::Next); }},
        {"glint", 36, 110,
         [](cairo_t* cr) {
             cairo_move_to(cr, 14, 0);
             cairo_line_to(cr, 36, 0);
             cairo_line_to(cr, 22, 110);
             cairo_line_to(cr, 0, 110);
             cairo_close_path(cr);
             cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
             cairo_fill(cr);
         }},
        {"glow_ring", 440, 150,
         [](cairo_t* cr) {
             // A bright rim with a clear middle, so the button under it stays readable.
             for (int i = 0; i < 10; ++i) {
                 roundRect(cr, 8 + i * 1.6, 8 + i * 1.6, 424 - i * 3.2, 134 - i * 3.2, 46 - i);
                 cairo_set_source_rgba(cr, 1, 0.93, 0.55, 0.05 + (i < 5 ? i * 0.03 : (10 - i) * 0.03));
                 cairo_set_line_width(cr, 3);
                 cairo_stroke(cr);
             }
         }},
        {"banner", 540, 150,
         [](cairo_t* cr) {
             for (int side = 0; side < 2; ++side) {
                 double x0 = side == 0 ? 0 : 540, dir = side == 0 ? 1 : -1;
                 cairo_move_to(cr, x0, 40);
                 cairo_line_to(cr, x0 + dir * 90, 40);
                 cairo_line_to(cr, x0 + dir * 90, 140);
                 cairo_line_to(cr, x0, 140);
                 cairo_line_to(cr, x0 + dir * 28, 90);
                 cairo_close_path(cr);
                 setColor(cr, darker(pal::teal, 0.3));
                 cairo_fill(cr);
             }
             softShadow(cr, 60, 14, 420, 110, 18, 5, 0.3);
             roundRect(cr, 60, 14, 420, 110, 18);
             fillVertical(cr, 14, 110, lighter(pal::teal, 0.2), pal::teal);
             // Two pins joined by a finished line, an arrow to the next board and the plate the next
             // round's number is shown on (the picture's x 400, 130 right of the middle).
             cairo_move_to(cr, 110, 69);
             cairo_line_to(cr, 230, 69);
             setColor(cr, hex(0x1B2733));
             cairo_set_line_width(cr, 20);
             cairo_stroke(cr);
             cairo_move_to(cr, 110, 69);
             cairo_line_to(cr, 230, 69);
             setColor(cr, hex(kPassedRgb));
             cairo_set_line_width(cr, 10);
             cairo_stroke(cr);
             for (double x : {110.0, 230.0}) {
                 cairo_arc(cr, x, 69, 20, 0, 2 * M_PI);
                 setColor(cr, hex(0x1B2733));
                 cairo_fill(cr);
                 cairo_arc(cr, x, 68, 16, 0, 2 * M_PI);
                 setColor(cr, pal::white);
                 cairo_fill(cr);
                 cairo_arc(cr, x, 69, 8, 0, 2 * M_PI);
                 setColor(cr, pal::gold);
                 cairo_fill(cr);
             }
             iconOutlined(cr, Icon::Next, 300, 69, 60, pal::white, darker(pal::teal, 0.45), 3);
             cairo_arc(cr, 400, 69, 40, 0, 2 * M_PI);
             setColor(cr, darker(pal::teal, 0.35));
             cairo_fill(cr);
             cairo_arc(cr, 400, 69, 34, 0, 2 * M_PI);
             setColor(cr, lighter(pal::teal, 0.1));
             cairo_fill(cr);
         }},
    };
    for (int i = 0; i < 6; ++i) {
        Rgba c = kConfetti[i];
        s.regions.push_back({"paper" + std::to_string(i), 18, 28, [c](cairo_t* cr) {
                                 roundRect(cr, 1, 1, 16, 26, 4);
                                 setColor(cr, c);
                                 cairo_fill(cr);
                                 cairo_rectangle(cr, 3, 4, 4, 20);
                                 cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
                                 cairo_fill(cr);
                             }});
    }

    // Parts, hidden in the setup pose: each animation shows its own.
    auto add = [&](Part p) { s.parts.push_back(std::move(p)); };
    add(part("pin_halo", "halo"));
    add(part("pin_ring", "pin_ring"));
    add(part("clear_burst", "burst"));
    add(part("clear_ring", "pin_ring"));
    for (int i = 0; i < 4; ++i) add(part("clear_spark" + std::to_string(i), "spark"));
    add(part("gift_rays", "rays"));
    add(part("gift_coin0", "coin"));
    add(part("gift_coin1", "coin"));
    add(part("gift_coin2", "coin"));
    add(part("gift_box", "gift"));
    add(part("gift_lid", "gift_lid"));
    add(part("gift_spark0", "spark"));
    add(part("gift_spark1", "spark"));
    add(part("clear_rays", "rays"));
    add(part("medal", "medal"));
    for (int i = 0; i < 5; ++i) add(part("medal_star" + std::to_string(i), "star"));
    add(part("next_face", "next_face"));
    add(part("next_glint", "glint"));
    add(part("reward_glow", "glow_ring"));
    add(part("reward_spark0", "spark"));
    add(part("reward_spark1", "spark"));
    add(part("round_banner", "banner"));
    add(part("round_spark0", "spark"));
    add(part("round_spark1", "spark"));
    const int kPapers = 40;
    for (int i = 0; i < kPapers; ++i) add(part("paper" + std::to_string(i), "paper" + std::to_string(i % 6)));

    // 7.pin: a ring breathing around the chosen pin (loops).
    s.animations.push_back(
        {"7.pin",
         1.2,
         {
             tl("pin_halo", "alpha", {k(0, {0.55}, "smooth"), k(0.6, {0.25}, "smooth"), k(1.2, {0.55})}),
             tl("pin_halo", "scale", {k(0, {0.8, 0.8}, "smooth"), k(0.6, {1.0, 1.0}, "smooth"), k(1.2, {0.8, 0.8})}),
             tl("pin_ring", "alpha", {k(0, {1.0}, "smooth"), k(0.6, {0.6}, "smooth"), k(1.2, {1.0})}),
             tl("pin_ring", "scale",
                {k(0, {0.78, 0.78}, "smooth"), k(0.6, {0.92, 0.92}, "smooth"), k(1.2, {0.78, 0.78})}),
         }});

    // 2.ingame_clear: a ring and a burst of dots leave the pin and fade (once).
    {
        Animation a{"2.ingame_clear",
                    0.8,
                    {
                        tl("clear_ring", "alpha", {k(0, {1.0}), k(0.8, {0.0})}),
                        tl("clear_ring", "scale", {k(0, {0.5, 0.5}, "out"), k(0.8, {1.5, 1.5})}),
                        tl("clear_burst", "alpha", {k(0, {0.0}), k(0.1, {1.0}), k(0.8, {0.0})}),
                        tl("clear_burst", "scale", {k(0, {0.4, 0.4}, "out"), k(0.8, {1.3, 1.3})}),
                        tl("clear_burst", "rotate", {k(0, {0}), k(0.8, {40})}),
                    }};
        for (int i = 0; i < 4; ++i) {
            double ang = M_PI / 4 + i * M_PI / 2;
            std::string p = "clear_spark" + std::to_string(i);
            a.timelines.push_back(
                tl(p, "translate", {k(0, {0, 0}, "out"), k(0.7, {70 * std::cos(ang), 70 * std::sin(ang)})}));
            a.timelines.push_back(tl(p, "alpha", {k(0, {1.0}), k(0.5, {1.0}), k(0.7, {0.0})}));
            a.timelines.push_back(tl(p, "rotate", {k(0, {0}), k(0.7, {90})}));
        }
        s.animations.push_back(a);
    }

    // 1.everyday: the gift hops, its lid lifts, coins rise out of it (loops, 2 s).
    {
        Animation a{"1.everyday",
                    2.0,
                    {
                        tl("gift_rays", "alpha", {k(0, {0.9})}),
                        tl("gift_rays", "rotate", {k(0, {0}), k(2.0, {22.5})}),
                        tl("gift_box", "alpha", {k(0, {1})}),
                        tl("gift_box", "translate",
                           {k(0, {0, -40}, "out"), k(0.25, {0, -22}, "in"), k(0.5, {0, -40}), k(2.0, {0, -40})}),
                        tl("gift_box", "scale",
                           {k(0, {1.06, 0.94}, "out"), k(0.25, {0.98, 1.03}, "in"), k(0.5, {1.06, 0.94}, "smooth"),
                            k(0.7, {1, 1}), k(2.0, {1, 1})}),
                        tl("gift_lid", "alpha", {k(0, {1})}),
                        tl("gift_lid", "translate",
                           {k(0, {0, 70}, "out"), k(0.25, {0, 104}, "in"), k(0.5, {0, 76}, "smooth"), k(0.7, {0, 70}),
                            k(2.0, {0, 70})}),
                        tl("gift_lid", "rotate", {k(0, {0}), k(0.25, {-8}, "smooth"), k(0.5, {0}), k(2.0, {0})}),
                    }};
        for (int i = 0; i < 3; ++i) {
            std::string p = "gift_coin" + std::to_string(i);
            double t0 = 0.3 + i * 0.35, dx = (i - 1) * 60.0;
            a.timelines.push_back(tl(p, "translate", {k(0, {0, 20}), k(t0, {0, 20}, "out"), k(t0 + 0.8, {dx, 150})}));
            a.timelines.push_back(
                tl(p, "alpha", {k(0, {0}), k(t0, {0}), k(t0 + 0.1, {1}), k(t0 + 0.6, {1}), k(t0 + 0.8, {0})}));
            a.timelines.push_back(tl(p, "scale", {k(0, {0.6, 0.6}), k(t0, {0.6, 0.6}), k(t0 + 0.8, {1, 1})}));
        }
        double sp[2][2] = {{-130, 90}, {130, 40}};
        for (int i = 0; i < 2; ++i) {
            std::string p = "gift_spark" + std::to_string(i);
            double t0 = i * 1.0;
            a.timelines.push_back(tl(p, "translate", {k(0, {sp[i][0], sp[i][1]})}));
            a.timelines.push_back(tl(
                p, "alpha",
                {k(0, {i ? 0.0 : 1.0}), k(t0 + 0.001, {0}, "smooth"), k(t0 + 0.5, {1}, "smooth"), k(t0 + 1.0, {0})}));
            a.timelines.push_back(tl(p, "scale",
                                     {k(0, {0.5, 0.5}), k(t0 + 0.001, {0.4, 0.4}, "smooth"),
                                      k(t0 + 0.5, {1.1, 1.1}, "smooth"), k(t0 + 1.0, {0.4, 0.4})}));
        }
        s.animations.push_back(a);
    }

    // 4.result_colorpaper: confetti over the whole screen, gone by the last frame (once).
    {
        Animation a{"4.result_colorpaper", 2.0, {}};
        Lcg rng{12345};
        for (int i = 0; i < kPapers; ++i) {
            std::string p = "paper" + std::to_string(i);
            double x0 = -340 + rng.next() * 680, t0 = rng.next() * 0.4, fall = 1.3 + rng.next() * 0.3;
            double sway = 30 + rng.next() * 50, spin = (rng.next() < 0.5 ? -1 : 1) * (360 + rng.next() * 540);
            double y0 = 680 + rng.next() * 80, y1 = -700;
            a.timelines.push_back(
                tl(p, "translate",
                   {k(0, {x0, y0}), k(t0, {x0, y0}, "smooth"), k(t0 + fall * 0.5, {x0 + sway, (y0 + y1) / 2}, "smooth"),
                    k(t0 + fall, {x0 - sway * 0.4, y1})}));
            a.timelines.push_back(tl(p, "rotate", {k(0, {0}), k(t0, {0}), k(t0 + fall, {spin})}));
            a.timelines.push_back(tl(p, "scale",
                                     {k(0, {1, 1}), k(t0, {1, 1}, "smooth"), k(t0 + fall * 0.3, {0.3, 1}, "smooth"),
                                      k(t0 + fall * 0.6, {1, 1}, "smooth"), k(t0 + fall, {0.4, 1})}));
            a.timelines.push_back(tl(p, "alpha", {k(0, {1}), k(t0 + fall * 0.8, {1}), k(t0 + fall, {0})}));
        }
        s.animations.push_back(a);
    }

    // 3.result_clear: rays open behind a medal that pops in, stars around it (once; holds).
    {
        Animation a{"3.result_clear",
                    1.2,
                    {
                        tl("clear_rays", "alpha", {k(0, {0}), k(0.3, {0}, "smooth"), k(0.8, {0.7})}),
                        tl("clear_rays", "scale", {k(0, {0.4, 0.4}), k(0.3, {0.4, 0.4}, "out"), k(0.9, {1, 1})}),
                        tl("clear_rays", "rotate", {k(0, {0}), k(1.2, {30})}),
                        tl("medal", "alpha", {k(0, {0}), k(0.15, {1})}),
                        tl("medal", "scale", {k(0, {0.1, 0.1}, "out"), k(0.4, {1.18, 1.18}, "smooth"), k(0.6, {1, 1})}),
                        tl("medal", "rotate", {k(0, {-20}, "out"), k(0.4, {4}, "smooth"), k(0.6, {0})}),
                    }};
        for (int i = 0; i < 5; ++i) {
            std::string p = "medal_star" + std::to_string(i);
            double ang = M_PI / 2 + (i - 2) * 0.55, r = 150, t0 = 0.45 + i * 0.08;
            double x = r * std::cos(ang), y = r * std::sin(ang) * 0.8 + 10;
            a.timelines.push_back(tl(p, "translate", {k(0, {x, y})}));
            a.timelines.push_back(tl(p, "alpha", {k(0, {0}), k(t0, {0}), k(t0 + 0.1, {1})}));
            a.timelines.push_back(
                tl(p, "scale",
                   {k(0, {0, 0}), k(t0, {0, 0}, "out"), k(t0 + 0.2, {1.3, 1.3}, "smooth"), k(t0 + 0.35, {1, 1})}));
        }
        s.animations.push_back(a);
    }

    // 5.result_next: the next button breathing with a glint crossing it (loops).
    s.animations.push_back(
        {"5.result_next",
         1.2,
         {
             tl("next_face", "alpha", {k(0, {1})}),
             tl("next_face", "translate", {k(0, {0, 5})}),
             tl("next_face", "scale", {k(0, {1, 1}, "smooth"), k(0.6, {1.08, 1.08}, "smooth"), k(1.2, {1, 1})}),
             tl("next_glint", "translate", {k(0, {-50, 6}), k(0.2, {-50, 6}), k(0.7, {50, 6}), k(1.2, {50, 6})}),
             tl("next_glint", "alpha",
                {k(0, {0}), k(0.2, {0}), k(0.35, {0.8}), k(0.55, {0.8}), k(0.7, {0}), k(1.2, {0})}),
         }});

    // 6.reward_result: a soft rim of light around the reward button, two twinkles (loops).
    s.animations.push_back(
        {"6.reward_result",
         1.6,
         {
             tl("reward_glow", "translate", {k(0, {12, -23})}),
             tl("reward_glow", "alpha", {k(0, {0.4}, "smooth"), k(0.8, {1.0}, "smooth"), k(1.6, {0.4})}),
             tl("reward_glow", "scale",
                {k(0, {0.98, 0.98}, "smooth"), k(0.8, {1.04, 1.06}, "smooth"), k(1.6, {0.98, 0.98})}),
             tl("reward_spark0", "translate", {k(0, {-180, 20})}),
             tl("reward_spark0", "alpha", {k(0, {0}, "smooth"), k(0.4, {1}, "smooth"), k(0.8, {0}), k(1.6, {0})}),
             tl("reward_spark0", "scale", {k(0, {0.3, 0.3}, "smooth"), k(0.4, {1, 1}, "smooth"), k(0.8, {0.3, 0.3})}),
             tl("reward_spark1", "translate", {k(0, {200, -60})}),
             tl("reward_spark1", "alpha", {k(0, {0}), k(0.8, {0}, "smooth"), k(1.2, {1}, "smooth"), k(1.6, {0})}),
             tl("reward_spark1", "scale",
                {k(0, {0.3, 0.3}), k(0.8, {0.3, 0.3}, "smooth"), k(1.2, {1, 1}, "smooth"), k(1.6, {0.3, 0.3})}),
         }});

    // 8.round: the next-board banner pops in, rests and fades before the next round (once).
    s.animations.push_back(
        {"8.round",
         1.4,
         {
             tl("round_banner", "alpha", {k(0, {0}), k(0.12, {1}), k(1.1, {1}), k(1.4, {0})}),
             tl("round_banner", "scale",
                {k(0, {0.3, 0.3}, "out"), k(0.3, {1.1, 1.1}, "smooth"), k(0.45, {1, 1}), k(1.1, {1, 1}),
                 k(1.4, {1.1, 1.1})}),
             // A pair of glints on the card's opposite corners, together, so neither stands alone.
             tl("round_spark0", "translate", {k(0, {-205, 55})}),
             tl("round_spark0", "alpha", {k(0, {0}), k(0.3, {0}, "smooth"), k(0.6, {1}, "smooth"), k(1.0, {0})}),
             tl("round_spark0", "rotate", {k(0, {0}), k(1.0, {90})}),
             tl("round_spark1", "translate", {k(0, {205, -45})}),
             tl("round_spark1", "alpha", {k(0, {0}), k(0.3, {0}, "smooth"), k(0.6, {1}, "smooth"), k(1.0, {0})}),
             tl("round_spark1", "rotate", {k(0, {0}), k(1.0, {-90})}),
         }});
    return s;
}

// The tutorial demonstrates on a small board drawn with the real line colours.
constexpr int kTutStrip = 320;
constexpr double kTutGroove = 40, kTutOverlay = 18;

struct Seg {
    double ax, ay, bx, by;
    double length() const { return std::hypot(bx - ax, by - ay); }
    // Clockwise-positive rotation that turns +x toward b.
    double angle() const { return -std::atan2(by - ay, bx - ax) * 180 / M_PI; }
};

void stripRegion(cairo_t* cr, int w, double h, const Rgba& c, bool groove) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    Rgba top = groove ? hex(0x4B5B70) : lighter(c, 0.18), mid = groove ? hex(0x2A3848) : c,
         bottom = groove ? hex(0x1A2430) : darker(c, 0.18);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.5, mid.r, mid.g, mid.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, 1);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_rectangle(cr, 0, h * 0.22, w, std::max(2.0, h * 0.12));
    cairo_set_source_rgba(cr, 1, 1, 1, groove ? 0.1 : 0.35);
    cairo_fill(cr);
}

// Adds the groove, overlay, trail, icon and arrow parts of one demonstration line.
void lineParts(Skeleton& s, const std::string& id, const Seg& g) {
    double sx = g.length() / kTutStrip;
    Part groove = part(id + "_groove", "t_groove", g.ax, g.ay);
    groove.anchorX = 0;
    groove.rotation = g.angle();
    groove.scaleX = sx;
    s.parts.push_back(groove);
    for (const char* layer : {"_overlay", "_trail"}) {
        Part p = part(id + layer, "t_ov2", g.ax, g.ay);
        p.anchorX = 0;
        p.rotation = g.angle();
        p.scaleX = sx;
        s.parts.push_back(p);
    }
}

std::vector<double> lerp(const Seg& g, double t) { return {g.ax + (g.bx - g.ax) * t, g.ay + (g.by - g.ay) * t}; }

// Shows a line's static look during the whole animation.
void showLine(Animation& a, const std::string& id, const Seg& g, const char* overlay) {
    double sx = g.length() / kTutStrip;
    a.timelines.push_back(tl(id + "_groove", "alpha", {k(0, {1})}));
    a.timelines.push_back(tl(id + "_groove", "scale", {k(0, {sx, 1})}));
    if (overlay) {
        a.timelines.push_back(tl(id + "_overlay", "alpha", {k(0, {1})}));
        a.timelines.push_back(regions(id + "_overlay", {{0, overlay}}));
    }
}

// Passes over one line: in each, from t0 to t1, a trail of the next colour grows from the pass's
// start pin toward the finger; then the line's overlay takes that colour (keyed by the caller).
struct Pass {
    Seg d;  // oriented the way the pass goes
    double t0, t1;
    std::string colour;
};

void trail(Animation& a, const std::string& id, const std::vector<Pass>& passes) {
    Timeline tr{id + "_trail", "translate", {}}, ro{id + "_trail", "rotate", {}}, sc{id + "_trail", "scale", {}},
        al{id + "_trail", "alpha", {k(0, {0})}}, rg{id + "_trail", "region", {}};
    for (const Pass& p : passes) {
        double sx = p.d.length() / kTutStrip;
        double at = tr.keys.empty() ? 0 : p.t0;
        tr.keys.push_back(k(at, {p.d.ax, p.d.ay}, "step"));
        ro.keys.push_back(k(at, {p.d.angle()}, "step"));
        rg.keys.push_back({at, {}, "step", p.colour});
        sc.keys.push_back(k(sc.keys.empty() ? 0 : p.t0 - 0.001, {0, 1}));
        sc.keys.push_back(k(p.t0, {0, 1}, "smooth"));
        sc.keys.push_back(k(p.t1, {sx, 1}));
        al.keys.push_back(k(p.t0, {1}, "step"));
        al.keys.push_back(k(p.t1 + 0.02, {0}, "step"));
    }
    for (Timeline* t : {&tr, &ro, &sc, &al, &rg}) a.timelines.push_back(*t);
}

// The finger's path: rests on `from`, then slides along every pass in turn.
std::vector<Key> fingerPath(const Seg& from, const std::vector<Pass>& passes) {
    std::vector<Key> f = {k(0, lerp(from, 0))};
    for (const Pass& p : passes) {
        f.push_back(k(p.t0, lerp(p.d, 0), "smooth"));
        f.push_back(k(p.t1, lerp(p.d, 1)));
    }
    return f;
}

Seg reversed(const Seg& g) { return {g.bx, g.by, g.ax, g.ay}; }

Skeleton tutorial() {
    Skeleton s;
    s.name = "tutorial";
    const auto& cols = lineColours();
    s.regions = {
        {"t_panel", 640, 660,
         [](cairo_t* cr) {
             panel(cr, 0, 0, 640, 660, 40, creamPanel());
             // The demonstration's board, above the text area.
             roundRect(cr, 30, 30, 580, 410, 28);
             fillVertical(cr, 30, 410, hex(0xD9EEF0), hex(0xEFF2E8));
             for (int y = 50; y < 440; y += 40)
                 for (int x = 50; x < 610; x += 40) {
                     cairo_arc(cr, x, y, 1.8, 0, 2 * M_PI);
                     cairo_set_source_rgba(cr, 0.2, 0.42, 0.48, 0.15);
                     cairo_fill(cr);
                 }
         }},
        {"t_groove", kTutStrip, static_cast<int>(kTutGroove),
         [](cairo_t* cr) { stripRegion(cr, kTutStrip, kTutGroove, {}, true); }},
        {"t_pin", 52, 52,
         [](cairo_t* cr) {
             cairo_arc(cr, 26, 26, 22, 0, 2 * M_PI);
             setColor(cr, hex(0x1B2733));
             cairo_fill(cr);
             cairo_arc(cr, 26, 25, 19, 0, 2 * M_PI);
             fillVertical(cr, 6, 40, hex(0xFFFFFF), hex(0xDCE6EC));
             cairo_arc(cr, 26, 26, 10, 0, 2 * M_PI);
             setColor(cr, pal::teal);
             cairo_fill(cr);
         }},
        {"t_ring", 90, 90,
         [](cairo_t* cr) {
             ringGlow(cr, 45, 45, 44, hex(0xFFE08A, 0.7), 0.5, 0.75);
             cairo_arc(cr, 45, 45, 33, 0, 2 * M_PI);
             setColor(cr, hex(0xFFD34D));
             cairo_set_line_width(cr, 5);
             cairo_stroke(cr);
         }},
        {"t_arrow", 54, 40,
         [](cairo_t* cr) {
             cairo_move_to(cr, 6, 8);
             cairo_line_to(cr, 24, 8);
             cairo_line_to(cr, 48, 20);
             cairo_line_to(cr, 24, 32);
             cairo_line_to(cr, 6, 32);
             cairo_line_to(cr, 24, 20);
             cairo_close_path(cr);
             cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
             cairo_set_line_width(cr, 5);
             setColor(cr, hex(0x1B2733));
             cairo_stroke_preserve(cr);
             setColor(cr, pal::white);
             cairo_fill(cr);
         }},
        {"t_finger", 70, 96,
         [](cairo_t* cr) {
             // A pointing hand: the fingertip is at (20, 6).
             auto shape = [&] {
                 roundRect(cr, 8, 4, 24, 56, 12);
                 roundRect(cr, 14, 40, 50, 52, 20);
             };
             cairo_save(cr);
             cairo_translate(cr, 2, 3);
             shape();
             cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
             cairo_fill(cr);
             cairo_restore(cr);
             shape();
             setColor(cr, hex(0x1B2733));
             cairo_set_line_width(cr, 6);
             cairo_stroke_preserve(cr);
             setColor(cr, hex(0xFFF6EC));
             cairo_fill(cr);
         }},
        {"t_no", 64, 64,
         [](cairo_t* cr) {
             cairo_arc(cr, 32, 32, 27, 0, 2 * M_PI);
             setColor(cr, hex(0xD9534F));
             cairo_set_line_width(cr, 8);
             cairo_stroke(cr);
             cairo_move_to(cr, 13, 13);
             cairo_line_to(cr, 51, 51);
             cairo_stroke(cr);
         }},
    };
    for (const LineColour& c : cols) {
        std::string suffix = c.numeral == 0 ? "fin" : std::to_string(c.numeral);
        Rgba rgb = hex(c.numeral == 0 ? kPassedRgb : c.rgb);
        s.regions.push_back({"t_ov" + suffix, kTutStrip, static_cast<int>(kTutOverlay),
                             [rgb](cairo_t* cr) { stripRegion(cr, kTutStrip, kTutOverlay, rgb, false); }});
        if (c.numeral > 0) {
            LineColour copy = c;
            s.regions.push_back({"t_icon" + suffix, 46, 46, [copy](cairo_t* cr) {
                                     cairo_arc(cr, 23, 23, 21, 0, 2 * M_PI);
                                     setColor(cr, hex(0x1B2733));
                                     cairo_fill(cr);
                                     cairo_arc(cr, 23, 23, 18.5, 0, 2 * M_PI);
                                     setColor(cr, pal::white);
                                     cairo_fill(cr);
                                     cairo_arc(cr, 23, 23, 15, 0, 2 * M_PI);
                                     setColor(cr, hex(copy.rgb));
                                     cairo_fill(cr);
                                     TextStyle t;
                                     t.size = 28;
                                     t.color = copy.darkNumeral ? hex(0x1B2733) : pal::white;
                                     t.outline = copy.darkNumeral ? pal::white : hex(0x1B2733);
                                     t.outlineWidth = 2;
                                     text(cr, std::to_string(copy.numeral), 23, 23, 36, 36, t);
                                 }});
        }
    }

    const Seg ab{-150, 80, 150, 80};
    const Seg tAB{-160, -40, 160, -40}, tBC{160, -40, 0, 230}, tCA{0, 230, -160, -40};

    s.parts.push_back(part("panel", "t_panel", 0, 0));
    lineParts(s, "l1", ab);
    lineParts(s, "l2", ab);
    lineParts(s, "ab", tAB);
    lineParts(s, "bc", tBC);
    lineParts(s, "ca", tCA);
    for (const char* id : {"l1", "l2", "ab"}) {
        s.parts.push_back(part(std::string(id) + "_arrow", "t_arrow"));
        s.parts.push_back(part(std::string(id) + "_icon", "t_icon2"));
    }
    for (int i = 0; i < 3; ++i) s.parts.push_back(part("pin" + std::to_string(i), "t_pin"));
    s.parts.push_back(part("ring", "t_ring"));
    s.parts.push_back(part("no", "t_no"));
    Part finger = part("finger", "t_finger");
    finger.anchorX = 20.0 / 70;
    finger.anchorY = 1 - 6.0 / 96;
    s.parts.push_back(finger);

    auto pins = [](Animation& a, std::initializer_list<std::pair<double, double>> at) {
        int i = 0;
        for (auto [x, y] : at) {
            std::string p = "pin" + std::to_string(i++);
            a.timelines.push_back(tl(p, "translate", {k(0, {x, y})}));
            a.timelines.push_back(tl(p, "alpha", {k(0, {1})}));
        }
    };
    auto base = [](Animation& a) { a.timelines.push_back(tl("panel", "alpha", {k(0, {1})})); };
    auto ringFollows = [](Animation& a, std::vector<Key> keys, double until) {
        a.timelines.push_back(tl("ring", "translate", std::move(keys)));
        a.timelines.push_back(tl("ring", "alpha", {k(0, {1}), k(until, {1}), k(until + 0.2, {0})}));
    };
    auto fingerTrack = [](Animation& a, std::vector<Key> keys, std::vector<Key> alpha) {
        a.timelines.push_back(tl("finger", "translate", std::move(keys)));
        a.timelines.push_back(tl("finger", "alpha", std::move(alpha)));
    };

    // tutorial_1: a two-way line owed twice, passed there and back.
    {
        Animation a{"tutorial_1", 3.4, {}};
        base(a);
        showLine(a, "l1", ab, "t_ov2");
        a.timelines.push_back(regions("l1_overlay", {{0, "t_ov2"}, {1.2, "t_ov1"}, {2.4, "t_ovfin"}}));
        a.timelines.push_back(tl("l1_icon", "translate", {k(0, lerp(ab, 0.5))}));
        a.timelines.push_back(regions("l1_icon", {{0, "t_icon2"}, {1.2, "t_icon1"}}));
        a.timelines.push_back(tl("l1_icon", "alpha", {k(0, {1}), k(2.4, {0}, "step")}));
        std::vector<Pass> passes = {{ab, 0.4, 1.2, "t_ov1"}, {reversed(ab), 1.6, 2.4, "t_ovfin"}};
        trail(a, "l1", passes);
        pins(a, {{ab.ax, ab.ay}, {ab.bx, ab.by}});
        ringFollows(a, {k(0, {ab.ax, ab.ay}), k(1.2, {ab.bx, ab.by}, "step"), k(2.4, {ab.ax, ab.ay}, "step")}, 3.0);
        fingerTrack(a, fingerPath(ab, passes), {k(0, {0}), k(0.2, {1}), k(2.8, {1}), k(3.1, {0})});
        s.animations.push_back(a);
    }

    // tutorial_2: a one-way line: against the arrow is refused, along it the line is done.
    {
        Animation a{"tutorial_2", 3.6, {}};
        base(a);
        showLine(a, "l2", ab, nullptr);
        a.timelines.push_back(tl("l2_overlay", "alpha", {k(0, {0}), k(2.6, {1}, "step")}));
        a.timelines.push_back(regions("l2_overlay", {{0, "t_ovfin"}}));
        a.timelines.push_back(
            tl("l2_arrow", "translate",
               {k(0, lerp(ab, 0.1)), k(1.2, lerp(ab, 0.9)), k(1.2001, lerp(ab, 0.1)), k(2.4, lerp(ab, 0.9))}));
        a.timelines.push_back(tl("l2_arrow", "alpha", {k(0, {1}), k(2.6, {0}, "step")}));
        std::vector<Pass> passes = {{ab, 1.8, 2.6, "t_ovfin"}};
        trail(a, "l2", passes);
        // First the finger tries from the arrow's end and is turned back.
        std::vector<Key> f = {k(0, lerp(ab, 1)), k(0.3, lerp(ab, 1), "smooth"), k(0.8, lerp(ab, 0.75)),
                              k(1.3, lerp(ab, 0.75)), k(1.5, lerp(ab, 0), "step")};
        for (const Pass& p : passes) {
            f.push_back(k(p.t0, lerp(p.d, 0), "smooth"));
            f.push_back(k(p.t1, lerp(p.d, 1)));
        }
        std::vector<double> noAt = lerp(ab, 0.75);
        noAt[1] += 60;
        a.timelines.push_back(tl("no", "translate", {k(0, noAt)}));
        a.timelines.push_back(tl("no", "alpha", {k(0, {0}), k(0.8, {0}), k(0.9, {1}), k(1.3, {1}), k(1.45, {0})}));
        a.timelines.push_back(tl("no", "scale", {k(0, {0.5, 0.5}), k(0.8, {0.5, 0.5}, "out"), k(1.0, {1, 1})}));
        pins(a, {{ab.ax, ab.ay}, {ab.bx, ab.by}});
        ringFollows(a, {k(0, {ab.bx, ab.by}), k(1.5, {ab.ax, ab.ay}, "step"), k(2.6, {ab.bx, ab.by}, "step")}, 3.1);
        fingerTrack(a, f, {k(0, {0}), k(0.2, {1}), k(1.3, {1}), k(1.45, {0}), k(1.6, {1}), k(3.1, {1}), k(3.4, {0})});
        s.animations.push_back(a);
    }

    // tutorial_3: a one-way line owed twice: along the arrow, round the triangle, along again.
    {
        Animation a{"tutorial_3", 5.0, {}};
        base(a);
        showLine(a, "ab", tAB, "t_ov2");
        showLine(a, "bc", tBC, nullptr);
        showLine(a, "ca", tCA, nullptr);
        a.timelines.push_back(regions("ab_overlay", {{0, "t_ov2"}, {1.0, "t_ov1"}, {3.8, "t_ovfin"}}));
        a.timelines.push_back(tl("bc_overlay", "alpha", {k(0, {0}), k(1.9, {1}, "step")}));
        a.timelines.push_back(regions("bc_overlay", {{0, "t_ovfin"}}));
        a.timelines.push_back(tl("ca_overlay", "alpha", {k(0, {0}), k(2.85, {1}, "step")}));
        a.timelines.push_back(regions("ca_overlay", {{0, "t_ovfin"}}));
        a.timelines.push_back(tl("ab_icon", "translate", {k(0, lerp(tAB, 0.5))}));
        a.timelines.push_back(regions("ab_icon", {{0, "t_icon2"}, {1.0, "t_icon1"}}));
        a.timelines.push_back(tl("ab_icon", "alpha", {k(0, {1}), k(3.8, {0}, "step")}));
        a.timelines.push_back(tl("ab_arrow", "translate", {k(0, lerp(tAB, 0.2))}));
        a.timelines.push_back(tl("ab_arrow", "alpha", {k(0, {1}), k(3.8, {0}, "step")}));
        Pass first{tAB, 0.3, 1.0, "t_ov1"}, second{tBC, 1.2, 1.9, "t_ovfin"}, third{tCA, 2.15, 2.85, "t_ovfin"},
            last{tAB, 3.1, 3.8, "t_ovfin"};
        trail(a, "ab", {first, last});
        trail(a, "bc", {second});
        trail(a, "ca", {third});
        pins(a, {{tAB.ax, tAB.ay}, {tAB.bx, tAB.by}, {tBC.bx, tBC.by}});
        ringFollows(a,
                    {k(0, {tAB.ax, tAB.ay}), k(1.0, {tAB.bx, tAB.by}, "step"), k(1.9, {tBC.bx, tBC.by}, "step"),
                     k(2.85, {tCA.bx, tCA.by}, "step"), k(3.8, {tAB.bx, tAB.by}, "step")},
                    4.4);
        fingerTrack(a, fingerPath(tAB, {first, second, third, last}),
                    {k(0, {0}), k(0.2, {1}), k(4.3, {1}), k(4.6, {0})});
        s.animations.push_back(a);
    }
    return s;
}

// Authoring shorthand: a key marked "step" is reached by a jump, so the key before it holds too.
void resolveJumps(Skeleton& s) {
    for (Animation& a : s.animations)
        for (Timeline& t : a.timelines) {
            std::vector<bool> jump;
            for (const Key& key : t.keys) jump.push_back(key.curve == "step");
            for (size_t i = 1; i < t.keys.size(); ++i)
                if (jump[i]) t.keys[i - 1].curve = "step";
        }
}

void emit(Catalog& out, std::vector<TextFile>& files, Skeleton s) {
    resolveJumps(s);
    int pageW = 1024;
    int pageH = pack(s.regions, pageW);
    files.push_back({"spine/" + s.name + ".atlas", atlasText(s, pageW, pageH)});
    files.push_back({"spine/" + s.name + ".json", skeletonJson(s)});
    std::vector<Region> regs = s.regions;
    out.push_back({"spine/" + s.name + ".webp", pageW, pageH, [regs](cairo_t* cr) {
                       for (const Region& r : regs) {
                           cairo_save(cr);
                           cairo_rectangle(cr, r.x, r.y, r.w, r.h);
                           cairo_clip(cr);
                           cairo_translate(cr, r.x, r.y);
                           r.draw(cr);
                           cairo_restore(cr);
                       }
                   }});
}

}  // namespace

void addSkeletons(Catalog& out, std::vector<TextFile>& files) {
    emit(out, files, brindlewick());
    emit(out, files, tutorial());
}

}  // namespace ag
