// The declarants store: load, save, import, delete, NIF lookup, list and count of the rows of
// T01_DECLARANTES in the user-data file.
#pragma once

#include "Service.h"

class cKRDeclarante : public Service<cKRDeclarante> {
public:
    static constexpr const char* kClassName = "cKRDeclarante";
    static const dispatch::MemberTable& members();

    dispatch::Variant CargarDeclarante(const dispatch::Args& args);
    dispatch::Variant GuardarDeclarante(const dispatch::Args& args);
    dispatch::Variant ImportarDte(const dispatch::Args& args);
    dispatch::Variant EliminarDeclarante(const dispatch::Args& args);
    dispatch::Variant NifRepetido(const dispatch::Args& args);
    dispatch::Variant ObtenerDeclarantes(const dispatch::Args& args);
    dispatch::Variant NumeroDeclarantes(const dispatch::Args& args);
};

// The recent-declarant list of the main window: declarants newest first.
class cKRGeneral : public Service<cKRGeneral> {
public:
    static constexpr const char* kClassName = "cKRGeneral";
    static const dispatch::MemberTable& members();

    dispatch::Variant ExisteDec(const dispatch::Args& args);
};
