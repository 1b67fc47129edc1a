// The bare SQLite floors check every result: a statement that fails raises, and a floor run
// through reportingErrors is reported as failed instead of measuring work that was not done.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/BareSqlite.h"
#include "support/Fixtures.h"

namespace {

using benchsupport::Bare;
using benchsupport::Prepared;
using benchsupport::SqliteError;

class BareSqlite : public testing::Test {
protected:
    // Column B is unique, which is what makes the second identical insert in the cases below fail.
    void SetUp() override { testsupport::buildDatabase(path, {}, "CREATE TABLE T (A INTEGER PRIMARY KEY, B TEXT UNIQUE)"); }
    testsupport::TempFolder folder;
    std::string path = folder.file("bare.db");
};

TEST_F(BareSqlite, EachStepThatFailsRaises) {
    const struct {
        const char* what;
        void (*step)(const std::string& path);
    } cases[] = {
        {"a file that is not there", [](const std::string& p) { Bare file(p + ".missing"); }},
        {"a statement that does not prepare",
         [](const std::string& p) {
             Bare file(p);
             // T has no column C, so preparation itself fails.
             Prepared(file.db, "SELECT C FROM T");
         }},
        {"a statement that fails when stepped",
         [](const std::string& p) {
             Bare file(p);
             Prepared insert(file.db, "INSERT INTO T (B) VALUES ('x')");
             insert.run();
             insert.run();  // the same B again
         }},
        {"a parameter that is not in the statement",
         [](const std::string& p) {
             Bare file(p);
             // The statement has one parameter, so index 2 is out of range.
             Prepared(file.db, "SELECT A FROM T WHERE A = ?").bind(2, 1);
         }},
        {"an order the file refuses", [](const std::string& p) { Bare(p).exec("COMMIT"); }},
    };
    // The case's description is attached to the failure, so a step that did not raise is named.
    for (const auto& c : cases) EXPECT_THROW(c.step(path), SqliteError) << c.what;
}

TEST_F(BareSqlite, StatementsThatWorkRaiseNothing) {
    Bare file(path);
    file.exec("BEGIN IMMEDIATE");
    Prepared(file.db, "INSERT INTO T (B) VALUES (?)").bind(1, std::string("x")).run();
    int rows = 0;
    // The callback runs once per result row, so rows counts what the insert above left.
    Prepared(file.db, "SELECT A FROM T WHERE B = ?").bind(1, std::string("x")).each([&rows](sqlite3_stmt*) { ++rows; });
    file.exec("COMMIT");
    EXPECT_EQ(rows, 1);
}

}  // namespace
