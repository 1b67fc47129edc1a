// The export's shared object: the keys of the declarants chosen for the export, handed from the
// chooser to the file window, and the buffer of the declarant being written.
#pragma once

#include <QString>
#include <cstdint>

#include "dispatch/Variant.h"

class cKRExportaciones {
public:
    // The declarant buffer (slots 0 to 15) of the declarant being written.
    dispatch::Variant vBufferDeclarante;
    // The chosen keys, a one-dimensional array from 0 in the order of the chosen list.
    dispatch::Variant vBufferDtes;

    // Loads the declarant `csde` into vBufferDeclarante through the data server; false, and a
    // blank declarant loaded, when no declarant has the key (another copy of the program deleted
    // it).
    bool DeclaranteAExportar(int32_t csde);
};

namespace GeneralKR {
cKRExportaciones& objExportaciones();
}  // namespace GeneralKR
