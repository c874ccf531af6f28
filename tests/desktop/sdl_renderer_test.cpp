// The SDL renderer's picture copies: a renderer that keeps only its own copy frees the pixels once
// uploaded and still draws the picture; another renderer then draws nothing rather than garbage.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Texture.h"
#include "engine/backend/sdl/SdlRenderer.h"

namespace {

struct Surface {
    Surface(int wide = 72, int high = 128) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, wide, high, 32, SDL_PIXELFORMAT_RGBA32);
        sdl = SDL_CreateSoftwareRenderer(surface);
    }
    ~Surface() {
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    // The red channel at the surface's centre.
    uint8_t centreRed() const {
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(64) * surface->pitch;
        return row[36 * 4];
    }
    SDL_Surface* surface;
    SDL_Renderer* sdl;
};

// Draws the whole picture over the whole design area on a black background.
void drawFull(eng::SdlRenderer& r, eng::Texture& t) {
    const eng::Vec2 corners[4] = {{0, 0}, {720, 0}, {720, 1280}, {0, 1280}};
    r.beginFrame(eng::Color4B(0, 0, 0, 255));
    r.drawTexturedQuad(t, eng::Rect(0, 0, 4, 4), corners, eng::Color4B(255, 255, 255, 255));
    r.endFrame();
    SDL_RenderPresent(r.get());
}

TEST(SdlRenderer, ARendererThatKeepsItsOwnCopyFreesThePixelsAndStillDraws) {
    std::vector<uint8_t> red(4 * 4 * 4, 0);
    for (size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
    for (bool release : {false, true}) {
        SCOPED_TRACE(release ? "releasing" : "keeping");
        eng::Texture t(4, 4, red);
        Surface s;
        eng::SdlRenderer r(s.sdl, eng::Size(720, 1280));
        r.setReleasePixelsAfterUpload(release);
        drawFull(r, t);
        EXPECT_EQ(s.centreRed(), 255);
        EXPECT_EQ(t.hasPixels(), !release);
        EXPECT_EQ(t.getPixelsWide(), 4);
        // Later frames draw from the renderer's copy.
        drawFull(r, t);
        EXPECT_EQ(s.centreRed(), 255);

        // A second renderer can upload only pictures that still have their pixels.
        Surface other;
        eng::SdlRenderer r2(other.sdl, eng::Size(720, 1280));
        drawFull(r2, t);
        EXPECT_EQ(other.centreRed(), release ? 0 : 255);
        // The first renderer's copy is untouched by that.
        drawFull(r, t);
        EXPECT_EQ(s.centreRed(), 255);
    }
}

// The bench's memory line counts the renderers' picture copies: each upload adds its bytes, and a
// picture's death or its renderer's takes them away again.
TEST(SdlRenderer, CountsThePictureCopiesItHolds) {
    const std::uint64_t before = eng::SdlRenderer::liveTextureBytes();
    std::vector<uint8_t> red(4 * 4 * 4, 255);
    auto kept = std::make_unique<eng::Texture>(4, 4, red);
    auto dropped = std::make_unique<eng::Texture>(4, 4, red);
    {
        Surface s;
        eng::SdlRenderer r(s.sdl, eng::Size(720, 1280));
        drawFull(r, *kept);
        drawFull(r, *kept);
        EXPECT_EQ(eng::SdlRenderer::liveTextureBytes(), before + 64) << "one copy however often drawn";
        drawFull(r, *dropped);
        EXPECT_EQ(eng::SdlRenderer::liveTextureBytes(), before + 128);
        dropped.reset();
        EXPECT_EQ(eng::SdlRenderer::liveTextureBytes(), before + 64);
    }
    EXPECT_EQ(eng::SdlRenderer::liveTextureBytes(), before) << "the renderer's copies died with it";
    kept.reset();
    EXPECT_EQ(eng::SdlRenderer::liveTextureBytes(), before);
}

// A turned strip (a board line) has soft edges: its rim holds levels between the strip and the
// background, and the soft rim neither widens nor narrows it. Drawn as a picture and as a plain
// colour, at turns near the axes too, where a hard edge shows a one-pixel notch.
TEST(SdlRenderer, TurnedQuadsHaveSoftEdgesOfTheRightWidth) {
    std::vector<uint8_t> white(8 * 8 * 4, 255);
    eng::Texture t(8, 8, white);
    for (bool picture : {true, false})
        for (double degrees : {30.0, 3.0, 88.5, 135.0, 200.0}) {
            SCOPED_TRACE(std::string(picture ? "picture" : "colour") + " turned " + std::to_string(degrees));
            Surface s(200, 200);
            eng::SdlRenderer r(s.sdl, eng::Size(200, 200));
            // A 150 x 22 strip turned about the centre.
            const double a = degrees * 3.14159265358979 / 180, c = std::cos(a), sn = std::sin(a);
            auto at = [&](double x, double y) {
                return eng::Vec2(static_cast<float>(100 + x * c - y * sn), static_cast<float>(100 + x * sn + y * c));
            };
            const eng::Vec2 corners[4] = {at(-75, -11), at(75, -11), at(75, 11), at(-75, 11)};
            r.beginFrame(eng::Color4B(0, 0, 0, 255));
            if (picture) {
                r.drawTexturedQuad(t, eng::Rect(0, 0, 8, 8), corners, eng::Color4B(255, 255, 255, 255));
            } else {
                r.drawSolidQuad(corners, eng::Color4B(255, 255, 255, 255));
            }
            r.endFrame();
            SDL_RenderPresent(s.sdl);
            std::set<int> levels;
            double covered = 0;
            for (int y = 0; y < 200; ++y) {
                const auto* row =
                    static_cast<const uint8_t*>(s.surface->pixels) + static_cast<size_t>(y) * s.surface->pitch;
                for (int x = 0; x < 200; ++x) {
                    levels.insert(row[x * 4]);
                    covered += row[x * 4] / 255.0;
                }
            }
            EXPECT_GT(levels.size(), 4u) << "a hard edge has only the strip's level and the background's";
            EXPECT_NEAR(covered, 150.0 * 22.0, 150.0 * 22.0 * 0.02);
        }
}

}  // namespace

// In a window of another shape, the design area keeps its aspect in the middle with black bars
// beside it, and a kept layer is drawn back into the same box.
TEST(SdlRenderer, AWindowOfAnotherShapeGetsTheBoardsBoxAndBlackBars) {
    std::vector<uint8_t> pixels(4 * 4 * 4, 255);
    eng::Texture white(4, 4, pixels);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    auto red = [&](int x, int y) {
        return static_cast<const uint8_t*>(surface->pixels)[static_cast<size_t>(y) * surface->pitch + x * 4];
    };
    for (bool keep : {true, false}) {
        for (bool layered : {false, true}) {
            SCOPED_TRACE(std::string(keep ? "keeping the aspect" : "stretched") + (layered ? ", layered" : ""));
            eng::SdlRenderer r(sdl, eng::Size(720, 1280));
            r.setKeepAspect(keep);
            r.setLayerFormat(layered ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_UNKNOWN);
            // A frame of grey with a white left half of the design area.
            r.beginFrame(eng::Color4B(128, 128, 128, 255));
            const bool inLayer = layered && r.beginLayer(eng::Color4B(128, 128, 128, 255));
            const eng::Vec2 left[4] = {{0, 0}, {360, 0}, {360, 1280}, {0, 1280}};
            r.drawSolidQuad(left, eng::Color4B(255, 255, 255, 255));
            // And a turned white square in the right half, which the software renderer draws itself.
            const eng::Vec2 turned[4] = {{540, 540}, {640, 640}, {540, 740}, {440, 640}};
            r.drawTexturedQuad(white, eng::Rect(0, 0, 4, 4), turned, eng::Color4B(255, 255, 255, 255));
            if (inLayer) r.endLayer();
            r.endFrame();
            // The box is 56 x 100 at x = 22: bars at 0..21 and 78..99.
            if (keep) {
                EXPECT_EQ(red(64, 50), 255);  // the turned square, at 3/4 of the box's width
                EXPECT_EQ(red(5, 50), 0);
                EXPECT_EQ(red(95, 50), 0);
                EXPECT_EQ(red(24, 50), 255);
                EXPECT_EQ(red(48, 50), 255);
                EXPECT_EQ(red(52, 50), 128);
                EXPECT_EQ(red(76, 50), 128);
                const SDL_Rect box = r.getBox();
                EXPECT_EQ(box.x, 22);
                EXPECT_EQ(box.w, 56);
            } else {
                EXPECT_EQ(red(5, 50), 255);
                EXPECT_EQ(red(95, 50), 128);
                EXPECT_EQ(red(75, 50), 255);
            }
        }
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}
