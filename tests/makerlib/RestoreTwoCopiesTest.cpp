// A restore while another copy of the program, a process of its own, uses the same data file:
// the restore writes the checked copy into the live file through the engine, so a copy killed
// in the middle of a save leaves nothing that a later connection rolls into the restored file,
// and a copy that is saving makes the restore wait, or refuse with its own message and change
// nothing when it keeps the file past the wait.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <optional>

#include "SaveAsRestoreSetup.h"
#include "cSaveAsRestore.h"
#include "dataserver/wait/OtherCopyWait.h"
#include "support/Fixtures.h"
#include "support/OtherCopy.h"

using storage::Milliseconds;
using testsupport::contentOf;
using testsupport::OtherCopy;
using testsupport::namesIn;
using testsupport::querySingle;
using testsupport::readFile;

namespace {

constexpr const char* kCount = "SELECT COUNT(*) FROM T01_DECLARANTES";

class RestoreTwoCopiesTest : public SaveAsRestoreFixture {
protected:
    std::string previous = data.folder.file("KIRUMOD_anterior.mdb");
    std::vector<Milliseconds> sleeps;
    std::function<void()> onSleep = [] {};

    void SetUp() override {
        SaveAsRestoreFixture::SetUp();
        saved_ = storage::waitSettings();
        storage::waitSettings() = {Milliseconds{50}, [this](Milliseconds pause) {
                                       sleeps.push_back(pause);
                                       onSleep();
                                   }};
        ASSERT_TRUE(run(true, backupFile, 0));
        moveOn();
        host.messages.clear();
    }
    // The live file moves on after the backup: 400 more declarants.
    void moveOn() {
        testsupport::runSql(data.mdbmod, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                                         "INSERT INTO T01_DECLARANTES (T01_NOMBRE) SELECT printf('%0200d', i) FROM n");
    }
    void TearDown() override {
        storage::waitSettings() = saved_;
        SaveAsRestoreFixture::TearDown();
    }

    // A backup or a restore through the library's class, linked into this program so that its
    // wait can be shortened.
    bool run(bool backup, const std::string& file, int16_t idioma) {
        auto object = setUpSaveAsRestore(std::make_shared<cSaveAsRestore>(), backup, dataFolder(), backups, data.mdblec);
        object->put("idioma", idioma);
        host.nextFile = file;
        return object->call(backup ? "CrearBackup" : "CrearRestore").toBool();
    }
    bool restore(int16_t idioma = 0) { return run(false, backupFile, idioma); }
    Milliseconds waited() const { return std::accumulate(sleeps.begin(), sleeps.end(), Milliseconds{0}); }

private:
    storage::WaitSettings saved_;
};

TEST_F(RestoreTwoCopiesTest, ACopyKilledInTheMiddleOfASaveLeavesNothingInTheRestoredFile) {
    {
        // A cache of one page makes its change spill into the file before it commits.
        OtherCopy other(data.mdbmod, "PRAGMA cache_size = 1; BEGIN; UPDATE T01_DECLARANTES SET T01_NOMBRE = 'X'");
        ASSERT_TRUE(other.ready());
        other.kill();
    }
    ASSERT_GT(std::filesystem::file_size(data.mdbmod + "-journal"), 0u);  // its unfinished change

    ASSERT_TRUE(restore()) << (host.messages.empty() ? "" : host.messages[0]);
    EXPECT_EQ(querySingle(data.mdbmod, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(contentOf(data.mdbmod), contentOf(backupFile));
    EXPECT_FALSE(std::filesystem::exists(data.mdbmod + "-journal"));
    // The file it replaced is kept as it was before the killed copy's change.
    EXPECT_EQ(querySingle(previous, kCount), "402");
    EXPECT_EQ(querySingle(previous, "SELECT COUNT(*) FROM T01_DECLARANTES WHERE T01_NOMBRE = 'X'"), "0");
}

// The refusal says what the program says when any of its saves meets the same wait, in the
// language set; tried again once the other copy is done, the restore restores.
TEST_F(RestoreTwoCopiesTest, ACopyThatKeepsSavingPastTheWaitMakesTheRestoreRefuseAndChangeNothing) {
    const struct {
        int16_t idioma;
        const char* text;
    } languages[] = {
        {0, "Restaurar copia de seguridad: No se ha restaurado la copia de seguridad; sus datos no se han "
            "modificado.\nOtra copia del programa está guardando datos: no se ha guardado nada. Inténtelo de nuevo "
            "dentro de un momento"},
        {1000, "Segurtasun-kopia leheneratu: Ez da segurtasun-kopia leheneratu; zure datuak ez dira aldatu.\n"
               "Programaren beste kopia bat datuak gordetzen ari da: ez da ezer gorde. Saiatu berriro une batean"},
    };
    for (const auto& language : languages) {
        OtherCopy other(data.mdbmod, "BEGIN IMMEDIATE; DELETE FROM T01_DECLARANTES WHERE T01_CSDE = 1");
        ASSERT_TRUE(other.ready());
        const std::string live = readFile(data.mdbmod);
        sleeps.clear();
        host.messages.clear();

        EXPECT_FALSE(restore(language.idioma));
        EXPECT_EQ(host.messages, std::vector<std::string>{language.text});
        EXPECT_EQ(waited(), Milliseconds{50});  // the wait of one call, once
        EXPECT_TRUE(readFile(data.mdbmod) == live);
        EXPECT_FALSE(std::filesystem::exists(previous));

        // The other copy's save goes on undisturbed.
        ASSERT_TRUE(other.commit());
        EXPECT_EQ(querySingle(data.mdbmod, kCount), "401");

        host.messages.clear();
        EXPECT_TRUE(restore(language.idioma));
        EXPECT_EQ(host.messages.size(), 1u);  // restored
        EXPECT_EQ(contentOf(data.mdbmod), contentOf(backupFile));
        EXPECT_EQ(querySingle(previous, kCount), "401");
        std::filesystem::remove(previous);
        moveOn();
    }
}

// A backup waits for a copy that holds the file as long as any call waits, then says why it
// made no copy instead of waiting for ever, as the program says it when any of its saves meets
// the same wait; tried again once the other copy lets the file go, it makes the copy.
TEST_F(RestoreTwoCopiesTest, ABackupWhileAnotherCopyHoldsTheFilePastTheWaitSaysSoAndWritesNothing) {
    const struct {
        int16_t idioma;
        const char* text;
    } languages[] = {
        {0, "Guardar copia de seguridad: No se ha podido hacer la copia de seguridad.\nOtra copia del programa está "
            "guardando datos: no se ha guardado nada. Inténtelo de nuevo dentro de un momento"},
        {1000, "Segurtasun-kopia gorde: Ezin izan da segurtasun-kopia egin.\nProgramaren beste kopia bat datuak "
               "gordetzen ari da: ez da ezer gorde. Saiatu berriro une batean"},
    };
    for (const auto& language : languages) {
        std::optional<OtherCopy> other(std::in_place, data.mdbmod, "BEGIN EXCLUSIVE");  // the lock, no change yet
        ASSERT_TRUE(other->ready());
        const std::string target = data.folder.file("otra_copia" + std::to_string(language.idioma) + ".mdb");
        sleeps.clear();
        host.messages.clear();

        EXPECT_FALSE(run(true, target, language.idioma));
        EXPECT_EQ(host.messages, std::vector<std::string>{language.text});
        EXPECT_EQ(waited(), Milliseconds{50});
        EXPECT_FALSE(std::filesystem::exists(target));

        ASSERT_TRUE(other->commit());
        other.reset();
        host.messages.clear();
        EXPECT_TRUE(run(true, target, language.idioma));
        EXPECT_EQ(host.messages.size(), 1u);  // saved
        EXPECT_EQ(querySingle(target, kCount), "402");
    }
}

TEST_F(RestoreTwoCopiesTest, ACopyThatEndsItsSaveWithinTheWaitIsWaitedFor) {
    OtherCopy other(data.mdbmod, "BEGIN IMMEDIATE; DELETE FROM T01_DECLARANTES WHERE T01_CSDE = 1");
    ASSERT_TRUE(other.ready());
    bool committed = false;
    onSleep = [&] {
        if (!committed) committed = other.commit();
    };

    ASSERT_TRUE(restore()) << (host.messages.empty() ? "" : host.messages[0]);
    EXPECT_TRUE(committed);
    EXPECT_EQ(contentOf(data.mdbmod), contentOf(backupFile));
    // The file kept is the one it replaced: with the other copy's save, which came after the
    // restore had first copied the live file aside.
    EXPECT_EQ(querySingle(previous, kCount), "401");
}

// The busy pointer shows while a backup or a restore works, also while it waits for another
// copy, and is gone whenever the user is asked for the file or told the outcome.
TEST_F(RestoreTwoCopiesTest, TheBusyPointerShowsWhileTheWorkRunsAndNeverDuringItsQuestions) {
    const char* const kSaving = "BEGIN IMMEDIATE; DELETE FROM T01_DECLARANTES WHERE T01_CSDE = 1";
    const struct {
        const char* what;
        bool backup;
        const char* sql;
        bool endsWithinTheWait;
    } cases[] = {
        {"a backup waiting for a copy that lets the file go", true, "BEGIN EXCLUSIVE", true},
        {"a backup refused after the wait", true, "BEGIN EXCLUSIVE", false},
        {"a restore waiting for a copy that ends its save", false, kSaving, true},
        {"a restore refused after the wait", false, kSaving, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        OtherCopy other(data.mdbmod, c.sql);
        ASSERT_TRUE(other.ready()) << c.what;
        std::vector<int> busyWhileWaiting;
        bool ended = false;
        onSleep = [&] {
            busyWhileWaiting.push_back(host.busy);
            if (c.endsWithinTheWait && !ended) ended = other.commit();
        };
        host.messages.clear();
        host.busyAtQuestions.clear();

        const std::string file = c.backup ? data.folder.file("copia" + std::to_string(++n) + ".mdb") : backupFile;
        EXPECT_EQ(run(c.backup, file, 0), c.endsWithinTheWait) << c.what;
        EXPECT_FALSE(busyWhileWaiting.empty()) << c.what;
        EXPECT_EQ(std::count(busyWhileWaiting.begin(), busyWhileWaiting.end(), 1),
                  static_cast<std::ptrdiff_t>(busyWhileWaiting.size()))
            << c.what;
        EXPECT_EQ(host.busyAtQuestions, (std::vector<int>{0, 0})) << c.what;  // the file, the outcome
        EXPECT_EQ(host.busy, 0) << c.what;
    }
}

// A copy killed in the middle of a save leaves a journal the engine must roll back: a backup,
// which copies the file without writing it, refuses and leaves both files as they are.
TEST_F(RestoreTwoCopiesTest, ABackupRefusesAFileWhoseSaveWasKilledHalfWay) {
    {
        OtherCopy other(data.mdbmod, "PRAGMA cache_size = 1; BEGIN; UPDATE T01_DECLARANTES SET T01_NOMBRE = 'X'");
        ASSERT_TRUE(other.ready());
        other.kill();
    }
    const std::string live = readFile(data.mdbmod), journal = readFile(data.mdbmod + "-journal");
    ASSERT_FALSE(journal.empty());
    const std::string target = backups + "otra_copia.mdb";

    EXPECT_FALSE(run(true, target, 0));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find("El archivo de datos tiene un cambio sin terminar"), std::string::npos)
        << host.messages[0];
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_TRUE(readFile(data.mdbmod) == live);
    EXPECT_TRUE(readFile(data.mdbmod + "-journal") == journal);
}

// The journal of a save another copy is still making is no unfinished change: the backup copies
// the file as it was before that save.
TEST_F(RestoreTwoCopiesTest, ABackupWhileAnotherCopyIsSavingCopiesTheFileAsItWasBefore) {
    OtherCopy other(data.mdbmod, "BEGIN IMMEDIATE; DELETE FROM T01_DECLARANTES WHERE T01_CSDE = 1");
    ASSERT_TRUE(other.ready());
    ASSERT_TRUE(std::filesystem::exists(data.mdbmod + "-journal"));
    const std::string target = backups + "otra_copia.mdb";

    ASSERT_TRUE(run(true, target, 0)) << (host.messages.empty() ? "" : host.messages[0]);
    EXPECT_EQ(querySingle(target, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(querySingle(target, kCount), "402");
    ASSERT_TRUE(other.commit());
    EXPECT_EQ(querySingle(data.mdbmod, kCount), "401");
}

// Another copy of the program that starts while a restore waits for a third one to end its save
// clears what ended runs left, but neither the checked copy nor the copy of the replaced file the
// restore is writing: the restore goes on and succeeds.
TEST_F(RestoreTwoCopiesTest, ACopyStartingWhileARestoreWaitsLeavesTheRestoresFilesAlone) {
    OtherCopy saving(data.mdbmod, "BEGIN IMMEDIATE; DELETE FROM T01_DECLARANTES WHERE T01_CSDE = 1");
    ASSERT_TRUE(saving.ready());
    std::vector<std::string> before, after;
    onSleep = [&] {
        if (!before.empty()) return;
        before = namesIn(data.folder.path());
        const pid_t starting = fork();
        if (starting == 0) {
            saveAsRestore(false, dataFolder(), backups, data.mdblec)->call("BorrarTemporales");
            _exit(0);
        }
        waitpid(starting, nullptr, 0);
        after = namesIn(data.folder.path());
        saving.commit();
    };

    ASSERT_TRUE(restore()) << (host.messages.empty() ? "" : host.messages[0]);
    // The restore's two temporary files: the checked copy and the copy of the replaced file.
    EXPECT_EQ(std::count_if(before.begin(), before.end(),
                            [](const std::string& name) { return name.find(".mdb.tmp") != std::string::npos; }),
              2)
        << testing::PrintToString(before);
    EXPECT_EQ(after, before);
    EXPECT_EQ(contentOf(data.mdbmod), contentOf(backupFile));
    EXPECT_EQ(querySingle(previous, kCount), "401");
    EXPECT_EQ(namesIn(data.folder.path()),
              (std::vector<std::string>{"KIRULEC.mdb", "KIRUMOD.mdb", "KIRUMOD_anterior.mdb"}));
}

}  // namespace
