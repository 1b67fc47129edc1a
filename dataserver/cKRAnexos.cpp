#include "cKRAnexos.h"

#include <optional>

#include "KRStore.h"
#include "cKRT02.h"
#include "cKRT03.h"
#include "cKRT04.h"
#include "contract/Rechazos.h"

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
//
// Optional arguments let a window save without undoing another copy's work: the fourth, by
// reference, the lines the window loaded (Null: none), refuses the merge unless the stored lines
// are still those, and after a save holds the stored lines as this save left them, for the next
// save to be compared with; the fifth receives why a False answer was given (KRRechazo::Anexos);
// the sixth, the declaration the window loaded the lines for (KRBuffer::AnexoDeLaDeclaracion),
// refuses the merge unless the declaration is still that declarant's of that year and quarter,
// and a new line's establishment one of that declarant's.
Variant cKRAnexos::GuardarAnexos(const Args& args) {
    args.expect(3, 6);
    cKRT04 lines = linesOf(args[2]);
    cKRT03 declaration;
    declaration.datT03_CSDC = lines.datT04_CSDC;
    const Variant sinComparar;
    const Variant& cargadas = args.size() > 3 ? args[3] : sinComparar;
    const Variant& declaracion = args.size() > 5 ? args[5] : sinComparar;
    const int32_t cause = KRStore::onUserData([&] {
        std::optional<storage::Transaction> transaction;
        try {
            transaction.emplace(KRGeneral::conexion().current());
        } catch (const dispatch::ComError& error) {
            return KRStore::causaDeUnGuardadoFallido(error);  // the merge could not even start
        }
        Variant stored;  // the lines as the merge left them, when the loaded ones were sent
        const int32_t merged = lines.Fusionar(args[0], cargadas, declaracion, cargadas.isEmpty() ? nullptr : &stored);
        if (merged != KRRechazo::Anexos::Guardado) return merged;  // rolled back
        declaration.GuardarDeclaracion(args[1]);
        try {
            transaction->commit();
        } catch (const dispatch::ComError& error) {  // rolled back
            const int32_t cause = KRStore::causaDeUnGuardadoFallido(error);
            if (cause != KRRechazo::Anexos::OtraCopiaOcupada) throw;
            return cause;
        }
        if (!cargadas.isEmpty()) args[3] = std::move(stored);
        return KRRechazo::Anexos::Guardado;
    });
    if (args.size() > 4) args[4] = cause;
    return cause == KRRechazo::Anexos::Guardado;
}

Variant cKRAnexos::cargarEstablecimientos(const Args& args) {
    args.expect(1);
    const int32_t declaration = args[0].toLong();
    return KRStore::onUserData("cKRAnexos.CargarEstablecimientos ",
                               [&] { return cKRT02().cargarEstablecimientos(declaration); });
}
