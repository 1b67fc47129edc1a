/*
 * Keeps the open declaration's annex in memory and moves it between the data server, the current
 * establishment's six products and the annex window's list. CargarAnexos loads the table and
 * records what was loaded. ObtenerAnexoEstab copies one establishment's lines into the inherited
 * ProductosEscalados fields, and GuardarAnexo writes them back, adding or removing lines.
 * GuardarDeclaracion then sends the whole table with LineasCargadas and DeclaracionCargada.
 * vBufferTasas, filled by ComprobarDiferenciasDeTipo, gives the rates ActualizarTipos applies and
 * the save sends, while RellenarEstDecl and EstablecimientoBorrado compare the loaded
 * establishment list with the stored one.
 */
#include "cKRAnexos.h"

#include <QApplication>
#include <QSet>
#include <QTreeWidget>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "records/cKRDeclaraciones.h"
#include "records/cKRDeclarante.h"
#include "common/Conversions.h"
#include "common/DataServer.h"
#include "common/FormHelpers.h"
#include "common/Importes.h"

using dispatch::Variant;
using dispatch::VariantArray;
using declaraciones::Productos;
namespace Col = KRBuffer::Anexo;

namespace {

dispatch::ObjectPtr servidor(const char* clase) { return GeneralKR::Servidor(clase, GeneralKR::Archivo::Usuario); }

// Columns 0 to Columnas - 1 and row 0 only, so ubound(2) is 0. Every loop from row 1 finds no
// line, and the first anadirCopia into it lands in row 1.
VariantArray tablaVacia() { return VariantArray(0, Col::Columnas - 1, 0, 0); }

// The annex window's establishment list, when the window is loaded.
QTreeWidget* listaDeLaVentanaDeAnexos() {
    // Searches every live widget for the annex window by object name and returns nullptr when it
    // is not loaded, which makes MostrarProductos do nothing.
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->objectName() == QLatin1String("frmKRDetDeclaracion"))
            if (auto* lista = widget->findChild<QTreeWidget*>(QStringLiteral("lsvEstablecimientos"))) return lista;
    return nullptr;
}

// The open declaration's declarant, year and quarter, as the annex save compares them.
Variant declaracionDelAnexo() {
    namespace D = KRBuffer::AnexoDeLaDeclaracion;
    const cKRDeclaraciones& declaracion = GeneralKR::objDeclaraciones();
    // The three slots are read from the shared declarant and declaration records at call time, so
    // they reflect those records as they stand when CargarAnexos runs.
    VariantArray valores(0, D::Slots - 1);
    valores.at(D::CSDE) = GeneralKR::objDeclarante().CSDE;
    valores.at(D::Ejercicio) = declaracion.Ejercicio;
    valores.at(D::Periodo) = declaracion.Periodo;
    return valores;
}

// The products column of the annex window's list (its sixth column, sub-item 5).
constexpr int kColumnaProductos = 5;

}  // namespace

namespace GeneralKR {
cKRAnexos& objAnexos() {
    // A function-local static, built on the first call and the same instance on every later one.
    static cKRAnexos anexos;
    return anexos;
}
}  // namespace GeneralKR

namespace {

namespace Est = KRBuffer::Establecimientos;

// The declarant's establishments as the file holds them now (ordered by CIM), or Null.
Variant establecimientosGuardados() {
    return servidor("cKREstablecimientos")->call("ObtenerEstablecimientos", GeneralKR::objDeclarante().CSDE);
}

// The keys of an establishments buffer (none when it is Null).
QSet<int32_t> clavesDe(const Variant& establecimientos) {
    QSet<int32_t> claves;
    // Rows run from 1 to ubound(2), and a key that appears twice is held once in the set.
    if (establecimientos.isArray())
        for (int32_t i = 1; i <= establecimientos.array().ubound(2); ++i)
            claves.insert(establecimientos.array().at(Est::CSES, i).toLong());
    return claves;
}

// Appends to `destino` the values of its columns in row `fila` of `origen`.
void anadirCopia(VariantArray& destino, const VariantArray& origen, int32_t fila) {
    // The new row is one past the last. Only the destination's own columns are copied, so `origen`
    // must have at least those columns.
    const int32_t nueva = destino.ubound(2) + 1;
    destino.redimPreserve(nueva);
    for (int32_t columna = destino.lbound(1); columna <= destino.ubound(1); ++columna)
        destino.at(columna, nueva) = origen.at(columna, fila);
}

// The establishments stored now and, in the order of their CIM among them, those of `antes` (the
// list loaded before) that are no longer stored but that the annex table still holds lines of
// (`conLineas()`, worked out only when one of `antes` is no longer stored): another copy of the
// program deleted them while their lines were being typed. Null when there are none.
template <class ConLineas>
Variant conLosDeLasLineas(Variant guardados, const Variant& antes, ConLineas&& conLineas) {
    // With no list loaded before, nothing can have been deleted under it, so the stored list is
    // returned as is.
    if (!antes.isArray()) return guardados;
    const QSet<int32_t> existen = clavesDe(guardados);
    const VariantArray& cargados = antes.array();
    std::vector<int32_t> borrados;  // rows of `antes`
    for (int32_t i = 1; i <= cargados.ubound(2); ++i)
        if (!existen.contains(cargados.at(Est::CSES, i).toLong())) borrados.push_back(i);
    // Every previously loaded establishment is still stored, so conLineas, a pass over the annex
    // table, is never called.
    if (borrados.empty()) return guardados;
    struct Fila {
        QByteArray cim;
        const VariantArray* tabla;
        int32_t fila;
    };
    std::vector<Fila> filas;
    // Rows are kept as pointers into `cargados` or `guardados`, both alive until the copies are
    // made below, together with the CIM as UTF-8 bytes for the sort.
    const auto anadir = [&filas](const VariantArray& tabla, int32_t fila) {
        filas.push_back({toQString(tabla.at(Est::CIM, fila)).toUtf8(), &tabla, fila});
    };
    const QHash<int32_t, QString> lineas = conLineas();
    for (const int32_t i : borrados)
        if (lineas.contains(cargados.at(Est::CSES, i).toLong())) anadir(cargados, i);
    if (filas.empty()) return guardados;
    // Stored rows are added after the deleted ones, so stable_sort puts a deleted establishment
    // before a stored one with an equal CIM. Example: loaded B(10), D(20) and stored B(10), C(30),
    // with 20 deleted but holding lines, give D, B, C, which sort to B, C, D.
    if (guardados.isArray())
        for (int32_t i = 1; i <= guardados.array().ubound(2); ++i) anadir(guardados.array(), i);
    // The file orders them by the bytes of the CIM.
    std::stable_sort(filas.begin(), filas.end(), [](const Fila& a, const Fila& b) { return a.cim < b.cim; });
    // The result takes the loaded list's column range and starts with row 0 only, so the copies
    // become rows 1 onward.
    VariantArray lista(cargados.lbound(1), cargados.ubound(1), 0, 0);
    for (const Fila& fila : filas) anadirCopia(lista, *fila.tabla, fila.fila);
    return lista;
}

}  // namespace

void cKRAnexos::RellenarEstDecl() {
    GeneralKR::ConContexto("cKRAnexos.RellenarEstDecl", [&] {
        // BufferEstDecl is both the list read as `antes` and the target, and the new table is
        // complete before the assignment. The lambda defers ProductosPorEstablecimiento until a
        // deleted establishment is actually found.
        BufferEstDecl = conLosDeLasLineas(establecimientosGuardados(), BufferEstDecl,
                                          [this] { return ProductosPorEstablecimiento(); });
    });
}

namespace {

// An annex line's establishment and product code.
using ProductoDeEstablecimiento = std::pair<int32_t, int32_t>;

// The establishments and product codes (above 0) of the table's lines, each pair once, in
// establishment and product order; only establishment `soloDe`'s when it is given. One pass over
// the table.
std::vector<ProductoDeEstablecimiento> productosConLineas(const Variant& buffer, std::optional<int32_t> soloDe) {
    std::vector<ProductoDeEstablecimiento> pares;
    if (!buffer.isArray()) return pares;
    const VariantArray& tabla = buffer.array();
    for (int32_t i = 1; i <= tabla.ubound(2); ++i) {
        const int32_t producto = tabla.at(Col::Producto, i).toLong();
        const int32_t cses = tabla.at(Col::CSES, i).toLong();
        // Product codes of 0 or below are skipped. With `soloDe` given, only that establishment's
        // lines count.
        if (producto > 0 && (!soloDe || cses == *soloDe)) pares.emplace_back(cses, producto);
    }
    // Pairs sort by establishment, then product, and unique drops repeats: lines (5,2), (5,1),
    // (5,2) give (5,1), (5,2).
    std::sort(pares.begin(), pares.end());
    pares.erase(std::unique(pares.begin(), pares.end()), pares.end());
    return pares;
}

// The product codes of one establishment's pairs joined by "," ("1,2,5").
QString codigosUnidos(std::vector<ProductoDeEstablecimiento>::const_iterator desde,
                      std::vector<ProductoDeEstablecimiento>::const_iterator hasta) {
    QString codigos;
    for (auto par = desde; par != hasta; ++par) {
        // A comma goes before every code but the first, so codes 1, 2, 5 give "1,2,5" and an empty
        // range gives "".
        if (par != desde) codigos += QLatin1Char(',');
        codigos += QString::number(par->second);
    }
    return codigos;
}

}  // namespace

QString cKRAnexos::ProductosEstablecimiento(int32_t lngCSES) const {
    const std::vector<ProductoDeEstablecimiento> pares = productosConLineas(BufferAnexos, lngCSES);
    return codigosUnidos(pares.cbegin(), pares.cend());
}

QHash<int32_t, QString> cKRAnexos::ProductosPorEstablecimiento() const {
    const std::vector<ProductoDeEstablecimiento> pares = productosConLineas(BufferAnexos, std::nullopt);
    QHash<int32_t, QString> columna;
    for (auto desde = pares.cbegin(); desde != pares.cend();) {
        // The sorted pairs keep each establishment's codes in one run. find_if finds where the run
        // ends, and the loop resumes there. Example: (3,1), (3,4), (7,2) give 3 → "1,4" and 7 →
        // "2".
        const auto hasta = std::find_if(desde, pares.cend(), [cses = desde->first](const ProductoDeEstablecimiento& par) {
            return par.first != cses;
        });
        columna.insert(desde->first, codigosUnidos(desde, hasta));
        desde = hasta;
    }
    return columna;
}

void cKRAnexos::CargarAnexos() {
    GeneralKR::ConContexto("cKRAnexos.CargarAnexos", [&] {
        // Null when the declaration has no lines. LineasCargadas and DeclaracionCargada are taken
        // in the same step, so the next save is compared against exactly this load.
        BufferAnexos = servidor("cKRAnexos")->call("CargarAnexos", GeneralKR::objDeclaraciones().CSDC);
        LineasCargadas = BufferAnexos;
        DeclaracionCargada = declaracionDelAnexo();
    });
}

// The rates stay. ObtenerAnexoEstab then overwrites the four values only for products that have a
// line.
void cKRAnexos::InicializarDatos() { BorrarImportes(); }

void cKRAnexos::ObtenerAnexoEstab() {
    if (!BufferAnexos.isArray()) return;
    const VariantArray& tabla = BufferAnexos.array();
    for (int32_t i = 1; i <= tabla.ubound(2); ++i) {
        const int32_t n = tabla.at(Col::Producto, i).toLong();
        // Lines of other establishments and product codes outside 1 to 6 are skipped. When two
        // lines hold the same product, the later one's values stay, and a Null value raises
        // through Entero.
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
        // FilaDelProducto, AnadirFila and BorrarProductoBuffer all read the table as an array, so
        // a Null table becomes an empty one here and is never Null again.
        if (!BufferAnexos.isArray()) BufferAnexos = tablaVacia();
        bool cambiada = false;
        for (int32_t n = 1; n <= Productos; ++n) {
            const declaraciones::ValoresProducto& producto = Escalados(n);
            int32_t fila = FilaDelProducto(n);
            // A product whose exempt supplies and base are both 0 loses every line it has, since
            // BorrarProductoBuffer removes all matches and not only `fila`.
            if (fila > 0 && producto.SUMEX == 0 && producto.BASIM == 0) {
                BorrarProductoBuffer(n);
                cambiada = true;
                continue;
            }
            if (fila == 0) {
                // A new line needs a value above 0. A product with only negative or zero values
                // and no line is not added, while one that has a line keeps it and is updated
                // below.
                if (producto.SUMEX <= 0 && producto.BASIM <= 0) continue;
                fila = AnadirFila(n);
                cambiada = true;
            }
            // Taken inside the loop, after AnadirFila or an earlier BorrarProductoBuffer has grown
            // or replaced the table.
            VariantArray& tabla = BufferAnexos.array();
            tabla.at(Col::Exentas, fila) = declaraciones::ComoVariant(producto.SUMEX);
            tabla.at(Col::Base, fila) = declaraciones::ComoVariant(producto.BASIM);
            tabla.at(Col::Tipo, fila) = declaraciones::ComoVariant(producto.TIPIM);
            tabla.at(Col::Cuota, fila) = declaraciones::ComoVariant(producto.CUOTA);
        }
        // Only adding or removing a line changes the products column, so value updates alone leave
        // the list as it is.
        if (cambiada) MostrarProductos();
    });
}

int32_t cKRAnexos::FilaDelProducto(int32_t n) const {
    // Reads the table as an array. GuardarAnexo turns a Null table into an empty one before
    // calling it.
    const VariantArray& tabla = BufferAnexos.array();
    for (int32_t i = 1; i <= tabla.ubound(2); ++i)
        if (tabla.at(Col::CSES, i).toLong() == CSES && tabla.at(Col::Producto, i).toLong() == n) return i;
    return 0;
}

int32_t cKRAnexos::AnadirFila(int32_t n) {
    VariantArray& tabla = BufferAnexos.array();
    const int32_t fila = tabla.ubound(2) + 1;
    tabla.redimPreserve(fila);
    // The key columns come from the open declaration and the current establishment, and the
    // product is stored as a 16-bit integer.
    tabla.at(Col::CSDC, fila) = GeneralKR::objDeclaraciones().CSDC;
    tabla.at(Col::CSES, fila) = CSES;
    tabla.at(Col::Producto, fila) = static_cast<int16_t>(n);
    return fila;
}

void cKRAnexos::BorrarProductoBuffer(int32_t n) {
    const VariantArray& tabla = BufferAnexos.array();
    // The table is rebuilt from an empty one, so lines after a removed one move up a row and row
    // numbers found earlier no longer hold.
    VariantArray nueva = tablaVacia();
    for (int32_t i = 1; i <= tabla.ubound(2); ++i)
        if (tabla.at(Col::Producto, i).toLong() != n || tabla.at(Col::CSES, i).toLong() != CSES)
            anadirCopia(nueva, tabla, i);
    BufferAnexos = std::move(nueva);
}

void cKRAnexos::MostrarProductos() const {
    QTreeWidget* lista = listaDeLaVentanaDeAnexos();
    if (!lista) return;
    const QString productos = ProductosEstablecimiento(CSES);
    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
        QTreeWidgetItem* fila = lista->topLevelItem(i);
        // Column 0 holds the establishment key as text, and every row whose key matches gets the
        // codes.
        if (GeneralKR::Val(fila->text(0)) == CSES) fila->setText(kColumnaProductos, productos);
    }
}

void cKRAnexos::ComprobarDiferenciasDeTipo() {
    const cKRDeclaraciones& declaracion = GeneralKR::objDeclaraciones();
    const Variant vector = declaraciones::LeerTasas(declaracion.Ejercicio, declaracion.Periodo);
    const std::optional<declaraciones::Tasas> tasas = declaraciones::TasasDe(vector);
    // Without six period rates, the declaration's own rates are stored instead, so TasasVigentes
    // and the save see six rates either way.
    vBufferTasas = declaraciones::VectorDeTasas(tasas.value_or(TasasDeLaDeclaracion()));
    // The flag is set only when the period gives six rates. Example: a period rate of 100000 for
    // product 3 against a stored 210000 sets it.
    DiferenciasDeTipo = tasas && *tasas != TasasDeLaDeclaracion();
}

void cKRAnexos::ActualizarTipos() {
    const declaraciones::Tasas tasas = TasasVigentes();
    // The current establishment's fields take the new rates first, and its amounts are recomputed
    // by CalcularCuotas at the end.
    for (int n = 1; n <= Productos; ++n) Escalados(n).TIPIM = tasas[static_cast<size_t>(n - 1)];
    if (BufferAnexos.isArray()) {
        VariantArray& tabla = BufferAnexos.array();
        for (int32_t i = 1; i <= tabla.ubound(2); ++i) {
            const int32_t n = tabla.at(Col::Producto, i).toLong();
            if (n < 1 || n > Productos) continue;
            const int64_t tasa = tasas[static_cast<size_t>(n - 1)];
            // Lines already on the rate keep their stored amount. A Null rate or base raises
            // through Entero.
            if (declaraciones::Entero(tabla.at(Col::Tipo, i)) == tasa) continue;
            tabla.at(Col::Tipo, i) = declaraciones::ComoVariant(tasa);
            // The amount is recomputed from the line's base: a base of 12345 hundredths at 210000
            // millionths gives 2592.45, stored as 2592.
            tabla.at(Col::Cuota, i) =
                declaraciones::ComoVariant(Importes::Cuota(declaraciones::Entero(tabla.at(Col::Base, i)), tasa));
        }
    }
    CalcularCuotas();
}

// LineasCargadas goes by reference: the server replaces it with the stored lines only when the
// save went through (the declaration they belong to stays the one loaded).
bool cKRAnexos::GuardarDeclaracion(int32_t* causa) {
    Variant motivo;
    const bool guardado = servidor("cKRAnexos")
                              ->call("GuardarAnexos", Variant(BufferAnexos),
                                     declaraciones::VectorDeTasas(TasasVigentes()), GeneralKR::objDeclaraciones().CSDC,
                                     LineasCargadas, motivo, DeclaracionCargada)
                              .toBool();
    // Guardado when saved, ErrorAlGuardar when refused with no reason returned, and otherwise the
    // number the server put in `motivo`.
    if (causa) *causa = guardado           ? KRRechazo::Anexos::Guardado
                        : motivo.isEmpty() ? KRRechazo::Anexos::ErrorAlGuardar
                                           : motivo.toLong();
    return guardado;
}

QString cKRAnexos::EstablecimientoBorrado() const {
    return GeneralKR::ConContexto("cKRAnexos.EstablecimientoBorrado", [&] {
        // Both lookups run before the Null check on BufferEstDecl, so the data server is asked
        // even when there is no list to search.
        const QHash<int32_t, QString> conLineas = ProductosPorEstablecimiento();
        const QSet<int32_t> existen = clavesDe(establecimientosGuardados());
        if (!BufferEstDecl.isArray()) return QString();
        const VariantArray& cargados = BufferEstDecl.array();
        for (int32_t i = 1; i <= cargados.ubound(2); ++i) {
            const int32_t cses = cargados.at(Est::CSES, i).toLong();
            // The first match in BufferEstDecl's order, which RellenarEstDecl keeps sorted by CIM.
            if (conLineas.contains(cses) && !existen.contains(cses)) return toQString(cargados.at(Est::CIM, i));
        }
        return QString();
    });
}

declaraciones::Tasas cKRAnexos::TasasVigentes() const {
    // Null or fewer than six rates falls back to the declaration's stored rates.
    return declaraciones::TasasDe(vBufferTasas).value_or(TasasDeLaDeclaracion());
}

declaraciones::Tasas cKRAnexos::TasasDeLaDeclaracion() {
    declaraciones::Tasas tasas{};
    for (int n = 1; n <= Productos; ++n)
        tasas[static_cast<size_t>(n - 1)] = GeneralKR::objDeclaraciones().Escalados(n).TIPIM;
    return tasas;
}
