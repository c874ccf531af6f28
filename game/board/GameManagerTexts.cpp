// The device language and the language-suffixed resource names.
#include <array>

#include "engine/FileUtils.h"
#include "game/board/GameManager.h"
#include "game/platform/Adapter.h"

namespace {
constexpr std::array<const char*, 16> kLanguages = {"de", "en", "es", "fr", "hi", "id", "it",  "ja",
                                                    "ko", "pt", "ru", "th", "tr", "vi", "zhs", "zht"};

const char* extensionOf(int kind) {
    switch (kind) {
        case 0:
            return ".webp";
        case 1:
            return ".txt";
        case 2:
            return ".png";
        default:
            return "";
    }
}
}  // namespace

std::string GameManager::getLanguge() {
    if (language.empty()) language = Adapter::getInstance()->getLanguge();
    // The platform reports Indonesian under its old code.
    if (language == "in") language = "id";
    return language;
}

std::string GameManager::getFileLangugeName(int kind, const std::string& base) {
    const std::string lang = getLanguge();
    std::string suffix = "en";
    for (const char* l : kLanguages) {
        if (lang == l) {
            suffix = l;
            break;
        }
    }
    const char* ext = extensionOf(kind);
    std::string candidate = base + suffix + ext;
    if (isFileExist(candidate)) return candidate;
    candidate = base + "en" + ext;
    if (isFileExist(candidate)) return candidate;
    return "";
}
