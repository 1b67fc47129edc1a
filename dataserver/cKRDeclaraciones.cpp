/*
 * Exposes the declaration members by name. Each named member other than the mdbmod and mdblec
 * bindings first checks its argument count. It then builds a cKRT03, cKRT04 or cKRT02 row image
 * from the arguments and runs one of that image's statements inside KRStore::onUserData, most of
 * them with a context string that errors carry. The askAbout helper serves the members that only
 * ask a question about a declarant key, and the delete that touches two tables runs inside
 * KRStore::inOneTransaction.
 */
#include "cKRDeclaraciones.h"

#include "KRStore.h"
#include "cKRT02.h"
#include "cKRT03.h"
#include "cKRT04.h"
#include "contract/BufferSlots.h"

using dispatch::Args;
using dispatch::Variant;
using dispatch::VariantArray;

namespace {

// A row image of the declarant with the given key.
cKRT03 ofDeclarant(const Variant& key) {
    // The image carries only the declarant key; every other column keeps its default.
    cKRT03 row;
    row.datT03_CSDE = key.toLong();
    return row;
}

// One question about a declarant's declarations, asked with the member's error context.
template <class Answer>
Variant askAbout(const Variant& declarant, const char* context, Answer (cKRT03::*question)()) {
    // `question` is a pointer to a cKRT03 member function with no arguments, called on a fresh
    // image keyed by the declarant.
    cKRT03 row = ofDeclarant(declarant);
    return KRStore::onUserData(context, [&] { return (row.*question)(); });
}

}  // namespace

const dispatch::MemberTable& cKRDeclaraciones::members() {
    using C = cKRDeclaraciones;
    // Built once, on the first call, as a function-local static, and shared by every later call.
    static const dispatch::MemberTable table{
        {"mdbmod", mdbmodBinding()},
        {"mdblec", mdblecBinding()},
        {"CargarDeclaracion", dispatch::method(&C::CargarDeclaracion)},
        {"NumeroDeclaraciones", dispatch::method(&C::NumeroDeclaraciones)},
        {"EliminarDeclaraciones", dispatch::method(&C::EliminarDeclaraciones)},
        {"TieneDeclaraciones", dispatch::method(&C::TieneDeclaraciones)},
        {"TieneEstablecimientos", dispatch::method(&C::TieneEstablecimientos)},
        {"ObtenerDeclaraciones", dispatch::method(&C::ObtenerDeclaraciones)},
        {"GuardarDeclaraciones", dispatch::method(&C::GuardarDeclaraciones)},
        {"DecDuplicadas", dispatch::method(&C::DecDuplicadas)},
    };
    return table;
}

Variant cKRDeclaraciones::CargarDeclaracion(const Args& args) {
    args.expect(1);
    cKRT03 row;
    // Keyed by the declaration key CSDC, not by the declarant key CSDE that the other members use.
    row.datT03_CSDC = args[0].toLong();
    return KRStore::onUserData([&] { return row.Seleccionar(); });
}

Variant cKRDeclaraciones::NumeroDeclaraciones(const Args& args) {
    args.expect(1);
    return askAbout(args[0], "cKRDeclaraciones.NumeroDeclaraciones ", &cKRT03::NumeroDeclaraciones);
}

// The annex lines and the declaration row go together or not at all.
Variant cKRDeclaraciones::EliminarDeclaraciones(const Args& args) {
    args.expect(1);
    cKRT04 lines;
    cKRT03 declaration;
    // Both images get the same declaration key, so the annex lines and the declaration row removed
    // belong to one declaration.
    lines.datT04_CSDC = declaration.datT03_CSDC = args[0].toLong();
    return KRStore::onUserData("cKRDeclaraciones.EliminarDeclaraciones", [&] {
        KRStore::inOneTransaction([&] {
            // The declaration row is deleted only when BorrarAnexos returns true; the member
            // answers True once the transaction returns, whether or not that delete ran.
            if (lines.BorrarAnexos()) declaration.BorrarDeclaraciones();
        });
        return true;
    });
}

Variant cKRDeclaraciones::TieneDeclaraciones(const Args& args) {
    args.expect(1);
    return askAbout(args[0], "cKRDeclaraciones.TieneDeclaraciones ", &cKRT03::TieneDeclaraciones);
}

Variant cKRDeclaraciones::TieneEstablecimientos(const Args& args) {
    args.expect(1);
    cKRT02 row;
    row.datT02_CSDE(args[0].toLong());
    return KRStore::onUserData("cKRDeclaraciones.TieneEstablecimientos ",
                               [&] { return row.TieneEstablecimientos(); });
}

Variant cKRDeclaraciones::ObtenerDeclaraciones(const Args& args) {
    args.expect(0, 1);  // a declarant left out counts as 0, which no declarant has
    return askAbout(args.optional(0), "cKRDeclaraciones.ObtenerDeclaraciones ",
                    &cKRT03::ObtenerDeclaraciones);
}

// Inserts a declaration and gives its key: 0 when its declarant is no longer in the file, and
// KRRechazo::YaGuardado raised (nothing written) when the declarant already has one of that year
// and quarter.
Variant cKRDeclaraciones::GuardarDeclaraciones(const Args& args) {
    args.expect(1);
    return dispatch::withErrorContext("cKRDeclaraciones.GuardarDeclaraciones", [&] {
        namespace N = KRBuffer::NuevaDeclaracion;
        // The slot conversions below run inside the error context, so a slot value that fails to
        // convert raises with this member's name.
        const VariantArray& buffer = args[0].array();
        cKRT03 row = ofDeclarant(buffer.at(N::CSDE));
        row.datT03_EJERCI = buffer.at(N::Ejercicio).toLong();
        row.datT03_PERIOD = buffer.at(N::Periodo).toByte();
        // Rates are copied by position: product p is read from buffer slot PrimerTipo + p into the
        // member that kTipim[p] points at, so product 2 reads slot PrimerTipo + 2.
        for (size_t product = 0; product < cKRT03::kTipim.size(); ++product)
            row.*cKRT03::kTipim[product] = buffer.at(N::PrimerTipo + static_cast<int32_t>(product)).toDouble();
        return KRStore::onUserData([&] { return row.Insertar(); });
    });
}

Variant cKRDeclaraciones::DecDuplicadas(const Args& args) {
    args.expect(3);
    cKRT03 row = ofDeclarant(args[0]);
    row.datT03_EJERCI = args[1].toInteger();
    const int16_t quarter = args[2].toInteger();
    return dispatch::withErrorContext("cKRDeclaraciones.DecDuplicadas", [&] {
        // The quarter is converted to a byte inside the error context, so a failure of that
        // conversion carries this member's name, while the year's conversion above does not.
        row.datT03_PERIOD = Variant(quarter).toByte();
        return KRStore::onUserData([&] { return row.DecDuplicadas(); });
    });
}
