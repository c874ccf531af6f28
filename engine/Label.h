// Text labels: the system font or a font file, size, box, alignment, colour, outline.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Sprite.h"

namespace eng {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// The writing system that decides which system face draws a text.
enum class TextScript { Latin, Cyrillic, Hangul, Kana, Han, Thai, Devanagari };
// The script of a text: the first Thai or Devanagari letter decides; else Hangul, then kana, then Han
// characters, then Cyrillic; Latin and everything else draw with the Latin face.
TextScript scriptOf(const std::string& text);

// A face of a font file (collections hold several) and the script HarfBuzz shapes it for.
struct SystemFont {
    std::string path;
    long index = 0;
    std::string script;  // ISO 15924 code, "" = let the library decide
};

class Label : public Node {
public:
    // An empty font name means the system font: a face chosen per script (systemFontFor).
    static std::shared_ptr<Label> createWithSystemFont(const std::string& text, const std::string& font, float size,
                                                       const Size& box = Size(),
                                                       TextHAlignment h = TextHAlignment::LEFT,
                                                       TextVAlignment v = TextVAlignment::TOP);
    static std::shared_ptr<Label> createWithTTF(const std::string& text, const std::string& fontFile, float size,
                                                const Size& box = Size(), TextHAlignment h = TextHAlignment::LEFT,
                                                TextVAlignment v = TextVAlignment::TOP);
    Label();

    // The language whose letter forms Han characters take ("ja", "zhs", "zht", "ko"); others mean zhs.
    static void setLanguage(const std::string& language);
    // The face a system-font label draws this text with: its script's face when that has every glyph,
    // else the first system face that has them all, else any installed face that has them.
    static SystemFont systemFontFor(const std::string& text, bool bold = false);

    // Re-renders only when the text really changes.
    void setString(const std::string& text);
    const std::string& getString() const { return text; }
    // The colour of the glyphs (the node colour tints on top of it).
    void setTextColor(const Color4B& c);
    void enableOutline(const Color4B& c, int width);
    void setDimensions(float w, float h);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setSystemFontSize(float size);
    // Bold faces for prices and counts.
    void setBold(bool on);
    // Draws only the part of the text inside the box (a text from outside, such as a store price,
    // can be far longer than its box and would otherwise cover its neighbours).
    void setClipToBox(bool on) { clipToBox = on; }
    bool isBold() const { return bold; }
    // One line that shrinks below its font size as far as it must to stay within this width (0: off).
    void setFitWidth(float width);
    // The size the text was last drawn at: the font size, or less where it had to fit its width.
    float getShownFontSize() const { return shownSize; }
    float getFontSize() const { return fontSize; }
    // How many times the text was rendered (tests).
    int renderCount() const { return renders; }
    // The lines the text was last drawn in, after wrapping.
    const std::vector<std::string>& getLines() const { return lines; }
    const std::shared_ptr<Texture>& getTexture() const { return texture; }

    void draw(Renderer& renderer, const AffineTransform& world, Color4B displayed) override;

private:
    void render();
    std::string text;
    std::string fontFile;  // "" = system font
    float fontSize = 12;
    Size box;
    TextHAlignment hAlign = TextHAlignment::LEFT;
    TextVAlignment vAlign = TextVAlignment::TOP;
    Color4B textColor{255, 255, 255, 255};
    Color4B outlineColor{0, 0, 0, 255};
    int outlineWidth = 0;
    bool clipToBox = false;
    bool bold = false;
    float fitWidth = 0;
    float shownSize = 0;
    std::vector<std::string> lines;
    std::shared_ptr<Texture> texture;
    Size textSize;
    int renders = 0;
};

}  // namespace eng
