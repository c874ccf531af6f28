// Sprites: a picture (or part of one) or a plain rectangle.
#pragma once
#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/Texture.h"

namespace eng {

class Sprite : public Node {
public:
    // From a resource picture; nullptr when it is missing or does not decode.
    static std::shared_ptr<Sprite> create(const std::string& file);
    // Untextured: a plain rectangle the size of its texture rectangle (empty until set).
    static std::shared_ptr<Sprite> create();
    static std::shared_ptr<Sprite> createWithSpriteFrame(const std::shared_ptr<SpriteFrame>& frame);
    static std::shared_ptr<Sprite> createWithTexture(const std::shared_ptr<Texture>& texture);
    Sprite();

    // The picture and rectangle shown now, as a frame other sprites can be made from.
    std::shared_ptr<SpriteFrame> getSpriteFrame() const;
    void setSpriteFrame(const std::shared_ptr<SpriteFrame>& frame);
    // Takes another picture; the texture rectangle becomes the whole picture.
    void setTexture(const std::shared_ptr<Texture>& tex);
    const std::shared_ptr<Texture>& getTexture() const { return texture; }
    // Shows the part of the picture from its corner (not scaled); the content size follows the
    // rectangle, negative sizes included (the box is then normalised).
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return textureRect; }
    void setFlippedX(bool f) { flipX = f; }
    void setFlippedY(bool f) { flipY = f; }

    void draw(Renderer& renderer, const AffineTransform& world, Color4B displayed) override;

protected:
    std::shared_ptr<Texture> texture;
    Rect textureRect;
    bool flipX = false;
    bool flipY = false;
};

}  // namespace eng
