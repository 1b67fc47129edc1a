/*
 * Fills the shared declaration record either from the user-data file or as a new declaration, and
 * reads rate vectors from the reference file. Every rate the record takes is also copied to the
 * annex model's products, so both stay on the same rates.
 */
#include "cKRDeclaraciones.h"

#include "records/cKRAnexos.h"
#include "records/cKRNuevaDec.h"
#include "common/DataServer.h"
#include "common/FormHelpers.h"

using dispatch::Variant;
using declaraciones::Productos;
namespace Slot = KRBuffer::Declaracion;

dispatch::Variant declaraciones::LeerTasas(int16_t ejercicio, int16_t periodo) {
    // Reads from the reference file, not from the user-data file the declaration itself comes
    // from.
    return GeneralKR::Servidor("cKRDatosGeneral", GeneralKR::Archivo::Referencia)
        ->call("CargarTipImp", ejercicio, periodo);
}

namespace GeneralKR {
cKRDeclaraciones& objDeclaraciones() {
    static cKRDeclaraciones declaracion;
    return declaracion;
}
}  // namespace GeneralKR

bool cKRDeclaraciones::AbrirGuardada(int32_t csdc, int16_t ejercicio, int16_t periodo) {
    Modo = declaracion::Abrir;
    CSDC = csdc;
    Ejercicio = ejercicio;
    Periodo = periodo;
    // Returns InicializarDatos' result with Modo Abrir, which is false only when the key is not
    // stored.
    return InicializarDatos();
}

bool cKRDeclaraciones::InicializarDatos() {
    return GeneralKR::ConContexto("cKRDeclaraciones.InicializarDatos", [&] {
        if (Modo == declaracion::Abrir) return CargarDeclaracion();
        if (Modo == declaracion::Nueva) {
            BorrarImportes();
            // Rates are zeroed before CargarTipImp, so a period without six rates leaves the new
            // declaration at 0 rather than at the previous one's rates. The annex model's rates
            // are not zeroed here.
            for (int n = 1; n <= Productos; ++n) Escalados(n).TIPIM = 0;
            Ejercicio = Periodo = 0;
            const cKRNuevaDec& nueva = GeneralKR::objNuevaDec();
            CargarTipImp(nueva.Ejercicio, nueva.Periodo);
        }
        // Any Modo other than Abrir returns true, including values that change nothing.
        return true;
    });
}

bool cKRDeclaraciones::CargarDeclaracion() {
    return GeneralKR::ConContexto("cKRDeclaraciones.CargarDeclaracion", [&] {
        const Variant registro =
            GeneralKR::Servidor("cKRDeclaraciones", GeneralKR::Archivo::Usuario)->call("CargarDeclaracion", CSDC);
        if (registro.isNull()) return false;  // no row has the key: another copy deleted it
        vRegistroDeclaracion = registro;
        const dispatch::VariantArray& fila = vRegistroDeclaracion.array();
        for (int n = 1; n <= Productos; ++n) {
            // Each product's values sit ValoresPorProducto slots apart from PrimerProducto, so
            // product 3 starts at PrimerProducto + 2 × ValoresPorProducto.
            const int32_t b = Slot::PrimerProducto + Slot::ValoresPorProducto * (n - 1);
            declaraciones::ValoresProducto& producto = Escalados(n);
            producto.SUMEX = declaraciones::Entero(fila.at(b + Slot::Exentas));
            producto.BASIM = declaraciones::Entero(fila.at(b + Slot::Base));
            producto.TIPIM = declaraciones::Entero(fila.at(b + Slot::Tipo));
            GeneralKR::objAnexos().Escalados(n).TIPIM = producto.TIPIM;
            producto.CUOTA = declaraciones::Entero(fila.at(b + Slot::Cuota));
        }
        TOTCUOEscalado() = declaraciones::Entero(fila.at(Slot::TotalCuota));
        // Only product 1's rate is checked. The fallback uses the year and quarter stored in the
        // row, not Ejercicio and Periodo.
        if (Escalados(1).TIPIM == 0)
            CargarTipImp(fila.at(Slot::Ejercicio).toInteger(), fila.at(Slot::Periodo).toInteger());
        return true;
    });
}

void cKRDeclaraciones::CargarTipImp(int16_t intEjercicio, int16_t intPeriodo) {
    GeneralKR::ConContexto("cKRDeclaraciones.CargarTipImp", [&] {
        // vBufferTasas is replaced even when the result is Null or short. Only the rates wait for
        // six values.
        vBufferTasas = declaraciones::LeerTasas(intEjercicio, intPeriodo);
        if (const auto tasas = declaraciones::TasasDe(vBufferTasas)) AsignarTasas(*tasas);
    });
}

void cKRDeclaraciones::AsignarTasas(const declaraciones::Tasas& tasas) {
    for (int n = 1; n <= Productos; ++n) {
        Escalados(n).TIPIM = tasas[static_cast<size_t>(n - 1)];
        GeneralKR::objAnexos().Escalados(n).TIPIM = Escalados(n).TIPIM;
    }
}
