// Recording, comparing and replaying a frame's drawing commands.
#include "engine/FrameRecord.h"

#include "engine/Texture.h"

namespace eng {
namespace {
bool sameColor(Color4B a, Color4B b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
bool sameRect(const Rect& a, const Rect& b) {
    return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width &&
           a.size.height == b.size.height;
}
}  // namespace

void FrameRecord::beginFrame(Color4B clear) {
    commands.clear();
    Command c{};
    c.kind = Kind::Clear;
    c.color = clear;
    commands.push_back(c);
}

void FrameRecord::drawTexturedQuad(Texture& texture, const Rect& src, const Vec2 corners[4], Color4B tint) {
    Command c{};
    c.kind = Kind::Textured;
    c.color = tint;
    c.textureId = texture.id;
    c.texture = &texture;
    c.rect = src;
    for (int i = 0; i < 4; ++i) c.corners[i] = corners[i];
    commands.push_back(c);
}

void FrameRecord::drawSolidQuad(const Vec2 corners[4], Color4B color) {
    Command c{};
    c.kind = Kind::Solid;
    c.color = color;
    for (int i = 0; i < 4; ++i) c.corners[i] = corners[i];
    commands.push_back(c);
}

void FrameRecord::setClip(std::optional<Rect> clip) {
    Command c{};
    c.kind = clip ? Kind::Clip : Kind::NoClip;
    if (clip) c.rect = *clip;
    commands.push_back(c);
}

void FrameRecord::replay(Renderer& renderer) const {
    bool begun = false;
    for (const auto& c : commands) {
        switch (c.kind) {
            case Kind::Clear:
                renderer.beginFrame(c.color);
                begun = true;
                break;
            case Kind::Textured:
                renderer.drawTexturedQuad(*c.texture, c.rect, c.corners, c.color);
                break;
            case Kind::Solid:
                renderer.drawSolidQuad(c.corners, c.color);
                break;
            case Kind::Clip:
                renderer.setClip(c.rect);
                break;
            case Kind::NoClip:
                renderer.setClip(std::nullopt);
                break;
        }
    }
    if (begun) renderer.endFrame();
}

bool FrameRecord::Command::operator==(const Command& o) const {
    if (kind != o.kind || !sameColor(color, o.color) || textureId != o.textureId || !sameRect(rect, o.rect)) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        if (corners[i].x != o.corners[i].x || corners[i].y != o.corners[i].y) return false;
    }
    return true;
}

bool FrameRecord::operator==(const FrameRecord& other) const { return commands == other.commands; }

}  // namespace eng
