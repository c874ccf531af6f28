// The writable folder's lock: flock on a file inside it, so two copies never write the record in turn
// over each other's changes, and neither clears the other's temp files.
#include "desktop/FolderLock.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "engine/FileUtils.h"

FolderLock::~FolderLock() {
    // Closing releases the lock; the file stays, so a waiting copy never locks a removed one.
    if (fd >= 0) ::close(fd);
}

bool FolderLock::acquire(const std::string& dir, std::string& message) {
    std::string folder = dir;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    eng::FileUtils::getInstance().createDirectory(folder);
    const std::string path = folder + kFileName;
    int f = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (f < 0) {
        message = "cannot lock the writable folder " + folder + ": " + std::strerror(errno);
        return false;
    }
    if (::flock(f, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        std::string pid;
        if (err == EWOULDBLOCK) {
            char buf[32] = {};
            const ssize_t n = ::pread(f, buf, sizeof buf - 1, 0);
            std::string_view text(buf, n > 0 ? static_cast<size_t>(n) : 0);
            pid = std::string(text.substr(0, text.find_first_not_of("0123456789")));
        }
        ::close(f);
        if (err != EWOULDBLOCK) {
            message = "cannot lock the writable folder " + folder + ": " + std::strerror(err);
        } else {
            message = "another copy of the game" + (pid.empty() ? std::string() : " (pid " + pid + ")") +
                      " is running on the writable folder " + folder;
        }
        return false;
    }
    const std::string own = std::to_string(::getpid()) + "\n";
    if (::ftruncate(f, 0) != 0 || ::pwrite(f, own.data(), own.size(), 0) != static_cast<ssize_t>(own.size())) {
        // The lock holds without the pid; only the message of a second copy is poorer for it.
    }
    fd = f;
    return true;
}

void FolderLock::tell(const std::string& message, bool window) {
    std::fprintf(stderr, "brindlewick: %s\n", message.c_str());
    if (window) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Brindlewick", message.c_str(), nullptr);
}
