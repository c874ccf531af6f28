// bw-assetgen: draws every picture, writes the skeleton files and sounds, and the contact sheet.
#include <pango/pangocairo.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Canvas.h"
#include "Catalog.h"

namespace ag {

const std::vector<std::string>& languages() {
    static const std::vector<std::string> langs = {"de", "en", "es", "fr", "hi", "id", "it",  "ja",
                                                   "ko", "pt", "ru", "th", "tr", "vi", "zhs", "zht"};
    return langs;
}

void addLanguagePictures(Catalog& out, const std::string& base, int w, int h,
                         const std::function<void(cairo_t*, const std::string& lang)>& draw) {
    for (const std::string& lang : languages()) {
        auto fn = draw;
        std::string path = base + lang + ".webp";
        out.push_back({path, w, h,
                       [fn, lang, path](cairo_t* cr) {
                           setWordsContext(lang, path);
                           fn(cr, lang);
                           setWordsContext("", "");
                       },
                       false, lang});
    }
}

}  // namespace ag

// Pango and fontconfig keep process-wide caches for good; in sanitizer builds they are not leaks.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

using namespace ag;

struct Rendered {
    cairo_surface_t* surface = nullptr;
    bool ok = false;
};

void usage(FILE* f) {
    std::fprintf(f,
                 "usage: bw-assetgen [--out DIR] [--icons DIR] [--contact-sheet FILE.png] [--contact-sheets DIR]\n"
                 "                   [--check-words] [--list]\n"
                 "  --out DIR               write the pictures, skeletons and sounds under DIR\n"
                 "  --icons DIR             write the program's icon as DIR/<size>.png (48 to 512), DIR/scalable.svg\n"
                 "                          and DIR/symbolic.svg\n"
                 "  --sample-content DIR    write the sample content server's more-games pictures as DIR/<name>.png\n"
                 "  --sample-games N        how many game icons those are (16 unless told)\n"
                 "  --contact-sheet FILE    draw every picture, labelled with its path, into one PNG\n"
                 "  --contact-sheets DIR    one sheet per language of its pictures: DIR/contact-sheet-CODE.png\n"
                 "  --check-words           report words that do not fit their language picture at a readable\n"
                 "                          size; fails when any does not\n"
                 "  --list                  print every path the generator writes\n"
                 "       bw-assetgen --gallery-sheet OUT.png [--title TEXT] NAME=FILE.png ...\n"
                 "                          lay finished screenshots out on one sheet, each named\n");
}

bool endsWith(const std::string& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// Runs fn(i) for i in [0, n) on all cores.
template <typename Fn>
void parallelFor(size_t n, Fn fn) {
    unsigned workers = std::max(2u, std::thread::hardware_concurrency());
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < workers; ++w)
        pool.emplace_back([&] {
            for (size_t i = next++; i < n; i = next++) fn(i);
        });
    for (auto& t : pool) t.join();
}

bool writeContactSheet(const Catalog& pictures, const std::vector<Rendered>& rendered, const std::vector<size_t>& which,
                       const std::string& heading, const std::string& path) {
    const int cols = which.size() < 14 * 4 ? 9 : 14, cellW = 180, imgH = 150, labelH = 30, cellH = imgH + labelH,
              pad = 10;
    const int rows = static_cast<int>((which.size() + cols - 1) / cols);
    const int W = cols * cellW + 2 * pad, H = rows * cellH + 2 * pad + 50;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.93, 0.94, 0.95);
    cairo_paint(cr);
    TextStyle head;
    head.size = 26;
    head.color = hex(0x23384A);
    head.family = "DejaVu Sans";
    char title[160];
    std::snprintf(title, sizeof title, "%s: %zu pictures", heading.c_str(), which.size());
    textLeft(cr, title, pad, 28, W - 2 * pad, 40, head);
    TextStyle label;
    label.size = 11;
    label.color = hex(0x333333);
    label.bold = false;
    label.maxLines = 2;
    label.family = "DejaVu Sans";
    for (size_t cell = 0; cell < which.size(); ++cell) {
        size_t i = which[cell];
        int cx = pad + static_cast<int>(cell % cols) * cellW, cy = pad + 50 + static_cast<int>(cell / cols) * cellH;
        // A checkerboard shows transparency.
        for (int y = 0; y < imgH - 6; y += 10)
            for (int x = 0; x < cellW - 6; x += 10) {
                cairo_rectangle(cr, cx + 3 + x, cy + 3 + y, std::min(10, cellW - 6 - x), std::min(10, imgH - 6 - y));
                bool dark = ((x / 10) + (y / 10)) % 2;
                cairo_set_source_rgb(cr, dark ? 0.80 : 0.88, dark ? 0.82 : 0.89, dark ? 0.84 : 0.90);
                cairo_fill(cr);
            }
        const Picture& p = pictures[i];
        if (rendered[i].surface) {
            double s = std::min({(cellW - 10.0) / p.width, (imgH - 10.0) / p.height, 2.0});
            double w = p.width * s, h = p.height * s;
            cairo_save(cr);
            cairo_translate(cr, cx + (cellW - w) / 2, cy + (imgH - h) / 2);
            cairo_scale(cr, s, s);
            cairo_set_source_surface(cr, rendered[i].surface, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        char size[32];
        std::snprintf(size, sizeof size, " (%dx%d)", p.width, p.height);
        text(cr, p.path + size, cx + cellW / 2.0, cy + imgH + labelH / 2.0 - 2, cellW - 6, labelH, label);
    }
    cairo_destroy(cr);
    bool ok = writePng(sheet, path);
    cairo_surface_destroy(sheet);
    return ok;
}

// A word's letters must stand at least this share of the English word's height in the same place,
// so a caption reads the same size in every language.
constexpr double kLatinHeightShare = 0.8;

// The picture's name without its language: "inGame/text_round_th.webp" gives "inGame/text_round_".
std::string pictureBase(const std::string& path) {
    for (const std::string& lang : languages()) {
        std::string tail = lang + ".webp";
        if (endsWith(path, tail.c_str())) return path.substr(0, path.size() - tail.size());
    }
    return path;
}

bool wordsFitTheirPictures(const std::vector<WordFit>& fits) {
    std::map<std::pair<std::string, int>, double> latin;
    for (const WordFit& f : fits)
        if (endsWith(f.picture, "_en.webp")) latin[{pictureBase(f.picture), f.order}] = f.inkHeight;
    bool ok = true;
    for (const WordFit& f : fits) {
        auto it = latin.find({pictureBase(f.picture), f.order});
        double wanted = it == latin.end() ? 0 : it->second * kLatinHeightShare;
        if (f.faces > 1) {
            std::fprintf(stderr, "bw-assetgen: \"%s\" in %s mixes %d faces in one word\n", f.words.c_str(),
                         f.picture.c_str(), f.faces);
            ok = false;
        }
        if (f.fits && f.inkHeight >= wanted) continue;
        if (!f.fits)
            std::fprintf(stderr, "bw-assetgen: \"%s\" in %s does not fit (%.1f of %.1f)\n", f.words.c_str(),
                         f.picture.c_str(), f.size, f.wanted);
        else
            std::fprintf(stderr, "bw-assetgen: \"%s\" in %s stands %.0f px tall, under %.0f%% of the English %.0f px\n",
                         f.words.c_str(), f.picture.c_str(), f.inkHeight, kLatinHeightShare * 100, it->second);
        ok = false;
    }
    std::printf("bw-assetgen: %zu words in language pictures checked%s\n", fits.size(), ok ? ", all fit" : "");
    return ok;
}

}  // namespace

namespace ag {
int gallerySheet(int argc, char** argv);
}

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--gallery-sheet") == 0) return ag::gallerySheet(argc, argv);
    std::string outDir, sheetPath, sheetsDir, iconDir, sampleDir;
    int sampleGames = 16;
    bool list = false, checkWords = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) {
            outDir = argv[++i];
        } else if (a == "--icons" && i + 1 < argc) {
            iconDir = argv[++i];
        } else if (a == "--sample-content" && i + 1 < argc) {
            sampleDir = argv[++i];
        } else if (a == "--sample-games" && i + 1 < argc) {
            sampleGames = std::atoi(argv[++i]);
            if (sampleGames < 0 || sampleGames > 99) {
                std::fprintf(stderr, "bw-assetgen: --sample-games takes 0 to 99\n");
                return 2;
            }
        } else if (a == "--contact-sheet" && i + 1 < argc) {
            sheetPath = argv[++i];
        } else if (a == "--contact-sheets" && i + 1 < argc) {
            sheetsDir = argv[++i];
        } else if (a == "--check-words") {
            checkWords = true;
        } else if (a == "--list") {
            list = true;
        } else if (a == "--help" || a == "-h") {
            usage(stdout);
            return 0;
        } else {
            std::fprintf(stderr, "bw-assetgen: unknown argument \"%s\"\n", a.c_str());
            usage(stderr);
            return 2;
        }
    }
    if (outDir.empty() && sheetPath.empty() && sheetsDir.empty() && iconDir.empty() && sampleDir.empty() &&
        !checkWords && !list) {
        usage(stderr);
        return 2;
    }
    if (!outDir.empty() && outDir.back() != '/') outDir += '/';
    if (!iconDir.empty() && iconDir.back() != '/') iconDir += '/';
    if (!sampleDir.empty() && sampleDir.back() != '/') sampleDir += '/';

    auto started = std::chrono::steady_clock::now();
    Catalog pictures;
    std::vector<TextFile> files;
    addMenuPictures(pictures);
    addPlayPictures(pictures);
    addPopupPictures(pictures);
    addOtherPictures(pictures);
    addSkeletons(pictures, files);

    std::set<std::string> seen;
    for (const Picture& p : pictures) {
        if (!seen.insert(p.path).second) {
            std::fprintf(stderr, "bw-assetgen: %s is drawn twice\n", p.path.c_str());
            return 1;
        }
    }
    if (list) {
        for (const Picture& p : pictures) std::printf("%s\n", p.path.c_str());
        for (const TextFile& f : files) std::printf("%s\n", f.path.c_str());
        for (const char* s :
             {"sound/wav/sound_1.wav", "sound/wav/sound_2.wav", "sound/wav/sound_3.wav", "sound/wav/sound_4.wav",
              "sound/wav/sound_5.wav", "sound/wav/sound_6.wav", "sound/wav/sound_7.wav"})
            std::printf("%s\n", s);
        if (outDir.empty() && sheetPath.empty() && sheetsDir.empty() && iconDir.empty() && !checkWords) return 0;
    }

    // Fontconfig and Pango set themselves up once here, before the drawing threads start.
    {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
        cairo_t* cr = cairo_create(s);
        PangoLayout* layout = pango_cairo_create_layout(cr);
        pango_layout_set_text(layout, "Aa 가", -1);
        PangoRectangle r;
        pango_layout_get_pixel_extents(layout, nullptr, &r);
        g_object_unref(layout);
        cairo_destroy(cr);
        cairo_surface_destroy(s);
    }

    // Pictures outside the resource tree, written as PNG where their paths say.
    if (!iconDir.empty() || !sampleDir.empty()) {
        Catalog extra;
        if (!iconDir.empty()) addAppIcons(extra, iconDir, {48, 64, 128, 192, 256, 512});  // 192, 512: the web app
        if (!sampleDir.empty()) addSampleContent(extra, sampleDir, sampleGames);
        bool extraOk = true;
        for (const Picture& p : extra) {
            cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height);
            cairo_t* cr = cairo_create(surface);
            p.draw(cr);
            bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS && writePng(surface, p.path);
            cairo_destroy(cr);
            cairo_surface_destroy(surface);
            if (!ok) {
                std::fprintf(stderr, "bw-assetgen: cannot make %s\n", p.path.c_str());
                extraOk = false;
            }
        }
        if (!iconDir.empty() && !writeAppIconSvgs(iconDir)) {
            std::fprintf(stderr, "bw-assetgen: cannot make the SVG icons in %s\n", iconDir.c_str());
            extraOk = false;
        }
        if (!extraOk) return 1;
        if (outDir.empty() && sheetPath.empty() && sheetsDir.empty() && !checkWords) return 0;
    }

    std::vector<Rendered> rendered(pictures.size());
    std::atomic<int> failures{0};
    std::vector<Sound> sounds;
    std::thread soundThread([&] {
        sounds = makeSounds();
        if (!outDir.empty())
            for (const Sound& s : sounds)
                if (!writeWav(s, outDir + s.path)) {
                    std::fprintf(stderr, "bw-assetgen: cannot write %s\n", s.path.c_str());
                    ++failures;
                }
    });

    std::mutex errMutex;
    parallelFor(pictures.size(), [&](size_t i) {
        const Picture& p = pictures[i];
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height);
        cairo_t* cr = cairo_create(surface);
        p.draw(cr);
        cairo_status_t status = cairo_status(cr);
        cairo_destroy(cr);
        bool ok = status == CAIRO_STATUS_SUCCESS;
        if (ok && !outDir.empty()) {
            std::string dest = outDir + p.path;
            ok = endsWith(p.path, ".png") ? writePng(surface, dest) : writeWebp(toImage(surface), dest, p.lossy);
        }
        if (!ok) {
            std::lock_guard<std::mutex> lock(errMutex);
            std::fprintf(stderr, "bw-assetgen: cannot make %s (%s)\n", p.path.c_str(), cairo_status_to_string(status));
            ++failures;
        }
        if (sheetPath.empty() && (sheetsDir.empty() || p.lang.empty())) {
            cairo_surface_destroy(surface);
            surface = nullptr;
        }
        rendered[i] = {surface, ok};
    });

    if (!outDir.empty()) {
        for (const TextFile& f : files) {
            std::string dest = outDir + f.path;
            ensureParentDir(dest);
            std::ofstream o(dest, std::ios::binary);
            o << f.content;
            if (!o.good()) {
                std::fprintf(stderr, "bw-assetgen: cannot write %s\n", f.path.c_str());
                ++failures;
            }
        }
    }
    soundThread.join();

    if (!sheetPath.empty()) {
        std::vector<size_t> all(pictures.size());
        for (size_t i = 0; i < all.size(); ++i) all[i] = i;
        if (!writeContactSheet(pictures, rendered, all, "Brindlewick assets", sheetPath)) {
            std::fprintf(stderr, "bw-assetgen: cannot write the contact sheet %s\n", sheetPath.c_str());
            ++failures;
        }
    }
    if (!sheetsDir.empty()) {
        parallelFor(languages().size(), [&](size_t l) {
            const std::string& lang = languages()[l];
            std::vector<size_t> mine;
            for (size_t i = 0; i < pictures.size(); ++i)
                if (pictures[i].lang == lang) mine.push_back(i);
            std::string path = sheetsDir + "/contact-sheet-" + lang + ".png";
            if (!writeContactSheet(pictures, rendered, mine, "Brindlewick pictures in \"" + lang + "\"", path)) {
                std::lock_guard<std::mutex> lock(errMutex);
                std::fprintf(stderr, "bw-assetgen: cannot write the contact sheet %s\n", path.c_str());
                ++failures;
            }
        });
    }
    if (checkWords && !wordsFitTheirPictures(takeWordFits())) ++failures;
    for (Rendered& r : rendered)
        if (r.surface) cairo_surface_destroy(r.surface);

    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("bw-assetgen: %zu pictures, %zu skeleton files, %zu sounds in %.1f s%s\n", pictures.size(),
                files.size(), sounds.size(), secs, failures ? " (with errors)" : "");
    return failures ? 1 : 0;
}
