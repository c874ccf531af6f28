// Limits for JSON from outside: a nesting check run before any recursive parser sees the text.
#pragma once
#include <string_view>

namespace eng {

// Deep enough for every document the game reads; "[[[[..." past it is refused, not recursed into.
constexpr int kMaxJsonDepth = 64;

// True when no array or object in text nests deeper than maxDepth. Brackets inside strings do not
// count; the text need not be valid JSON (the parser judges that afterwards).
bool jsonNestingWithin(std::string_view text, int maxDepth = kMaxJsonDepth);

}  // namespace eng
