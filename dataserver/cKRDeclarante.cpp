#include "cKRDeclarante.h"

#include <functional>

#include "KRStore.h"
#include "cKRT01.h"
#include "cKRT02.h"
#include "cKRT03.h"
#include "contract/BufferSlots.h"

using dispatch::Args;
using dispatch::Variant;
using dispatch::VariantArray;

namespace {

namespace D = KRBuffer::Declarante;

using Slot = std::function<const Variant&(int32_t)>;

// The non-key slots of a declarant buffer into the row image, converted to their columns'
// types; a value that does not convert raises before any statement runs.
void copySlots(const Slot& slot, cKRT01& row) {
    row.datT01_NIF = slot(D::NIF).toString();
    row.datT01_NOMBRE = slot(D::Nombre).toString();
    row.datT01_SIGLAS = slot(D::Siglas).toString();
    row.datT01_VIAPUB = slot(D::ViaPublica).toString();
    row.datT01_NUMERO = slot(D::Numero).toLong();
    row.datT01_LETRA = slot(D::Letra).toString();
    row.datT01_ESCALE = slot(D::Escalera).toString();
    row.datT01_PISO = slot(D::Piso).toString();
    row.datT01_MANO = slot(D::Mano).toString();
    row.datT01_CODPRO = slot(D::Provincia).toByte();
    row.datT01_CODPOS = slot(D::CodigoPostal).toLong();
    row.datT01_CODMUN = slot(D::Municipio).toByte();
    row.datT01_NOMMUN = slot(D::NombreMunicipio).toString();
    row.datT01_TELEPRE = slot(D::TelefonoPrefijo).toInteger();
    row.datT01_TELENUM = slot(D::TelefonoNumero).toLong();
}

// Saves a declarant buffer read through `slot`: an empty key inserts a new row and gives its
// key (unless a stored declarant has its NIF: then it raises KRRechazo::YaGuardado and writes
// nothing), any other key updates that row (if there is one) and gives the key back. With `loaded`,
// the record as the window loaded it, an update first checks, in its own transaction, that the
// stored row is still that record: otherwise it raises KRRechazo::YaNoExiste or
// CambiadoPorOtraCopia and writes nothing.
int32_t save(const Slot& slot, const Slot* loaded = nullptr) {
    cKRT01 row;
    copySlots(slot, row);
    const bool isNew = KRStore::isNewKey(slot(D::CSDE));
    if (!isNew) row.datT01_CSDE = slot(D::CSDE).toLong();
    cKRT01 asLoaded;
    if (loaded) copySlots(*loaded, asLoaded);
    return KRStore::onUserData([&] {
        if (isNew)
            return KRStore::insertReadingNewKey([&] { row.Insertar(); }, cKRT01::maxCSDE,
                                                [&] { return cKRT01().ExisteNif(row.datT01_NIF) > 0; });
        if (!loaded) {
            row.Modificar();
            return row.datT01_CSDE;
        }
        return KRStore::inOneTransaction([&] {
            cKRT01 stored;
            stored.datT01_CSDE = row.datT01_CSDE;
            KRStore::checkStillAsLoaded(stored, asLoaded);
            row.Modificar();
            return row.datT01_CSDE;
        });
    });
}

}  // namespace

const dispatch::MemberTable& cKRDeclarante::members() {
    using C = cKRDeclarante;
    static const dispatch::MemberTable table{
        {"mdbmod", mdbmodBinding()},
        {"mdblec", mdblecBinding()},
        {"CargarDeclarante", dispatch::method(&C::CargarDeclarante)},
        {"GuardarDeclarante", dispatch::method(&C::GuardarDeclarante)},
        {"ImportarDte", dispatch::method(&C::ImportarDte)},
        {"EliminarDeclarante", dispatch::method(&C::EliminarDeclarante)},
        {"NifRepetido", dispatch::method(&C::NifRepetido)},
        {"ObtenerDeclarantes", dispatch::method(&C::ObtenerDeclarantes)},
        {"NumeroDeclarantes", dispatch::method(&C::NumeroDeclarantes)},
    };
    return table;
}

// Fills the buffer with the declarant's row, or, when no row has the key (another copy of the
// program may have deleted it), with the key and empty values: True when the row was found.
Variant cKRDeclarante::CargarDeclarante(const Args& args) {
    args.expect(2);
    cKRT01 row;
    row.datT01_CSDE = args[0].toLong();
    const bool found = KRStore::onUserData([&] { return row.Seleccionar(); });
    VariantArray buffer(0, D::Slots - 1);
    buffer.at(D::CSDE) = row.datT01_CSDE;
    const storage::Params values = row.nonKeyValues();
    for (int32_t slot = D::NIF; slot < D::Slots; ++slot)
        buffer.at(slot) = values[static_cast<size_t>(slot - D::NIF)];
    args[1] = std::move(buffer);
    return found;
}

// A second argument, the declarant buffer as the window loaded it, makes the update refuse to
// overwrite another copy's change (see save).
Variant cKRDeclarante::GuardarDeclarante(const Args& args) {
    args.expect(1, 2);
    const VariantArray& buffer = args[0].array();
    if (args.size() < 2 || args[1].isEmpty())
        return save([&](int32_t slot) -> const Variant& { return buffer.at(slot); });
    const VariantArray& loaded = args[1].array();
    const Slot asLoaded = [&](int32_t slot) -> const Variant& { return loaded.at(slot); };
    return save([&](int32_t slot) -> const Variant& { return buffer.at(slot); }, &asLoaded);
}

Variant cKRDeclarante::ImportarDte(const Args& args) {
    args.expect(1);
    const VariantArray& form = args[0].array();
    return save([&](int32_t slot) -> const Variant& { return form.at(slot, 0); });
}

// Deletes the declarant's row only, and only when it has no declaration and no establishment,
// asked inside the delete's own transaction (another copy of the program may have saved one
// since the program asked): True when deleted; False, and nothing written, when it has some.
Variant cKRDeclarante::EliminarDeclarante(const Args& args) {
    args.expect(1);
    cKRT01 row;
    row.datT01_CSDE = args[0].toLong();
    cKRT03 declarations;
    declarations.datT03_CSDE = row.datT01_CSDE;
    cKRT02 establishments;
    establishments.datT02_CSDE(row.datT01_CSDE);
    return KRStore::onUserData("cDeclarante.EliminarDeclarante ", [&] {
        return KRStore::deleteUnlessInUse(
            [&] { return declarations.TieneDeclaraciones() || establishments.TieneEstablecimientos(); },
            [&] { row.Borrar(); });
    });
}

Variant cKRDeclarante::NifRepetido(const Args& args) {
    args.expect(1);
    const std::string nif = args[0].toString();
    return KRStore::onUserData([&] { return cKRT01().ExisteNif(nif); });
}

Variant cKRDeclarante::ObtenerDeclarantes(const Args& args) {
    args.expect(0);
    return KRStore::onUserData("cDeclarante.ObtenerDeclarantes ",
                               [] { return cKRT01().ObtenerDeclarantes(); });
}

Variant cKRDeclarante::NumeroDeclarantes(const Args& args) {
    args.expect(0);
    return KRStore::onUserData("cDeclarante.NumeroDeclarantes ", [] {
        return KRStore::number("SELECT COUNT(*) FROM T01_DECLARANTES");
    });
}

// ---- cKRGeneral ---------------------------------------------------------------------------

const dispatch::MemberTable& cKRGeneral::members() {
    static const dispatch::MemberTable table{
        {"mdbmod", mdbmodBinding()},
        {"mdblec", mdblecBinding()},
        {"ExisteDec", dispatch::method(&cKRGeneral::ExisteDec)},
    };
    return table;
}

Variant cKRGeneral::ExisteDec(const Args& args) {
    args.expect(0);
    return KRStore::onUserData([] {
        return KRStore::query(
            "SELECT T01_CSDE, T01_NIF, T01_NOMBRE FROM T01_DECLARANTES ORDER BY T01_CSDE DESC", {},
            KRGeneral::kTableBuffer);
    });
}
