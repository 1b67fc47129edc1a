// The declarations store: the quarterly declarations of each declarant (T03_DECLARACIONES), and
// the questions the program asks before it deletes a declarant.
#pragma once

#include "Service.h"

class cKRDeclaraciones : public Service<cKRDeclaraciones> {
public:
    static constexpr const char* kClassName = "cKRDeclaraciones";
    static const dispatch::MemberTable& members();

    dispatch::Variant CargarDeclaracion(const dispatch::Args& args);
    dispatch::Variant NumeroDeclaraciones(const dispatch::Args& args);
    dispatch::Variant EliminarDeclaraciones(const dispatch::Args& args);
    dispatch::Variant TieneDeclaraciones(const dispatch::Args& args);
    dispatch::Variant TieneEstablecimientos(const dispatch::Args& args);
    dispatch::Variant ObtenerDeclaraciones(const dispatch::Args& args);
    dispatch::Variant GuardarDeclaraciones(const dispatch::Args& args);
    dispatch::Variant DecDuplicadas(const dispatch::Args& args);
};
