/*
 * Tests Manejadores, which connects a window's signals to named handlers and reports a handler's
 * failure in the program's error window. The fixture connects a button, a list's double click and
 * an action to one handler that counts its runs and throws a ComError. The tests read that report
 * through reportOf and check the window and handler names shown. They also check a handler that
 * succeeds, and a table of member commands run after a common step.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>
#include <string>
#include <vector>

#include "ShellTestKit.h"
#include "dispatch/ComError.h"
#include "common/Manejadores.h"

namespace {

using shelltest::reportOf;

// A window with a button, a list with one row and an action, each connected to a handler
// that fails.
class Manejadores : public shelltest::ProgramTest {
protected:
    // The children are parented to ventana, which is built before SetUp runs and deletes them when
    // the fixture goes.
    QWidget ventana;
    QPushButton* boton = new QPushButton(&ventana);
    QTreeWidget* lista = new QTreeWidget(&ventana);
    QAction* accion = new QAction(&ventana);
    int veces = 0;

    void SetUp() override {
        ProgramTest::SetUp();
        ventana.setObjectName("frmKRPrueba");
        new QTreeWidgetItem(lista, {"fila"});
        // Counts each run before throwing, so the test can tell how many times the handler really
        // ran.
        const auto falla = [this] {
            ++veces;
            throw dispatch::ComError(5, "KIRU", "Invalid procedure call");
        };
        ::Manejadores::AlPulsar(boton, &ventana, "cmdAceptar_Click", falla);
        ::Manejadores::Conectar(lista, &QTreeWidget::itemDoubleClicked, &ventana, "lsvLista_DblClick", falla);
        ::Manejadores::Conectar(accion, &QAction::triggered, &ventana, "mnuAbrir_Click", falla);
        ventana.show();
    }
};

// Each case fires its own signal; the report names the window and handler as
// "frmKRPrueba.<handler>".
TEST_F(Manejadores, AFailingHandlerIsReportedWithTheWindowAndHandlerAndTheWindowStaysUsable) {
    const std::vector<std::pair<const char*, std::function<void()>>> casos{
        {"frmKRPrueba.cmdAceptar_Click", [&] { boton->click(); }},
        {"frmKRPrueba.lsvLista_DblClick", [&] { emit lista->itemDoubleClicked(lista->topLevelItem(0), 0); }},
        {"frmKRPrueba.mnuAbrir_Click", [&] { accion->trigger(); }},
    };
    for (const auto& [evento, disparar] : casos) {
        const auto reported = reportOf(disparar);
        EXPECT_EQ(reported.formulario, "frmKRPrueba") << evento;
        EXPECT_EQ(reported.evento, evento);
        EXPECT_EQ(reported.descripcion, "Invalid procedure call") << evento;
        EXPECT_TRUE(ventana.isVisible()) << evento;
    }
    // The same handler runs, and is reported, again.
    EXPECT_EQ(reportOf([&] { boton->click(); }).evento, "frmKRPrueba.cmdAceptar_Click");
    // Three cases plus the repeated button click give four runs.
    EXPECT_EQ(veces, 4);
}

TEST_F(Manejadores, AHandlerThatSucceedsReportsNothing) {
    bool corrido = false;
    ::Manejadores::Ejecutar(ventana, "Form_Load", [&] { corrido = true; });
    EXPECT_TRUE(corrido);
    // Contexto joins the window's object name and the handler's name with a dot.
    EXPECT_EQ(::Manejadores::Contexto(ventana, "Form_Load"), "frmKRPrueba.Form_Load");
}

// A window whose commands are members, connected by a table: each click commits first, then runs
// its command as its own handler.
class VentanaConOrdenes : public QWidget {
public:
    QPushButton* cmdGuardar = new QPushButton(this);
    QPushButton* cmdCerrar = new QPushButton(this);
    std::vector<std::string> corridos;

    // Confirmar is given as the common step and runs before each command in the table.
    VentanaConOrdenes() {
        setObjectName("frmKRPrueba");
        ::Manejadores::AlPulsar(this,
                                {{cmdGuardar, "cmdGuardar_Click", &VentanaConOrdenes::Guardar},
                                 {cmdCerrar, "cmdCerrar_Click", &VentanaConOrdenes::Cerrar}},
                                &VentanaConOrdenes::Confirmar);
    }

private:
    void Confirmar() { corridos.push_back("Confirmar"); }
    void Guardar() { corridos.push_back("Guardar"); }
    void Cerrar() {
        corridos.push_back("Cerrar");
        throw dispatch::ComError(5, "KIRU", "Invalid procedure call");
    }
};

TEST_F(Manejadores, ATableOfCommandsRunsEachAfterTheCommonStepAsItsOwnHandler) {
    VentanaConOrdenes conOrdenes;
    conOrdenes.cmdGuardar->click();
    EXPECT_EQ(conOrdenes.corridos, (std::vector<std::string>{"Confirmar", "Guardar"}));
    EXPECT_EQ(reportOf([&] { conOrdenes.cmdCerrar->click(); }).evento, "frmKRPrueba.cmdCerrar_Click");
    // Confirmar still runs before Cerrar even though Cerrar throws, and the failure is reported
    // under Cerrar's own handler name.
    EXPECT_EQ(conOrdenes.corridos, (std::vector<std::string>{"Confirmar", "Guardar", "Confirmar", "Cerrar"}));
}

}  // namespace
