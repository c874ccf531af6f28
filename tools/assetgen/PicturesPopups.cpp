// Popup pictures: dimmer, question card and its buttons, pause, go-on and result popups.
#include <cmath>

#include "Catalog.h"
#include "Style.h"
#include "Words.h"

namespace ag {

namespace {

void headerBand(cairo_t* cr, double x, double y, double w, double h, double r, const Rgba& base) {
    cairo_save(cr);
    roundRect(cr, x, y, w, h + r, r);
    cairo_clip(cr);
    cairo_rectangle(cr, x, y, w, h);
    fillVertical(cr, y, h, lighter(base, 0.15), base);
    cairo_rectangle(cr, x, y + h - 5, w, 5);
    setColor(cr, darker(base, 0.25));
    cairo_fill(cr);
    cairo_restore(cr);
}

void smallBadge(cairo_t* cr, double cx, double cy, double r, const Rgba& base, Icon ic) {
    roundButton(cr, cx, cy, r, base);
    iconOutlined(cr, ic, cx, cy - 2, r * 1.0, pal::white, darker(base, 0.45), 2);
}

}  // namespace

void addPopupPictures(Catalog& out) {
    out.push_back({"popup/bg_back.webp", 720, 1280, [](cairo_t* cr) {
                       cairo_rectangle(cr, 0, 0, 720, 1280);
                       setColor(cr, hex(0x0B161E));
                       cairo_fill(cr);
                   }});

    // The question card hangs from y 630: messages at 250 from its bottom, buttons near 120.
    // Hung from its top edge; what it holds is placed from its bottom, the review title's middle at
    // 310, so the height leaves that title a clear gap under the header band.
    out.push_back({"common/game_close_popup.webp", 660, 406, [](cairo_t* cr) {
                       panel(cr, 0, 0, 660, 406, 36, creamPanel());
                       headerBand(cr, 15, 11, 630, 46, 30, pal::teal);
                       for (int i = 0; i < 3; ++i) {
                           cairo_arc(cr, 300 + i * 30, 34, 6, 0, 2 * M_PI);
                           cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
                           cairo_fill(cr);
                       }
                   }});
    out.push_back(
        {"common/bt_no.webp", 160, 96, [](cairo_t* cr) { iconButton(cr, 4, 2, 152, 92, pal::coral, Icon::Cross); }});
    out.push_back(
        {"common/bt_yes.webp", 160, 96, [](cairo_t* cr) { iconButton(cr, 4, 2, 152, 92, pal::green, Icon::Check); }});
    out.push_back({"common/bt_more.webp", 160, 96,
                   [](cairo_t* cr) { iconButton(cr, 4, 2, 152, 92, hex(0xE0708E), Icon::Grid); }});
    out.push_back({"common/close_bt.webp", 84, 84, [](cairo_t* cr) {
                       roundButton(cr, 42, 40, 34, pal::coral);
                       iconOutlined(cr, Icon::Cross, 42, 38, 34, pal::white, darker(pal::coral, 0.45), 2);
                   }});

    // Pause: anchored at (-0.25, 0) from (10, 5), so it spans x 125..585; buttons from x 190.
    out.push_back({"popup/pause/game_pause_popup.webp", 460, 680, [](cairo_t* cr) {
                       panel(cr, 0, 0, 460, 680, 40, creamPanel());
                       headerBand(cr, 15, 11, 430, 90, 34, pal::teal);
                       smallBadge(cr, 230, 56, 30, hex(0x5C7C8F), Icon::Pause);
                   }});
    addLanguagePictures(out, "popup/pause/side_option_menu_", 330, 110, [](cairo_t* cr, const std::string& l) {
        wordButton(cr, 4, 2, 322, 106, hex(0x5C7C8F), Icon::Home, word("mainmenu", l));
    });
    addLanguagePictures(out, "popup/pause/side_option_retry_", 330, 110, [](cairo_t* cr, const std::string& l) {
        wordButton(cr, 4, 2, 322, 106, pal::gold, Icon::Retry, word("retry", l));
    });
    addLanguagePictures(out, "popup/pause/side_option_continue_", 330, 110, [](cairo_t* cr, const std::string& l) {
        wordButton(cr, 4, 2, 322, 106, pal::green, Icon::Play, word("resume", l));
    });

    // Result popup: the whole design area, the card spans x 30..690, y 80..1000 on screen.
    // The card itself, 650 x 1000 centred at (360, 640): the go-on popup places its parts on it
    // (a title at its x 325 is centred), the result popup places its parts on the screen, its
    // gold plate and label in the header band at y 1020 and the reward button on the bottom edge.
    // Both popups put their gold amount on the screen at (75, 1025), right-aligned to x 225: the
    // card carries a plate there (the card's x 35..215, y 94..146), which the result popup's own
    // gold button covers.
    // Shown centred at (360, 640), so the picture spans 140..1140. The card ends at 300: 55 under
    // the result's button row (its bottom at 400) and through the middle of the go-on popup's
    // continue button (at 300); below it the picture is empty, where the result's reward button hangs.
    out.push_back({"popup/result/result_popup.webp", 650, 1000,
                   [](cairo_t* cr) {
                       panel(cr, 6, 4, 638, 836, 42, creamPanel());
                       headerBand(cr, 20, 14, 610, 160, 36, pal::teal);
                       for (int i = 0; i < 12; ++i) {
                           double x = 55 + i * 50, y = 44 + (i % 3) * 26;
                           if (x < 240 && y > 60) continue;
                           cairo_arc(cr, x, y, 3 + (i % 2) * 2, 0, 2 * M_PI);
                           cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
                           cairo_fill(cr);
                       }
                       goldPlate(cr, 35, 94, 180, 52);
                   },
                   true});
    addLanguagePictures(out, "popup/result/text_stage_", 160, 56, [](cairo_t* cr, const std::string& l) {
        text(cr, word("stage", l), 80, 28, 156, 52, captionStyle(42));
    });
    addLanguagePictures(out, "popup/result/text_result_", 300, 70, [](cairo_t* cr, const std::string& l) {
        text(cr, word("result", l), 150, 35, 296, 66, captionStyle(50));
    });
    out.push_back({"popup/result/result_mini_.webp", 440, 80, [](cairo_t* cr) {
                       roundRect(cr, 2, 4, 436, 72, 22);
                       setColor(cr, hex(0xE9D8BC));
                       cairo_fill(cr);
                       roundRect(cr, 4, 6, 432, 66, 20);
                       fillVertical(cr, 6, 66, hex(0xF3E6CF), hex(0xFFF8EA));
                   }});
    addLanguagePictures(out, "popup/result/text_reult_score_", 150, 44, [](cairo_t* cr, const std::string& l) {
        text(cr, word("scorecap", l), 75, 22, 146, 40, inkStyle(30));
    });
    addLanguagePictures(out, "popup/result/text_reult_getgold_", 150, 44, [](cairo_t* cr, const std::string& l) {
        text(cr, word("goldcap", l), 75, 22, 146, 40, inkStyle(30));
    });
    // "New record" is two words in most languages: the badge holds them on two lines when one is too
    // narrow, at the English size.
    addLanguagePictures(out, "popup/result/text_best_", 120, 50, [](cairo_t* cr, const std::string& l) {
        roundRect(cr, 2, 3, 116, 44, 16);
        setColor(cr, pal::coral);
        cairo_fill(cr);
        TextStyle t = captionStyle(18);
        t.outline = darker(pal::coral, 0.4);
        t.maxLines = 2;
        text(cr, word("newbest", l), 60, 25, 110, 42, t);
    });
    addLanguagePictures(out, "popup/result/text_continue_", 460, 70, [](cairo_t* cr, const std::string& l) {
        text(cr, word("continueq", l), 230, 35, 456, 66, inkStyle(48));
    });
    addLanguagePictures(out, "popup/result/reward_result/ad_reward_result_", 400, 110,
                        [](cairo_t* cr, const std::string& l) {
                            const Rgba base = pal::green;
                            button(cr, 4, 2, 392, 106, 28, base);
                            iconOutlined(cr, Icon::Film, 54, 48, 54, pal::white, darker(base, 0.45), 2);
                            coin(cr, 348, 48, 24);
                            TextStyle t = captionStyle(32);
                            t.outline = darker(base, 0.45);
                            text(cr, word("bonusgold", l), 210, 34, 250, 40, t);
                            TextStyle s = captionStyle(20);
                            s.outline = darker(base, 0.45);
                            s.color = hex(0xE9FFE6);
                            text(cr, word("watchvideo", l), 210, 70, 250, 26, s);
                        });
    // The row's centres stand at x 160, 335 and 535: with the next button 50 wider than the other
    // two, the gaps between them are equal (45 each).
    out.push_back({"popup/result/result_bt_main.webp", 130, 110,
                   [](cairo_t* cr) { iconButton(cr, 2, 2, 126, 106, pal::sky, Icon::Home); }});
    out.push_back({"popup/result/result_bt_retry.webp", 130, 110,
                   [](cairo_t* cr) { iconButton(cr, 2, 2, 126, 106, pal::gold, Icon::Retry); }});
    out.push_back({"popup/result/result_bt_next.webp", 180, 110,
                   [](cairo_t* cr) { iconButton(cr, 2, 2, 176, 106, pal::green, Icon::Next); }});
    out.push_back({"popup/result/result_bt_share.webp", 80, 80, [](cairo_t* cr) {
                       roundButton(cr, 40, 38, 32, pal::sky);
                       iconOutlined(cr, Icon::Share, 40, 36, 34, pal::white, darker(pal::sky, 0.45), 2);
                   }});
    // A button to the shop centred at x 160: inside the card's rim, and with room for the amount
    // (right-aligned to x 225) before its plus badge.
    // The way to the shop: a coin with a "+" at the picture's right end. Centred on the gold plate
    // of the result popup (x 160) it stands 12 past the plate's end, so the whole plate is the
    // button; the go-on popup shows it on its own under the header.
    out.push_back({"popup/result/result_gold.webp", 316, 62, [](cairo_t* cr) {
                       const double cx = 288, cy = 31;
                       roundButton(cr, cx, cy, 27, pal::green);
                       coin(cr, cx - 3, cy - 2, 14);
                       cairo_arc(cr, cx + 13, cy + 12, 10, 0, 2 * M_PI);
                       setColor(cr, pal::white);
                       cairo_fill_preserve(cr);
                       setColor(cr, darker(pal::green, 0.4));
                       cairo_set_line_width(cr, 2);
                       cairo_stroke(cr);
                       cairo_set_line_width(cr, 3.5);
                       cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                       cairo_move_to(cr, cx + 8, cy + 12);
                       cairo_line_to(cr, cx + 18, cy + 12);
                       cairo_move_to(cr, cx + 13, cy + 7);
                       cairo_line_to(cr, cx + 13, cy + 17);
                       cairo_stroke(cr);
                   }});
    out.push_back({"popup/result/result_bt_continue.webp", 300, 100, [](cairo_t* cr) {
                       button(cr, 4, 2, 292, 96, 28, pal::green);
                       iconOutlined(cr, Icon::Play, 118, 46, 50, pal::white, darker(pal::green, 0.45), 2);
                       iconOutlined(cr, Icon::Clock, 182, 46, 50, pal::white, darker(pal::green, 0.45), 2);
                   }});
    // Go-on card centred at (325, 420): the price row at y 460, the "+60" row at y 300.
    out.push_back({"popup/result/result_time.webp", 320, 320, [](cairo_t* cr) {
                       roundRect(cr, 4, 6, 312, 308, 30);
                       setColor(cr, hex(0xE9D8BC));
                       cairo_fill(cr);
                       roundRect(cr, 7, 8, 306, 302, 28);
                       fillVertical(cr, 8, 302, hex(0xFFF8EA), hex(0xF3E6CF));
                       coin(cr, 58, 120, 26);
                       cairo_move_to(cr, 30, 200);
                       cairo_line_to(cr, 290, 200);
                       setColor(cr, hex(0xD9C29E));
                       cairo_set_line_width(cr, 3);
                       cairo_stroke(cr);
                       roundButton(cr, 58, 278, 26, pal::gold);
                       iconOutlined(cr, Icon::Clock, 58, 276, 32, pal::white, darker(pal::gold, 0.5), 2);
                   }});
}

}  // namespace ag
