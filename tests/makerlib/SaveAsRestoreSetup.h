// The maker's library's backup and restore object set up the way the main window sets it up.
#pragma once

#include <cstdint>
#include <string>

#include "dispatch/CreateObject.h"

// A cSaveAsRestore object for a backup (`backup`) of KIRUMOD.mdb of `dataFolder` into `backups`
// as KIRUMod_bak.mdb, or for the restore of that copy; both folders end in '/'. `mdblec` is the
// reference-data file it reads the backup settings' names from.
inline dispatch::ObjectPtr saveAsRestore(bool backup, const std::string& dataFolder, const std::string& backups,
                                         const std::string& mdblec) {
    auto object = dispatch::CreateObject("SvrVenkaLib.cSaveAsRestore");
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
