// Every picture the game names is in the built tree, decodes, and has the size its layout needs.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kRoot = BW_TEST_RESOURCE_DIR;
const std::vector<std::string> kLanguages = {"de", "en", "es", "fr", "hi", "id", "it",  "ja",
                                             "ko", "pt", "ru", "th", "tr", "vi", "zhs", "zht"};

// Pictures named without a language suffix.
const std::vector<std::string> kPictures = {
    "CI_quovana.png",
    "agree/Board.png",
    "agree/Check.png",
    "agree/CheckButton_Privacy.png",
    "agree/CheckButton_Service.png",
    "agree/InBoard.png",
    "agree/LinkButton.png",
    "agree/OkButton.png",
    "common/bt_more.webp",
    "common/bt_no.webp",
    "common/bt_yes.webp",
    "common/close_bt.webp",
    "common/game_close_popup.webp",
    "createMapBg.webp",
    "inGame/ingame_bg.webp",
    "inGame/ingame_bt_hint_gold.webp",
    "inGame/ingame_bt_pause.webp",
    "inGame/ingame_hint.webp",
    "inGame/ingame_line.webp",
    "inGame/ingame_line1.webp",
    "inGame/ingame_line1_1.webp",
    "inGame/ingame_line2.webp",
    "inGame/ingame_line2_2.webp",
    "inGame/ingame_line3.webp",
    "inGame/ingame_line3_3.webp",
    "inGame/ingame_line_back.webp",
    "inGame/ingame_top_mini__time.webp",
    "inGame/ingame_top_mini_i_timegage01.webp",
    "inGame/ingame_top_mini_timegage00.webp",
    "inGame/line_arrow.webp",
    "inGame/pin.webp",
    "inGame/ui_bottom.webp",
    "inGame/ui_top.webp",
    "inGame/ui_top_bar_mini.webp",
    "inGame/ui_top_bar_stage.webp",
    "main/ad_reward_main.webp",
    "main/every_gotit.webp",
    "main/everyday.webp",
    "main/main_bg1.webp",
    "main/main_bg2.webp",
    "main/main_bt_exit.webp",
    "main/main_gold.webp",
    "main/main_stage_bt_clear.webp",
    "main/main_stage_bt_lock.webp",
    "main/main_stage_bt_unlock.webp",
    "main/main_top.webp",
    "main/main_top_bt_game.webp",
    "main/main_top_bt_moregame.webp",
    "main/main_top_bt_option.webp",
    "main/main_top_bt_share.webp",
    "main/reward_gold.webp",
    "main/shop/close_bt.webp",
    "main/shop/shop_board.webp",
    "main/shop/shop_gold.webp",
    "main/side/side_gamecenter.webp",
    "main/side/side_option.webp",
    "main/side/side_option_gdpr.webp",
    "main/side/slide.webp",
    "main/title.webp",
    "number/+.webp",
    "number/stage_top_slash.webp",
    "pinMoving_rect.webp",
    "popup/bg_back.webp",
    "popup/pause/game_pause_popup.webp",
    "popup/result/result_bt_continue.webp",
    "popup/result/result_bt_main.webp",
    "popup/result/result_bt_next.webp",
    "popup/result/result_bt_retry.webp",
    "popup/result/result_bt_share.webp",
    "popup/result/result_gold.webp",
    "popup/result/result_mini_.webp",
    "popup/result/result_popup.webp",
    "popup/result/result_time.webp",
};

// Families numbered 0..9 (digits) and 0..5 (shop packs).
const std::vector<std::pair<std::string, int>> kNumbered = {
    {"number/ingame_stage_num", 10},    {"number/main_stage_num", 10}, {"number/result_continue_num", 10},
    {"number/reult_stage_top_num", 10}, {"main/shop/shop_cash", 6},
};

// Base names that get a language suffix and ".webp".
const std::vector<std::string> kLanguageBases = {
    "inGame/ingame_bt_hint_",
    "inGame/ingame_bt_reset_",
    "inGame/ingame_bt_undo_",
    "inGame/text_best_",
    "inGame/text_round_",
    "inGame/text_score_",
    "inGame/text_stage_",
    "main/main_bt_mini_",
    "main/main_bt_shop_",
    "main/main_title_",
    "main/shop/text_shop_",
    "main/side/side_gamecenter_Leaderboards_",
    "main/side/side_gamecenter_achieve_",
    "main/side/side_gamecenter_sign_in_",
    "main/side/side_gamecenter_sign_out_",
    "main/side/side_option_bgm_off_",
    "main/side/side_option_bgm_on_",
    "main/side/side_option_effect_off_",
    "main/side/side_option_effect_on_",
    "main/side/side_option_facebook_",
    "main/side/side_option_help_",
    "main/side/side_option_review_",
    "main/side/side_option_reward_",
    "main/side/side_option_share_",
    "main/side/side_option_youtube_",
    "main/text_everyday_",
    "popup/pause/side_option_continue_",
    "popup/pause/side_option_menu_",
    "popup/pause/side_option_retry_",
    "popup/result/reward_result/ad_reward_result_",
    "popup/result/text_best_",
    "popup/result/text_continue_",
    "popup/result/text_result_",
    "popup/result/text_reult_getgold_",
    "popup/result/text_reult_score_",
    "popup/result/text_stage_",
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // top row first
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Decodes with SDL2_image, independent of the engine's loader; width 0 when it fails.
Picture decode(const std::string& name) {
    static const bool ready = (IMG_Init(IMG_INIT_PNG | IMG_INIT_WEBP) & (IMG_INIT_PNG | IMG_INIT_WEBP)) != 0;
    Picture p;
    if (!ready) return p;
    SDL_Surface* raw = IMG_Load((kRoot + name).c_str());
    if (!raw) return p;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return p;
    p.width = s->w;
    p.height = s->h;
    p.rgba.resize(static_cast<size_t>(s->w) * s->h * 4);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        std::copy_n(static_cast<const uint8_t*>(s->pixels) + y * s->pitch, s->w * 4,
                    &p.rgba[static_cast<size_t>(y) * s->w * 4]);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return p;
}

std::vector<std::string> everyPicture() {
    std::vector<std::string> all = kPictures;
    for (const auto& [prefix, count] : kNumbered)
        for (int i = 0; i < count; ++i) all.push_back(prefix + std::to_string(i) + ".webp");
    for (const std::string& base : kLanguageBases)
        for (const std::string& lang : kLanguages) all.push_back(base + lang + ".webp");
    return all;
}

TEST(AssetPictures, EveryNamedPictureAndLanguageVariantDecodes) {
    std::vector<std::string> all = everyPicture();
    EXPECT_EQ(all.size(), 73u + 40u + 6u + 36u * 16u);
    for (const std::string& name : all) {
        Picture p = decode(name);
        EXPECT_GT(p.width, 0) << name;
        EXPECT_GT(p.height, 0) << name;
    }
}

TEST(AssetPictures, LanguageVariantsOfOneBaseShareTheirSize) {
    // The layouts place a language picture once for every language.
    for (const std::string& base : kLanguageBases) {
        Picture en = decode(base + "en.webp");
        for (const std::string& lang : kLanguages) {
            Picture p = decode(base + lang + ".webp");
            EXPECT_EQ(p.width, en.width) << base << lang;
            EXPECT_EQ(p.height, en.height) << base << lang;
        }
    }
}

TEST(AssetPictures, EveryLanguageDrawsItsOwnWords) {
    // A language whose pictures equal the English ones was copied, not drawn; only loanwords
    // (German "Shop", "Gold", "Videos") may read the same as in English.
    for (const std::string& lang : kLanguages) {
        if (lang == "en") continue;
        std::vector<std::string> same;
        for (const std::string& base : kLanguageBases) {
            Picture p = decode(base + lang + ".webp"), en = decode(base + "en.webp");
            ASSERT_GT(p.width, 0) << base << lang;
            if (p.rgba == en.rgba) same.push_back(base);
        }
        EXPECT_LE(same.size(), kLanguageBases.size() / 5)
            << lang << " shares " << ::testing::PrintToString(same) << " with English";
    }
}

struct SizeRule {
    const char* name;
    int minW, maxW, minH, maxH;
};

TEST(AssetPictures, PicturesHaveTheSizesTheirPlacesNeed) {
    const SizeRule rules[] = {
        // Cropped from the corner by texture rectangles: exact heights, long strips.
        {"inGame/ingame_line_back.webp", 1600, 1 << 16, 48, 48},
        {"inGame/ingame_line.webp", 1600, 1 << 16, 22, 22},
        {"inGame/ingame_line1.webp", 1600, 1 << 16, 22, 22},
        {"inGame/ingame_line2.webp", 1600, 1 << 16, 22, 22},
        {"inGame/ingame_line3.webp", 1600, 1 << 16, 22, 22},
        {"inGame/ingame_line1_1.webp", 56, 56, 56, 56},
        {"inGame/ingame_line2_2.webp", 56, 56, 56, 56},
        {"inGame/ingame_line3_3.webp", 56, 56, 56, 56},
        {"inGame/line_arrow.webp", 66, 66, 48, 48},
        {"inGame/pin.webp", 64, 80, 64, 80},
        {"pinMoving_rect.webp", 720, 1 << 16, 1280, 1 << 16},
        {"inGame/ingame_top_mini_timegage00.webp", 490, 1 << 16, 48, 48},
        {"createMapBg.webp", 640, 640, 680, 680},
        // Full-screen frames whose children are placed in screen coordinates.
        {"popup/bg_back.webp", 720, 720, 1280, 1280},
        {"inGame/ingame_bg.webp", 720, 720, 1280, 1280},
        // The shop board, centred at (360, 600), has its corner on the screen's origin.
        {"main/shop/shop_board.webp", 720, 720, 1200, 1200},
        // The result card: the go-on popup centres its parts on the card's own x 325.
        {"popup/result/result_popup.webp", 650, 650, 1000, 1000},
        // Side panels slide 500 units off screen.
        {"main/side/slide.webp", 500, 500, 1280, 1280},
        // The header band reaches down to the stage list's top edge at y 930.
        {"main/main_top.webp", 720, 720, 350, 350},
        {"inGame/ui_top.webp", 720, 720, 269, 1280},
        {"inGame/ui_bottom.webp", 720, 720, 187, 1280},
        // Stage buttons: 140 apart in a row, 160 between rows, digits around (58, 72.5).
        {"main/main_stage_bt_clear.webp", 100, 140, 100, 160},
        {"main/main_stage_bt_unlock.webp", 100, 140, 100, 160},
        {"main/main_stage_bt_lock.webp", 100, 140, 100, 160},
        // Top-row buttons 90 apart.
        {"main/main_top_bt_share.webp", 1, 90, 1, 1 << 16},
        {"main/main_top_bt_moregame.webp", 1, 90, 1, 1 << 16},
        {"main/main_top_bt_option.webp", 1, 90, 1, 1 << 16},
        // Captions that must end before the digits drawn right of them.
        {"inGame/text_stage_en.webp", 1, 144, 1, 1 << 16},
        {"inGame/text_round_en.webp", 1, 74, 1, 1 << 16},
        {"popup/result/text_stage_en.webp", 1, 160, 1, 1 << 16},
    };
    for (const SizeRule& r : rules) {
        Picture p = decode(r.name);
        EXPECT_GE(p.width, r.minW) << r.name;
        EXPECT_LE(p.width, r.maxW) << r.name;
        EXPECT_GE(p.height, r.minH) << r.name;
        EXPECT_LE(p.height, r.maxH) << r.name;
    }
}

TEST(AssetPictures, LineStripsLookTheSameAtEveryLength) {
    // A crop of any length must end the same way it starts: every column is one cross-section.
    for (const char* name : {"inGame/ingame_line_back.webp", "inGame/ingame_line.webp", "inGame/ingame_line1.webp",
                             "inGame/ingame_line2.webp", "inGame/ingame_line3.webp"}) {
        Picture p = decode(name);
        ASSERT_GT(p.width, 0) << name;
        for (int x : {0, 1, p.width / 3, p.width / 2, p.width - 1}) {
            for (int y = 0; y < p.height; ++y) {
                const uint8_t* a = p.at(0, y);
                const uint8_t* b = p.at(x, y);
                for (int c = 0; c < 4; ++c) EXPECT_NEAR(a[c], b[c], 2) << name << " column " << x << " row " << y;
            }
        }
        // The middle of the strip is opaque, so the line reads as solid.
        EXPECT_EQ(p.at(p.width / 2, p.height / 2)[3], 255) << name;
    }
}

// CIE lightness of an sRGB colour, 0..100.
double lightness(const uint8_t* px) {
    auto lin = [](double c) {
        c /= 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    double y = 0.2126 * lin(px[0]) + 0.7152 * lin(px[1]) + 0.0722 * lin(px[2]);
    return y > 0.008856 ? 116 * std::cbrt(y) - 16 : 903.3 * y;
}

double hue(const uint8_t* px) {
    double r = px[0] / 255.0, g = px[1] / 255.0, b = px[2] / 255.0;
    double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    if (d < 1e-6) return 0;
    double h = mx == r ? std::fmod((g - b) / d, 6.0) : mx == g ? (b - r) / d + 2 : (r - g) / d + 4;
    h *= 60;
    return h < 0 ? h + 360 : h;
}

TEST(AssetPictures, PassColoursDifferInLightnessAndHue) {
    // Finished, then one, two and three passes owed: each darker than the one before.
    const char* strips[] = {"inGame/ingame_line.webp", "inGame/ingame_line1.webp", "inGame/ingame_line2.webp",
                            "inGame/ingame_line3.webp"};
    double l[4], h[4];
    for (int i = 0; i < 4; ++i) {
        Picture p = decode(strips[i]);
        ASSERT_GT(p.width, 0) << strips[i];
        const uint8_t* px = p.at(p.width / 2, p.height / 2);
        l[i] = lightness(px);
        h[i] = hue(px);
    }
    for (int i = 0; i + 1 < 4; ++i) EXPECT_GT(l[i] - l[i + 1], 10.0) << strips[i] << " vs " << strips[i + 1];
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) {
            double d = std::fabs(h[i] - h[j]);
            EXPECT_GT(std::min(d, 360 - d), 25.0) << strips[i] << " vs " << strips[j];
        }
    // The groove under every line stays darker than any pass colour but the darkest.
    Picture groove = decode("inGame/ingame_line_back.webp");
    ASSERT_GT(groove.width, 0);
    EXPECT_LT(lightness(groove.at(groove.width / 2, groove.height / 2)), l[2]);
}

TEST(AssetPictures, ArrowPointsAlongPlusX) {
    Picture p = decode("inGame/line_arrow.webp");
    ASSERT_EQ(p.width, 66);
    // Opaque rows per column: wide near the tail, narrowing to the tip at the right.
    auto span = [&](int x) {
        int top = -1, bottom = -1;
        for (int y = 0; y < p.height; ++y)
            if (p.at(x, y)[3] > 128) {
                if (top < 0) top = y;
                bottom = y;
            }
        return top < 0 ? 0 : bottom - top + 1;
    };
    int tail = 0, tip = 0, tipX = 0;
    for (int x = 0; x < p.width / 2; ++x) tail = std::max(tail, span(x));
    for (int x = p.width - 1; x >= 0; --x)
        if (span(x) > 0) {
            tipX = x;
            tip = span(x);
            break;
        }
    EXPECT_GT(tipX, p.width * 3 / 4);
    EXPECT_LT(tip, tail / 3);
    // The tip sits on the middle row, so the arrow runs along the line.
    int mid = -1;
    for (int y = 0; y < p.height; ++y)
        if (p.at(tipX, y)[3] > 128) {
            mid = y;
            break;
        }
    EXPECT_NEAR(mid + tip / 2.0, p.height / 2.0, 3.0);
}

TEST(AssetPictures, PopupFramesAreClearWhereTheScreenShowsThrough) {
    // The list window of the menu's frame overlay stays clear.
    Picture frame = decode("main/main_bg2.webp");
    ASSERT_EQ(frame.height, 1280);
    EXPECT_EQ(frame.at(360, 1280 - 550)[3], 0);
    // The result card is opaque inside and clear at its rounded corners.
    Picture result = decode("popup/result/result_popup.webp");
    ASSERT_EQ(result.height, 1000);
    EXPECT_EQ(result.at(0, 0)[3], 0);
    EXPECT_EQ(result.at(325, 500)[3], 255);
    // The dimmer is opaque everywhere: the game sets its opacity.
    Picture dim = decode("popup/bg_back.webp");
    ASSERT_GT(dim.width, 0);
    EXPECT_EQ(dim.at(0, 0)[3], 255);
    EXPECT_EQ(dim.at(719, 1279)[3], 255);
}

}  // namespace

TEST(AssetPictures, DigitsFillTheirCellsAndSitEvenly) {
    // Rows of digits are drawn one cell apart: a glyph that fills its cell's height reads at the
    // size of the row, and the gaps between neighbours stay alike whichever digits meet.
    for (const char* family : {"number/main_stage_num", "number/ingame_stage_num", "number/reult_stage_top_num",
                               "number/result_continue_num"}) {
        struct Ink {
            int left, right;
        };
        std::vector<Ink> inks;
        int width = 0;
        for (int d = 0; d <= 9; ++d) {
            std::string name = family + std::to_string(d) + ".webp";
            Picture p = decode(name);
            ASSERT_GT(p.width, 0) << name;
            width = p.width;
            int top = p.height, bottom = -1, left = p.width, right = -1;
            for (int y = 0; y < p.height; ++y)
                for (int x = 0; x < p.width; ++x)
                    if (p.at(x, y)[3] > 128) {
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            ASSERT_GE(bottom, top) << name;
            EXPECT_GE(bottom - top + 1, 0.85 * p.height) << name;
            inks.push_back({left, right});
        }
        int widest = 0, narrowest = 1 << 30;
        for (const Ink& a : inks)
            for (const Ink& b : inks) {
                int gap = (width - 1 - a.right) + b.left;
                widest = std::max(widest, gap);
                narrowest = std::min(narrowest, gap);
            }
        EXPECT_LE(widest - narrowest, 0.25 * width) << family << " gaps " << narrowest << " to " << widest;
    }
}
