// What the exchange tests share: lines of the exchange file written by hand, a program folder
// with its own temporary folder, the message boxes and the error report answered and recorded.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ShellTestKit.h"
#include "exchange/ImportacionKR.h"

namespace exchangetest {

// `texto` padded on the right with blanks to `ancho` bytes.
QByteArray pad(const QByteArray& texto, int ancho);
// A valid line of 140 bytes for `nif`: name "GASOLINERA URBELTZ", street "CL" "NAGUSIA",
// number 12, letter "B", floor "2", side "IZQ", province 20, postal code 20800, municipality 3
// "URBELTZ", telephone 999 1234567.
QByteArray lineaValida(const QByteArray& nif = "12345678Z");
// `linea` with `texto` written over it from the 1-based position `posicion`.
QByteArray con(QByteArray linea, int posicion, const QByteArray& texto);

// Stores a declarant with every column filled straight into the user-data file `mdbmod`; gives
// its key.
int32_t guardar(const std::string& mdbmod, const std::string& nif, const std::string& nombre);

// What a modal window showed.
struct Visto {
    QString ventana;  // frmKRMsgBox or frmKRGestErrores
    QString titulo;   // the message's title, or the window name of the error report
    QString texto;    // the message, or the error's description
    QString evento;   // the error report's event
};

// Answers every program message box (frmKRMsgBox) and error report (frmKRGestErrores) that opens
// while it lives: message boxes with the buttons queued (OK when none is left), error reports
// with OK. Records what each showed, in order.
class Respuestas {
public:
    explicit Respuestas(std::deque<const char*> botones = {});
    std::vector<Visto> vistos;
    std::vector<Visto> de(const QString& ventana) const;

private:
    std::deque<const char*> botones_;
    shelltest::ModalAnswer mensajes_, informes_;
};

class ExchangeTest : public shelltest::ProgramTest {
protected:
    std::optional<testsupport::TmpDirAt> tmpdir;
    void SetUp() override;
    void TearDown() override;

    // Writes `bytes` to the program folder's file `nombre` and gives its path.
    QString escribir(const QString& nombre, const QByteArray& bytes) const;
    QByteArray leer(const QString& ruta) const;
    // The lines of the error log, read as Windows-1252.
    QStringList log() const;
    // An import run over `ruta`.
    ImportacionKR::Contadores importar(const QString& ruta, bool automatico = false) const;
    // The declarants stored: "NIF|name|...|telephone" per row, by key.
    std::vector<std::string> declarantes() const;
    // Stores a declarant straight into the user-data file; gives its key.
    int32_t guardar(const std::string& nif, const std::string& nombre) const {
        return exchangetest::guardar(mdbmod, nif, nombre);
    }
    std::string consulta(const std::string& sql) const;
};

using shelltest::Interceptor;

}  // namespace exchangetest
