// The child-window seam's windows by name: a window opens another subsystem's window by the name
// of the procedure that shows it, as the program's top connected it.
#include <gtest/gtest.h>

#include <QString>
#include <QWidget>

#include "dispatch/ComError.h"
#include "toolkit/Ventanas.h"

namespace {

TEST(VentanasPorNombre, AConnectedNameRunsItsProcedureWithTheOpener) {
    QWidget abridor;
    QWidget* recibido = nullptr;
    int veces = 0;
    Ventanas::Conectar(QStringLiteral("MostrarPrueba"), [&](QWidget* desde) {
        recibido = desde;
        ++veces;
    });
    Ventanas::Abrir(QStringLiteral("MostrarPrueba"), &abridor);
    EXPECT_EQ(veces, 1);
    EXPECT_EQ(recibido, &abridor);
    Ventanas::Abrir(QStringLiteral("MostrarPrueba"));
    EXPECT_EQ(veces, 2);
    EXPECT_EQ(recibido, nullptr);
}

TEST(VentanasPorNombre, ConnectingANameAgainReplacesItsProcedure) {
    int primera = 0, segunda = 0;
    Ventanas::Conectar(QStringLiteral("MostrarOtra"), [&](QWidget*) { ++primera; });
    Ventanas::Conectar(QStringLiteral("MostrarOtra"), [&](QWidget*) { ++segunda; });
    Ventanas::Abrir(QStringLiteral("MostrarOtra"));
    EXPECT_EQ(primera, 0);
    EXPECT_EQ(segunda, 1);
}

TEST(VentanasPorNombre, ANameConnectedToNoProcedureRaisesError5) {
    try {
        Ventanas::Abrir(QStringLiteral("MostrarNinguna"));
        FAIL() << "no error";
    } catch (const dispatch::ComError& e) {
        EXPECT_EQ(e.number(), 5);
        EXPECT_EQ(e.description().rfind("Ventanas.Abrir MostrarNinguna\r\n", 0), 0u) << e.description();
    }
}

// The program's top connects the windows that subsystems open in each other.
TEST(VentanasPorNombre, TheProgramConnectsTheWindowsSubsystemsOpenInEachOther) {
    for (const char* nombre : {"MostrarListaDeclaraciones", "MostrarDeclaracionesDelDeclarante",
                               "MostrarDetalleDeclaracion", "MostrarOpcionesImpresion"})
        EXPECT_TRUE(Ventanas::Conectado(QString::fromLatin1(nombre))) << nombre;
}

}  // namespace
