// The classes the maker's library creates by name ("SvrVenkaLib." + class name).
#include "cMiscelaneos.h"
#include "cSaveAsRestore.h"
#include "dispatch/Library.h"

DISPATCH_LIBRARY_CLASSES({"cSaveAsRestore", []() -> dispatch::Object* { return new cSaveAsRestore; }},
                         {"cMiscelaneos", []() -> dispatch::Object* { return new cMiscelaneos; }})
