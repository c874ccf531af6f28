// File access: resource lookup through ordered roots, the writable directory and crash-safe writes.
#include "engine/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace eng {
namespace {

std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

bool isAbsolute(const std::string& name) { return !name.empty() && name[0] == '/'; }

bool isRegularish(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Directory part of a path, with its trailing '/'; "./" for a bare name.
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return "./";
    return path.substr(0, slash + 1);
}

std::string baseNameOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Creates a fresh file beside the target; open's mode honours the umask, unlike mkstemp's 0600.
int createTempBeside(const std::string& target, std::string& tempPath) {
    static std::atomic<unsigned> counter{0};
    const std::string prefix = directoryOf(target) + "." + baseNameOf(target) + ".tmp-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = prefix + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

std::string defaultWritablePath() {
    if (const char* own = std::getenv("BRINDLEWICK_WRITABLE"); own && own[0]) return withSlash(own);
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return withSlash(xdg) + "brindlewick/";
    const char* home = std::getenv("HOME");
    std::string base = home && home[0] ? home : "";
    if (base.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) base = pw->pw_dir;
    }
    if (base.empty()) base = "/tmp";
    return withSlash(base) + ".local/share/brindlewick/";
}

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() : writable(defaultWritablePath()) {}

void FileUtils::setSearchRoots(const std::vector<std::string>& newRoots) {
    roots.clear();
    for (const auto& r : newRoots) {
        if (!r.empty()) roots.push_back(withSlash(r));
    }
    writeRoot = roots.empty() ? std::string() : roots.front();
    readOnlyRoot.clear();
}

void FileUtils::useStandardRoots(const std::vector<std::string>& given, const std::string& builtin) {
    std::vector<std::string> all(given.begin(), given.end());
    const std::string maps = writable + "maps/";
    all.push_back(maps);
    all.push_back(builtin);
    setSearchRoots(all);
    writeRoot = given.empty() || given.front().empty() ? maps : withSlash(given.front());
    if (!builtin.empty()) {
        char resolved[PATH_MAX];
        readOnlyRoot = withSlash(::realpath(builtin.c_str(), resolved) ? resolved : builtin);
    }
}

bool FileUtils::insideBuiltin(const std::string& path) const {
    if (readOnlyRoot.empty()) return false;
    // Resolved through the deepest folder that exists, so links and ".." cannot slip past.
    std::string dir = directoryOf(path);
    char resolved[PATH_MAX];
    while (!::realpath(dir.c_str(), resolved)) {
        if (dir.size() <= 1) return false;
        dir = directoryOf(dir.substr(0, dir.size() - 1));
    }
    return withSlash(resolved).compare(0, readOnlyRoot.size(), readOnlyRoot) == 0;
}

bool FileUtils::insideReadOnly(const std::string& path) {
    if (!insideBuiltin(path)) return false;
    error = std::strerror(EROFS);
    return true;
}

void FileUtils::setWritablePath(const std::string& dir) {
    if (dir.empty()) return;
    // Made absolute now: a relative path would later be looked up in the resource roots.
    std::string path = dir;
    if (!isAbsolute(path)) {
        char cwd[4096];
        if (::getcwd(cwd, sizeof cwd)) path = withSlash(cwd) + path;
    }
    writable = withSlash(path);
    createDirectory(writable);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    if (isAbsolute(name)) return name;
    for (const auto& root : roots) {
        std::string candidate = root + name;
        if (isRegularish(candidate)) return candidate;
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& name) const {
    std::string full = fullPathForFilename(name);
    return !full.empty() && isRegularish(full);
}

bool FileUtils::readFile(const std::string& name, std::string& out) const {
    return readRegularFile(name, out, kDefaultReadCap) == ReadResult::Ok;
}

FileUtils::ReadResult FileUtils::readRegularFile(const std::string& name, std::string& out, size_t maxBytes) const {
    out.clear();
    std::string full = fullPathForFilename(name);
    if (full.empty()) return ReadResult::Missing;
    // Non-blocking, so opening a FIFO with no writer returns at once; fstat then refuses it.
    int fd = ::open(full.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Refused;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return ReadResult::Refused;
    }
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[64 * 1024];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (n == 0) break;
        // The file may grow while it is read.
        if (out.size() + static_cast<size_t>(n) > maxBytes) {
            ok = false;
            break;
        }
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    if (!ok) {
        out.clear();
        return ReadResult::Refused;
    }
    return ReadResult::Ok;
}

int FileUtils::removeStaleTemps(const std::string& dir, const std::string& baseName,
                                const std::function<bool(const std::string& base)>& owns) {
    const std::string prefix = "." + baseName;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return 0;
    int removed = 0;
    while (const dirent* e = ::readdir(d)) {
        const std::string entry = e->d_name;
        if (entry.compare(0, prefix.size(), prefix) != 0) continue;
        const size_t tmp = baseName.empty() ? entry.rfind(".tmp-") : prefix.size();
        if (tmp == std::string::npos || tmp == 0 || entry.compare(tmp, 5, ".tmp-") != 0) continue;
        if (baseName.empty() && owns && !owns(entry.substr(1, tmp - 1))) continue;
        // The writer's pid comes first; a name without one could be anybody's and is left alone.
        const char* digits = entry.c_str() + tmp + 5;
        if (*digits < '0' || *digits > '9') continue;
        char* end = nullptr;
        errno = 0;
        long pid = std::strtol(digits, &end, 10);
        if (end == digits || *end != '-' || errno != 0 || pid <= 0 || pid > INT32_MAX) continue;
        // EPERM means the process is alive under another user: not ours to judge.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        if (::unlink((withSlash(dir) + entry).c_str()) == 0) ++removed;
    }
    ::closedir(d);
    return removed;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string text;
    readFile(name, text);
    return text;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    std::string text;
    if (!readFile(name, text)) return {};
    return std::vector<uint8_t>(text.begin(), text.end());
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) {
    return writeDataToFile(std::vector<uint8_t>(data.begin(), data.end()), fullPath);
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) {
    error.clear();
    if (fullPath.empty() || fullPath.back() == '/') {
        error = std::strerror(EINVAL);
        return false;
    }
    if (insideReadOnly(fullPath)) return false;
    // The writable directory is only made when something is first written into it.
    const std::string dir = directoryOf(fullPath);
    if (fullPath.compare(0, writable.size(), writable) == 0 && !isDirectory(dir) && !createDirectory(dir)) {
        return false;
    }

    std::string tempPath;
    int fd = createTempBeside(fullPath, tempPath);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    auto fail = [&](int err) {
        if (fd >= 0) ::close(fd);
        ::unlink(tempPath.c_str());
        error = std::strerror(err);
        return false;
    };

    // Keep the permissions of the file being replaced.
    struct stat old {};
    if (::stat(fullPath.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        if (::fchmod(fd, old.st_mode & 07777) != 0) return fail(errno);
    }
    if (!writeAll(fd, data.data(), data.size())) return fail(errno);
    if (::fsync(fd) != 0) return fail(errno);
    // close() can report deferred write errors (network file systems).
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail(errno);
    if (::rename(tempPath.c_str(), fullPath.c_str()) != 0) return fail(errno);

    // The rename is durable only once the directory is synced. The new contents are already in
    // place here, so a failure is reported but nothing is undone; file systems that cannot sync a
    // directory (EINVAL) are accepted.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) {
        error = std::strerror(errno);
        return false;
    }
    int synced = ::fsync(dfd);
    int syncErr = errno;
    ::close(dfd);
    if (synced != 0 && syncErr != EINVAL) {
        error = std::strerror(syncErr);
        return false;
    }
    if (changed) changed(fullPath);
    return true;
}

bool FileUtils::removeFile(const std::string& fullPath) {
    error.clear();
    if (insideReadOnly(fullPath)) return false;
    if (::unlink(fullPath.c_str()) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (changed) changed(fullPath);
    return true;
}

bool FileUtils::renameFile(const std::string& oldPath, const std::string& newPath) {
    error.clear();
    if (insideReadOnly(oldPath) || insideReadOnly(newPath)) return false;
    if (::rename(oldPath.c_str(), newPath.c_str()) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (changed) changed(newPath);
    return true;
}

void FileUtils::setChangeListener(std::function<void(const std::string& fullPath)> listener) {
    changed = std::move(listener);
}

bool FileUtils::renameNoReplace(const std::string& oldPath, const std::string& newPath) {
    error.clear();
    if (insideReadOnly(oldPath) || insideReadOnly(newPath)) return false;
#ifdef __EMSCRIPTEN__
    // The browser's file system has neither the flag nor hard links; one thread owns it (the page
    // holds the record's lock), so nothing can come between the look and the rename.
    struct stat st {};
    if (::lstat(newPath.c_str(), &st) == 0) {
        error = std::strerror(EEXIST);
        return false;
    }
    if (::rename(oldPath.c_str(), newPath.c_str()) != 0) {
        error = std::strerror(errno);
        return false;
    }
#else
    if (::renameat2(AT_FDCWD, oldPath.c_str(), AT_FDCWD, newPath.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS) {
            error = std::strerror(errno);
            return false;
        }
        // A file system without the flag: a hard link cannot replace anything either.
        if (::link(oldPath.c_str(), newPath.c_str()) != 0 || ::unlink(oldPath.c_str()) != 0) {
            error = std::strerror(errno);
            return false;
        }
    }
#endif
    if (changed) changed(newPath);
    return true;
}

bool FileUtils::createDirectory(const std::string& fullPath) {
    error.clear();
    if (fullPath.empty()) {
        error = std::strerror(EINVAL);
        return false;
    }
    std::string path = withSlash(fullPath);
    // Make each component in turn; one that already exists as a directory is fine.
    for (size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1)) {
        std::string part = path.substr(0, pos);
        if (part.empty() || isDirectory(part)) continue;
        if (::mkdir(part.c_str(), 0777) != 0) {
            if (errno == EEXIST && isDirectory(part)) continue;  // made meanwhile by someone else
            // A file in the way: say so, rather than the misleading "File exists".
            error = std::strerror(errno == EEXIST ? ENOTDIR : errno);
            return false;
        }
    }
    return true;
}

}  // namespace eng
