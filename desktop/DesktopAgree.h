// The desktop's agreement platform class and its cross-promotion start, beside DesktopPlatform.
#pragma once
#include <string>

struct DesktopAgreeSettings {
    bool headless = false;  // headless: pages are only logged, never opened
    std::string packageName = "com.quovana.brindlewick";
};

// Set before DesktopPlatform::install(); the package name can also come from BRINDLEWICK_PACKAGE.
void setDesktopAgreeSettings(const DesktopAgreeSettings& settings);
const DesktopAgreeSettings& getDesktopAgreeSettings();
// The platform side's start of the cross-promotion at launch: own package, "webp", the locale's
// country, the tall layout, the page allowed after the logo. Nothing without a content server.
void startDesktopMore();
// True for an address the desktop hands to the system's opener: https:// and no control characters.
bool isOpenableUrl(const std::string& url);
