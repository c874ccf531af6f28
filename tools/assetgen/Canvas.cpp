// Drawing helpers over Cairo and Pango: colours, rounded cards, buttons, fitted text, encoders.
#include "Canvas.h"

#include <pango/pangocairo.h>
#include <webp/encode.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <mutex>

namespace ag {

Rgba hex(uint32_t rgb, double alpha) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

Rgba mix(const Rgba& a, const Rgba& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba lighter(const Rgba& c, double t) { return mix(c, {1, 1, 1, c.a}, t); }
Rgba darker(const Rgba& c, double t) { return mix(c, {0, 0, 0, c.a}, t); }
Rgba withAlpha(const Rgba& c, double a) { return {c.r, c.g, c.b, a}; }

void setColor(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void fillVertical(cairo_t* cr, double y, double h, const Rgba& top, const Rgba& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_new_path(cr);
}

void softShadow(cairo_t* cr, double x, double y, double w, double h, double r, double spread, double alpha) {
    const int steps = std::max(3, static_cast<int>(spread / 1.5));
    for (int i = steps; i >= 1; --i) {
        double g = spread * i / steps;
        roundRect(cr, x - g, y - g + spread * 0.35, w + 2 * g, h + 2 * g, r + g);
        cairo_set_source_rgba(cr, 0.06, 0.12, 0.18, alpha / steps * 1.6 * (1.0 - 0.6 * i / steps));
        cairo_fill(cr);
    }
}

void softCircleShadow(cairo_t* cr, double cx, double cy, double radius, double spread, double alpha) {
    const int steps = std::max(3, static_cast<int>(spread / 1.5));
    for (int i = steps; i >= 1; --i) {
        double g = spread * i / steps;
        cairo_arc(cr, cx, cy + spread * 0.35, radius + g, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.06, 0.12, 0.18, alpha / steps * 1.6 * (1.0 - 0.6 * i / steps));
        cairo_fill(cr);
    }
}

void panel(cairo_t* cr, double x, double y, double w, double h, double r, const PanelStyle& s) {
    double sh = s.shadow;
    double ix = x + sh, iy = y + sh * 0.6, iw = w - 2 * sh, ih = h - 2 * sh;
    if (sh > 0) softShadow(cr, ix, iy, iw, ih, r, sh, 0.35);
    roundRect(cr, ix, iy, iw, ih, r);
    setColor(cr, s.rim);
    cairo_fill(cr);
    double b = s.rimWidth;
    roundRect(cr, ix + b, iy + b, iw - 2 * b, ih - 2 * b, std::max(0.0, r - b));
    fillVertical(cr, iy + b, ih - 2 * b, s.top, s.bottom);
    // A faint light line under the rim gives the card some thickness.
    roundRect(cr, ix + b + 1.5, iy + b + 1.5, iw - 2 * b - 3, ih - 2 * b - 3, std::max(0.0, r - b - 1.5));
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void button(cairo_t* cr, double x, double y, double w, double h, double r, const Rgba& base) {
    double lip = std::max(4.0, h * 0.08);
    softShadow(cr, x + 3, y + 3, w - 6, h - 6, r, 3, 0.30);
    // Lip and rim: the darker body the face sits on.
    roundRect(cr, x, y + lip * 0.5, w, h - lip * 0.5, r);
    setColor(cr, darker(base, 0.38));
    cairo_fill(cr);
    roundRect(cr, x + 2, y + 2, w - 4, h - lip - 2, std::max(0.0, r - 2));
    fillVertical(cr, y, h - lip, lighter(base, 0.28), darker(base, 0.06));
    // Gloss on the upper half.
    roundRect(cr, x + w * 0.06, y + 4, w * 0.88, (h - lip) * 0.42, std::max(0.0, r - 4));
    fillVertical(cr, y + 4, (h - lip) * 0.42, {1, 1, 1, 0.42}, {1, 1, 1, 0.05});
}

void roundButton(cairo_t* cr, double cx, double cy, double radius, const Rgba& base) {
    double lip = std::max(3.0, radius * 0.12);
    softCircleShadow(cr, cx, cy, radius - 2, 3, 0.3);
    cairo_arc(cr, cx, cy + lip * 0.5, radius, 0, 2 * M_PI);
    setColor(cr, darker(base, 0.38));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy - lip * 0.3, radius - 2.5, 0, 2 * M_PI);
    fillVertical(cr, cy - radius, radius * 2, lighter(base, 0.3), darker(base, 0.05));
    cairo_save(cr);
    cairo_translate(cr, cx, cy - radius * 0.45);
    cairo_scale(cr, radius * 0.72, radius * 0.38);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.28);
    cairo_fill(cr);
}

namespace {

thread_local std::string tWordsLang;
thread_local std::string tWordsPicture;
thread_local int tWordsDrawn = 0;
std::mutex gFitsMutex;
std::vector<WordFit> gFits;

// The faces of a language's pictures in the game's look, and the tag Pango picks letter forms by
// (Han characters differ between Japanese, simplified and traditional Chinese). Pango falls back
// letter by letter, so the script's own face comes first: it then draws a whole word, its digits and
// marks too, where a kana face of another script drew 今日のプレゼント in two designs. Comfortaa's
// lower-case Cyrillic reads as Latin (и as u, д as g), so Russian takes the rounded Korean face,
// whose Cyrillic is upright. Words in Latin letters alone keep the game's face.
struct ScriptFonts {
    const char* lang;
    const char* families;
    const char* tag;
};
constexpr ScriptFonts kScriptFonts[] = {
    {"ja", "Noto Sans CJK JP, Comfortaa", "ja"},     {"zhs", "Noto Sans CJK SC, Comfortaa", "zh-cn"},
    {"zht", "Noto Sans CJK TC, Comfortaa", "zh-tw"}, {"ko", "NanumSquareRound, Comfortaa", "ko"},
    {"ru", "NanumSquareRound, Comfortaa", "ru"},     {"th", "Waree, Comfortaa", "th"},
    {"hi", "Lohit Devanagari, Comfortaa", "hi"},
};

const ScriptFonts* scriptFonts(const std::string& lang) {
    for (const ScriptFonts& f : kScriptFonts)
        if (lang == f.lang) return &f;
    return nullptr;
}

}  // namespace

std::mutex& textMutex() {
    static std::mutex m;
    return m;
}

void setWordsContext(const std::string& lang, const std::string& picture) {
    tWordsLang = lang;
    tWordsPicture = picture;
    tWordsDrawn = 0;
}

const std::string& wordsLanguage() { return tWordsLang; }

std::vector<WordFit> takeWordFits() {
    std::lock_guard<std::mutex> lock(gFitsMutex);
    std::vector<WordFit> out;
    out.swap(gFits);
    return out;
}

namespace {

bool latinOnly(const std::string& s) {
    // Every byte below U+0250 in UTF-8: ASCII, or a lead byte 0xC2 to 0xC9 with its continuation.
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80 || (c & 0xC0) == 0x80) continue;
        if (c > 0xC9) return false;
    }
    return true;
}

PangoLayout* makeLayout(cairo_t* cr, const std::string& s, double size, const TextStyle& st, double wrapW) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* fd = pango_font_description_new();
    std::string families = st.family;
    if (const ScriptFonts* f = scriptFonts(tWordsLang)) {
        // A word in Latin letters only (the title) keeps the game's face in every language.
        if (families == kGameFamilies && !latinOnly(s)) families = f->families;
        pango_context_set_language(pango_layout_get_context(layout), pango_language_from_string(f->tag));
        pango_layout_context_changed(layout);
    }
    pango_font_description_set_family(fd, families.c_str());
    pango_font_description_set_weight(fd, st.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(fd, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, fd);
    pango_font_description_free(fd);
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    if (st.maxLines > 1) {
        pango_layout_set_width(layout, static_cast<int>(wrapW * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_text(layout, s.c_str(), -1);
    return layout;
}

// How many faces draw one word (a run of the text without spaces) at the most.
int facesPerWord(PangoLayout* layout, const std::string& s) {
    std::vector<std::string> faceAt(s.size());
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(it);
        if (!run) continue;
        PangoFontDescription* d = pango_font_describe(run->item->analysis.font);
        std::string family = pango_font_description_get_family(d) ? pango_font_description_get_family(d) : "";
        pango_font_description_free(d);
        for (int i = run->item->offset; i < run->item->offset + run->item->length; ++i)
            faceAt[static_cast<size_t>(i)] = family;
    } while (pango_layout_iter_next_run(it));
    pango_layout_iter_free(it);
    int most = s.empty() ? 0 : 1;
    std::vector<std::string> inWord;
    for (size_t i = 0; i <= s.size(); ++i) {
        bool gap = i == s.size() || s[i] == ' ' || s[i] == '\n';
        if (gap) {
            std::sort(inWord.begin(), inWord.end());
            int n = static_cast<int>(std::unique(inWord.begin(), inWord.end()) - inWord.begin());
            most = std::max(most, n);
            inWord.clear();
        } else if (!faceAt[i].empty()) {
            inWord.push_back(faceAt[i]);
        }
    }
    return most;
}

double drawText(cairo_t* cr, const std::string& s, double x, double cy, double maxW, double maxH, const TextStyle& st,
                bool centred) {
    std::lock_guard<std::mutex> textLock(textMutex());
    // Thai letters stand at the height of Latin lower case: a larger size lets them read as large
    // as the Latin capitals beside them.
    double size = tWordsLang == "th" ? st.size * 1.25 : st.size;
    PangoLayout* layout = nullptr;
    PangoRectangle ink, logical;
    double pad = st.outlineWidth;
    for (;;) {
        if (layout) g_object_unref(layout);
        layout = makeLayout(cr, s, size, st, maxW - 2 * pad);
        pango_layout_get_pixel_extents(layout, &ink, &logical);
        int lines = pango_layout_get_line_count(layout);
        // The ink decides, not the line: faces with tall line spacing (Thai, CJK) would shrink for
        // room their letters never use.
        bool fits = logical.width + 2 * pad <= maxW && ink.height + 2 * pad <= maxH && lines <= st.maxLines;
        if (fits || size <= 8) {
            if (!tWordsLang.empty()) {
                std::lock_guard<std::mutex> lock(gFitsMutex);
                // Letters over the first line's baseline: descenders ("Help" against "Aide") say nothing of
                // how large a word reads.
                PangoRectangle lineInk;
                pango_layout_line_get_pixel_extents(pango_layout_get_line_readonly(layout, 0), &lineInk, nullptr);
                gFits.push_back({tWordsPicture, tWordsDrawn++, s, size, st.size, static_cast<double>(-lineInk.y), fits,
                                 facesPerWord(layout, s)});
            }
            break;
        }
        size *= 0.94;
    }
    double left = centred ? x - logical.width / 2.0 - logical.x : x + pad - logical.x;
    // Centre on the ink so capitals sit in the middle whatever the font's ascent.
    double top = cy - (ink.y + ink.height / 2.0);
    if (ink.height == 0) top = cy - logical.height / 2.0 - logical.y;
    if (st.maxLines > 1 && centred) left = x - (maxW - 2 * pad) / 2.0;
    if (st.shadow.a > 0) {
        cairo_move_to(cr, left, top + st.shadowDy);
        pango_cairo_layout_path(cr, layout);
        setColor(cr, st.shadow);
        if (st.outlineWidth > 0) {
            cairo_set_line_width(cr, st.outlineWidth * 2);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
    }
    cairo_move_to(cr, left, top);
    pango_cairo_layout_path(cr, layout);
    if (st.outlineWidth > 0) {
        setColor(cr, st.outline);
        cairo_set_line_width(cr, st.outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setColor(cr, st.color);
    cairo_fill(cr);
    g_object_unref(layout);
    return size;
}

}  // namespace

double text(cairo_t* cr, const std::string& s, double cx, double cy, double maxW, double maxH, const TextStyle& style) {
    return drawText(cr, s, cx, cy, maxW, maxH, style, true);
}

double textLeft(cairo_t* cr, const std::string& s, double x, double cy, double maxW, double maxH,
                const TextStyle& style) {
    return drawText(cr, s, x, cy, maxW, maxH, style, false);
}

Image toImage(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    Image img;
    img.width = cairo_image_surface_get_width(surface);
    img.height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const uint8_t* data = cairo_image_surface_get_data(surface);
    img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
    for (int y = 0; y < img.height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        uint8_t* out = &img.rgba[static_cast<size_t>(y) * img.width * 4];
        for (int x = 0; x < img.width; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (a > 0 && a < 255) {
                r = std::min<uint32_t>(255, (r * 255 + a / 2) / a);
                g = std::min<uint32_t>(255, (g * 255 + a / 2) / a);
                b = std::min<uint32_t>(255, (b * 255 + a / 2) / a);
            }
            out[x * 4 + 0] = static_cast<uint8_t>(r);
            out[x * 4 + 1] = static_cast<uint8_t>(g);
            out[x * 4 + 2] = static_cast<uint8_t>(b);
            out[x * 4 + 3] = static_cast<uint8_t>(a);
        }
    }
    return img;
}

bool ensureParentDir(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return !ec;
}

bool writeWebp(const Image& img, const std::string& path, bool lossy) {
    WebPConfig config;
    if (!WebPConfigInit(&config)) return false;
    if (lossy) {
        config.quality = 88;
        config.method = 2;
    } else {
        // Fast lossless: the generator runs in every build, size matters less than time.
        config.lossless = 1;
        config.quality = 10;
        config.method = 0;
    }
    WebPPicture pic;
    if (!WebPPictureInit(&pic)) return false;
    pic.use_argb = 1;
    pic.width = img.width;
    pic.height = img.height;
    if (!WebPPictureImportRGBA(&pic, img.rgba.data(), img.width * 4)) return false;
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    pic.writer = WebPMemoryWrite;
    pic.custom_ptr = &writer;
    bool ok = WebPEncode(&config, &pic) != 0;
    WebPPictureFree(&pic);
    if (ok) {
        ensureParentDir(path);
        FILE* f = std::fopen(path.c_str(), "wb");
        ok = f && std::fwrite(writer.mem, 1, writer.size, f) == writer.size;
        if (f) ok = (std::fclose(f) == 0) && ok;
    }
    WebPMemoryWriterClear(&writer);
    return ok;
}

bool writePng(cairo_surface_t* surface, const std::string& path) {
    ensureParentDir(path);
    return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace ag
