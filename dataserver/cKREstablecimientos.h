// The establishments store: the retail outlets of the declarants (T02_ESTABLECIMIENTOS), with the
// checks the program makes before it saves or deletes one.
#pragma once

#include "Service.h"

class cKREstablecimientos : public Service<cKREstablecimientos> {
public:
    static constexpr const char* kClassName = "cKREstablecimientos";
    static const dispatch::MemberTable& members();

    dispatch::Variant CIMRepetido(const dispatch::Args& args);
    dispatch::Variant GuardaEstablecimiento(const dispatch::Args& args);
    dispatch::Variant CargarEstablecimiento(const dispatch::Args& args);
    dispatch::Variant TieneAnexos(const dispatch::Args& args);
    dispatch::Variant EliminarEstablecimiento(const dispatch::Args& args);
    dispatch::Variant ObtenerEstablecimientos(const dispatch::Args& args);
    dispatch::Variant EstablecimientosSinAnexos(const dispatch::Args& args);
};
