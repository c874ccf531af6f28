// Keyboard play end to end: from the main menu, stage 1 is chosen and cleared by keys alone, and
// the cursor shows where the keys will tap.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>

#include "support/test_env.h"

namespace {

// Pixels of the cursor's colour in a screenshot.
int cursorPixels(const std::string& png) {
    SDL_Surface* raw = IMG_Load(png.c_str());
    if (!raw) return -1;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return -1;
    int n = 0;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            const uint8_t* p = row + x * 4;
            if (p[0] > 240 && p[1] > 50 && p[1] < 80 && p[2] > 145 && p[2] < 175) ++n;
        }
    }
    SDL_FreeSurface(s);
    return n;
}

TEST(KeyboardPlay, StageOneIsClearedByKeysAlone) {
    bwtest::TempDir dir;
    // The menu opens with the daily gift: its button is the one the first arrow finds. Then down to
    // the bottom row of the stage list and left to stage 1; on the board, the triangle by arrows and
    // Space.
    const std::string lines[] = {
        "wait 4",
        "key down",
        "key enter",
        "wait 1",
        "key down",
        "key down",
        "key down",
        "key left",
        "key left",
        "key enter",
        "wait 3",
        "key right",
        "screenshot " + dir.path + "cursor.png",
        "key space",
        "key right",
        "key space",
        "key left",
        "key space",
        "key up",
        "key space",
        "wait 4",
        "screenshot " + dir.path + "after.png",
        "quit",
    };
    std::string script;
    for (const std::string& line : lines) script += line + "\n";
    bwtest::writeText(dir.path + "keys.txt", script);
    const std::string w = dir.path + "w/";
    ASSERT_EQ(bwtest::exitStatus(std::string(BW_BINARY_DIR) + "desktop/brindlewick --headless --platform quiet " +
                                 "--lang en --writable " + w + " --log " + dir.path + "log.txt --input-script " +
                                 dir.path + "keys.txt >/dev/null 2>&1"),
              0);
    const std::string record = bwtest::readText(w + "playerInfomation.json");
    EXPECT_NE(record.find("\"stageClearNumber\":1"), std::string::npos) << record;
    // The cursor shows on the board while it is played, and is gone with the pins under the result.
    EXPECT_GT(cursorPixels(dir.path + "cursor.png"), 100);
    EXPECT_EQ(cursorPixels(dir.path + "after.png"), 0);
}

}  // namespace
