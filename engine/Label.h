// Text labels: the system font or a font file, size, box, alignment, colour, outline.
#pragma once
#include <memory>
#include <string>

#include "engine/Sprite.h"

namespace eng {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
public:
    // An empty font name means the system font (Latin and Hangul).
    static std::shared_ptr<Label> createWithSystemFont(const std::string& text, const std::string& font, float size,
                                                       const Size& box = Size(),
                                                       TextHAlignment h = TextHAlignment::LEFT,
                                                       TextVAlignment v = TextVAlignment::TOP);
    static std::shared_ptr<Label> createWithTTF(const std::string& text, const std::string& fontFile, float size,
                                                const Size& box = Size(), TextHAlignment h = TextHAlignment::LEFT,
                                                TextVAlignment v = TextVAlignment::TOP);
    Label();

    // Re-renders only when the text really changes.
    void setString(const std::string& text);
    const std::string& getString() const { return text; }
    // The colour of the glyphs (the node colour tints on top of it).
    void setTextColor(const Color4B& c);
    void enableOutline(const Color4B& c, int width);
    void setDimensions(float w, float h);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setSystemFontSize(float size);
    float getFontSize() const { return fontSize; }
    // How many times the text was rendered (tests).
    int renderCount() const { return renders; }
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
    std::shared_ptr<Texture> texture;
    Size textSize;
    int renders = 0;
};

}  // namespace eng
