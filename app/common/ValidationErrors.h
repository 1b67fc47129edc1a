// The validation-error list a record's validation builds: entries of (order key, error code),
// kept as the two-row table vErrores that the validation-error window shows.
#pragma once

#include <cstdint>
#include <functional>

#include "dispatch/Variant.h"

class ListaErrores {
public:
    // One error: its order key and its code.
    struct Entrada {
        int16_t clave;
        int16_t codigo;
    };

    // Appends one error: the first goes into the table's first entry, every later one grows the
    // table by one entry at its end.
    void Anadir(int16_t clave, int16_t codigo);
    void Anadir(Entrada error) { Anadir(error.clave, error.codigo); }
    // True when no error was added (the first entry is still empty).
    bool Vacia() const;
    // The table: row 0 the order keys, row 1 the codes, one column per entry.
    const dispatch::Variant& vErrores() const { return vErrores_; }
    // Shows the errors in the validation-error window, modally.
    void Mostrar() const;

    // Runs `guardar`, the save of a record its validation let through, and answers true. When the
    // data server refuses the insert because another copy of the program stored a record with the
    // same key values after the validation asked (GeneralKR::SinRepetir), nothing was written: the
    // validation-error window shows `repetido`, the error the validation gives for that record
    // when it was stored before, and the answer is false.
    static bool GuardarSinRepetir(Entrada repetido, const std::function<void()>& guardar);

private:
    dispatch::Variant vErrores_ = dispatch::VariantArray(0, 1, 0, 0);
};
