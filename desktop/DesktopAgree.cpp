// The desktop's "com/quovana/util/AgreeManager" class (language, package, open a page) and the
// cross-promotion start at launch.
#include "desktop/DesktopAgree.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <thread>

#include "desktop/DesktopPlatform.h"
#include "engine/Locale.h"
#include "engine/Log.h"
#include "game/agree/AgreeManager.h"
#include "game/board/MoreManager.h"
#include "game/platform/ContentServer.h"

extern char** environ;

namespace {
DesktopAgreeSettings gSettings;

std::string localeName() {
    for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* e = std::getenv(v); e && *e) return e;
    }
    return "";
}

// Hands the address to the system's opener as one argument: no shell ever sees it.
void openWithSystem(const std::string& url) {
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
        eng::log("platform: cannot start xdg-open");
        return;
    }
    // Reaped aside so the frame loop never waits on the browser.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
}
}  // namespace

void setDesktopAgreeSettings(const DesktopAgreeSettings& settings) { gSettings = settings; }

const DesktopAgreeSettings& getDesktopAgreeSettings() { return gSettings; }

bool isOpenableUrl(const std::string& url) {
    if (url.size() <= 8 || !content::sameText(url.substr(0, 8), "https://")) return false;
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return false;
    }
    return true;
}

void registerDesktopAgree(eng::TablePlatformChannel& table, const DesktopPlatformConfig& config) {
    const char* cls = AgreeManager::kPlatformClass;
    std::string lang = config.lang;
    std::string package = gSettings.packageName;
    if (const char* p = std::getenv("BRINDLEWICK_PACKAGE"); p && *p) package = p;
    gSettings.packageName = package;
    table.registerMethod(cls, "agm_getLanguage", "()Ljava/lang/String;",
                         [lang](const eng::PlatformArgs&) { return eng::PlatformValue{lang}; });
    table.registerMethod(cls, "agm_getPackage", "()Ljava/lang/String;",
                         [package](const eng::PlatformArgs&) { return eng::PlatformValue{package}; });
    table.registerMethod(cls, "agm_openUrl", "(Ljava/lang/String;)V", [](const eng::PlatformArgs& args) {
        const std::string* url = args.empty() ? nullptr : std::get_if<std::string>(&args[0]);
        if (!url) return eng::PlatformValue{};
        if (!isOpenableUrl(*url)) {
            eng::log("platform: refused to open an address that is not https");
        } else if (gSettings.headless) {
            eng::log("platform: open %s", url->c_str());
        } else {
            eng::log("platform: open %s", url->c_str());
            openWithSystem(*url);
        }
        return eng::PlatformValue{};
    });
}

void startDesktopMore() {
    if (content::getContentServer().empty()) return;
    std::string country = eng::countryFromLocale(localeName());
    MoreManager::platformMoreSet("AOS_PACKAGE", "webp", country.c_str(), gSettings.packageName.c_str(), "", 1, 0);
}
