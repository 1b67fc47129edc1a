// Row image and statements of the establishments table (T02_ESTABLECIMIENTOS), run on the
// connection's current file, which the calling service member has opened. It also runs the join
// of annex lines with their establishments for the annex pages.
#pragma once

#include <cstdint>
#include <string>

#include "Storage.h"

class cKRT02 {
public:
    std::string datT02_DOMICI;
    // The two keys are set and read as decimal texts and kept as numbers: setting an empty text
    // or one that is no number raises 13.
    std::string datT02_CSDE() const { return std::to_string(csde_); }
    void datT02_CSDE(const dispatch::Variant& text) { csde_ = decimal(text); }
    std::string datT02_CSES() const { return std::to_string(cses_); }
    void datT02_CSES(const dispatch::Variant& text) { cses_ = decimal(text); }
    std::string datT02_CIM;
    uint8_t datT02_CODPRO = 0;  // the column T02_PROVIN
    uint8_t datT02_CODMUN = 0;
    std::string datT02_NOMMUN;

    // The declarant's establishments by CIM, as a table buffer (Null when none).
    dispatch::Variant ObtenerEstablecimientos();
    // Deletes the row with the image's key.
    bool EliminarEstablecimiento();
    // True when an establishment of any declarant has the image's CIM.
    bool CIMRepetido();
    // True when the row of the image's key is stored with another CIM than the image's and another
    // establishment, of any declarant, has the image's CIM: the update would repeat a code.
    bool CIMCambiadoRepetido();
    // Inserts a row with the six non-key columns and gives its new key; 0, and nothing
    // inserted, when the image's declarant is no longer in the file.
    int32_t Insertar();
    // The highest key of the table.
    int32_t getMaxEstablecimiento();
    // Loads the row with the image's key, by column position; false (and the image unchanged)
    // when there is none. A Null column raises 94.
    bool Seleccionar();
    // Sets the six non-key columns of the row with the image's key.
    bool Modificar();
    // True when the image's declarant is in the file.
    bool TieneDeclarante();
    // True when the image's declarant has at least one establishment.
    bool TieneEstablecimientos();
    // The annex print table of a declaration: each of its lines whose establishment still
    // exists, with that establishment's CIM, address, province and municipality name, without
    // repeated rows, by CIM and product (Null when none).
    dispatch::Variant cargarEstablecimientos(int32_t lngNumCSDC);
    // The six non-key columns in the table's column order (declarant first).
    storage::Params nonKeyValues() const;

private:
    static int32_t decimal(const dispatch::Variant& text);

    int32_t csde_ = 0;
    int32_t cses_ = 0;
};
