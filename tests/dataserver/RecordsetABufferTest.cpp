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
        EXPECT_TRUE(rs->eof() || mode == KRGeneral::kRecordBuffer);
        return result;
    }
};

TEST_F(RecordsetABufferTest, AnEmptyResultIsNullInEveryMode) {
    for (int32_t mode : {0, 1, 2, 7})
        EXPECT_TRUE(buffer("SELECT * FROM T WHERE A > 100", mode).isNull()) << "mode " << mode;
}

TEST_F(RecordsetABufferTest, RecordBufferHasOneEmptySlotAfterTheColumns) {
    const Variant record = buffer("SELECT * FROM T WHERE A = 3", KRGeneral::kRecordBuffer);
    const auto& a = record.array();
    EXPECT_EQ(a.dimensions(), 1);
    EXPECT_EQ(a.lbound(), 0);
    EXPECT_EQ(a.ubound(), 5);
    EXPECT_EQ(a.at(0), Variant(3));
    EXPECT_EQ(a.at(1), Variant("tres"));
    EXPECT_TRUE(a.at(2).isNull());  // a database Null stays Null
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
    const Variant table = buffer("SELECT A, E FROM T ORDER BY E DESC", 2);
    const auto& a = table.array();
    ASSERT_EQ(a.ubound(2), 6);
    for (int32_t row = 1; row <= 6; ++row) EXPECT_EQ(a.at(0, row), Variant(7 - row));
}

}  // namespace
