#include "TemporalesCopia.h"

#include <QFileInfo>

#include "common/Conversions.h"
#include "common/GeneralKR.h"
#include "dispatch/CreateObject.h"

namespace GeneralKR {

void BorrarTemporalesCopia() {
    try {
        auto objeto = dispatch::CreateObject("SvrVenkaLib.cSaveAsRestore");
        objeto->put("RutaDestino", toVariant(strRutaBD));
        objeto->put("ArchivoDestino", toVariant(QFileInfo(strMdbMod).fileName()));
        objeto->call("BorrarTemporales");
    } catch (const dispatch::ComError&) {
        // nothing to remove without the library
    }
}

}  // namespace GeneralKR
