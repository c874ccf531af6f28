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

// A text cut at its break points, each piece measured once: a line's width is then the sum of its
// pieces (the last without its trailing spaces), so wrapping at many widths costs no more measuring.
class Pieces {
public:
    Pieces(const std::string& text, const std::string& language, const std::function<int(const std::string&)>& width)
        : cps(decodeUtf8(text)), measure(width) {
        std::vector<BreakAfter> breaks = lineBreaks(cps, language);
        size_t from = 0;
        for (size_t i = 0; i < cps.size(); ++i) {
            if (breaks[i] == BreakAfter::None && i + 1 < cps.size()) continue;
            add(from, i + 1, breakQuality(cps, i), breaks[i] == BreakAfter::Must);
            from = i + 1;
        }
    }

    // Greedy lines no wider than maxWidth (0: only the written breaks).
    std::vector<std::string> wrap(int maxWidth, bool preferPhrases) const {
        std::vector<Piece> list = pieces;  // a split below shortens a piece for this wrap only
        std::vector<std::string> lines;
        for (size_t first = 0; first < list.size();) {
            if (maxWidth > 0 && list[first].trimmed > maxWidth && !list[first].must) {
                first = splitWide(list, first, maxWidth, lines);
                continue;
            }
            size_t end = first + 1;  // one past the line's last piece
            size_t better[3] = {0, 0, 0};
            int before = 0;  // the full width of the pieces before the one tried
            bool overflow = false;
            for (size_t k = first; k < list.size(); ++k) {
                if (maxWidth > 0 && k > first && before + list[k].trimmed > maxWidth) {
                    overflow = true;
                    break;
                }
                end = k + 1;
                better[list[k].quality] = k + 1;
                before += list[k].full;
                if (list[k].must) break;
            }
            // Back to the end of a clause, else of a phrase, when that still fills half the line.
            for (int q = 2; preferPhrases && overflow && q >= 1; --q) {
                size_t at = better[q];
                if (at > first && (list[at - 1].to - list[first].from) * 2 >= list[end - 1].to - list[first].from) {
                    end = at;
                    break;
                }
            }
            lines.push_back(encode(list[first].from, list[end - 1].to));
            first = end;
        }
        return lines;
    }

private:
    struct Piece {
        size_t from, to;    // code points [from, to)
        int full, trimmed;  // width with and without the spaces and newline that end it
        int quality;
        bool must;
    };

    size_t trimmedEnd(size_t from, size_t to) const {
        while (to > from && (isSpace(cps[to - 1]) || cps[to - 1] == '\n' || cps[to - 1] == '\r')) --to;
        return to;
    }
    std::string encode(size_t from, size_t to) const {
        std::string s;
        for (size_t i = from, end = trimmedEnd(from, to); i < end; ++i) appendUtf8(s, cps[i]);
        return s;
    }
    std::string raw(size_t from, size_t to) const {
        std::string s;
        for (size_t i = from; i < to; ++i) appendUtf8(s, cps[i]);
        return s;
    }
    void add(size_t from, size_t to, int quality, bool must) {
        // Spaces opening a line after a break belong to that break.
        int trimmed = measure(encode(from, to));
        int full = trimmedEnd(from, to) == to ? trimmed : measure(raw(from, to));
        pieces.push_back({from, to, full, trimmed, quality, must});
    }

    // A piece wider than the box on its own: whole lines of it split between letters (never before a
    // joining mark), found by halving; what is left stays a piece to fill the next line.
    size_t splitWide(std::vector<Piece>& list, size_t index, int maxWidth, std::vector<std::string>& lines) const {
        Piece piece = list[index];
        size_t from = piece.from;
        size_t end = trimmedEnd(piece.from, piece.to);
        while (from < end && measure(encode(from, end)) > maxWidth) {
            size_t lo = from + 1, hi = end;  // the longest prefix [from, cut) that fits, at least one letter
            while (lo < hi) {
                size_t mid = lo + (hi - lo + 1) / 2;
                if (measure(raw(from, mid)) <= maxWidth)
                    lo = mid;
                else
                    hi = mid - 1;
            }
            size_t cut = lo;
            while (cut > from + 1 && isCombining(cps[cut])) --cut;
            while (cut < end && isCombining(cps[cut])) ++cut;
            lines.push_back(raw(from, cut));
            from = cut;
        }
        if (from >= end) return index + 1;
        list[index] = piece;
        list[index].from = from;
        list[index].trimmed = measure(encode(from, piece.to));
        list[index].full = trimmedEnd(from, piece.to) == piece.to ? list[index].trimmed : measure(raw(from, piece.to));
        return index;
    }

    std::vector<uint32_t> cps;
    const std::function<int(const std::string&)>& measure;
    std::vector<Piece> pieces;
};

}  // namespace

std::vector<std::string> wrapText(const std::string& text, const std::string& language, int maxWidth,
                                  const std::function<int(const std::string&)>& width, bool balance) {
    Pieces pieces(text, language, width);
    // Lines end at clauses and phrases where that costs no extra line.
    std::vector<std::string> lines = pieces.wrap(maxWidth, true);
    bool phrases = true;
    if (maxWidth > 0) {
        std::vector<std::string> filled = pieces.wrap(maxWidth, false);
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
        if (pieces.wrap(mid, phrases).size() <= lines.size())
            hi = mid;
        else
            lo = mid + 1;
    }
    return pieces.wrap(hi, phrases);
}

}  // namespace eng
