/*
 * Tests `cKRNuevaDec`, the new-declaration logic. `Sugerencia` proposes the year and quarter after
 * the latest listed declaration. `EjercicioTecleado` applies the year box rules, and
 * `PeriodoPermitido` checks the quarter limit of the last year. `ValidarDatos` gathers missing
 * values and duplicates into one list. `GuardarDeclaracion` inserts the row with the rates of its
 * period, and `CargaPeriodos` and `ObtPeriodo` load the quarter list and read it back. The limits
 * come from `GeneralKR` (`intEjeMax`, `intPerMax`, `intIdioma`) and the stored data. `Sugerencia`
 * reads the declarations list, so that list must be refilled first.
 */
#include <gtest/gtest.h>

#include <QTreeWidget>
#include <QHeaderView>

#include "DeclaracionesTestKit.h"
#include "records/cKRListaDeclaraciones.h"
#include "records/cKRNuevaDec.h"
#include "support/Fixtures.h"

using decltest::Aviso;
using decltest::Dialogos;
using decltest::Errores;
using Regla = cKRNuevaDec::ReglaEjercicio;

namespace {

class NuevaDecTest : public decltest::DeclaracionesTest {
protected:
    // The shared new-declaration object; its `Ejercicio` and `Periodo` carry over between steps
    // unless reset.
    cKRNuevaDec& nueva = GeneralKR::objNuevaDec();

    // Sets the choice directly, without the year box or quarter rules.
    void elegir(int16_t ejercicio, int16_t periodo) {
        nueva.Ejercicio = ejercicio;
        nueva.Periodo = periodo;
    }
    // Counts every stored declaration, of any declarant.
    int declaraciones() const { return std::stoi(consulta("SELECT COUNT(*) FROM T03_DECLARACIONES")); }
};

// Worked cases follow. After 2004/4 comes 2005/1. After 2012/4 the next year 2013 passes `ejeMax`
// 2012, giving 0/0. After 2001/1 the next quarter's year 2001 is below 2002, also 0/0. After
// 2006/3 with `perMax` 2 comes 2006/4, since the quarter limit is not applied here.
TEST_F(NuevaDecTest, TheProposalFollowsTheLatestDeclaration) {
    struct Case {
        std::vector<std::pair<int, int>> declaraciones;  // in the order they are stored
        int16_t ejeMax, perMax;
        std::pair<int16_t, int16_t> propuesta;
    } cases[] = {
        {{{2004, 2}}, 2006, 4, {2004, 3}},
        {{{2004, 4}}, 2006, 4, {2005, 1}},
        {{{2012, 4}}, 2012, 4, {0, 0}},
        {{{2006, 3}}, 2006, 2, {2006, 4}},             // PERMAX is not consulted
        {{{2001, 1}}, 2006, 4, {0, 0}},
        {{{2007, 1}}, 2006, 4, {0, 0}},
        {{{2004, 1}, {2004, 3}}, 2012, 4, {2004, 4}},             // a gap is not filled
        {{{2004, 1}, {2004, 4}, {2004, 2}}, 2012, 4, {2005, 1}},
        {{{2005, 1}, {2004, 3}}, 2012, 4, {2005, 2}},  // the latest period, not the latest stored
    };
    for (const Case& c : cases) {
        sql("DELETE FROM T03_DECLARACIONES");
        for (const auto& [ejercicio, periodo] : c.declaraciones) insertarDeclaracion(ejercicio, periodo);
        GeneralKR::intEjeMax = c.ejeMax;
        GeneralKR::intPerMax = c.perMax;
        // `Sugerencia` works from the list, so it is refilled after the table changes.
        GeneralKR::objListaDeclaraciones().RellenarDeclaraciones();
        // Seeds 9/9 so every case shows `Sugerencia` overwriting both values, including to 0/0.
        elegir(9, 9);
        nueva.Sugerencia();
        // The year of the last inserted declaration names the failing case.
        EXPECT_EQ(std::make_pair(nueva.Ejercicio, nueva.Periodo), c.propuesta) << c.declaraciones.back().first;
    }
}

TEST_F(NuevaDecTest, WithoutDeclarationsTheProposalLeavesBothValues) {
    // An empty list: the proposal must leave the previous choice untouched.
    GeneralKR::objListaDeclaraciones().RellenarDeclaraciones();
    elegir(2004, 3);
    nueva.Sugerencia();
    EXPECT_EQ(nueva.Ejercicio, 2004);
    EXPECT_EQ(nueva.Periodo, 3);
}

// Partial years such as "2" or "200" are kept as typed and shown. Retyping the current year gives
// `SinCambios`. Four-digit years outside 2002 to 2012 are refused: `Ejercicio` becomes 0 and one
// warning is shown. "0200" is refused although "200" is kept; "0" and "" both give 0.
TEST_F(NuevaDecTest, TheYearBoxRules) {
    struct Case {
        const char* texto;
        int16_t antes;
        Regla regla;
        int16_t despues;
        QString aviso;
    } cases[] = {
        {"", 2004, Regla::Mostrar, 0, {}},
        {"0", 0, Regla::Mostrar, 0, {}},    // shown again as an empty box
        {"2", 0, Regla::Mostrar, 2, {}},
        {"200", 20, Regla::Mostrar, 200, {}},
        {"2004", 200, Regla::Mostrar, 2004, {}},
        {"2004", 2004, Regla::SinCambios, 2004, {}},
        {"2002", 200, Regla::Mostrar, 2002, {}},
        {"2012", 201, Regla::Mostrar, 2012, {}},
        {"2001", 200, Regla::Rechazado, 0, "El ejercicio debe ser igual o superior al año 2002"},
        {"0200", 20, Regla::Rechazado, 0, "El ejercicio debe ser igual o superior al año 2002"},
        {"2013", 201, Regla::Rechazado, 0, "El ejercicio debe ser igual o anterior al año 2012"},
        {"9999999", 201, Regla::Rechazado, 0, "El ejercicio debe ser igual o anterior al año 2012"},
    };
    const QString titulo = "Se perderán las modificaciones realizadas, ¿Desea continuar?";
    for (const Case& c : cases) {
        nueva.Ejercicio = c.antes;
        // Built anew for each case, so the recorded warnings belong to that case only.
        Dialogos dialogos;
        EXPECT_EQ(nueva.EjercicioTecleado(c.texto), c.regla) << c.texto;
        EXPECT_EQ(nueva.Ejercicio, c.despues) << c.texto;
        const std::vector<Aviso> esperados =
            c.aviso.isEmpty() ? std::vector<Aviso>{} : std::vector<Aviso>{{titulo, c.aviso}};
        EXPECT_EQ(dialogos.avisos, esperados) << c.texto;
    }
}

TEST_F(NuevaDecTest, TheYearLimitMessagesInBasque) {
    // 1000 selects the Basque texts, as the expected title and messages show.
    GeneralKR::intIdioma = 1000;
    Dialogos dialogos;
    // The static check warns on each refusal, once per call.
    EXPECT_FALSE(cKRNuevaDec::EjercicioPermitido(2001));
    EXPECT_FALSE(cKRNuevaDec::EjercicioPermitido(2013));
    EXPECT_EQ(dialogos.avisos,
              (std::vector<Aviso>{
                  {"Aldaketak galduko egingo dira. Jarraitu nahi al duzu?",
                   "Ekitaldia 2002 urtea baino beranduagokoa izan behar da"},
                  {"Aldaketak galduko egingo dira. Jarraitu nahi al duzu?",
                   "Ekitaldia 2012 urtea baino lehenagokoa izan behar da"}}));
}

TEST_F(NuevaDecTest, AQuarterAfterTheLastOneOfTheLastYearIsRefused) {
    // With `intPerMax` 2, in the last year 2012 only quarters 1 and 2 are allowed; 2011 takes
    // quarter 4.
    GeneralKR::intPerMax = 2;
    struct Case {
        int16_t ejercicio, periodo;
        bool permitido;
    } cases[] = {{2012, 3, false}, {2012, 4, false}, {2012, 2, true}, {2011, 4, true}};
    for (const Case& c : cases) {
        nueva.Ejercicio = c.ejercicio;
        Dialogos dialogos;
        EXPECT_EQ(nueva.PeriodoPermitido(c.periodo), c.permitido) << c.ejercicio << " " << c.periodo;
        const std::vector<Aviso> esperados =
            c.permitido ? std::vector<Aviso>{}
                        : std::vector<Aviso>{{"Se perderán las modificaciones realizadas, ¿Desea continuar?",
                                              "El periodo máximo pare este año es el 2º Trimestre"}};
        EXPECT_EQ(dialogos.avisos, esperados);
    }
}

TEST_F(NuevaDecTest, ValidationShowsTheMissingValuesAndDuplicatesTogether) {
    // Only the declarant's own 2004/1 counts as a duplicate; 2004/2 belongs to another declarant
    // and does not.
    insertarDeclaracion(2004, 1);
    insertarDeclaracion(2004, 2, decltest::kTasas2002, declarante + 1);  // another declarant's
    struct Case {
        int16_t ejercicio, periodo;
        std::vector<Errores> listas;
    } cases[] = {
        {0, 0, {{{1, 11}, {2, 12}}}},
        {2004, 0, {{{2, 12}}}},
        {0, 3, {{{1, 11}}}},
        {2004, 1, {{{5, 13}}}},
        {2004, 2, {}},
    };
    for (const Case& c : cases) {
        elegir(c.ejercicio, c.periodo);
        Dialogos dialogos;
        // `ValidarDatos` answers true exactly when no list is expected. A missing year and a
        // missing quarter appear together in one list, and none of these cases shows a warning.
        EXPECT_EQ(nueva.ValidarDatos(), c.listas.empty()) << c.ejercicio << " " << c.periodo;
        EXPECT_EQ(dialogos.listas, c.listas) << c.ejercicio << " " << c.periodo;
        EXPECT_TRUE(dialogos.avisos.empty());
    }
}

// A year of 200, kept by the year box, is refused here with the lower-limit warning and no
// validation list.
TEST_F(NuevaDecTest, AYearOutsideTheLimitsIsRefusedAndNothingIsInserted) {
    struct Case {
        int16_t ejercicio;
        QString aviso;
    } cases[] = {{200, "El ejercicio debe ser igual o superior al año 2002"},
                 {2001, "El ejercicio debe ser igual o superior al año 2002"},
                 {2013, "El ejercicio debe ser igual o anterior al año 2012"}};
    for (const Case& c : cases) {
        elegir(c.ejercicio, 1);
        Dialogos dialogos;
        EXPECT_FALSE(nueva.ValidarDatos());
        ASSERT_EQ(dialogos.avisos.size(), 1u);
        EXPECT_EQ(dialogos.avisos[0].texto, c.aviso);
        EXPECT_TRUE(dialogos.listas.empty());
    }
    EXPECT_EQ(declaraciones(), 0);
}

TEST_F(NuevaDecTest, SavingInsertsTheDeclarationWithTheRatesOfItsPeriod) {
    // Adds a rate period starting at 2005/1. A declaration takes the rates of the latest period
    // starting at or before it, so 2006/3 gets these and 2004/4 the earlier ones.
    anadirPeriodoDeTasas(2005, 1, {25000, 26000, 7000, 2000, 27000, 8000});
    // A single declarant with key 17, made current, shows the inserted row takes its `T03_CSDE`
    // from `objDeclarante`.
    sql("DELETE FROM T01_DECLARANTES");
    sql("INSERT INTO T01_DECLARANTES (T01_CSDE, T01_NIF) VALUES (17, '1Z')");
    GeneralKR::objDeclarante().CSDE = 17;
    struct Case {
        int16_t ejercicio, periodo;
        const char* tasas;
    } cases[] = {
        {2005, 1, "25000.0 26000.0 7000.0 2000.0 27000.0 8000.0"},
        {2004, 4, "24040.0 24040.0 6010.0 1000.0 24040.0 6010.0"},
        {2006, 3, "25000.0 26000.0 7000.0 2000.0 27000.0 8000.0"},
    };
    for (const Case& c : cases) {
        elegir(c.ejercicio, c.periodo);
        const int32_t csdc = nueva.GuardarDeclaracion();
        // The returned key is the newest row's key.
        EXPECT_EQ(std::to_string(csdc), consulta("SELECT MAX(T03_CSDC) FROM T03_DECLARACIONES"));
        EXPECT_EQ(consulta("SELECT T03_CSDE || ' ' || T03_EJERCI || ' ' || T03_PERIOD || ' ' || T03_TOTCUO"
                           " FROM T03_DECLARACIONES WHERE T03_CSDC = " + std::to_string(csdc)),
                  "17 " + std::to_string(c.ejercicio) + " " + std::to_string(c.periodo) + " 0.0");
        EXPECT_EQ(consulta("SELECT T03_TIPIM1 || ' ' || T03_TIPIM2 || ' ' || T03_TIPIM3 || ' ' || T03_TIPIM4 || ' ' ||"
                           " T03_TIPIM5 || ' ' || T03_TIPIM6 FROM T03_DECLARACIONES WHERE T03_CSDC = " +
                           std::to_string(csdc)),
                  c.tasas);
    }
}

TEST_F(NuevaDecTest, APeriodWithoutRatesInsertsNothing) {
    // 2001/4 lies before every stored rate period, so saving throws with its own context first and
    // inserts nothing.
    elegir(2001, 4);
    try {
        nueva.GuardarDeclaracion();
        FAIL() << "no error";
    } catch (const dispatch::ComError& e) {
        EXPECT_EQ(e.description().rfind("cNuevaDec.GuardarDeclaracion\r\n", 0), 0u) << e.description();
    }
    EXPECT_EQ(declaraciones(), 0);
}

TEST_F(NuevaDecTest, AFailedDuplicateCheckCarriesBothContexts) {
    // An unreachable file makes the duplicate check throw; the description carries `ValidarDatos`
    // then `DecDuplicadas`.
    GeneralKR::strMdbMod = QString::fromStdString(program.file("NOEXISTE/KIRUMOD.mdb"));
    elegir(2004, 1);
    try {
        nueva.ValidarDatos();
        FAIL() << "no error";
    } catch (const dispatch::ComError& e) {
        EXPECT_EQ(e.description().rfind("cNuevaDec.ValidarDatos\r\ncNuevaDec.DecDuplicadas\r\n", 0), 0u)
            << e.description();
    }
    // Restores the real file for the tests that follow.
    GeneralKR::strMdbMod = QString::fromStdString(mdbmod);
}

TEST_F(NuevaDecTest, TheQuarterListAndItsTexts) {
    QWidget ventana;
    auto* lsvPeriodos = new QTreeWidget(&ventana);
    lsvPeriodos->setObjectName("lsvPeriodos");
    lsvPeriodos->resize(200, 100);
    // A stale entry that `CargaPeriodos` must clear, leaving exactly four quarters.
    lsvPeriodos->addTopLevelItem(new QTreeWidgetItem({"viejo"}));
    for (const int idioma : {0, 1000}) {
        GeneralKR::intIdioma = static_cast<int16_t>(idioma);
        // Finds the list by its object name `lsvPeriodos` inside the given widget. It sets one
        // column 16 pixels narrower than the 200-pixel list.
        nueva.CargaPeriodos(ventana);
        ASSERT_EQ(lsvPeriodos->topLevelItemCount(), 4);
        EXPECT_EQ(lsvPeriodos->columnCount(), 1);
        EXPECT_EQ(lsvPeriodos->headerItem()->text(0), "periodo");
        EXPECT_EQ(lsvPeriodos->columnWidth(0), 200 - 16);  // 240 twips less
        EXPECT_TRUE(lsvPeriodos->header()->sectionsMovable());
        const QString tercero = lsvPeriodos->topLevelItem(2)->text(0);
        EXPECT_EQ(tercero, idioma ? "3. hiruhilekoa" : "3º Trimestre");
        // Reads the quarter number back from the shown text in the current language.
        nueva.ObtPeriodo(tercero);
        EXPECT_EQ(nueva.Periodo, 3);
    }
    // `intIdioma` is still 1000 after the loop, so the Spanish text does not parse and gives
    // `TypeMismatch`.
    EXPECT_EQ(testsupport::errorNumberOf([&] { nueva.ObtPeriodo("3º Trimestre"); }), dispatch::err::TypeMismatch);
    QWidget sinLista;
    // A widget without `lsvPeriodos` gives `MemberNotSupported`.
    EXPECT_EQ(testsupport::errorNumberOf([&] { nueva.CargaPeriodos(sinLista); }), dispatch::err::MemberNotSupported);
}

}  // namespace
