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
    for (const char* relative : {"../share/brindlewick/", "../resources/"}) {
        fs::path root = (bin / relative).lexically_normal();
        std::error_code ec;
        // Every tree holds data/ (the map and text files), so a folder without it is not one.
        if (fs::is_directory(root / "data", ec)) return root.string();
    }
    return "";
}
