// Decoded pictures (decoded once per run, cached by name) and picture frames.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace eng {

// RGBA pixels in memory, top row first; a backend keeps its own copy for drawing, and a window's
// renderer, once it holds that copy, lets the pixels here go.
class Texture {
public:
    Texture(int w, int h, std::vector<uint8_t> rgba);
    ~Texture();
    int getPixelsWide() const { return width; }
    int getPixelsHigh() const { return height; }
    Size getContentSize() const { return Size(static_cast<float>(width), static_cast<float>(height)); }
    const std::vector<uint8_t>& getPixels() const { return pixels; }
    bool hasPixels() const { return !pixels.empty(); }
    // Frees the pixels; the size stays. Only a renderer that holds its own copy calls this.
    void releasePixels() { std::vector<uint8_t>().swap(pixels); }
    // The name it was loaded from ("" for made-up pictures such as label text).
    const std::string& getPath() const { return path; }

    // Backend-owned drawing copy, released with the texture.
    void* backendHandle = nullptr;
    void (*backendRelease)(void*) = nullptr;
    uint64_t id;

private:
    friend class TextureCache;
    int width;
    int height;
    std::vector<uint8_t> pixels;
    std::string path;
};

// A picture and the rectangle of it that a sprite shows.
struct SpriteFrame {
    std::shared_ptr<Texture> texture;
    Rect rect;
    static std::shared_ptr<SpriteFrame> create(std::shared_ptr<Texture> texture, const Rect& rect) {
        auto f = std::make_shared<SpriteFrame>();
        f->texture = std::move(texture);
        f->rect = rect;
        return f;
    }
};

class TextureCache {
public:
    static TextureCache& getInstance();
    // Loads a picture by resource name (once); nullptr when it is missing or does not decode.
    std::shared_ptr<Texture> addImage(const std::string& name);
    // How many pictures were decoded so far (tests check "decoded once").
    int decodeCount() const { return decodes; }
    void removeAll();

private:
    std::map<std::string, std::shared_ptr<Texture>> cache;
    int decodes = 0;
};

}  // namespace eng
