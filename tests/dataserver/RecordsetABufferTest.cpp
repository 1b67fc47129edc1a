/*
 * Tests KRGeneral::RecordsetABuffer, which turns an open recordset into a Variant holding one row,
 * one column or a whole table, depending on its mode. The fixture builds a file with table T of
 * six rows and opens it. The buffer helper runs a query, converts the cursor and checks how far
 * the cursor was read. In the record buffer, slots follow the columns. In the column buffer, slots
 * follow the rows from 0. The table buffer is indexed by column first and row second, with rows
 * starting at 1.
 */
#include <gtest/gtest.h>

#include "KRGeneral.h"
#include "support/Fixtures.h"

using dispatch::Variant;

namespace {

// A small file with a five-column table of six rows.
class RecordsetABufferTest : public testing::Test {
protected:
    testsupport::TempFolder folder;
    std::string path = folder.file("datos.mdb");
    std::unique_ptr<storage::Database> db;

    void SetUp() override {
        testsupport::buildDatabase(path, {}, R"(
            CREATE TABLE T (A INTEGER, B TEXT, C DOUBLE, D BYTE, E SMALLINT);
            INSERT INTO T VALUES (1, 'uno', 1.5, 1, 10), (2, 'dos', 2.5, 2, 20),
                (3, 'tres', NULL, 3, 30), (4, 'cuatro', 4.5, 4, 40), (5, 'cinco', 5.5, 5, 50),
                (6, 'seis', 6.5, 6, 60);)");
        db = std::make_unique<storage::Database>(path);
    }

    Variant buffer(const std::string& sql, int32_t mode) {
        auto rs = db->openRecordset(sql);
        Variant result = KRGeneral::RecordsetABuffer(*rs, mode);
        // Every mode except the record buffer reads the cursor to its end; the record buffer may
        // stop on its row.
        EXPECT_TRUE(rs->eof() || mode == KRGeneral::kRecordBuffer);
        return result;
    }
};

// Mode 7 is included next to 0, 1 and 2, and an empty result gives Null for all four.
TEST_F(RecordsetABufferTest, AnEmptyResultIsNullInEveryMode) {
    for (int32_t mode : {0, 1, 2, 7})
        EXPECT_TRUE(buffer("SELECT * FROM T WHERE A > 100", mode).isNull()) << "mode " << mode;
}

TEST_F(RecordsetABufferTest, RecordBufferHasOneEmptySlotAfterTheColumns) {
    const Variant record = buffer("SELECT * FROM T WHERE A = 3", KRGeneral::kRecordBuffer);
    const auto& a = record.array();
    EXPECT_EQ(a.dimensions(), 1);
    EXPECT_EQ(a.lbound(), 0);
    // Five columns fill slots 0 to 4; slot 5 is the extra empty one.
    EXPECT_EQ(a.ubound(), 5);
    EXPECT_EQ(a.at(0), Variant(3));
    EXPECT_EQ(a.at(1), Variant("tres"));
    EXPECT_TRUE(a.at(2).isNull());  // a database Null stays Null
    // A BYTE column comes back as uint8_t and a SMALLINT as int16_t, following the declared column
    // types.
    EXPECT_EQ(a.at(3), Variant(uint8_t{3}));
    EXPECT_EQ(a.at(4), Variant(int16_t{30}));
    EXPECT_TRUE(a.at(5).isEmpty());
}

TEST_F(RecordsetABufferTest, ColumnBufferHoldsTheFirstColumnInResultOrder) {
    const Variant column = buffer("SELECT B, A FROM T ORDER BY A DESC", KRGeneral::kColumnBuffer);
    const auto& a = column.array();
    EXPECT_EQ(a.lbound(), 0);
    ASSERT_EQ(a.ubound(), 5);
    const char* expected[] = {"seis", "cinco", "cuatro", "tres", "dos", "uno"};
    for (int i = 0; i <= 5; ++i) EXPECT_EQ(a.at(i), Variant(expected[i]));
}

TEST_F(RecordsetABufferTest, TableBufferLeavesRowZeroAndTheLastColumnEmpty) {
    // One row of two columns gives columns 0 to 2 and rows 0 to 1: row 0 and column 2 are padding.
    const Variant table = buffer("SELECT A, B FROM T WHERE A = 2", KRGeneral::kTableBuffer);
    const auto& a = table.array();
    ASSERT_EQ(a.dimensions(), 2);
    EXPECT_EQ(a.ubound(1), 2);
    EXPECT_EQ(a.ubound(2), 1);
    EXPECT_TRUE(a.at(0, 0).isEmpty());
    EXPECT_TRUE(a.at(1, 0).isEmpty());
    EXPECT_TRUE(a.at(2, 1).isEmpty());
    EXPECT_EQ(a.at(0, 1), Variant(2));
    EXPECT_EQ(a.at(1, 1), Variant("dos"));
}

TEST_F(RecordsetABufferTest, TableBufferRowsFollowTheResultOrder) {
    // Passing the literal 2 gives a table, so mode 2 is the table buffer.
    const Variant table = buffer("SELECT A, E FROM T ORDER BY E DESC", 2);
    const auto& a = table.array();
    ASSERT_EQ(a.ubound(2), 6);
    // E is ten times A, so sorting by E descending puts A = 6 in row 1 and A = 7 - row in each
    // row.
    for (int32_t row = 1; row <= 6; ++row) EXPECT_EQ(a.at(0, row), Variant(7 - row));
}

}  // namespace

// Enough rows to fill many blocks of kept values, one text longer than any block, and every type
// a column gives: each value lands in its own slot, read from a cursor or straight from the file.
TEST_F(RecordsetABufferTest, LargeResultsKeepEveryValueInItsSlot) {
    // i runs from 7 to 5000, adding 4994 rows to the six, or 5000 in all. B is a run of i % 40
    // characters and is empty when i % 40 is 0. C is Null when i % 3 is 0.
    db->execute(
        "WITH RECURSIVE n(i) AS (SELECT 7 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
        "INSERT INTO T SELECT i, substr(hex(zeroblob(20)), 1, i % 40), "
        "CASE WHEN i % 3 THEN i + 0.25 END, i % 256, -i FROM n");
    // This single 100000-character text is longer than any block of kept values.
    db->execute("UPDATE T SET B = ? WHERE A = 2500", {std::string(100000, 'y')});
    const std::string sql = "SELECT * FROM T ORDER BY A";
    KRGeneral::OpenFile file(path);
    // The first result is built from a cursor and the second is read by the open file straight
    // from the query.
    const Variant tables[] = {buffer(sql, KRGeneral::kTableBuffer), file.query(sql, {}, KRGeneral::kTableBuffer)};
    const Variant columns[] = {buffer(sql, KRGeneral::kColumnBuffer), file.query(sql, {}, KRGeneral::kColumnBuffer)};
    auto rs = db->openRecordset(sql);
    for (int way = 0; way < 2; ++way) {
        const auto& table = tables[way].array();
        const auto& column = columns[way].array();
        // 5000 rows fill table rows 1 to 5000 and column slots 0 to 4999.
        ASSERT_EQ(table.ubound(2), 5000);
        ASSERT_EQ(column.ubound(), 4999);
        // The reference cursor is rewound for each way, so both results are checked against the
        // same row order.
        rs->moveFirst();
        for (int32_t row = 1; !rs->eof(); ++row, rs->moveNext()) {
            for (int c = 0; c < 5; ++c) ASSERT_EQ(table.at(c, row), rs->field(c)) << row << ", " << c;
            ASSERT_TRUE(table.at(5, row).isEmpty());
            ASSERT_EQ(column.at(row - 1), rs->field(0));
        }
    }
}
