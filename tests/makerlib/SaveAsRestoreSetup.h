// The maker's library's backup and restore object set up the way the main window sets it up.
#pragma once

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "FakeHost.h"
#include "dispatch/CreateObject.h"
#include "support/Fixtures.h"

// Sets up the cSaveAsRestore `object` for a backup (`backup`) of KIRUMOD.mdb of `dataFolder` into
// `backups` as KIRUMod_bak.mdb, or for the restore of that copy; both folders end in '/'.
// `mdblec` is the reference-data file it reads the backup settings' names from.
inline dispatch::ObjectPtr setUpSaveAsRestore(dispatch::ObjectPtr object, bool backup, const std::string& dataFolder,
                                              const std::string& backups, const std::string& mdblec) {
    object->put("ArchivoOrigen", backup ? "KIRUMOD.mdb" : "KIRUMod_bak.mdb");
    object->put("ArchivoDestino", backup ? "KIRUMod_bak.mdb" : "KIRUMOD.mdb");
    object->put("RutaDestino", backup ? backups : dataFolder);
    object->put("RutaOrigen", backup ? dataFolder : backups);
    object->put("Filtro", "archivos mdb (*.mdb;*.mdb)|*.mdb;mdb");
    object->put("idioma", int16_t{0});
    object->put("Parent", 0);
    object->put("BDLectura", mdblec);
    object->put("BDTabla", "T00_GENERAL");
    object->put("BDCampo", "T00_BACKUP_TVC");
    return object;
}

// The same, on a new object of the library created by its ProgID.
inline dispatch::ObjectPtr saveAsRestore(bool backup, const std::string& dataFolder, const std::string& backups,
                                         const std::string& mdblec) {
    return setUpSaveAsRestore(dispatch::CreateObject("SvrVenkaLib.cSaveAsRestore"), backup, dataFolder, backups,
                              mdblec);
}

// A data folder with both files, two declarants in the user-data file, and a program folder with
// its "backups" folder; the library's questions are answered by `host`.
class SaveAsRestoreFixture : public testing::Test {
protected:
    FakeHost host;
    testsupport::DataFolder data;
    testsupport::TempFolder program;
    std::string backups = program.file("backups") + "/";
    std::string backupFile = backups + "KIRUMod_bak.mdb";

    void SetUp() override {
        dispatch::setLibraryFolder(testsupport::libraryDir());
        dispatch::setHost(&host);
        testsupport::runSql(data.mdbmod, "INSERT INTO T01_DECLARANTES (T01_NIF, T01_NOMBRE) VALUES "
                                         "('12345678Z', 'IÑAKI'), ('B12345674', 'GASOLINERA')");
    }
    void TearDown() override { dispatch::setHost(nullptr); }

    std::string dataFolder() const { return data.folder.path().string() + "/"; }
};
