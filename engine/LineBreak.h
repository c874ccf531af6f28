// Where label text may wrap: the Unicode line-breaking rules, with dictionary word breaks inside Thai.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

enum class BreakAfter : uint8_t { None, Allowed, Must };

// For each code point of `text`, whether a line may (or must) end after it. `language` is the
// game's code ("ja", "zhs", "th", ...); it tunes the rules for ambiguous characters. No line may
// start with closing punctuation or end with opening punctuation.
std::vector<BreakAfter> lineBreaks(const std::vector<uint32_t>& text, const std::string& language);

// The lines of a UTF-8 text no wider than maxWidth as `width` measures them, broken at the allowed
// points; a piece too wide on its own is split between characters. Spaces at a break are dropped.
// Balanced: as few lines, but each as close to the others' width as the breaks allow (centred text).
std::vector<std::string> wrapText(const std::string& text, const std::string& language, int maxWidth,
                                  const std::function<int(const std::string&)>& width, bool balance = false);

}  // namespace eng
