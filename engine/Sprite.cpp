// Sprite drawing and texture rectangles.
#include "engine/Sprite.h"

#include <algorithm>

#include "engine/Renderer.h"

namespace eng {

Sprite::Sprite() { anchor = Vec2(0.5f, 0.5f); }

std::shared_ptr<Sprite> Sprite::create(const std::string& file) {
    auto tex = TextureCache::getInstance().addImage(file);
    if (!tex) return nullptr;
    return createWithTexture(tex);
}

std::shared_ptr<Sprite> Sprite::create() { return std::make_shared<Sprite>(); }

std::shared_ptr<Sprite> Sprite::createWithTexture(const std::shared_ptr<Texture>& tex) {
    auto s = std::make_shared<Sprite>();
    s->setTexture(tex);
    return s;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrame(const std::shared_ptr<SpriteFrame>& frame) {
    auto s = std::make_shared<Sprite>();
    if (frame) s->setSpriteFrame(frame);
    return s;
}

std::shared_ptr<SpriteFrame> Sprite::getSpriteFrame() const { return SpriteFrame::create(texture, textureRect); }

void Sprite::setSpriteFrame(const std::shared_ptr<SpriteFrame>& frame) {
    if (!frame) return;
    texture = frame->texture;
    setTextureRect(frame->rect);
}

void Sprite::setTexture(const std::shared_ptr<Texture>& tex) {
    texture = tex;
    if (tex) {
        setTextureRect(Rect(Vec2(), tex->getContentSize()));
    }
}

void Sprite::setTextureRect(const Rect& rect) {
    textureRect = rect;
    setContentSize(rect.size);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& world, Color4B displayed) {
    float w = contentSize.width, h = contentSize.height;
    if (w == 0.0f || h == 0.0f || displayed.a == 0) return;
    Vec2 corners[4] = {world.apply({0, 0}), world.apply({w, 0}), world.apply({w, h}), world.apply({0, h})};
    if (!texture) {
        renderer.drawSolidQuad(corners, displayed);
        return;
    }
    // The picture's rows run top-down while design y runs up: the rectangle's origin is its
    // bottom-left corner in design terms, cropped from the picture's corner.
    Rect src = textureRect;
    float sx = src.size.width, sy = src.size.height;
    Rect pixel(std::min(src.origin.x, src.origin.x + sx), std::min(src.origin.y, src.origin.y + sy), std::abs(sx),
               std::abs(sy));
    // Only what the picture holds is drawn; a larger rectangle does not stretch it.
    float texW = static_cast<float>(texture->getPixelsWide());
    float texH = static_cast<float>(texture->getPixelsHigh());
    float x0 = std::clamp(pixel.origin.x, 0.0f, texW), x1 = std::clamp(pixel.origin.x + pixel.size.width, 0.0f, texW);
    float y0 = std::clamp(pixel.origin.y, 0.0f, texH), y1 = std::clamp(pixel.origin.y + pixel.size.height, 0.0f, texH);
    if (x1 <= x0 || y1 <= y0) return;
    // Local quad covering the visible part of the rectangle (content runs 0..w, 0..h).
    auto lx = [&](float px) { return (px - pixel.origin.x) / pixel.size.width * std::abs(w); };
    auto ly = [&](float py) { return (py - pixel.origin.y) / pixel.size.height * std::abs(h); };
    float qx0 = lx(x0), qx1 = lx(x1);
    // Picture row y0 is the top of the shown part.
    float qyTop = std::abs(h) - ly(y0), qyBottom = std::abs(h) - ly(y1);
    float signW = w < 0 ? -1.0f : 1.0f, signH = h < 0 ? -1.0f : 1.0f;
    Vec2 q[4] = {world.apply({qx0 * signW, qyBottom * signH}), world.apply({qx1 * signW, qyBottom * signH}),
                 world.apply({qx1 * signW, qyTop * signH}), world.apply({qx0 * signW, qyTop * signH})};
    Rect srcPx(x0, y0, x1 - x0, y1 - y0);
    if (flipX) {
        std::swap(q[0], q[1]);
        std::swap(q[2], q[3]);
    }
    if (flipY) {
        std::swap(q[0], q[3]);
        std::swap(q[1], q[2]);
    }
    renderer.drawTexturedQuad(*texture, srcPx, q, displayed);
}

}  // namespace eng
