// SDL_RenderGeometry-based drawing of transformed, tinted quads.
#include "engine/backend/sdl/SdlRenderer.h"

#include <SDL_image.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/ViewFit.h"

namespace eng {

namespace {
// An SDL stream that appends what is written to a byte vector.
SDL_RWops* growingBuffer(std::vector<uint8_t>& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* c) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<uint8_t>*>(c->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* c, Sint64, int whence) -> Sint64 {
        // Only asking where the end is: PNG is written front to back.
        return whence == RW_SEEK_END || whence == RW_SEEK_CUR ? c->size(c) : -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t n) -> size_t {
        auto* v = static_cast<std::vector<uint8_t>*>(c->hidden.unknown.data1);
        const auto* b = static_cast<const uint8_t*>(p);
        v->insert(v->end(), b, b + size * n);
        return n;
    };
    rw->close = [](SDL_RWops* c) -> int {
        SDL_FreeRW(c);
        return 0;
    };
    return rw;
}
}  // namespace

bool saveScreenshotPng(SDL_Surface* surface, const std::string& path) {
    std::vector<uint8_t> png;
    SDL_RWops* rw = growingBuffer(png);
    if (!rw || IMG_SavePNG_RW(surface, rw, 1) != 0) {
        log("screenshot: cannot write %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    auto& files = FileUtils::getInstance();
    if (!files.writeDataToFile(png, path)) {
        log("screenshot: cannot write %s: %s", path.c_str(), files.lastError().c_str());
        return false;
    }
    return true;
}

namespace {
// The smallest and largest x and y of the quad's corners.
void bounds(const SDL_FPoint p[4], float& x0, float& x1, float& y0, float& y1) {
    x0 = x1 = p[0].x;
    y0 = y1 = p[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, p[i].x);
        x1 = std::max(x1, p[i].x);
        y0 = std::min(y0, p[i].y);
        y1 = std::max(y1, p[i].y);
    }
}

// Half the width of a turned quad's soft rim, in output pixels.
constexpr float kFeather = 0.5f;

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
    SDL_RendererInfo info;
    software = SDL_GetRendererInfo(renderer, &info) == 0 && std::strcmp(info.name, "software") == 0;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    if (layer) SDL_DestroyTexture(layer);
    if (scratch) SDL_DestroyTexture(scratch);
    if (white) SDL_DestroyTexture(white);
    liveRenderers().erase(generation);
}

std::uint64_t SdlRenderer::liveTextureBytes() {
    std::uint64_t sum = 0;
    for (const auto& entry : liveRenderers()) sum += entry.second;
    return sum;
}

SDL_FPoint SdlRenderer::toPixels(const Vec2& p) const {
    return SDL_FPoint{static_cast<float>(offX) + p.x * static_cast<float>(outW) / design.width,
                      static_cast<float>(offY + outH) - p.y * static_cast<float>(outH) / design.height};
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
    // The software renderer's turned quads are drawn from the picture's pixels, which a streaming
    // texture lets us read back once the copy in memory is gone.
    SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                         software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                         t.getPixelsWide(), t.getPixelsHigh());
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
    float x0, x1, y0, y1;
    bounds(p, x0, x1, y0, y1);
    float left = static_cast<float>(offX), top = static_cast<float>(offY);
    float right = left + static_cast<float>(outW), bottom = top + static_cast<float>(outH);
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
    int fullW = 0, fullH = 0;
    SDL_GetRendererOutputSize(renderer, &fullW, &fullH);
    outW = fullW;
    outH = fullH;
    boxX = boxY = 0;
    if (keepAspect) {
        const Rect box = fitAspect(Size(static_cast<float>(fullW), static_cast<float>(fullH)), design);
        boxX = static_cast<int>(box.origin.x);
        boxY = static_cast<int>(box.origin.y);
        outW = static_cast<int>(box.size.width);
        outH = static_cast<int>(box.size.height);
    }
    offX = boxX;
    offY = boxY;
    SDL_RenderSetClipRect(renderer, nullptr);
    clipPx.reset();
    const bool bars = outW != fullW || outH != fullH;
    if (bars) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    if (bars) {
        const SDL_Rect box = getBox();
        setDrawBlend(SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer, &box);
    } else {
        SDL_RenderClear(renderer);
    }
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
    offX = offY = 0;
    SDL_RenderSetClipRect(renderer, nullptr);
    clipPx.reset();
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer);
    return true;
}

void SdlRenderer::endLayer() {
    SDL_SetRenderTarget(renderer, nullptr);
    offX = boxX;
    offY = boxY;
    SDL_RenderSetClipRect(renderer, nullptr);
    clipPx.reset();
    layerDrawn = true;
    const SDL_Rect box = getBox();
    SDL_RenderCopy(renderer, layer, nullptr, &box);
}

bool SdlRenderer::drawLayer() {
    if (!layer || !layerDrawn || layerW != outW || layerH != outH) return false;
    const SDL_Rect box = getBox();
    if (SDL_RenderCopy(renderer, layer, nullptr, &box) != 0) return false;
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
    float ux = p[1].x - p[0].x, uy = p[1].y - p[0].y;
    float vx = p[3].x - p[0].x, vy = p[3].y - p[0].y;
    float w = std::sqrt(ux * ux + uy * uy), h = std::sqrt(vx * vx + vy * vy);
    if (w <= 0.0f || h <= 0.0f) return;
    // Turned a quarter or half way, the software renderer's rotated copy can land an edge a pixel off
    // along part of its length; those go the geometry path like every other turn.
    const bool upright = ux > 0 && std::fabs(uy) <= 1e-3f * w && std::fabs(vx) <= 1e-3f * h;
    // An opaque picture at full alpha comes out the same blended or not; a turned one has a soft rim.
    const SDL_BlendMode blend =
        skipHidden && g->opaque && tint.a == 255 && upright ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (blend != g->blend) {
        SDL_SetTextureBlendMode(tex, blend);
        g->blend = blend;
    }
    // An upright rectangle (most of the interface) is copied whole: no seam along a triangle's
    // diagonal, and a plain blit in the software renderer. Turned quads go through the geometry path,
    // which the software renderer draws faster than a rotated copy.
    if (upright) {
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
    if (software) {
        drawTurnedSoftware(tex, texture.getPixelsWide(), texture.getPixelsHigh(), src, p, tint);
        return;
    }
    float tw = static_cast<float>(texture.getPixelsWide()), th = static_cast<float>(texture.getPixelsHigh());
    float u0 = src.origin.x / tw, u1 = (src.origin.x + src.size.width) / tw;
    float vTop = src.origin.y / th, vBottom = (src.origin.y + src.size.height) / th;
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    const SDL_FPoint uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    drawFeathered(tex, p, uv, tint, true);
}

void SdlRenderer::drawSolidQuad(const Vec2 corners[4], Color4B c) {
    SDL_FPoint p[4];
    for (int i = 0; i < 4; ++i) p[i] = toPixels(corners[i]);
    if (skipHidden && !onScreen(p)) return;
    const bool upright = isUpright(p);
    if (software && !upright) {
        // A plain colour is a white picture tinted.
        if (!white) {
            white = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, 1, 1);
            const uint32_t one = 0xFFFFFFFFu;
            if (white) SDL_UpdateTexture(white, nullptr, &one, 4);
        }
        if (white) drawTurnedSoftware(white, 1, 1, Rect(0, 0, 1, 1), p, c);
        return;
    }
    setDrawBlend(skipHidden && c.a == 255 && upright ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const SDL_FPoint uv[4] = {};
    drawFeathered(nullptr, p, uv, c, !upright);
}

bool SdlRenderer::isUpright(const SDL_FPoint p[4]) {
    const float ux = p[1].x - p[0].x, uy = p[1].y - p[0].y, vx = p[3].x - p[0].x, vy = p[3].y - p[0].y;
    const float w = std::fabs(ux) + std::fabs(uy), h = std::fabs(vx) + std::fabs(vy);
    return (std::fabs(uy) <= 1e-3f * w && std::fabs(vx) <= 1e-3f * h) ||
           (std::fabs(ux) <= 1e-3f * w && std::fabs(vy) <= 1e-3f * h);
}

void SdlRenderer::drawFeathered(SDL_Texture* tex, const SDL_FPoint p[4], const SDL_FPoint uv[4], Color4B tint,
                                bool soft) {
    const SDL_Color col{tint.r, tint.g, tint.b, tint.a};
    const int quad[6] = {0, 1, 2, 0, 2, 3};
    const float ux = p[1].x - p[0].x, uy = p[1].y - p[0].y, vx = p[3].x - p[0].x, vy = p[3].y - p[0].y;
    const float area = ux * vy - uy * vx;
    const float w = std::sqrt(ux * ux + uy * uy), h = std::sqrt(vx * vx + vy * vy);
    // A quad too thin or too sheared for a rim is drawn plain.
    const float sine = w > 0 && h > 0 ? std::fabs(area) / (w * h) : 0.0f;
    if (!soft || sine < 0.2f || std::min(w, h) * sine < 4 * kFeather) {
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) v[i] = {p[i], col, uv[i]};
        SDL_RenderGeometry(renderer, tex, v, 4, quad, 6);
        return;
    }
    // A turned edge ramps from full to no alpha over a pixel centred on it (inner corners half a
    // pixel in from both sides, outer ones half a pixel out), so GL without multisampling leaves no
    // stair-steps. Inside the quad the picture is sampled where it lies, on the rim at its edge.
    const float sides[2][2] = {{ux / w, uy / w}, {vx / h, vy / h}};
    // Corner i moved by `in` pixels into the quad (out of it when negative) from both its sides.
    auto corner = [&](int i, float in, Uint8 alpha) {
        const float sx = (i == 0 || i == 3) ? 1.0f : -1.0f, sy = (i == 0 || i == 1) ? 1.0f : -1.0f;
        const float ox = (sides[0][0] * sx + sides[1][0] * sy) * in / sine;
        const float oy = (sides[0][1] * sx + sides[1][1] * sy) * in / sine;
        const float fs = std::max(0.0f, in) / (sine * w), ft = std::max(0.0f, in) / (sine * h);
        const float a = (i == 0 || i == 3) ? fs : 1.0f - fs, b = (i == 0 || i == 1) ? ft : 1.0f - ft;
        const SDL_FPoint at{uv[0].x + (uv[1].x - uv[0].x) * a + (uv[3].x - uv[0].x) * b,
                            uv[0].y + (uv[1].y - uv[0].y) * a + (uv[3].y - uv[0].y) * b};
        return SDL_Vertex{{p[i].x + ox, p[i].y + oy}, {col.r, col.g, col.b, alpha}, at};
    };
    SDL_Vertex v[8];
    for (int i = 0; i < 4; ++i) {
        v[i] = corner(i, kFeather, col.a);
        v[4 + i] = corner(i, -kFeather, 0);
    }
    const int idx[30] = {0, 1, 2, 0, 2, 3, 4, 5, 1, 4, 1, 0, 5, 6, 2, 5, 2, 1, 6, 7, 3, 6, 3, 2, 7, 4, 0, 7, 0, 3};
    SDL_RenderGeometry(renderer, tex, v, 8, idx, 30);
}

void SdlRenderer::drawTurnedSoftware(SDL_Texture* tex, int texW, int texH, const Rect& src, const SDL_FPoint p[4],
                                     Color4B tint) {
    // SDL's software geometry puts corners on whole pixels and samples the nearest texel, so a
    // turned quad is drawn here: each pixel centre mapped back into the picture, sampled between
    // texels, its alpha scaled by how far it lies inside the edges (a one-pixel ramp centred on each
    // edge), and the result copied upright.
    const float ux = p[1].x - p[0].x, uy = p[1].y - p[0].y, vx = p[3].x - p[0].x, vy = p[3].y - p[0].y;
    const float det = ux * vy - uy * vx;
    const float w = std::sqrt(ux * ux + uy * uy), h = std::sqrt(vx * vx + vy * vy);
    if (std::fabs(det) < 1e-3f || w <= 0 || h <= 0) return;
    const float sine = std::fabs(det) / (w * h);
    // Pixels per unit of s (along p0->p1) and of t (along p0->p3), measured across the edges.
    const float acrossS = w * sine, acrossT = h * sine;
    float x0, x1, y0, y1;
    bounds(p, x0, x1, y0, y1);
    int left = static_cast<int>(std::floor(x0 - 1)), right = static_cast<int>(std::ceil(x1 + 1));
    int top = static_cast<int>(std::floor(y0 - 1)), bottom = static_cast<int>(std::ceil(y1 + 1));
    // Within the box the design area is drawn in (the window, or a layer at its own origin).
    int clipL = offX, clipT = offY, clipR = offX + outW, clipB = offY + outH;
    if (clipPx) {
        clipL = std::max(clipL, clipPx->x);
        clipT = std::max(clipT, clipPx->y);
        clipR = std::min(clipR, clipPx->x + clipPx->w);
        clipB = std::min(clipB, clipPx->y + clipPx->h);
    }
    left = std::max(left, clipL);
    top = std::max(top, clipT);
    right = std::min(right, clipR);
    bottom = std::min(bottom, clipB);
    const int bw = right - left, bh = bottom - top;
    if (bw <= 0 || bh <= 0) return;
    if (!scratch || scratchW < bw || scratchH < bh) {
        if (scratch) SDL_DestroyTexture(scratch);
        scratchW = std::max(scratchW, bw);
        scratchH = std::max(scratchH, bh);
        scratch = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, scratchW, scratchH);
        if (!scratch) return;
        SDL_SetTextureBlendMode(scratch, SDL_BLENDMODE_BLEND);
    }
    void* srcPixels = nullptr;
    int srcPitch = 0;
    if (SDL_LockTexture(tex, nullptr, &srcPixels, &srcPitch) != 0) return;
    void* outPixels = nullptr;
    int outPitch = 0;
    if (SDL_LockTexture(scratch, nullptr, &outPixels, &outPitch) != 0) {
        SDL_UnlockTexture(tex);
        return;
    }
    const auto* in = static_cast<const uint8_t*>(srcPixels);
    auto* out = static_cast<uint8_t*>(outPixels);
    // Sampling stays inside the source rectangle, so nothing beside it in the picture bleeds in.
    const float sx0 = std::max(0.0f, src.origin.x), sy0 = std::max(0.0f, src.origin.y);
    const float sx1 = std::min(static_cast<float>(texW), src.origin.x + src.size.width);
    const float sy1 = std::min(static_cast<float>(texH), src.origin.y + src.size.height);
    auto texel = [&](int x, int y) { return in + static_cast<size_t>(y) * srcPitch + static_cast<size_t>(x) * 4; };
    for (int row = 0; row < bh; ++row) {
        uint8_t* line = out + static_cast<size_t>(row) * outPitch;
        std::memset(line, 0, static_cast<size_t>(bw) * 4);
        const float qy = static_cast<float>(top + row) + 0.5f - p[0].y;
        // s and t run linearly along the row: only the columns where both lie inside the soft rim
        // (half a pixel past each edge) are worked out.
        float from = 0, to = static_cast<float>(bw);
        auto keepWhere = [&](float at0, float step, float lo, float hi) {
            if (std::fabs(step) < 1e-9f) {
                if (at0 < lo || at0 > hi) to = from;
                return;
            }
            float a = (lo - at0) / step, b = (hi - at0) / step;
            if (a > b) std::swap(a, b);
            from = std::max(from, a);
            to = std::min(to, b);
        };
        const float qx0 = static_cast<float>(left) + 0.5f - p[0].x;
        const float marginS = 0.5f / acrossS, marginT = 0.5f / acrossT;
        keepWhere((qx0 * vy - qy * vx) / det, vy / det, -marginS, 1 + marginS);
        keepWhere((ux * qy - uy * qx0) / det, -uy / det, -marginT, 1 + marginT);
        const int firstCol = std::max(0, static_cast<int>(std::floor(from)));
        const int endCol = std::min(bw, static_cast<int>(std::ceil(to)) + 1);
        for (int col = firstCol; col < endCol; ++col) {
            const float qx = static_cast<float>(left + col) + 0.5f - p[0].x;
            const float s = (qx * vy - qy * vx) / det, t = (ux * qy - uy * qx) / det;
            const float coverS = std::clamp(std::min(s, 1 - s) * acrossS + 0.5f, 0.0f, 1.0f);
            const float coverT = std::clamp(std::min(t, 1 - t) * acrossT + 0.5f, 0.0f, 1.0f);
            const float cover = coverS * coverT;
            if (cover <= 0) continue;
            // p0 is the picture's bottom left, p3 its top left.
            const float fx = std::clamp(src.origin.x + s * src.size.width, sx0 + 0.5f, sx1 - 0.5f) - 0.5f;
            const float fy = std::clamp(src.origin.y + (1 - t) * src.size.height, sy0 + 0.5f, sy1 - 0.5f) - 0.5f;
            const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
            const float ax = fx - static_cast<float>(ix), ay = fy - static_cast<float>(iy);
            const int ix1 = std::min(ix + 1, texW - 1), iy1 = std::min(iy + 1, texH - 1);
            const uint8_t* c[4] = {texel(ix, iy), texel(ix1, iy), texel(ix, iy1), texel(ix1, iy1)};
            const float k[4] = {(1 - ax) * (1 - ay), ax * (1 - ay), (1 - ax) * ay, ax * ay};
            // Weighted by alpha, so a transparent texel's colour does not darken the edge.
            float r = 0, g = 0, b = 0, a = 0;
            for (int n = 0; n < 4; ++n) {
                const float wa = k[n] * c[n][3];
                r += wa * c[n][0];
                g += wa * c[n][1];
                b += wa * c[n][2];
                a += wa;
            }
            if (a <= 0) continue;
            uint8_t* o = line + static_cast<size_t>(col) * 4;
            o[0] = static_cast<uint8_t>(std::lround(r / a * tint.r / 255.0f));
            o[1] = static_cast<uint8_t>(std::lround(g / a * tint.g / 255.0f));
            o[2] = static_cast<uint8_t>(std::lround(b / a * tint.b / 255.0f));
            o[3] = static_cast<uint8_t>(std::lround(a * cover * tint.a / 255.0f));
        }
    }
    SDL_UnlockTexture(scratch);
    SDL_UnlockTexture(tex);
    SDL_SetTextureColorMod(scratch, 255, 255, 255);
    SDL_SetTextureAlphaMod(scratch, 255);
    const SDL_Rect from{0, 0, bw, bh}, to{left, top, bw, bh};
    SDL_RenderCopy(renderer, scratch, &from, &to);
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
