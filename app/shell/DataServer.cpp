/*
 * Creates a svrKIRU object from the class name. For Archivo::Usuario it hands over strMdbMod as
 * "mdbmod"; for any other archivo it hands over strMdbLec as "mdblec".
 */
#include "DataServer.h"

#include "Conversions.h"
#include "GeneralKR.h"
#include "dispatch/CreateObject.h"

namespace GeneralKR {

dispatch::ObjectPtr Servidor(const char* className, Archivo archivo) {
    auto object = dispatch::CreateObject(std::string("svrKIRU.") + className);
    if (archivo == Archivo::Usuario)
        object->put("mdbmod", toVariant(strMdbMod));
    else
        object->put("mdblec", toVariant(strMdbLec));
    return object;
}

}  // namespace GeneralKR
