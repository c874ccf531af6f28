// The game's language code from a system locale, shared by every front end.
#pragma once
#include <string>

namespace eng {

// A POSIX locale ("ko_KR.UTF-8") or a browser tag ("ko-KR") to the language the platform side reports.
std::string languageFromLocale(const std::string& locale);

}  // namespace eng
