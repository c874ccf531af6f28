// Window places: the first window's size on displays of every kind, a remembered place brought
// back onto the screen, the box the game is drawn in, and the file the place is kept in.
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/WindowPlace.h"

namespace {

const eng::Size kDesign(720, 1280);

TEST(WindowPlace, FirstWindowTakesMostOfTheUsableHeightAtTheDesignsAspect) {
    struct Case {
        const char* display;
        eng::Rect usable;
        int width, height;
    };
    const Case cases[] = {
        {"full HD under a panel", eng::Rect(0, 32, 1920, 1048), 471, 838},
        {"4K", eng::Rect(0, 0, 3840, 2160), 972, 1728},
        {"a second screen to the right", eng::Rect(1920, 0, 1280, 1024), 460, 819},
        // A narrow display bounds the width; a tiny one still gets the smallest usable window.
        {"narrow", eng::Rect(0, 0, 400, 2000), 360, 640},
        {"tiny", eng::Rect(0, 0, 320, 400), 270, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        const eng::WindowPlace p = eng::firstWindowPlace(c.usable, kDesign);
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
        // Centred on that display.
        EXPECT_NEAR(p.x + p.width / 2.0, c.usable.getMidX(), 1.0);
        EXPECT_NEAR(p.y + p.height / 2.0, c.usable.getMidY(), 1.0);
        EXPECT_FALSE(p.fullscreen);
    }
}

TEST(WindowPlace, ARememberedPlaceComesBackOntoTheScreen) {
    const eng::Rect usable(0, 0, 1920, 1080);
    struct Case {
        const char* what;
        eng::WindowPlace saved;
        eng::WindowPlace want;
    };
    const Case cases[] = {
        {"kept as it was", {100, 50, 500, 900, true}, {100, 50, 500, 900, true}},
        {"too small grows to the minimum", {100, 50, 60, 60, false}, {100, 50, 270, 480, false}},
        {"taller than the screen shrinks to it", {100, 0, 700, 3000, false}, {100, 0, 700, 1080, false}},
        {"on a screen that is gone is centred", {4000, 100, 500, 900, false}, {710, 90, 500, 900, false}},
        {"title bar above the screen is centred", {100, -300, 500, 900, false}, {710, 90, 500, 900, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const eng::WindowPlace p = eng::fitWindowPlace(c.saved, usable);
        EXPECT_EQ(p.x, c.want.x);
        EXPECT_EQ(p.y, c.want.y);
        EXPECT_EQ(p.width, c.want.width);
        EXPECT_EQ(p.height, c.want.height);
        EXPECT_EQ(p.fullscreen, c.want.fullscreen);
    }
}

TEST(WindowPlace, TheFileReadsBackWhatWasWrittenAndRefusesDamage) {
    const eng::WindowPlace place{-1280, 24, 540, 960, true};
    const auto back = eng::parseWindowPlace(eng::formatWindowPlace(place));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->x, -1280);
    EXPECT_EQ(back->y, 24);
    EXPECT_EQ(back->width, 540);
    EXPECT_EQ(back->height, 960);
    EXPECT_TRUE(back->fullscreen);

    for (const char* bad : {
             "",
             "x 1\ny 2\nwidth 3\nheight 4\n",                          // a line missing
             "x 1\ny 2\nwidth 0\nheight 4\nfullscreen 0\n",            // no size
             "x 1\ny 2\nwidth 3\nheight 4\nfullscreen 2\n",            // not a switch
             "x 1\ny 2\nwidth 3\nheight 99999999999\nfullscreen 0\n",  // out of range
             "x 1.5\ny 2\nwidth 3\nheight 4\nfullscreen 0\n",          // not whole
             "x 1\ny 2\nwidth 3\nheight 4\nfullscreen 0\ncolour 7\n",  // unknown
             "x\ny 2\nwidth 3\nheight 4\nfullscreen 0\n",              // no value
         }) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(eng::parseWindowPlace(bad));
    }
}

// A window keeps the board's aspect: the design area fills the largest box of its shape, and window
// pixels map through that box; a phone's view still stretches to fill.
TEST(WindowPlace, WindowPixelsMapThroughTheBox) {
    struct Case {
        const char* what;
        bool keepAspect;
        eng::Size frame;
        eng::Vec2 pixel;
        eng::Vec2 design;
    };
    const Case cases[] = {
        {"wide window: the box's left edge", true, {1000, 700}, {303, 0}, {0, 1280}},
        {"wide window: the middle", true, {1000, 700}, {500, 350}, {360, 640}},
        {"wide window: the box's right edge", true, {1000, 700}, {697, 700}, {720, 0}},
        {"wide window: on the left bar", true, {1000, 700}, {100, 350}, {-371.0f, 640}},
        {"tall window: the top bar", true, {450, 1000}, {225, 50}, {360, 1360}},
        {"phone view stretches", false, {1000, 700}, {500, 350}, {360, 640}},
        {"phone view stretches: a corner", false, {1000, 700}, {100, 0}, {72, 1280}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::GLView view("test");
        view.setKeepAspect(c.keepAspect);
        view.setFrameSize(c.frame.width, c.frame.height);
        view.setDesignResolutionSize(720, 1280, eng::ResolutionPolicy::EXACT_FIT);
        const eng::Vec2 d = view.convertToDesign(c.pixel);
        EXPECT_NEAR(d.x, c.design.x, 1.0f);
        EXPECT_NEAR(d.y, c.design.y, 1.0f);
    }
}

}  // namespace
