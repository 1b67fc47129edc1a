// The validation-error list a record's validation builds: entries of (order key, error code),
// kept as the two-row table vErrores that the validation-error window shows.
#pragma once

#include <cstdint>

#include "dispatch/Variant.h"

class ListaErrores {
public:
    // Appends one error: the first goes into the table's first entry, every later one grows the
    // table by one entry at its end.
    void Anadir(int16_t clave, int16_t codigo);
    // True when no error was added (the first entry is still empty).
    bool Vacia() const;
    // The table: row 0 the order keys, row 1 the codes, one column per entry.
    const dispatch::Variant& vErrores() const { return vErrores_; }
    // Shows the errors in the validation-error window, modally.
    void Mostrar() const;

private:
    dispatch::Variant vErrores_ = dispatch::VariantArray(0, 1, 0, 0);
};
