// The current declarant of the whole program: one shared instance, GeneralKR::objDeclarante().
// It holds the record's fields, loads and stores them through the data server, answers the two
// questions asked before a declarant is deleted, and validates the record before it is saved.
#pragma once

#include <QString>
#include <cstdint>

#include "dispatch/Variant.h"

namespace declarante {
// Modo: how InicializaDatos sets the record up and how GuardarDeclarante stores it.
inline constexpr int32_t Existente = 0;  // load by key, store as an update
inline constexpr int32_t Nuevo = 2;      // blank record, store as an insert
// Procedencia: the window the declarant editor returns to.
inline constexpr int32_t DesdeMenu = 0;
inline constexpr int32_t DesdeDeclaraciones = 3;
// The taxpayer-number check of the maker's library, held in objMiscelaneos while it runs.
bool NifValido(const QString& nif);
// The postal code belongs to the province: its first two digits are the province code.
bool CpDeLaProvincia(int32_t cp, int32_t provincia);
}  // namespace declarante

class cKRDeclarante {
public:
    bool Modificado = false;
    int32_t Modo = 0;
    int32_t CSDE = 0;
    QString NIF;
    QString Nombre;
    QString Siglas;
    QString Domicilio;
    int32_t Numero = 0;
    QString Letra;
    QString Mano;
    QString Escal;
    QString Piso;
    int16_t Provin = 0;
    int32_t CPost = 0;
    int16_t CMuni = 0;
    QString Munici;
    int32_t TelNum = 0;
    int16_t Telepre = 0;
    int32_t Procedencia = 0;
    // The declarant buffer as last loaded or saved (Empty for a record not yet stored): a save
    // sends it, so that the data server refuses to overwrite what another copy of the program
    // changed in between.
    dispatch::Variant Cargado;

    // Sets the record up according to Modo: reload the stored record (0), a blank record (2).
    // False only when Modo 0 finds no stored declarant CSDE (CargarDeclarante).
    bool InicializaDatos();
    // Makes the stored declarant `csde` the current one (Modo 0, loaded). One that another copy of
    // the program deleted is told in the program's message box titled `titulo`, and the record is
    // a blank new one again: false.
    bool AbrirExistente(int32_t csde, const QString& titulo);
    // Loads the stored declarant `csde` into the fields (CSDE and Modificado are not touched).
    // False, and the fields blank, when no declarant has the key (another copy of the program
    // deleted it).
    bool CargarDeclarante(int32_t csde);
    // Stores the record (an insert when Modo is 2) and returns its key; CSDE is not changed. An
    // update of a record another copy of the program deleted or changed since it was loaded
    // raises RegistroBorrado or RegistroCambiado and stores nothing.
    int32_t GuardarDeclarante();
    // Stores the record ValidarDatos let through (GuardarDeclarante) and makes its key CSDE: true.
    // False, and nothing stored, when another copy of the program stored a declarant with this
    // NIF after ValidarDatos asked: the validation-error list then shows rule 2's error.
    bool GuardarValidado();
    // The key of the stored declarant holding `strNif`, 0 when there is none.
    int32_t NifRepetido(const QString& strNif);
    // Checks the ten rules; on errors shows the validation-error list and answers false.
    bool ValidarDatos();
    // Deletes the stored declarant CSDE (its row only). Callers ask TieneDeclaraciones and
    // TieneEstablecimientos first; false, and nothing deleted, when it has a declaration or an
    // establishment all the same (another copy of the program saved one since).
    bool EliminarDeclarante();
    bool TieneDeclaraciones();
    bool TieneEstablecimientos();

private:
    // Cargado when it is the record `csde`, else Empty.
    dispatch::Variant CargadoDe(int32_t csde) const;
};

namespace GeneralKR {
// The one current declarant, created on first use; its fields are bound to the declarant
// editor's text boxes (screen 0 of the form-to-object binder).
cKRDeclarante& objDeclarante();
}  // namespace GeneralKR
