// The exchange windows opened from the main window's Export and Import commands: the chooser's
// two lists and buttons, the export's file window, and the import window with its counters.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <optional>

#include "ExchangeTestKit.h"
#include "MainWindowTestKit.h"
#include "WindowTestKit.h"
#include "common/GeneralKR.h"
#include "exchange/cKRExportaciones.h"
#include "common/Images.h"
#include "shell/cKRActOnline.h"
#include "support/LibraryWait.h"
#include "support/OtherCopy.h"
#include "support/OtraCopiaOcupada.h"

using exchangetest::lineaValida;
using exchangetest::Respuestas;
using shelltest::ModalAnswer;

namespace {

class Ventanas : public mainwindowtest::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        GeneralKR::objActOnline().ActOnline = 0;
    }
    // Runs the main window's command `accion` and gives the window `nombre` it shows.
    QWidget* abrir(const char* accion, const char* nombre) {
        if (!principal) {
            EXPECT_TRUE(openActiveMain());
        }
        action(accion)->trigger();
        QApplication::processEvents();
        return principal->findChild<QWidget*>(QString::fromLatin1(nombre));
    }
    QWidget* ventana(const char* nombre) const { return principal->findChild<QWidget*>(QString::fromLatin1(nombre)); }

    template <class W>
    static W* control(QWidget* frm, const char* name) {
        return registertest::control<W>(frm, name);
    }
    // "NIF|name" of each row of the list `name`, in the order shown.
    static QStringList filas(QWidget* frm, const char* name) {
        QStringList shown;
        QTreeWidget* lista = control<QTreeWidget>(frm, name);
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            shown << lista->topLevelItem(i)->text(1) + '|' + lista->topLevelItem(i)->text(2);
        return shown;
    }
    static void elegirFila(QWidget* frm, const char* name, int fila) {
        QTreeWidget* lista = control<QTreeWidget>(frm, name);
        QTreeWidgetItem* item = lista->topLevelItem(fila);
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(item).center());
    }
    static bool activo(QWidget* frm, const char* name) { return control<QWidget>(frm, name)->isEnabled(); }
    static bool visible(QWidget* frm, const char* name) { return control<QWidget>(frm, name)->isVisible(); }
    static QString texto(QWidget* frm, const char* name) { return control<QLabel>(frm, name)->text(); }
    static bool cierra(QWidget* frm) {
        QPointer<QWidget> w(frm);
        return QTest::qWaitFor([&] { return w.isNull(); });
    }

    void tresDeclarantes() const {
        for (const auto& [nif, nombre] : {std::pair{"33333333P", "TERCERO"}, {"11111111H", "PRIMERO"}, {"22222222J", "SEGUNDO"}})
            exchangetest::guardar(mdbmod, nif, nombre);
    }
    // The program folder's file `nombre` holding `bytes`.
    void escribirFichero(const QString& nombre, const QByteArray& bytes) const {
        QFile salida(file(nombre));
        ASSERT_TRUE(salida.open(QIODevice::WriteOnly));
        salida.write(bytes);
    }
    // The export's file window for three declarants, all chosen.
    QWidget* ventanaFichero() {
        tresDeclarantes();
        QWidget* frm = abrir("mnuExport", "frmKRExpDeclarantes");
        if (!frm) return nullptr;
        control<QPushButton>(frm, "cmdTodosF")->click();
        control<QPushButton>(frm, "cmdAceptar")->click();
        EXPECT_TRUE(cierra(frm));
        return ventana("frmKRFicheroAExportar");
    }
    // The user types `nombre` into the desktop's own file dialog, which cmdModificar of `frm`
    // opens, and presses its accept button. False when the dialog did not take the name (it is
    // then cancelled); `preguntas` counts the message boxes it showed.
    static bool teclearEnElDialogo(QWidget* frm, const QString& nombre, int& preguntas) {
        Desktop::setChooseFile({});
        bool tomado = false;
        ModalAnswer aviso(ModalAnswer::messageBox(), [&](QWidget* box) {
            ++preguntas;
            shelltest::pressOk(box);
        }, ModalAnswer::Times::every);
        ModalAnswer dialogo([](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; }, [&](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(nombre);
            for (QAbstractButton* boton : d->findChild<QDialogButtonBox*>()->buttons())
                if (d->findChild<QDialogButtonBox*>()->buttonRole(boton) == QDialogButtonBox::AcceptRole) boton->click();
            tomado = !d->isVisible();
            if (!tomado) d->reject();
        });
        control<QPushButton>(frm, "cmdModificar")->click();
        EXPECT_EQ(dialogo.times(), 1);
        return tomado;
    }
};

TEST_F(Ventanas, TheChooserListsEveryDeclarantByNifAndNothingIsChosen) {
    tresDeclarantes();
    QWidget* frm = abrir("mnuExport", "frmKRExpDeclarantes");
    ASSERT_NE(frm, nullptr);
    EXPECT_EQ(frm->windowTitle(), "Exportación datos de declarantes");
    EXPECT_EQ(filas(frm, "lsvDeclarantes"), (QStringList{"11111111H|PRIMERO", "22222222J|SEGUNDO", "33333333P|TERCERO"}));
    EXPECT_TRUE(filas(frm, "lsvDeclarantesExp").isEmpty());
    EXPECT_EQ(texto(frm, "lblNumero"), " NIF");
    EXPECT_EQ(texto(frm, "lblNombreExp"), "Nombre");
    EXPECT_FALSE(activo(frm, "cmdAceptar"));
    EXPECT_FALSE(activo(frm, "cmdTodosB"));
    EXPECT_EQ(control<QToolButton>(frm, "picAceptar")->property("imagen").toInt(), 14);
    EXPECT_FALSE(usable("mnuUtil"));
}

// Opening the export window loads every declarant: the busy pointer meanwhile, the normal one
// after, also when the load fails (its error report shows with the normal pointer).
TEST_F(Ventanas, TheExportWindowLoadsItsDeclarantsUnderTheBusyPointer) {
    tresDeclarantes();
    ASSERT_TRUE(openActiveMain());
    std::vector<int> punteros;  // the override cursor's shape at each load (-1: none)
    exchangetest::Interceptor::instalar([&](std::string_view member) {
        if (member != "ObtenerDeclarantes") return;
        const QCursor* puntero = QApplication::overrideCursor();
        punteros.push_back(puntero ? puntero->shape() : -1);
    });
    Respuestas respuestas;
    QWidget* frm = abrir("mnuExport", "frmKRExpDeclarantes");
    ASSERT_NE(frm, nullptr);
    EXPECT_EQ(punteros, std::vector<int>{Qt::WaitCursor});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(respuestas.vistos.empty());
    control<QPushButton>(frm, "cmdCancelar")->click();
    EXPECT_TRUE(cierra(frm));
}

// Escape from any control of an exchange window presses its way out, as the mouse on Cancelar
// does: the window closes and the main window's menus come back.
TEST_F(Ventanas, EscapeFromAnyControlClosesAnExchangeWindowAsCancelarDoes) {
    const struct {
        const char* ventana;
        std::function<QWidget*()> abrirla;
        const char* desde;
    } casos[] = {
        {"export file", [&] { return ventanaFichero(); }, "cmdModificar"},  // stores three declarants
        {"export list", [&] { return abrir("mnuExport", "frmKRExpDeclarantes"); }, "lsvDeclarantes"},
        {"import", [&] { return abrir("mnuImportDec", "frmKRImpDeclarantes"); }, "chkAutomatico"},
    };
    for (const auto& caso : casos) {
        QWidget* frm = caso.abrirla();
        ASSERT_NE(frm, nullptr) << caso.ventana;
        QWidget* control = frm->findChild<QWidget*>(QString::fromLatin1(caso.desde));
        ASSERT_NE(control, nullptr) << caso.desde;
        ASSERT_TRUE(shelltest::activate(frm)) << caso.ventana;
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return control->hasFocus(); })) << caso.desde;
        QTest::keyClick(control, Qt::Key_Escape);
        EXPECT_TRUE(cierra(frm)) << caso.ventana;
        EXPECT_TRUE(usable("mnuUtil")) << caso.ventana;
    }
}

// Another copy keeps the file from being read past the wait while the export window loads its
// declarants: a notice says so in the program's language (no error report), the lists stay
// empty with their commands off, and the window closes as usual.
TEST_F(Ventanas, TheExportWindowThatMeetsAnotherCopyBusyWhileLoadingSaysSo) {
    tresDeclarantes();
    ASSERT_TRUE(openActiveMain());
    exchangetest::Interceptor::instalar([&](std::string_view member) {
        if (member == "ObtenerDeclarantes") throw dispatch::ComError(3005, "SQLite", "database is locked");
    });
    for (const auto& [idioma, aviso] : {std::pair{int16_t{0}, shelltest::kAvisosCastellano.lectura},
                                        std::pair{int16_t{1000}, shelltest::kAvisosEuskera.lectura}}) {
        GeneralKR::intIdioma = idioma;
        QWidget* frm = nullptr;
        EXPECT_EQ(shelltest::avisoSinInforme([&] { frm = abrir("mnuExport", "frmKRExpDeclarantes"); }), aviso);
        ASSERT_NE(frm, nullptr);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(control<QTreeWidget>(frm, "lsvDeclarantes")->topLevelItemCount(), 0);
        for (const char* orden : {"cmdUnoF", "cmdTodosF", "cmdAceptar"})
            EXPECT_FALSE(control<QPushButton>(frm, orden)->isEnabled()) << orden;
        control<QPushButton>(frm, "cmdCancelar")->click();
        EXPECT_TRUE(cierra(frm));
    }
}

// Another copy of the program keeps the data file from being read past the (shortened) wait: the
// file window says so, writes nothing and stays ready with the same file; Aceptar once the other
// copy lets go writes every declarant once.
TEST_F(Ventanas, TheFileWindowStaysReadyWhenAnotherCopyHoldsTheFileAndWritesOnTheRetry) {
    const testsupport::ShortWaitInLibrary espera("svrKIRU.cKRGeneral");
    QWidget* fichero = ventanaFichero();
    ASSERT_NE(fichero, nullptr);
    {
        testsupport::OtherCopy otra(mdbmod, "BEGIN EXCLUSIVE");
        ASSERT_TRUE(otra.ready());
        Respuestas respuestas;
        control<QPushButton>(fichero, "cmdAceptar")->click();
        ASSERT_EQ(respuestas.vistos.size(), 1u);
        EXPECT_EQ(respuestas.vistos[0].ventana, "frmKRMsgBox");
        EXPECT_EQ(respuestas.vistos[0].texto, "Otra copia del programa está guardando datos: no se ha guardado nada. "
                                              "Inténtelo de nuevo dentro de un momento");
    }
    EXPECT_EQ(ventana("frmKRFicheroAExportar"), fichero);
    EXPECT_TRUE(visible(fichero, "cmdAceptar"));
    EXPECT_TRUE(visible(fichero, "cmdCancelar"));
    EXPECT_FALSE(visible(fichero, "CmdContinuar"));
    EXPECT_FALSE(visible(fichero, "shpFondo"));
    EXPECT_EQ(texto(fichero, "lblFichero"), file("Declaran.txt"));
    EXPECT_FALSE(QFile::exists(file("Declaran.txt")));

    Respuestas respuestas;
    control<QPushButton>(fichero, "cmdAceptar")->click();
    EXPECT_TRUE(respuestas.vistos.empty());
    EXPECT_TRUE(visible(fichero, "CmdContinuar"));
    QFile escrito(file("Declaran.txt"));
    ASSERT_TRUE(escrito.open(QIODevice::ReadOnly));
    EXPECT_EQ(escrito.readAll().size(), 3 * 142);
}

// Another copy of the program (a process of its own) takes the data file past the (shortened)
// wait before the automatic import stores its first line, or once it has stored two of three: the
// window says so, shows what it stored and stays ready with the same file and the automatic box
// still ticked. Once the other copy lets go, Aceptar imports once without asking anything again,
// and every declarant is stored once.
TEST_F(Ventanas, TheImportWindowStaysReadyWhenAnotherCopyHoldsTheFileAndImportsOnceOnTheRetry) {
    const struct Caso {
        int antesDelGuardado;  // the store (1 to 3) the other copy takes the file before
        const char* aviso;
        const char* importados;  // lblNumImp once stopped
        const char* importadosReintento;
        const char* sustituidosReintento;
    } casos[] = {
        {1, "Otra copia del programa está guardando datos: no se ha guardado nada. Inténtelo de nuevo dentro de un "
            "momento",
         "0", "3", "0"},
        {3, "Otra copia del programa está guardando datos: la importación se ha detenido en la línea 3. Declarantes "
            "guardados de las líneas anteriores: 2. Inténtelo de nuevo dentro de un momento",
         "2", "1", "2"},
    };
    escribirFichero("Declaran.txt", lineaValida("11111111H") + "\r\n" + lineaValida("22222222J") + "\r\n" +
                                        lineaValida("33333333P") + "\r\n");
    ASSERT_TRUE(openActiveMain());
    std::optional<shelltest::OtraCopiaOcupada> otra;
    int guardados = 0, antesDelGuardado = 0;
    exchangetest::Interceptor::instalar([&](std::string_view member) {
        if (member == "ImportarDte" && ++guardados == antesDelGuardado)
            otra.emplace(mdbmod, shelltest::kGuardandoLargo);
    });
    for (const Caso& c : casos) {
        testsupport::runSql(mdbmod, "DELETE FROM T01_DECLARANTES");
        guardados = 0;
        antesDelGuardado = c.antesDelGuardado;
        QWidget* frm = abrir("mnuImportDec", "frmKRImpDeclarantes");
        ASSERT_NE(frm, nullptr);
        {
            Respuestas aviso;  // the automatic box's warning
            control<QCheckBox>(frm, "chkAutomatico")->click();
        }
        {
            Respuestas respuestas;
            control<QPushButton>(frm, "cmdAceptar")->click();
            ASSERT_EQ(respuestas.vistos.size(), 1u) << c.antesDelGuardado;
            EXPECT_EQ(respuestas.vistos[0].ventana, "frmKRMsgBox");
            EXPECT_EQ(respuestas.vistos[0].texto, QString::fromUtf8(c.aviso));
        }
        ASSERT_TRUE(otra && otra->ready()) << c.antesDelGuardado;
        EXPECT_EQ(ventana("frmKRImpDeclarantes"), frm);
        EXPECT_TRUE(visible(frm, "cmdAceptar"));
        EXPECT_TRUE(visible(frm, "cmdCancelar"));
        EXPECT_FALSE(visible(frm, "CmdContinuar"));
        EXPECT_FALSE(visible(frm, "shpFondo"));
        EXPECT_FALSE(visible(frm, "lblAviso"));
        EXPECT_EQ(texto(frm, "lblFichero"), file("Declaran.txt"));
        EXPECT_TRUE(control<QCheckBox>(frm, "chkAutomatico")->isChecked());
        EXPECT_EQ(texto(frm, "lblNumImp"), c.importados);

        otra->soltar();
        otra.reset();
        Respuestas respuestas;
        control<QPushButton>(frm, "cmdAceptar")->click();
        EXPECT_TRUE(respuestas.vistos.empty()) << c.antesDelGuardado;
        EXPECT_EQ(texto(frm, "lblNumImp"), c.importadosReintento);
        EXPECT_EQ(texto(frm, "lblNumSus"), c.sustituidosReintento);
        EXPECT_TRUE(visible(frm, "CmdContinuar"));
        EXPECT_EQ(testsupport::querySingle(mdbmod, "SELECT group_concat(T01_NIF) FROM T01_DECLARANTES ORDER BY T01_NIF"),
                  "11111111H,22222222J,33333333P");
        control<QPushButton>(frm, "CmdContinuar")->click();
        EXPECT_TRUE(cierra(frm));
    }
}

TEST_F(Ventanas, MovingOneKeepsBothListsByNifAndSelectsTheNextRow) {
    tresDeclarantes();
    QWidget* frm = abrir("mnuExport", "frmKRExpDeclarantes");
    ASSERT_NE(frm, nullptr);
    elegirFila(frm, "lsvDeclarantes", 1);
    control<QPushButton>(frm, "cmdUnoF")->click();
    EXPECT_EQ(filas(frm, "lsvDeclarantesExp"), QStringList{"22222222J|SEGUNDO"});
    EXPECT_EQ(control<QTreeWidget>(frm, "lsvDeclarantes")->currentItem()->text(1), "33333333P");
    EXPECT_TRUE(activo(frm, "cmdAceptar"));
    EXPECT_EQ(control<QToolButton>(frm, "picAceptar")->property("imagen").toInt(), 6);

    control<QPushButton>(frm, "cmdUnoF")->click();  // the last row: the one before it is selected
    EXPECT_EQ(filas(frm, "lsvDeclarantesExp"), (QStringList{"22222222J|SEGUNDO", "33333333P|TERCERO"}));
    EXPECT_EQ(control<QTreeWidget>(frm, "lsvDeclarantes")->currentItem()->text(1), "11111111H");

    elegirFila(frm, "lsvDeclarantesExp", 1);
    control<QPushButton>(frm, "cmdUnoB")->click();
    EXPECT_EQ(filas(frm, "lsvDeclarantes"), (QStringList{"11111111H|PRIMERO", "33333333P|TERCERO"}));

    control<QPushButton>(frm, "cmdTodosF")->click();
    EXPECT_TRUE(filas(frm, "lsvDeclarantes").isEmpty());
    EXPECT_EQ(filas(frm, "lsvDeclarantesExp").size(), 3);
    EXPECT_FALSE(activo(frm, "cmdUnoF"));
    EXPECT_FALSE(activo(frm, "cmdTodosF"));
    control<QPushButton>(frm, "cmdTodosB")->click();
    EXPECT_TRUE(filas(frm, "lsvDeclarantesExp").isEmpty());
    EXPECT_EQ(filas(frm, "lsvDeclarantes").size(), 3);
}

TEST_F(Ventanas, TheAcceptPictureDoesNothingWhileNothingIsChosen) {
    tresDeclarantes();
    QWidget* frm = abrir("mnuExport", "frmKRExpDeclarantes");
    ASSERT_NE(frm, nullptr);
    control<QToolButton>(frm, "picAceptar")->click();
    QApplication::processEvents();
    EXPECT_EQ(ventana("frmKRFicheroAExportar"), nullptr);
    EXPECT_NE(ventana("frmKRExpDeclarantes"), nullptr);
}

TEST_F(Ventanas, CancellingTheChooserSwitchesTheCommandsOnAgain) {
    tresDeclarantes();
    QWidget* frm = abrir("mnuExport", "frmKRExpDeclarantes");
    ASSERT_NE(frm, nullptr);
    control<QPushButton>(frm, "cmdCancelar")->click();
    EXPECT_TRUE(cierra(frm));
    EXPECT_TRUE(usable("mnuUtil"));
}

TEST_F(Ventanas, TheFileWindowWritesTheChosenDeclarantsToTheFileChosen) {
    tresDeclarantes();
    QWidget* frm = abrir("mnuExport", "frmKRExpDeclarantes");
    ASSERT_NE(frm, nullptr);
    control<QPushButton>(frm, "cmdTodosF")->click();
    control<QPushButton>(frm, "cmdAceptar")->click();
    EXPECT_TRUE(cierra(frm));
    QWidget* fichero = ventana("frmKRFicheroAExportar");
    ASSERT_NE(fichero, nullptr);
    EXPECT_EQ(texto(fichero, "lblFichero"), file("Declaran.txt"));
    EXPECT_FALSE(usable("mnuUtil"));

    Desktop::FileQuestion pregunta;
    Desktop::setChooseFile([&](const Desktop::FileQuestion& q) {
        pregunta = q;
        return file("otro");
    });
    control<QPushButton>(fichero, "cmdModificar")->click();
    EXPECT_EQ(pregunta.title, "Cambiar fichero de salida");
    EXPECT_EQ(pregunta.folder, folder + '/');
    EXPECT_EQ(texto(fichero, "lblFichero"), file("otro.txt"));

    Respuestas respuestas;
    control<QPushButton>(fichero, "cmdAceptar")->click();
    EXPECT_TRUE(respuestas.vistos.empty());
    EXPECT_TRUE(visible(fichero, "CmdContinuar"));
    EXPECT_TRUE(visible(fichero, "lblAviso"));
    EXPECT_FALSE(visible(fichero, "cmdAceptar"));
    QFile escrito(file("otro.txt"));
    ASSERT_TRUE(escrito.open(QIODevice::ReadOnly));
    const QByteArray bytes = escrito.readAll();
    ASSERT_EQ(bytes.size(), 3 * 142);
    EXPECT_EQ(bytes.left(9) + bytes.mid(142, 9) + bytes.mid(284, 9), "11111111H22222222J33333333P");
    EXPECT_EQ(control<QWidget>(fichero, "shpBarra")->width(), control<QWidget>(fichero, "shpFondo")->width());

    control<QPushButton>(fichero, "CmdContinuar")->click();
    EXPECT_TRUE(cierra(fichero));
    EXPECT_TRUE(usable("mnuUtil"));
}

// "Cambiar fichero de salida" takes a name that is not there yet (".txt" is added) and asks
// nothing about an existing one: the export asks when it writes.
TEST_F(Ventanas, TheExportsFileDialogTakesANewName) {
    QWidget* fichero = ventanaFichero();
    ASSERT_NE(fichero, nullptr);
    int preguntas = 0;
    EXPECT_TRUE(teclearEnElDialogo(fichero, file("nuevo"), preguntas));
    EXPECT_EQ(texto(fichero, "lblFichero"), file("nuevo.txt"));
    EXPECT_EQ(preguntas, 0);
    {
        Respuestas respuestas;
        control<QPushButton>(fichero, "cmdAceptar")->click();
        EXPECT_TRUE(respuestas.vistos.empty());
    }
    EXPECT_TRUE(visible(fichero, "CmdContinuar"));
    EXPECT_EQ(QFileInfo(file("nuevo.txt")).size(), 3 * 142);

    EXPECT_TRUE(teclearEnElDialogo(fichero, file("nuevo.txt"), preguntas));
    EXPECT_EQ(preguntas, 0);
    Desktop::setChooseFile({});
}

// The import's dialog takes only a file that exists.
TEST_F(Ventanas, TheImportsFileDialogTakesOnlyAnExistingFile) {
    escribirFichero("otro.txt", lineaValida() + "\r\n");
    QWidget* frm = abrir("mnuImportDec", "frmKRImpDeclarantes");
    ASSERT_NE(frm, nullptr);
    int preguntas = 0;
    EXPECT_FALSE(teclearEnElDialogo(frm, file("nuevo"), preguntas));
    EXPECT_EQ(texto(frm, "lblFichero"), file("Declaran.txt"));
    EXPECT_TRUE(teclearEnElDialogo(frm, file("otro.txt"), preguntas));
    EXPECT_EQ(texto(frm, "lblFichero"), file("otro.txt"));
    Desktop::setChooseFile({});
}

// Once a run is over, the file buttons and the automatic box are as they were before it.
TEST_F(Ventanas, AfterARunTheFileButtonAndTheAutomaticBoxStayUsable) {
    QWidget* fichero = ventanaFichero();
    ASSERT_NE(fichero, nullptr);
    control<QPushButton>(fichero, "cmdAceptar")->click();
    ASSERT_TRUE(visible(fichero, "CmdContinuar"));
    EXPECT_TRUE(activo(fichero, "cmdModificar"));
    control<QPushButton>(fichero, "CmdContinuar")->click();
    ASSERT_TRUE(cierra(fichero));

    QWidget* frm = abrir("mnuImportDec", "frmKRImpDeclarantes");
    ASSERT_NE(frm, nullptr);
    Respuestas respuestas;  // each declarant of the file exists: replaced
    control<QPushButton>(frm, "cmdAceptar")->click();
    EXPECT_EQ(texto(frm, "lblNumSus"), "3");
    ASSERT_TRUE(visible(frm, "CmdContinuar"));
    EXPECT_TRUE(activo(frm, "cmdModificar"));
    EXPECT_TRUE(activo(frm, "chkAutomatico"));
}

TEST_F(Ventanas, TheImportWindowShowsTheCountersAndTheErrorLog) {
    escribirFichero("Declaran.txt", lineaValida() + "\r\n\r\n");
    QWidget* frm = abrir("mnuImportDec", "frmKRImpDeclarantes");
    ASSERT_NE(frm, nullptr);
    EXPECT_EQ(frm->windowTitle(), "Importar declarantes");
    EXPECT_EQ(texto(frm, "lblFichero"), file("Declaran.txt"));
    EXPECT_EQ(texto(frm, "lblNumTot"), "0");
    EXPECT_FALSE(visible(frm, "lblFicheroErrores"));
    EXPECT_FALSE(usable("mnuUtil"));

    {
        Respuestas respuestas;
        control<QCheckBox>(frm, "chkAutomatico")->click();
        control<QCheckBox>(frm, "chkAutomatico")->click();
        ASSERT_EQ(respuestas.vistos.size(), 1u);
        EXPECT_EQ(respuestas.vistos[0].texto, "Con esta opción se sustituirán los declarantes de la base de datos"
                                              " por los del fichero.");
    }

    control<QPushButton>(frm, "cmdAceptar")->click();
    EXPECT_EQ(texto(frm, "lblNumImp"), "1");
    EXPECT_EQ(texto(frm, "lblNumInc"), "1");
    EXPECT_EQ(texto(frm, "lblNumSus"), "0");
    EXPECT_EQ(texto(frm, "lblNumIgn"), "0");
    EXPECT_EQ(texto(frm, "lblNumTot"), "2");
    EXPECT_TRUE(visible(frm, "lblFicheroErrores"));
    EXPECT_EQ(texto(frm, "lblFicheroErroresFich"), file("Errores.log"));
    EXPECT_TRUE(visible(frm, "CmdContinuar"));
    EXPECT_FALSE(visible(frm, "cmdAceptar"));
    control<QPushButton>(frm, "CmdContinuar")->click();
    EXPECT_TRUE(cierra(frm));
    EXPECT_TRUE(usable("mnuUtil"));
}

TEST_F(Ventanas, AMissingFileIsToldAndTheCountersStayAtZero) {
    QWidget* frm = abrir("mnuImportDec", "frmKRImpDeclarantes");
    ASSERT_NE(frm, nullptr);
    Respuestas respuestas;
    control<QPushButton>(frm, "cmdAceptar")->click();
    ASSERT_EQ(respuestas.vistos.size(), 1u);
    EXPECT_EQ(respuestas.vistos[0].texto, "El fichero indicado no existe.");
    EXPECT_EQ(texto(frm, "lblNumTot"), "0");
    EXPECT_FALSE(visible(frm, "lblFicheroErrores"));
}

// In Basque the main window's disabled menu "&Aitortzailea" has the access key of "&Ados": in the
// export chooser, its file window and the import window the key reaches the window's own button.
TEST_F(Ventanas, InBasqueTheAccessKeyOfAdosRunsItWhileTheMenusAreOff) {
    GeneralKR::intIdioma = 1000;
    // The button "&Ados" of `frm`, run by its access key.
    const auto ados = [](QWidget* frm) {
        auto* boton = control<QPushButton>(frm, "cmdAceptar");
        ASSERT_NE(boton, nullptr);
        EXPECT_EQ(boton->text(), "&Ados") << frm->objectName().toStdString();
        registertest::ordenAlInstante(boton, registertest::Via::Acceso);
    };
    tresDeclarantes();
    QWidget* frm = abrir("mnuExport", "frmKRExpDeclarantes");
    ASSERT_NE(frm, nullptr);
    EXPECT_FALSE(usable("mnuDeclarante"));
    control<QPushButton>(frm, "cmdTodosF")->click();
    ados(frm);
    ASSERT_TRUE(cierra(frm));
    QWidget* fichero = ventana("frmKRFicheroAExportar");
    ASSERT_NE(fichero, nullptr);
    {
        Respuestas respuestas;
        ados(fichero);
        ASSERT_TRUE(QTest::qWaitFor([&] { return visible(fichero, "CmdContinuar"); }));
    }
    QFile escrito(file("Declaran.txt"));
    ASSERT_TRUE(escrito.open(QIODevice::ReadOnly));
    EXPECT_EQ(escrito.readAll().size(), 3 * 142);
    control<QPushButton>(fichero, "CmdContinuar")->click();
    ASSERT_TRUE(cierra(fichero));

    escribirFichero("Declaran.txt", lineaValida() + "\r\n");
    QWidget* importacion = abrir("mnuImportDec", "frmKRImpDeclarantes");
    ASSERT_NE(importacion, nullptr);
    EXPECT_FALSE(usable("mnuDeclarante"));
    {
        Respuestas respuestas;
        ados(importacion);
        ASSERT_TRUE(QTest::qWaitFor([&] { return visible(importacion, "CmdContinuar"); }));
    }
    EXPECT_EQ(texto(importacion, "lblNumTot"), "1");
}

}  // namespace
