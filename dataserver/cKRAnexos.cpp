#include "cKRAnexos.h"

#include <optional>

#include "KRStore.h"
#include "cKRT02.h"
#include "cKRT03.h"
#include "cKRT04.h"

using dispatch::Args;
using dispatch::Variant;

namespace {

cKRT04 linesOf(const Variant& declaration) {
    cKRT04 lines;
    lines.datT04_CSDC = declaration.toLong();
    return lines;
}

}  // namespace

const dispatch::MemberTable& cKRAnexos::members() {
    using C = cKRAnexos;
    static const dispatch::MemberTable table{
        {"mdbmod", mdbmodBinding()},
        {"mdblec", mdblecBinding()},
        {"CargarAnexos", dispatch::method(&C::CargarAnexos)},
        {"ActualizarTiposAnexos", dispatch::method(&C::ActualizarTiposAnexos)},
        {"GuardarAnexos", dispatch::method(&C::GuardarAnexos)},
        {"cargarEstablecimientos", dispatch::method(&C::cargarEstablecimientos)},
    };
    return table;
}

Variant cKRAnexos::CargarAnexos(const Args& args) {
    args.expect(1);
    cKRT04 lines = linesOf(args[0]);
    return KRStore::onUserData("cKRAnexos.CargarAnexos ", [&] { return lines.CargarAnexos(); });
}

// False, and nothing written, when the declaration is no longer in the file.
Variant cKRAnexos::ActualizarTiposAnexos(const Args& args) {
    args.expect(2);
    cKRT04 lines = linesOf(args[1]);
    return KRStore::onUserData([&] {
        return KRStore::inOneTransaction([&] {
            if (!KRStore::hasDeclaration(lines.datT04_CSDC)) return false;
            lines.ActualizarTiposAnexos(args[0]);
            return true;
        });
    });
}

// The merge of the lines and the recomputation of the declaration take effect together: a merge
// that fails gives False and a recomputation that fails raises, and either leaves the lines,
// sums, total and rates as they were. A declaration that another copy of the program deleted,
// or a new line's establishment that it deleted, fails the merge.
Variant cKRAnexos::GuardarAnexos(const Args& args) {
    args.expect(3);
    cKRT04 lines = linesOf(args[2]);
    cKRT03 declaration;
    declaration.datT03_CSDC = lines.datT04_CSDC;
    return KRStore::onUserData([&] {
        std::optional<storage::Transaction> transaction;
        try {
            transaction.emplace(KRGeneral::conexion().current());
        } catch (const dispatch::ComError&) {
            return false;  // the merge could not even start: reported like a failed merge
        }
        if (!lines.GuardarAnexos(args[0])) return false;  // rolled back
        declaration.GuardarDeclaracion(args[1]);
        transaction->commit();
        return true;
    });
}

Variant cKRAnexos::cargarEstablecimientos(const Args& args) {
    args.expect(1);
    const int32_t declaration = args[0].toLong();
    return KRStore::onUserData("cKRAnexos.CargarEstablecimientos ",
                               [&] { return cKRT02().cargarEstablecimientos(declaration); });
}
