/*
 * Grows the error table by one column per error and shows it in the error window. It also wraps a
 * save so that a duplicate-key refusal becomes a one-error list.
 */
#include "ValidationErrors.h"

#include <QApplication>

#include "DataServer.h"
#include "frmKRListaErrores.h"

void ListaErrores::Anadir(int16_t clave, int16_t codigo) {
    dispatch::VariantArray& table = vErrores_.array();
    int32_t entry = table.ubound(2);
    // The table starts with one empty entry, so the first error fills entry 0 instead of growing
    // the table.
    if (!Vacia()) table.redimPreserve(++entry);
    table.at(0, entry) = clave;
    table.at(1, entry) = codigo;
}

bool ListaErrores::Vacia() const { return vErrores_.array().at(0, 0).isEmpty(); }

void ListaErrores::Mostrar() const {
    frmKRListaErrores window(QApplication::activeWindow());
    window.vErrores = vErrores_;
    window.exec();
}

bool ListaErrores::GuardarSinRepetir(Entrada repetido, const std::function<void()>& guardar) {
    if (GeneralKR::SinRepetir(guardar)) return true;
    ListaErrores errores;
    errores.Anadir(repetido);
    errores.Mostrar();
    return false;
}
