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

// What the program tells the user in each language (GeneralKR::intIdioma 0 and 1000) when the
// other copy held the file past the wait: at a write it refused, at a read, and at a read after
// the command's own write was stored.
struct Avisos {
    const char* escritura;
    const char* lectura;
    const char* guardadoSinMostrar;
};
inline constexpr Avisos kAvisosCastellano = {
    "Otra copia del programa está guardando datos: no se ha guardado nada. Inténtelo de nuevo dentro de un momento",
    "Otra copia del programa está usando el archivo de datos y no se ha podido leer. Espere a que termine e "
    "inténtelo de nuevo",
    "El cambio se ha guardado, pero otra copia del programa está usando el archivo de datos y no se ha podido "
    "mostrar: se verá cuando la ventana vuelva a leerlo, una vez que la otra copia termine. No es necesario "
    "repetirlo"};
inline constexpr Avisos kAvisosEuskera = {
    "Programaren beste kopia bat datuak gordetzen ari da: ez da ezer gorde. Saiatu berriro une batean",
    "Programaren beste kopia bat datu-fitxategia erabiltzen ari da eta ezin izan da irakurri. Itxaron amaitu arte eta "
    "saiatu berriro",
    "Aldaketa gorde da, baina programaren beste kopia bat datu-fitxategia erabiltzen ari da eta ezin izan da "
    "erakutsi: leihoak berriro irakurtzen duenean ikusiko da, beste kopiak amaitu ondoren. Ez da beharrezkoa "
    "errepikatzea"};

// One way another copy holds the file, with the language the program runs in and what it then
// tells the user.
struct Ocupada {
    const char* nombre;
    int16_t idioma;  // GeneralKR::intIdioma
    const char* como;
    const char* aviso;  // at a write it refused
    const Avisos& avisos;
};

inline const Ocupada kOcupadas[] = {
    {"LongSaveSpanish", 0, kGuardandoLargo, kAvisosCastellano.escritura, kAvisosCastellano},
    {"LongSaveBasque", 1000, kGuardandoLargo, kAvisosEuskera.escritura, kAvisosEuskera},
    {"RestoreSpanish", 0, kRestaurando, kAvisosCastellano.escritura, kAvisosCastellano},
    {"RestoreBasque", 1000, kRestaurando, kAvisosEuskera.escritura, kAvisosEuskera},
};

inline void PrintTo(const Ocupada& c, std::ostream* out) { *out << c.nombre; }
// The test name of a case.
inline std::string NombreDe(const testing::TestParamInfo<Ocupada>& info) { return info.param.nombre; }

}  // namespace shelltest
