// The largest box of the design's aspect inside a window or page, so no board is ever stretched.
#pragma once
#include <cmath>

#include "engine/Geometry.h"

namespace eng {

// The box in outer pixels (origin top left), centred, with whole-pixel edges; bars fill the rest.
inline Rect fitAspect(const Size& outer, const Size& design) {
    if (outer.width <= 0 || outer.height <= 0 || design.width <= 0 || design.height <= 0) return Rect(0, 0, 0, 0);
    float scale = std::min(outer.width / design.width, outer.height / design.height);
    float w = std::round(design.width * scale), h = std::round(design.height * scale);
    float x = std::floor((outer.width - w) / 2), y = std::floor((outer.height - h) / 2);
    return Rect(x, y, w, h);
}

// Outer pixels to a point inside the box, in the box's own pixels (may fall outside it on the bars).
inline Vec2 toBox(const Rect& box, const Vec2& outerPixel) { return outerPixel - box.origin; }

}  // namespace eng
