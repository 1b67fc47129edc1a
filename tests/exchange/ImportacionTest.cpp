// The import run against the data server: what is stored, counted and logged for good and bad
// lines, the replace questions, and the files that must not stop or fool a run.
#include <gtest/gtest.h>

#include <filesystem>
#include <deque>
#include <functional>
#include <utility>

#include "ExchangeTestKit.h"
#include "FullDisk.h"
#include "common/Ansi.h"
#include "exchange/cKRImportaciones.h"
#include "records/cKRDeclarante.h"
#include "common/GeneralKR.h"

using exchangetest::con;
using exchangetest::Interceptor;
using exchangetest::lineaValida;
using exchangetest::pad;
using exchangetest::Respuestas;
using exchangetest::Visto;

namespace {

// The five run counters, with defaulted equality and a stream operator so a whole run can be
// compared and printed in one check.
struct Cuenta {
    int32_t importados, incorrectos, sustituidos, ignorados, total;
    bool operator==(const Cuenta&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Cuenta& c) {
    return os << c.importados << "/" << c.incorrectos << "/" << c.sustituidos << "/" << c.ignorados << "/" << c.total;
}
// total() is taken from Contadores itself, so each check also covers how Contadores sums its
// counters.
Cuenta de(const ImportacionKR::Contadores& c) {
    return {c.importados, c.incorrectos, c.sustituidos, c.ignorados, c.total()};
}

// The summary the window shows: elements 0 to 4 (5 to 8 are zero).
Cuenta resumen() {
    // The summary array has bounds 0 to 8. Only elements 0 to 4 carry counts, and the rest are
    // checked to be zero.
    const dispatch::VariantArray& r = GeneralKR::objImportaciones().vBufferImportados.array();
    EXPECT_EQ(r.ubound(), 8);
    for (int32_t i = 5; i <= 8; ++i) EXPECT_EQ(r.at(i).toLong(), 0);
    return {r.at(0).toLong(), r.at(1).toLong(), r.at(2).toLong(), r.at(3).toLong(), r.at(4).toLong()};
}

// The line end goes after every line, the last one included.
QByteArray lineas(const std::vector<QByteArray>& todas, const char* fin = "\r\n") {
    QByteArray fichero;
    for (const QByteArray& linea : todas) fichero += linea + fin;
    return fichero;
}

class Importacion : public exchangetest::ExchangeTest {
protected:
    // Good and bad lines: 1 valid, 2 empty, 3 wrong NIF and no name, 4 "001,5" as the number,
    // 5 municipality code 300, 6 valid with an accented name.
    QString mezcla() {
        return escribir("mezcla.txt",
                        lineas({lineaValida(), "", con(con(lineaValida(), 1, "12345678A"), 10, QByteArray(40, ' ')),
                                con(lineaValida("11111111H"), 82, "001,5"), con(lineaValida("22222222J"), 103, "300"),
                                con(lineaValida("87654321X"), 10, "BEGO\xD1" "A  ")}));
    }
};

TEST_F(Importacion, GoodLinesAreStoredBadLinesAreLoggedAndTheRunGoesOn) {
    const QString fichero = mezcla();
    Respuestas respuestas;
    EXPECT_EQ(de(importar(fichero)), (Cuenta{2, 4, 0, 0, 6}));
    EXPECT_EQ(resumen(), (Cuenta{2, 4, 0, 0, 6}));
    EXPECT_TRUE(respuestas.vistos.empty());
    EXPECT_EQ(declarantes(),
              (std::vector<std::string>{
                  "12345678Z|GASOLINERA URBELTZ                      |CL|NAGUSIA                       |12|B |  |2 "
                  "|IZQ|20|20800|3|URBELTZ                  |999|1234567",
                  "87654321X|BEGOÑA  RA URBELTZ                      |CL|NAGUSIA                       |12|B |  |2 "
                  "|IZQ|20|20800|3|URBELTZ                  |999|1234567"}));
    EXPECT_EQ(log(), (QStringList{
                         "Linea 2 - NIF : El registro que se desea importar carece de la longitud requerida.",
                         "Linea 2 - NIF : El NIF es erróneo o carece de dígito de control",
                         "Linea 2 - NIF : Falta el nombre del declarante",
                         "Linea 2 - NIF : Falta el nombre de la vía pública",
                         "Linea 2 - NIF : Falta el nombre de la vía pública",
                         "Linea 2 - NIF : El número de la vivienda debe ser numérico",
                         "Linea 2 - NIF : El Código de Provincia debe ser numérico",
                         "Linea 2 - NIF : Falta el nombre de la provincia",
                         "Linea 2 - NIF : El Código Postal debe ser numérico",
                         "Linea 2 - NIF : El código de municipio debe ser numérico.",
                         "Linea 2 - NIF : Falta el nombre del municipio",
                         "Linea 2 - NIF : El Prefijo debe ser numérico",
                         "Linea 2 - NIF : El Número de Teléfono debe ser numérico",
                         "Linea 3 - NIF 12345678A: El NIF es erróneo o carece de dígito de control",
                         "Linea 3 - NIF 12345678A: Falta el nombre del declarante",
                         "Linea 4 - NIF 11111111H: El número de la vivienda debe ser numérico",
                         "Linea 5 - NIF 22222222J: El código de municipio debe ser numérico.",
                     }));
}

// The second run, in Basque, writes its log in Basque. It replaces both stored declarants without
// asking and keeps their stored keys. The log again has 17 entries, as after the first run: the
// rerun's own entries are there, not added after the first run's.
TEST_F(Importacion, TheLogFollowsTheLanguageOfTheRunAndAReRunReplacesInAutomaticMode) {
    const QString fichero = mezcla();
    importar(fichero);
    const std::string claves = consulta("SELECT group_concat(T01_CSDE) FROM T01_DECLARANTES");
    GeneralKR::intIdioma = 1000;
    Respuestas respuestas;
    EXPECT_EQ(de(importar(fichero, true)), (Cuenta{0, 4, 2, 0, 6}));
    EXPECT_TRUE(respuestas.vistos.empty());
    EXPECT_EQ(consulta("SELECT group_concat(T01_CSDE) FROM T01_DECLARANTES"), claves);
    const QStringList escrito = log();
    ASSERT_EQ(escrito.size(), 17);
    EXPECT_EQ(escrito[0], "Lerroa 2 - IFK : Inportatu nahi duzun erregistroak ez du behar den luzera.");
    EXPECT_EQ(escrito[14], "Lerroa 3 - IFK 12345678A: Aitortzailearen izena falta da");
    EXPECT_EQ(escrito[16], "Lerroa 5 - IFK 22222222J: Udalerriaren kodea numerikoa izan behar da.");
}

// Only the two NIFs already stored are asked about, in file order. OK replaces the first and keeps
// its stored key. Cancel keeps the second unchanged and counts it as ignored. The third is new,
// which gives 1/0/1/1/3.
TEST_F(Importacion, WithoutAutomaticModeEachExistingDeclarantIsAskedAbout) {
    const int32_t primero = guardar("12345678Z", "ANTES");
    guardar("11111111H", "SIN CAMBIO");
    const QString fichero = escribir("dos.txt", lineas({lineaValida(), lineaValida("11111111H"), lineaValida("22222222J")}));
    Respuestas respuestas({"cmdAceptar", "cmdCancelar"});
    EXPECT_EQ(de(importar(fichero)), (Cuenta{1, 0, 1, 1, 3}));
    const std::vector<Visto> preguntas = respuestas.de("frmKRMsgBox");
    ASSERT_EQ(preguntas.size(), 2u);
    EXPECT_EQ(preguntas[0].titulo, "Importación datos de declarantes");
    EXPECT_EQ(preguntas[0].texto, "El declarante 12345678Z existe anteriormente. ¿Está seguro de querer reemplazarlo?");
    EXPECT_EQ(preguntas[1].texto, "El declarante 11111111H existe anteriormente. ¿Está seguro de querer reemplazarlo?");
    EXPECT_EQ(consulta("SELECT T01_CSDE || ' ' || TRIM(T01_NOMBRE) FROM T01_DECLARANTES WHERE T01_NIF = '12345678Z'"),
              std::to_string(primero) + " GASOLINERA URBELTZ");
    EXPECT_EQ(consulta("SELECT T01_NOMBRE FROM T01_DECLARANTES WHERE T01_NIF = '11111111H'"), "SIN CAMBIO");
    EXPECT_EQ(consulta("SELECT COUNT(*) FROM T01_DECLARANTES"), "3");
}

// The second line with the same NIF meets the declarant the first line stored in this run, so it
// counts as replaced and its name wins.
TEST_F(Importacion, ANifTwiceInTheFileIsStoredOnceAndThenReplaced) {
    const QString fichero =
        escribir("doble.txt", lineas({lineaValida(), con(lineaValida(), 10, pad("SEGUNDO", 40))}));
    EXPECT_EQ(de(importar(fichero, true)), (Cuenta{1, 0, 1, 0, 2}));
    EXPECT_EQ(consulta("SELECT COUNT(*) || TRIM(T01_NOMBRE) FROM T01_DECLARANTES"), "1SEGUNDO");
}

// LF-only line ends split the file the same way as CR LF.
TEST_F(Importacion, AFileWithLfLineEndsIsReadLineByLine) {
    const QString fichero =
        escribir("lf.txt", lineas({lineaValida(), lineaValida("11111111H"), lineaValida("22222222J")}, "\n"));
    EXPECT_EQ(de(importar(fichero)), (Cuenta{3, 0, 0, 0, 3}));
    EXPECT_EQ(declarantes().size(), 3u);
}

TEST_F(Importacion, ShortAndUtf8LinesAreIncorrectAndNothingOfThemIsStored) {
    const QByteArray utf8 = con(lineaValida("11111111H"), 10, "BEGO\xC3\x91" "A");  // one byte more
    const QString fichero =
        escribir("corta.txt", lineas({lineaValida().left(139), utf8.left(139) + utf8.mid(138), lineaValida("22222222J")}));
    EXPECT_EQ(de(importar(fichero)), (Cuenta{1, 2, 0, 0, 3}));
    EXPECT_EQ(log(), (QStringList{
                         "Linea 1 - NIF 12345678Z: El registro que se desea importar carece de la longitud requerida.",
                         "Linea 2 - NIF 11111111H: El registro que se desea importar carece de la longitud requerida.",
                     }));
    EXPECT_EQ(consulta("SELECT group_concat(T01_NIF) FROM T01_DECLARANTES"), "22222222J");
}

// 32769 lines, more than a signed 16-bit counter can hold, must be counted and numbered without
// wrapping. The last bad line is logged as 32768.
TEST_F(Importacion, MoreLinesThanASixteenBitCounterHolds) {
    QByteArray contenido;
    const QByteArray mala = lineaValida("12345678A") + "\r\n";
    for (int i = 0; i < 32768; ++i) contenido += mala;
    contenido += lineaValida() + "\r\n";
    EXPECT_EQ(de(importar(escribir("grande.txt", contenido))), (Cuenta{1, 32768, 0, 0, 32769}));
    const QStringList escrito = log();
    ASSERT_EQ(escrito.size(), 32768);
    EXPECT_EQ(escrito.last(), "Linea 32768 - NIF 12345678A: El NIF es erróneo o carece de dígito de control");
    EXPECT_EQ(consulta("SELECT T01_NIF FROM T01_DECLARANTES"), "12345678Z");
}

// The error log is refused both under its own name and under a second name of the same file. Each
// try shows one message and counts nothing, the earlier log content is left untouched, and nothing
// is stored.
TEST_F(Importacion, TheErrorLogItselfIsRefusedAsTheFileToImport) {
    escribir("Errores.log", lineas({lineaValida(), "Linea 1 - NIF : anterior"}));
    // A hard link is a second name for the same file, so this case is only refused when the check
    // compares files and not names.
    std::filesystem::create_hard_link(program.path() / "Errores.log", program.path() / "enlace.txt");
    for (const QString& fichero : {ImportacionKR::FicheroErrores(), file("enlace.txt")}) {
        Respuestas respuestas;
        EXPECT_EQ(de(importar(fichero)), (Cuenta{0, 0, 0, 0, 0}));
        ASSERT_EQ(respuestas.vistos.size(), 1u);
        EXPECT_EQ(respuestas.vistos[0].texto, "El fichero indicado es el fichero de errores de la importación.");
        EXPECT_EQ(respuestas.vistos[0].titulo, "Importación datos de declarantes");
    }
    EXPECT_EQ(log(), (QStringList{QString::fromLatin1(lineaValida()), "Linea 1 - NIF : anterior"}));
    EXPECT_TRUE(declarantes().empty());
}

// Whatever lies at the log's name is never written through: a link (to a file, to nothing, to
// the file imported) or a second name of another file gives way to the run's own log, and what it
// led to is left byte for byte as it was.
TEST_F(Importacion, TheErrorLogIsNeverWrittenThroughALink) {
    namespace fs = std::filesystem;
    // `rutaLog` is where the run writes its log; `ajeno` is an unrelated file that must survive
    // each case.
    const fs::path rutaLog = program.path() / "Errores.log", ajeno = program.path() / "ajeno.txt";
    const QByteArray entrada = lineas({lineaValida(), lineaValida("12345678A")});
    const QString fichero = escribir("dos.txt", entrada);
    struct Caso {
        const char* que;
        std::function<void()> poner;
    } casos[] = {
        {"link to a file", [&] { fs::create_symlink(ajeno, rutaLog); }},
        {"link to nothing", [&] { fs::create_symlink(ajeno.string() + ".nuevo", rutaLog); }},
        {"link to the file imported", [&] { fs::create_symlink(fichero.toStdString(), rutaLog); }},
        {"second name of a file", [&] { fs::create_hard_link(ajeno, rutaLog); }},
    };
    // Each case starts with nothing at the log's path and a fresh `ajeno`, then puts the link in
    // place. After the run, the path holds a regular file containing only this run's single entry.
    // Neither the target nor the input changed, and the dangling target was not created.
    for (const Caso& c : casos) {
        fs::remove(rutaLog);
        escribir("ajeno.txt", "ajeno\r\n");
        c.poner();
        Respuestas respuestas;
        EXPECT_EQ(importar(fichero, true).incorrectos, 1) << c.que;
        EXPECT_TRUE(respuestas.vistos.empty()) << c.que;
        EXPECT_EQ(leer(file("ajeno.txt")), "ajeno\r\n") << c.que;
        EXPECT_EQ(leer(fichero), entrada) << c.que;
        EXPECT_FALSE(fs::exists(ajeno.string() + ".nuevo")) << c.que;
        EXPECT_EQ(fs::symlink_status(rutaLog).type(), fs::file_type::regular) << c.que;
        EXPECT_EQ(log(), QStringList{"Linea 2 - NIF 12345678A: El NIF es erróneo o carece de dígito de control"})
            << c.que;
    }
}

// A disk that fills up while the log is written stops the run with one report that names the
// cause and says what the log holds; the incorrect lines counted are exactly those in the log.
TEST_F(Importacion, AFullDiskStopsTheRunWithOneReportAndTheLogHoldsWhatIsCounted) {
    // All three lines fail the NIF check alone, so each log entry has the same length.
    const QByteArray mala = lineaValida("12345678A");
    const QString fichero = escribir("malas.txt", lineas({mala, mala, mala}));
    struct Caso {
        int32_t idioma;
        int entradas;  // whole log entries the disk takes (and some bytes more)
        const char* estado;
    } casos[] = {
        {0, 2, "El fichero de errores recoge las 2 primeras líneas incorrectas. La importación se ha detenido en la línea 3."},
        {0, 0, "El fichero de errores ha quedado vacío. La importación se ha detenido en la línea 1."},
        {1000, 1, "Errore-fitxategiak lehenengo 1 lerro okerrak jasotzen ditu. Inportazioa 2. lerroan gelditu da."},
    };
    for (const Caso& c : casos) {
        GeneralKR::intIdioma = c.idioma;
        // One entry's bytes in the log's encoding plus 2 for CR LF. This is the same for all three
        // lines because their numbers have one digit and their NIF is the same.
        const int64_t entrada = Ansi::aAnsi(ImportacionKR::LineaError(1, "12345678A", 1)).size() + 2;
        Respuestas respuestas;
        ImportacionKR::Contadores cuenta;
        {
            // The disk takes `entradas` whole entries plus 10 bytes, so the next entry cannot fit.
            // The scope ends before the checks so the log can be read back.
            const testsupport::FullDisk lleno(folder.toStdString(), c.entradas * entrada + 10);
            cuenta = importar(fichero);
            EXPECT_GT(testsupport::FullDisk::refused(), 0) << c.estado;
        }
        EXPECT_EQ(de(cuenta), (Cuenta{0, c.entradas, 0, 0, c.entradas})) << c.estado;
        EXPECT_EQ(resumen(), de(cuenta)) << c.estado;
        // The log holds exactly the whole entries counted: no part of the entry that did not fit
        // is left behind.
        EXPECT_EQ(leer(ImportacionKR::FicheroErrores()).size(), c.entradas * entrada) << c.estado;
        ASSERT_EQ(respuestas.vistos.size(), 1u) << c.estado;
        EXPECT_EQ(respuestas.vistos[0].ventana, "frmKRGestErrores");
        EXPECT_EQ(respuestas.vistos[0].evento, "Importacion.ImportarDeclarantes");
        const QString causa = c.idioma == 0 ? "no queda espacio en el disco" : "diskoan ez dago lekurik";
        EXPECT_EQ(respuestas.vistos[0].texto.toStdString(),
                  ("Error de acceso a la ruta o el archivo " + ImportacionKR::FicheroErrores() + ": " + causa + '\n' +
                   QString::fromUtf8(c.estado))
                      .toStdString());
    }
}

// The earlier run leaves 1 imported in the summary. A missing file must reset the summary to zero
// rather than show that run's counts.
TEST_F(Importacion, AMissingFileIsToldAndShowsZeroCountersNotThePreviousRuns) {
    importar(escribir("uno.txt", lineas({lineaValida()})));
    ASSERT_EQ(resumen(), (Cuenta{1, 0, 0, 0, 1}));
    Respuestas respuestas;
    EXPECT_EQ(de(importar(file("no-existe.txt"))), (Cuenta{0, 0, 0, 0, 0}));
    EXPECT_EQ(resumen(), (Cuenta{0, 0, 0, 0, 0}));
    ASSERT_EQ(respuestas.vistos.size(), 1u);
    EXPECT_EQ(respuestas.vistos[0].texto, "El fichero indicado no existe.");
}

// Naming a folder is not treated as a missing file: it is reported through the error window, with
// title "Importacion", and counts nothing.
TEST_F(Importacion, AFolderAsTheFileGoesToTheErrorReportWithZeroCounters) {
    Respuestas respuestas;
    EXPECT_EQ(de(importar(file("Tablas"))), (Cuenta{0, 0, 0, 0, 0}));
    ASSERT_EQ(respuestas.vistos.size(), 1u);
    EXPECT_EQ(respuestas.vistos[0].ventana, "frmKRGestErrores");
    EXPECT_EQ(respuestas.vistos[0].titulo, "Importacion");
    EXPECT_EQ(respuestas.vistos[0].evento, "Importacion.Import");
}

// Another copy of the program stores a declarant with the line's NIF after the run asked for it:
// the line is not stored a second time but goes the way of a NIF stored before.
TEST_F(Importacion, ANifAnotherCopyStoresMeanwhileIsReplacedOrKeptAsOneStoredBefore) {
    // Each case sets whether the run asks before replacing, the buttons answered, the counts, how
    // many questions are shown and the name left under the NIF.
    const struct {
        const char* what;
        bool automatico;
        std::deque<const char*> botones;
        Cuenta cuenta;
        size_t preguntas;
        const char* queda;  // the name stored under the NIF
    } cases[] = {
        {"automatic", true, {}, {0, 0, 1, 0, 1}, 0, "GASOLINERA URBELTZ"},
        {"asked, OK", false, {"cmdAceptar"}, {0, 0, 1, 0, 1}, 1, "GASOLINERA URBELTZ"},
        {"asked, Cancel", false, {"cmdCancelar"}, {0, 0, 0, 1, 1}, 1, "OTRA COPIA"},
    };
    const QString fichero = escribir("uno.txt", lineas({lineaValida()}));
    for (const auto& c : cases) {
        // The table is emptied so the NIF is unknown when the run checks for it.
        testsupport::runSql(mdbmod, "DELETE FROM T01_DECLARANTES");
        bool guardada = false;
        // The hook fires when ImportarDte is reached and stores a declarant with the line's NIF,
        // as another copy would after the run found the NIF free.
        Interceptor::instalar([&](std::string_view member) {
            // std::exchange returns the old flag and sets it, so the store happens only on the
            // first call.
            if (member != "ImportarDte" || std::exchange(guardada, true)) return;
            guardar("12345678Z", "OTRA COPIA");
        });
        Respuestas respuestas(c.botones);
        EXPECT_EQ(de(importar(fichero, c.automatico)), c.cuenta) << c.what;
        EXPECT_EQ(respuestas.de("frmKRMsgBox").size(), c.preguntas) << c.what;
        EXPECT_TRUE(respuestas.de("frmKRGestErrores").empty()) << c.what;
        EXPECT_EQ(consulta("SELECT COUNT(*) || ' ' || TRIM(T01_NOMBRE) FROM T01_DECLARANTES WHERE T01_NIF = '12345678Z'"),
                  std::string("1 ") + c.queda)
            << c.what;
    }
}

TEST_F(Importacion, AFailedStoreStopsTheRunAndIsNotCounted) {
    testsupport::runSql(mdbmod, "CREATE TRIGGER falla BEFORE INSERT ON T01_DECLARANTES WHEN NEW.T01_NIF = '11111111H'"
                                " BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
    GeneralKR::objDeclarante().Modificado = true;
    const QString fichero =
        escribir("falla.txt", lineas({lineaValida(), lineaValida("11111111H"), lineaValida("22222222J")}));
    Respuestas respuestas;
    EXPECT_EQ(de(importar(fichero)), (Cuenta{1, 0, 0, 0, 1}));
    EXPECT_EQ(resumen(), (Cuenta{1, 0, 0, 0, 1}));
    ASSERT_EQ(respuestas.vistos.size(), 1u);
    EXPECT_EQ(respuestas.vistos[0].evento, "Importacion.ImportarDeclarantes");
    EXPECT_TRUE(respuestas.vistos[0].texto.startsWith("cDeclarante.ImportarDeclarante\n"))
        << respuestas.vistos[0].texto.toStdString();
    EXPECT_EQ(consulta("SELECT group_concat(T01_NIF) FROM T01_DECLARANTES"), "12345678Z");
    EXPECT_TRUE(GeneralKR::objDeclarante().Modificado);
}

// Modificado is set first so that the test can see the completed run clear it.
TEST_F(Importacion, ACompleteRunResetsTheCurrentDeclarantsModifiedFlag) {
    GeneralKR::objDeclarante().Modificado = true;
    importar(escribir("uno.txt", lineas({lineaValida()})));
    EXPECT_FALSE(GeneralKR::objDeclarante().Modificado);
}

// The earlier log content is removed even though there are no lines. The `empezar` callback never
// runs, and every counter stays zero.
TEST_F(Importacion, AnEmptyFileEmptiesTheLogAndCountsNothing) {
    escribir("Errores.log", "Linea 1 - NIF : anterior\r\n");
    bool empezada = false;
    ImportacionKR::Opciones opciones;
    opciones.empezar = [&] { empezada = true; };
    EXPECT_EQ(de(ImportacionKR::Import(escribir("vacio.txt", ""), opciones).cuenta), (Cuenta{0, 0, 0, 0, 0}));
    EXPECT_FALSE(empezada);
    EXPECT_EQ(leer(ImportacionKR::FicheroErrores()), "");
}

// The progress callback runs once per line, the empty line included, and the total of 3 is known
// from the first call.
TEST_F(Importacion, TheBarFollowsEveryLine) {
    std::vector<std::pair<int32_t, int32_t>> avances;
    ImportacionKR::Opciones opciones;
    opciones.avance = [&](int32_t hechas, int32_t total) { avances.emplace_back(hechas, total); };
    ImportacionKR::Import(escribir("tres.txt", lineas({lineaValida(), "", lineaValida("11111111H")})), opciones);
    EXPECT_EQ(avances, (std::vector<std::pair<int32_t, int32_t>>{{1, 3}, {2, 3}, {3, 3}}));
}

}  // namespace
