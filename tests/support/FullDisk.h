// A disk that fills up, for tests of the program's own file writing: while a FullDisk lives, the
// writes (write(2), which Qt's files use) of the whole process to files in one folder get `room`
// more bytes in all. The write that reaches the limit takes what still fits and the next one fails
// with ENOSPC, as on a real disk. Other folders, and SQLite's positioned writes, are untouched.
#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

class FullDisk {
public:
    FullDisk(const std::string& folder, int64_t room);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // The writes refused since the disk filled up.
    static int refused();
};

}  // namespace testsupport
