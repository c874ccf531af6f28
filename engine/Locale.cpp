// Locale to language mapping.
#include "engine/Locale.h"

namespace eng {

std::string languageFromLocale(const std::string& locale) {
    if (locale.rfind("zh_CN", 0) == 0 || locale.rfind("zh_SG", 0) == 0) return "zhs";
    if (locale.rfind("zh_TW", 0) == 0 || locale.rfind("zh_HK", 0) == 0) return "zht";
    if (locale.size() < 2 || locale == "C" || locale.rfind("C.", 0) == 0 || locale == "POSIX") return "en";
    return locale.substr(0, 2);
}

}  // namespace eng
