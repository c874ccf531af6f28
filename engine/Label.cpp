// Label rendering with SDL2_ttf into a texture of its own.
#include "engine/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/FontFind.h"
#include "engine/LineBreak.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Utf8.h"

namespace eng {
namespace {

// Glyph coverage does not depend on the size; one size serves every probe.
constexpr int kProbeSize = 16;
// Labels that shrink to their width stop here, still readable.
constexpr int kMinFitSize = 12;

// The faces per script, by family. Each covers Latin letters, digits and punctuation too, so one face
// draws a whole label; the language picks the face's variant, the script name tells HarfBuzz which
// shaping rules apply. The game's rounded face draws Latin; its Cyrillic reads as Latin letters
// (и as u), so Cyrillic takes the rounded Korean face, whose Cyrillic is upright.
struct FaceWanted {
    const char* family;
    const char* language;
    const char* script;  // ISO 15924 code, "" = let the library decide
};

std::vector<FaceWanted> facesFor(TextScript script, const std::string& language) {
    switch (script) {
        case TextScript::Devanagari:
            return {{"Lohit Devanagari", "hi", "Deva"}};
        case TextScript::Thai:
            return {{"Waree", "th", "Thai"}};
        case TextScript::Hangul:
            return {
                {"NanumSquareRound", "ko", "Hang"}, {"NanumGothic", "ko", "Hang"}, {"Noto Sans CJK KR", "ko", "Hang"}};
        case TextScript::Cyrillic:
            return {{"NanumSquareRound", "ru", "Cyrl"}, {"DejaVu Sans", "ru", "Cyrl"}};
        case TextScript::Kana:
            return {{"Noto Sans CJK JP", "ja", "Kana"}};
        case TextScript::Han:
            // Han characters take the letter forms of the language they are written in.
            if (language == "ja") return {{"Noto Sans CJK JP", "ja", "Hani"}};
            if (language == "zht") return {{"Noto Sans CJK TC", "zh-tw", "Hani"}};
            if (language == "ko") return {{"Noto Sans CJK KR", "ko", "Hani"}};
            return {{"Noto Sans CJK SC", "zh-cn", "Hani"}};
        case TextScript::Latin:
            break;
    }
    return {{"Comfortaa", "", ""}, {"DejaVu Sans", "", ""}};
}

// A family's file, looked up once per weight and language.
FontFile familyFile(const FaceWanted& want, bool bold) {
    static std::map<std::tuple<std::string, std::string, bool>, FontFile> found;
    auto key = std::make_tuple(std::string(want.family), std::string(want.language), bold);
    auto it = found.find(key);
    if (it != found.end()) return it->second;
    FontFile f = findFontFamily(want.family, bold, want.language);
    found[key] = f;
    return f;
}

// One warning per missing family, however many labels ask for it; a window shows it on stderr too.
void warnMissing(const std::string& family) {
    static std::set<std::string> told;
    if (told.insert(family).second)
        warn("font: no \"%s\" face is installed; labels in it use another face that has their letters", family.c_str());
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

TTF_Font* chooseFont(const std::string& fontFile, const std::string& text, int size, bool bold) {
    if (!fontFile.empty()) {
        if (TTF_Font* f = openFont({fontFile, 0, ""}, size)) return f;
    }
    return openFont(Label::systemFontFor(text, bold), size);
}

}  // namespace

TextScript scriptOf(const std::string& text) {
    bool han = false, kana = false, hangul = false, cyrillic = false;
    for (uint32_t cp : decodeUtf8(text)) {
        if (cp >= 0x0900 && cp <= 0x097F) return TextScript::Devanagari;
        if (cp >= 0x0E00 && cp <= 0x0E7F) return TextScript::Thai;
        if (cp >= 0x0400 && cp <= 0x052F) cyrillic = true;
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
    if (cyrillic) return TextScript::Cyrillic;
    return TextScript::Latin;
}

void Label::setLanguage(const std::string& language) { textLanguage() = language; }

SystemFont Label::systemFontFor(const std::string& text, bool bold) {
    const TextScript own = scriptOf(text);
    std::vector<FaceWanted> wanted = facesFor(own, textLanguage());
    auto cps = decodeUtf8(text);
    // The script's own faces first, then every other script's, then any face that has the letters.
    for (TextScript s : {TextScript::Latin, TextScript::Cyrillic, TextScript::Hangul, TextScript::Han, TextScript::Thai,
                         TextScript::Devanagari}) {
        if (s == own) continue;
        auto more = facesFor(s, textLanguage());
        wanted.insert(wanted.end(), more.begin(), more.end());
    }
    SystemFont firstOpen;
    bool ready = ttfReady();
    for (size_t i = 0; i < wanted.size(); ++i) {
        FontFile file = familyFile(wanted[i], bold);
        if (file.path.empty()) {
            if (i == 0) warnMissing(wanted[i].family);
            continue;
        }
        SystemFont face{file.path, file.index, wanted[i].script};
        if (!ready) return face;
        TTF_Font* f = openFont(face, kProbeSize);
        if (!f) continue;
        if (firstOpen.path.empty()) firstOpen = face;
        if (coversAll(f, cps)) return face;
    }
    FontFile any = findFontCovering(cps, bold);
    if (!any.path.empty()) return {any.path, any.index, ""};
    return firstOpen;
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

void Label::setBold(bool on) {
    if (bold == on) return;
    bold = on;
    render();
}

void Label::setFitWidth(float width) {
    if (fitWidth == width) return;
    fitWidth = width;
    render();
}

void Label::render() {
    ++renders;
    texture.reset();
    lines.clear();
    textSize = Size();
    int size = std::max(1, static_cast<int>(fontSize + 0.5f));
    // Malformed bytes are drawn as U+FFFD, decoded the one way the rest of the engine decodes.
    const std::string shown = toValidUtf8(text);
    if (!shown.empty() && ttfReady()) {
        TTF_Font* font = chooseFont(fontFile, shown, size, bold);
        // A one-line label with a width to keep takes the largest size at which it fits.
        auto widthAt = [&](int at) {
            int w = 0, h = 0;
            TTF_Font* f = chooseFont(fontFile, shown, at, bold);
            return f && TTF_SizeUTF8(f, shown.c_str(), &w, &h) == 0 ? static_cast<float>(w) : 0.0f;
        };
        if (font && fitWidth > 0 && size > kMinFitSize && widthAt(size) > fitWidth) {
            int lo = kMinFitSize, hi = size - 1;
            while (lo < hi) {
                int mid = lo + (hi - lo + 1) / 2;
                if (widthAt(mid) <= fitWidth)
                    lo = mid;
                else
                    hi = mid - 1;
            }
            size = lo;
            font = chooseFont(fontFile, shown, size, bold);
        }
        shownSize = static_cast<float>(size);
        if (font) {
            TTF_SetFontOutline(font, 0);
            TTF_SetFontWrappedAlign(font, hAlign == TextHAlignment::LEFT     ? TTF_WRAPPED_ALIGN_LEFT
                                          : hAlign == TextHAlignment::CENTER ? TTF_WRAPPED_ALIGN_CENTER
                                                                             : TTF_WRAPPED_ALIGN_RIGHT);
            // Our own breaks by the Unicode rules; SDL_ttf then only splits at the newlines.
            std::string laidOut = shown;
            lines = {shown};
            if (box.width > 0 && fitWidth <= 0) {
                auto measure = [font](const std::string& line) {
                    int w = 0, h = 0;
                    return TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0 ? w : 0;
                };
                lines = wrapText(shown, textLanguage(), static_cast<int>(box.width), measure,
                                 hAlign == TextHAlignment::CENTER);
                laidOut.clear();
                for (size_t i = 0; i < lines.size(); ++i) laidOut += (i ? "\n" : "") + lines[i];
            }
            SDL_Color fg{textColor.r, textColor.g, textColor.b, textColor.a};
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended_Wrapped(font, laidOut.c_str(), fg, 0);
            SDL_Surface* outline = nullptr;
            if (glyphs && outlineWidth > 0) {
                TTF_SetFontOutline(font, outlineWidth);
                SDL_Color oc{outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a};
                outline = TTF_RenderUTF8_Blended_Wrapped(font, laidOut.c_str(), oc, 0);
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
