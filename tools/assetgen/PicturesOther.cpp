// The logo, the agreement screen's pictures (Korean devices) and the editor's pictures.
#include <cmath>

#include "Catalog.h"
#include "Style.h"

namespace ag {

namespace {

// The maker's mark: a rounded tile with a star drawn in one stroke, pins at its corners.
void logo(cairo_t* cr, int w, int h) {
    double cx = w / 2.0, tile = 170, ty = 16;
    softShadow(cr, cx - tile / 2, ty, tile, tile, 44, 10, 0.35);
    roundRect(cr, cx - tile / 2, ty, tile, tile, 44);
    fillVertical(cr, ty, tile, hex(0x4DB6AC), hex(0x2A7F86));
    double r = 54, sx = cx, sy = ty + tile / 2 + 6;
    double px[5], py[5];
    for (int i = 0; i < 5; ++i) {
        double a = -M_PI / 2 + i * 2 * M_PI / 5;
        px[i] = sx + r * std::cos(a);
        py[i] = sy + r * std::sin(a);
    }
    static const int order[] = {0, 2, 4, 1, 3, 0};
    cairo_move_to(cr, px[0], py[0]);
    for (int i = 1; i < 6; ++i) cairo_line_to(cr, px[order[i]], py[order[i]]);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 10);
    setColor(cr, hex(0xFFF1C1));
    cairo_stroke(cr);
    for (int i = 0; i < 5; ++i) {
        cairo_arc(cr, px[i], py[i], 9, 0, 2 * M_PI);
        setColor(cr, pal::white);
        cairo_fill(cr);
        cairo_arc(cr, px[i], py[i], 4.5, 0, 2 * M_PI);
        setColor(cr, pal::coral);
        cairo_fill(cr);
    }
    TextStyle t;
    t.size = 64;
    t.color = hex(0x23384A);
    text(cr, "quovana", cx, ty + tile + 56, w - 20, 80, t);
}

TextStyle koInk(double size, bool bold = true) {
    TextStyle t;
    t.size = size;
    t.color = hex(0x3B3F46);
    t.bold = bold;
    t.family = "NanumGothic";
    return t;
}

void agreeLine(cairo_t* cr, int w, int h, const char* words) {
    roundRect(cr, 2, 2, w - 4, h - 4, 18);
    setColor(cr, hex(0xDCE3E8));
    cairo_fill(cr);
    roundRect(cr, 4, 4, w - 8, h - 8, 16);
    setColor(cr, pal::white);
    cairo_fill(cr);
    // The tick box sits 30 from the left edge, where the game puts the tick.
    roundRect(cr, 14, h / 2.0 - 16, 32, 32, 8);
    setColor(cr, hex(0x9AA6B2));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    textLeft(cr, words, 62, h / 2.0, w - 62 - 120, h - 20, koInk(22));
}

}  // namespace

void addOtherPictures(Catalog& out) {
    out.push_back({"CI_quovana.png", 420, 300, [](cairo_t* cr) { logo(cr, 420, 300); }});

    // The agreement board: children are placed from its size (W 640, H 760).
    out.push_back({"agree/Board.png", 640, 760, [](cairo_t* cr) {
                       PanelStyle s;
                       s.top = hex(0xFFFFFF);
                       s.bottom = hex(0xF3F6F8);
                       s.rim = hex(0xC9D3DB);
                       s.shadow = 12;
                       panel(cr, 0, 0, 640, 760, 36, s);
                       TextStyle t = koInk(20, false);
                       t.color = hex(0x6B7480);
                       t.maxLines = 2;
                       text(cr, "두 항목에 모두 동의하시면 게임을 시작할 수 있습니다.", 320, 540, 540, 60, t);
                   }});
    out.push_back({"agree/InBoard.png", 600, 240, [](cairo_t* cr) {
                       roundRect(cr, 0, 0, 600, 240, 26);
                       fillVertical(cr, 0, 240, hex(0x3FA7A0), hex(0x2A7F86));
                       iconOutlined(cr, Icon::Shield, 300, 62, 64, pal::white, hex(0x1E5560), 2);
                       TextStyle t = koInk(34);
                       t.color = pal::white;
                       text(cr, "이용약관 및 개인정보 동의", 300, 132, 560, 48, t);
                       TextStyle b = koInk(21, false);
                       b.color = hex(0xE6F6F4);
                       b.maxLines = 2;
                       text(cr, "게임을 시작하기 전에 아래 약관을 확인하고 동의해 주세요.", 300, 192, 540, 60, b);
                   }});
    out.push_back({"agree/CheckButton_Service.png", 560, 76,
                   [](cairo_t* cr) { agreeLine(cr, 560, 76, "서비스 이용약관 동의 (필수)"); }});
    out.push_back({"agree/CheckButton_Privacy.png", 560, 76,
                   [](cairo_t* cr) { agreeLine(cr, 560, 76, "개인정보 수집 및 이용 동의 (필수)"); }});
    // White on a deep teal, outlined, in the middle of the face (above the lip).
    out.push_back({"agree/LinkButton.png", 90, 50, [](cairo_t* cr) {
                       const Rgba base = hex(0x23707A);
                       button(cr, 2, 2, 86, 46, 14, base);
                       TextStyle t = koInk(21);
                       t.color = pal::white;
                       t.outline = darker(base, 0.5);
                       t.outlineWidth = 2;
                       text(cr, "보기", 45, 24, 76, 32, t);
                   }});
    // Behind the agreement board, which is scaled to fit the screen: the game's own colours.
    out.push_back({"agree/Back.png", 720, 1280, [](cairo_t* cr) {
                       cairo_rectangle(cr, 0, 0, 720, 1280);
                       fillVertical(cr, 0, 1280, hex(0x2A7F86), hex(0x3FA7A0));
                       lightBlobs(cr, {{90, 200, 200}, {640, 380, 240}, {120, 1050, 260}, {620, 1150, 180}}, 0.16);
                   }});
    out.push_back({"agree/OkButton.png", 300, 90, [](cairo_t* cr) {
                       button(cr, 4, 2, 292, 86, 26, pal::green);
                       TextStyle t = koInk(30);
                       t.color = pal::white;
                       t.outline = darker(pal::green, 0.45);
                       t.outlineWidth = 2;
                       text(cr, "동의하고 시작", 150, 40, 270, 56, t);
                   }});
    out.push_back({"agree/Check.png", 44, 44,
                   [](cairo_t* cr) { iconOutlined(cr, Icon::Check, 22, 22, 42, pal::green, hex(0x2F6B3D), 2); }});

    // The editor's board area: 640 x 680 centred at (360, 570), shown at opacity 112.
    out.push_back({"createMapBg.webp", 640, 680, [](cairo_t* cr) {
                       roundRect(cr, 0, 0, 640, 680, 24);
                       setColor(cr, hex(0xFFFFFF, 0.85));
                       cairo_fill(cr);
                       for (int x = 20; x < 640; x += 20) {
                           cairo_move_to(cr, x + 0.5, 0);
                           cairo_line_to(cr, x + 0.5, 680);
                       }
                       for (int y = 20; y < 680; y += 20) {
                           cairo_move_to(cr, 0, y + 0.5);
                           cairo_line_to(cr, 640, y + 0.5);
                       }
                       cairo_set_source_rgba(cr, 0.16, 0.44, 0.47, 0.35);
                       cairo_set_line_width(cr, 1);
                       cairo_stroke(cr);
                       roundRect(cr, 2, 2, 636, 676, 22);
                       setColor(cr, pal::teal);
                       cairo_set_line_width(cr, 4);
                       cairo_stroke(cr);
                   }});
    // The selection rectangle, cropped from the corner up to the whole screen.
    out.push_back({"pinMoving_rect.webp", 720, 1280, [](cairo_t* cr) {
                       cairo_rectangle(cr, 0, 0, 720, 1280);
                       setColor(cr, hex(0x5FA9DF));
                       cairo_fill(cr);
                   }});
}

}  // namespace ag
