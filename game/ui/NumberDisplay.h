// Numbers drawn as rows of digit pictures, centred on a point and redrawn whole on each change.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Sprite.h"

// How one row is laid out: which digit pictures, where, how far apart, how big, which tint.
struct NumberRowStyle {
    int family = 0;
    float centreX = 0.0f;
    float halfStep = 0.0f;
    float step = 0.0f;
    float y = 0.0f;
    float scale = 1.0f;
    bool tinted = false;
    eng::Color3B color;
    bool hasZ = false;
    int z = 0;
};

class NumberDisplay {
public:
    // Every row starts with four glyph slots; a longer text gets more (see draw).
    static constexpr size_t kSlots = 4;

    explicit NumberDisplay(const NumberRowStyle& style);

    // The picture of one character of a family; "" for a character the family lacks.
    static std::string glyphPath(int family, char c);
    // x of the leftmost glyph of a row of `len` characters (the half-step product loses its fraction).
    static float startX(const NumberRowStyle& style, size_t len);

    // Takes the glyphs shown off their parent. With `onlyRunning`, a glyph is removed only while it
    // is still part of the running scene; the slots are emptied either way.
    void clear(bool onlyRunning);
    // Forgets the glyphs without touching them (their scene is gone).
    void forget();
    // Draws `text` on `parent`, one sprite per character, and keeps them in the slots.
    void draw(eng::Node& parent, const std::string& text);

    const NumberRowStyle& getStyle() const { return style; }
    // The glyphs still alive, left to right (tests and callers that restyle them).
    std::vector<std::shared_ptr<eng::Sprite>> glyphs() const;

private:
    NumberRowStyle style;
    std::vector<std::weak_ptr<eng::Sprite>> slots;
};
