/*
 * Exercises the annex model, which keeps a declaration's product lines for each establishment in
 * an in-memory table, through the shared declaration and annex objects. The helpers build that
 * table from Linea values and read it back. They also replay, in order, the annex window's steps:
 * open from the summary, switch establishment, commit a value and save. The tests cover the
 * product list of an establishment, the rules for merging the current establishment into the table
 * and the window's list, loading, rate differences and applying them, saving and reopening, a
 * failed save, and error context.
 */
#include <gtest/gtest.h>

#include <QTreeWidget>
#include <memory>

#include "DeclaracionesTestKit.h"
#include "records/cKRAnexos.h"
#include "records/cKRDeclaraciones.h"
#include "support/Fixtures.h"

using declaraciones::ValoresProducto;
using dispatch::Variant;
using dispatch::VariantArray;

namespace {

// One line of the annex table; a key of 0 stands for the Empty key of a line added in memory.
struct Linea {
    int32_t csan, cses, producto;
    // Amounts are whole hundredths and the rate is whole millionths, the scale of the stored
    // columns; 24040 is a rate of 0.024040.
    int64_t exentas, base, tipo, cuota;
    // The defaulted equality and the printer below let EXPECT_EQ compare whole vectors of lines
    // and print the ones that differ.
    bool operator==(const Linea&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Linea& l) {
    return os << "{" << l.csan << " " << l.cses << " " << l.producto << " " << l.exentas << " " << l.base << " "
              << l.tipo << " " << l.cuota << "}";
}

Variant tabla(const std::vector<Linea>& lineas) {
    // Rows 0 to 7 of the first dimension are a line's fields. Lines take indexes 1 to n of the
    // second dimension, so ubound(2) is the line count and index 0 is never written.
    VariantArray t(0, 7, 0, static_cast<int32_t>(lineas.size()));
    for (int32_t i = 1; i <= static_cast<int32_t>(lineas.size()); ++i) {
        const Linea& l = lineas[static_cast<size_t>(i - 1)];
        // A zero key is left unset, so the cell stays Empty like a line added in memory.
        if (l.csan) t.at(0, i) = l.csan;
        // Row 1 always gets declaration key 1, which matches dec.CSDC = 1 in TheMergeRules.
        t.at(1, i) = int32_t{1};
        t.at(2, i) = l.cses;
        // The product goes in as a byte and the amounts as doubles, so the model has to convert
        // these variant types.
        t.at(3, i) = static_cast<uint8_t>(l.producto);
        t.at(4, i) = static_cast<double>(l.exentas);
        t.at(5, i) = static_cast<double>(l.base);
        t.at(6, i) = static_cast<double>(l.tipo);
        t.at(7, i) = static_cast<double>(l.cuota);
    }
    return t;
}

class AnexosModelTest : public decltest::DeclaracionesTest {
protected:
    cKRDeclaraciones& dec = GeneralKR::objDeclaraciones();
    cKRAnexos& anexos = GeneralKR::objAnexos();

    std::vector<Linea> lineas() const {
        std::vector<Linea> result;
        // Reads every line of the current table, skips row 1, and turns the amounts into whole
        // numbers with declaraciones::Entero. An Empty key reads back as 0, which is why Linea
        // uses 0 for it.
        const VariantArray& t = anexos.BufferAnexos.array();
        for (int32_t i = 1; i <= t.ubound(2); ++i)
            result.push_back({t.at(0, i).toLong(), t.at(2, i).toLong(), t.at(3, i).toLong(),
                              declaraciones::Entero(t.at(4, i)), declaraciones::Entero(t.at(5, i)),
                              declaraciones::Entero(t.at(6, i)), declaraciones::Entero(t.at(7, i))});
        return result;
    }

    // The annex window's opening from the declaration summary.
    void abrirAnexo(int32_t csdc, int16_t ejercicio, int16_t periodo) {
        decltest::AbrirDeclaracion(csdc, ejercicio, periodo);
        anexos.Procedencia = anexos::DesdeResumen;
        // Both flags are cleared before loading, so DiferenciasDeTipo afterwards holds only what
        // ComprobarDiferenciasDeTipo found.
        anexos.Modificado = false;
        anexos.DiferenciasDeTipo = false;
        anexos.InicializarDatos();
        anexos.CargarAnexos();
        anexos.ComprobarDiferenciasDeTipo();
        anexos.RellenarEstDecl();
    }
    // Switching to another establishment.
    void irA(int32_t cses) {
        // The current establishment is merged into the table before the key changes; otherwise its
        // edits would be lost. InicializarDatos then clears the amounts before the new
        // establishment loads.
        anexos.GuardarAnexo();
        anexos.CSES = cses;
        anexos.InicializarDatos();
        anexos.ObtenerAnexoEstab();
    }
    // A value committed in the annex window: a base recomputes the amounts, an exempt value not.
    void comprometer(int n, double valor, bool esBase) {
        const double antes = esBase ? anexos.BASIM(n) : anexos.SUMEX(n);
        // Only a real change marks the annex as modified; committing the same value again leaves
        // Modificado as it was.
        if (valor != antes) {
            esBase ? anexos.BASIM(n, valor) : anexos.SUMEX(n, valor);
            anexos.Modificado = true;
        }
        // Pending rate differences are applied once, on the first commit made while modified,
        // whether that commit is a base or an exempt value. Clearing the flag stops later commits
        // from applying them again.
        if (anexos.Modificado && anexos.DiferenciasDeTipo) {
            anexos.ActualizarTipos();
            anexos.DiferenciasDeTipo = false;
        }
        // Only a base recomputes the quotas, so an exempt value changes no quota unless the rates
        // were just applied.
        if (esBase) anexos.CalcularCuotas();
    }
    void base(int n, double valor) { comprometer(n, valor, true); }
    void exento(int n, double valor) { comprometer(n, valor, false); }
    // Save, as the annex window's Save command.
    bool guardar() {
        // The open establishment is merged first. An unmodified annex writes nothing and counts as
        // saved, and Modificado is cleared only when GuardarDeclaracion succeeds.
        anexos.GuardarAnexo();
        if (!anexos.Modificado) return true;
        const bool ok = anexos.GuardarDeclaracion();
        if (ok) anexos.Modificado = false;
        return ok;
    }
    std::string fila(const std::string& columnas, int32_t csdc) const {
        return consulta("SELECT " + columnas + " FROM T03_DECLARACIONES WHERE T03_CSDC = " + std::to_string(csdc));
    }
    std::string lineasGuardadas() const {
        // Lists every stored annex line of the file, whatever its declaration, as
        // cses:product:exempt:base:rate:quota with integer amounts, separated by spaces and
        // ordered by establishment, then product.
        return consulta(
            "SELECT GROUP_CONCAT(l, ' ') FROM (SELECT T04_CSES || ':' || T04_CODPRO || ':' || CAST(T04_SUMEXE AS INTEGER)"
            " || ':' || CAST(T04_BASIMP AS INTEGER) || ':' || CAST(T04_TIPIMP AS INTEGER) || ':' ||"
            " CAST(T04_CUOTA AS INTEGER) AS l FROM T04_ANEXOS ORDER BY T04_CSES, T04_CODPRO)");
    }
};

TEST_F(AnexosModelTest, TheProductsOfAnEstablishment) {
    // There are no products without a table or with a null one.
    EXPECT_EQ(anexos.ProductosEstablecimiento(7), "");  // no table yet
    anexos.BufferAnexos = Variant::null();
    EXPECT_EQ(anexos.ProductosEstablecimiento(7), "");
    anexos.BufferAnexos = tabla({{1, 7, 5, 0, 1, 0, 0}, {2, 7, 1, 0, 1, 0, 0}, {3, 8, 3, 0, 1, 0, 0},
                                 {4, 7, 2, 0, 1, 0, 0}, {5, 9, 6, 0, 1, 0, 0}, {6, 9, 5, 0, 1, 0, 0},
                                 {7, 9, 4, 0, 1, 0, 0}, {8, 9, 3, 0, 1, 0, 0}, {9, 9, 2, 0, 1, 0, 0},
                                 {10, 9, 1, 0, 1, 0, 0}});
    // Products come back sorted and comma-separated whatever their order in the table;
    // establishment 7's lines hold 5, 1 and 2 and give "1,2,5".
    EXPECT_EQ(anexos.ProductosEstablecimiento(7), "1,2,5");
    EXPECT_EQ(anexos.ProductosEstablecimiento(9), "1,2,3,4,5,6");
    EXPECT_EQ(anexos.ProductosEstablecimiento(10), "");
    const QHash<int32_t, QString> todos = anexos.ProductosPorEstablecimiento();
    // The hash holds only establishments that have lines, so 10 is absent. value() then gives an
    // empty QString, which is why the loop below also matches 10.
    EXPECT_EQ(todos, (QHash<int32_t, QString>{{7, "1,2,5"}, {8, "3"}, {9, "1,2,3,4,5,6"}}));
    for (const int32_t cses : {7, 8, 9, 10}) EXPECT_EQ(todos.value(cses), anexos.ProductosEstablecimiento(cses)) << cses;
    anexos.BufferAnexos = Variant::null();
    EXPECT_TRUE(anexos.ProductosPorEstablecimiento().isEmpty());
}

// The annex window's list, as the merge finds it.
struct VentanaDeAnexos {
    // The unique_ptr deletes the list along with the window, because the list is its child.
    std::unique_ptr<QWidget> ventana = std::make_unique<QWidget>();
    QTreeWidget* lista = new QTreeWidget(ventana.get());
    VentanaDeAnexos() {
        ventana->setObjectName("frmKRDetDeclaracion");
        lista->setObjectName("lsvEstablecimientos");
        // Column 0 holds each row's establishment key and column 5 starts as "sin tocar", so a
        // test can tell which row the merge rewrote.
        lista->setColumnCount(6);
        for (const char* cses : {"7", "8"}) lista->addTopLevelItem(new QTreeWidgetItem({cses, "", "", "", "", "sin tocar"}));
    }
    QString productos(int fila) const { return lista->topLevelItem(fila)->text(5); }
};

TEST_F(AnexosModelTest, TheMergeRules) {
    dec.CSDC = 1;
    // Establishment 7 starts with products 1 and 2 and establishment 8 with product 1. Every case
    // edits 7 only, so the list row for 8 must stay as it is.
    const std::vector<Linea> inicial = {{11, 7, 1, 0, 1000, 24040, 24}, {12, 7, 2, 500, 0, 24040, 0},
                                        {13, 8, 1, 0, 3000, 24040, 72}};
    struct Case {
        const char* que;
        int producto;
        ValoresProducto valores;
        std::vector<Linea> despues;
        QString productos7;  // the list's products column of establishment 7 afterwards
    } cases[] = {
        {"no change", 1, {0, 1000, 24040, 24}, inicial, "sin tocar"},
        {"an existing line with a negative base is updated", 1, {0, -500, 24040, -12},
         {{11, 7, 1, 0, -500, 24040, -12}, {12, 7, 2, 500, 0, 24040, 0}, {13, 8, 1, 0, 3000, 24040, 72}}, "sin tocar"},
        {"a new product with a negative base adds nothing", 3, {0, -500, 6010, -3}, inicial, "sin tocar"},
        {"exempt supplies alone add a line", 3, {1250, 0, 6010, 0},
         {{11, 7, 1, 0, 1000, 24040, 24}, {12, 7, 2, 500, 0, 24040, 0}, {13, 8, 1, 0, 3000, 24040, 72},
          {0, 7, 3, 1250, 0, 6010, 0}},
         "1,2,3"},
        {"exempt and base 0 remove the line", 2, {0, 0, 24040, 0},
         {{11, 7, 1, 0, 1000, 24040, 24}, {13, 8, 1, 0, 3000, 24040, 72}}, "1"},
    };
    // Each case starts from a new window and the initial table, so no case depends on another.
    for (const Case& c : cases) {
        VentanaDeAnexos ventana;
        anexos.BufferAnexos = tabla(inicial);
        anexos.CSES = 7;
        anexos.InicializarDatos();
        anexos.ObtenerAnexoEstab();
        // Sets one product's values as an edit would, in the order exempt, base, rate, quota.
        anexos.Escalados(c.producto) = c.valores;
        anexos.GuardarAnexo();
        EXPECT_EQ(lineas(), c.despues) << c.que;
        EXPECT_EQ(ventana.productos(0), c.productos7) << c.que;
        EXPECT_EQ(ventana.productos(1), "sin tocar") << c.que;
    }
    // a line added in memory carries the declaration's key and the product as an Integer
    anexos.Escalados(4) = {0, 100, 1000, 0};
    // The table is as the last case left it. Product 4 is new for establishment 7, so it is
    // appended as the last line.
    anexos.GuardarAnexo();
    const VariantArray& nueva = anexos.BufferAnexos.array();
    EXPECT_TRUE(nueva.at(0, nueva.ubound(2)).isEmpty());
    EXPECT_EQ(nueva.at(1, nueva.ubound(2)), Variant(int32_t{1}));
    // The product is stored as a 16-bit integer, although tabla wrote the other lines' products as
    // bytes.
    EXPECT_EQ(nueva.at(3, nueva.ubound(2)), Variant(int16_t{4}));
}

TEST_F(AnexosModelTest, AnEstablishmentWithoutValuesLeavesAnEmptyTableNotNull) {
    VentanaDeAnexos ventana;
    // With a null table and no values, the merge leaves an empty array with ubound 0 and does not
    // touch the list row.
    anexos.BufferAnexos = Variant::null();
    anexos.CSES = 7;
    anexos.GuardarAnexo();
    ASSERT_TRUE(anexos.BufferAnexos.isArray());
    EXPECT_EQ(anexos.BufferAnexos.array().ubound(2), 0);
    EXPECT_EQ(ventana.productos(0), "sin tocar");

    // A base for product 1 and an exempt value for product 2 each add a line.
    anexos.BASIM(1, 10.0);
    anexos.SUMEX(2, 1.0);
    anexos.GuardarAnexo();
    EXPECT_EQ(lineas().size(), 2u);
    EXPECT_EQ(ventana.productos(0), "1,2");
    // Clearing the values and merging again removes both lines. The column is rewritten to an
    // empty string rather than left as it was.
    anexos.InicializarDatos();
    anexos.GuardarAnexo();
    EXPECT_EQ(anexos.BufferAnexos.array().ubound(2), 0);
    EXPECT_EQ(ventana.productos(0), "");
}

TEST_F(AnexosModelTest, LoadingAnEstablishmentKeepsTheRatesOfProductsWithoutLines) {
    // Establishment 7 has product 3 and an out-of-range product 9; the line for establishment 8
    // must not load.
    anexos.BufferAnexos = tabla({{11, 7, 3, 100, 2000, 6010, 12}, {12, 8, 1, 5, 5, 5, 5}, {13, 7, 9, 1, 1, 1, 1}});
    for (int n = 1; n <= 6; ++n) anexos.Escalados(n) = {1, 2, 1000 * n, 3};
    anexos.CSES = 7;
    anexos.InicializarDatos();
    anexos.ObtenerAnexoEstab();
    for (int n = 1; n <= 6; ++n) {
        // Product 3 takes its line's values. Every other product loses its amounts but keeps the
        // rate preset above, and product 9's line reaches none of products 1 to 6.
        const ValoresProducto esperado = n == 3 ? ValoresProducto{100, 2000, 6010, 12} : ValoresProducto{0, 0, 1000 * n, 0};
        EXPECT_EQ(anexos.Escalados(n), esperado) << n;
    }
}

TEST_F(AnexosModelTest, RateDifferencesAgainstTheReferenceData) {
    anadirPeriodoDeTasas(2010, 1, {30000, 30000, 7000});  // a period with three rates only
    struct Case {
        int ejercicio;
        std::array<int, 6> tasas;
        bool diferencias;
        std::array<int, 6> vector;
    } cases[] = {
        {2004, decltest::kTasas2002, false, decltest::kTasas2002},
        {2004, {24040, 24040, 6010, 1001, 24040, 6010}, true, decltest::kTasas2002},
        {2001, {1, 2, 3, 4, 5, 6}, false, {1, 2, 3, 4, 5, 6}},        // no rate period
        {2010, {24040, 24040, 6010, 1000, 24040, 6010}, false, decltest::kTasas2002},  // a short vector
    };
    for (const Case& c : cases) {
        // In 2004, equal rates give no difference, and product 4 at 1001 instead of 1000 gives
        // one. For 2001, which has no period, and for 2010, whose period is short, no difference
        // is reported and the six rates equal the stored ones.
        abrirAnexo(insertarDeclaracion(c.ejercicio, 2, c.tasas), static_cast<int16_t>(c.ejercicio), 2);
        EXPECT_EQ(anexos.DiferenciasDeTipo, c.diferencias) << c.ejercicio;
        const auto vector = declaraciones::TasasDe(anexos.vBufferTasas);
        ASSERT_TRUE(vector) << c.ejercicio;
        for (size_t k = 0; k < 6; ++k) EXPECT_EQ((*vector)[k], c.vector[k]) << c.ejercicio;
    }
}

TEST_F(AnexosModelTest, ApplyingTheRatesRecomputesChangedLinesAndTheCurrentEstablishment) {
    anexos.vBufferTasas = declaraciones::VectorDeTasas({25000, 24040, 6010, 1000, 24040, 6010});
    anexos.BufferAnexos = tabla({{11, 7, 1, 0, 100000, 24040, 2404}, {12, 8, 1, 0, 100000, 25000, 999},
                                 {13, 8, 3, 0, 100000, 6010, 601}});
    anexos.CSES = 7;
    anexos.ObtenerAnexoEstab();
    // The in-memory base 125.00 gets rate 25000 and quota 3.125, rounded half away from zero to
    // 313.
    anexos.Escalados(1).BASIM = 12500;
    anexos.ActualizarTipos();
    EXPECT_EQ(lineas(), (std::vector<Linea>{{11, 7, 1, 0, 100000, 25000, 2500}, {12, 8, 1, 0, 100000, 25000, 999},
                                            {13, 8, 3, 0, 100000, 6010, 601}}));
    EXPECT_EQ(anexos.Escalados(1), (ValoresProducto{0, 12500, 25000, 313}));  // 3.125
    EXPECT_EQ(anexos.Escalados(3).TIPIM, 6010);

    anexos.BufferAnexos = Variant::null();  // without a table only the current rates change
    anexos.vBufferTasas = declaraciones::VectorDeTasas({1, 2, 3, 4, 5, 6});
    anexos.ActualizarTipos();
    EXPECT_TRUE(anexos.BufferAnexos.isNull());
    // Product 6 of the current establishment still takes the new vector's rate.
    EXPECT_EQ(anexos.Escalados(6).TIPIM, 6);
}

TEST_F(AnexosModelTest, TwoEstablishmentsSavedAndReopened) {
    const int32_t a = insertarEstablecimiento("A1");
    const int32_t b = insertarEstablecimiento("B2");
    const int32_t csdc = insertarDeclaracion(2004, 3);
    abrirAnexo(csdc, 2004, 3);
    // Both of the declarant's establishments are listed, and with no stored lines the table stays
    // null.
    ASSERT_EQ(anexos.BufferEstDecl.array().ubound(2), 2);
    EXPECT_TRUE(anexos.BufferAnexos.isNull());
    EXPECT_FALSE(anexos.DiferenciasDeTipo);

    anexos.CSES = a;
    anexos.ObtenerAnexoEstab();
    base(1, 1234.56);  // 29.6788224
    exento(2, 100.00);
    base(2, 125.00);   // 3.005
    base(3, 500.00);   // 3.005 at 0.006010
    EXPECT_EQ(anexos.TotalCuotas(), 2968 + 301 + 301);
    // Switching merges A's values into the table before B loads.
    irA(b);
    base(1, 0.07);     // 0.0016828
    base(4, 5.00);     // 0.005 at 0.001000
    exento(5, 12.50);
    EXPECT_TRUE(guardar());
    EXPECT_FALSE(anexos.Modificado);

    // B's product 1 keeps its line although the quota rounds to 0, because its base is not 0.
    // Product 5 has only an exempt value.
    EXPECT_EQ(lineasGuardadas(), std::to_string(a) + ":1:0:123456:24040:2968 " + std::to_string(a) +
                                     ":2:10000:12500:24040:301 " + std::to_string(a) + ":3:0:50000:6010:301 " +
                                     std::to_string(b) + ":1:0:7:24040:0 " + std::to_string(b) + ":4:0:500:1000:1 " +
                                     std::to_string(b) + ":5:1250:0:24040:0");
    // The declaration row sums each product over both establishments. Base 1 is 123456 + 7 =
    // 123463, and the total is 2968 + 301 + 301 + 0 + 1 = 3571.
    EXPECT_EQ(fila("T03_SUMEX1 || ' ' || T03_BASIM1 || ' ' || T03_CUOTA1 || ' ' || T03_SUMEX2 || ' ' || T03_BASIM2"
                   " || ' ' || T03_CUOTA2 || ' ' || T03_BASIM3 || ' ' || T03_CUOTA3 || ' ' || T03_CUOTA4 || ' ' ||"
                   " T03_SUMEX5 || ' ' || T03_CUOTA6 || ' ' || T03_TOTCUO", csdc),
              "0.0 123463.0 2968.0 10000.0 12500.0 301.0 50000.0 301.0 1.0 1250.0 0.0 3571.0");

    // reopened from the summary: the stored sums, and each establishment's values
    abrirAnexo(csdc, 2004, 3);
    EXPECT_EQ(dec.TOTCUOEscalado(), 3571);
    EXPECT_EQ(dec.Escalados(1), (ValoresProducto{0, 123463, 24040, 2968}));
    anexos.CSES = a;
    anexos.ObtenerAnexoEstab();
    EXPECT_EQ(anexos.Escalados(2), (ValoresProducto{10000, 12500, 24040, 301}));
    irA(b);
    EXPECT_EQ(anexos.Escalados(1), (ValoresProducto{0, 7, 24040, 0}));
    // B has no line for product 2, so its amounts are zero and its rate is the reference rate.
    EXPECT_EQ(anexos.Escalados(2), (ValoresProducto{0, 0, 24040, 0}));
    EXPECT_EQ(anexos.ProductosEstablecimiento(b), "1,4,5");
}

TEST_F(AnexosModelTest, ARatePeriodAddedLaterIsStoredByAnExemptOnlyEdit) {
    const int32_t est = insertarEstablecimiento("A1");
    const int32_t csdc = insertarDeclaracion(2005, 1);
    abrirAnexo(csdc, 2005, 1);
    anexos.CSES = est;
    anexos.ObtenerAnexoEstab();
    base(1, 125.00);
    ASSERT_TRUE(guardar());
    // The declaration was stored with the 2002 reference rates, so 125.00 gives quota 301.
    EXPECT_EQ(lineasGuardadas(), std::to_string(est) + ":1:0:12500:24040:301");

    // The 2004 period added afterwards applies to 2005, so reopening finds the stored rates
    // different.
    anadirPeriodoDeTasas(2004, 1, {25000, 26000, 7000, 2000, 27000, 8000});
    abrirAnexo(csdc, 2005, 1);
    EXPECT_TRUE(anexos.DiferenciasDeTipo);
    anexos.CSES = est;
    anexos.ObtenerAnexoEstab();
    exento(1, 10.00);  // the first change is an exempt value
    ASSERT_TRUE(guardar());
    // Applying the rates on that first change recomputes product 1's quota at 25000, although only
    // an exempt value was committed.
    EXPECT_EQ(lineasGuardadas(), std::to_string(est) + ":1:1000:12500:25000:313");  // 3.125
    // The new rates are stored for every product, including those without lines.
    EXPECT_EQ(fila("T03_TIPIM1 || ' ' || T03_TIPIM2 || ' ' || T03_TIPIM6 || ' ' || T03_CUOTA1 || ' ' || T03_TOTCUO",
                   csdc),
              "25000.0 26000.0 8000.0 313.0 313.0");
}

TEST_F(AnexosModelTest, AFailedSaveKeepsTheTableAndTheChangeMark) {
    const int32_t est = insertarEstablecimiento("A1");
    const int32_t csdc = insertarDeclaracion(2004, 1);
    insertarLinea(csdc, est, 1, 0, 1000, 24040, 24);
    sql("UPDATE T03_DECLARACIONES SET T03_BASIM1 = 1000, T03_CUOTA1 = 24, T03_TOTCUO = 24");
    abrirAnexo(csdc, 2004, 1);
    anexos.CSES = est;
    anexos.ObtenerAnexoEstab();
    // 20.00 x 0.024040 = 0.4808, so quota 48 goes into the table but is not stored.
    base(1, 20.00);
    anexos.GuardarAnexo();
    anexos.BufferAnexos.array().redimPreserve(2);  // a line the data server cannot store
    VariantArray& t = anexos.BufferAnexos.array();
    t.at(2, 2) = est;
    t.at(3, 2) = int32_t{300};
    const Variant antes = anexos.BufferAnexos;

    // The failed save returns false and leaves the table, the change mark, the stored line and the
    // total as they were.
    EXPECT_FALSE(anexos.GuardarDeclaracion());
    EXPECT_EQ(anexos.BufferAnexos, antes);
    EXPECT_TRUE(anexos.Modificado);
    EXPECT_EQ(lineasGuardadas(), std::to_string(est) + ":1:0:1000:24040:24");
    EXPECT_EQ(fila("T03_TOTCUO", csdc), "24.0");

    // With the user-data file in a missing folder, the save raises an error instead of returning
    // false, and the table is still unchanged. The path is then restored.
    GeneralKR::strMdbMod = QString::fromStdString(program.file("NOEXISTE/KIRUMOD.mdb"));
    EXPECT_NE(testsupport::errorNumberOf([&] { anexos.GuardarDeclaracion(); }), 0);
    EXPECT_EQ(anexos.BufferAnexos, antes);
    GeneralKR::strMdbMod = QString::fromStdString(mdbmod);

    anexos.BufferAnexos.array().redimPreserve(1);  // tried again without the bad line
    // With the bad line dropped, the same change is stored: base 2000, quota 48.
    EXPECT_TRUE(guardar());
    EXPECT_EQ(lineasGuardadas(), std::to_string(est) + ":1:0:2000:24040:48");
}

TEST_F(AnexosModelTest, MergeErrorsCarryTheirContext) {
    anexos.BufferAnexos = tabla({{11, 7, 1, 0, 1000, 24040, 24}});
    anexos.BufferAnexos.array().at(2, 1) = "no es un número";
    anexos.CSES = 7;
    try {
        anexos.GuardarAnexo();
        FAIL() << "no error";
    } catch (const dispatch::ComError& e) {
        EXPECT_EQ(e.number(), dispatch::err::TypeMismatch);
        // rfind at position 0 checks that the description starts with the failing method's name
        // and a line break.
        EXPECT_EQ(e.description().rfind("cKRAnexos.GuardarAnexo\r\n", 0), 0u) << e.description();
    }
}

}  // namespace
