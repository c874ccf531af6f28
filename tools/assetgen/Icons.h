// Generic vector icons of our own (no marks of real services), drawn in one consistent line style.
#pragma once
#include "Canvas.h"

namespace ag {

enum class Icon {
    Gear,
    Play,
    Share,
    Grid,
    Trophy,
    Podium,
    Person,
    Star,
    Question,
    Note,
    Speaker,
    Check,
    Cross,
    Home,
    Retry,
    Next,
    Pause,
    Clock,
    Gift,
    Lock,
    Undo,
    Bulb,
    Broom,
    Shield,
    Chat,
    Power,
    Video,
    Controller,
    Plus,
    Film,
    Heart
};

// Draws the icon filling a square of side `size` centred on (cx, cy).
void icon(cairo_t* cr, Icon kind, double cx, double cy, double size, const Rgba& color);
// Same with a darker outline (reads on light and dark backgrounds).
void iconOutlined(cairo_t* cr, Icon kind, double cx, double cy, double size, const Rgba& color, const Rgba& outline,
                  double outlineWidth);
// A gold coin with an embossed rim.
void coin(cairo_t* cr, double cx, double cy, double radius);
// A slash across an icon (switched off).
void slash(cairo_t* cr, double cx, double cy, double size, const Rgba& color);

}  // namespace ag
