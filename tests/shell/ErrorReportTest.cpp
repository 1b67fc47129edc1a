/*
 * Checks the error report from end to end. frmKRGestErrores::ErrorADisco writes a log named after
 * the error's moment into the temporary folder, with an exact CRLF layout, and falls back to the
 * current folder. GeneralKR::ShowError and AtraparErrores write that log and then open the modal
 * error window. Each fixture test gets a fresh temporary folder through TMPDIR, so the file names
 * and file counts it checks belong to that test alone. The window tests answer the modal window
 * with a ModalAnswer that records what it showed, presses "Mas" and then "&Aceptar", so the
 * reporting call returns and the record can be checked afterwards.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSysInfo>

#include "FormTestKit.h"
#include "ShellTestKit.h"
#include "common/ErrorReport.h"
#include "common/frmKRGestErrores.h"
#include "support/Fixtures.h"

namespace {

QString leer(const QString& ruta) {
    QFile file(ruta);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<none>");
}

// The temporary folder of the test: TMPDIR points at a folder of its own.
class CarpetaTemporal : public testing::Test {
protected:
    testsupport::TempFolder temporal;
    // Members initialise in declaration order, so temporal must stay first: both carpeta and
    // tmpdir read its path.
    QString carpeta = QString::fromStdString(temporal.path().string());
    testsupport::TmpDirAt tmpdir{temporal.path().string()};
};

// The fixed moment behind every log name below: a two-digit year, month and day, then hour, minute
// and second joined by dashes, giving "Error24-03-09 15-04-05.log".
const QDateTime kMomento(QDate(2024, 3, 9), QTime(15, 4, 5));

// The separator of the fields of a date or a time as the system's regional settings write it (its
// first mark that is no digit, letter or blank: "/" in Spain, "." in Switzerland), or `ninguno`
// where it writes none ("9 Mar 2024").
QString separadorDe(const QString& escrito, QChar ninguno) {
    for (QChar c : escrito)
        if (!c.isLetterOrNumber() && !c.isSpace()) return c;
    // Reached when every character is a letter, digit or blank. The expected text then joins the
    // fields with the given default.
    return ninguno;
}

TEST_F(CarpetaTemporal, TheTemporaryFolderEndsInASlash) {
    // The folder comes back with a trailing "/", so callers can append a file name directly.
    EXPECT_EQ(frmKRGestErrores::pathTemporal(), carpeta + "/");
    EXPECT_EQ(frmKRGestErrores::NombrePC(), QSysInfo::machineHostName());
}

TEST_F(CarpetaTemporal, TheLogHasItsNameAndLinesExactly) {
    const QString ruta = frmKRGestErrores::ErrorADisco(
        "frmKRDeclarante", "frmKRDeclarante.cmdAceptar_Click", "General.BC\r\nType mismatch",
        kMomento);
    // The name comes only from the moment passed in, never from the form or the description, and
    // it sits inside the TMPDIR folder.
    EXPECT_EQ(ruta, carpeta + "/Error24-03-09 15-04-05.log");
    // A rule of 58 underscores opens and closes the body of each entry.
    const QString raya(58, '_');
    // Day, month and year with the system's separators, whatever its order of the fields.
    const QLocale sistema = QLocale::system();
    // Only the separators come from the system locale. The expected order stays day, month,
    // two-digit year whatever order the locale itself uses.
    const QString fecha = separadorDe(sistema.toString(kMomento.date(), QLocale::ShortFormat), '/');
    const QString hora = separadorDe(sistema.toString(kMomento.time(), QLocale::ShortFormat), ':');
    // The description's own CRLF breaks survive as they are, and the entry ends with the rule plus
    // two empty lines.
    const QString esperado =
        "Error generado el 09" + fecha + "03" + fecha + "24 15" + hora + "04" + hora +
        "05 por el\r\n"
        "ejecutable errors_tests\r\n"
        "en la máquina " + QSysInfo::machineHostName() + "\r\n" +
        raya + "\r\n"
        "\r\n"
        "  Formulario           frmKRDeclarante\r\n"
        "  Evento                  frmKRDeclarante.cmdAceptar_Click\r\n"
        "  Descripción       \r\n"
        "\r\n"
        "General.BC\r\n"
        "Type mismatch\r\n" +
        raya + "\r\n"
        "\r\n"
        "\r\n";
    // Compared as std::string so gtest can print both texts when they differ.
    EXPECT_EQ(leer(ruta).toStdString(), esperado.toStdString());
}

// A second error in the same second reuses the name and overwrites the log rather than appending
// to it. One second later gives a new name, so the folder ends with exactly 2 files.
TEST_F(CarpetaTemporal, AnErrorInTheSameSecondReplacesTheLog) {
    const QString primera = frmKRGestErrores::ErrorADisco("a", "a.Form_Load", "primero", kMomento);
    const QString segunda = frmKRGestErrores::ErrorADisco("b", "b.Form_Load", "segundo", kMomento);
    const QString otra =
        frmKRGestErrores::ErrorADisco("c", "c.Form_Load", "tercero", kMomento.addSecs(1));
    EXPECT_EQ(primera, segunda);
    EXPECT_TRUE(leer(segunda).contains("segundo"));
    EXPECT_FALSE(leer(segunda).contains("primero"));
    EXPECT_EQ(otra, carpeta + "/Error24-03-09 15-04-06.log");
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files).size(), 2);
}

TEST_F(CarpetaTemporal, WithoutATemporaryFolderTheLogIsWrittenInTheCurrentFolder) {
    testsupport::TempFolder actual;
    const QString anterior = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(actual.path().string()));
    // TMPDIR now names a folder that does not exist, which forces the fallback to a bare file name
    // in the current folder.
    qputenv("TMPDIR", (carpeta + "/no/existe").toUtf8());
    const QString ruta = frmKRGestErrores::ErrorADisco("a", "a.b", "c", kMomento);
    const bool escrito = QFile::exists(QString::fromStdString(actual.file("Error24-03-09 15-04-05.log")));
    // The current folder is restored before any expectation runs, so it is changed only around the
    // call.
    QDir::setCurrent(anterior);
    EXPECT_EQ(ruta, "Error24-03-09 15-04-05.log");
    EXPECT_TRUE(escrito);
}

TEST_F(CarpetaTemporal, ALogThatCannotBeWrittenStillGivesItsName) {
    const QString ocupado = carpeta + "/Error24-03-09 15-04-05.log";
    // A directory with the log's name blocks the write. ErrorADisco still returns the path and
    // leaves the directory in place.
    QDir().mkdir(ocupado);  // a folder where the log would go
    EXPECT_EQ(frmKRGestErrores::ErrorADisco("a", "a.b", "c", kMomento), ocupado);
    EXPECT_TRUE(QFileInfo(ocupado).isDir());
}

// What the error window showed when the test answered it.
struct Visto {
    bool abierta = false;
    QString caption, formulario, evento, fichero, descripcion;
    int altoInicial = 0, altoConMas = 0;
    // The defaults are the opposite of what an answered window yields, so if the window never
    // opens every check fails.
    bool detalleInicial = true, detalleConMas = false, masConMas = true;
    bool punteroNormal = false;
};

QString caja(QWidget* ventana, const char* nombre) {
    return ventana->findChild<QLineEdit*>(nombre)->text();
}

// Reads the error window, opens its details with "Mas" and closes it with "&Aceptar".
std::unique_ptr<shelltest::ModalAnswer> leerVentanaDeError(Visto& visto) {
    // The first lambda accepts any modal window. The second captures visto by reference, so visto
    // must outlive the answer, which is why the tests declare it first.
    return std::make_unique<shelltest::ModalAnswer>([](QWidget*) { return true; }, [&visto](QWidget* ventana) {
        visto.abierta = ventana->objectName() == "frmKRGestErrores";
        visto.caption = ventana->windowTitle();
        visto.formulario = caja(ventana, "txtError_0");
        visto.evento = caja(ventana, "txtError_1");
        visto.fichero = caja(ventana, "txtError_2");
        visto.descripcion = ventana->findChild<QPlainTextEdit*>("txtError_3")->toPlainText();
        // Checked while the window is open: ShowError must drop any override cursor before showing
        // the window.
        visto.punteroNormal = QApplication::overrideCursor() == nullptr;
        visto.altoInicial = ventana->height();
        auto* detalle = ventana->findChild<QGroupBox*>("fraDetalle");
        visto.detalleInicial = detalle->isEnabled();
        // Pressing "Mas" grows the window, enables fraDetalle and disables "Mas" itself. Heights
        // are read before and after the click.
        formtest::clickButton(ventana, "cmdMas");
        visto.altoConMas = ventana->height();
        visto.detalleConMas = detalle->isEnabled();
        visto.masConMas = ventana->findChild<QWidget*>("cmdMas")->isEnabled();
        // Closing the window with "&Aceptar" is what lets ShowError return.
        formtest::clickButton(ventana, "cmdAceptar");
    });
}

TEST_F(CarpetaTemporal, ShowErrorWritesTheLogThenShowsTheWindow) {
    Visto visto;
    const auto respuesta = leerVentanaDeError(visto);
    // The wait cursor set here must already be gone when the window appears, and still gone
    // afterwards.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    GeneralKR::ShowError("MDIKR", "MDIKR.mnuAbrDec_Click", "General.IDI\r\nFallo");
    ASSERT_TRUE(visto.abierta);
    EXPECT_EQ(visto.caption, "Error...");
    EXPECT_EQ(visto.formulario, "MDIKR");
    EXPECT_EQ(visto.evento, "MDIKR.mnuAbrDec_Click");
    // The file box shows the path of the log written before the window opened, and the test reads
    // the log through that path.
    EXPECT_TRUE(visto.fichero.startsWith(carpeta + "/Error"));
    EXPECT_TRUE(leer(visto.fichero).contains("  Evento                  MDIKR.mnuAbrDec_Click"));
    // The plain-text box shows the CRLF of the description as a single "\n".
    EXPECT_EQ(visto.descripcion, "General.IDI\nFallo");
    EXPECT_TRUE(visto.punteroNormal);
    // Heights are written as a value divided by 15: 2040/15 = 136 pixels closed and 4965/15 = 331
    // after "Mas".
    EXPECT_EQ(visto.altoInicial, 2040 / 15);
    EXPECT_FALSE(visto.detalleInicial);
    EXPECT_EQ(visto.altoConMas, 4965 / 15);
    EXPECT_TRUE(visto.detalleConMas);
    EXPECT_FALSE(visto.masConMas);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(CarpetaTemporal, AnEventHandlersErrorReachesTheReportWithItsContext) {
    QWidget ventana;
    ventana.setObjectName("frmKRDeclarante");
    Visto visto;
    const auto respuesta = leerVentanaDeError(visto);
    // The thrown ComError is caught inside AtraparErrores and reported with the window's
    // objectName as the form and the given event name.
    GeneralKR::AtraparErrores(ventana, "frmKRDeclarante.Form_Load", [] {
        throw dispatch::ComError(94, "KIRU", "General.CB\r\nInvalid use of Null");
    });
    ASSERT_TRUE(visto.abierta);
    EXPECT_EQ(visto.formulario, "frmKRDeclarante");
    EXPECT_EQ(visto.evento, "frmKRDeclarante.Form_Load");
    EXPECT_EQ(visto.descripcion, "General.CB\nInvalid use of Null");
}

TEST(frmKRGestErrores, TheWindowsTextsAndDroppingOnThePictureMovesIt) {
    frmKRGestErrores ventana;
    const std::vector<std::pair<const char*, QString>> textos{
        {"lblFormulario", "Formulario:"}, {"lblEvento", "Evento:"}, {"lblFichero", "Fichero:"},
        {"lblDescripcion", "Descripción del Error"}};
    for (const auto& [nombre, texto] : textos)
        EXPECT_EQ(ventana.findChild<QLabel*>(nombre)->text(), texto) << nombre;
    auto* imagen = ventana.findChild<QLabel*>("Image1");
    const QPoint inicio = imagen->pos();
    EXPECT_EQ(inicio.y(), 90 / 15);
    QMimeData datos;
    // Each drop on the picture moves it vertically: first down to 4080/15 = 272, then back up to
    // 90/15 = 6, with its x unchanged.
    for (int arriba : {4080 / 15, 90 / 15}) {
        // The drag-enter event goes first and the drop second, the same order a real drag delivers
        // them.
        QDragEnterEvent entrar(QPoint(2, 2), Qt::MoveAction, &datos, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(imagen, &entrar);
        QDropEvent soltar(QPointF(2, 2), Qt::MoveAction, &datos, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(imagen, &soltar);
        EXPECT_EQ(imagen->pos(), QPoint(inicio.x(), arriba));
    }
}

}  // namespace
