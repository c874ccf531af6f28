// Locale to language mapping.
#include "engine/Locale.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <vector>

namespace eng {
namespace {

// "in" is the code older systems still give Indonesian; the game reads it as "id".
constexpr std::array<std::string_view, 15> kPlainCodes = {"de", "en", "es", "fr", "hi", "id", "in", "it",
                                                          "ja", "ko", "pt", "ru", "th", "tr", "vi"};

// Works byte by byte. The cast to unsigned char is needed because std::tolower is undefined for
// negative values, which bytes above 127 become where char is signed.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The subtags after the language, up to the encoding or modifier: "zh_Hant-TW.UTF-8" gives {"hant", "tw"}.
std::vector<std::string> restSubtags(const std::string& locale) {
    std::vector<std::string> out;
    size_t end = locale.find_first_of(".@");
    // A view into `locale`, so cutting it up copies nothing; the pieces stored in `out` are
    // strings of their own and may outlive it.
    std::string_view s(locale.data(), end == std::string::npos ? locale.size() : end);
    size_t at = s.find_first_of("_-");
    while (at != std::string_view::npos) {
        size_t next = s.find_first_of("_-", at + 1);
        // The piece runs from after this separator to the next one or the end. Two separators in a
        // row give an empty piece, which matches no test in isTraditionalChinese.
        out.push_back(lower(s.substr(at + 1, next == std::string_view::npos ? std::string_view::npos : next - at - 1)));
        at = next;
    }
    return out;
}

// The first subtag that decides wins, so a script written before the region overrules it:
// "zh-Hans-HK" gives {"hans", "hk"} and stops at "hans" with false. Plain "zh" falls through to
// false, which means simplified.
bool isTraditionalChinese(const std::string& language, const std::vector<std::string>& rest) {
    if (language == "yue") return true;
    for (const std::string& sub : rest) {
        if (sub == "hant") return true;
        if (sub == "hans") return false;
        if (sub == "tw" || sub == "hk" || sub == "mo") return true;
    }
    return false;
}

// True for "C", "POSIX" and "C.UTF-8", and also for an empty locale, whose language subtag is
// empty.
bool isPlainLocale(const std::string& locale) {
    std::string language = languageSubtag(locale);
    return language.empty() || language == "c" || language == "posix";
}

// The game's code for a locale, or "" when it names no language the game has.
std::string knownLanguage(const std::string& locale) {
    std::string language = languageSubtag(locale);
    if (language == "zh" || language == "cmn" || language == "yue")
        return isTraditionalChinese(language, restSubtags(locale)) ? "zht" : "zhs";
    if (language == "zhs" || language == "zht") return language;
    // Compares the whole subtag, so "kok_IN" is not taken for "ko".
    if (std::find(kPlainCodes.begin(), kPlainCodes.end(), language) != kPlainCodes.end()) return language;
    return "";
}

}  // namespace

// With no separator, find_first_of gives npos and substr keeps the whole string.
std::string languageSubtag(const std::string& locale) { return lower(locale.substr(0, locale.find_first_of("_-.@"))); }

std::string countryFromLocale(const std::string& locale) {
    const std::string tag = locale.substr(0, locale.find_first_of(".@"));
    size_t start = tag.find_first_of("_-");
    while (start != std::string::npos) {
        const size_t end = tag.find_first_of("_-", start + 1);
        const std::string part = tag.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
        // Length and letters are both tested, so in "zh-Hant-TW" the four-letter "Hant" is passed
        // over and "TW" is taken, while "es-419" ends with "".
        if (part.size() == 2 && std::isalpha(static_cast<unsigned char>(part[0])) &&
            std::isalpha(static_cast<unsigned char>(part[1]))) {
            std::string upper = part;
            for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return upper;
        }
        start = end;
    }
    return "";
}

// The fallback to "en" is applied here and not in knownLanguage, because languageFromEnvironment
// must tell an unknown list entry from a real "en".
std::string languageFromLocale(const std::string& locale) {
    std::string known = knownLanguage(locale);
    return known.empty() ? "en" : known;
}

std::string languageFromEnvironment(const std::string& languageList, const std::string& locale) {
    if (!isPlainLocale(locale)) {
        size_t start = 0;
        // Tries the entries in order: for "xx:ko", "xx" is unknown, start becomes 3 and "ko" is
        // returned. An empty entry yields "" and is skipped; after the last one, start is size + 1
        // and the loop ends.
        while (start <= languageList.size()) {
            size_t end = languageList.find(':', start);
            if (end == std::string::npos) end = languageList.size();
            std::string known = knownLanguage(languageList.substr(start, end - start));
            if (!known.empty()) return known;
            start = end + 1;
        }
    }
    return languageFromLocale(locale);
}

}  // namespace eng
