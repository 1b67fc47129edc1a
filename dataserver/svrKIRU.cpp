// The classes the data server library creates by name ("svrKIRU." + class name).
#include "cKRAnexos.h"
#include "cKRDatosGeneral.h"
#include "cKRDeclaraciones.h"
#include "cKRDeclarante.h"
#include "cKREstablecimientos.h"
#include "cKRTraspaso.h"
#include "dispatch/Library.h"

// Each entry pairs a class name with a lambda that allocates a new object on every call, so no two
// creations share an instance; a name missing from this list cannot be created from this library,
// whatever headers it includes.
DISPATCH_LIBRARY_CLASSES({"cKRDatosGeneral", []() -> dispatch::Object* { return new cKRDatosGeneral; }},
                         {"cKRTraspaso", []() -> dispatch::Object* { return new cKRTraspaso; }},
                         {"cKRDeclarante", []() -> dispatch::Object* { return new cKRDeclarante; }},
                         {"cKRGeneral", []() -> dispatch::Object* { return new cKRGeneral; }},
                         {"cKREstablecimientos", []() -> dispatch::Object* { return new cKREstablecimientos; }},
                         {"cKRDeclaraciones", []() -> dispatch::Object* { return new cKRDeclaraciones; }},
                         {"cKRAnexos", []() -> dispatch::Object* { return new cKRAnexos; }})
