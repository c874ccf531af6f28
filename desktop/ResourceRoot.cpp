// Finds the built-in resource tree relative to the executable; no path of the build is compiled in.
#include "desktop/ResourceRoot.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string executablePath() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

std::string builtinResourceRoot(const std::string& exe) {
    if (exe.empty()) return "";
    fs::path bin = fs::path(exe).parent_path();
    std::error_code ec;
    // Every tree holds data/ (the map and text files), so a folder without it is not one.
    fs::path installed = (bin / "../share/brindlewick/").lexically_normal();
    if (fs::is_directory(installed / "data", ec)) return installed.string();
    // In a build tree the program may sit folders deep; the build's top holds CMakeCache.txt.
    for (fs::path dir = bin.lexically_normal(); !dir.empty(); dir = dir.parent_path()) {
        if (fs::exists(dir / "CMakeCache.txt", ec) && fs::is_directory(dir / "resources" / "data", ec))
            return (dir / "resources").string() + "/";
        if (dir == dir.root_path()) break;
    }
    return "";
}
