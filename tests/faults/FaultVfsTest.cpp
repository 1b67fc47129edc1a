// The fault VFS itself: the faults it injects reach SQLite, and its power cut loses what a real
// disk would lose, so the loops that rely on it can fail.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "FaultLoop.h"
#include "support/Fixtures.h"

namespace {

using faultvfs::Step;
using faultvfs::Survivors;

class FaultVfsTest : public testing::Test {
protected:
    testsupport::TempFolder folder;
    std::string path = folder.file("KIRUMOD.mdb");

    void SetUp() override {
        faultvfs::install();
        testsupport::buildDatabase(path, {"user_schema.sql", "user_defaults.sql"});
        faultvfs::reset();
    }
    void TearDown() override { faultvfs::reset(); }

    // Runs SQL through the default VFS (the shim) with the given sync level (and any further
    // settings after it); SQLite's result.
    int exec(const std::string& synchronous, const std::string& sql) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, ("PRAGMA synchronous=" + synchronous).c_str(), nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return rc;
    }
    // Declarants named "D0".."D<n-1>", with names long enough to fill several pages.
    static std::string insertDeclarants(int n) {
        std::string sql = "BEGIN;";
        for (int i = 0; i < n; ++i)
            sql += "INSERT INTO T01_DECLARANTES (T01_NOMBRE, T01_VIAPUB) VALUES ('D" + std::to_string(i) +
                   "', '" + std::string(300, 'x') + "');";
        return sql + "COMMIT;";
    }
    std::string count() { return testsupport::querySingle(path, "SELECT COUNT(*) FROM T01_DECLARANTES"); }
};

TEST_F(FaultVfsTest, CountsTheStepsAndFailsTheChosenOne) {
    ASSERT_EQ(exec("FULL", insertDeclarants(1)), SQLITE_OK);
    const faultvfs::Counts clean = faultvfs::counts();
    EXPECT_GT(clean[Step::Write], 0);
    EXPECT_EQ(clean[Step::Sync], 3);  // journal twice, then the file
    EXPECT_EQ(clean[Step::Open], 2);
    EXPECT_EQ(clean[Step::Delete], 1);

    struct Case {
        Step step;
        int code;
        int expected;
    } cases[] = {{Step::Write, SQLITE_FULL, SQLITE_FULL},
                 {Step::Write, SQLITE_IOERR, SQLITE_IOERR},
                 {Step::Sync, SQLITE_IOERR, SQLITE_IOERR},
                 {Step::Open, SQLITE_IOERR, SQLITE_CANTOPEN}};
    for (const Case& c : cases) {
        faultvfs::reset();
        faultvfs::failAt(c.step, 1, c.code, false);
        EXPECT_EQ(exec("FULL", insertDeclarants(1)) & 0xff, c.expected) << faultvfs::nameOf(c.step);
        EXPECT_TRUE(faultvfs::faultMet());
    }
    // A journal that is truncated instead of deleted.
    faultvfs::reset();
    faultvfs::failAt(Step::Truncate, 1, SQLITE_IOERR, false);
    EXPECT_EQ(exec("FULL; PRAGMA journal_mode=TRUNCATE", insertDeclarants(1)) & 0xff, SQLITE_IOERR);
    EXPECT_TRUE(faultvfs::faultMet());
    faultvfs::reset();
    EXPECT_EQ(faults::dump(path).rfind("integrity: 3:ok|", 0), 0u);  // rolls back a journal left hot
    EXPECT_EQ(count(), "1");  // only the fault-free insert is in the file
}

TEST_F(FaultVfsTest, APowerCutLosesWhatWasNeverSynced) {
    struct Case {
        const char* synchronous;
        Survivors survivors;
        const char* rows;
    } cases[] = {
        {"OFF", Survivors::None, "0"},  // nothing was synced
        {"OFF", Survivors::All, "5"},
        // The commit is the journal's delete, which only EXTRA syncs: without it the journal
        // comes back and rolls the committed change back.
        {"FULL", Survivors::None, "0"},
        {"FULL", Survivors::All, "5"},
        {"EXTRA", Survivors::None, "5"},
    };
    for (const Case& c : cases) {
        testsupport::buildDatabase(path, {"user_schema.sql", "user_defaults.sql"});
        faultvfs::reset();
        ASSERT_EQ(exec(c.synchronous, insertDeclarants(5)), SQLITE_OK);
        faultvfs::cutPowerNow(c.survivors);
        faultvfs::reset();
        EXPECT_EQ(faults::dump(path).rfind("integrity: 3:ok|", 0), 0u) << c.synchronous;
        EXPECT_EQ(count(), c.rows) << c.synchronous << ", " << faultvfs::nameOf(c.survivors);
    }
}

TEST_F(FaultVfsTest, APowerCutUndoesATruncationThatWasNeverSynced) {
    ASSERT_EQ(exec("FULL", insertDeclarants(40)), SQLITE_OK);
    for (Survivors survivors : {Survivors::None, Survivors::All}) {
        const std::string before = faults::dump(path);
        faultvfs::reset();  // what the file holds now is on the disk
        ASSERT_EQ(exec("OFF", "DELETE FROM T01_DECLARANTES; VACUUM"), SQLITE_OK);
        EXPECT_GT(faultvfs::counts()[Step::Truncate], 0);
        faultvfs::cutPowerNow(survivors);
        faultvfs::reset();
        EXPECT_EQ(faults::dump(path) == before, survivors == Survivors::None) << faultvfs::nameOf(survivors);
    }
    EXPECT_EQ(count(), "0");
}

TEST_F(FaultVfsTest, APowerCutUndoesARenameWhoseFolderWasNotSynced) {
    const std::string from = folder.file("new"), to = folder.file("old");
    for (const bool folderSynced : {false, true}) {
        std::ofstream(from) << "new";
        std::ofstream(to) << "old";
        faultvfs::reset();
        std::filesystem::rename(from, to);
        if (folderSynced) {
            const int fd = open(folder.path().c_str(), O_RDONLY | O_DIRECTORY);
            EXPECT_EQ(fsync(fd), 0);
            close(fd);
            EXPECT_EQ(faultvfs::counts()[Step::Sync], 1);
        }
        EXPECT_EQ(faultvfs::counts()[Step::Rename], 1);
        faultvfs::cutPowerNow(Survivors::None);
        faultvfs::reset();
        std::string text;
        std::ifstream(to) >> text;
        EXPECT_EQ(text, folderSynced ? "new" : "old");
        EXPECT_EQ(std::filesystem::exists(from), !folderSynced);
    }
    faultvfs::failAt(Step::Rename, 1, SQLITE_IOERR, false);
    std::error_code error;
    std::filesystem::rename(to, from, error);
    EXPECT_EQ(error.value(), EIO);
    EXPECT_TRUE(std::filesystem::exists(to));
}

TEST_F(FaultVfsTest, SectorsKeptInPartCorruptAFileWrittenWithoutSyncs) {
    ASSERT_EQ(exec("OFF", insertDeclarants(40)), SQLITE_OK);
    faultvfs::cutPowerNow(Survivors::Alternate);
    faultvfs::reset();
    EXPECT_NE(faults::dump(path).rfind("integrity: 3:ok|", 0), 0u);
}

TEST_F(FaultVfsTest, AfterAPowerCutNothingReachesTheDisk) {
    faultvfs::cutPowerAtSync(1, Survivors::All);
    EXPECT_NE(exec("FULL", insertDeclarants(1)), SQLITE_OK);
    EXPECT_TRUE(faultvfs::faultMet());
    EXPECT_NE(exec("OFF", insertDeclarants(1)), SQLITE_OK);
    faultvfs::reset();
    EXPECT_EQ(count(), "0");
}

}  // namespace
