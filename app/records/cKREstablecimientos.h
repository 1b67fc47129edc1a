// The establishment being edited and the open declarant's establishments: one shared instance,
// GeneralKR::objEstablecimientos(). The establishment editor, the establishment list and the
// annex window hand the record to one another through it. It validates an establishment (with
// the check of the retailer code, the CIM) and makes every data server call on establishments.
#pragma once

#include <QString>
#include <cstdint>

#include "dispatch/Variant.h"

namespace establecimiento {
// Modo: how InicializarDatos sets the record up and how GuardaEstablecimiento stores it.
inline constexpr int32_t Existente = 0;  // load by key, store as an update
inline constexpr int32_t Nuevo = 2;      // blank record, store as an insert
// Procedencia: the window the establishment editor returns to.
inline constexpr int32_t DesdeAnexos = 4;
inline constexpr int32_t DesdeLista = 6;
}  // namespace establecimiento

class cKREstablecimientos {
public:
    bool Modificado = false;
    int32_t Modo = 0;
    int32_t CSDE = 0;
    QString CIM;
    QString Domicilio;
    int16_t Provin = 0;
    int16_t CMuni = 0;
    QString Munici;
    int32_t Procedencia = 0;
    int32_t SelCSES = 0;
    int32_t CSES = 0;
    // The open declarant's establishments as a table buffer (columns KRBuffer::Establecimientos),
    // or Null when there are none.
    dispatch::Variant BufferEstablecimientos;

    // Fills BufferEstablecimientos with the current declarant's establishments.
    void RellenarEstablecimientos();
    // Deletes the stored establishment `lngCSES` (its row only) and makes it the current key.
    // Callers ask EstablecimientosSinAnexos first; false, and nothing deleted, when an annex line
    // names it all the same (another copy of the program saved one since).
    bool EliminarEstablecimiento(int32_t lngCSES);
    // Takes the current declarant's key, then loads the stored establishment CSES (Modo 0) or
    // blanks a new one (Modo 2). Either way the record comes out unmodified. False, and the fields
    // blank, when no establishment has the key (another copy of the program deleted it).
    bool InicializarDatos();
    // Gets the record ready for the establishment editor, which returns to `procedencia`: the
    // stored establishment `lngCSES` loaded (Modo 0), or a new one blanked when `lngCSES` is 0
    // (Modo 2). A record that cannot be loaded raises its error before any window changes; one
    // that another copy of the program deleted leaves a blank new record: false, and the caller
    // opens no editor.
    bool PrepararEdicion(int32_t procedencia, int32_t lngCSES);
    // Runs the six checks; on errors shows the validation-error list and answers false.
    bool ValidarDatos();
    // Stores the record (an insert when Modo is 2, which gives CSES its new key). An update of a
    // record another copy of the program deleted or changed since it was loaded raises
    // RegistroBorrado or RegistroCambiado and stores nothing.
    void GuardaEstablecimiento();
    // Stores the record ValidarDatos let through (GuardaEstablecimiento): true. False, and nothing
    // stored, when another copy of the program stored an establishment with this CIM after
    // ValidarDatos asked: the validation-error list then shows the repeated CIM's error.
    bool GuardarValidado();
    // True when no annex line of any declaration names the establishment `lngNumCSES`.
    bool EstablecimientosSinAnexos(int32_t lngNumCSES);

private:
    // The CIM as it was loaded or last stored: a stored record is checked for a repeated code
    // only when its code changed.
    QString CIMGuardado;
    // The establishment buffer as last loaded or stored (Empty for a record not yet stored): an
    // update sends it, so that the data server refuses to overwrite another copy's change.
    dispatch::Variant Cargado;

    bool CIMRepetido();
    bool ComprobarFormatoCIM() const;
    bool CargarEstablecimiento();
};

namespace GeneralKR {
// The one establishment record, created on first use; its fields are bound to the establishment
// editor's text boxes (screen 2 of the form-to-object binder).
cKREstablecimientos& objEstablecimientos();
}  // namespace GeneralKR
