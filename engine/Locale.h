// The game's language code from a system locale, shared by every front end.
#pragma once
#include <string>

namespace eng {

// The language subtag of a locale or tag, lower-cased: the text before the first '_', '-', '.' or '@'
// ("ko_KR.UTF-8" and "KO-kr" give "ko", "kok_IN" gives "kok").
std::string languageSubtag(const std::string& locale);

// A POSIX locale ("ko_KR.UTF-8") or a browser tag ("ko-KR") to the language the platform side reports:
// one of the game's codes, "en" for anything it does not know.
std::string languageFromLocale(const std::string& locale);

// The language as gettext picks it: the first usable entry of the colon-separated `languageList`
// (the LANGUAGE variable) unless the locale is C or POSIX, else the locale's own.
std::string languageFromEnvironment(const std::string& languageList, const std::string& locale);

// The region of a locale or tag, upper-cased: its first subtag after the language of two letters, up
// to '.' or '@' ("ko_KR.UTF-8" and "zh-Hant-TW" give "KR" and "TW"); "" when it names none.
std::string countryFromLocale(const std::string& locale);

}  // namespace eng
