// The annexes store: the annex lines of each declaration (T04_ANEXOS), the save that merges the
// program's whole annex table and recomputes the declaration's sums, total and rates, and the
// annex print table.
#pragma once

#include "Service.h"

class cKRAnexos : public Service<cKRAnexos> {
public:
    static constexpr const char* kClassName = "cKRAnexos";
    static const dispatch::MemberTable& members();

    dispatch::Variant CargarAnexos(const dispatch::Args& args);
    dispatch::Variant ActualizarTiposAnexos(const dispatch::Args& args);
    dispatch::Variant GuardarAnexos(const dispatch::Args& args);
    dispatch::Variant cargarEstablecimientos(const dispatch::Args& args);
};
