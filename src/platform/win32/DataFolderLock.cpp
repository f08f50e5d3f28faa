#include "platform/win32/DataFolderLock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vantor::platform {

DataFolderLock::DataFolderLock(const std::string& folder) : path_(folder + "/running.lock")
{
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        failure_ = "cannot open \"" + path_ + "\": " + std::strerror(errno);
        return;
    }
    // flock belongs to this open file, so a second lock in the same process is refused too.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        inUse_ = error == EWOULDBLOCK;
        failure_ = error == EWOULDBLOCK ? "in use by another running copy of the game"
                                        : "cannot lock \"" + path_ + "\": " + std::strerror(error);
        return;
    }
    fd_ = fd;
}

DataFolderLock::~DataFolderLock()
{
    // Closing the file releases the lock; the file itself stays for the next start.
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace vantor::platform
