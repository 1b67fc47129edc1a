// Another copy of the program that holds the user-data file past the wait, as its long save, its
// import, its backup or its restore does, and what the program then tells the user.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "support/OtherCopy.h"
#include "support/LibraryWait.h"

namespace shelltest {

// How the other copy holds the file: its SQL, leaving its transaction open.
inline constexpr const char* kGuardandoLargo = "BEGIN IMMEDIATE";  // a long save: writing waits
inline constexpr const char* kRestaurando = "BEGIN EXCLUSIVE";     // a restore: even reading waits

// While it lives, the other copy, a process of its own, holds `mdbmod` with `como`, and the data
// server library the program loaded waits for it a short while that takes no time.
class OtraCopiaOcupada {
public:
    OtraCopiaOcupada(const std::string& mdbmod, const char* como);
    ~OtraCopiaOcupada();
    OtraCopiaOcupada(const OtraCopiaOcupada&) = delete;
    OtraCopiaOcupada& operator=(const OtraCopiaOcupada&) = delete;

    // Whether it holds the file.
    bool ready() const { return otra_ && otra_->ready(); }
    // It ends its transaction (having written nothing) and lets go of the file.
    void soltar();
    // How long the program's calls waited for it (0 when none met the file it holds).
    std::chrono::milliseconds esperado() const { return espera_.waited(); }

private:
    testsupport::ShortWaitInLibrary espera_{"svrKIRU.cKRGeneral"};
    std::optional<testsupport::OtherCopy> otra_;
};

// Runs `action`, which must show exactly one notice (a standard message box, closed with its
// button) and neither the error window nor an error log; the notice's text.
QString avisoSinInforme(const std::function<void()>& action);

}  // namespace shelltest

namespace shelltest {

// One way another copy holds the file, with the language the program runs in and what it then
// tells the user.
struct Ocupada {
    const char* nombre;
    int16_t idioma;  // GeneralKR::intIdioma
    const char* como;
    const char* aviso;
};

inline const Ocupada kOcupadas[] = {
    {"LongSaveSpanish", 0, kGuardandoLargo,
     "Otra copia del programa está guardando datos: no se ha guardado nada. Inténtelo de nuevo dentro de un momento"},
    {"LongSaveBasque", 1000, kGuardandoLargo,
     "Programaren beste kopia bat datuak gordetzen ari da: ez da ezer gorde. Saiatu berriro une batean"},
    {"RestoreSpanish", 0, kRestaurando,
     "Otra copia del programa está guardando datos: no se ha guardado nada. Inténtelo de nuevo dentro de un momento"},
    {"RestoreBasque", 1000, kRestaurando,
     "Programaren beste kopia bat datuak gordetzen ari da: ez da ezer gorde. Saiatu berriro une batean"},
};

inline void PrintTo(const Ocupada& c, std::ostream* out) { *out << c.nombre; }
// The test name of a case.
inline std::string NombreDe(const testing::TestParamInfo<Ocupada>& info) { return info.param.nombre; }

}  // namespace shelltest
