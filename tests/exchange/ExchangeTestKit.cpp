/*
 * Builds exchange-file lines by hand, answers the program's modal windows while recording them,
 * and gives each exchange test a program folder with a temporary folder inside it, plus helpers to
 * write, read and query. A Respuestas installs two ModalAnswer handlers in its constructor, so
 * every message box and error report shown while it lives is added to vistos in the order shown.
 * ExchangeTest wraps ProgramTest: SetUp creates the tmp folder and TearDown releases it before the
 * base teardown. Queries and stored declarants go through the user-data file mdbmod.
 */
#include "ExchangeTestKit.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>

#include "common/Ansi.h"
#include "common/DataServer.h"
#include "common/GeneralKR.h"
#include "support/Records.h"

namespace exchangetest {

// Appends ancho minus the current size in blanks, e.g. pad("UNO?DOS", 40) gives the 7 bytes
// followed by 33 blanks.
QByteArray pad(const QByteArray& texto, int ancho) { return texto + QByteArray(ancho - texto.size(), ' '); }

QByteArray lineaValida(const QByteArray& nif) {
    // A line that is not 140 bytes is recorded as a test failure, but it is still returned.
    const QByteArray linea = QByteArray::fromStdString(testsupport::exchangeLine(nif.toStdString()));
    EXPECT_EQ(linea.size(), 140);
    return linea;
}

QByteArray con(QByteArray linea, int posicion, const QByteArray& texto) {
    // The position is 1-based, hence the minus one; replace overwrites exactly texto.size() bytes,
    // so con(linea, 10, "X") changes only index 9 and keeps the length.
    return linea.replace(posicion - 1, texto.size(), texto);
}

Respuestas::Respuestas(std::deque<const char*> botones)
    : botones_(std::move(botones)),
      mensajes_(shelltest::ModalAnswer::named(QStringLiteral("frmKRMsgBox")),
                [this](QWidget* box) {
                    // Title and text are read first, while the box is still open, and only then is
                    // it answered.
                    const shelltest::Shown shown = shelltest::readMessage(box);
                    vistos.push_back({box->objectName(), shown.titulo, shown.mensaje, {}});
                    // Buttons are taken first in, first out, one per box, so {"cmdCancelar",
                    // "cmdAceptar"} answers the first box with cmdCancelar and the second with
                    // cmdAceptar.
                    const char* boton = botones_.empty() ? "cmdAceptar" : botones_.front();
                    if (!botones_.empty()) botones_.pop_front();
                    shelltest::click(box, boton);
                },
                shelltest::ModalAnswer::Times::every),
      informes_(shelltest::ModalAnswer::named(QStringLiteral("frmKRGestErrores")),
                [this](QWidget* informe) {
                    // For a report, titulo receives the form name and texto the description, so
                    // tests check the failing window through titulo.
                    const shelltest::Reported reported = shelltest::readReport(informe);
                    vistos.push_back({informe->objectName(), reported.formulario, reported.descripcion,
                                      reported.evento});
                    // Reports never draw from botones_, so the queue serves message boxes alone.
                    shelltest::click(informe, "cmdAceptar");
                },
                shelltest::ModalAnswer::Times::every) {}

// Keeps the recorded order, e.g. de("frmKRGestErrores") counts reports while skipping any message
// box shown before them.
std::vector<Visto> Respuestas::de(const QString& ventana) const {
    std::vector<Visto> resultado;
    for (const Visto& visto : vistos)
        if (visto.ventana == ventana) resultado.push_back(visto);
    return resultado;
}

void ExchangeTest::SetUp() {
    ProgramTest::SetUp();
    // create_directory does not fail when the folder already exists; tmpdir is placed on it only
    // afterwards.
    std::filesystem::create_directory(program.path() / "tmp");
    tmpdir.emplace((program.path() / "tmp").string());
}

void ExchangeTest::TearDown() {
    // The temporary folder is released while the program folder the base teardown handles still
    // exists.
    tmpdir.reset();
    ProgramTest::TearDown();
}

QString ExchangeTest::escribir(const QString& nombre, const QByteArray& bytes) const {
    const QString ruta = file(nombre);
    QFile salida(ruta);
    // A failed open is only recorded; the write then does nothing and the path is still returned.
    EXPECT_TRUE(salida.open(QIODevice::WriteOnly | QIODevice::Truncate));
    salida.write(bytes);
    return ruta;
}

QByteArray ExchangeTest::leer(const QString& ruta) const {
    QFile entrada(ruta);
    return entrada.open(QIODevice::ReadOnly) ? entrada.readAll() : QByteArray("<none>");
}

QStringList ExchangeTest::log() const {
    const QByteArray bytes = leer(ImportacionKR::FicheroErrores());
    QStringList lineas = Ansi::desdeAnsi(bytes).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lineas.last().isEmpty()) << "every log line ends with CR LF";
    lineas.removeLast();
    return lineas;
}

ImportacionKR::Contadores ExchangeTest::importar(const QString& ruta, bool automatico) const {
    ImportacionKR::Opciones opciones;
    opciones.automatico = automatico;
    // Only automatico is set, all other options keep their defaults, and only the counters are
    // kept.
    return ImportacionKR::Import(ruta, opciones).cuenta;
}

std::vector<std::string> ExchangeTest::declarantes() const {
    // Fields are joined with '|' and rows with a newline, in key order, so a single query returns
    // every row.
    const std::string todas = consulta(
        "SELECT group_concat(fila, char(10)) FROM (SELECT T01_NIF || '|' || T01_NOMBRE || '|' || T01_SIGLAS || '|'"
        " || T01_VIAPUB || '|' || T01_NUMERO || '|' || T01_LETRA || '|' || T01_ESCALE || '|' || T01_PISO || '|'"
        " || T01_MANO || '|' || T01_CODPRO || '|' || T01_CODPOS || '|' || T01_CODMUN || '|' || T01_NOMMUN || '|'"
        " || T01_TELEPRE || '|' || T01_TELENUM AS fila FROM T01_DECLARANTES ORDER BY T01_CSDE)");
    std::vector<std::string> filas;
    // With no rows the aggregate has no value, which the query helper returns as the text NULL.
    if (todas == "NULL") return filas;
    size_t inicio = 0;
    // Each newline closes one row; the text after the last newline is pushed on its own below, so
    // "A\nB" gives A and B.
    for (size_t fin; (fin = todas.find('\n', inicio)) != std::string::npos; inicio = fin + 1)
        filas.push_back(todas.substr(inicio, fin - inicio));
    filas.push_back(todas.substr(inicio));
    return filas;
}

int32_t guardar(const std::string& mdbmod, const std::string& nif, const std::string& nombre) {
    testsupport::runSql(mdbmod, "INSERT INTO T01_DECLARANTES (T01_NIF, T01_NOMBRE, T01_SIGLAS, T01_VIAPUB,"
                                " T01_NUMERO, T01_LETRA, T01_ESCALE, T01_PISO, T01_MANO, T01_CODPRO, T01_CODPOS,"
                                " T01_CODMUN, T01_NOMMUN, T01_TELEPRE, T01_TELENUM) VALUES ('" +
                                    nif + "', '" + nombre +
                                    "', 'CL', 'KALE NAGUSIA', 7, 'B', '', '2', 'IZQ', 20, 20001, 6, 'IÑARRAGA', 999,"
                                    " 123456)");
    // The key is read back as the largest T01_CSDE once the row with fixed address values is in.
    return std::stoi(testsupport::querySingle(mdbmod, "SELECT MAX(T01_CSDE) FROM T01_DECLARANTES"));
}

std::string ExchangeTest::consulta(const std::string& sql) const { return testsupport::querySingle(mdbmod, sql); }

}  // namespace exchangetest
