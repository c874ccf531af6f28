// Line breaking with libunibreak, and libthai for the word breaks Thai writes without spaces.
#include "engine/LineBreak.h"

#include <linebreak.h>
#include <thai/thbrk.h>
#include <thai/thwbrk.h>

#include <mutex>

#include "engine/FileUtils.h"
#include "engine/Utf8.h"

namespace eng {
namespace {

bool isThai(uint32_t cp) { return cp >= 0x0E00 && cp <= 0x0E7F; }

// Marks that join the letter before them: never a line's first character.
bool isCombining(uint32_t cp) {
    return (cp >= 0x0300 && cp <= 0x036F) || cp == 0x0E31 || (cp >= 0x0E34 && cp <= 0x0E3A) ||
           (cp >= 0x0E47 && cp <= 0x0E4E) || (cp >= 0x0900 && cp <= 0x0903) || (cp >= 0x093A && cp <= 0x094F) ||
           (cp >= 0x0951 && cp <= 0x0957) || (cp >= 0x0962 && cp <= 0x0963) || cp == 0x200D || cp == 0xFE0F;
}

bool isSpace(uint32_t cp) { return cp == ' ' || cp == 0x3000; }

// Small kana and the long vowel mark belong to the letter before them: a line starting with one reads
// as broken in Japanese (and the same marks in Chinese text).
bool isSmallKana(uint32_t cp) {
    switch (cp) {
        case 0x3041:
        case 0x3043:
        case 0x3045:
        case 0x3047:
        case 0x3049:
        case 0x3063:
        case 0x3083:
        case 0x3085:
        case 0x3087:
        case 0x308E:
        case 0x3095:
        case 0x3096:
        case 0x30A1:
        case 0x30A3:
        case 0x30A5:
        case 0x30A7:
        case 0x30A9:
        case 0x30C3:
        case 0x30E3:
        case 0x30E5:
        case 0x30E7:
        case 0x30EE:
        case 0x30F5:
        case 0x30F6:
        case 0x30FC:
        case 0xFF70:
            return true;
        default:
            return (cp >= 0x31F0 && cp <= 0x31FF) || (cp >= 0xFF67 && cp <= 0xFF6F);
    }
}

// libthai's dictionary: the browser build ships its own, else the library's installed one.
ThBrk* thaiBreaker() {
    static ThBrk* brk = [] {
        std::string dict = FileUtils::getInstance().fullPathForFilename("data/thbrk.tri");
        ThBrk* b = dict.empty() ? nullptr : th_brk_new(dict.c_str());
        return b ? b : th_brk_new(nullptr);
    }();
    return brk;
}

std::mutex& thaiMutex() {
    static std::mutex m;
    return m;
}

// The libunibreak language tag: its Chinese and Japanese rules know "zh" and "ja".
const char* unibreakLanguage(const std::string& language) {
    if (language == "zhs" || language == "zht") return "zh";
    return language.c_str();
}

void addThaiWordBreaks(const std::vector<uint32_t>& text, std::vector<BreakAfter>& out) {
    for (size_t start = 0; start < text.size();) {
        if (!isThai(text[start])) {
            ++start;
            continue;
        }
        size_t end = start;
        while (end < text.size() && isThai(text[end])) ++end;
        std::vector<thwchar_t> run(text.begin() + static_cast<long>(start), text.begin() + static_cast<long>(end));
        run.push_back(0);
        std::vector<int> pos(run.size());
        int n = 0;
        {
            std::lock_guard<std::mutex> lock(thaiMutex());
            if (ThBrk* brk = thaiBreaker()) n = th_brk_wc_find_breaks(brk, run.data(), pos.data(), pos.size());
        }
        for (int i = 0; i < n; ++i) {
            size_t at = start + static_cast<size_t>(pos[static_cast<size_t>(i)]);
            if (at > start && at < end && out[at - 1] == BreakAfter::None) out[at - 1] = BreakAfter::Allowed;
        }
        start = end;
    }
}

bool isHiragana(uint32_t cp) { return cp >= 0x3041 && cp <= 0x309F; }

// Marks that end a clause, in Latin and in CJK text.
bool endsClause(uint32_t cp) {
    switch (cp) {
        case ',':
        case '.':
        case ':':
        case ';':
        case '!':
        case '?':
        case 0x3001:
        case 0x3002:
        case 0xFF01:
        case 0xFF0C:
        case 0xFF0E:
        case 0xFF1A:
        case 0xFF1B:
        case 0xFF1F:
        case 0x0964:
            return true;
        default:
            return false;
    }
}

// How good a place to end a line the break after text[after] is: 2 after a clause's mark, 1 between
// phrases (a space, a closing bracket, or where the kana of a Japanese particle or ending meets the
// next word's kanji or katakana: "矢印の|向き", never "向|き"), 0 inside a phrase.
int breakQuality(const std::vector<uint32_t>& text, size_t after) {
    size_t mark = after;
    while (mark > 0 && isSpace(text[mark])) --mark;
    if (endsClause(text[mark])) return 2;
    if (after + 1 >= text.size()) return 1;
    uint32_t prev = text[after], next = text[after + 1];
    if (isSpace(prev) || prev == 0x300D || prev == 0x300F || prev == 0x3011 || prev == 0xFF09) return 1;
    // The polite prefixes お and ご open the word after them ("お|願い" splits one word).
    if (prev == 0x304A || prev == 0x3054) return 0;
    return isHiragana(prev) && !isHiragana(next) && !isSmallKana(next) ? 1 : 0;
}

}  // namespace

std::vector<BreakAfter> lineBreaks(const std::vector<uint32_t>& text, const std::string& language) {
    std::vector<BreakAfter> out(text.size(), BreakAfter::None);
    if (text.empty()) return out;
    static std::once_flag once;
    std::call_once(once, init_linebreak);
    std::vector<utf32_t> u(text.begin(), text.end());
    std::vector<char> brks(text.size());
    set_linebreaks_utf32(u.data(), u.size(), unibreakLanguage(language), brks.data());
    for (size_t i = 0; i < text.size(); ++i) {
        if (brks[i] == LINEBREAK_MUSTBREAK)
            out[i] = BreakAfter::Must;
        else if (brks[i] == LINEBREAK_ALLOWBREAK)
            out[i] = BreakAfter::Allowed;
    }
    for (size_t i = 1; i < text.size(); ++i)
        if (isSmallKana(text[i]) && out[i - 1] == BreakAfter::Allowed) out[i - 1] = BreakAfter::None;
    // The end of the text is no break of its own.
    if (out.back() == BreakAfter::Must && text.back() != '\n') out.back() = BreakAfter::None;
    addThaiWordBreaks(text, out);
    return out;
}

namespace {

std::vector<std::string> wrapGreedy(const std::string& text, const std::string& language, int maxWidth,
                                    const std::function<int(const std::string&)>& width, bool preferPhrases) {
    std::vector<uint32_t> cps = decodeUtf8(text);
    std::vector<BreakAfter> breaks = lineBreaks(cps, language);
    auto encode = [&](size_t from, size_t to) {
        // Spaces and the newline at a break belong to no line.
        while (to > from && (isSpace(cps[to - 1]) || cps[to - 1] == '\n' || cps[to - 1] == '\r')) --to;
        std::string s;
        for (size_t i = from; i < to; ++i) appendUtf8(s, cps[i]);
        return s;
    };
    std::vector<std::string> lines;
    size_t lineStart = 0;
    while (lineStart < cps.size()) {
        // The longest run from lineStart that ends at a break point and fits.
        size_t fitEnd = 0;             // one past the last code point of the best line so far
        size_t better[3] = {0, 0, 0};  // the same at the last break of each quality
        bool forced = false, overflow = false;
        for (size_t i = lineStart; i < cps.size(); ++i) {
            bool last = i + 1 == cps.size();
            if (breaks[i] == BreakAfter::None && !last) continue;
            if (maxWidth > 0 && fitEnd != 0 && width(encode(lineStart, i + 1)) > maxWidth) {
                overflow = true;
                break;
            }
            fitEnd = i + 1;
            better[breakQuality(cps, i)] = i + 1;
            if (breaks[i] == BreakAfter::Must) {
                forced = true;
                break;
            }
        }
        // Back to the end of a clause, else of a phrase, when that still fills half the line.
        for (int q = 2; preferPhrases && overflow && q >= 1; --q) {
            size_t end = better[q];
            if (end > lineStart && (end - lineStart) * 2 >= fitEnd - lineStart) {
                fitEnd = end;
                break;
            }
        }
        if (fitEnd == 0) fitEnd = cps.size();
        std::string line = encode(lineStart, fitEnd);
        if (maxWidth > 0 && !forced && width(line) > maxWidth) {
            // One piece wider than the box: split it between characters, never before a joining mark.
            size_t end = lineStart + 1;
            for (size_t i = lineStart + 1; i < fitEnd; ++i) {
                if (isCombining(cps[i])) continue;
                if (width(encode(lineStart, i)) > maxWidth) break;
                end = i;
            }
            while (end < fitEnd && isCombining(cps[end])) ++end;
            fitEnd = end;
            line = encode(lineStart, fitEnd);
        }
        lines.push_back(line);
        lineStart = fitEnd;
        // Spaces that open the next line are the break's own.
        while (lineStart < cps.size() && isSpace(cps[lineStart]) && !forced) ++lineStart;
    }
    return lines;
}

}  // namespace

std::vector<std::string> wrapText(const std::string& text, const std::string& language, int maxWidth,
                                  const std::function<int(const std::string&)>& width, bool balance) {
    // Lines end at clauses and phrases where that costs no extra line.
    std::vector<std::string> lines = wrapGreedy(text, language, maxWidth, width, true);
    bool phrases = true;
    if (maxWidth > 0) {
        std::vector<std::string> filled = wrapGreedy(text, language, maxWidth, width, false);
        if (filled.size() < lines.size()) {
            lines = std::move(filled);
            phrases = false;
        }
    }
    if (!balance || maxWidth <= 0 || lines.size() < 2) return lines;
    // The narrowest width that keeps as many lines: a lone last word moves up a line's worth of company.
    int lo = 1, hi = maxWidth;
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if (wrapGreedy(text, language, mid, width, phrases).size() <= lines.size())
            hi = mid;
        else
            lo = mid + 1;
    }
    return wrapGreedy(text, language, hi, width, phrases);
}

}  // namespace eng
