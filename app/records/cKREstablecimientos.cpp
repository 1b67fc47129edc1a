#include "cKREstablecimientos.h"

#include <QList>
#include <string_view>

#include "dataserver/contract/BufferSlots.h"
#include "records/cKRDeclarante.h"
#include "common/Conversions.h"
#include "common/DataServer.h"
#include "common/FormBinder.h"
#include "common/FormHelpers.h"
#include "common/ValidationErrors.h"

using dispatch::Variant;
using dispatch::VariantArray;
namespace Slot = KRBuffer::Establecimiento;

namespace {

// Runs `body`; an error leaving it is raised again with "cKREstablecimientos.", the operation's
// name and a line break before its own description.
template <class F>
decltype(auto) conContexto(const char* operacion, F&& body) {
    return GeneralKR::ConContexto(std::string("cKREstablecimientos.") + operacion, std::forward<F>(body));
}

// The CIM is already stored.
constexpr ListaErrores::Entrada kCIMRepetido{2, 14};

dispatch::ObjectPtr servidor() {
    return GeneralKR::Servidor("cKREstablecimientos", GeneralKR::Archivo::Usuario);
}

void enlazarEditor() {
    using C = cKREstablecimientos;
    const auto campo = [](auto field) { return GeneralKR::CampoDe(&GeneralKR::objEstablecimientos, field); };
    const int16_t pantalla = GeneralKR::Pantalla::Establecimiento;
    GeneralKR::EnlazarCampo(pantalla, "CIM", campo(&C::CIM));
    GeneralKR::EnlazarCampo(pantalla, "DOMICILIO", campo(&C::Domicilio));
    GeneralKR::EnlazarCampo(pantalla, "PROVIN", campo(&C::Provin));
    GeneralKR::EnlazarCampo(pantalla, "CODMUN", campo(&C::CMuni));
    GeneralKR::EnlazarCampo(pantalla, "MUNICI", campo(&C::Munici));
    GeneralKR::EnlazarModificado(pantalla, [](QWidget&) { GeneralKR::objEstablecimientos().Modificado = true; });
}

// The tables of the retailer-code check. Characters are compared exactly, one Unicode character
// at a time: a lower-case letter, a blank, "Ñ" or a punctuation mark is in none of them.
constexpr std::u32string_view kDigitos = U"0123456789";
constexpr std::u32string_view kAlfabeto = U"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::u32string_view kLetrasControl = U"TRWAGMYFPDXBNJZSQVHLCKE";
constexpr std::u32string_view kTercera = U"ECSV";
constexpr std::u32string_view kCuarta = U"SPUM";

bool en(std::u32string_view tabla, char32_t c) { return tabla.find(c) != std::u32string_view::npos; }
char32_t mayuscula(char32_t c) { return QChar::toUpper(c); }

// The characters of a text (not its UTF-16 units).
std::u32string caracteres(const QString& texto) {
    const QList<uint> ucs4 = texto.toUcs4();
    return {ucs4.begin(), ucs4.end()};
}

// Each character's position in the alphabet as two digits: "20ES123" gives "02001428010203".
// Every character must be in the alphabet.
QString CIMaNumero(std::u32string_view texto) {
    QString numero;
    for (const char32_t c : texto) numero += QStringLiteral("%1").arg(static_cast<qulonglong>(kAlfabeto.find(c)), 2, 10, QLatin1Char('0'));
    return numero;
}

// The tests of one position of the code (1-based).
bool posicionValida(std::u32string_view cim, size_t p) {
    const char32_t c = cim[p - 1];
    if (p <= 2 && !en(kDigitos, c)) return false;
    // The code may not begin with "00" (nor be "0").
    if (p == std::min<size_t>(2, cim.size())) {
        const size_t valor = p == 1 ? kDigitos.find(cim[0]) : kDigitos.find(cim[0]) * 10 + kDigitos.find(cim[1]);
        if (valor == 0) return false;
    }
    if (p == 3 && !en(kTercera, mayuscula(c))) return false;
    if (p == 4 && !en(kCuarta, mayuscula(c))) return false;
    if (p == 8 && !en(kLetrasControl, c)) return false;
    return true;
}

}  // namespace

namespace GeneralKR {
cKREstablecimientos& objEstablecimientos() {
    static cKREstablecimientos establecimientos;
    static const bool enlazado = (enlazarEditor(), true);
    (void)enlazado;
    return establecimientos;
}
}  // namespace GeneralKR

void cKREstablecimientos::RellenarEstablecimientos() {
    conContexto("RellenarEstablecimientos", [&] {
        BufferEstablecimientos = servidor()->call("ObtenerEstablecimientos", GeneralKR::objDeclarante().CSDE);
    });
}

bool cKREstablecimientos::EliminarEstablecimiento(int32_t lngCSES) {
    return conContexto("EliminarEstablecimiento", [&] {
        CSES = lngCSES;
        return servidor()->call("EliminarEstablecimiento", lngCSES).toBool();
    });
}

bool cKREstablecimientos::InicializarDatos() {
    CSDE = GeneralKR::objDeclarante().CSDE;
    bool almacenado = true;
    if (Modo == establecimiento::Nuevo) {
        CIM = Domicilio = Munici = CIMGuardado = QString();
        Provin = CMuni = 0;
        Cargado = Variant();
    } else {
        almacenado = CargarEstablecimiento();
    }
    Modificado = false;
    return almacenado;
}

bool cKREstablecimientos::PrepararEdicion(int32_t procedencia, int32_t lngCSES) {
    Procedencia = procedencia;
    Modo = lngCSES == 0 ? establecimiento::Nuevo : establecimiento::Existente;
    if (lngCSES != 0) CSES = lngCSES;
    if (InicializarDatos()) return true;
    Modo = establecimiento::Nuevo;
    InicializarDatos();
    return false;
}

bool cKREstablecimientos::CargarEstablecimiento() {
    return conContexto("CargarEstablecimiento", [&] {
        Variant buffer;
        const bool almacenado = servidor()->call("CargarEstablecimiento", CSES, buffer).toBool();
        const VariantArray& slot = buffer.array();
        // Every slot is converted before any field changes, so a bad slot leaves the record whole.
        const QString cim = toQString(slot.at(Slot::CIM)).toUpper();
        const QString domicilio = toQString(slot.at(Slot::Domicilio));
        const int16_t provin = slot.at(Slot::Provincia).toInteger();
        const int16_t cmuni = slot.at(Slot::Municipio).toInteger();
        const QString munici = toQString(slot.at(Slot::NombreMunicipio));
        CIM = CIMGuardado = cim;
        Domicilio = domicilio;
        Provin = provin;
        CMuni = cmuni;
        Munici = munici;
        Cargado = std::move(buffer);
        return almacenado;
    });
}

void cKREstablecimientos::GuardaEstablecimiento() {
    conContexto("GuardaEstablecimiento", [&] {
        VariantArray slot(0, Slot::Slots - 1);
        if (Modo != establecimiento::Nuevo) slot.at(Slot::CSES) = CSES;
        slot.at(Slot::CSDE) = CSDE;
        slot.at(Slot::CIM) = toVariant(CIM);
        slot.at(Slot::Domicilio) = toVariant(Domicilio);
        slot.at(Slot::Provincia) = Provin;
        slot.at(Slot::Municipio) = CMuni;
        slot.at(Slot::NombreMunicipio) = toVariant(Munici);
        Variant buffer(std::move(slot));
        const bool cargadoEsEste = Cargado.isArray() && Cargado.array().at(Slot::CSES).toLong() == CSES;
        const Variant key = GeneralKR::SinPisarOtraCopia([&] {
            if (Modo == establecimiento::Nuevo) return servidor()->call("GuardaEstablecimiento", buffer);
            return servidor()->call("GuardaEstablecimiento", buffer, cargadoEsEste ? Cargado : Variant());
        });
        // False: as the new key, the 0 no row has; after an update, a Boolean (a done update gives 0).
        if (Modo == establecimiento::Nuevo ? key.toLong() == 0 : key.type() == dispatch::VarType::Boolean)
            GeneralKR::RegistroBorrado();
        if (Modo == establecimiento::Nuevo) CSES = key.toLong();
        buffer.array().at(Slot::CSES) = CSES;
        Cargado = std::move(buffer);
        CIMGuardado = CIM;
        Modificado = false;
    });
}

bool cKREstablecimientos::GuardarValidado() {
    return ListaErrores::GuardarSinRepetir(kCIMRepetido, [&] { GuardaEstablecimiento(); });
}

bool cKREstablecimientos::EstablecimientosSinAnexos(int32_t lngNumCSES) {
    return conContexto("EstablecimientosSinAnexos", [&] {
        return servidor()->call("EstablecimientosSinAnexos", lngNumCSES).toBool();
    });
}

bool cKREstablecimientos::ValidarDatos() {
    return conContexto("ValidarDatos", [&] {
        ListaErrores errores;
        if (caracteres(CIM).size() != 8) errores.Anadir(0, 15);
        if (!ComprobarFormatoCIM()) errores.Anadir(1, 16);
        if (CIMRepetido()) errores.Anadir(kCIMRepetido);
        if (Domicilio.isEmpty()) errores.Anadir(3, 17);
        if (Provin == 0) errores.Anadir(4, 5);
        if (Munici.isEmpty()) errores.Anadir(5, 8);
        if (errores.Vacia()) return true;
        errores.Mostrar();
        return false;
    });
}

// A new record's code must be new to every declarant; a stored record is asked about only when
// its code is no longer the one stored, so it never meets its own code but cannot take another
// establishment's.
bool cKREstablecimientos::CIMRepetido() {
    return conContexto("CIMRepetido", [&] {
        if (Modo != establecimiento::Nuevo && CIM == CIMGuardado) return false;
        return servidor()->call("CIMRepetido", toVariant(CIM)).toBool();
    });
}

bool cKREstablecimientos::ComprobarFormatoCIM() const {
    const std::u32string cim = caracteres(CIM);
    for (size_t p = 1; p <= cim.size(); ++p)
        if (!posicionValida(cim, p)) return false;
    if (cim.empty()) return false;
    const std::u32string_view primeros = std::u32string_view(cim).substr(0, 7);
    for (const char32_t c : primeros)
        if (!en(kAlfabeto, c)) return false;
    const uint64_t n = CIMaNumero(primeros).toULongLong();
    return cim.back() == kLetrasControl[n % kLetrasControl.size()];
}
