// A file keeps each statement it has prepared while it is open and runs it again for the same
// text; a statement that has run holds no lock and no values of its last run.
#include <gtest/gtest.h>

#include "Storage.h"
#include "support/Fixtures.h"

using dispatch::ComError;
using dispatch::Variant;

namespace {

constexpr const char* kInsert = "INSERT INTO T01_DECLARANTES (T01_CSDE, T01_NIF) VALUES (?, ?)";
constexpr const char* kNifOf = "SELECT T01_NIF FROM T01_DECLARANTES WHERE T01_CSDE = ?";

class StatementReuseTest : public testing::Test {
protected:
    testsupport::DataFolder data;
    storage::Database db{data.mdbmod};

    void SetUp() override {
        db.execute(kInsert, {1, "A"});
        db.execute(kInsert, {2, "B"});
    }
};

TEST_F(StatementReuseTest, AQueryReadOnlyInPartHoldsNoLockAfterwards) {
    EXPECT_EQ(db.scalar("SELECT T01_CSDE FROM T01_DECLARANTES ORDER BY T01_CSDE"), Variant(1));
    storage::Database other(data.mdbmod);
    sqlite3_busy_timeout(other.handle(), 0);
    EXPECT_NO_THROW(other.execute("UPDATE T01_DECLARANTES SET T01_NIF = 'Z' WHERE T01_CSDE = 1"));
    EXPECT_EQ(db.scalar(kNifOf, {1}), Variant("Z"));
}

TEST_F(StatementReuseTest, EachRunHasItsOwnValues) {
    EXPECT_THROW(db.execute(kInsert, {5}), ComError);  // too few values: none of the last run stay
    db.execute(kInsert, {3, "C"});
    EXPECT_EQ(db.scalar(kNifOf, {3}), Variant("C"));
    EXPECT_EQ(db.scalar(kNifOf, {2}), Variant("B"));
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM T01_DECLARANTES"), Variant(3));
}

TEST_F(StatementReuseTest, AFailedRunLeavesTheStatementReady) {
    EXPECT_THROW(db.execute(kInsert, {1, "again"}), ComError);  // the key is taken
    EXPECT_NO_THROW(db.execute(kInsert, {9, "I"}));
    EXPECT_EQ(db.openRecordset("SELECT * FROM T01_DECLARANTES WHERE T01_CSDE = ?", {9})->field("T01_NIF"),
              Variant("I"));
}

TEST_F(StatementReuseTest, AChangedTableIsReadInItsNewShape) {
    const char* all = "SELECT * FROM T01_DECLARANTES WHERE T01_CSDE = 1";
    EXPECT_EQ(db.openRecordset(all)->fieldCount(), 16);
    db.executeScript("ALTER TABLE T01_DECLARANTES ADD COLUMN T01_OTRO BYTE DEFAULT 7");
    auto rs = db.openRecordset(all);
    ASSERT_EQ(rs->fieldCount(), 17);
    EXPECT_EQ(rs->field("T01_OTRO"), Variant(uint8_t{7}));
}

}  // namespace
