// Font files by family name: fontconfig on the desktop and in the JNI library, bundled files in the
// browser build. One implementation is linked in (font/FontFindFontconfig.cpp or font/FontFindBundled.cpp).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// A face in a font file (collections hold several).
struct FontFile {
    std::string path;  // a file path or a resource name; "" when nothing was found
    long index = 0;
};

// The face of `family` at that weight for texts in `language` (a code such as "ja", may be ""),
// or an empty path when no face of that family is there: no stand-in of another family.
FontFile findFontFamily(const std::string& family, bool bold, const std::string& language);

// Any face that has every one of these characters at that weight, or an empty path.
FontFile findFontCovering(const std::vector<uint32_t>& codepoints, bool bold);

}  // namespace eng
