// Drawing a round's board: sprites on the layer, pass counts, line order, the head pin's selection.
#include "game/board/BoardView.h"

namespace {
// Matches the finished line of the tutorial's pictures.
constexpr eng::Color3B kPassedTint{0x7A, 0xE8, 0x96};
}  // namespace

void BoardView::build(const std::shared_ptr<eng::Node>& on) {
    layer = on;
    for (auto& l : lines) l.draw(on, kLineZ);
    for (auto& p : pins) {
        if (p.sprite) on->addChild(p.sprite, kPinZ);
        if (p.selectAnimation) on->addChild(p.selectAnimation, kPinZ);
    }
}

void BoardView::remove() {
    if (auto on = layer.lock()) {
        for (auto& l : lines) l.removeSprite(on);
        for (auto& p : pins) {
            if (p.sprite) on->removeChild(p.sprite, true);
            if (p.selectAnimation) on->removeChild(p.selectAnimation, true);
            if (p.clearAnimation) on->removeChild(p.clearAnimation, true);
        }
    }
    lines.clear();
    pins.clear();
    layer.reset();
}

bool BoardView::sync(const puzzle::Round& round) {
    showPassCounts(round.stroke);
    if (layer.expired()) return true;
    bool ordered = restack(round.stroke);
    showHead(round.stroke.head());
    return ordered;
}

void BoardView::showPassCounts(const puzzle::Stroke& stroke) {
    for (size_t i = 0; i < lines.size() && static_cast<int32_t>(i) < stroke.lineCount(); ++i) {
        int32_t used = stroke.passesUsed(static_cast<int32_t>(i));
        if (lines[i].passCount == used) continue;
        lines[i].setMovingCount(used);
        // A finished line is filled with a bright colour of its own (the finished picture is near white).
        lines[i].setUpSpriteColor(lines[i].completed ? kPassedTint : eng::Color3B::WHITE);
    }
}

bool BoardView::restack(const puzzle::Stroke& stroke) {
    auto on = layer.lock();
    if (!on) return true;
    for (auto& l : lines)
        if (l.baseSprite) on->reorderChild(l.baseSprite, kLineZ);
    for (auto& l : lines)
        if (l.overlaySprite) on->reorderChild(l.overlaySprite, kLineZ);
    for (const auto& pass : stroke.stack()) {
        if (pass.line < 0 || static_cast<size_t>(pass.line) >= lines.size()) return false;
        auto& l = lines[static_cast<size_t>(pass.line)];
        if (l.baseSprite) on->reorderChild(l.baseSprite, kLineZ);
        if (l.overlaySprite) on->reorderChild(l.overlaySprite, kLineZ);
    }
    return true;
}

void BoardView::showHead(int32_t head) {
    for (size_t i = 0; i < pins.size(); ++i) {
        auto& anim = pins[i].selectAnimation;
        if (!anim) continue;
        bool isHead = static_cast<int32_t>(i) == head;
        if (isHead && anim->getOpacity() == 0) anim->setOpacity(255);
        if (!isHead && anim->getOpacity() != 0) anim->setOpacity(0);
    }
}

void BoardView::hideSelections() {
    for (auto& p : pins)
        if (p.selectAnimation) p.selectAnimation->setOpacity(0);
}
