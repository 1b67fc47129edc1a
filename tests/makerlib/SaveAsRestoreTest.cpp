#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "FakeHost.h"
#include "SaveAsRestoreSetup.h"
#include "dispatch/CreateObject.h"
#include "support/Fixtures.h"

using testsupport::namesIn;
using testsupport::querySingle;
using testsupport::runSql;

namespace {

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Runs `operation` in a child process and answers the text it gives; a child that has given none
// within 20 seconds waits for something that never comes, and is killed: "(hangs)".
std::string inChildProcess(const std::function<std::string()>& operation) {
    int answer[2];
    if (pipe(answer) != 0) return "(no pipe)";
    const pid_t child = fork();
    if (child == 0) {
        close(answer[0]);
        const std::string text = operation();
        _exit(write(answer[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 1);
    }
    close(answer[1]);
    pollfd ready{answer[0], POLLIN, 0};
    std::string text;
    if (poll(&ready, 1, 20'000) == 1) {
        char buffer[4096];
        for (ssize_t n; (n = read(answer[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    } else {
        kill(child, SIGKILL);
        text = "(hangs)";
    }
    close(answer[0]);
    waitpid(child, nullptr, 0);
    return text;
}

// The library objects set up the way the main window sets them up.
class SaveAsRestoreTest : public SaveAsRestoreFixture {
protected:
    dispatch::ObjectPtr configured(bool backup) { return saveAsRestore(backup, dataFolder(), backups, data.mdblec); }
    bool backUp(const std::string& target) {
        host.nextFile = target;
        return configured(true)->call("CrearBackup").toBool();
    }
    bool restore(const std::string& chosen) {
        host.nextFile = chosen;
        return configured(false)->call("CrearRestore").toBool();
    }
};

TEST_F(SaveAsRestoreTest, BackupThenRestoreKeepsEveryRow) {
    runSql(data.mdbmod, "UPDATE T00_GENERAL SET T00_Idioma = 'E', T00_ActOnline = 1");
    ASSERT_TRUE(backUp(backupFile));
    ASSERT_EQ(host.requests.size(), 1u);
    EXPECT_EQ(host.requests[0].kind, dispatch::FileChoice::Save);
    EXPECT_EQ(host.requests[0].folder, backups);
    EXPECT_EQ(host.requests[0].fileName, "KIRUMod_bak.mdb");
    EXPECT_EQ(host.requests[0].title, "Guardar copia de seguridad");
    EXPECT_EQ(querySingle(backupFile, "PRAGMA user_version"), "1");

    runSql(data.mdbmod, "DELETE FROM T01_DECLARANTES; UPDATE T00_GENERAL SET T00_Idioma = 'C'");
    ASSERT_TRUE(restore(backupFile));
    EXPECT_EQ(host.requests.back().kind, dispatch::FileChoice::Open);
    EXPECT_EQ(host.requests.back().fileName, "KIRUMod_bak.mdb");
    EXPECT_EQ(querySingle(data.mdbmod, "SELECT group_concat(T01_NOMBRE, ',') FROM "
                                       "(SELECT T01_NOMBRE FROM T01_DECLARANTES ORDER BY T01_CSDE)"),
              "IÑAKI,GASOLINERA");
    EXPECT_EQ(querySingle(data.mdbmod, "SELECT T00_Idioma || T00_ActOnline FROM T00_GENERAL"), "E1");
    // The file it replaced is kept beside it.
    const std::string previous = data.folder.file("KIRUMOD_anterior.mdb");
    EXPECT_EQ(querySingle(previous, "SELECT COUNT(*) FROM T01_DECLARANTES"), "0");
}

TEST_F(SaveAsRestoreTest, CancellingTheChoiceDoesNothing) {
    EXPECT_FALSE(backUp(""));
    EXPECT_FALSE(std::filesystem::exists(backupFile));
    const std::string before = fileBytes(data.mdbmod);
    EXPECT_FALSE(restore(""));
    EXPECT_EQ(fileBytes(data.mdbmod), before);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(SaveAsRestoreTest, ABackupThatCannotBeMadeLeavesNoFileAndSaysWhy) {
    std::filesystem::remove(data.mdbmod);
    EXPECT_FALSE(backUp(backupFile));
    EXPECT_FALSE(std::filesystem::exists(backupFile));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find("No se ha podido hacer la copia de seguridad."), std::string::npos);
}

TEST_F(SaveAsRestoreTest, UnsoundCopiesAreRefusedAndTheLiveFileStaysUnchanged) {
    ASSERT_TRUE(backUp(backupFile));
    const std::string good = fileBytes(backupFile);

    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* reason;
    } cases[] = {
        {"truncated", [&](const std::string& p) { std::ofstream(p, std::ios::binary) << good.substr(0, good.size() / 2); },
         "no es una base de datos válida"},
        {"text", [](const std::string& p) { std::ofstream(p) << "esto no es una base de datos\n"; },
         "no es una base de datos válida"},
        {"other tables", [](const std::string& p) { testsupport::buildDatabase(p, {"reference_schema.sql"}); },
         "no es una copia de los datos"},
        {"other version", [&](const std::string& p) {
             std::ofstream(p, std::ios::binary) << good;
             runSql(p, "PRAGMA user_version = 2");
         },
         "versión 2"},
        {"missing", [](const std::string&) {}, "no es una base de datos válida"},
    };
    const std::string live = fileBytes(data.mdbmod);
    for (const Case& c : cases) {
        const std::string path = program.file(std::string(c.name) + ".mdb");
        c.make(path);
        host.messages.clear();
        EXPECT_FALSE(restore(path)) << c.name;
        EXPECT_EQ(fileBytes(data.mdbmod), live) << c.name;
        ASSERT_EQ(host.messages.size(), 1u) << c.name;
        EXPECT_NE(host.messages[0].find(c.reason), std::string::npos) << c.name << ": " << host.messages[0];
        EXPECT_NE(host.messages[0].find("sus datos no se han modificado"), std::string::npos) << c.name;
    }
    EXPECT_FALSE(std::filesystem::exists(data.folder.file("KIRUMOD_anterior.mdb")));
}

// What is not a file (a pipe, also through a link, a folder, a device) is refused at once and
// never opened: opening a pipe would wait for a writer for ever.
TEST_F(SaveAsRestoreTest, WhatIsNotAFileIsRefusedAtOnceAndTheLiveFileStaysUnchanged) {
    const std::string pipePath = program.file("tuberia.mdb"), link = program.file("enlace.mdb");
    ASSERT_EQ(mkfifo(pipePath.c_str(), 0600), 0);
    std::filesystem::create_symlink(pipePath, link);
    std::filesystem::create_directories(program.file("carpeta.mdb"));
    const struct {
        std::string chosen;
        int16_t idioma;
        const char* message;
    } cases[] = {
        {pipePath, 0,
         "Restaurar copia de seguridad: No se ha restaurado la copia de seguridad; sus datos no se han modificado.\n"
         "Lo elegido no es un archivo normal: es una carpeta, una tubería o un dispositivo."},
        {link, 1000,
         "Segurtasun-kopia leheneratu: Ez da segurtasun-kopia leheneratu; zure datuak ez dira aldatu.\n"
         "Aukeratutakoa ez da fitxategi arrunta: karpeta, kanalizazioa edo gailua da."},
        {program.file("carpeta.mdb"), 0,
         "Restaurar copia de seguridad: No se ha restaurado la copia de seguridad; sus datos no se han modificado.\n"
         "Lo elegido no es un archivo normal: es una carpeta, una tubería o un dispositivo."},
        {"/dev/null", 0,
         "Restaurar copia de seguridad: No se ha restaurado la copia de seguridad; sus datos no se han modificado.\n"
         "Lo elegido no es un archivo normal: es una carpeta, una tubería o un dispositivo."},
    };
    const std::string live = fileBytes(data.mdbmod);
    for (const auto& c : cases) {
        const std::string answer = inChildProcess([&] {
            auto object = configured(false);
            object->put("idioma", c.idioma);
            host.nextFile = c.chosen;
            const bool restored = object->call("CrearRestore").toBool();
            std::string told;
            for (const std::string& message : host.messages) told += "|" + message;
            return (restored ? "restored" : "refused") + told;
        });
        EXPECT_EQ(answer, std::string("refused|") + c.message) << c.chosen;
        EXPECT_TRUE(fileBytes(data.mdbmod) == live) << c.chosen;
        EXPECT_EQ(namesIn(data.folder.path()), (std::vector<std::string>{"KIRULEC.mdb", "KIRUMOD.mdb"})) << c.chosen;
    }
    struct stat info {};
    ASSERT_EQ(lstat(pipePath.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(SaveAsRestoreTest, MessagesFollowTheLanguageSet) {
    auto object = configured(false);
    object->put("idioma", int16_t{1000});
    host.nextFile = program.file("ez-dago.mdb");
    EXPECT_FALSE(object->call("CrearRestore").toBool());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].rfind("Segurtasun-kopia leheneratu: ", 0), 0u);
    EXPECT_EQ(host.requests.back().title, "Segurtasun-kopia leheneratu");
}

// A copy whose tables are those of the user-data file but one of whose tables has other columns
// (the data server reads some by position) is refused like a file of another program.
TEST_F(SaveAsRestoreTest, ACopyWithOtherColumnsIsRefusedAndTheLiveFileStaysUnchanged) {
    ASSERT_TRUE(backUp(backupFile));
    const std::string good = fileBytes(backupFile);
    const char* changes[] = {
        "ALTER TABLE T01_DECLARANTES DROP COLUMN T01_TELENUM",                 // one missing
        "ALTER TABLE T04_ANEXOS RENAME COLUMN T04_CUOTA TO T04_IMPORTE",        // one renamed
        "ALTER TABLE T02_ESTABLECIMIENTOS ADD COLUMN T02_NOTA TEXT",            // one more
        "CREATE TABLE N (T03_CSDC INTEGER PRIMARY KEY, T03_EJERCI INTEGER, T03_CSDE INTEGER,"
        " T03_PERIOD BYTE); DROP TABLE T03_DECLARACIONES; ALTER TABLE N RENAME TO T03_DECLARACIONES",
        "CREATE TABLE N (T00_ActOnline SMALLINT, T00_Idioma TEXT); DROP TABLE T00_GENERAL;"
        " ALTER TABLE N RENAME TO T00_GENERAL",                                 // two swapped
    };
    const std::string live = fileBytes(data.mdbmod);
    for (const char* change : changes) {
        const std::string path = program.file("columnas.mdb");
        std::filesystem::remove(path);
        std::ofstream(path, std::ios::binary) << good;
        runSql(path, change);
        host.messages.clear();
        EXPECT_FALSE(restore(path)) << change;
        EXPECT_TRUE(fileBytes(data.mdbmod) == live) << change;
        ASSERT_EQ(host.messages.size(), 1u) << change;
        EXPECT_NE(host.messages[0].find("no es una copia de los datos"), std::string::npos) << host.messages[0];
    }
    EXPECT_EQ(namesIn(data.folder.path()), (std::vector<std::string>{"KIRULEC.mdb", "KIRUMOD.mdb"}));
}

// Copying the replaced file aside fails here (a folder holds its name): the restore is refused
// and no temporary file of either copy is left behind.
TEST_F(SaveAsRestoreTest, ARestoreThatFailsHalfWayLeavesNoTemporaryFile) {
    ASSERT_TRUE(backUp(backupFile));
    std::filesystem::create_directories(data.folder.path() / "KIRUMOD_anterior.mdb" / "ocupado");
    const std::string live = fileBytes(data.mdbmod);
    EXPECT_FALSE(restore(backupFile));
    EXPECT_TRUE(fileBytes(data.mdbmod) == live);
    EXPECT_EQ(namesIn(data.folder.path()),
              (std::vector<std::string>{"KIRULEC.mdb", "KIRUMOD.mdb", "KIRUMOD_anterior.mdb"}));
    EXPECT_EQ(namesIn(backups), (std::vector<std::string>{"KIRUMod_bak.mdb"}));
}

// What an interrupted backup or restore left beside the file is removed; nothing else is, nor
// what has a temporary file's name but is no regular file (a link, a folder, a pipe).
TEST_F(SaveAsRestoreTest, LeftoversOfAnInterruptedRunAreRemoved) {
    const char* leftovers[] = {"KIRUMOD.mdb.tmp123456", "KIRUMOD.mdb.tmp004217-journal",
                               "KIRUMOD_anterior.mdb.tmp7", "KIRUMOD_anterior.mdb.tmp999999-journal"};
    const char* others[] = {"KIRUMOD_anterior.mdb", "KIRUMOD.mdb.tmp", "KIRUMOD.mdb.tmp12x",
                            "KIRUMOD.mdb.tmp12-journal.bak", "OTRO.mdb.tmp123456", "xKIRUMOD.mdb.tmp123456"};
    for (const char* name : leftovers) std::ofstream(data.folder.file(name)) << "x";
    for (const char* name : others) std::ofstream(data.folder.file(name)) << "x";
    std::filesystem::create_symlink("KIRUMOD_anterior.mdb", data.folder.file("KIRUMOD.mdb.tmp555"));
    std::filesystem::create_symlink("KIRUMOD_anterior.mdb", data.folder.file("KIRUMOD.mdb.tmp556-journal"));
    std::filesystem::create_directories(data.folder.file("KIRUMOD.mdb.tmp557"));
    ASSERT_EQ(mkfifo(data.folder.file("KIRUMOD_anterior.mdb.tmp558").c_str(), 0600), 0);
    auto object = configured(false);
    object->call("BorrarTemporales");
    std::vector<std::string> expected{"KIRULEC.mdb", "KIRUMOD.mdb", "KIRUMOD.mdb.tmp555", "KIRUMOD.mdb.tmp556-journal",
                                      "KIRUMOD.mdb.tmp557", "KIRUMOD_anterior.mdb.tmp558"};
    expected.insert(expected.end(), std::begin(others), std::end(others));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(data.folder.path()), expected);
    EXPECT_EQ(fileBytes(data.folder.file("KIRUMOD_anterior.mdb")), "x");
    EXPECT_TRUE(host.messages.empty());
    // A folder that does not exist is no error.
    object->put("RutaDestino", program.file("no-existe") + "/");
    EXPECT_NO_THROW(object->call("BorrarTemporales"));
}

// How far a save got when a crash ended it.
enum class Ended {
    WritingTheJournal,  // the journal's pages written, its header not yet: the file untouched
    WritingTheFile,     // the journal complete and changed pages written into the file
};

// A temporary file another copy of the program holds, and its journal, stay until it lets go.
TEST_F(SaveAsRestoreTest, ATemporaryFileAnotherCopyHoldsStaysUntilItLetsGo) {
    const std::string temporary = data.folder.file("KIRUMOD.mdb.tmp424242");
    {
        const testsupport::HeldByAnotherProcess other(temporary);
        ASSERT_TRUE(other.held());
        std::ofstream(temporary + "-journal") << "x";
        configured(false)->call("BorrarTemporales");
        EXPECT_EQ(namesIn(data.folder.path()), (std::vector<std::string>{"KIRULEC.mdb", "KIRUMOD.mdb",
                                                                          "KIRUMOD.mdb.tmp424242",
                                                                          "KIRUMOD.mdb.tmp424242-journal"}));
    }
    configured(false)->call("BorrarTemporales");
    EXPECT_EQ(namesIn(data.folder.path()), (std::vector<std::string>{"KIRULEC.mdb", "KIRUMOD.mdb"}));
}

// Leaves the database `path` as a crash in the middle of a save leaves it: the file and the
// journal beside it as they were when the save `ended`. Only a journal in its whole is hot, one
// that a writer must roll back; the engine ignores one whose header was never written.
void leaveUnfinishedChange(const std::string& path, const testsupport::TempFolder& scratch,
                           Ended ended = Ended::WritingTheFile) {
    const std::string copy = scratch.file("a-medias.mdb");
    std::filesystem::copy_file(path, copy);
    runSql(copy, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                 "INSERT INTO T01_DECLARANTES (T01_NOMBRE) SELECT printf('%0200d', i) FROM n");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(copy.c_str(), &db), SQLITE_OK);
    // A cache of one page makes the change spill into the file before it commits; with the
    // usual cache it stays in memory and only the journal is written.
    const std::string change = std::string(ended == Ended::WritingTheFile ? "PRAGMA cache_size = 1; " : "") +
                               "BEGIN; UPDATE T01_DECLARANTES SET T01_NOMBRE = 'X'";
    ASSERT_EQ(sqlite3_exec(db, change.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    std::filesystem::copy_file(copy, path, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(copy + "-journal", path + "-journal");
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const std::string journal = fileBytes(path + "-journal");
    ASSERT_GT(journal.size(), 512u);
    // The journal's header starts with its 8-byte signature once written, with zeros before.
    EXPECT_EQ(journal.substr(0, 8) == std::string(8, '\0'), ended == Ended::WritingTheJournal);
    // Reading a hot journal's file without the right to write fails with the engine's own words.
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "SELECT COUNT(*) FROM T01_DECLARANTES", nullptr, nullptr, nullptr),
              ended == Ended::WritingTheFile ? SQLITE_READONLY : SQLITE_OK);
    sqlite3_close(db);
}

// A backup refuses to copy a file with an unfinished change beside it, and says so in the language
// set; a restore has the engine roll the change back and writes the copy over what it left.
TEST_F(SaveAsRestoreTest, AnUnfinishedChangeBesideTheLiveFileIsRefusedByABackupAndRolledBackByARestore) {
    ASSERT_TRUE(backUp(backupFile));
    testsupport::TempFolder scratch;
    leaveUnfinishedChange(data.mdbmod, scratch);
    const std::string live = fileBytes(data.mdbmod);
    const std::string journal = fileBytes(data.mdbmod + "-journal");
    ASSERT_FALSE(journal.empty());
    const struct {
        int16_t idioma;
        const char* text;
    } languages[] = {{0, "El archivo de datos tiene un cambio sin terminar"},
                     {1000, "Datu-fitxategiak amaitu gabeko aldaketa bat du"}};
    for (const auto& language : languages) {
        host.messages.clear();
        auto object = configured(true);
        object->put("idioma", language.idioma);
        host.nextFile = program.file("otra.mdb");
        EXPECT_FALSE(object->call("CrearBackup").toBool());
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_NE(host.messages[0].find(language.text), std::string::npos) << host.messages[0];
        EXPECT_EQ(host.messages[0].find("readonly"), std::string::npos) << host.messages[0];
    }
    EXPECT_TRUE(fileBytes(data.mdbmod) == live);
    EXPECT_TRUE(fileBytes(data.mdbmod + "-journal") == journal);
    EXPECT_FALSE(std::filesystem::exists(program.file("otra.mdb")));

    host.messages.clear();
    ASSERT_TRUE(restore(backupFile)) << (host.messages.empty() ? "" : host.messages[0]);
    EXPECT_EQ(testsupport::contentOf(data.mdbmod), testsupport::contentOf(backupFile));
    EXPECT_EQ(namesIn(data.folder.path()),
              (std::vector<std::string>{"KIRULEC.mdb", "KIRUMOD.mdb", "KIRUMOD_anterior.mdb"}));
    // The file kept is the live one with the unfinished change rolled back.
    EXPECT_EQ(querySingle(data.folder.file("KIRUMOD_anterior.mdb"),
                          "SELECT COUNT(*) FROM T01_DECLARANTES WHERE T01_NOMBRE = 'X'"), "0");
    EXPECT_EQ(querySingle(data.folder.file("KIRUMOD_anterior.mdb"), "SELECT COUNT(*) FROM T01_DECLARANTES"), "402");
}

// A save killed while it wrote its journal leaves one whose header the engine ignores: the file
// is whole and a backup copies it, as a later save would find it.
TEST_F(SaveAsRestoreTest, AJournalWhoseHeaderWasNeverWrittenDoesNotStopABackup) {
    testsupport::TempFolder scratch;
    leaveUnfinishedChange(data.mdbmod, scratch, Ended::WritingTheJournal);
    const std::string live = fileBytes(data.mdbmod);

    ASSERT_TRUE(backUp(backupFile)) << (host.messages.empty() ? "" : host.messages[0]);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].rfind("Guardar copia de seguridad: La copia de seguridad se ha guardado en:", 0), 0u)
        << host.messages[0];
    EXPECT_EQ(querySingle(backupFile, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(querySingle(backupFile, "SELECT COUNT(*) || '/' || COUNT(NULLIF(T01_NOMBRE, 'X')) FROM T01_DECLARANTES"),
              "402/402");
    EXPECT_TRUE(fileBytes(data.mdbmod) == live);
    EXPECT_EQ(namesIn(backups), (std::vector<std::string>{"KIRUMod_bak.mdb"}));
}

}  // namespace
