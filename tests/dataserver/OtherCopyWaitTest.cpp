// A call waits for another copy of the program that holds the file at most the limit in all,
// however many of its statements meet the lock; from then on they fail at once with the engine's
// "database is locked" (3005). The next call waits again.
#include <gtest/gtest.h>

#include <numeric>

#include "KRGeneral.h"
#include "Storage.h"
#include "support/Fixtures.h"

using storage::Milliseconds;

namespace {

constexpr Milliseconds kLimit{40};
const int32_t kLocked = storage::engineErrorNumber(SQLITE_BUSY);

class OtherCopyWaitTest : public testing::Test {
protected:
    testsupport::DataFolder data;
    storage::Database other{data.mdbmod};  // the other copy of the program
    std::vector<Milliseconds> sleeps;
    std::function<void()> onSleep = [] {};

    void SetUp() override {
        saved_ = storage::waitSettings();
        storage::waitSettings() = {kLimit, [this](Milliseconds pause) {
                                       sleeps.push_back(pause);
                                       onSleep();
                                   }};
        other.execute("BEGIN EXCLUSIVE");  // it is saving: even reading waits
    }
    void TearDown() override {
        sqlite3_exec(other.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        storage::waitSettings() = saved_;
    }
    Milliseconds waited() const { return std::accumulate(sleeps.begin(), sleeps.end(), Milliseconds{0}); }

private:
    storage::WaitSettings saved_;
};

TEST_F(OtherCopyWaitTest, TheStatementsOfOneCallWaitOnceInAll) {
    KRGeneral::OpenFile call(data.mdbmod);
    storage::Database& file = call.database();
    const std::function<void()> statements[] = {
        [&] { file.scalar("SELECT COUNT(*) FROM T01_DECLARANTES"); },
        [&] { file.execute("INSERT INTO T01_DECLARANTES (T01_NIF) VALUES (?)", {"12345678Z"}); },
        [&] { storage::Transaction transaction(file); },
        [&] { file.execute("UPDATE T00_GENERAL SET T00_Idioma = 'E'"); },
    };
    for (size_t i = 0; i < std::size(statements); ++i) {
        EXPECT_EQ(testsupport::errorNumberOf(statements[i]), kLocked) << i;
        EXPECT_EQ(waited(), kLimit) << "after statement " << i;
    }
}

TEST_F(OtherCopyWaitTest, TheNextCallWaitsAgain) {
    for (int call = 1; call <= 2; ++call) {
        KRGeneral::OpenFile file(data.mdbmod);
        EXPECT_EQ(testsupport::errorNumberOf([&] { file.database().scalar("SELECT COUNT(*) FROM T01_DECLARANTES"); }),
                  kLocked);
        EXPECT_EQ(waited(), call * kLimit);
    }
}

// A read that must not keep the user waiting meets the lock and fails at once, the opening of its
// file included; the calls after it wait as before.
TEST_F(OtherCopyWaitTest, ACallMadeWithoutWaitingFailsAtOnceAndTheNextOneWaits) {
    const auto read = [&] {
        KRGeneral::OpenFile file(data.mdbmod);
        file.database().scalar("SELECT T00_Idioma FROM T00_GENERAL");
    };
    {
        const storage::WithoutWaiting atOnce;
        EXPECT_EQ(testsupport::errorNumberOf(read), kLocked);
        EXPECT_EQ(waited(), Milliseconds{0});
    }
    EXPECT_EQ(testsupport::errorNumberOf(read), kLocked);
    EXPECT_EQ(waited(), kLimit);
}

TEST_F(OtherCopyWaitTest, ACallGoesOnOnceTheOtherCopyHasSaved) {
    onSleep = [&] {
        if (sleeps.size() == 3) other.execute("COMMIT");
    };
    KRGeneral::OpenFile file(data.mdbmod);
    file.database().execute("INSERT INTO T01_DECLARANTES (T01_NIF) VALUES (?)", {"12345678Z"});
    EXPECT_EQ(sleeps.size(), 3u);
    EXPECT_EQ(testsupport::querySingle(data.mdbmod, "SELECT T01_NIF FROM T01_DECLARANTES"), "12345678Z");
}

}  // namespace
