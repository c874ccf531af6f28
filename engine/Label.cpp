// Label rendering with SDL2_ttf into a texture of its own.
#include "engine/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Utf8.h"

namespace eng {
namespace {

// Glyph coverage does not depend on the size; one size serves every probe.
constexpr int kProbeSize = 16;

// System faces per script. Each covers Latin letters, digits and punctuation too, so one face draws a
// whole label; the script name tells HarfBuzz which shaping rules apply.
const char* const kCjkCollection = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr long kCjkJapanese = 0, kCjkKorean = 1, kCjkSimplified = 2, kCjkTraditional = 3;

// Latin, Cyrillic, Greek and Vietnamese need no script of their own: the library's default serves.
const std::vector<SystemFont>& latinFaces() {
    static const std::vector<SystemFont> f = {
        {"fonts/system.ttf", 0, ""},
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, ""},
    };
    return f;
}

std::vector<SystemFont> facesFor(TextScript script, const std::string& language) {
    switch (script) {
        case TextScript::Devanagari:
            return {{"/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf", 0, "Deva"}};
        case TextScript::Thai:
            return {{"/usr/share/fonts/truetype/tlwg/Waree.ttf", 0, "Thai"}};
        case TextScript::Hangul:
            return {{"/usr/share/fonts/truetype/nanum/NanumGothic.ttf", 0, "Hang"},
                    {"/usr/share/fonts/truetype/nanum/NanumBarunGothic.ttf", 0, "Hang"},
                    {kCjkCollection, kCjkKorean, "Hang"}};
        case TextScript::Kana:
            return {{kCjkCollection, kCjkJapanese, "Kana"}};
        case TextScript::Han: {
            // Han characters take the letter forms of the language they are written in.
            long face = language == "ja"    ? kCjkJapanese
                        : language == "zht" ? kCjkTraditional
                        : language == "ko"  ? kCjkKorean
                                            : kCjkSimplified;
            return {{kCjkCollection, face, "Hani"}};
        }
        case TextScript::Latin:
            break;
    }
    return latinFaces();
}

std::string& textLanguage() {
    static std::string lang;
    return lang;
}

bool ttfReady() {
    static bool ok = TTF_WasInit() || TTF_Init() == 0;
    return ok;
}

TTF_Font* openFont(const SystemFont& face, int size) {
    static std::map<std::tuple<std::string, long, int>, TTF_Font*> fonts;
    auto key = std::make_tuple(face.path, face.index, size);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    std::string full = FileUtils::getInstance().fullPathForFilename(face.path);
    TTF_Font* f = full.empty() ? nullptr : TTF_OpenFontIndex(full.c_str(), size, face.index);
    if (f && !face.script.empty()) TTF_SetFontScriptName(f, face.script.c_str());
    fonts[key] = f;
    return f;
}

bool coversAll(TTF_Font* f, const std::vector<uint32_t>& cps) {
    return std::all_of(cps.begin(), cps.end(),
                       [&](uint32_t cp) { return cp == '\n' || cp == ' ' || TTF_GlyphIsProvided32(f, cp); });
}

TTF_Font* chooseFont(const std::string& fontFile, const std::string& text, int size) {
    if (!fontFile.empty()) {
        if (TTF_Font* f = openFont({fontFile, 0, ""}, size)) return f;
    }
    return openFont(Label::systemFontFor(text), size);
}

}  // namespace

TextScript scriptOf(const std::string& text) {
    bool han = false, kana = false, hangul = false;
    for (uint32_t cp : decodeUtf8(text)) {
        if (cp >= 0x0900 && cp <= 0x097F) return TextScript::Devanagari;
        if (cp >= 0x0E00 && cp <= 0x0E7F) return TextScript::Thai;
        if ((cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3130 && cp <= 0x318F) || (cp >= 0xAC00 && cp <= 0xD7AF))
            hangul = true;
        else if ((cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x31F0 && cp <= 0x31FF))
            kana = true;
        else if ((cp >= 0x3000 && cp <= 0x303F) || (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) ||
                 (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF))
            han = true;
    }
    if (hangul) return TextScript::Hangul;
    if (kana) return TextScript::Kana;
    if (han) return TextScript::Han;
    return TextScript::Latin;
}

void Label::setLanguage(const std::string& language) { textLanguage() = language; }

SystemFont Label::systemFontFor(const std::string& text) {
    std::vector<SystemFont> faces = facesFor(scriptOf(text), textLanguage());
    if (!ttfReady()) return faces.front();
    // The script's own face when it has every glyph, else any face that has them all.
    auto cps = decodeUtf8(text);
    std::vector<SystemFont> all = faces;
    for (TextScript s :
         {TextScript::Latin, TextScript::Hangul, TextScript::Han, TextScript::Thai, TextScript::Devanagari}) {
        auto more = facesFor(s, textLanguage());
        all.insert(all.end(), more.begin(), more.end());
    }
    const SystemFont* firstOpen = nullptr;
    for (const SystemFont& face : all) {
        TTF_Font* f = openFont(face, kProbeSize);
        if (!f) continue;
        if (!firstOpen) firstOpen = &face;
        if (coversAll(f, cps)) return face;
    }
    return firstOpen ? *firstOpen : faces.front();
}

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
    // The shown part in box units; the picture's rows run top-down, so its top row is y + h.
    float x0 = x, x1 = x + w, y0 = y, y1 = y + h;
    if (clipToBox && bw > 0 && bh > 0) {
        x0 = std::max(x0, 0.0f);
        x1 = std::min(x1, bw);
        y0 = std::max(y0, 0.0f);
        y1 = std::min(y1, bh);
        if (x1 <= x0 || y1 <= y0) return;
    }
    Vec2 q[4] = {world.apply({x0, y0}), world.apply({x1, y0}), world.apply({x1, y1}), world.apply({x0, y1})};
    renderer.drawTexturedQuad(*texture, Rect(x0 - x, y + h - y1, x1 - x0, y1 - y0), q, displayed);
}

}  // namespace eng
