// The program's common module: the globals every window shares. Its procedures are declared in
// the headers of their own concern (start-up, form helpers, errors and messages, ...).
//
// Shared business objects (objDeclarante, objFecha, ...) are each one instance, created on first
// use and kept until the program ends: each class's header declares its accessor in this
// namespace, such as `cKRFecha& GeneralKR::objFecha();`.
#pragma once

#include <QString>
#include <cstdint>
#include <utility>

#include "dispatch/CreateObject.h"
#include "dispatch/Object.h"

namespace GeneralKR {

// Language offset added to every string-table id: 0 Spanish, 1000 Basque.
inline int16_t intIdioma = 0;
// Data folder (ending in "/") and the paths of the user-data and reference-data files.
inline QString strRutaBD;
inline QString strMdbMod;
inline QString strMdbLec;
// The first and last year, and their first and last quarter, accepted for declarations.
inline int16_t intEjeMin = 0;
inline int16_t intPerMin = 0;
inline int16_t intEjeMax = 0;
inline int16_t intPerMax = 0;
// The button pressed in the program's own message box: 1 accept, 2 cancel.
inline int16_t intRespuesta = 0;
// The running version ("major.minor.revision") and the product version (four numbers).
inline QString strVersion;
inline QString strVersionProducto;
// The maker's shared library object while an operation uses it.
inline dispatch::ObjectPtr objMiscelaneos;

// Runs `body` with the maker's library object (SvrVenkaLib.cMiscelaneos), held in objMiscelaneos
// while it runs and released afterwards, also when an error leaves `body`. Gives what `body`
// gives.
template <class F>
decltype(auto) ConMiscelaneos(F&& body) {
    struct Soltar {
        ~Soltar() { objMiscelaneos.reset(); }
    } soltar;
    objMiscelaneos = dispatch::CreateObject("SvrVenkaLib.cMiscelaneos");
    return std::forward<F>(body)(*objMiscelaneos);
}

}  // namespace GeneralKR
