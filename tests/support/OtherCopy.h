// Another copy of the program on the same data file, as a process of its own.
#pragma once

#include <sys/types.h>

#include <string>

namespace testsupport {

// The other copy: a child process with a connection of its own to `path`, which runs `sql`
// (leaving a transaction open) and then commits when told, or is killed.
class OtherCopy {
public:
    OtherCopy(const std::string& path, const std::string& sql);
    ~OtherCopy();  // the child rolls back and ends
    OtherCopy(const OtherCopy&) = delete;
    OtherCopy& operator=(const OtherCopy&) = delete;

    // Whether its statements ran, leaving their transaction open.
    bool ready() const { return ready_; }
    // Commits, and answers whether the commit succeeded.
    bool commit();
    // Kills it as a crash or a power cut would end it.
    void kill();

private:
    [[noreturn]] static void runChild(const std::string& path, const std::string& sql, int orders,
                                      int answers);
    char answer() const;

    pid_t pid_ = 0;
    int orders_ = -1, answers_ = -1;
    bool ready_ = false;
};

}  // namespace testsupport
