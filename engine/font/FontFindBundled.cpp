// Font files bundled with the browser build: one resource file per family and weight.
#include "engine/FileUtils.h"
#include "engine/FontFind.h"

namespace eng {
namespace {

// "Noto Sans CJK JP" in bold is the resource "fonts/web/NotoSansCJKJPBold.ttf", index 0.
std::string bundledName(const std::string& family, bool bold) {
    std::string name = "fonts/web/";
    for (char c : family)
        if (c != ' ') name += c;
    return name + (bold ? "Bold.ttf" : ".ttf");
}

}  // namespace

FontFile findFontFamily(const std::string& family, bool bold, const std::string& language) {
    (void)language;  // each bundled file is made for its languages already
    std::string name = bundledName(family, bold);
    if (FileUtils::getInstance().isFileExist(name)) return {name, 0};
    // A family bundled in one weight serves both.
    name = bundledName(family, !bold);
    if (FileUtils::getInstance().isFileExist(name)) return {name, 0};
    return {};
}

FontFile findFontCovering(const std::vector<uint32_t>& codepoints, bool bold) {
    // Nothing to search beyond the bundled families, which the label's own lists already try.
    (void)codepoints;
    (void)bold;
    return {};
}

}  // namespace eng
