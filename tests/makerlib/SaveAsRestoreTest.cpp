#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FakeHost.h"
#include "dispatch/CreateObject.h"
#include "support/Fixtures.h"

using testsupport::querySingle;
using testsupport::runSql;

namespace {

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A data folder with both files and a program folder with its "backups" folder, and the library
// objects set up the way the main window sets them up.
class SaveAsRestoreTest : public testing::Test {
protected:
    FakeHost host;
    testsupport::DataFolder data;
    testsupport::TempFolder program;
    std::string backups = program.file("backups") + "/";
    std::string backupFile = backups + "KIRUMod_bak.mdb";

    void SetUp() override {
        dispatch::setLibraryFolder(testsupport::libraryDir());
        dispatch::setHost(&host);
        runSql(data.mdbmod, "INSERT INTO T01_DECLARANTES (T01_NIF, T01_NOMBRE) VALUES "
                            "('12345678Z', 'IÑAKI'), ('B12345674', 'GASOLINERA')");
    }
    void TearDown() override { dispatch::setHost(nullptr); }

    dispatch::ObjectPtr configured(bool backup) {
        auto object = dispatch::CreateObject("SvrVenkaLib.cSaveAsRestore");
        const std::string dataFolder = data.folder.path().string() + "/";
        object->put("ArchivoOrigen", backup ? "KIRUMOD.mdb" : "KIRUMod_bak.mdb");
        object->put("ArchivoDestino", backup ? "KIRUMod_bak.mdb" : "KIRUMOD.mdb");
        object->put("RutaDestino", backup ? backups : dataFolder);
        object->put("RutaOrigen", backup ? dataFolder : backups);
        object->put("Filtro", "archivos mdb (*.mdb;*.mdb)|*.mdb;mdb");
        object->put("idioma", int16_t{0});
        object->put("Parent", 0);
        object->put("BDLectura", data.mdblec);
        object->put("BDTabla", "T00_GENERAL");
        object->put("BDCampo", "T00_BACKUP_TVC");
        return object;
    }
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

TEST_F(SaveAsRestoreTest, MessagesFollowTheLanguageSet) {
    auto object = configured(false);
    object->put("idioma", int16_t{1000});
    host.nextFile = program.file("ez-dago.mdb");
    EXPECT_FALSE(object->call("CrearRestore").toBool());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].rfind("Segurtasun-kopia leheneratu: ", 0), 0u);
    EXPECT_EQ(host.requests.back().title, "Segurtasun-kopia leheneratu");
}

}  // namespace
