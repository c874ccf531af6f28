// SDL_RenderGeometry-based drawing of transformed, tinted quads.
#include "engine/backend/sdl/SdlRenderer.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>

namespace eng {
namespace {
// Renderers are told apart by a number never reused: a renderer made after another was destroyed
// may get the same address, and must not be handed the textures that died with the old one.
std::uint64_t nextGeneration = 1;

// Each live renderer with the bytes of the picture copies it holds.
std::map<std::uint64_t, std::uint64_t>& liveRenderers() {
    static auto* s = new std::map<std::uint64_t, std::uint64_t>();
    return *s;
}

// True when no pixel of the RGBA picture has an alpha below 255; looks at a row at a time so that a
// picture with transparency is told early.
bool allOpaque(const std::vector<uint8_t>& rgba, int wide, int high) {
    const size_t row = static_cast<size_t>(wide);
    const uint8_t* p = rgba.data();
    for (int y = 0; y < high; ++y) {
        uint32_t all = 0xFFFFFFFFu;
        for (size_t x = 0; x < row; ++x) {
            uint32_t px;
            std::memcpy(&px, p + x * 4, 4);
            all &= px;
        }
        // RGBA bytes in memory: alpha is the fourth.
        uint8_t bytes[4];
        std::memcpy(bytes, &all, 4);
        if (bytes[3] != 255) return false;
        p += row * 4;
    }
    return wide > 0 && high > 0;
}
}  // namespace

struct SdlRenderer::Upload {
    std::uint64_t owner;
    SDL_Texture* texture;
    std::uint64_t bytes;
    bool opaque;
    SDL_BlendMode blend;
};

void SdlRenderer::releaseUpload(void* p) {
    auto* g = static_cast<Upload*>(p);
    auto owner = liveRenderers().find(g->owner);
    if (owner != liveRenderers().end()) {
        SDL_DestroyTexture(g->texture);
        owner->second -= g->bytes;
    }
    delete g;
}

SdlRenderer::SdlRenderer(SDL_Renderer* r, Size d) : renderer(r), generation(nextGeneration++), design(d) {
    liveRenderers()[generation] = 0;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    if (layer) SDL_DestroyTexture(layer);
    liveRenderers().erase(generation);
}

std::uint64_t SdlRenderer::liveTextureBytes() {
    std::uint64_t sum = 0;
    for (const auto& entry : liveRenderers()) sum += entry.second;
    return sum;
}

SDL_FPoint SdlRenderer::toPixels(const Vec2& p) const {
    return SDL_FPoint{p.x * static_cast<float>(outW) / design.width,
                      static_cast<float>(outH) - p.y * static_cast<float>(outH) / design.height};
}

SdlRenderer::Upload* SdlRenderer::textureFor(Texture& t) {
    if (t.backendHandle) {
        auto* g = static_cast<Upload*>(t.backendHandle);
        if (g->owner == generation) return g;
        // Pixels already handed to another renderer cannot be uploaded again.
        if (!t.hasPixels()) return nullptr;
        t.backendRelease(t.backendHandle);
        t.backendHandle = nullptr;
    }
    if (!t.hasPixels()) return nullptr;
    SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, t.getPixelsWide(),
                                         t.getPixelsHigh());
    if (!tex) return nullptr;
    SDL_UpdateTexture(tex, nullptr, t.getPixels().data(), t.getPixelsWide() * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    const std::uint64_t bytes = static_cast<std::uint64_t>(t.getPixelsWide()) * t.getPixelsHigh() * 4;
    auto* g = new Upload{generation, tex, bytes, allOpaque(t.getPixels(), t.getPixelsWide(), t.getPixelsHigh()),
                         SDL_BLENDMODE_BLEND};
    t.backendHandle = g;
    t.backendRelease = releaseUpload;
    liveRenderers()[generation] += bytes;
    if (releaseAfterUpload) {
        t.releasePixels();
        releasedThisFrame = true;
    }
    return g;
}

bool SdlRenderer::isOpaque(Texture& t) {
    Upload* g = textureFor(t);
    return g && g->opaque;
}

bool SdlRenderer::onScreen(const SDL_FPoint p[4]) const {
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, p[i].x);
        x1 = std::max(x1, p[i].x);
        y0 = std::min(y0, p[i].y);
        y1 = std::max(y1, p[i].y);
    }
    float left = 0, top = 0, right = static_cast<float>(outW), bottom = static_cast<float>(outH);
    if (clipPx) {
        left = std::max(left, static_cast<float>(clipPx->x));
        top = std::max(top, static_cast<float>(clipPx->y));
        right = std::min(right, static_cast<float>(clipPx->x + clipPx->w));
        bottom = std::min(bottom, static_cast<float>(clipPx->y + clipPx->h));
    }
    // A pixel is drawn only when its centre lies inside; touching an edge draws none.
    return x1 > left && x0 < right && y1 > top && y0 < bottom;
}

void SdlRenderer::setDrawBlend(SDL_BlendMode mode) {
    if (mode == drawBlend) return;
    SDL_SetRenderDrawBlendMode(renderer, mode);
    drawBlend = mode;
}

void SdlRenderer::beginFrame(Color4B c) {
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    SDL_RenderSetClipRect(renderer, nullptr);
    clipPx.reset();
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer);
}

bool SdlRenderer::beginLayer(Color4B c) {
    if (!skipHidden || layerFormat == SDL_PIXELFORMAT_UNKNOWN) return false;
    if (layer && (layerW != outW || layerH != outH)) {
        SDL_DestroyTexture(layer);
        layer = nullptr;
    }
    layerDrawn = false;
    if (!layer) {
        layer = SDL_CreateTexture(renderer, layerFormat, SDL_TEXTUREACCESS_TARGET, outW, outH);
        if (!layer) return false;
        layerW = outW;
        layerH = outH;
        SDL_SetTextureBlendMode(layer, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(layer, SDL_ScaleModeNearest);
    }
    if (SDL_SetRenderTarget(renderer, layer) != 0) return false;
    SDL_RenderSetClipRect(renderer, nullptr);
    clipPx.reset();
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer);
    return true;
}

void SdlRenderer::endLayer() {
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    clipPx.reset();
    layerDrawn = true;
    SDL_RenderCopy(renderer, layer, nullptr, nullptr);
}

bool SdlRenderer::drawLayer() {
    if (!layer || !layerDrawn || layerW != outW || layerH != outH) return false;
    if (SDL_RenderCopy(renderer, layer, nullptr, nullptr) != 0) return false;
    ++layerReuses;
    return true;
}

void SdlRenderer::endFrame() {
    // Freed pictures leave holes in the heap that malloc keeps unless told.
#if defined(__GLIBC__)
    if (releasedThisFrame) malloc_trim(0);
#endif
    releasedThisFrame = false;
}

void SdlRenderer::drawTexturedQuad(Texture& texture, const Rect& src, const Vec2 corners[4], Color4B tint) {
    SDL_FPoint p[4];
    for (int i = 0; i < 4; ++i) p[i] = toPixels(corners[i]);
    if (skipHidden && !onScreen(p)) return;
    Upload* g = textureFor(texture);
    if (!g) return;
    SDL_Texture* tex = g->texture;
    // An opaque picture at full alpha comes out the same blended or not.
    const SDL_BlendMode blend = skipHidden && g->opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (blend != g->blend) {
        SDL_SetTextureBlendMode(tex, blend);
        g->blend = blend;
    }
    float ux = p[1].x - p[0].x, uy = p[1].y - p[0].y;
    float vx = p[3].x - p[0].x, vy = p[3].y - p[0].y;
    float w = std::sqrt(ux * ux + uy * uy), h = std::sqrt(vx * vx + vy * vy);
    if (w <= 0.0f || h <= 0.0f) return;
    // An upright rectangle (most of the interface) is copied whole: no seam along a triangle's
    // diagonal, and a plain blit in the software renderer. Turned quads go through the geometry path,
    // which the software renderer draws faster than a rotated copy.
    if (std::fabs(uy) <= 1e-3f * w && std::fabs(vx) <= 1e-3f * h) {
        SDL_Rect srcPx{static_cast<int>(std::lround(src.origin.x)), static_cast<int>(std::lround(src.origin.y)),
                       static_cast<int>(std::lround(src.size.width)), static_cast<int>(std::lround(src.size.height))};
        SDL_FRect dst{(p[0].x + p[2].x) / 2 - w / 2, (p[0].y + p[2].y) / 2 - h / 2, w, h};
        double angle = std::atan2(uy, ux) * 180.0 / 3.14159265358979;
        // The picture's top lies towards p[3]; the other way round it is mirrored.
        bool mirrored = ux * vy - uy * vx > 0;
        SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(tex, tint.a);
        SDL_RenderCopyExF(renderer, tex, &srcPx, &dst, angle, nullptr, mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
        return;
    }
    float tw = static_cast<float>(texture.getPixelsWide()), th = static_cast<float>(texture.getPixelsHigh());
    float u0 = src.origin.x / tw, u1 = (src.origin.x + src.size.width) / tw;
    float vTop = src.origin.y / th, vBottom = (src.origin.y + src.size.height) / th;
    SDL_Color col{tint.r, tint.g, tint.b, tint.a};
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_Vertex v[4] = {
        {p[0], col, {u0, vBottom}},
        {p[1], col, {u1, vBottom}},
        {p[2], col, {u1, vTop}},
        {p[3], col, {u0, vTop}},
    };
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, tex, v, 4, idx, 6);
}

void SdlRenderer::drawSolidQuad(const Vec2 corners[4], Color4B c) {
    SDL_Color col{c.r, c.g, c.b, c.a};
    SDL_Vertex v[4] = {
        {toPixels(corners[0]), col, {0, 0}},
        {toPixels(corners[1]), col, {0, 0}},
        {toPixels(corners[2]), col, {0, 0}},
        {toPixels(corners[3]), col, {0, 0}},
    };
    if (skipHidden) {
        const SDL_FPoint p[4] = {v[0].position, v[1].position, v[2].position, v[3].position};
        if (!onScreen(p)) return;
    }
    setDrawBlend(skipHidden && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, nullptr, v, 4, idx, 6);
}

void SdlRenderer::setClip(std::optional<Rect> clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer, nullptr);
        clipPx.reset();
        return;
    }
    SDL_FPoint a = toPixels(Vec2(clip->getMinX(), clip->getMaxY()));
    SDL_FPoint b = toPixels(Vec2(clip->getMaxX(), clip->getMinY()));
    SDL_Rect r{static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)),
               static_cast<int>(std::ceil(b.x - a.x)), static_cast<int>(std::ceil(b.y - a.y))};
    SDL_RenderSetClipRect(renderer, &r);
    clipPx = r;
}

}  // namespace eng
