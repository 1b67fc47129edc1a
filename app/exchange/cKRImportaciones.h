// The import's shared object: the parsed record of the line being stored (the 18 x 2 array of
// ImportacionKR::DesglosarRegistro), and after a run the summary of its counters.
#pragma once

#include <cstdint>

#include "dispatch/Variant.h"

class cKRImportaciones {
public:
    dispatch::Variant vBufferImportados;

    // Stores vBufferImportados through the data server: a new declarant when `clave` is 0,
    // otherwise the declarant with that key is replaced (the key goes into row 0 first).
    void ImportarDeclarante(int32_t clave = 0);
};

namespace GeneralKR {
cKRImportaciones& objImportaciones();
}  // namespace GeneralKR
