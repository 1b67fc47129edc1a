/*
 * Holds the year and quarter of a new declaration in Ejercicio and Periodo. The panel calls
 * Sugerencia to prefill them from the last row of the declarations list buffer, and calls
 * EjercicioTecleado and PeriodoPermitido as the user edits. Before saving it calls ValidarDatos,
 * then GuardarValidada to insert. Saving builds a zero-based slot array with the declarant key,
 * the year, the quarter and the rates of the period, and sends it to "GuardarDeclaraciones". The
 * year and quarter limits come from GeneralKR::intEjeMin, intEjeMax and intPerMax.
 */
#include "cKRNuevaDec.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <algorithm>

#include "dataserver/contract/BufferSlots.h"
#include "records/ProductosEscalados.h"
#include "records/cKRDeclaraciones.h"
#include "records/cKRListaDeclaraciones.h"
#include "records/cKRDeclarante.h"
#include "common/Conversions.h"
#include "common/DataServer.h"
#include "common/FormHelpers.h"
#include "common/FormKit.h"
#include "common/GeneralKR.h"
#include "common/ListViews.h"
#include "common/StringTable.h"
#include "common/ValidationErrors.h"
#include "common/frmKRMsgBox.h"

using dispatch::Variant;

namespace {

// Quarters run from 1 to this value. The quarter list and the roll-over in Sugerencia both use it.
constexpr int16_t kUltimoTrimestre = 4;

// The declarant already has a declaration for the period.
constexpr ListaErrores::Entrada kDecDuplicada{5, 13};

// A one-button message titled with message 83 ("the changes will be lost").
void Avisar(const QString& mensaje) { GeneralKR::Mensaje(mensaje, GeneralKR::Texto(83), true); }

}  // namespace

namespace GeneralKR {
cKRNuevaDec& objNuevaDec() {
    static cKRNuevaDec nueva;
    return nueva;
}
}  // namespace GeneralKR

void cKRNuevaDec::InicializaDatos() { Ejercicio = Periodo = 0; }

void cKRNuevaDec::CargaPeriodos(QWidget& frmFormulario) {
    GeneralKR::ConContexto("cNuevaDec.CargaPeriodos", [&] {
        auto* lsvPeriodos = GeneralKR::Control<QTreeWidget>(frmFormulario, "lsvPeriodos");
        lsvPeriodos->clear();
        lsvPeriodos->setColumnCount(1);
        lsvPeriodos->setHeaderLabels({QStringLiteral("periodo")});
        lsvPeriodos->setColumnWidth(0, lsvPeriodos->width() - FormKit::twips(240));
        lsvPeriodos->header()->setSectionsMovable(true);
        // Items are added in quarter order, so row i of the list shows quarter i.
        for (int16_t trimestre = 1; trimestre <= kUltimoTrimestre; ++trimestre)
            ListViews::Add(lsvPeriodos, QString(), GeneralKR::DameStringPeriodo(trimestre));
    });
}

void cKRNuevaDec::ObtPeriodo(const QString& strPeriodo) {
    // The quarter that ObtenerPeriodo returns goes through a Variant before it becomes the int16_t
    // Periodo.
    Periodo = toVariant(GeneralKR::ObtenerPeriodo(strPeriodo)).toInteger();
}

void cKRNuevaDec::Sugerencia() {
    GeneralKR::ConContexto("cNuevaDec.Sugerencia", [&] {
        const Variant& tabla = GeneralKR::objListaDeclaraciones().BufferDeclaraciones;
        if (tabla.isNull()) return;
        const dispatch::VariantArray& filas = tabla.array();
        // The buffer is ordered by year and then quarter, so the last row is the latest
        // declaration.
        const int32_t ultima = filas.ubound(2);
        const int16_t y = filas.at(KRBuffer::ListaDeclaraciones::Ejercicio, ultima).toInteger();
        const int16_t q = filas.at(KRBuffer::ListaDeclaraciones::Periodo, ultima).toInteger();
        // Example with intEjeMax 2024: a last row of (2023, 2) gives (2023, 3), (2023, 4) gives
        // (2024, 1) and (2024, 4) gives (0, 0).
        if (y < GeneralKR::intEjeMin || y > GeneralKR::intEjeMax) {
            Ejercicio = Periodo = 0;
        } else if (q < kUltimoTrimestre) {
            Ejercicio = y;
            Periodo = static_cast<int16_t>(q + 1);
        } else if (y < GeneralKR::intEjeMax) {
            Ejercicio = static_cast<int16_t>(y + 1);
            Periodo = 1;
        } else {
            Ejercicio = Periodo = 0;
        }
    });
}

int32_t cKRNuevaDec::GuardarDeclaracion() {
    return GeneralKR::ConContexto("cNuevaDec.GuardarDeclaracion", [&] {
        // The rates are read before anything is built, so a period without rates fails before any
        // call reaches the server.
        const Variant tasas = declaraciones::LeerTasas(Ejercicio, Periodo);
        namespace Slot = KRBuffer::NuevaDeclaracion;
        // Slots are indexed from 0 to Slots - 1, and each field goes to its named slot index.
        dispatch::VariantArray buffer(0, Slot::Slots - 1);
        buffer.at(Slot::CSDE) = GeneralKR::objDeclarante().CSDE;
        buffer.at(Slot::Ejercicio) = Ejercicio;
        buffer.at(Slot::Periodo) = Periodo;
        // Rate k goes to slot PrimerTipo + k as its integer form, declaraciones::Entero.
        for (int32_t k = 0; k < KRBuffer::Productos; ++k)
            buffer.at(Slot::PrimerTipo + k) = declaraciones::ComoVariant(declaraciones::Entero(tasas.array().at(k)));
        const int32_t clave = GeneralKR::Servidor("cKRDeclaraciones", GeneralKR::Archivo::Usuario)
                                  ->call("GuardarDeclaraciones", Variant(std::move(buffer)))
                                  .toLong();
        // The 0 is still returned after the report, so callers can tell that nothing was inserted.
        if (clave == 0) GeneralKR::RegistroBorrado();  // the declarant is gone
        return clave;
    });
}

std::optional<int32_t> cKRNuevaDec::GuardarValidada() {
    int32_t clave = 0;
    // The key reaches clave only through the lambda. When GuardarSinRepetir refuses, the result is
    // nullopt and clave is never looked at.
    if (!ListaErrores::GuardarSinRepetir(kDecDuplicada, [&] { clave = GuardarDeclaracion(); })) return std::nullopt;
    return clave;
}

bool cKRNuevaDec::ValidarDatos() {
    return GeneralKR::ConContexto("cNuevaDec.ValidarDatos", [&] {
        // An out-of-range year shows its own message and returns early, so codes 11 to 13 are
        // never shown together with it.
        if (Ejercicio != 0 && !EjercicioPermitido(Ejercicio)) return false;
        ListaErrores errores;
        if (Ejercicio == 0) errores.Anadir(1, 11);
        if (Periodo == 0) errores.Anadir(2, 12);
        // The server is asked about duplicates even when the year or the quarter is 0.
        if (DecDuplicadas()) errores.Anadir(kDecDuplicada);
        if (errores.Vacia()) return true;
        errores.Mostrar();
        return false;
    });
}

bool cKRNuevaDec::DecDuplicadas() {
    return GeneralKR::ConContexto("cNuevaDec.DecDuplicadas", [&] {
        return GeneralKR::Servidor("cKRDeclaraciones", GeneralKR::Archivo::Usuario)
            ->call("DecDuplicadas", GeneralKR::objDeclarante().CSDE, Ejercicio, Periodo)
            .toBool();
    });
}

cKRNuevaDec::ReglaEjercicio cKRNuevaDec::EjercicioTecleado(const QString& texto) {
    // Four digits make a full year. Below that, the text is still being typed.
    constexpr qsizetype kCifras = 4;
    // a longer text (pasted) counts as the largest year, which is above the limit
    const int16_t valor = Variant(std::min(GeneralKR::Val(texto), double{INT16_MAX})).toInteger();
    // A partial year is stored without any range check; for example "20" sets Ejercicio to 20, and
    // ValidarDatos refuses it later.
    if (texto.size() < kCifras) {
        Ejercicio = valor;
        return ReglaEjercicio::Mostrar;
    }
    // A full year outside the limits shows the message from EjercicioPermitido and clears
    // Ejercicio.
    if (!EjercicioPermitido(valor)) {
        Ejercicio = 0;
        return ReglaEjercicio::Rechazado;
    }
    // An unchanged full year gives SinCambios, so the panel does not run the suggestion again.
    if (valor == Ejercicio) return ReglaEjercicio::SinCambios;
    Ejercicio = valor;
    return ReglaEjercicio::Mostrar;
}

bool cKRNuevaDec::EjercicioPermitido(int16_t ejercicio) {
    using StringTable::LoadResString;
    // IDI gets two texts. The first is message `mensaje` followed by the year. The second starts
    // with "Ekitaldia " and the year, then message mensaje + 1000.
    const auto aviso = [](int mensaje, int16_t limite) {
        const QString año = QString::number(limite);
        Avisar(GeneralKR::IDI(LoadResString(mensaje) + ' ' + año,
                              QStringLiteral("Ekitaldia ") + año + LoadResString(mensaje + 1000)));
    };
    if (ejercicio < GeneralKR::intEjeMin) {
        aviso(82, GeneralKR::intEjeMin);
        return false;
    }
    if (ejercicio > GeneralKR::intEjeMax) {
        aviso(84, GeneralKR::intEjeMax);
        return false;
    }
    return true;
}

bool cKRNuevaDec::PeriodoPermitido(int16_t periodo) const {
    // Only the last allowed year limits the quarter. For example, with intPerMax 2, quarter 3 of
    // intEjeMax is refused, while quarter 3 of any earlier year passes.
    if (Ejercicio != GeneralKR::intEjeMax || periodo <= GeneralKR::intPerMax) return true;
    Avisar(GeneralKR::Texto(85) + ' ' + GeneralKR::DameStringPeriodo(GeneralKR::intPerMax));
    return false;
}
