// What the tests of the declarations' business classes share: a program folder with fresh data
// files, the year limits of the delivered reference data, a stored declarant as the current one,
// the shared declaration objects in their start state, and the program's dialogs answered and
// recorded while a step runs. After every test no amount or rate of a declaration or annex line
// in the user-data file may be other than a whole number.
#pragma once

#include <QString>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ShellTestKit.h"
#include "records/cKRDeclarante.h"
#include "common/GeneralKR.h"

namespace decltest {

// The rates of the delivered reference data (from 2002, quarter 1), in millionths.
inline constexpr std::array<int, 6> kTasas2002 = {24040, 24040, 6010, 1000, 24040, 6010};

// A message of the program's message box.
struct Aviso {
    QString titulo;
    QString texto;
    bool operator==(const Aviso&) const = default;
};
// The entries of the validation-error list: (order key, code).
using shelltest::Errores;

// Answers, while it lives, every program message box with its accept button and closes every
// validation-error list, recording what they showed.
class Dialogos {
public:
    Dialogos();
    std::vector<Aviso> avisos;
    std::vector<Errores> listas;

private:
    shelltest::ModalAnswer mensajes_, listasDeErrores_;
};

// The year limits 2002 to 2012 (last quarter 4).
void EstadoInicial();

// The stored declaration `csdc` of `ejercicio` and `periodo` loaded into the open declaration, as
// the declarations list opens it.
void AbrirDeclaracion(int32_t csdc, int16_t ejercicio, int16_t periodo);

class DeclaracionesTest : public shelltest::ProgramTest {
protected:
    int32_t declarante = 0;

    void SetUp() override;
    void TearDown() override;

    void sql(const std::string& statement) const;
    std::string consulta(const std::string& query) const;
    // A declaration of the current declarant (or `csde`) with the given rates and no lines; its key.
    int32_t insertarDeclaracion(int ejercicio, int periodo, const std::array<int, 6>& tasas = kTasas2002,
                                int32_t csde = 0) const;
    // An establishment of the current declarant; its key.
    int32_t insertarEstablecimiento(const std::string& cim) const;
    // A stored annex line; its key.
    int32_t insertarLinea(int32_t csdc, int32_t cses, int producto, int64_t exentas, int64_t base, int64_t tipo,
                          int64_t cuota) const;
    // A rate period added to the reference data.
    void anadirPeriodoDeTasas(int ejercicio, int periodo, const std::vector<int>& tasas) const;
};

}  // namespace decltest
