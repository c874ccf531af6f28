// Font files found through fontconfig.
#include <fontconfig/fontconfig.h>

#include <cctype>
#include <mutex>

#include "engine/FontFind.h"

namespace eng {
namespace {

// Both finders hold this for their whole run, since they share one config; the helpers below don't
// lock by themselves.
std::mutex& fcMutex() {
    static std::mutex m;
    return m;
}

// Loaded on the first call and kept for the life of the process. A failed load is kept too, as
// null, so it is not tried again and callers must check.
FcConfig* config() {
    static FcConfig* c = FcInitLoadConfigAndFonts();
    return c;
}

// "Noto Sans CJK JP" becomes "notosanscjkjp"; null gives an empty string.
std::string lowerNoSpaces(const FcChar8* s) {
    std::string out;
    for (const FcChar8* p = s; p && *p; ++p)
        if (*p != ' ') out += static_cast<char>(std::tolower(*p));
    return out;
}

// Whether the matched face carries the family asked for under any of its names.
bool hasFamily(FcPattern* face, const std::string& family) {
    std::string want = lowerNoSpaces(reinterpret_cast<const FcChar8*>(family.c_str()));
    FcChar8* name = nullptr;
    // A face can list several family names; asking for an index past the last one ends the loop.
    for (int i = 0; FcPatternGetString(face, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (lowerNoSpaces(name) == want) return true;
    return false;
}

// Copies the path out, because the string belongs to the pattern and dies with it. An empty path
// means nothing was found.
FontFile fileOf(FcPattern* face) {
    FontFile out;
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(face, FC_FILE, 0, &file) == FcResultMatch && file) {
        out.path = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(face, FC_INDEX, 0, &index) == FcResultMatch) out.index = index;
    }
    return out;
}

// fontconfig's language tags for the game's codes.
const char* fcLanguage(const std::string& language) {
    if (language == "zhs") return "zh-cn";
    if (language == "zht") return "zh-tw";
    // Points into the caller's string, so it is good only while that string lives.
    return language.c_str();
}

FontFile matchPattern(FcPattern* pattern, const std::string& family) {
    FcConfig* c = config();
    if (!c) return {};
    // Both substitutions must run before the match, and they change the caller's pattern.
    FcConfigSubstitute(c, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* face = FcFontMatch(c, pattern, &result);
    FontFile out;
    // fontconfig answers with the nearest face even when the family is not installed, so the name
    // is checked; an empty family takes whatever came.
    if (face && result == FcResultMatch && (family.empty() || hasFamily(face, family))) out = fileOf(face);
    if (face) FcPatternDestroy(face);
    return out;
}

}  // namespace

FontFile findFontFamily(const std::string& family, bool bold, const std::string& language) {
    std::lock_guard<std::mutex> lock(fcMutex());
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    if (!language.empty()) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(fcLanguage(language)));
    FontFile out = matchPattern(pattern, family);
    FcPatternDestroy(pattern);
    return out;
}

FontFile findFontCovering(const std::vector<uint32_t>& codepoints, bool bold) {
    std::lock_guard<std::mutex> lock(fcMutex());
    FcConfig* c = config();
    if (!c) return {};
    FcCharSet* wanted = FcCharSetCreate();
    // Spaces and control characters are left out, so a face lacking them still qualifies. If
    // nothing remains, the empty set is a subset of any face's.
    for (uint32_t cp : codepoints)
        if (cp > ' ') FcCharSetAddChar(wanted, cp);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcConfigSubstitute(c, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // The sorted list puts the faces that cover most first; take the first that covers all.
    FcFontSet* set = FcFontSort(c, pattern, FcFalse, nullptr, &result);
    FontFile out;
    // A covering face without a file leaves the path empty, and the search goes on.
    for (int i = 0; set && i < set->nfont && out.path.empty(); ++i) {
        FcCharSet* has = nullptr;
        if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &has) == FcResultMatch && FcCharSetIsSubset(wanted, has))
            out = fileOf(set->fonts[i]);
    }
    if (set) FcFontSetDestroy(set);
    FcPatternDestroy(pattern);
    // The pattern holds its own reference, so this one is released separately.
    FcCharSetDestroy(wanted);
    return out;
}

}  // namespace eng
