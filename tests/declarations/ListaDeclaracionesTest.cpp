/*
 * Tests how `cKRListaDeclaraciones` fills its rows from the stored declarations of the fixture's
 * declarant, picks the row to select from `SelCSDC`, and deletes a declaration together with its
 * annex lines. `RellenarDeclaraciones` must run before `Filas`, `NumDecla` or
 * `BufferDeclaraciones` reflect what is stored; `FilaSeleccionada` works on rows already read.
 * Totals travel as whole hundredths in `T03_TOTCUO` and `Cuota`. An unreachable database makes
 * deletion answer false, while refilling throws a `ComError` carrying its call chain.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "DeclaracionesTestKit.h"
#include "records/cKRDeclaraciones.h"
#include "records/cKRListaDeclaraciones.h"
#include "common/Importes.h"

namespace {

class ListaDeclaracionesTest : public decltest::DeclaracionesTest {
protected:
    // A reference to the shared list object, so every step here changes the same state other code
    // reads through `GeneralKR`.
    cKRListaDeclaraciones& lista = GeneralKR::objListaDeclaraciones();

    // Inserts a declaration, then overwrites its total with `total` hundredths; returns its key.
    // For example, 123456750 stands for 1,234,567.50.
    int32_t conTotal(int ejercicio, int periodo, int64_t total) {
        const int32_t csdc = insertarDeclaracion(ejercicio, periodo);
        sql("UPDATE T03_DECLARACIONES SET T03_TOTCUO = " + std::to_string(total) +
            " WHERE T03_CSDC = " + std::to_string(csdc));
        return csdc;
    }
    std::string cuenta(const std::string& tabla) const { return consulta("SELECT COUNT(*) FROM " + tabla); }
};

TEST_F(ListaDeclaracionesTest, ADeclarantWithoutDeclarationsHasAnEmptyList) {
    // A declaration of another declarant, which must not count for this one.
    insertarDeclaracion(2004, 1, decltest::kTasas2002, declarante + 1);  // another declarant's
    // Stale buffer and selection, to show that an empty refill nulls the buffer but leaves
    // `SelCSDC` as it was.
    lista.BufferDeclaraciones = dispatch::Variant(int32_t{5});
    lista.SelCSDC = 4;
    lista.RellenarDeclaraciones();
    EXPECT_EQ(lista.NumDecla, 0);
    EXPECT_TRUE(lista.BufferDeclaraciones.isNull());
    EXPECT_TRUE(lista.Filas().empty());
    // With no rows, the row to select is 0.
    EXPECT_EQ(lista.FilaSeleccionada(lista.Filas()), 0);
    EXPECT_EQ(lista.SelCSDC, 4);
}

TEST_F(ListaDeclaracionesTest, RowsComeInPeriodOrderWithTheirExactTotals) {
    // Inserted out of order: c is stored first yet must come last, since rows follow year then
    // period.
    const int32_t c = conTotal(2005, 1, 123456750);  // 1,234,567.50
    const int32_t a = conTotal(2004, 3, 7);          // 0.07
    const int32_t b = conTotal(2004, 4, 0);
    insertarDeclaracion(2003, 1, decltest::kTasas2002, declarante + 1);
    lista.RellenarDeclaraciones();
    EXPECT_EQ(lista.NumDecla, 3);
    const std::vector<FilaDeclaracion> filas = lista.Filas();
    EXPECT_EQ(filas, (std::vector<FilaDeclaracion>{{a, 2004, 3, 7}, {b, 2004, 4, 0}, {c, 2005, 1, 123456750}}));
    EXPECT_EQ(Importes::Formatear(filas[2].Cuota, QLocale(QLocale::English)), "1,234,567.50");
    // filas[1] is b, whose total 0 shows as "0.00".
    EXPECT_EQ(Importes::Formatear(filas[1].Cuota, QLocale(QLocale::English)), "0.00");
}

TEST_F(ListaDeclaracionesTest, TotalsCrossAsWholeHundredths) {
    // Each total must come back exactly as the integer stored, up to 99999999999999 hundredths.
    for (const int64_t total : {int64_t{1005}, int64_t{29}, int64_t{100000001}, int64_t{99999999999999}}) {
        // Empties the table so only this total's row is listed.
        sql("DELETE FROM T03_DECLARACIONES");
        conTotal(2004, 1, total);
        lista.RellenarDeclaraciones();
        ASSERT_EQ(lista.Filas().size(), 1u);
        EXPECT_EQ(lista.Filas()[0].Cuota, total);
    }
}

// Rows are numbered from 1. A key of 0 gives the last row. A listed key gives its row and resets
// `SelCSDC` to 0. An unknown key gives the last row and is kept.
TEST_F(ListaDeclaracionesTest, TheRowToSelect) {
    std::vector<int32_t> claves;
    for (int periodo = 1; periodo <= 4; ++periodo) claves.push_back(insertarDeclaracion(2004, periodo));
    claves.push_back(insertarDeclaracion(2005, 1));
    lista.RellenarDeclaraciones();
    const std::vector<FilaDeclaracion> filas = lista.Filas();
    struct Case {
        int32_t sel;
        int fila;
        int32_t despues;
    } cases[] = {
        {0, 5, 0},                   // the latest declaration
        {claves[2], 3, 0},           // back from the third of five: that one, and the key is used up
        {claves[0], 1, 0},
        {9999, 5, 9999},             // a key the list does not hold: the last row
    };
    // The cases run in order on the same rows, with `SelCSDC` set anew before each.
    for (const Case& c : cases) {
        lista.SelCSDC = c.sel;
        EXPECT_EQ(lista.FilaSeleccionada(filas), c.fila) << c.sel;
        EXPECT_EQ(lista.SelCSDC, c.despues) << c.sel;
    }
}

TEST_F(ListaDeclaracionesTest, DeletingRemovesTheDeclarationWithItsLinesOnly) {
    const int32_t cses = insertarEstablecimiento("CIM1");
    const int32_t borrada = insertarDeclaracion(2004, 1);
    const int32_t queda = insertarDeclaracion(2004, 2);
    insertarLinea(borrada, cses, 1, 0, 1000, 24040, 24);
    insertarLinea(borrada, cses, 2, 100, 0, 24040, 0);
    insertarLinea(queda, cses, 1, 0, 2000, 24040, 48);

    // Deletion answers true and leaves the deleted key in the shared declaration object.
    EXPECT_TRUE(lista.EliminarDeclaracion(borrada));
    EXPECT_EQ(GeneralKR::objDeclaraciones().CSDC, borrada);
    EXPECT_EQ(cuenta("T03_DECLARACIONES"), "1");
    // Only `queda`'s annex line is left, so both lines of `borrada` went with it.
    EXPECT_EQ(consulta("SELECT GROUP_CONCAT(T04_CSDC) FROM T04_ANEXOS"), std::to_string(queda));

    // the only declaration left
    EXPECT_TRUE(lista.EliminarDeclaracion(queda));
    lista.RellenarDeclaraciones();
    EXPECT_EQ(lista.NumDecla, 0);
    EXPECT_TRUE(lista.BufferDeclaraciones.isNull());
    EXPECT_EQ(cuenta("T04_ANEXOS"), "0");
}

TEST_F(ListaDeclaracionesTest, AFailedDeletionAnswersFalse) {
    const int32_t csdc = insertarDeclaracion(2004, 1);
    // Points the program at a file that does not exist, so every later database access fails.
    GeneralKR::strMdbMod = QString::fromStdString(program.file("NOEXISTE/KIRUMOD.mdb"));
    EXPECT_FALSE(lista.EliminarDeclaracion(csdc));
    try {
        lista.RellenarDeclaraciones();
        FAIL() << "no error";
    } catch (const dispatch::ComError& e) {
        EXPECT_EQ(e.description().rfind("cKRListaDeclaraciones.RellenarDeclaraciones\r\n"
                                        "cListaDeclaraciones.NumeroDeDeclaraciones\r\n", 0),
                  0u)
            << e.description();
    }
    // Restores the real file, which still holds the declaration that failed to be deleted.
    GeneralKR::strMdbMod = QString::fromStdString(mdbmod);
    EXPECT_EQ(cuenta("T03_DECLARACIONES"), "1");
}

}  // namespace
