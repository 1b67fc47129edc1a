// The export: the file written for the chosen declarants, the overwrite question, failures that
// leave the previous file as it was, and the round trip through the import.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>

#include "ExchangeTestKit.h"
#include "FullDisk.h"
#include "common/GeneralKR.h"
#include "exchange/ExporacionKR.h"
#include "common/GeneralKR.h"
#include "exchange/cKRExportaciones.h"

using exchangetest::Interceptor;
using exchangetest::Respuestas;
using ExporacionKR::Resultado;

namespace {

// Drives ExporacionKR::ExportarDeclarantes: each test stores declarants, puts their keys in the
// shared export object's buffer, and exports to a path in the program folder.
class Exportacion : public exchangetest::ExchangeTest {
protected:
    // Chooses the declarants of `claves` for the export.
    static void elegir(const std::vector<int32_t>& claves) {
        // Bounds run from 0 to n minus 1, so two keys give slots 0 and 1.
        dispatch::VariantArray lista(0, static_cast<int32_t>(claves.size()) - 1);
        for (size_t i = 0; i < claves.size(); ++i) lista.at(static_cast<int32_t>(i)) = claves[i];
        // The export reads its choice from this buffer, so it has to be filled before each export.
        GeneralKR::objExportaciones().vBufferDtes = std::move(lista);
    }
    // Every declarant, by NIF, as the chooser's "all" hands them over.
    void elegirTodos() {
        std::vector<int32_t> claves;
        // Keys are joined by commas in NIF order, e.g. "4,2,1,3", then split and converted one by
        // one.
        const std::string todas = consulta("SELECT group_concat(T01_CSDE) FROM (SELECT T01_CSDE FROM T01_DECLARANTES"
                                           " ORDER BY T01_NIF)");
        for (const QString& clave : QString::fromStdString(todas).split(',')) claves.push_back(clave.toInt());
        elegir(claves);
    }
    static Resultado exportar(const QString& fichero) {
        // The window name and title label the messages; both callbacks are empty, so no start or
        // progress notice is given.
        return ExporacionKR::ExportarDeclarantes(fichero, {"frmKRFicheroAExportar", "Exportar", {}, {}});
    }
    // The files of the program folder.
    QStringList ficheros() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }
};

TEST_F(Exportacion, TheChosenDeclarantsInTheirOrderOneLineEach) {
    // Stored in reverse NIF order and chosen as b then a, so the file follows the order of the
    // choice, not key or NIF order.
    const int32_t a = guardar("22222222J", "SEGUNDO"), b = guardar("11111111H", "PRIMERO");
    elegir({b, a});
    std::vector<std::pair<int32_t, int32_t>> avances;
    bool empezada = false;
    const QString fichero = file("Declaran.txt");
    Respuestas respuestas;
    EXPECT_EQ(ExporacionKR::ExportarDeclarantes(fichero, {"frmKRFicheroAExportar", "Exportar",
                                                          [&] { empezada = true; },
                                                          [&](int32_t n, int32_t t) { avances.emplace_back(n, t); }}),
              Resultado::Exportado);
    EXPECT_TRUE(respuestas.vistos.empty());
    EXPECT_TRUE(empezada);
    // One progress call per line, with the count so far and the total.
    EXPECT_EQ(avances, (std::vector<std::pair<int32_t, int32_t>>{{1, 2}, {2, 2}}));
    const QByteArray escrito = leer(fichero);
    // Each line is 140 bytes of data plus CR LF, so two lines take 284 bytes.
    ASSERT_EQ(escrito.size(), 2 * 142);
    // The 9-byte NIF comes first, then the name padded to 40 bytes.
    EXPECT_EQ(escrito.left(49), "11111111HPRIMERO" + QByteArray(33, ' '));
    EXPECT_EQ(escrito.mid(142, 49), "22222222JSEGUNDO" + QByteArray(33, ' '));
    // The municipality name stored by guardar sits at offset 105, 25 bytes wide, with its accented
    // letter as a single byte.
    EXPECT_EQ(escrito.mid(105, 25), exchangetest::pad("I\xD1" "ARRAGA", 25));
}

// Another copy of the program (a connection of its own) deleted chosen declarants: the file holds
// the lines of the others only, and the user is told, in the program's language, how many were
// left out.
TEST_F(Exportacion, ChosenDeclarantsAnotherCopyDeletedAreLeftOutAndTold) {
    // Each case gives the language, the places in the choice to delete after choosing, the
    // expected message and the NIFs expected in the file.
    const struct Case {
        int16_t idioma;
        std::vector<int> borrados;  // places in the choice
        const char* texto;
        QByteArray nifs;  // the NIFs of the lines written, in order
    } cases[] = {
        {0, {1}, "Declarantes elegidos que no se han exportado porque otra copia del programa los ha borrado: 1",
         "11111111H33333333P"},
        {1000, {0, 2},
         "Esportatu ez diren aitortzaile hautatuak, programaren beste kopia batek ezabatu dituelako: 2", "22222222J"},
    };
    for (const Case& c : cases) {
        GeneralKR::intIdioma = c.idioma;
        // Clearing the table gives each case the same three declarants.
        testsupport::runSql(mdbmod, "DELETE FROM T01_DECLARANTES");
        const std::vector<int32_t> elegidos = {guardar("11111111H", "PRIMERO"), guardar("22222222J", "SEGUNDO"),
                                               guardar("33333333P", "TERCERO")};
        elegir(elegidos);
        // Rows are deleted with direct SQL after the choice is made, so the export meets keys that
        // no longer exist.
        for (const int sitio : c.borrados)
            testsupport::runSql(mdbmod, "DELETE FROM T01_DECLARANTES WHERE T01_CSDE = " +
                                            std::to_string(elegidos[static_cast<size_t>(sitio)]));
        const QString fichero = file("Declaran.txt");
        // Removing the previous case's file avoids the overwrite question, so the count message is
        // the only box.
        QFile::remove(fichero);
        Respuestas respuestas({"cmdAceptar"});
        EXPECT_EQ(exportar(fichero), Resultado::Exportado) << c.idioma;
        ASSERT_EQ(respuestas.vistos.size(), 1u) << c.idioma;
        EXPECT_EQ(respuestas.vistos[0].texto, QString::fromUtf8(c.texto)) << c.idioma;
        EXPECT_EQ(respuestas.vistos[0].titulo, "Exportar") << c.idioma;
        const QByteArray escrito = leer(fichero);
        // Deleting 2 of 3 leaves 1 line, so 142 bytes.
        ASSERT_EQ(escrito.size(), 142 * (3 - static_cast<qsizetype>(c.borrados.size()))) << c.idioma;
        QByteArray nifs;
        // The first 9 bytes of each 142-byte line are its NIF.
        for (qsizetype linea = 0; linea < escrito.size(); linea += 142) nifs += escrito.mid(linea, 9);
        EXPECT_EQ(nifs, c.nifs) << c.idioma;
    }
    // Back to language 0 so later tests get the default texts.
    GeneralKR::intIdioma = 0;
}

TEST_F(Exportacion, DecliningTheOverwriteWritesNothingAndSaysNothing) {
    elegir({guardar("11111111H", "PRIMERO")});
    // An existing file makes the export ask before overwriting.
    const QString fichero = escribir("Declaran.txt", "ANTERIOR\r\n");
    bool empezada = false;
    Respuestas respuestas({"cmdCancelar"});
    EXPECT_EQ(ExporacionKR::ExportarDeclarantes(fichero, {"frmKRFicheroAExportar", "Exportar",
                                                          [&] { empezada = true; }, {}}),
              Resultado::Rehusado);
    ASSERT_EQ(respuestas.vistos.size(), 1u);
    EXPECT_EQ(respuestas.vistos[0].texto, "El fichero seleccionado existe. ¿Desea sobreescribirlo?");
    EXPECT_EQ(respuestas.vistos[0].titulo, "Exportar");
    // The start callback must not have run, so the question comes before the export starts.
    EXPECT_FALSE(empezada);
    EXPECT_EQ(leer(fichero), "ANTERIOR\r\n");

    Respuestas acepta({"cmdAceptar"});
    // Accepting replaces the old content with the single chosen line.
    EXPECT_EQ(exportar(fichero), Resultado::Exportado);
    EXPECT_EQ(leer(fichero).size(), 142);
}

TEST_F(Exportacion, AFailureHalfWayLeavesThePreviousFileAndNoOtherFile) {
    elegir({guardar("11111111H", "PRIMERO"), guardar("22222222J", "SEGUNDO"), guardar("33333333P", "TERCERO")});
    const QString fichero = escribir("Declaran.txt", "ANTERIOR\r\n");
    int cargas = 0;
    Interceptor::instalar([&](std::string_view member) {
        // The hook sees member names; the second CargarDeclarante throws, after the first line has
        // been handled.
        if (member == "CargarDeclarante" && ++cargas == 2) throw dispatch::ComError(3014, "SQLite", "unable to open");
    });
    Respuestas respuestas({"cmdAceptar"});
    EXPECT_EQ(exportar(fichero), Resultado::Fallido);
    const auto informes = respuestas.de("frmKRGestErrores");
    ASSERT_EQ(informes.size(), 1u);
    EXPECT_EQ(informes[0].titulo, "Módulo de exportación");
    EXPECT_EQ(informes[0].evento, "exportacion.ExportarDeclarantesSolo");
    // The description joins the failing member and the error's message with a newline.
    EXPECT_EQ(informes[0].texto, "cKRExportaciones.DeclaranteAExportar\nunable to open");
    EXPECT_EQ(leer(fichero), "ANTERIOR\r\n");
    // The check is that no other file is left beside the target.
    EXPECT_EQ(ficheros(), QStringList{"Declaran.txt"});
}

TEST_F(Exportacion, AProgramKilledHalfWayLeavesThePreviousFile) {
    elegir({guardar("11111111H", "PRIMERO"), guardar("22222222J", "SEGUNDO")});
    const QString fichero = escribir("Declaran.txt", "ANTERIOR\r\n");
    int cargas = 0;
    Interceptor::instalar([&](std::string_view member) {
        // SIGKILL cannot be caught, so nothing in the program runs after it; the file must still
        // be intact.
        if (member == "CargarDeclarante" && ++cargas == 2) std::raise(SIGKILL);
    });
    // The fast style runs the statement in a forked child, which inherits the interceptor
    // installed above.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            Respuestas respuestas({"cmdAceptar"});
            exportar(fichero);
        },
        testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(leer(fichero), "ANTERIOR\r\n");
}

TEST_F(Exportacion, AFileThatCannotBeCreatedGoesToTheErrorReport) {
    elegir({guardar("11111111H", "PRIMERO")});
    Respuestas respuestas;
    // The folder no-existe is never created, so the file cannot be created there.
    EXPECT_EQ(exportar(file("no-existe/Declaran.txt")), Resultado::Fallido);
    ASSERT_EQ(respuestas.vistos.size(), 1u);
    EXPECT_EQ(respuestas.vistos[0].titulo, "frmKRFicheroAExportar");
    EXPECT_EQ(respuestas.vistos[0].evento, "exportacion.ExportarDeclarantes");
}

// Only a regular file or a free name takes the export: a pipe (also through a link), a folder or
// a device is refused with a message before anything is written, and stays what it was.
TEST_F(Exportacion, APipeAFolderOrADeviceIsRefusedWithAMessageAndStaysAsItWas) {
    elegir({guardar("11111111H", "PRIMERO")});
    const QString tuberia = file("Declaran.txt"), enlace = file("enlace.txt"), carpeta = file("carpeta.txt");
    // A FIFO takes the export's name; the link below points to it and carpeta is a folder named
    // like a file.
    ASSERT_EQ(mkfifo(QFile::encodeName(tuberia).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(tuberia, enlace));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    // System is included so the FIFO and the link show in the listing that is compared after each
    // attempt.
    const QStringList antes = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QString& fichero : {tuberia, enlace, carpeta, QStringLiteral("/dev/null"), QStringLiteral("/dev/full")}) {
        Respuestas respuestas({"cmdAceptar"});
        EXPECT_EQ(exportar(fichero), Resultado::Rehusado) << fichero.toStdString();
        ASSERT_EQ(respuestas.vistos.size(), 1u) << fichero.toStdString();
        EXPECT_EQ(respuestas.vistos[0].ventana, "frmKRMsgBox");
        EXPECT_EQ(respuestas.vistos[0].titulo, "Exportar");
        EXPECT_EQ(respuestas.vistos[0].texto, "El fichero seleccionado no es un fichero normal: es una carpeta, una "
                                              "tubería o un dispositivo. Elija otro fichero.");
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name), antes);
        struct stat datos {};
        // lstat does not follow links, so this checks the FIFO itself stayed a FIFO.
        ASSERT_EQ(::lstat(QFile::encodeName(tuberia).constData(), &datos), 0);
        EXPECT_TRUE(S_ISFIFO(datos.st_mode)) << fichero.toStdString();
    }
    // The same refusal, in language 1000.
    GeneralKR::intIdioma = 1000;
    Respuestas respuestas;
    EXPECT_EQ(exportar(QStringLiteral("/dev/null")), Resultado::Rehusado);
    ASSERT_EQ(respuestas.vistos.size(), 1u);
    EXPECT_EQ(respuestas.vistos[0].texto, "Hautatutako fitxategia ez da fitxategi arrunta: karpeta, kanalizazioa edo "
                                          "gailua da. Aukeratu beste fitxategi bat.");
}

// A disk that fills up at the first line, half-way through a line or at the start of one: one
// report that names the cause, and the previous file as it was.
TEST_F(Exportacion, AFullDiskIsReportedOnceWithItsCauseAndLeavesThePreviousFile) {
    elegir({guardar("11111111H", "PRIMERO"), guardar("22222222J", "SEGUNDO"), guardar("33333333P", "TERCERO")});
    const QString fichero = escribir("Declaran.txt", "ANTERIOR\r\n");
    // Offsets where the disk fills: 0 is the first byte, 162 is 20 bytes into the second line, and
    // 284 is the start of the third.
    for (const int64_t sitio : {0, 142 + 20, 2 * 142}) {
        Respuestas respuestas({"cmdAceptar"});
        {
            const testsupport::FullDisk lleno(folder.toStdString(), sitio);
            EXPECT_EQ(exportar(fichero), Resultado::Fallido) << sitio;
            // A refused count above zero shows the export really reached the disk limit.
            EXPECT_GT(testsupport::FullDisk::refused(), 0) << sitio;
        }
        const auto informes = respuestas.de("frmKRGestErrores");
        ASSERT_EQ(informes.size(), 1u) << sitio;
        EXPECT_EQ(informes[0].evento, "exportacion.ExportarDeclarantesSolo");
        EXPECT_EQ(informes[0].texto.toStdString(),
                  ("Error de acceso a la ruta o el archivo " + fichero + ": no queda espacio en el disco").toStdString());
        EXPECT_EQ(leer(fichero), "ANTERIOR\r\n") << sitio;
        EXPECT_EQ(ficheros(), QStringList{"Declaran.txt"}) << sitio;
    }
}

// A NUL inside a stored text is written as "?", like a line end, so that the text reads back whole.
TEST_F(Exportacion, ANulInAStoredTextIsWrittenAsAQuestionMarkAndReadsBackWhole) {
    guardar("11111111H", "PRIMERO");
    testsupport::runSql(mdbmod, "UPDATE T01_DECLARANTES SET T01_NOMBRE = 'UNO' || char(0) || 'DOS',"
                                " T01_VIAPUB = char(0) || 'NAGUSIA'");
    elegirTodos();
    ASSERT_EQ(exportar(file("nul.txt")), Resultado::Exportado);
    const QByteArray escrito = leer(file("nul.txt"));
    ASSERT_EQ(escrito.size(), 142);
    EXPECT_FALSE(escrito.contains('\0'));
    // Name at offset 9, 40 wide; the street at 51 follows the 2-byte abbreviation at 49.
    EXPECT_EQ(escrito.mid(9, 40), exchangetest::pad("UNO?DOS", 40));
    EXPECT_EQ(escrito.mid(51, 30), exchangetest::pad("?NAGUSIA", 30));

    // The automatic import replaces the declarant with the same NIF; rtrim removes the padding
    // before comparing.
    EXPECT_EQ(importar(file("nul.txt"), true).sustituidos, 1);
    EXPECT_EQ(consulta("SELECT rtrim(T01_NOMBRE) || '|' || rtrim(T01_VIAPUB) FROM T01_DECLARANTES"), "UNO?DOS|?NAGUSIA");
}

TEST_F(Exportacion, ExportImportExportGivesTheSameBytesAndKeepsKeysAndWhatHangsOnThem) {
    guardar("87654321X", "BEGOÑA º ª ¿¡ Ç");
    guardar("11111111H", "PRIMERO");
    // Edge values for one declarant: a 5-letter letra, a long municipality name, and zero
    // municipality and telephone numbers.
    testsupport::runSql(mdbmod, "UPDATE T01_DECLARANTES SET T01_LETRA = 'ABCDE', T01_CODPRO = 48, T01_CODPOS = 48001,"
                                " T01_CODMUN = 0, T01_NOMMUN = 'VILLAPRUEBA DEL ÁRBOL DE LA COSTA', T01_TELENUM = 0 WHERE T01_NIF = '11111111H'");
    guardar("22222222J", "SIN PISO");
    testsupport::runSql(mdbmod, "UPDATE T01_DECLARANTES SET T01_LETRA = '', T01_PISO = '', T01_MANO = '',"
                                " T01_TELEPRE = 0 WHERE T01_NIF = '22222222J'");
    const int32_t ultimo = guardar("33333333P", "TERCERO");
    // Child rows tie one establishment and one declaration to the last key; they must survive the
    // import.
    testsupport::runSql(mdbmod, "INSERT INTO T02_ESTABLECIMIENTOS (T02_CSDE, T02_CIM) VALUES (" +
                                    std::to_string(ultimo) + ", 'CIM1');"
                                    "INSERT INTO T03_DECLARACIONES (T03_CSDE, T03_EJERCI, T03_PERIOD) VALUES (" +
                                    std::to_string(ultimo) + ", 2004, 2)");
    // Key and NIF pairs captured before the import, to show the keys stay the same.
    const std::string claves = consulta("SELECT group_concat(T01_CSDE || T01_NIF) FROM T01_DECLARANTES");
    elegirTodos();
    ASSERT_EQ(exportar(file("primero.txt")), Resultado::Exportado);

    ImportacionKR::Opciones opciones;
    opciones.automatico = true;
    const ImportacionKR::Contadores cuenta = ImportacionKR::Import(file("primero.txt"), opciones).cuenta;
    EXPECT_EQ(cuenta.sustituidos, 4);
    EXPECT_EQ(cuenta.total(), 4);
    EXPECT_TRUE(log().isEmpty());
    EXPECT_EQ(consulta("SELECT group_concat(T01_CSDE || T01_NIF) FROM T01_DECLARANTES"), claves);
    const std::string clave = std::to_string(ultimo);
    // "11" means one establishment and one declaration are still on the key.
    EXPECT_EQ(consulta("SELECT (SELECT COUNT(*) FROM T02_ESTABLECIMIENTOS WHERE T02_CSDE = " + clave +
                       ") || (SELECT COUNT(*) FROM T03_DECLARACIONES WHERE T03_CSDE = " + clave + ")"),
              "11");

    elegirTodos();
    ASSERT_EQ(exportar(file("segundo.txt")), Resultado::Exportado);
    const QByteArray primero = leer(file("primero.txt"));
    EXPECT_EQ(leer(file("segundo.txt")), primero);
    ASSERT_EQ(primero.size(), 4 * 142);
    // Each line ends in CR LF right after its 140 data bytes.
    for (int linea = 0; linea < 4; ++linea) EXPECT_EQ(primero.mid(linea * 142 + 140, 2), "\r\n") << linea;
}

}  // namespace
