// Row image and statements of the declarants table (T01_DECLARANTES), run on the connection's
// current file, which the calling service member has opened.
#pragma once

#include <cstdint>
#include <string>

#include "Storage.h"

class cKRT01 {
public:
    int32_t datT01_CSDE = 0;
    std::string datT01_NIF;
    std::string datT01_NOMBRE;
    std::string datT01_SIGLAS;
    std::string datT01_VIAPUB;
    int32_t datT01_NUMERO = 0;
    std::string datT01_ESCALE;
    std::string datT01_LETRA;
    std::string datT01_PISO;
    std::string datT01_MANO;
    uint8_t datT01_CODPRO = 0;
    uint8_t datT01_CODMUN = 0;
    int32_t datT01_CODPOS = 0;
    std::string datT01_NOMMUN;
    int16_t datT01_TELEPRE = 0;
    int32_t datT01_TELENUM = 0;

    // The 15 non-key columns in the table's column order, which is that of the declarant
    // buffer's slots from KRBuffer::Declarante::NIF on (slot s at s - NIF).
    storage::Params nonKeyValues() const;

    // Inserts a row with the 15 non-key columns; the file issues the key.
    bool Insertar();
    // Deletes the row with the image's key.
    bool Borrar();
    // Sets every non-key column of the row with the image's key.
    bool Modificar();
    // Loads the row with the image's key, column by column by name; false (and the image
    // unchanged) when there is none. A Null column raises 94.
    bool Seleccionar();
    // Key, NIF, name, municipality name and province of every declarant by NIF, as a table
    // buffer (Null when there is none).
    dispatch::Variant ObtenerDeclarantes();
    // The key of a declarant whose NIF is `strNif` (0 when none, or when the NIF is empty). The
    // row image's NIF becomes `strNif`.
    int32_t ExisteNif(const std::string& strNif);
    // The highest key of the table.
    static int32_t maxCSDE();
};
