#include "cKREstablecimientos.h"

#include <optional>

#include "KRStore.h"
#include "cKRT02.h"
#include "cKRT04.h"
#include "contract/BufferSlots.h"

using dispatch::Args;
using dispatch::Variant;
using dispatch::VariantArray;

namespace E = KRBuffer::Establecimiento;

const dispatch::MemberTable& cKREstablecimientos::members() {
    using C = cKREstablecimientos;
    static const dispatch::MemberTable table{
        {"mdbmod", mdbmodBinding()},
        {"mdblec", mdblecBinding()},
        {"CIMRepetido", dispatch::method(&C::CIMRepetido)},
        {"GuardaEstablecimiento", dispatch::method(&C::GuardaEstablecimiento)},
        {"CargarEstablecimiento", dispatch::method(&C::CargarEstablecimiento)},
        {"TieneAnexos", dispatch::method(&C::TieneAnexos)},
        {"EliminarEstablecimiento", dispatch::method(&C::EliminarEstablecimiento)},
        {"ObtenerEstablecimientos", dispatch::method(&C::ObtenerEstablecimientos)},
        {"EstablecimientosSinAnexos", dispatch::method(&C::EstablecimientosSinAnexos)},
    };
    return table;
}

Variant cKREstablecimientos::CIMRepetido(const Args& args) {
    args.expect(1);
    cKRT02 row;
    row.datT02_CIM = args[0].toString();
    return KRStore::onUserData("cEstablecimientos.CIMRepetido ", [&] { return row.CIMRepetido(); });
}

namespace {

// The row image of an establishment buffer (its key only when the buffer has one).
cKRT02 rowOf(const VariantArray& buffer) {
    cKRT02 row;
    row.datT02_CSDE(buffer.at(E::CSDE));
    row.datT02_CIM = buffer.at(E::CIM).toString();
    row.datT02_DOMICI = buffer.at(E::Domicilio).toString();
    row.datT02_CODPRO = buffer.at(E::Provincia).toByte();
    row.datT02_CODMUN = buffer.at(E::Municipio).toByte();
    row.datT02_NOMMUN = buffer.at(E::NombreMunicipio).toString();
    if (!KRStore::isNewKey(buffer.at(E::CSES))) row.datT02_CSES(buffer.at(E::CSES));
    return row;
}

}  // namespace

// A new establishment gives its key and a stored one 0. A save whose declarant another copy of
// the program deleted writes nothing and answers False: as a key, the 0 that no row has; after
// an update, a Boolean, which tells it from the 0 of an update done. A second argument, the
// buffer as the window loaded it, makes an update check in the same transaction that the stored
// row is still that one: otherwise it raises KRRechazo::YaNoExiste or CambiadoPorOtraCopia and
// writes nothing. A new establishment's CIM, and an update's when it is not the stored one, is
// looked up among the other establishments in the same transaction: when one has it (another copy
// stored it after the program asked), the save raises KRRechazo::YaGuardado and writes nothing.
Variant cKREstablecimientos::GuardaEstablecimiento(const Args& args) {
    args.expect(1, 2);
    const VariantArray& buffer = args[0].array();
    cKRT02 row = rowOf(buffer);
    const bool isNew = KRStore::isNewKey(buffer.at(E::CSES));
    const Variant loaded = args.optional(1);
    const std::optional<cKRT02> asLoaded =
        loaded.isEmpty() ? std::nullopt : std::optional<cKRT02>(rowOf(loaded.array()));
    return KRStore::onUserData([&]() -> Variant {
        if (isNew) return row.Insertar();
        return KRStore::inOneTransaction([&]() -> Variant {
            if (asLoaded) {
                cKRT02 stored;
                stored.datT02_CSES(row.datT02_CSES());
                KRStore::checkStillAsLoaded(stored, *asLoaded);
            }
            if (!row.TieneDeclarante()) return false;
            KRStore::refuseIfAlreadyStored(row.CIMCambiadoRepetido());
            row.Modificar();
            return int32_t{0};
        });
    });
}

// Fills the buffer with the establishment's row, or, when no row has the key (another copy of the
// program may have deleted it), with the key and empty values: True when the row was found.
Variant cKREstablecimientos::CargarEstablecimiento(const Args& args) {
    args.expect(2);
    cKRT02 row;
    row.datT02_CSES(args[0].toLong());
    const bool found = KRStore::onUserData([&] { return row.Seleccionar(); });
    VariantArray buffer(0, E::Slots - 1);
    buffer.at(E::CSES) = row.datT02_CSES();
    buffer.at(E::CSDE) = row.datT02_CSDE();
    buffer.at(E::CIM) = row.datT02_CIM;
    buffer.at(E::Domicilio) = row.datT02_DOMICI;
    buffer.at(E::Provincia) = row.datT02_CODPRO;
    buffer.at(E::Municipio) = row.datT02_CODMUN;
    buffer.at(E::NombreMunicipio) = row.datT02_NOMMUN;
    args[1] = std::move(buffer);
    return found;
}

Variant cKREstablecimientos::TieneAnexos(const Args& args) {
    args.expect(0);
    return false;
}

// Deletes the establishment's row only, and only when no annex line of any declaration names it,
// asked inside the delete's own transaction (another copy of the program may have saved one
// since the program asked): True when deleted; False, and nothing written, when one does.
Variant cKREstablecimientos::EliminarEstablecimiento(const Args& args) {
    args.expect(1);
    cKRT02 row;
    row.datT02_CSES(args[0].toLong());
    cKRT04 lines;
    lines.datT04_CSES = args[0].toLong();
    return KRStore::onUserData([&] {
        return KRStore::deleteUnlessInUse([&] { return !lines.EstablecimientosSinAnexos(); },
                                          [&] { row.EliminarEstablecimiento(); });
    });
}

Variant cKREstablecimientos::ObtenerEstablecimientos(const Args& args) {
    args.expect(0, 1);
    cKRT02 row;
    row.datT02_CSDE(args.optional(0).toLong());
    return KRStore::onUserData("cEstablecimientos.ObtenerEstablecimientos ",
                               [&] { return row.ObtenerEstablecimientos(); });
}

Variant cKREstablecimientos::EstablecimientosSinAnexos(const Args& args) {
    args.expect(1);
    cKRT04 row;
    row.datT04_CSES = args[0].toLong();
    return KRStore::onUserData("cEstablecimientos.EstablecimientosSinAnexos ",
                               [&] { return row.EstablecimientosSinAnexos(); });
}
