/*
 * Runs a second SQLite connection in a forked child and drives it over two pipes, one byte per
 * message. After running the given SQL, the child answers 'r' or 'e', then 'c' or 'e' for each
 * order byte. When the destructor closes the order pipe, the child's read loop ends, so it rolls
 * back and exits, and the parent then reaps it.
 */
#include "OtherCopy.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {

OtherCopy::OtherCopy(const std::string& path, const std::string& sql) {
    int toChild[2], toParent[2];
    if (pipe(toChild) != 0 || pipe(toParent) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
        close(toChild[1]);  // so that the parent's closing its end is seen
        close(toParent[0]);
        runChild(path, sql, toChild[0], toParent[1]);
    }
    close(toChild[0]);
    close(toParent[1]);
    orders_ = toChild[1];
    answers_ = toParent[0];
    // answer() gives 0 when the child ends before writing, so a child that dies early is not
    // ready.
    ready_ = answer() == 'r';
}

OtherCopy::~OtherCopy() {
    close(orders_);
    close(answers_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
}

bool OtherCopy::commit() { return write(orders_, "c", 1) == 1 && answer() == 'c'; }

void OtherCopy::kill() {
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    // Zero tells the destructor that this child is already reaped and must not be waited for
    // again.
    pid_ = 0;
}

void OtherCopy::runChild(const std::string& path, const std::string& sql, int orders, int answers) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    const char ready = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK ? 'r' : 'e';
    if (write(answers, &ready, 1) != 1) _exit(1);
    char order = 0;
    while (read(orders, &order, 1) == 1) {
        const char done = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK ? 'c' : 'e';
        if (write(answers, &done, 1) != 1) break;
    }
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    _exit(0);
}

char OtherCopy::answer() const {
    char byte = 0;
    return read(answers_, &byte, 1) == 1 ? byte : 0;
}

}  // namespace testsupport
