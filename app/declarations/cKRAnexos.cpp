/*
 * Keeps the open declaration's annex lines in memory as a table from the data server, one row per
 * establishment (CSES) and product. The current establishment's product values are moved in and
 * out of it. CargarAnexos fills BufferAnexos, ObtenerAnexoEstab copies the rows of CSES into
 * Escalados, and GuardarAnexo writes Escalados back, adding or dropping rows. GuardarDeclaracion
 * sends the whole table with the rate vector. ComprobarDiferenciasDeTipo sets vBufferTasas, which
 * TasasVigentes and ActualizarTipos read. Rows are numbered from 1 in the table's second
 * dimension.
 */
#include "cKRAnexos.h"

#include <QApplication>
#include <QStringList>
#include <QTreeWidget>
#include <set>

#include "declarations/cKRDeclaraciones.h"
#include "register/cKRDeclarante.h"
#include "shell/DataServer.h"
#include "shell/FormHelpers.h"
#include "shell/Importes.h"

using dispatch::Variant;
using dispatch::VariantArray;
using declaraciones::Productos;
namespace Col = KRBuffer::Anexo;

namespace {

dispatch::ObjectPtr servidor(const char* clase) { return GeneralKR::Servidor(clase, GeneralKR::Archivo::Usuario); }

// Columns 0 to Columnas-1 and only row 0; every loop starts at row 1, so it holds no lines and new
// rows go at ubound(2)+1.
VariantArray tablaVacia() { return VariantArray(0, Col::Columnas - 1, 0, 0); }

// The annex window's establishment list, when the window is loaded.
QTreeWidget* listaDeLaVentanaDeAnexos() {
    // Searches every widget by object name, so the list is found only while the annex window
    // exists; the first match wins.
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->objectName() == QLatin1String("frmKRDetDeclaracion"))
            if (auto* lista = widget->findChild<QTreeWidget*>(QStringLiteral("lsvEstablecimientos"))) return lista;
    return nullptr;
}

// The products column of the annex window's list (its sixth column, sub-item 5).
constexpr int kColumnaProductos = 5;

}  // namespace

namespace GeneralKR {
cKRAnexos& objAnexos() {
    // One instance shared by every caller, built on the first call.
    static cKRAnexos anexos;
    return anexos;
}
}  // namespace GeneralKR

void cKRAnexos::RellenarEstDecl() {
    GeneralKR::ConContexto("cKRAnexos.RellenarEstDecl", [&] {
        BufferEstDecl =
            servidor("cKREstablecimientos")->call("ObtenerEstablecimientos", GeneralKR::objDeclarante().CSDE);
    });
}

// The positive product codes in the rows of lngCSES, ascending and once each through the set,
// joined by commas: rows for products 3, 1 and 3 give "1,3". Empty when no table is loaded.
QString cKRAnexos::ProductosEstablecimiento(int32_t lngCSES) const {
    if (!BufferAnexos.isArray()) return {};
    const VariantArray& tabla = BufferAnexos.array();
    std::set<int32_t> productos;
    for (int32_t i = 1; i <= tabla.ubound(2); ++i) {
        const int32_t producto = tabla.at(Col::Producto, i).toLong();
        if (tabla.at(Col::CSES, i).toLong() == lngCSES && producto > 0) productos.insert(producto);
    }
    QStringList codigos;
    for (const int32_t producto : productos) codigos << QString::number(producto);
    return codigos.join(QLatin1Char(','));
}

void cKRAnexos::CargarAnexos() {
    GeneralKR::ConContexto("cKRAnexos.CargarAnexos", [&] {
        BufferAnexos = servidor("cKRAnexos")->call("CargarAnexos", GeneralKR::objDeclaraciones().CSDC);
    });
}

void cKRAnexos::InicializarDatos() { BorrarImportes(); }

// Only rows of the current CSES with a product from 1 to Productos are copied; a product without a
// row keeps whatever Escalados held before.
void cKRAnexos::ObtenerAnexoEstab() {
    if (!BufferAnexos.isArray()) return;
    const VariantArray& tabla = BufferAnexos.array();
    for (int32_t i = 1; i <= tabla.ubound(2); ++i) {
        const int32_t n = tabla.at(Col::Producto, i).toLong();
        if (tabla.at(Col::CSES, i).toLong() != CSES || n < 1 || n > Productos) continue;
        declaraciones::ValoresProducto& producto = Escalados(n);
        producto.SUMEX = declaraciones::Entero(tabla.at(Col::Exentas, i));
        producto.BASIM = declaraciones::Entero(tabla.at(Col::Base, i));
        producto.TIPIM = declaraciones::Entero(tabla.at(Col::Tipo, i));
        producto.CUOTA = declaraciones::Entero(tabla.at(Col::Cuota, i));
    }
}

void cKRAnexos::GuardarAnexo() {
    GeneralKR::ConContexto("cKRAnexos.GuardarAnexo", [&] {
        // With no table yet, an empty one is made so rows can be appended.
        if (!BufferAnexos.isArray()) BufferAnexos = tablaVacia();
        bool cambiada = false;
        for (int32_t n = 1; n <= Productos; ++n) {
            const declaraciones::ValoresProducto& producto = Escalados(n);
            int32_t fila = FilaDelProducto(n);
            if (fila > 0 && producto.SUMEX == 0 && producto.BASIM == 0) {
                // The table is rebuilt without that row, so later rows shift up; FilaDelProducto
                // is asked afresh for each product, which finds them at their new places.
                BorrarProductoBuffer(n);
                cambiada = true;
                continue;
            }
            if (fila == 0) {
                // A row is added only when exempt or base is positive: product 4 with base 1500
                // and no row gets row ubound+1.
                if (producto.SUMEX <= 0 && producto.BASIM <= 0) continue;
                fila = AnadirFila(n);
                cambiada = true;
            }
            VariantArray& tabla = BufferAnexos.array();
            tabla.at(Col::Exentas, fila) = declaraciones::ComoVariant(producto.SUMEX);
            tabla.at(Col::Base, fila) = declaraciones::ComoVariant(producto.BASIM);
            tabla.at(Col::Tipo, fila) = declaraciones::ComoVariant(producto.TIPIM);
            tabla.at(Col::Cuota, fila) = declaraciones::ComoVariant(producto.CUOTA);
        }
        // The list's products column changes only when rows come or go, not when values do.
        if (cambiada) MostrarProductos();
    });
}

// The row of product n under CSES, or 0; BufferAnexos must already hold a table.
int32_t cKRAnexos::FilaDelProducto(int32_t n) const {
    const VariantArray& tabla = BufferAnexos.array();
    for (int32_t i = 1; i <= tabla.ubound(2); ++i)
        if (tabla.at(Col::CSES, i).toLong() == CSES && tabla.at(Col::Producto, i).toLong() == n) return i;
    return 0;
}

// Grows the table by one row, keeping its contents, and fills only the keys; the caller sets the
// values.
int32_t cKRAnexos::AnadirFila(int32_t n) {
    VariantArray& tabla = BufferAnexos.array();
    const int32_t fila = tabla.ubound(2) + 1;
    tabla.redimPreserve(fila);
    tabla.at(Col::CSDC, fila) = GeneralKR::objDeclaraciones().CSDC;
    tabla.at(Col::CSES, fila) = CSES;
    tabla.at(Col::Producto, fila) = static_cast<int16_t>(n);
    return fila;
}

// Copies every other row, column by column, into a fresh table, dropping those of product n under
// CSES, then replaces the buffer.
void cKRAnexos::BorrarProductoBuffer(int32_t n) {
    const VariantArray& tabla = BufferAnexos.array();
    VariantArray nueva = tablaVacia();
    for (int32_t i = 1; i <= tabla.ubound(2); ++i) {
        if (tabla.at(Col::Producto, i).toLong() == n && tabla.at(Col::CSES, i).toLong() == CSES) continue;
        const int32_t fila = nueva.ubound(2) + 1;
        nueva.redimPreserve(fila);
        for (int32_t columna = 0; columna < Col::Columnas; ++columna) nueva.at(columna, fila) = tabla.at(columna, i);
    }
    BufferAnexos = std::move(nueva);
}

// Rows whose first column equals CSES get the new codes; nothing happens while the annex window is
// not loaded.
void cKRAnexos::MostrarProductos() const {
    QTreeWidget* lista = listaDeLaVentanaDeAnexos();
    if (!lista) return;
    const QString productos = ProductosEstablecimiento(CSES);
    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
        QTreeWidgetItem* fila = lista->topLevelItem(i);
        if (GeneralKR::Val(fila->text(0)) == CSES) fila->setText(kColumnaProductos, productos);
    }
}

void cKRAnexos::ComprobarDiferenciasDeTipo() {
    const cKRDeclaraciones& declaracion = GeneralKR::objDeclaraciones();
    const Variant vector = declaraciones::LeerTasas(declaracion.Ejercicio, declaracion.Periodo);
    const std::optional<declaraciones::Tasas> tasas = declaraciones::TasasDe(vector);
    // With no rate table for the year and quarter, the declaration's own rates are kept, and
    // DiferenciasDeTipo stays false.
    vBufferTasas = declaraciones::VectorDeTasas(tasas.value_or(TasasDeLaDeclaracion()));
    DiferenciasDeTipo = tasas && *tasas != TasasDeLaDeclaracion();
}

// Every product of the current establishment takes the current rate. The table's rows of all
// establishments whose rate differs get that rate and an amount recomputed from their stored base.
// CalcularCuotas then recomputes the current amounts.
void cKRAnexos::ActualizarTipos() {
    const declaraciones::Tasas tasas = TasasVigentes();
    for (int n = 1; n <= Productos; ++n) Escalados(n).TIPIM = tasas[static_cast<size_t>(n - 1)];
    if (BufferAnexos.isArray()) {
        VariantArray& tabla = BufferAnexos.array();
        for (int32_t i = 1; i <= tabla.ubound(2); ++i) {
            const int32_t n = tabla.at(Col::Producto, i).toLong();
            if (n < 1 || n > Productos) continue;
            const int64_t tasa = tasas[static_cast<size_t>(n - 1)];
            if (declaraciones::Entero(tabla.at(Col::Tipo, i)) == tasa) continue;
            tabla.at(Col::Tipo, i) = declaraciones::ComoVariant(tasa);
            tabla.at(Col::Cuota, i) =
                declaraciones::ComoVariant(Importes::Cuota(declaraciones::Entero(tabla.at(Col::Base, i)), tasa));
        }
    }
    CalcularCuotas();
}

// Sends the table, the current rate vector and the declaration key; the reply is read as success.
bool cKRAnexos::GuardarDeclaracion() {
    return servidor("cKRAnexos")
        ->call("GuardarAnexos", Variant(BufferAnexos), declaraciones::VectorDeTasas(TasasVigentes()),
               GeneralKR::objDeclaraciones().CSDC)
        .toBool();
}

declaraciones::Tasas cKRAnexos::TasasVigentes() const {
    return declaraciones::TasasDe(vBufferTasas).value_or(TasasDeLaDeclaracion());
}

// The rates the open declaration holds, product n at index n-1.
declaraciones::Tasas cKRAnexos::TasasDeLaDeclaracion() {
    declaraciones::Tasas tasas{};
    for (int n = 1; n <= Productos; ++n)
        tasas[static_cast<size_t>(n - 1)] = GeneralKR::objDeclaraciones().Escalados(n).TIPIM;
    return tasas;
}
