/*
 * Reads and stores the online-check settings through the general-data server object. The update
 * address comes from the reference-data file and the switch from the user-data file. objActOnline
 * hands out one shared instance, created on its first call.
 */
#include "cKRActOnline.h"

#include "common/Conversions.h"
#include "common/DataServer.h"

void cKRActOnline::ObtenerURLAct() {
    URLAct = toQString(GeneralKR::Servidor("cKRDatosGeneral", GeneralKR::Archivo::Referencia)
                           ->call("URLAct"));
}

void cKRActOnline::GuardarActOnline(int16_t valor) {
    GeneralKR::Servidor("cKRDatosGeneral", GeneralKR::Archivo::Usuario)->call("GuardarActOnline", valor);
    ActOnline = valor;
}

void cKRActOnline::LeerActOnline() {
    ActOnline = GeneralKR::Servidor("cKRDatosGeneral", GeneralKR::Archivo::Usuario)
                    ->call("ObtenerActOnline")
                    .toInteger();
}

namespace GeneralKR {
cKRActOnline& objActOnline() {
    static cKRActOnline shared;
    return shared;
}
}  // namespace GeneralKR
