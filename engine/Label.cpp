// Label rendering with SDL2_ttf into a texture of its own.
#include "engine/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Utf8.h"

namespace eng {
namespace {

// System fonts: the first that has every glyph of the text is used (Latin first, then Hangul).
const char* const kSystemFonts[] = {
    "fonts/system.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/nanum/NanumGothic.ttf",
    "/usr/share/fonts/truetype/nanum/NanumBarunGothic.ttf",
};

bool ttfReady() {
    static bool ok = TTF_WasInit() || TTF_Init() == 0;
    return ok;
}

TTF_Font* openFont(const std::string& path, int size) {
    static std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    auto key = std::make_pair(path, size);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    std::string full = FileUtils::getInstance().fullPathForFilename(path);
    TTF_Font* f = full.empty() ? nullptr : TTF_OpenFont(full.c_str(), size);
    fonts[key] = f;
    return f;
}

TTF_Font* chooseFont(const std::string& fontFile, const std::string& text, int size) {
    if (!fontFile.empty()) {
        if (TTF_Font* f = openFont(fontFile, size)) return f;
    }
    auto cps = decodeUtf8(text);
    TTF_Font* first = nullptr;
    for (const char* path : kSystemFonts) {
        TTF_Font* f = openFont(path, size);
        if (!f) continue;
        if (!first) first = f;
        bool all = std::all_of(cps.begin(), cps.end(),
                               [&](uint32_t cp) { return cp == '\n' || cp == ' ' || TTF_GlyphIsProvided32(f, cp); });
        if (all) return f;
    }
    return first;
}

}  // namespace

Label::Label() { anchor = Vec2(0.5f, 0.5f); }

std::shared_ptr<Label> Label::createWithSystemFont(const std::string& text, const std::string& font, float size,
                                                   const Size& box, TextHAlignment h, TextVAlignment v) {
    auto l = std::make_shared<Label>();
    l->fontFile = "";
    (void)font;  // the platform has one system font family
    l->fontSize = size;
    l->box = box;
    l->hAlign = h;
    l->vAlign = v;
    l->text = text;
    l->render();
    return l;
}

std::shared_ptr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, float size,
                                            const Size& box, TextHAlignment h, TextVAlignment v) {
    auto l = std::make_shared<Label>();
    l->fontFile = fontFile;
    l->fontSize = size;
    l->box = box;
    l->hAlign = h;
    l->vAlign = v;
    l->text = text;
    l->render();
    return l;
}

void Label::setString(const std::string& t) {
    if (t == text) return;
    text = t;
    render();
}

void Label::setTextColor(const Color4B& c) {
    textColor = c;
    render();
}

void Label::enableOutline(const Color4B& c, int width) {
    outlineColor = c;
    outlineWidth = std::max(0, width);
    render();
}

void Label::setDimensions(float w, float h) {
    box = Size(w, h);
    render();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    hAlign = h;
    vAlign = v;
    render();
}

void Label::setSystemFontSize(float size) {
    fontSize = size;
    render();
}

void Label::render() {
    ++renders;
    texture.reset();
    textSize = Size();
    int size = std::max(1, static_cast<int>(fontSize + 0.5f));
    // Malformed bytes are drawn as U+FFFD, decoded the one way the rest of the engine decodes.
    const std::string shown = toValidUtf8(text);
    if (!shown.empty() && ttfReady()) {
        TTF_Font* font = chooseFont(fontFile, shown, size);
        if (font) {
            TTF_SetFontOutline(font, 0);
            int wrap = box.width > 0 ? static_cast<int>(box.width) : 0;
            TTF_SetFontWrappedAlign(font, hAlign == TextHAlignment::LEFT     ? TTF_WRAPPED_ALIGN_LEFT
                                          : hAlign == TextHAlignment::CENTER ? TTF_WRAPPED_ALIGN_CENTER
                                                                             : TTF_WRAPPED_ALIGN_RIGHT);
            SDL_Color fg{textColor.r, textColor.g, textColor.b, textColor.a};
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended_Wrapped(font, shown.c_str(), fg, static_cast<Uint32>(wrap));
            SDL_Surface* outline = nullptr;
            if (glyphs && outlineWidth > 0) {
                TTF_SetFontOutline(font, outlineWidth);
                SDL_Color oc{outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a};
                outline = TTF_RenderUTF8_Blended_Wrapped(font, shown.c_str(), oc,
                                                         static_cast<Uint32>(wrap > 0 ? wrap + 2 * outlineWidth : 0));
                TTF_SetFontOutline(font, 0);
            }
            if (glyphs) {
                int w = outline ? outline->w : glyphs->w;
                int h = outline ? outline->h : glyphs->h;
                SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
                if (canvas) {
                    SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 0, 0, 0, 0));
                    if (outline) {
                        SDL_SetSurfaceBlendMode(outline, SDL_BLENDMODE_BLEND);
                        SDL_BlitSurface(outline, nullptr, canvas, nullptr);
                    }
                    SDL_Rect at{outline ? outlineWidth : 0, outline ? outlineWidth : 0, glyphs->w, glyphs->h};
                    SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
                    SDL_BlitSurface(glyphs, nullptr, canvas, &at);
                    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
                    SDL_LockSurface(canvas);
                    for (int y = 0; y < h; ++y) {
                        const uint8_t* row =
                            static_cast<const uint8_t*>(canvas->pixels) + static_cast<size_t>(y) * canvas->pitch;
                        std::copy(row, row + w * 4, px.begin() + static_cast<size_t>(y) * w * 4);
                    }
                    SDL_UnlockSurface(canvas);
                    texture = std::make_shared<Texture>(w, h, std::move(px));
                    textSize = Size(static_cast<float>(w), static_cast<float>(h));
                    SDL_FreeSurface(canvas);
                }
            }
            if (glyphs) SDL_FreeSurface(glyphs);
            if (outline) SDL_FreeSurface(outline);
        }
    }
    setContentSize(box.width > 0 && box.height > 0 ? box : textSize);
}

void Label::draw(Renderer& renderer, const AffineTransform& world, Color4B displayed) {
    if (!texture || displayed.a == 0) return;
    float w = textSize.width, h = textSize.height;
    float bw = contentSize.width, bh = contentSize.height;
    // Place the rendered text inside the box by the alignment.
    float x = hAlign == TextHAlignment::LEFT ? 0 : hAlign == TextHAlignment::CENTER ? (bw - w) / 2 : bw - w;
    float y = vAlign == TextVAlignment::TOP ? bh - h : vAlign == TextVAlignment::CENTER ? (bh - h) / 2 : 0;
    Vec2 q[4] = {world.apply({x, y}), world.apply({x + w, y}), world.apply({x + w, y + h}), world.apply({x, y + h})};
    renderer.drawTexturedQuad(*texture, Rect(0, 0, w, h), q, displayed);
}

}  // namespace eng
