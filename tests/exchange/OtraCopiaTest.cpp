// The import and the export while another copy of the program, a process of its own, holds the
// data file past the wait (shortened in the loaded data server): the user is told in the
// program's language with the program's message box, nothing is written that the message does
// not own to, and the same command tried again once the other copy lets go does its work once.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <filesystem>
#include <optional>

#include "ExchangeTestKit.h"
#include "common/GeneralKR.h"
#include "exchange/ExporacionKR.h"
#include "exchange/cKRExportaciones.h"
#include "support/LibraryWait.h"
#include "support/OtherCopy.h"

using exchangetest::lineaValida;
using exchangetest::Respuestas;
using testsupport::OtherCopy;

namespace {

constexpr std::chrono::milliseconds kEspera{50};

const char* const kOcupadaCastellano =
    "Otra copia del programa está guardando datos: no se ha guardado nada. Inténtelo de nuevo dentro de un momento";
const char* const kOcupadaEuskera =
    "Programaren beste kopia bat datuak gordetzen ari da: ez da ezer gorde. Saiatu berriro une batean";

class OtraCopia : public exchangetest::ExchangeTest {
protected:
    std::optional<testsupport::ShortWaitInLibrary> espera;
    std::optional<OtherCopy> otra;

    void SetUp() override {
        ExchangeTest::SetUp();
        espera.emplace("svrKIRU.cKRGeneral");
    }
    void TearDown() override {
        otra.reset();
        espera.reset();
        GeneralKR::intIdioma = 0;
        ExchangeTest::TearDown();
    }
    // The other copy takes the data file with `sql`, leaving its transaction open.
    void retener(const char* sql) {
        otra.emplace(mdbmod, sql);
        ASSERT_TRUE(otra->ready());
    }
    // What the error report would have left: its log in the temporary folder.
    QStringList informesEscritos() const {
        return QDir(QString::fromStdString((program.path() / "tmp").string())).entryList(QDir::Files);
    }
    std::string nifs() const { return consulta("SELECT group_concat(T01_NIF) FROM T01_DECLARANTES ORDER BY T01_CSDE"); }
};

struct Cuenta {
    int32_t importados, incorrectos, sustituidos, ignorados;
    bool operator==(const Cuenta&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Cuenta& c) {
    return os << c.importados << "/" << c.incorrectos << "/" << c.sustituidos << "/" << c.ignorados;
}
Cuenta de(const ImportacionKR::Contadores& c) { return {c.importados, c.incorrectos, c.sustituidos, c.ignorados}; }

// The other copy starts its save before the import, or after the import stored two lines (the
// run then stops at line 3 and keeps those two). Tried again in automatic mode, the import stores
// the lines it had not stored and replaces the others: every declarant once.
TEST_F(OtraCopia, AnImportThatMeetsAnotherCopysSaveSaysWhatItStoredAndARetryStoresTheRest) {
    const struct Caso {
        int16_t idioma;
        int32_t trasLinea;  // 0: before the run
        const char* titulo;
        const char* texto;
        Cuenta cuenta, reintento;
        const char* guardados;
    } casos[] = {
        {0, 0, "Importación datos de declarantes", kOcupadaCastellano, {0, 0, 0, 0}, {3, 0, 0, 0}, "NULL"},
        {1000, 0, "Aitortzaileen inpotazioa", kOcupadaEuskera, {0, 0, 0, 0}, {3, 0, 0, 0}, "NULL"},
        {0, 2, "Importación datos de declarantes",
         "Otra copia del programa está guardando datos: la importación se ha detenido en la línea 3. Declarantes "
         "guardados de las líneas anteriores: 2. Inténtelo de nuevo dentro de un momento",
         {2, 0, 0, 0}, {1, 0, 2, 0}, "11111111H,22222222J"},
        {1000, 2, "Aitortzaileen inpotazioa",
         "Programaren beste kopia bat datuak gordetzen ari da: inportazioa 3. lerroan gelditu da. Aurreko "
         "lerroetatik gordetako aitortzaileak: 2. Saiatu berriro une batean",
         {2, 0, 0, 0}, {1, 0, 2, 0}, "11111111H,22222222J"},
    };
    const QString fichero = escribir("Declaran.txt", lineaValida("11111111H") + "\r\n" + lineaValida("22222222J") +
                                                         "\r\n" + lineaValida("33333333P") + "\r\n");
    for (const Caso& c : casos) {
        const std::string como = std::to_string(c.idioma) + " " + std::to_string(c.trasLinea);
        GeneralKR::intIdioma = c.idioma;
        testsupport::runSql(mdbmod, "DELETE FROM T01_DECLARANTES");
        espera->sleeps.clear();
        if (c.trasLinea == 0) retener("BEGIN IMMEDIATE");
        ImportacionKR::Opciones opciones;
        opciones.automatico = true;
        opciones.avance = [&](int32_t hechas, int32_t) {
            if (hechas == c.trasLinea) retener("BEGIN IMMEDIATE");
        };
        {
            Respuestas respuestas;
            const ImportacionKR::Resultado parada = ImportacionKR::Import(fichero, opciones);
            EXPECT_EQ(de(parada.cuenta), c.cuenta) << como;
            EXPECT_TRUE(parada.otraCopiaOcupada) << como;
            ASSERT_EQ(respuestas.vistos.size(), 1u) << como;
            EXPECT_EQ(respuestas.vistos[0].ventana, "frmKRMsgBox") << como;
            EXPECT_EQ(respuestas.vistos[0].titulo, QString::fromUtf8(c.titulo)) << como;
            EXPECT_EQ(respuestas.vistos[0].texto, QString::fromUtf8(c.texto)) << como;
        }
        EXPECT_EQ(espera->waited(), kEspera) << como;
        EXPECT_EQ(informesEscritos(), QStringList()) << como;
        EXPECT_EQ(nifs(), c.guardados) << como;
        EXPECT_EQ(log(), QStringList()) << como;

        ASSERT_TRUE(otra->commit()) << como;
        otra.reset();
        opciones.avance = {};
        Respuestas respuestas;
        const ImportacionKR::Resultado reintento = ImportacionKR::Import(fichero, opciones);
        EXPECT_EQ(de(reintento.cuenta), c.reintento) << como;
        EXPECT_FALSE(reintento.otraCopiaOcupada) << como;
        EXPECT_TRUE(respuestas.vistos.empty()) << como;
        EXPECT_EQ(nifs(), "11111111H,22222222J,33333333P") << como;
    }
}

// The other copy's save keeps the file from being read before the first declarant, or after the
// first one was written: the export says so, leaves the previous file as it was and no other, and
// the same export tried again writes each declarant once.
TEST_F(OtraCopia, AnExportThatMeetsAnotherCopysSaveWritesNothingAndARetryWritesEachDeclarantOnce) {
    const struct Caso {
        int16_t idioma;
        int32_t trasDeclarante;  // 0: before the export
        const char* texto;
    } casos[] = {
        {0, 0, kOcupadaCastellano},
        {1000, 1, kOcupadaEuskera},
    };
    const std::vector<int32_t> claves = {guardar("11111111H", "PRIMERO"), guardar("22222222J", "SEGUNDO"),
                                   guardar("33333333P", "TERCERO")};
    const QString fichero = escribir("Declaran.txt", "anterior\r\n");
    const QStringList antes = QDir(folder).entryList(QDir::Files);
    for (const Caso& c : casos) {
        const std::string como = std::to_string(c.idioma) + " " + std::to_string(c.trasDeclarante);
        GeneralKR::intIdioma = c.idioma;
        dispatch::VariantArray elegidos(0, 2);
        for (int32_t i = 0; i < 3; ++i) elegidos.at(i) = claves[static_cast<size_t>(i)];
        GeneralKR::objExportaciones().vBufferDtes = elegidos;
        espera->sleeps.clear();
        if (c.trasDeclarante == 0) retener("BEGIN EXCLUSIVE");
        const ExporacionKR::Ventana ventana{"frmKRFicheroAExportar", "Exportar", {}, [&](int32_t hechos, int32_t) {
                                                if (hechos == c.trasDeclarante) retener("BEGIN EXCLUSIVE");
                                            }};
        {
            Respuestas respuestas({"cmdAceptar"});  // the overwrite question
            EXPECT_EQ(ExporacionKR::ExportarDeclarantes(fichero, ventana), ExporacionKR::Resultado::Ocupado) << como;
            ASSERT_EQ(respuestas.vistos.size(), 2u) << como;
            EXPECT_EQ(respuestas.vistos[1].ventana, "frmKRMsgBox") << como;
            EXPECT_EQ(respuestas.vistos[1].titulo, "Exportar") << como;
            EXPECT_EQ(respuestas.vistos[1].texto, QString::fromUtf8(c.texto)) << como;
        }
        EXPECT_EQ(espera->waited(), kEspera) << como;
        EXPECT_EQ(informesEscritos(), QStringList()) << como;
        EXPECT_EQ(leer(fichero), "anterior\r\n") << como;
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), antes) << como;

        otra.reset();  // the other copy lets go
        Respuestas respuestas({"cmdAceptar"});
        EXPECT_EQ(ExporacionKR::ExportarDeclarantes(fichero, {"frmKRFicheroAExportar", "Exportar", {}, {}}),
                  ExporacionKR::Resultado::Exportado)
            << como;
        EXPECT_EQ(respuestas.vistos.size(), 1u) << como;  // the overwrite question only
        const QByteArray escrito = leer(fichero);
        ASSERT_EQ(escrito.size(), 3 * 142) << como;
        EXPECT_EQ(escrito.left(9) + escrito.mid(142, 9) + escrito.mid(284, 9), "11111111H22222222J33333333P") << como;
        QFile(fichero).remove();
        escribir("Declaran.txt", "anterior\r\n");
    }
}

}  // namespace
