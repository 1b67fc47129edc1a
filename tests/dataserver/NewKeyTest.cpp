// A new row's key is read in the same write transaction as its insert, so another connection to
// the file (another copy of the program) cannot insert in between.
#include <gtest/gtest.h>

#include "KRGeneral.h"
#include "KRStore.h"
#include "support/Fixtures.h"

using dispatch::ComError;

namespace {

constexpr const char* kInsert = "INSERT INTO T01_DECLARANTES (T01_NIF) VALUES (?)";
constexpr const char* kMax = "SELECT MAX(T01_CSDE) FROM T01_DECLARANTES";

TEST(NewKey, NoOtherConnectionCanInsertBetweenTheInsertAndTheReadOfItsKey) {
    testsupport::DataFolder data;
    storage::Database other(data.mdbmod);
    sqlite3_busy_timeout(other.handle(), 0);  // fail at once instead of waiting
    KRGeneral::OpenFile file(data.mdbmod);

    bool otherWasRefused = false;
    const int32_t key = KRStore::insertReadingNewKey(
        [&] {
            KRGeneral::conexion().execute(kInsert, {"mine"});
            try {
                other.execute(kInsert, {"theirs"});  // the other copy tries to insert right now
            } catch (const ComError& e) {
                otherWasRefused = e.number() == storage::engineErrorNumber(SQLITE_BUSY);
            }
        },
        [] { return KRStore::number(kMax); }, [] { return false; });

    EXPECT_TRUE(otherWasRefused);
    EXPECT_EQ(file.database().scalar("SELECT T01_NIF FROM T01_DECLARANTES WHERE T01_CSDE = ?", {key}),
              dispatch::Variant("mine"));
    // Once the key is read, the other copy inserts and gets a key of its own.
    other.execute(kInsert, {"theirs"});
    EXPECT_EQ(other.scalar(kMax).toLong(), key + 1);
}

TEST(NewKey, AnInsertThatFailsLeavesNoRow) {
    testsupport::DataFolder data;
    KRGeneral::OpenFile file(data.mdbmod);
    EXPECT_THROW(KRStore::insertReadingNewKey([] { KRGeneral::conexion().execute(kInsert, {"x"}); },
                                              []() -> int32_t { throw dispatch::runtimeError(dispatch::err::Overflow); },
                                              [] { return false; }),
                 ComError);
    EXPECT_EQ(KRStore::number("SELECT COUNT(*) FROM T01_DECLARANTES"), 0);
}

}  // namespace
