// The annex of the open declaration: one shared instance, GeneralKR::objAnexos().
//
// The model keeps the whole annex of the declaration in memory (BufferAnexos), the declarant's
// establishments (BufferEstDecl), the rate vector of the declaration's period (vBufferTasas) and
// the six products of one establishment, the current one (CSES), in whole hundredths and
// millionths (ProductosEscalados). The annex window edits the current establishment, merges it
// into the table when it moves to another establishment, opens the establishment editor or saves
// (GuardarAnexo, nothing written), and Save sends the table with the rates to the data server
// (GuardarDeclaracion), which merges the lines and recomputes the declaration's sums, total and
// rates in one transaction.
//
// BufferAnexos is the data server's annex table, (column, row) with data rows from 1, columns
// KRBuffer::Anexo (CSAN, CSDC, CSES, product, exempt supplies, base, rate, amount); the values are
// whole numbers of hundredths and millionths carried as doubles; a line added in memory has an
// Empty CSAN. Null when the declaration has no line; once an establishment has been merged it is
// never Null again (an empty table is columns 0 to 7 with row 0 only).
//
// How the annex window uses it:
//   opening: DiferenciasDeTipo = false; InicializarDatos; CargarAnexos when Procedencia is
//     DesdeResumen; ComprobarDiferenciasDeTipo; RellenarEstDecl; CSES = the selected
//     establishment; ObtenerAnexoEstab.
//   switching establishment: GuardarAnexo; CSES = the new key; InicializarDatos;
//     ObtenerAnexoEstab.
//   committing a value: set it (BASIM(n, v) or Escalados(n).BASIM), Modificado = true when it
//     changed; when Modificado and DiferenciasDeTipo, ActualizarTipos and DiferenciasDeTipo =
//     false; CalcularCuotas after a base (TotalCuotas for the establishment's total).
//   Save: GuardarAnexo; when Modificado, GuardarDeclaracion, and Modificado = false when it
//     returned true; when it returned false, the window tells its cause.
#pragma once

#include <QHash>
#include <QString>
#include <cstdint>

#include "records/ProductosEscalados.h"
#include "dispatch/Variant.h"

namespace anexos {
// Procedencia: how the annex window was reached.
inline constexpr int32_t DesdeEstablecimiento = 7;  // back from the establishment editor: the in-memory table is kept
inline constexpr int32_t DesdeResumen = 8;          // from the declaration summary: the table is reloaded
}  // namespace anexos

class cKRAnexos : public declaraciones::ProductosEscalados {
public:
    int32_t Procedencia = 0;
    // The annex has changes not yet saved (the annex window sets and clears it).
    bool Modificado = false;
    // The rate vector of the declaration's period differs from the declaration's own rates.
    bool DiferenciasDeTipo = false;
    // The declarant's establishments (the establishment list table: columns CSES, CIM, address,
    // province code, municipality code, municipality name; rows from 1), or Null.
    dispatch::Variant BufferEstDecl;
    dispatch::Variant BufferAnexos;
    // The stored lines as CargarAnexos read them or the last save left them (Empty before the
    // first load): a save sends them, so that the data server refuses to undo what another copy
    // of the program saved, deleted or restored in between.
    dispatch::Variant LineasCargadas;
    // The declaration those lines were loaded for, its declarant, year and quarter
    // (KRBuffer::AnexoDeLaDeclaracion; Empty before the first load): a save sends it, so that the
    // data server refuses to store the lines in a declaration that is no longer that one (another
    // copy restored a backup where the key names another declarant's declaration).
    dispatch::Variant DeclaracionCargada;
    // The rates to apply and to store with the declaration: six whole millionths, element k - 1
    // the rate of product k.
    dispatch::Variant vBufferTasas;
    // Accessors only: the model takes the declaration key from objDeclaraciones.
    int32_t CSDC = 0;
    // The current establishment.
    int32_t CSES = 0;
    // An annex-line key; nothing reads it.
    int32_t CSAN = 0;

    // BufferEstDecl = the establishments of objDeclarante.CSDE, ordered by CIM, or Null. An
    // establishment that BufferEstDecl held, that the table still holds lines of and that another
    // copy of the program has deleted stays among them, in its place: its lines can still be seen
    // and removed, and a save they make fail names its code.
    void RellenarEstDecl();
    // The product codes that the table holds lines of for the establishment, ascending, joined
    // by "," ("1,2,5"); "" when there are none or the table is Null.
    QString ProductosEstablecimiento(int32_t lngCSES) const;
    // ProductosEstablecimiento of every establishment that has lines, by establishment key, in
    // one pass over the table (the annex window's list fills its products column from it).
    QHash<int32_t, QString> ProductosPorEstablecimiento() const;
    // BufferAnexos = the stored lines of objDeclaraciones.CSDC, or Null; LineasCargadas and
    // DeclaracionCargada (objDeclarante.CSDE, objDeclaraciones' year and quarter) what was loaded.
    void CargarAnexos();
    // Exempt supplies, base and amount of the six products, and TOTCUO (not otherwise used), to 0;
    // the rates stay.
    void InicializarDatos();
    // Merges the current establishment into the table: for each product, its line takes the
    // current values, a line whose exempt supplies and base are both 0 is removed, and a product
    // without a line gets one when its exempt supplies or base is above 0. When a line was added
    // or removed, the products column of the establishment's row in the annex window's list
    // (lsvEstablecimientos of frmKRDetDeclaracion, when it is loaded) is written again.
    void GuardarAnexo();
    // vBufferTasas = the rates of objDeclaraciones' period; DiferenciasDeTipo = whether one of
    // them differs from the declaration's own rate. When the reference data gives no six rates
    // (Null or a short vector), vBufferTasas becomes the declaration's own rates and there is no
    // difference.
    void ComprobarDiferenciasDeTipo();
    // The current establishment's values from the table's lines of CSES (products without a line
    // keep what their fields hold). Does nothing when the table is Null.
    void ObtenerAnexoEstab();
    // Puts the annex on the rates of vBufferTasas (the declaration's own when it holds no six):
    // the current establishment's six rates, and every line whose rate differs with its amount
    // recomputed; the current establishment's amounts are recomputed too (CalcularCuotas), so the
    // next merge cannot write back an amount at the old rate.
    void ActualizarTipos();
    // Sends the table and the rates to the data server, which merges the lines and recomputes the
    // declaration. False when the merge failed, with its cause (KRRechazo::Anexos) in `causa`
    // when given: among them, stored lines that are no longer LineasCargadas, or a declaration
    // that is no longer DeclaracionCargada. The in-memory table
    // and Modificado stay as they were whatever the outcome (a failed save can be tried again
    // with the same table).
    bool GuardarDeclaracion(int32_t* causa = nullptr);
    // After a save refused because a line's establishment is no longer in the file: the code
    // (CIM, as BufferEstDecl holds it) of the first establishment in BufferEstDecl that has lines
    // in the table and is no longer among the declarant's stored establishments; "" when there is
    // none.
    QString EstablecimientoBorrado() const;

private:
    // The first line of the current establishment and product `n`, 0 when there is none.
    int32_t FilaDelProducto(int32_t n) const;
    // Appends a line of the current establishment and product `n` with an empty key; its row.
    int32_t AnadirFila(int32_t n);
    // Removes the current establishment's lines of product `n` from the table.
    void BorrarProductoBuffer(int32_t n);
    // vBufferTasas as six rates, or the declaration's own rates when it holds no six.
    declaraciones::Tasas TasasVigentes() const;
    // The six rates stored with objDeclaraciones.
    static declaraciones::Tasas TasasDeLaDeclaracion();
    // Writes the products column of the current establishment in the annex window's list.
    void MostrarProductos() const;
};

namespace GeneralKR {
// The one annex model, created on first use.
cKRAnexos& objAnexos();
}  // namespace GeneralKR
