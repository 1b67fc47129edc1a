/*
 * Removes what interrupted backups or restores left in two folders through the library, and
 * swallows its errors.
 */
#include "TemporalesCopia.h"

#include <QFileInfo>
#include <utility>

#include "common/Conversions.h"
#include "common/GeneralKR.h"
#include "common/Rutas.h"
#include "dispatch/CreateObject.h"

namespace GeneralKR {

void BorrarTemporalesCopia() {
    // Folder and file-name pairs: the user-data file in its folder, then the backup copy in the
    // backups folder.
    const std::pair<QString, QString> copias[] = {{strRutaBD, QFileInfo(strMdbMod).fileName()},
                                                  {CarpetaCopias(), kArchivoCopia}};
    // One try encloses the whole loop, so a failure at the first folder also skips the second.
    try {
        for (const auto& [carpeta, archivo] : copias) {
            auto objeto = dispatch::CreateObject("SvrVenkaLib.cSaveAsRestore");
            objeto->put("RutaDestino", toVariant(carpeta));
            objeto->put("ArchivoDestino", toVariant(archivo));
            objeto->call("BorrarTemporales");
        }
    } catch (const dispatch::ComError&) {
        // nothing to remove without the library
    }
}

}  // namespace GeneralKR
