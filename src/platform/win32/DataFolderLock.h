#pragma once

#include <string>

namespace vantor::platform {

// An advisory lock on the file "running.lock" of a folder, held from construction until
// destruction. The system drops it when the process ends, however it ends, so a copy of
// the program that was killed leaves no stale lock behind. Programs started by the game do
// not inherit it.
class DataFolderLock {
public:
    explicit DataFolderLock(const std::string& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // False when another process holds the folder, or the lock file cannot be made.
    bool held() const { return fd_ >= 0; }
    // Another process holds the folder.
    bool inUse() const { return inUse_; }
    const std::string& path() const { return path_; }
    // Why the lock is not held, in words; empty while it is.
    const std::string& failure() const { return failure_; }

private:
    std::string path_;
    std::string failure_;
    int fd_ = -1;
    bool inUse_ = false;
};

} // namespace vantor::platform
