// File access: resource roots searched in order, the writable directory, atomic writes.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

// The writable directory when none is named: $BRINDLEWICK_WRITABLE, else $XDG_DATA_HOME/brindlewick/
// (absolute only), else $HOME/.local/share/brindlewick/. Ends with '/'. The one place this is decided.
std::string defaultWritablePath();

class FileUtils {
public:
    static FileUtils& getInstance();

    // Resource roots, searched in order for relative names (first wins). Each ends with '/'. The
    // first is also the write root; nothing is read-only.
    void setSearchRoots(const std::vector<std::string>& roots);
    const std::vector<std::string>& getSearchRoots() const { return roots; }
    // The program's roots: the given folders, then <writable>maps/, then the built-in tree ("" for
    // none), which becomes read-only. The write root is the first given folder, else
    // <writable>maps/. Call after setWritablePath.
    void useStandardRoots(const std::vector<std::string>& given, const std::string& builtin);
    // True when a full path lies inside the read-only built-in tree (links and ".." resolved).
    bool insideBuiltin(const std::string& fullPath) const;
    // Where the editor's saves and removals go; ends with '/', or "" when there is none.
    const std::string& getWriteRoot() const { return writeRoot; }
    // The writable directory; created if missing; always ends with '/'.
    void setWritablePath(const std::string& dir);
    const std::string& getWritablePath() const { return writable; }

    // Absolute path of a name: absolute names as they are, relative ones in the first root holding
    // them; "" when no root holds it.
    std::string fullPathForFilename(const std::string& name) const;
    // True when the file exists (relative names: in any root; absolute: as is).
    bool isFileExist(const std::string& name) const;
    // Whole file as text or bytes; empty when it cannot be read.
    std::string getStringFromFile(const std::string& name) const;
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;
    // Reads a whole file; false when it cannot be read (tells an empty file from a missing one).
    // Only a regular file of at most kDefaultReadCap bytes is read.
    bool readFile(const std::string& name, std::string& out) const;

    // What a bounded read found. Anything but a regular file of at most the cap is refused without
    // waiting on it (a FIFO, a device, a directory, a link to one of them) or loading it whole.
    enum class ReadResult { Ok, Missing, Refused };
    ReadResult readRegularFile(const std::string& name, std::string& out, size_t maxBytes) const;
    static constexpr size_t kDefaultReadCap = size_t{64} << 20;

    // Removes the temp files that writes into dir left behind when their process died: names
    // "." + baseName + ".tmp-PID-N" (any base name when baseName is empty, and then only those
    // `owns` accepts when it is given) whose PID is no longer a running process. Returns how many went.
    int removeStaleTemps(const std::string& dir, const std::string& baseName,
                         const std::function<bool(const std::string& base)>& owns = {});

    // Atomic writes to an absolute path: temporary file beside it, flush, fsync, rename, fsync of
    // the directory. On failure the old file stays whole and false is returned; lastError() says why.
    // Writes, removals and renames inside the read-only built-in tree are refused.
    bool writeStringToFile(const std::string& data, const std::string& fullPath);
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath);
    bool removeFile(const std::string& fullPath);
    bool renameFile(const std::string& oldPath, const std::string& newPath);
    // As renameFile, but fails (lastError: "File exists") instead of replacing a file at newPath.
    bool renameNoReplace(const std::string& oldPath, const std::string& newPath);
    bool createDirectory(const std::string& fullPath);
    const std::string& lastError() const { return error; }
    // Told the path after each write, removal or rename that succeeded (the browser build copies the
    // writable folder to its lasting store then); none by default.
    void setChangeListener(std::function<void(const std::string& fullPath)> listener);

private:
    FileUtils();
    bool insideReadOnly(const std::string& path);
    std::vector<std::string> roots;
    std::string writeRoot;
    std::string readOnlyRoot;  // resolved, with '/'; "" when none
    std::string writable;
    std::string error;
    std::function<void(const std::string&)> changed;
};

}  // namespace eng
