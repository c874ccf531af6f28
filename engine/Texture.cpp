// Picture decoding (SDL2_image) and the texture cache.
#include "engine/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace eng {
namespace {
uint64_t gTextureId = 0;
}

Texture::Texture(int w, int h, std::vector<uint8_t> rgba)
    : id(++gTextureId), width(w), height(h), pixels(std::move(rgba)) {}

Texture::~Texture() {
    if (backendHandle && backendRelease) backendRelease(backendHandle);
}

TextureCache& TextureCache::getInstance() {
    static TextureCache* instance = new TextureCache();
    return *instance;
}

std::shared_ptr<Texture> TextureCache::addImage(const std::string& name) {
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    static bool imgReady = false;
    if (!imgReady) {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_WEBP | IMG_INIT_JPG);
        imgReady = true;
    }
    std::vector<uint8_t> bytes = FileUtils::getInstance().getDataFromFile(name);
    if (bytes.empty()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        log("<ERROR > TextureCache: cannot decode %s", name.c_str());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return nullptr;
    std::vector<uint8_t> px(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        std::copy(row, row + rgba->w * 4, px.begin() + static_cast<size_t>(y) * rgba->w * 4);
    }
    SDL_UnlockSurface(rgba);
    auto tex = std::make_shared<Texture>(rgba->w, rgba->h, std::move(px));
    tex->path = name;
    SDL_FreeSurface(rgba);
    ++decodes;
    cache[name] = tex;
    return tex;
}

void TextureCache::removeAll() { cache.clear(); }

}  // namespace eng
