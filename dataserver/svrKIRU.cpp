// The classes the data server library creates by name ("svrKIRU." + class name).
#include "cKRDatosGeneral.h"
#include "cKRTraspaso.h"
#include "dispatch/Library.h"

DISPATCH_LIBRARY_CLASSES({"cKRDatosGeneral", []() -> dispatch::Object* { return new cKRDatosGeneral; }},
                         {"cKRTraspaso", []() -> dispatch::Object* { return new cKRTraspaso; }})
