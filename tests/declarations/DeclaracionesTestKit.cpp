/*
 * Implements the shared declaration-test kit. SetUp runs the program fixture, sets the year limits
 * and stores a declarant as the current one. TearDown checks that every stored amount and rate is
 * whole, then resets the declarant before the program fixture ends. The SQL helpers use the
 * user-data file mdbmod, and rate periods go to the reference file mdblec.
 */
#include "DeclaracionesTestKit.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "records/cKRAnexos.h"
#include "records/cKRDeclaraciones.h"
#include "records/cKRListaDeclaraciones.h"
#include "records/cKRNuevaDec.h"
#include "records/cKRDeclarante.h"
#include "common/GeneralKR.h"
#include "common/frmKRListaErrores.h"
#include "support/Records.h"

namespace decltest {

Dialogos::Dialogos()
    : mensajes_(shelltest::ModalAnswer::named(QStringLiteral("frmKRMsgBox")),
                [this](QWidget* box) {
                    const shelltest::Shown shown = shelltest::readMessage(box);
                    avisos.push_back({shown.titulo, shown.mensaje});
                    // Accepting closes the box, so the modal step that showed it returns.
                    shelltest::click(box, "cmdAceptar");
                },
                shelltest::ModalAnswer::Times::every),
      listasDeErrores_(shelltest::ModalAnswer::named(QStringLiteral("frmKRListaErrores")),
                       [this](QWidget* lista) {
                           listas.push_back(shelltest::readErrors(lista));
                           lista->close();
                       },
                       shelltest::ModalAnswer::Times::every) {}

void AbrirDeclaracion(int32_t csdc, int16_t ejercicio, int16_t periodo) {
    GeneralKR::objDeclaraciones().AbrirGuardada(csdc, ejercicio, periodo);
}

void EstadoInicial() {
    GeneralKR::intEjeMin = 2002;
    GeneralKR::intPerMin = 1;
    GeneralKR::intEjeMax = 2012;
    GeneralKR::intPerMax = 4;
}

void DeclaracionesTest::SetUp() {
    ProgramTest::SetUp();
    EstadoInicial();
    sql("INSERT INTO T01_DECLARANTES (T01_NIF, T01_NOMBRE) VALUES ('12345678Z', 'GASOLINERA URBELTZ')");
    // The new declarant's key is read back as the largest key in the table.
    declarante = std::stoi(consulta("SELECT MAX(T01_CSDE) FROM T01_DECLARANTES"));
    GeneralKR::objDeclarante().CSDE = declarante;
}

void DeclaracionesTest::TearDown() {
    // Builds one query that adds the count of annex lines with any non-whole column to the count
    // of declaration rows with a non-whole total or product column.
    std::string noEnteros = "SELECT (SELECT COUNT(*) FROM T04_ANEXOS WHERE";
    for (const char* columna : {"T04_SUMEXE", "T04_BASIMP", "T04_TIPIMP", "T04_CUOTA"})
        noEnteros += std::string(" ") + columna + " <> ROUND(" + columna + ") OR";
    noEnteros += " 0) + (SELECT COUNT(*) FROM T03_DECLARACIONES WHERE T03_TOTCUO <> ROUND(T03_TOTCUO)";
    for (int k = 1; k <= 6; ++k)
        for (const char* valor : {"T03_SUMEX", "T03_BASIM", "T03_TIPIM", "T03_CUOTA"})
            noEnteros += " OR " + std::string(valor) + std::to_string(k) + " <> ROUND(" + valor + std::to_string(k) + ")";
    noEnteros += ")";
    EXPECT_EQ(consulta(noEnteros), "0") << "a stored amount or rate is not a whole number";
    // Resetting the declarant object keeps this test's declarant from carrying into the next test.
    GeneralKR::objDeclarante() = cKRDeclarante();
    ProgramTest::TearDown();
}

void DeclaracionesTest::sql(const std::string& statement) const { testsupport::runSql(mdbmod, statement); }

std::string DeclaracionesTest::consulta(const std::string& query) const {
    return testsupport::querySingle(mdbmod, query);
}

int32_t DeclaracionesTest::insertarDeclaracion(int ejercicio, int periodo, const std::array<int, 6>& tasas,
                                               int32_t csde) const {
    // A csde of 0 means the fixture's declarant.
    return testsupport::storeDeclaration(mdbmod, csde ? csde : declarante, ejercicio, periodo, tasas);
}

int32_t DeclaracionesTest::insertarEstablecimiento(const std::string& cim) const {
    sql("INSERT INTO T02_ESTABLECIMIENTOS (T02_CSDE, T02_CIM, T02_DOMICI, T02_PROVIN, T02_CODMUN, T02_NOMMUN)"
        " VALUES (" + std::to_string(declarante) + ", '" + cim + "', 'NAGUSIA 1', 20, 2, 'ZUBIALDE')");
    return std::stoi(consulta("SELECT MAX(T02_CSES) FROM T02_ESTABLECIMIENTOS"));
}

int32_t DeclaracionesTest::insertarLinea(int32_t csdc, int32_t cses, int producto, int64_t exentas, int64_t base,
                                         int64_t tipo, int64_t cuota) const {
    return testsupport::storeAnnexLine(mdbmod, csdc, cses, producto, exentas, base, tipo, cuota);
}

void DeclaracionesTest::anadirPeriodoDeTasas(int ejercicio, int periodo, const std::vector<int>& tasas) const {
    // Each rate becomes one row with product code k + 1. A list shorter than six makes a short
    // period, as RateDifferencesAgainstTheReferenceData uses.
    for (size_t k = 0; k < tasas.size(); ++k)
        testsupport::runSql(mdblec, "INSERT INTO T01_TIPOS (T01_EJERCICIO, T01_PERIODO, T01_CODPROD, T01_TIPIMP)"
                                    " VALUES (" + std::to_string(ejercicio) + ", " + std::to_string(periodo) + ", " +
                                        std::to_string(k + 1) + ", " + std::to_string(tasas[k]) + ")");
}

}  // namespace decltest
