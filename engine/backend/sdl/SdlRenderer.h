// Draws frames through an SDL_Renderer (a window's GPU renderer or the software one on a surface).
#pragma once
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/Renderer.h"

namespace eng {

// Writes a surface as a PNG file whole (encoded in memory, then written atomically), or logs
// "screenshot: cannot write PATH: WHY" and leaves whatever was at the path as it was.
bool saveScreenshotPng(SDL_Surface* surface, const std::string& path);

class SdlRenderer : public Renderer {
public:
    // Does not own the SDL renderer. The design area is stretched over the output size.
    SdlRenderer(SDL_Renderer* renderer, Size design);
    ~SdlRenderer() override;
    void beginFrame(Color4B clear) override;
    void drawTexturedQuad(Texture& texture, const Rect& src, const Vec2 corners[4], Color4B tint) override;
    void drawSolidQuad(const Vec2 corners[4], Color4B color) override;
    void setClip(std::optional<Rect> clip) override;
    void endFrame() override;
    bool isOpaque(Texture& texture) override;
    bool beginLayer(Color4B clear) override;
    void endLayer() override;
    bool drawLayer() override;
    SDL_Renderer* get() const { return renderer; }
    // After a picture is uploaded, let its pixels in memory go (a window: the renderer's copy is the
    // one drawn, and screenshots read the window back). Off by default: a software renderer on a
    // surface is made again for each headless screenshot and needs the pixels each time.
    void setReleasePixelsAfterUpload(bool on) { releaseAfterUpload = on; }
    // Bytes of picture copies the SDL renderers hold now (4 a pixel), over every live renderer.
    static std::uint64_t liveTextureBytes();
    // Work that cannot change a pixel is left out (on by default): quads wholly outside the screen or
    // the clip are not drawn (nor their pictures uploaded), opaque pictures and colours at full alpha
    // are drawn without blending, which a software GL driver shades faster and lets it drop what they
    // cover, and a layer is kept. Off, every quad is blended as asked (tests compare the two).
    void setSkipHiddenWork(bool on) { skipHidden = on; }
    // Lets the renderer keep a layer, in the output's pixel format (blends rounded for another format
    // could come out a shade apart in the software renderer). Not set: no layer.
    void setLayerFormat(std::uint32_t pixelFormat) { layerFormat = pixelFormat; }
    // Draws the design area into the largest box of its aspect in the output, black bars around it,
    // instead of stretching it over the whole output.
    void setKeepAspect(bool on) { keepAspect = on; }
    // The box the design area was last drawn into, in output pixels.
    SDL_Rect getBox() const { return SDL_Rect{boxX, boxY, outW, outH}; }
    // Frames that showed a layer kept from an earlier frame.
    std::uint64_t getLayerReuses() const { return layerReuses; }

private:
    struct Upload;
    static void releaseUpload(void* upload);
    SDL_FPoint toPixels(const Vec2& p) const;
    Upload* textureFor(Texture& texture);
    // False when the quad's pixel bounds miss the screen (or the clip) altogether.
    bool onScreen(const SDL_FPoint p[4]) const;
    void setDrawBlend(SDL_BlendMode mode);
    // True when the quad's sides run along the pixel rows and columns.
    static bool isUpright(const SDL_FPoint p[4]);
    // Draws the quad through the renderer's geometry (texture coordinates per corner; no texture: a
    // plain colour), with soft edges when asked.
    // A turned picture drawn by the software renderer, with its own sampling and soft edges.
    void drawTurnedSoftware(SDL_Texture* texture, int texW, int texH, const Rect& src, const SDL_FPoint p[4],
                            Color4B tint);
    void drawFeathered(SDL_Texture* texture, const SDL_FPoint p[4], const SDL_FPoint uv[4], Color4B tint, bool soft);
    SDL_Renderer* renderer;
    bool software = false;
    // Where the software renderer's turned quads are drawn before they are copied upright.
    SDL_Texture* scratch = nullptr;
    int scratchW = 0, scratchH = 0;
    SDL_Texture* white = nullptr;
    // The SDL renderer's textures die with it; it must be destroyed after this object.
    std::uint64_t generation;
    Size design;
    // The box's size and, on the window itself, its corner (a layer is drawn at its own origin).
    int outW = 720;
    int outH = 1280;
    int boxX = 0, boxY = 0;
    int offX = 0, offY = 0;
    bool keepAspect = false;
    bool releaseAfterUpload = false;
    bool skipHidden = true;
    // The clip in output pixels while one is set.
    std::optional<SDL_Rect> clipPx;
    SDL_BlendMode drawBlend = SDL_BLENDMODE_BLEND;
    // The kept layer (a render target the size of the output) and whether it holds a drawing.
    SDL_Texture* layer = nullptr;
    std::uint32_t layerFormat = SDL_PIXELFORMAT_UNKNOWN;
    int layerW = 0, layerH = 0;
    bool layerDrawn = false;
    std::uint64_t layerReuses = 0;
    // Pixel copies freed this frame; their memory goes back to the system at the frame's end.
    bool releasedThisFrame = false;
};

}  // namespace eng
