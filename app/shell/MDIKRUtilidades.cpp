// The main window's commands that hand their work to the maker's library: backup and restore of
// the user-data file, and the online assistance.
#include <QDir>

#include "common/Conversions.h"
#include "common/GeneralKR.h"
#include "common/Rutas.h"
#include "MDIKR.h"
#include "Startup.h"
#include "dispatch/CreateObject.h"

namespace {

const QString kArchivoDatos = QStringLiteral("KIRUMOD.mdb");
const QString kFiltro = QStringLiteral("archivos mdb (*.mdb;*.mdb)|*.mdb;mdb");

// The backups folder, made when missing so that the file dialogs start there.
QString carpetaCopias() {
    const QString carpeta = GeneralKR::CarpetaCopias();
    QDir().mkpath(carpeta);
    return carpeta;
}

struct Copia {
    QString archivoOrigen, archivoDestino, rutaDestino, rutaOrigen;
};

// The library's backup-and-restore object, set up to copy `copia` in the current language.
dispatch::ObjectPtr copiaSeguridad(const Copia& copia, int32_t parent) {
    auto objeto = dispatch::CreateObject("SvrVenkaLib.cSaveAsRestore");
    objeto->put("ArchivoOrigen", toVariant(copia.archivoOrigen));
    objeto->put("ArchivoDestino", toVariant(copia.archivoDestino));
    objeto->put("RutaDestino", toVariant(copia.rutaDestino));
    objeto->put("RutaOrigen", toVariant(copia.rutaOrigen));
    objeto->put("Filtro", toVariant(kFiltro));
    objeto->put("idioma", GeneralKR::intIdioma);
    objeto->put("Parent", parent);
    objeto->put("BDLectura", toVariant(GeneralKR::strMdbLec));
    objeto->put("BDTabla", "T00_GENERAL");
    objeto->put("BDCampo", "T00_BACKUP_TVC");
    return objeto;
}

dispatch::ObjectPtr miscelaneos() {
    auto objeto = dispatch::CreateObject("SvrVenkaLib.cMiscelaneos");
    objeto->put("idioma", GeneralKR::intIdioma);
    return objeto;
}

}  // namespace

int32_t MDIKR::handle() { return static_cast<int32_t>(winId()); }

// A failure of the library (or its absence) goes to the error report (the menu item's handler),
// and the program goes on.
void MDIKR::mnuBackup_Click() {
    const Copia copia{kArchivoDatos, GeneralKR::kArchivoCopia, carpetaCopias(), GeneralKR::strRutaBD};
    copiaSeguridad(copia, handle())->call("CrearBackup");
}

// After a restore the program reloads what it read from the user-data file at start; the recent
// declarants are those of the restored file only.
void MDIKR::mnuRestore_Click() {
    const Copia copia{GeneralKR::kArchivoCopia, kArchivoDatos, GeneralKR::strRutaBD, carpetaCopias()};
    if (!copiaSeguridad(copia, handle())->call("CrearRestore").toBool()) return;
    GeneralKR::Traspaso();
    GeneralKR::CargarConfiguracion();
    AñadirCaptions();
    ocultarRecientes();
    GeneralKR::Habilitar_menu();
}

void MDIKR::mnuAsisOnline_Click() { miscelaneos()->call("AccesoAyuOnline"); }

void MDIKR::mnuDescripAsisOnline_Click() {
    auto objeto = miscelaneos();
    objeto->put("Parent", handle());
    objeto->call("MostrarOnlineInfo");
}
