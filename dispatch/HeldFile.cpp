#include "HeldFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace dispatch {

namespace {

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool regularOfThisUser(const struct stat& info) { return S_ISREG(info.st_mode) && info.st_uid == ::geteuid(); }

// Whether the name `path` (not followed if a link) is a regular file of this user.
bool regularOfThisUserAt(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && regularOfThisUser(info);
}

}  // namespace

bool stillAt(int fd, const std::string& path) {
    struct stat opened {}, named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && sameFile(named, opened);
}

int createHeld(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    // Waits only while a clean-up that opened the new file in the meantime judges it.
    ::flock(fd, LOCK_EX);
    if (stillAt(fd, path)) return fd;
    ::close(fd);
    errno = EEXIST;
    return -1;
}

bool removeIfAbandoned(const std::string& path, const std::string& companion) {
    if (!regularOfThisUserAt(path)) return false;  // nothing else is even opened
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat opened {};
    const bool abandoned = ::fstat(fd, &opened) == 0 && regularOfThisUser(opened) &&
                           ::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillAt(fd, path);
    if (abandoned) {
        if (!companion.empty() && regularOfThisUserAt(companion)) ::unlink(companion.c_str());
        ::unlink(path.c_str());
    }
    ::close(fd);
    return abandoned;
}

}  // namespace dispatch
