// A file keeps each statement it has prepared while it is open and runs it again for the same
// text; a statement that has run holds no lock and no values of its last run.
#include <gtest/gtest.h>

#include "Storage.h"
#include "support/Fixtures.h"

using dispatch::ComError;
using dispatch::Variant;

namespace {

class StatementReuseTest : public testing::Test {
protected:
    testsupport::TempFolder folder;
    std::string path = folder.file("datos.mdb");
    std::unique_ptr<storage::Database> db;

    void SetUp() override {
        testsupport::buildDatabase(path, {}, "CREATE TABLE T (A INTEGER, B TEXT); INSERT INTO T VALUES (1, 'uno'), (2, 'dos');");
        db = std::make_unique<storage::Database>(path);
    }
};

TEST_F(StatementReuseTest, AQueryReadOnlyInPartHoldsNoLockAfterwards) {
    EXPECT_EQ(db->scalar("SELECT A FROM T ORDER BY A"), Variant(1));  // one row of two read
    storage::Database other(path);
    sqlite3_busy_timeout(other.handle(), 0);
    EXPECT_NO_THROW(other.execute("UPDATE T SET B = 'bat' WHERE A = 1"));
    EXPECT_EQ(db->scalar("SELECT B FROM T WHERE A = ?", {1}), Variant("bat"));
}

TEST_F(StatementReuseTest, EachRunHasItsOwnValues) {
    const char* insert = "INSERT INTO T (A, B) VALUES (?, ?)";
    db->execute(insert, {3, "hiru"});
    db->execute(insert, {4, "lau"});
    EXPECT_THROW(db->execute(insert, {5}), ComError);  // too few values: nothing of the last run stays
    const char* byKey = "SELECT B FROM T WHERE A = ?";
    EXPECT_EQ(db->scalar(byKey, {3}), Variant("hiru"));
    EXPECT_EQ(db->scalar(byKey, {4}), Variant("lau"));
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM T"), Variant(4));
}

TEST_F(StatementReuseTest, AFailedRunLeavesTheStatementReady) {
    db->executeScript("CREATE UNIQUE INDEX U ON T (A)");
    const char* insert = "INSERT INTO T (A, B) VALUES (?, ?)";
    EXPECT_THROW(db->execute(insert, {1, "bis"}), ComError);
    EXPECT_NO_THROW(db->execute(insert, {9, "bederatzi"}));
    EXPECT_EQ(db->openRecordset("SELECT * FROM T WHERE A = ?", {9})->field("B"), Variant("bederatzi"));
}

TEST_F(StatementReuseTest, AChangedTableIsReadInItsNewShape) {
    const char* all = "SELECT * FROM T WHERE A = 1";
    EXPECT_EQ(db->openRecordset(all)->fieldCount(), 2);
    db->executeScript("ALTER TABLE T ADD COLUMN C BYTE DEFAULT 7");
    auto rs = db->openRecordset(all);
    ASSERT_EQ(rs->fieldCount(), 3);
    EXPECT_EQ(rs->field("C"), Variant(uint8_t{7}));
}

}  // namespace
