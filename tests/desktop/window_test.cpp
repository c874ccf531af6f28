// The real window, under Xvfb: whichever renderer SDL draws with (its own software one, chosen
// when there is no GPU, or GL), a screen comes out as the headless run draws it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/test_env.h"

namespace {

// A picture shrunk to kCols x kRows blocks, each its mean colour, so that a window of another size
// compares with the headless screen.
constexpr int kCols = 36, kRows = 64;

struct Blocks {
    bool ok = false;
    int wide = 0, high = 0;   // the picture's size
    std::vector<double> rgb;  // kCols * kRows * 3
};

Blocks blocksOf(const std::string& png) {
    Blocks b;
    SDL_Surface* raw = IMG_Load(png.c_str());
    if (!raw) return b;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return b;
    b.wide = s->w;
    b.high = s->h;
    b.rgb.assign(kCols * kRows * 3, 0.0);
    std::vector<int> counts(kCols * kRows, 0);
    const auto* px = static_cast<const uint8_t*>(s->pixels);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const int cell = (y * kRows / s->h) * kCols + x * kCols / s->w;
            const uint8_t* p = px + y * s->pitch + x * 4;
            for (int c = 0; c < 3; ++c) b.rgb[cell * 3 + c] += p[c];
            ++counts[cell];
        }
    for (int i = 0; i < kCols * kRows; ++i)
        for (int c = 0; c < 3; ++c) b.rgb[i * 3 + c] /= std::max(1, counts[i]);
    SDL_FreeSurface(s);
    b.ok = true;
    return b;
}

// Each block's largest channel difference, sorted.
std::vector<double> blockDifferences(const Blocks& a, const Blocks& b) {
    std::vector<double> d(kCols * kRows, 0.0);
    for (int i = 0; i < kCols * kRows; ++i)
        for (int c = 0; c < 3; ++c) d[i] = std::max(d[i], std::fabs(a.rgb[i * 3 + c] - b.rgb[i * 3 + c]));
    std::sort(d.begin(), d.end());
    return d;
}

TEST(Window, DrawsTheScreensAsHeadlessDoesWithEitherRenderer) {
    if (bwtest::exitStatus("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    bwtest::TempDir dir;
    const std::string game = std::string(BW_BINARY_DIR) + "desktop/brindlewick --platform quiet --lang en";
    struct Screen {
        const char* name;
        const char* start;
    };
    // The editor stands still; the stage's help animates its hand, a few blocks apart.
    for (const Screen& screen : {Screen{"editor", "editor"}, Screen{"stage", "stage:998"}}) {
        SCOPED_TRACE(screen.name);
        const std::string headless = dir.path + screen.name + "-headless.png";
        ASSERT_EQ(bwtest::exitStatus(game + " --headless --writable " + dir.path + screen.name + "-h/ --start " +
                                     screen.start + " --frames 150 --screenshot " + headless + " >/dev/null 2>&1"),
                  0);
        const Blocks want = blocksOf(headless);
        ASSERT_TRUE(want.ok);
        for (const char* driver : {"software", "opengl"}) {
            SCOPED_TRACE(driver);
            const std::string tag = std::string(screen.name) + "-" + driver;
            const std::string shot = dir.path + tag + ".png", log = dir.path + tag + ".log";
            const int status = bwtest::exitStatus(
                "SDL_RENDER_DRIVER=" + std::string(driver) + " xvfb-run -a -s '-screen 0 720x1280x24' " + game +
                " --writable " + dir.path + tag + "/ --start " + screen.start + " --frames 150 --screenshot " + shot +
                " --log " + log + " >/dev/null 2>&1");
            ASSERT_EQ(status, 0) << bwtest::readText(log);
            EXPECT_NE(bwtest::readText(log).find(std::string("SDL renderer: ") + driver), std::string::npos)
                << bwtest::readText(log);
            const Blocks got = blocksOf(shot);
            ASSERT_TRUE(got.ok) << shot;
            // Whatever the window's size, the picture comes out at the design size.
            EXPECT_EQ(got.wide, 720);
            EXPECT_EQ(got.high, 1280);
            const std::vector<double> d = blockDifferences(want, got);
            // Scaling and blending round a little everywhere; a wrong colour order, a missing
            // picture or a shifted layout moves many blocks far.
            EXPECT_LT(d[d.size() / 2], 3.0);
            EXPECT_LT(d[d.size() * 97 / 100], 24.0);
        }
    }
}

}  // namespace
