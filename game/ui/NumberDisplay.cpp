// Rows of digit pictures: glyph choice, layout and redraw.
#include "game/ui/NumberDisplay.h"

#include <cmath>

NumberDisplay::NumberDisplay(const NumberRowStyle& s) : style(s), slots(kSlots) {}

std::string NumberDisplay::glyphPath(int family, char c) {
    bool digit = c >= '0' && c <= '9';
    switch (family) {
        case 0:
            if (digit) return std::string("number/ingame_stage_num") + c + ".webp";
            if (c == '/') return "number/stage_top_slash.webp";
            return "";
        case 1:
            return digit ? std::string("number/reult_stage_top_num") + c + ".webp" : "";
        case 2:
            return digit ? std::string("number/result_continue_num") + c + ".webp" : "";
        default:
            return "";
    }
}

float NumberDisplay::startX(const NumberRowStyle& s, size_t len) {
    float offset = s.halfStep * static_cast<float>(len == 0 ? 0 : len - 1);
    return s.centreX - std::trunc(offset);
}

void NumberDisplay::clear(bool onlyRunning) {
    for (auto& slot : slots) {
        if (auto g = slot.lock()) {
            if (!onlyRunning || g->isRunning()) g->removeFromParent();
        }
        slot.reset();
    }
}

void NumberDisplay::forget() {
    for (auto& slot : slots) slot.reset();
}

void NumberDisplay::draw(eng::Node& parent, const std::string& text) {
    // A text longer than the four slots (round 10 of a long stage, a five-digit score) gets one
    // slot per character instead of glyphs that nothing could take away again.
    if (slots.size() < text.size()) slots.resize(text.size());
    float x0 = startX(style, text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        auto glyph = eng::Sprite::create(glyphPath(style.family, text[i]));
        if (!glyph) continue;
        if (style.scale != 1.0f) glyph->setScale(style.scale);
        if (style.tinted) glyph->setColor(style.color);
        glyph->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        glyph->setPosition(eng::Vec2(x0 + static_cast<float>(i) * style.step, style.y));
        if (!glyph->getParent()) parent.addChild(glyph, style.hasZ ? style.z : 0);
        slots[i] = glyph;
    }
}

std::vector<std::shared_ptr<eng::Sprite>> NumberDisplay::glyphs() const {
    std::vector<std::shared_ptr<eng::Sprite>> out;
    for (auto& slot : slots)
        if (auto g = slot.lock()) out.push_back(g);
    return out;
}
