// One copy of the game per writable folder: an exclusive lock held for as long as the program runs.
#pragma once
#include <string>

class FolderLock {
public:
    // The lock file's name inside the writable folder.
    static constexpr const char* kFileName = "brindlewick.lock";

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock on dir (made if missing) and writes this process's pid into the lock file.
    // False, with a one-line message naming the folder and the running copy's pid, when another
    // copy holds it or the lock file cannot be opened.
    bool acquire(const std::string& dir, std::string& message);
    bool held() const { return fd >= 0; }
    // The message on stderr as one line and, in a window, in a message box as well.
    static void tell(const std::string& message, bool window);

private:
    int fd = -1;
};
