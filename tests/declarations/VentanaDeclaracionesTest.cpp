// The declarations list window driven through the main window by its controls' names: what it
// lists and enables, the new-declaration panel's rules, deleting, reselecting a row when it comes
// back, and the hand-overs to and from the declarant chooser, the recent-declarant items and the
// declarant editor.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "DeclaracionesTestKit.h"
#include "MainWindowTestKit.h"
#include "OtraCopiaOcupada.h"
#include "WindowTestKit.h"
#include "support/Records.h"
#include "support/RegionalSettings.h"
#include "records/cKRDeclaraciones.h"
#include "records/cKRListaDeclaraciones.h"
#include "records/cKRNuevaDec.h"
#include "declarations/frmKRListaDeclaraciones.h"
#include "records/cKRImprimir.h"
#include "records/cKRDeclarante.h"
#include "common/GeneralKR.h"
#include "common/ListViews.h"
#include "shell/cKRActOnline.h"
#include "toolkit/Ventanas.h"

using decltest::Aviso;
using decltest::Dialogos;
using shelltest::ModalAnswer;

namespace {

// The title of the year-limit and quarter-limit messages.
const QString kTituloLimites = QStringLiteral("Se perderán las modificaciones realizadas, ¿Desea continuar?");

class VentanaDeclaraciones : public mainwindowtest::MainWindowTest {
protected:
    // Amounts and rates are checked as a decimal point shows them (the C locale's settings).
    testsupport::RegionalSettings regional{"C.UTF-8"};
    int32_t declarante = 0;

    void SetUp() override {
        MainWindowTest::SetUp();
        GeneralKR::objActOnline().ActOnline = 0;
        decltest::EstadoInicial();
        declarante = nuevoDeclarante("12345678Z", "GASOLINERA URBELTZ");
        EXPECT_TRUE(openActiveMain());
    }

    // A complete stored declarant; its key.
    int32_t nuevoDeclarante(const std::string& nif, const std::string& nombre) const {
        testsupport::runSql(mdbmod, "INSERT INTO T01_DECLARANTES (T01_NIF, T01_NOMBRE, T01_SIGLAS, T01_VIAPUB,"
                                    " T01_NUMERO, T01_LETRA, T01_ESCALE, T01_PISO, T01_MANO, T01_CODPRO, T01_CODPOS,"
                                    " T01_CODMUN, T01_NOMMUN, T01_TELEPRE, T01_TELENUM) VALUES ('" + nif + "', '" +
                                        nombre + "', 'CL', 'NAGUSIA', 7, '', '', '2', '', 20, 20001, 4,"
                                        " 'ITURRIGAIN', 999, 123456)");
        return std::stoi(testsupport::querySingle(mdbmod, "SELECT MAX(T01_CSDE) FROM T01_DECLARANTES"));
    }
    // A stored declaration of `csde` (the current test declarant by default) with the rates of
    // 2002 and a total in hundredths; its key.
    int32_t declaracion(int ejercicio, int periodo, int64_t total = 0, int32_t csde = 0) const {
        return testsupport::storeDeclaration(mdbmod, csde ? csde : declarante, ejercicio, periodo,
                                             decltest::kTasas2002, total);
    }
    // "year|quarter" of each stored declaration of `csde`, in year and quarter order.
    QStringList guardadas(int32_t csde) const {
        const std::string filas = testsupport::querySingle(
            mdbmod, "SELECT COALESCE(GROUP_CONCAT(T03_EJERCI || '|' || T03_PERIOD, ','), '') FROM (SELECT T03_EJERCI, T03_PERIOD"
                    " FROM T03_DECLARACIONES WHERE T03_CSDE = " + std::to_string(csde) +
                        " ORDER BY T03_EJERCI, T03_PERIOD)");
        return filas.empty() ? QStringList() : QString::fromStdString(filas).split(',');
    }

    // Opens `csde` (the test declarant by default) as a recent-declarant item does; the list shown.
    QWidget* abrir(int32_t csde = 0) {
        principal->AbrirDeclarante(QString::number(csde ? csde : declarante));
        return ventana();
    }
    static QWidget* ventana() { return frmKRListaDeclaraciones::cargada(); }
    // The declaration summary shown after an open or a creation; nullptr when it never comes.
    static QWidget* resumen() { return registertest::awaitWindow("frmKRDeclaracion"); }
    // Closes the summary, which goes back to the declarations list.
    static void cerrarResumen() {
        QWidget* r = resumen();
        ASSERT_NE(r, nullptr);
        r->findChild<QPushButton*>(QStringLiteral("cmdCerrarDec"))->click();
        ASSERT_TRUE(QTest::qWaitFor([] { return ventana() != nullptr; }));
    }
    // Loads the test declarant and shows its list told to select `sel`.
    void mostrar(int32_t sel) const {
        cKRDeclarante& dec = GeneralKR::objDeclarante();
        dec.CSDE = declarante;
        dec.Modo = declarante::Existente;
        dec.InicializaDatos();
        GeneralKR::objListaDeclaraciones().SelCSDC = sel;
        MostrarListaDeclaraciones();
    }

    template <class W>
    static W* control(const char* name) {
        return registertest::control<W>(ventana(), name);
    }
    static QTreeWidget* lista() { return control<QTreeWidget>("lsvDeclaraciones"); }
    static QLineEdit* caja(const char* name) { return control<QLineEdit>(name); }
    static void pulsar(const char* name) { control<QAbstractButton>(name)->click(); }
    // The print command on the current row: the print options open once, for the year and quarter
    // given, and are cancelled.
    static void imprimirYCancelar(int16_t ejercicio, int16_t periodo) {
        ModalAnswer opciones(ModalAnswer::named(QStringLiteral("frmKRImp")),
                             [](QWidget* dialogo) { shelltest::click(dialogo, "cmdCancelar"); });
        pulsar("cmdImpOfi");
        EXPECT_EQ(opciones.times(), 1);
        EXPECT_EQ(GeneralKR::objImprimir().Ejercicio, ejercicio);
        EXPECT_EQ(GeneralKR::objImprimir().Periodo, periodo);
    }

    // The visible columns of each row, "year|quarter|amount".
    static QStringList filas() {
        QStringList shown;
        for (int i = 0; i < lista()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = lista()->topLevelItem(i);
            shown << item->text(1) + '|' + item->text(2) + '|' + item->text(3);
        }
        return shown;
    }
    // "year|quarter" of the selected row; "" when no row is selected.
    static QString seleccionada() {
        const QTreeWidgetItem* item = lista()->currentItem();
        return item && item->isSelected() ? item->text(1) + '|' + item->text(2) : QString();
    }
    static void seleccionar(int index) { lista()->setCurrentItem(lista()->topLevelItem(index)); }
    // The names of the enabled commands among the seven.
    static QStringList habilitados() {
        QStringList enabled;
        for (const char* name : {"cmddatdecla", "cmdnuedecla", "cmdeli", "cmdImpOfi", "cmdDte", "cmdEstablecimientos",
                                 "cmdCerrarDec"})
            if (control<QPushButton>(name)->isEnabled()) enabled << name;
        return enabled;
    }
    static bool panelVisible() { return caja("txtEjercicio")->isVisible(); }

    // Picks the quarter `periodo` (1 to 4) from the panel's quarter list with Enter.
    static void elegirPeriodo(int periodo) {
        pulsar("picPeriodo");
        auto* periodos = control<QTreeWidget>("lsvPeriodos");
        ASSERT_TRUE(periodos->isVisible());
        periodos->setCurrentItem(periodos->topLevelItem(periodo - 1));
        QTest::keyClick(periodos, Qt::Key_Return);
    }
    // Types `texto` into the year box.
    static void teclearEjercicio(const QString& texto) { QTest::keyClicks(caja("txtEjercicio"), texto); }
    // New, the year and the quarter, Accept: creates a declaration through the panel.
    static void crear(int ejercicio, int periodo) {
        pulsar("cmdnuedecla");
        caja("txtEjercicio")->clear();
        teclearEjercicio(QString::number(ejercicio));
        elegirPeriodo(periodo);
        pulsar("ImgNueva_1");
    }
    static bool cierra(const QPointer<QWidget>& window) {
        return QTest::qWaitFor([&] { return window.isNull(); });
    }
};

// ---- what the window shows and enables ------------------------------------------------------------

TEST_F(VentanaDeclaraciones, WithoutDeclarationsOnlyTheDeclarantsCommandsAreEnabled) {
    ASSERT_NE(abrir(), nullptr);
    EXPECT_EQ(control<QLabel>("lblDec")->text(), "GASOLINERA URBELTZ");
    EXPECT_EQ(control<QLabel>("lblDNI")->text(), "12345678Z");
    EXPECT_EQ(lista()->topLevelItemCount(), 0);
    const QStringList propios = {"cmdnuedecla", "cmdDte", "cmdEstablecimientos", "cmdCerrarDec"};
    EXPECT_EQ(habilitados(), propios);
    EXPECT_FALSE(panelVisible());
    EXPECT_FALSE(usable("mnuDeclarante"));
    EXPECT_FALSE(usable("Nueva"));

    QTest::mouseDClick(lista()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_NE(ventana(), nullptr);  // nothing to open

    // The panel switches every command off; cancelling it gives the same four back.
    pulsar("cmdnuedecla");
    EXPECT_TRUE(panelVisible());
    EXPECT_TRUE(habilitados().isEmpty());
    EXPECT_FALSE(lista()->isEnabled());
    EXPECT_EQ(caja("txtEjercicio")->text(), "");
    EXPECT_EQ(caja("txtPeriodo")->text(), "");
    pulsar("ImgNueva_0");
    EXPECT_FALSE(panelVisible());
    EXPECT_EQ(habilitados(), propios);
}

TEST_F(VentanaDeclaraciones, ListsYearQuarterAndGroupedAmountAndSelectsTheLatest) {
    declaracion(2004, 1, 0);
    declaracion(2004, 2, 123456750);
    declaracion(2003, 4, 5);
    ASSERT_NE(abrir(), nullptr);
    const QStringList esperadas = {"2003|4º Trimestre|0.05", "2004|1º Trimestre|0.00",
                                   "2004|2º Trimestre|1,234,567.50"};
    EXPECT_EQ(filas(), esperadas);
    EXPECT_EQ(seleccionada(), "2004|2º Trimestre");
    EXPECT_EQ(habilitados().size(), 7);
    EXPECT_TRUE(lista()->topLevelItem(0)->textAlignment(3) & Qt::AlignRight);
    EXPECT_TRUE(lista()->isColumnHidden(0));
}

// The amounts of the list follow the user's regional settings.
class ListaRegional : public VentanaDeclaraciones,
                      public testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(ListaRegional, TheListsAmountsFollowTheUsersRegionalSettings) {
    const auto& [locale, fila] = GetParam();
    const testsupport::RegionalSettings ajustes(locale);
    ASSERT_TRUE(ajustes.taken()) << locale;
    declaracion(2004, 2, 123456750);
    ASSERT_NE(abrir(), nullptr);
    EXPECT_EQ(filas(), QStringList{fila});
}

INSTANTIATE_TEST_SUITE_P(Ajustes, ListaRegional,
                         testing::Values(std::pair{"C.UTF-8", "2004|2º Trimestre|1,234,567.50"},
                                         std::pair{"es_ES.UTF-8", "2004|2º Trimestre|1.234.567,50"},
                                         std::pair{"eu_ES.UTF-8", "2004|2º Trimestre|1.234.567,50"}));

TEST_F(VentanaDeclaraciones, TheListReselectsTheStoredKeyOnceAndTheLastRowForAnUnknownKey) {
    std::vector<int32_t> claves;
    for (int q = 1; q <= 4; ++q) claves.push_back(declaracion(2005, q));
    claves.push_back(declaracion(2006, 1));
    cKRListaDeclaraciones& estado = GeneralKR::objListaDeclaraciones();
    const struct {
        int32_t sel;
        QString fila;
        int32_t despues;
    } casos[] = {
        {claves[2], "2005|3º Trimestre", 0},
        {0, "2006|1º Trimestre", 0},
        {999, "2006|1º Trimestre", 999},  // a key the list does not hold: the last row
    };
    for (const auto& c : casos) {
        mostrar(c.sel);
        ASSERT_NE(ventana(), nullptr);
        EXPECT_EQ(seleccionada(), c.fila) << c.sel;
        EXPECT_EQ(estado.SelCSDC, c.despues) << c.sel;
        EXPECT_EQ(habilitados().size(), 7) << c.sel;
        // Leaving the window keeps the selected row's key.
        seleccionar(1);
        QPointer<QWidget> abierta = ventana();
        Ventanas::Descargar(abierta);
        ASSERT_TRUE(cierra(abierta));
        EXPECT_EQ(estado.SelCSDC, claves[1]) << c.sel;
    }
}

// The commands on a declaration act on the list's current row, also once Ctrl+Space has taken
// its highlight off; Enter opens it only while it is highlighted.
TEST_F(VentanaDeclaraciones, TheCommandsActOnTheCurrentRowAndEnterOnlyOnAHighlightedOne) {
    declaracion(2005, 1);
    declaracion(2005, 2);
    declaracion(2005, 3);
    ASSERT_NE(abrir(), nullptr);
    QPointer<QWidget> abierta = ventana();
    // Ctrl+Space takes the highlight off the current row, in the main window made active again
    // (a modal dialog closed leaves no active window here).
    const auto quitarResalte = [this] {
        ASSERT_TRUE(shelltest::activate(principal));
        lista()->setFocus();
        ASSERT_TRUE(lista()->currentItem()->isSelected());
        registertest::tecla(Qt::Key_Space, Qt::ControlModifier);
        ASSERT_TRUE(lista()->selectedItems().isEmpty());
    };
    quitarResalte();
    registertest::tecla(Qt::Key_Return);
    EXPECT_EQ(ventana(), abierta.data());  // nothing highlighted: Enter opens nothing
    registertest::tecla(Qt::Key_Space);  // Space highlights it again

    quitarResalte();
    {
        imprimirYCancelar(2005, 3);
    }
    quitarResalte();
    {
        Dialogos dialogos;
        pulsar("cmdeli");
        EXPECT_EQ(dialogos.avisos.size(), 1u);
    }
    EXPECT_EQ(guardadas(declarante), (QStringList{"2005|1", "2005|2"}));

    quitarResalte();
    pulsar("cmddatdecla");
    ASSERT_NE(resumen(), nullptr);
    EXPECT_EQ(GeneralKR::objDeclaraciones().Periodo, 2);
}

// ---- returning from the declarant editor ------------------------------------------------------------

TEST_F(VentanaDeclaraciones, TheDeclarantEditorReturnsToTheSameDeclaration) {
    for (int q = 1; q <= 4; ++q) declaracion(2005, q);
    declaracion(2006, 1);
    const std::pair<const char*, std::function<void(QWidget*)>> salidas[] = {
        {"Cancel", [](QWidget* editor) { editor->findChild<QPushButton*>("cmdCancelar")->click(); }},
        {"OK", [](QWidget* editor) { editor->findChild<QPushButton*>("cmdAceptar")->click(); }},
        {"close box", [](QWidget* editor) { qobject_cast<QMdiSubWindow*>(editor->parentWidget())->close(); }},
    };
    ASSERT_NE(abrir(), nullptr);
    for (const auto& [como, salir] : salidas) {
        seleccionar(2);
        QPointer<QWidget> antes = ventana();
        pulsar("cmdDte");
        ASSERT_TRUE(cierra(antes)) << como;
        auto* editor = principal->findChild<QWidget*>(QStringLiteral("frmKRDeclarante"));
        ASSERT_NE(editor, nullptr) << como;
        EXPECT_EQ(GeneralKR::objDeclarante().Procedencia, declarante::DesdeDeclaraciones);
        EXPECT_EQ(editor->findChild<QLineEdit*>("txtNombre")->text(), "GASOLINERA URBELTZ");
        QPointer<QWidget> abierto(editor);
        salir(editor);
        ASSERT_TRUE(cierra(abierto)) << como;
        ASSERT_NE(ventana(), nullptr) << como;
        EXPECT_EQ(principal->findChildren<QWidget*>(QStringLiteral("frmKRListaDeclaraciones")).size(), 1) << como;
        EXPECT_EQ(seleccionada(), "2005|3º Trimestre") << como;
        EXPECT_FALSE(usable("mnuDeclarante")) << como;
    }
}

// The program ending with the declarant editor open unloads it without bringing the list back.
TEST_F(VentanaDeclaraciones, EndingTheProgramWithTheDeclarantEditorOpenReopensNoList) {
    QPointer<QWidget> antes = abrir();
    ASSERT_NE(antes, nullptr);
    pulsar("cmdDte");
    ASSERT_TRUE(cierra(antes));
    QPointer<QWidget> editor = principal->findChild<QWidget*>(QStringLiteral("frmKRDeclarante"));
    ASSERT_NE(editor, nullptr);
    principal->close();
    EXPECT_EQ(quits, std::vector<int>{0});
    EXPECT_EQ(ventana(), nullptr);
    EXPECT_TRUE(cierra(editor));
}

TEST_F(VentanaDeclaraciones, CancelInTheEditorReloadsTheDeclarantAndTheCloseBoxKeepsTheTypedName) {
    ASSERT_NE(abrir(), nullptr);
    for (bool cancelar : {true, false}) {
        pulsar("cmdDte");
        auto* editor = principal->findChild<QWidget*>(QStringLiteral("frmKRDeclarante"));
        ASSERT_NE(editor, nullptr);
        auto* nombre = editor->findChild<QLineEdit*>("txtNombre");
        nombre->selectAll();
        QTest::keyClicks(nombre, "OTRO NOMBRE");
        QPointer<QWidget> abierto(editor);
        if (cancelar)
            editor->findChild<QPushButton*>("cmdCancelar")->click();
        else
            qobject_cast<QMdiSubWindow*>(editor->parentWidget())->close();
        ASSERT_TRUE(cierra(abierto));
        ASSERT_NE(ventana(), nullptr);
        EXPECT_EQ(control<QLabel>("lblDec")->text(), cancelar ? "GASOLINERA URBELTZ" : "OTRO NOMBRE");
        EXPECT_EQ(GeneralKR::objListaDeclaraciones().CSDC, 0);
    }
    EXPECT_EQ(testsupport::querySingle(mdbmod, "SELECT T01_NOMBRE FROM T01_DECLARANTES WHERE T01_CSDE = " +
                                                   std::to_string(declarante)),
              "GASOLINERA URBELTZ");
}

// ---- closing ----------------------------------------------------------------------------------------------

TEST_F(VentanaDeclaraciones, CloseDeclarantAndTheCloseBoxBlankTheDeclarantAndGiveTheCommandsBack) {
    declaracion(2005, 1);
    for (bool cajaCierre : {false, true}) {
        ASSERT_NE(abrir(), nullptr);
        QPointer<QWidget> abierta = ventana();
        if (cajaCierre)
            qobject_cast<QMdiSubWindow*>(abierta->parentWidget())->close();
        else
            pulsar("cmdCerrarDec");
        ASSERT_TRUE(cierra(abierta)) << cajaCierre;
        EXPECT_EQ(GeneralKR::objDeclarante().CSDE, 0) << cajaCierre;
        EXPECT_EQ(GeneralKR::objDeclarante().Nombre, "") << cajaCierre;
        EXPECT_TRUE(usable("mnuDeclarante")) << cajaCierre;
        EXPECT_TRUE(usable("mnuSalir")) << cajaCierre;
        EXPECT_TRUE(usable("Abrir")) << cajaCierre;
        EXPECT_EQ(recent().size(), 1) << cajaCierre;
        EXPECT_EQ(ventana(), nullptr) << cajaCierre;
        EXPECT_TRUE(principal->findChildren<QMdiSubWindow*>().isEmpty()) << cajaCierre;
    }
}

// ---- deleting -----------------------------------------------------------------------------------------------

TEST_F(VentanaDeclaraciones, DeletingTheOnlyDeclarationAsksFirstAndLeavesAnEmptyList) {
    const int32_t clave = declaracion(2005, 1);
    testsupport::runSql(mdbmod, "INSERT INTO T02_ESTABLECIMIENTOS (T02_CSDE, T02_CIM) VALUES (" +
                                    std::to_string(declarante) + ", 'ES000001')");
    testsupport::runSql(mdbmod, "INSERT INTO T04_ANEXOS (T04_CSDC, T04_CSES, T04_CODPRO, T04_BASIMP) VALUES (" +
                                    std::to_string(clave) + ", (SELECT MAX(T02_CSES) FROM T02_ESTABLECIMIENTOS), 1, 100)");
    ASSERT_NE(abrir(), nullptr);

    Aviso pregunta;
    bool conCancelar = false;
    {
        ModalAnswer cancelar(ModalAnswer::named(QStringLiteral("frmKRMsgBox")), [&](QWidget* box) {
            const shelltest::Shown shown = shelltest::readMessage(box);
            pregunta = {shown.titulo, shown.mensaje};
            conCancelar = shown.conCancelar;
            shelltest::click(box, "cmdCancelar");
        });
        pulsar("cmdeli");
        EXPECT_EQ(cancelar.times(), 1);
    }
    EXPECT_EQ(pregunta, (Aviso{"Lista de declaraciones", "¿Desea eliminar la declaración seleccionada?"}));
    EXPECT_TRUE(conCancelar);
    EXPECT_EQ(guardadas(declarante).size(), 1);

    Dialogos dialogos;
    pulsar("cmdeli");
    EXPECT_EQ(dialogos.avisos.size(), 1u);
    EXPECT_TRUE(guardadas(declarante).isEmpty());
    EXPECT_EQ(testsupport::querySingle(mdbmod, "SELECT COUNT(*) FROM T04_ANEXOS"), "0");
    EXPECT_EQ(lista()->topLevelItemCount(), 0);
    EXPECT_EQ(habilitados(), (QStringList{"cmdnuedecla", "cmdDte", "cmdEstablecimientos", "cmdCerrarDec"}));
}

TEST_F(VentanaDeclaraciones, AFailedDeletionSaysSoAndKeepsTheRow) {
    declaracion(2005, 1);
    declaracion(2005, 2);
    ASSERT_NE(abrir(), nullptr);
    seleccionar(0);
    testsupport::runSql(mdbmod, "DROP TABLE T04_ANEXOS");
    Dialogos dialogos;
    pulsar("cmdeli");
    ASSERT_EQ(dialogos.avisos.size(), 2u);
    EXPECT_EQ(dialogos.avisos[1], (Aviso{"Eliminar declaración", "La declaración no ha podido ser eliminada"}));
    EXPECT_EQ(guardadas(declarante), (QStringList{"2005|1", "2005|2"}));
    EXPECT_EQ(filas().size(), 2);
    EXPECT_EQ(seleccionada(), "2005|2º Trimestre");
}

// ---- the new-declaration panel --------------------------------------------------------------------------

TEST_F(VentanaDeclaraciones, TheYearBoxKeepsShortYearsAndRefusesFourDigitsOutsideTheLimits) {
    struct Caso {
        int idioma;
        QString tecleado;
        QString caja;
        int16_t ejercicio;
        QString aviso;  // "" when none
    };
    const Caso casos[] = {
        {0, "0", "", 0, ""},
        {0, "2", "2", 2, ""},
        {0, "02", "2", 2, ""},
        {0, "2005", "2005", 2005, ""},
        {0, "2001", "", 0, "El ejercicio debe ser igual o superior al año 2002"},
        {0, "2013", "", 0, "El ejercicio debe ser igual o anterior al año 2012"},
        {1000, "2001", "", 0, "Ekitaldia 2002 urtea baino beranduagokoa izan behar da"},
        {1000, "9999", "", 0, "Ekitaldia 2012 urtea baino lehenagokoa izan behar da"},
    };
    ASSERT_NE(abrir(), nullptr);
    for (const Caso& c : casos) {
        GeneralKR::intIdioma = static_cast<int16_t>(c.idioma);
        pulsar("cmdnuedecla");
        caja("txtEjercicio")->clear();
        Dialogos dialogos;
        teclearEjercicio(c.tecleado);
        EXPECT_EQ(caja("txtEjercicio")->text(), c.caja) << c.tecleado.toStdString();
        EXPECT_EQ(GeneralKR::objNuevaDec().Ejercicio, c.ejercicio) << c.tecleado.toStdString();
        if (c.aviso.isEmpty()) {
            EXPECT_TRUE(dialogos.avisos.empty()) << c.tecleado.toStdString();
        } else {
            ASSERT_EQ(dialogos.avisos.size(), 1u) << c.tecleado.toStdString();
            EXPECT_EQ(dialogos.avisos[0].texto, c.aviso);
            EXPECT_EQ(dialogos.avisos[0].titulo, c.idioma ? "Aldaketak galduko egingo dira. Jarraitu nahi al duzu?"
                                                          : kTituloLimites);
        }
        pulsar("ImgNueva_0");
    }
}

TEST_F(VentanaDeclaraciones, TheProposalFollowsTheLatestDeclaration) {
    struct Caso {
        std::vector<std::pair<int, int>> guardadas;
        QString ejercicio, periodo;
    };
    const Caso casos[] = {
        {{{2004, 2}}, "2004", "3º Trimestre"},
        {{{2004, 4}}, "2005", "1º Trimestre"},
        {{{2012, 4}}, "", ""},
        {{{2004, 1}, {2004, 3}}, "2004", "4º Trimestre"},  // the gap stays a gap
        {{{2001, 2}}, "", ""},
    };
    for (const Caso& c : casos) {
        testsupport::runSql(mdbmod, "DELETE FROM T03_DECLARACIONES");
        for (auto [y, q] : c.guardadas) declaracion(y, q);
        ASSERT_NE(abrir(), nullptr);
        pulsar("cmdnuedecla");
        EXPECT_EQ(caja("txtEjercicio")->text(), c.ejercicio) << c.guardadas.back().first;
        EXPECT_EQ(caja("txtPeriodo")->text(), c.periodo) << c.guardadas.back().first;
        pulsar("ImgNueva_0");
        EXPECT_EQ(GeneralKR::objNuevaDec().Ejercicio, 0);
        QPointer<QWidget> abierta = ventana();
        pulsar("cmdCerrarDec");
        ASSERT_TRUE(cierra(abierta));
    }
}

TEST_F(VentanaDeclaraciones, AQuarterAfterTheLastOfTheLastYearIsRefusedWhenPicked) {
    GeneralKR::intPerMax = 2;
    declaracion(2012, 2);
    ASSERT_NE(abrir(), nullptr);
    pulsar("cmdnuedecla");
    // The proposal itself may pass the limit; picking the quarter already shown checks nothing.
    EXPECT_EQ(caja("txtPeriodo")->text(), "3º Trimestre");
    Dialogos dialogos;
    elegirPeriodo(3);
    EXPECT_TRUE(dialogos.avisos.empty());
    elegirPeriodo(4);
    ASSERT_EQ(dialogos.avisos.size(), 1u);
    EXPECT_EQ(dialogos.avisos[0], (Aviso{kTituloLimites, "El periodo máximo pare este año es el 2º Trimestre"}));
    EXPECT_EQ(caja("txtPeriodo")->text(), "3º Trimestre");
    EXPECT_EQ(GeneralKR::objNuevaDec().Periodo, 3);
    EXPECT_FALSE(control<QTreeWidget>("lsvPeriodos")->isVisible());
    elegirPeriodo(1);
    EXPECT_EQ(caja("txtPeriodo")->text(), "1º Trimestre");
    EXPECT_EQ(GeneralKR::objNuevaDec().Periodo, 1);
}

// Keys typed in the quarter list pass the accepted-character filter before its search by typing:
// a refused character is no part of the search.
TEST_F(VentanaDeclaraciones, KeysInTheQuarterListPassTheAcceptedCharacterFilter) {
    declaracion(2005, 1);
    ASSERT_NE(abrir(), nullptr);
    pulsar("cmdnuedecla");
    pulsar("picPeriodo");
    auto* periodos = control<QTreeWidget>("lsvPeriodos");
    ASSERT_TRUE(periodos->isVisible());
    ASSERT_EQ(periodos->currentItem(), periodos->topLevelItem(0));
    for (const QString& tecla : {QStringLiteral("é"), QStringLiteral("3")}) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, tecla);
        QApplication::sendEvent(periodos, &press);
    }
    EXPECT_EQ(periodos->currentItem(), periodos->topLevelItem(2));
    EXPECT_EQ(periodos->currentItem()->text(0), "3º Trimestre");
    QTest::keyClick(periodos, Qt::Key_Escape);
    EXPECT_FALSE(periodos->isVisible());
    pulsar("ImgNueva_0");
}

TEST_F(VentanaDeclaraciones, TheQuarterListOpensWholeInsideTheWindowWithoutCoveringItsBox) {
    for (const int16_t idioma : {0, 1000}) {  // Spanish, Basque
        SCOPED_TRACE(idioma);
        GeneralKR::intIdioma = idioma;
        ASSERT_NE(abrir(), nullptr);
        pulsar("cmdnuedecla");
        teclearEjercicio(QStringLiteral("2003"));
        pulsar("picPeriodo");
        const auto* periodos = control<QTreeWidget>("lsvPeriodos");
        ASSERT_TRUE(periodos->isVisible());
        const QRect lista = periodos->geometry();
        EXPECT_TRUE(ventana()->rect().contains(lista)) << "the quarter list is cut off by the window";
        EXPECT_FALSE(lista.intersects(caja("txtPeriodo")->geometry())) << "the quarter list covers its box";
        for (int fila = 0; fila < periodos->topLevelItemCount(); ++fila)
            EXPECT_TRUE(periodos->viewport()->rect().contains(periodos->visualItemRect(periodos->topLevelItem(fila))))
                << "quarter " << fila + 1 << " is not shown whole";
        // Nothing but the margin below the panel.
        EXPECT_LE(ventana()->height() - caja("txtPeriodo")->geometry().bottom(), 40);
        QTest::keyClick(control<QTreeWidget>("lsvPeriodos"), Qt::Key_Escape);
        pulsar("ImgNueva_0");
        QPointer<QWidget> abierta = ventana();
        pulsar("cmdCerrarDec");
        ASSERT_TRUE(cierra(abierta));
    }
}

TEST_F(VentanaDeclaraciones, AShortYearIsRefusedOnAcceptAndNothingIsStored) {
    ASSERT_NE(abrir(), nullptr);
    Dialogos dialogos;
    crear(200, 1);
    ASSERT_EQ(dialogos.avisos.size(), 1u);
    EXPECT_EQ(dialogos.avisos[0], (Aviso{kTituloLimites, "El ejercicio debe ser igual o superior al año 2002"}));
    EXPECT_TRUE(guardadas(declarante).isEmpty());
    ASSERT_NE(ventana(), nullptr);
    EXPECT_EQ(lista()->topLevelItemCount(), 0);
}

TEST_F(VentanaDeclaraciones, AnIncompleteOrRepeatedChoiceShowsTheValidationListAndStoresNothing) {
    declaracion(2005, 1);
    ASSERT_NE(abrir(), nullptr);
    Dialogos dialogos;
    pulsar("cmdnuedecla");
    caja("txtEjercicio")->clear();
    teclearEjercicio("2005");
    elegirPeriodo(1);
    pulsar("ImgNueva_1");
    ASSERT_EQ(dialogos.listas.size(), 1u);
    EXPECT_EQ(dialogos.listas[0], (decltest::Errores{{5, 13}}));
    EXPECT_EQ(guardadas(declarante), QStringList{"2005|1"});
    EXPECT_NE(ventana(), nullptr);
}

// Another copy of the program stores the same declaration after Accept asked for it: Accept
// shows the validation list it shows when the declaration was stored before, stores nothing
// more, and the panel keeps the choice.
TEST_F(VentanaDeclaraciones, ADeclarationAnotherCopyStoresMeanwhileIsShownRepeatedAndStoredOnce) {
    ASSERT_NE(abrir(), nullptr);
    shelltest::Interceptor::instalar([this](std::string_view member) {
        if (member == "GuardarDeclaraciones") declaracion(2005, 1);
    });
    Dialogos dialogos;
    crear(2005, 1);
    ASSERT_EQ(dialogos.listas.size(), 1u);
    EXPECT_EQ(dialogos.listas[0], (decltest::Errores{{5, 13}}));
    EXPECT_TRUE(dialogos.avisos.empty());
    EXPECT_EQ(guardadas(declarante), QStringList{"2005|1"});
    ASSERT_NE(ventana(), nullptr);
    EXPECT_TRUE(panelVisible());
    EXPECT_EQ(caja("txtEjercicio")->text(), "2005");
}

TEST_F(VentanaDeclaraciones, ACreatedDeclarationIsStoredWithItsRatesAndSelectedOnReturn) {
    declaracion(2005, 1);
    declaracion(2005, 2);
    ASSERT_NE(abrir(), nullptr);
    seleccionar(0);
    Dialogos dialogos;
    crear(2004, 3);
    QWidget* nueva = resumen();
    ASSERT_NE(nueva, nullptr);
    EXPECT_EQ(nueva->findChild<QLabel*>(QStringLiteral("lblEjer"))->text(), "2004");
    EXPECT_EQ(nueva->findChild<QLabel*>(QStringLiteral("lblTipo1"))->text(), "0.024040");
    EXPECT_TRUE(dialogos.avisos.empty());
    cerrarResumen();
    EXPECT_EQ(guardadas(declarante), (QStringList{"2004|3", "2005|1", "2005|2"}));
    const std::string clave = testsupport::querySingle(mdbmod, "SELECT MAX(T03_CSDC) FROM T03_DECLARACIONES");
    EXPECT_EQ(testsupport::querySingle(mdbmod, "SELECT CAST(T03_TIPIM1 AS INTEGER) || ',' || CAST(T03_TIPIM6 AS INTEGER) FROM T03_DECLARACIONES"
                                               " WHERE T03_CSDC = " + clave),
              "24040,6010");
    EXPECT_EQ(GeneralKR::objDeclaraciones().CSDC, std::stoi(clave));
    EXPECT_EQ(GeneralKR::objNuevaDec().Ejercicio, 0);
    ASSERT_NE(ventana(), nullptr);
    EXPECT_EQ(seleccionada(), "2004|3º Trimestre");
    EXPECT_FALSE(panelVisible());
}

// Another copy of the program deleted the declarant while the list was open: Accept says so, and
// how to go on, as a notice (no error report, no log), stores no declaration and the list stays
// with the panel.
TEST_F(VentanaDeclaraciones, ANewDeclarationOfADeclarantAnotherCopyDeletedIsRefusedAndNothingIsStored) {
    ASSERT_NE(abrir(), nullptr);
    QPointer<QWidget> abierta = ventana();
    testsupport::runSql(mdbmod, "DELETE FROM T01_DECLARANTES WHERE T01_CSDE = " + std::to_string(declarante));
    EXPECT_EQ(shelltest::avisoSinInforme([] { crear(2004, 3); }),
              "Otra copia del programa ha borrado el registro: no se ha guardado nada. Cierre esta ventana");
    EXPECT_EQ(testsupport::querySingle(mdbmod, "SELECT COUNT(*) FROM T03_DECLARACIONES"), "0");
    EXPECT_EQ(ventana(), abierta.data());
    EXPECT_TRUE(panelVisible());
}

// Another copy of the program holds the file past the wait while Accept of the new-declaration
// panel or Delete writes: a notice says so in the program's language (no error report, no log),
// nothing is written and the list stays as it was; once the other copy lets go, the same command
// writes, once.
struct EscrituraDeclaracion {
    const char* que;
    bool nueva;  // Accept of the panel for 2004, 3rd quarter, else Delete of the selected 2005, 1st quarter
    QStringList despues;
};

void PrintTo(const EscrituraDeclaracion& c, std::ostream* out) { *out << c.que; }

const EscrituraDeclaracion kEscrituras[] = {
    {"NewDeclaration", true, {"2004|3", "2005|1"}},
    {"Delete", false, {}},
};

class DeclaracionConOtraCopiaOcupada
    : public VentanaDeclaraciones,
      public testing::WithParamInterface<std::tuple<EscrituraDeclaracion, shelltest::Ocupada>> {};

TEST_P(DeclaracionConOtraCopiaOcupada, TheCommandSaysToTryAgainAndTheRetryWritesOnce) {
    const auto& [escritura, ocupada] = GetParam();
    declaracion(2005, 1);
    ASSERT_NE(abrir(), nullptr);
    if (escritura.nueva) {
        pulsar("cmdnuedecla");
        caja("txtEjercicio")->clear();
        teclearEjercicio(QStringLiteral("2004"));
        elegirPeriodo(3);
    }
    ModalAnswer pregunta(ModalAnswer::named(QStringLiteral("frmKRMsgBox")),
                         [](QWidget* box) { shelltest::click(box, "cmdAceptar"); }, ModalAnswer::Times::every);
    const auto orden = [&] { pulsar(escritura.nueva ? "ImgNueva_1" : "cmdeli"); };
    {
        shelltest::OtraCopiaOcupada otra(mdbmod, ocupada.como);
        ASSERT_TRUE(otra.ready());
        GeneralKR::intIdioma = ocupada.idioma;
        EXPECT_EQ(shelltest::avisoSinInforme(orden), QString::fromUtf8(ocupada.aviso));
        otra.soltar();
    }
    EXPECT_EQ(guardadas(declarante), QStringList{"2005|1"});
    ASSERT_NE(ventana(), nullptr);
    // The list is activated again once the notice goes, as a window manager does.
    QEvent activada(QEvent::WindowActivate);
    QApplication::sendEvent(ventana(), &activada);
    EXPECT_EQ(panelVisible(), escritura.nueva);
    if (escritura.nueva) {
        EXPECT_EQ(caja("txtEjercicio")->text(), "2004");
    }
    orden();
    EXPECT_EQ(guardadas(declarante), escritura.despues);
}

INSTANTIATE_TEST_SUITE_P(Casos, DeclaracionConOtraCopiaOcupada,
                         testing::Combine(testing::ValuesIn(kEscrituras), testing::ValuesIn(shelltest::kOcupadas)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).que) + std::get<1>(info.param).nombre;
                         });

// Opening a declaration and its annexes read the file: while another copy's restore keeps it past
// the wait, each command says in a notice in the program's language (no error report) that the
// other copy is using the file, not that nothing was saved, and the window it was given in stays;
// once the other copy lets go, the same command opens.
TEST_F(VentanaDeclaraciones, OpeningWhileAnotherCopyRestoresPastTheWaitSaysSoAndTheWindowStays) {
    declaracion(2005, 1);
    ASSERT_NE(abrir(), nullptr);
    const auto visible = [](const char* nombre) {
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == QLatin1String(nombre) && w->isVisible()) return true;
        return false;
    };
    for (const shelltest::Ocupada& ocupada : shelltest::kOcupadas) {
        if (std::string_view(ocupada.como) != shelltest::kRestaurando) continue;
        GeneralKR::intIdioma = ocupada.idioma;
        const QString aviso = QString::fromUtf8(ocupada.avisos.lectura);
        seleccionar(0);
        {
            shelltest::OtraCopiaOcupada otra(mdbmod, ocupada.como);
            ASSERT_TRUE(otra.ready());
            EXPECT_EQ(shelltest::avisoSinInforme([] { pulsar("cmddatdecla"); }), aviso) << ocupada.nombre;
        }
        EXPECT_TRUE(visible("frmKRListaDeclaraciones")) << ocupada.nombre;
        EXPECT_FALSE(visible("frmKRDeclaracion")) << ocupada.nombre;
        pulsar("cmddatdecla");
        QWidget* abierto = resumen();
        ASSERT_NE(abierto, nullptr) << ocupada.nombre;
        {
            shelltest::OtraCopiaOcupada otra(mdbmod, ocupada.como);
            ASSERT_TRUE(otra.ready());
            EXPECT_EQ(shelltest::avisoSinInforme([&] { registertest::control<QPushButton>(abierto, "cmdDetalles")->click(); }),
                      aviso)
                << ocupada.nombre;
        }
        EXPECT_TRUE(visible("frmKRDeclaracion")) << ocupada.nombre;
        EXPECT_FALSE(visible("frmKRDetDeclaracion")) << ocupada.nombre;
        cerrarResumen();
    }
}

// Another copy of the program takes the file (a restore, which blocks even reading) right after a
// command's own write committed, before the reads that follow it (the list it reads again, the
// window it goes back to): the change is stored, and the program never says that nothing was
// saved; where a read after the write meets the wait, the notice says the change was stored (no
// error report, no log).
struct TrasEscritura {
    const char* que;
    void (*preparar)(QWidget* principal);  // from the declarations list (or the main window) to the command
    void (*orden)(QWidget* principal);     // the command that writes
    const char* escritura;                 // the data server member that writes
    const char* consulta;                  // what the file holds after the write
    const char* guardado;
    bool avisa;  // whether a read after the write meets the other copy
};

void PrintTo(const TrasEscritura& c, std::ostream* out) { *out << c.que; }

QWidget* visible(QWidget* principal, const char* nombre) {
    QWidget* w = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        w = principal->findChild<QWidget*>(QString::fromLatin1(nombre));
        return w && w->isVisible();
    })) << nombre;
    return w;
}
void pulsarEn(QWidget* principal, const char* ventana, const char* boton) {
    registertest::control<QAbstractButton>(visible(principal, ventana), boton)->click();
}
void abrirEstablecimientos(QWidget* principal) { pulsarEn(principal, "frmKRListaDeclaraciones", "cmdEstablecimientos"); }
void primeraFila(QWidget* principal, const char* ventana, const char* lista) {
    auto* filas = registertest::control<QTreeWidget>(visible(principal, ventana), lista);
    filas->setCurrentItem(filas->topLevelItem(0));
}

const TrasEscritura kTrasEscrituras[] = {
    {"NewDeclaration",
     [](QWidget* principal) {
         pulsarEn(principal, "frmKRListaDeclaraciones", "cmdnuedecla");
         auto* ejercicio = registertest::control<QLineEdit>(visible(principal, "frmKRListaDeclaraciones"), "txtEjercicio");
         ejercicio->clear();
         registertest::teclear(ejercicio, "2004");
         pulsarEn(principal, "frmKRListaDeclaraciones", "picPeriodo");
         auto* periodos = registertest::control<QTreeWidget>(visible(principal, "frmKRListaDeclaraciones"), "lsvPeriodos");
         periodos->setCurrentItem(periodos->topLevelItem(2));
         QTest::keyClick(periodos, Qt::Key_Return);
     },
     [](QWidget* principal) { pulsarEn(principal, "frmKRListaDeclaraciones", "ImgNueva_1"); }, "GuardarDeclaraciones",
     "SELECT COUNT(*) FROM T03_DECLARACIONES WHERE T03_EJERCI = 2004 AND T03_PERIOD = 3", "1", false},
    {"DeleteDeclaration",
     [](QWidget* principal) { primeraFila(principal, "frmKRListaDeclaraciones", "lsvDeclaraciones"); },
     [](QWidget* principal) { pulsarEn(principal, "frmKRListaDeclaraciones", "cmdeli"); }, "EliminarDeclaraciones",
     "SELECT COUNT(*) FROM T03_DECLARACIONES", "0", true},
    {"NewEstablishment",
     [](QWidget* principal) {
         abrirEstablecimientos(principal);
         pulsarEn(principal, "frmKRListaEstablecimientos", "cmdNuevo");
         QWidget* editor = visible(principal, "frmKREstablecimiento");
         registertest::teclear(registertest::control<QLineEdit>(editor, "txtCIM"), "20es123y");
         registertest::control<QToolButton>(editor, "picProvin")->click();
         registertest::elegirConIntro(registertest::control<QTreeWidget>(editor, "lsvProvin"), "c48");
         registertest::teclear(registertest::control<QLineEdit>(editor, "txtNombreMunicipio"), "villaprueba");
         registertest::teclear(registertest::control<QLineEdit>(editor, "txtDomicilio"), "plaza 2");
     },
     [](QWidget* principal) { pulsarEn(principal, "frmKREstablecimiento", "cmdAceptar"); }, "GuardaEstablecimiento",
     "SELECT COUNT(*) FROM T02_ESTABLECIMIENTOS WHERE T02_CIM = '20ES123Y'", "1", true},
    {"DeleteEstablishment",
     [](QWidget* principal) {
         abrirEstablecimientos(principal);
         primeraFila(principal, "frmKRListaEstablecimientos", "lsvEstablecimientos");
     },
     [](QWidget* principal) { pulsarEn(principal, "frmKRListaEstablecimientos", "cmdEliminar"); },
     "EliminarEstablecimiento", "SELECT COUNT(*) FROM T02_ESTABLECIMIENTOS", "0", true},
    {"EditDeclarant",
     [](QWidget* principal) {
         pulsarEn(principal, "frmKRListaDeclaraciones", "cmdDte");
         registertest::teclear(registertest::control<QLineEdit>(visible(principal, "frmKRDeclarante"), "txtNombre"),
                               "gasolinera berria");
     },
     [](QWidget* principal) { pulsarEn(principal, "frmKRDeclarante", "cmdAceptar"); }, "GuardarDeclarante",
     "SELECT T01_NOMBRE FROM T01_DECLARANTES", "GASOLINERA BERRIA", true},
    {"NewDeclarant",
     [](QWidget* principal) {
         pulsarEn(principal, "frmKRListaDeclaraciones", "cmdCerrarDec");
         principal->findChild<QAction*>(QStringLiteral("mnuNuedec"))->trigger();
         QWidget* editor = visible(principal, "frmKRDeclarante");
         const auto teclear = [editor](const char* caja, const char* texto) {
             registertest::teclear(registertest::control<QLineEdit>(editor, caja), texto);
         };
         teclear("txtNIF", "11111111h");
         teclear("txtNombre", "carmen");
         teclear("txtViaPub", "nagusia");
         teclear("txtCPost", "20001");
         registertest::control<QToolButton>(editor, "picMuni")->click();
         auto* municipios = registertest::control<QTreeWidget>(editor, "lsvMunicipios");
         registertest::elegirConIntro(municipios, ListViews::Key(ListViews::Item(municipios, 1)));
     },
     [](QWidget* principal) { pulsarEn(principal, "frmKRDeclarante", "cmdAceptar"); }, "GuardarDeclarante",
     "SELECT COUNT(*) FROM T01_DECLARANTES WHERE T01_NIF = '11111111H'", "1", true},
    {"DeleteDeclarant",
     [](QWidget* principal) {
         pulsarEn(principal, "frmKRListaDeclaraciones", "cmdCerrarDec");
         principal->findChild<QAction*>(QStringLiteral("mnuEliDec"))->trigger();
         primeraFila(principal, "frmKRListaDeclarantes", "lsvDeclarantes");
     },
     [](QWidget* principal) { pulsarEn(principal, "frmKRListaDeclarantes", "cmdAceptar"); }, "EliminarDeclarante",
     "SELECT COUNT(*) FROM T01_DECLARANTES", "0", true},
};

class OtraCopiaTrasEscribir : public VentanaDeclaraciones,
                              public testing::WithParamInterface<std::tuple<TrasEscritura, int16_t>> {};

TEST_P(OtraCopiaTrasEscribir, TheChangeIsStoredAndNeverToldAsNotSaved) {
    const auto& [c, idioma] = GetParam();
    if (std::string_view(c.que) == "DeleteDeclaration") declaracion(2005, 1);
    if (std::string_view(c.que) == "DeleteEstablishment")
        testsupport::runSql(mdbmod, "INSERT INTO T02_ESTABLECIMIENTOS (T02_CSDE, T02_CIM, T02_DOMICI, T02_PROVIN,"
                                    " T02_CODMUN, T02_NOMMUN) VALUES (" + std::to_string(declarante) +
                                        ", '20ES123Y', 'PLAZA 2', 20, 3, 'URBELTZ')");
    ASSERT_NE(abrir(), nullptr);
    c.preparar(principal);
    ASSERT_FALSE(HasFailure());
    GeneralKR::intIdioma = idioma;
    const shelltest::Avisos& avisosIdioma = idioma ? shelltest::kAvisosEuskera : shelltest::kAvisosCastellano;
    // The other copy takes the file at the first call after the write.
    std::optional<shelltest::OtraCopiaOcupada> otra;
    bool escrito = false;
    shelltest::Interceptor::instalar([&](std::string_view member) {
        if (escrito && !otra) otra.emplace(mdbmod, shelltest::kRestaurando);
        if (member == c.escritura) escrito = true;
    });
    ModalAnswer pregunta(ModalAnswer::named(QStringLiteral("frmKRMsgBox")),
                         [](QWidget* box) { shelltest::click(box, "cmdAceptar"); }, ModalAnswer::Times::every);
    ModalAnswer informe(ModalAnswer::named(QStringLiteral("frmKRGestErrores")),
                        [](QWidget* window) { shelltest::click(window, "cmdAceptar"); }, ModalAnswer::Times::every);
    QStringList avisos;
    ModalAnswer aviso(ModalAnswer::messageBox(), [&](QWidget* box) { avisos << shelltest::pressOk(box); },
                      ModalAnswer::Times::every);
    c.orden(principal);
    QApplication::processEvents();
    EXPECT_TRUE(escrito);
    EXPECT_EQ(informe.times(), 0);
    EXPECT_EQ(avisos, c.avisa ? QStringList{QString::fromUtf8(avisosIdioma.guardadoSinMostrar)} : QStringList());
    if (otra) {
        EXPECT_TRUE(otra->ready());
        otra->soltar();
        otra.reset();
    }
    EXPECT_EQ(testsupport::querySingle(mdbmod, c.consulta), c.guardado);
}

INSTANTIATE_TEST_SUITE_P(Casos, OtraCopiaTrasEscribir,
                         testing::Combine(testing::ValuesIn(kTrasEscrituras), testing::Values(int16_t{0}, int16_t{1000})),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).que) +
                                    (std::get<1>(info.param) ? "Basque" : "Spanish");
                         });

// Establishments while another copy's restore keeps the file past the wait: a notice (no error
// report), no establishment list, and the declarations list stays with its row; once the other
// copy lets go, the same command shows the list with the declarant's establishment.
TEST_F(VentanaDeclaraciones, EstablishmentsWhileAnotherCopyRestoresPastTheWaitKeepsTheListForTheRetry) {
    testsupport::runSql(mdbmod, "INSERT INTO T02_ESTABLECIMIENTOS (T02_CSDE, T02_CIM, T02_DOMICI, T02_PROVIN,"
                                " T02_CODMUN, T02_NOMMUN) VALUES (" + std::to_string(declarante) +
                                    ", '20ES123Y', 'PLAZA 2', 20, 3, 'URBELTZ')");
    declaracion(2005, 1);
    ASSERT_NE(abrir(), nullptr);
    QPointer<QWidget> abierta = ventana();
    seleccionar(0);
    const auto establecimientos = [this] {
        return principal->findChild<QWidget*>(QStringLiteral("frmKRListaEstablecimientos"));
    };
    {
        shelltest::OtraCopiaOcupada otra(mdbmod, shelltest::kRestaurando);
        ASSERT_TRUE(otra.ready());
        EXPECT_EQ(shelltest::avisoSinInforme([] { pulsar("cmdEstablecimientos"); }),
                  shelltest::kAvisosCastellano.lectura);
    }
    QApplication::processEvents();
    EXPECT_EQ(establecimientos(), nullptr);
    ASSERT_EQ(ventana(), abierta.data());
    EXPECT_TRUE(ventana()->isVisible());
    EXPECT_EQ(seleccionada(), "2005|1º Trimestre");
    pulsar("cmdEstablecimientos");
    ASSERT_TRUE(cierra(abierta));
    QWidget* lista = establecimientos();
    ASSERT_NE(lista, nullptr);
    EXPECT_TRUE(lista->isVisible());
    const auto* filas = registertest::control<QTreeWidget>(lista, "lsvEstablecimientos");
    ASSERT_EQ(filas->topLevelItemCount(), 1);
    EXPECT_EQ(filas->topLevelItem(0)->text(1), "20ES123Y");
}

// ---- commands on a declaration --------------------------------------------------------------------------

TEST_F(VentanaDeclaraciones, OpenHandsTheSelectedDeclarationOverAndComesBackToIt) {
    declaracion(2005, 1, 1050);
    const int32_t segunda = declaracion(2005, 2, 2575);
    declaracion(2005, 3);
    ASSERT_NE(abrir(), nullptr);
    const std::pair<const char*, std::function<void()>> vias[] = {
        {"button", [] { pulsar("cmddatdecla"); }},
        {"Enter", [] { QTest::keyClick(lista(), Qt::Key_Return); }},
        {"double click", [] {
             const QPoint centro = lista()->visualItemRect(lista()->currentItem()).center();
             QTest::mouseClick(lista()->viewport(), Qt::LeftButton, {}, centro);
             QTest::mouseDClick(lista()->viewport(), Qt::LeftButton, {}, centro);
         }},
    };
    for (const auto& [via, abrirFila] : vias) {
        seleccionar(1);
        GeneralKR::objDeclaraciones() = cKRDeclaraciones();
        Dialogos dialogos;
        abrirFila();
        ASSERT_NE(resumen(), nullptr) << via;
        EXPECT_EQ(resumen()->findChild<QLabel*>(QStringLiteral("lblPer"))->text(), "2º Trimestre") << via;
        const cKRDeclaraciones& abierta = GeneralKR::objDeclaraciones();
        EXPECT_EQ(abierta.CSDC, segunda) << via;
        EXPECT_EQ(abierta.Ejercicio, 2005) << via;
        EXPECT_EQ(abierta.Periodo, 2) << via;
        EXPECT_EQ(abierta.TOTCUOEscalado(), 2575) << via;
        cerrarResumen();
        EXPECT_EQ(seleccionada(), "2005|2º Trimestre") << via;
    }
}

// Print hands the selected row's year, quarter and key to the print options, shown modally; the
// list stays with its row selected (printing itself: tests/printing).
TEST_F(VentanaDeclaraciones, PrintOpensThePrintOptionsOfTheSelectedRowAndKeepsTheList) {
    declaracion(2005, 1);
    const int32_t segunda = declaracion(2005, 2);
    ASSERT_NE(abrir(), nullptr);
    QPointer<QWidget> abierta = ventana();
    seleccionar(1);
    imprimirYCancelar(2005, 2);
    EXPECT_EQ(GeneralKR::objDeclaraciones().CSDC, segunda);
    EXPECT_EQ(ventana(), abierta.data());
    EXPECT_EQ(seleccionada(), "2005|2º Trimestre");
}

// Cancel in the print options while another copy's restore holds the file: the list reads
// nothing again (no call waits for the other copy) and shows no notice.
TEST_F(VentanaDeclaraciones, PrintCancelledWhileAnotherCopyRestoresReadsNothingAndTellsNothing) {
    declaracion(2005, 1);
    declaracion(2005, 2);
    ASSERT_NE(abrir(), nullptr);
    QPointer<QWidget> abierta = ventana();
    seleccionar(1);
    shelltest::OtraCopiaOcupada otra(mdbmod, shelltest::kRestaurando);
    ASSERT_TRUE(otra.ready());
    ModalAnswer aviso(ModalAnswer::messageBox(), [](QWidget* box) { shelltest::pressOk(box); },
                      ModalAnswer::Times::every);
    ModalAnswer informe(ModalAnswer::named(QStringLiteral("frmKRGestErrores")),
                        [](QWidget* window) { shelltest::click(window, "cmdAceptar"); }, ModalAnswer::Times::every);
    imprimirYCancelar(2005, 2);
    EXPECT_EQ(otra.esperado(), std::chrono::milliseconds(0));
    EXPECT_EQ(aviso.times(), 0);
    EXPECT_EQ(informe.times(), 0);
    EXPECT_EQ(ventana(), abierta.data());
    EXPECT_EQ(filas().size(), 2);
    EXPECT_EQ(seleccionada(), "2005|2º Trimestre");
}

TEST_F(VentanaDeclaraciones, EstablishmentsShowsTheEstablishmentListAndItsCloseComesBackToTheSameRow) {
    declaracion(2005, 1);
    declaracion(2005, 2);
    ASSERT_NE(abrir(), nullptr);
    seleccionar(0);
    pulsar("cmdEstablecimientos");
    ASSERT_TRUE(QTest::qWaitFor([] { return ventana() == nullptr; }));
    QWidget* establecimientos = principal->findChild<QWidget*>(QStringLiteral("frmKRListaEstablecimientos"));
    ASSERT_NE(establecimientos, nullptr);
    EXPECT_TRUE(establecimientos->isVisible());
    EXPECT_FALSE(usable("mnuDeclarante"));
    establecimientos->findChild<QPushButton*>(QStringLiteral("cmdCerrarLista"))->click();
    ASSERT_TRUE(QTest::qWaitFor([] { return ventana() != nullptr; }));
    EXPECT_EQ(seleccionada(), "2005|1º Trimestre");
}

// Enter on a focused command runs it: the list's commands, the new-declaration panel's accept
// picture, the summary's and the establishment list's.
TEST_F(VentanaDeclaraciones, EnterOnAFocusedCommandRunsIt) {
    declaracion(2005, 1);
    ASSERT_NE(abrir(), nullptr);
    // Focuses the command `name` of the shown window `frm` and presses Enter.
    const auto intro = [](QWidget* frm, const char* name) {
        auto* boton = registertest::control<QAbstractButton>(frm, name);
        ASSERT_NE(boton, nullptr);
        boton->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return boton->hasFocus(); })) << name;
        QTest::keyClick(boton, Qt::Key_Return);
    };
    const auto shown = [](const char* name) { return registertest::awaitWindow(name) != nullptr; };
    const struct Case {
        const char* ventana;
        const char* orden;
        std::function<bool()> hecho;
    } cases[] = {
        {"frmKRListaDeclaraciones", "cmddatdecla", [&] { return shown("frmKRDeclaracion"); }},
        {"frmKRDeclaracion", "cmdCerrarDec", [&] { return shown("frmKRListaDeclaraciones"); }},
        {"frmKRListaDeclaraciones", "cmdEstablecimientos", [&] { return shown("frmKRListaEstablecimientos"); }},
        {"frmKRListaEstablecimientos", "cmdCerrarLista", [&] { return shown("frmKRListaDeclaraciones"); }},
        {"frmKRListaDeclaraciones", "cmdnuedecla", [] { return panelVisible(); }},
        {"frmKRListaDeclaraciones", "ImgNueva_1", [&] { return shown("frmKRDeclaracion"); }},
        {"frmKRDeclaracion", "cmdDetalles", [&] { return shown("frmKRDetDeclaracion"); }},
    };
    Dialogos dialogos;
    for (const Case& c : cases) {
        QWidget* frm = registertest::awaitWindow(c.ventana);
        ASSERT_NE(frm, nullptr) << c.ventana;
        intro(frm, c.orden);
        EXPECT_TRUE(c.hecho()) << c.ventana << "." << c.orden;
    }
    EXPECT_EQ(guardadas(declarante), (QStringList{"2005|1", "2005|2"}));
    EXPECT_TRUE(dialogos.avisos.empty());
}

// Another copy of the program (a connection of its own) deleted the declaration while the list
// showed it: Open says so once, opens nothing, and the list shows the declarations stored now.
TEST_F(VentanaDeclaraciones, OpeningADeclarationAnotherCopyDeletedSaysSoOnceAndOpensNothing) {
    declaracion(2005, 1);
    const int32_t borrada = declaracion(2005, 2);
    ASSERT_NE(abrir(), nullptr);
    QPointer<QWidget> abierta = ventana();
    seleccionar(1);
    testsupport::runSql(mdbmod, "DELETE FROM T03_DECLARACIONES WHERE T03_CSDC = " + std::to_string(borrada));
    ModalAnswer informe(ModalAnswer::named(QStringLiteral("frmKRGestErrores")),
                        [](QWidget* w) { shelltest::click(w, "cmdAceptar"); });
    const shelltest::Shown dicho = shelltest::mensajeDe([] { pulsar("cmddatdecla"); }, "cmdAceptar");
    EXPECT_EQ(dicho.mensaje, "La declaración ya no existe: otra copia del programa la ha borrado");
    EXPECT_EQ(dicho.titulo, abierta->windowTitle());
    EXPECT_FALSE(dicho.conCancelar);
    EXPECT_EQ(informe.times(), 0);
    EXPECT_EQ(registertest::shownWindow("frmKRDeclaracion"), nullptr);
    EXPECT_EQ(ventana(), abierta.data());
    EXPECT_EQ(lista()->topLevelItemCount(), 1);
    EXPECT_EQ(seleccionada(), "2005|1º Trimestre");
    EXPECT_FALSE(usable("mnuDeclarante"));
}

// An open that fails for any other reason (a stored rate that is Null) is reported and the list
// stays.
TEST_F(VentanaDeclaraciones, AnOpenThatFailsIsReportedAndTheListStays) {
    declaracion(2005, 1);
    ASSERT_NE(abrir(), nullptr);
    testsupport::runSql(mdbmod, "UPDATE T03_DECLARACIONES SET T03_TIPIM2 = NULL");
    QPointer<QWidget> abierta = ventana();
    const shelltest::Reported reported = shelltest::reportOf([] { pulsar("cmddatdecla"); });
    EXPECT_EQ(reported.formulario, "frmKRListaDeclaraciones");
    EXPECT_EQ(reported.evento, "frmKRListaDeclaraciones.cmddatdecla_Click");
    EXPECT_TRUE(reported.descripcion.startsWith("cKRDeclaraciones.InicializarDatos")) << reported.descripcion.toStdString();
    EXPECT_EQ(ventana(), abierta.data());
    EXPECT_FALSE(usable("mnuDeclarante"));
    EXPECT_EQ(habilitados().size(), 7);
}

// ---- from the chooser and the recent declarants to the stored rows --------------------------------------

TEST_F(VentanaDeclaraciones, DeclarationsCreatedAndDeletedFromTheChooserAndARecentItemAreTheStoredRows) {
    const int32_t reciente = nuevoDeclarante("87654321X", "ESTACION ERREKA");
    action("mnuAbrDec")->trigger();
    auto* selector = principal->findChild<QTreeWidget*>(QStringLiteral("lsvDeclarantes"));
    ASSERT_NE(selector, nullptr);
    for (int i = 0; i < selector->topLevelItemCount(); ++i)
        if (selector->topLevelItem(i)->text(1) == "12345678Z") selector->setCurrentItem(selector->topLevelItem(i));
    principal->findChild<QWidget*>(QStringLiteral("frmKRListaDeclarantes"))
        ->findChild<QPushButton*>(QStringLiteral("cmdAceptar"))
        ->click();
    ASSERT_TRUE(QTest::qWaitFor([] { return ventana() != nullptr; }));
    EXPECT_EQ(control<QLabel>("lblDNI")->text(), "12345678Z");

    Dialogos dialogos;
    crear(2005, 4);
    cerrarResumen();
    pulsar("cmdnuedecla");  // the proposal: the quarter after
    pulsar("ImgNueva_1");
    cerrarResumen();
    EXPECT_EQ(filas(), (QStringList{"2005|4º Trimestre|0.00", "2006|1º Trimestre|0.00"}));
    EXPECT_EQ(seleccionada(), "2006|1º Trimestre");
    seleccionar(0);
    pulsar("cmdeli");
    EXPECT_EQ(guardadas(declarante), QStringList{"2006|1"});
    EXPECT_EQ(filas(), QStringList{"2006|1º Trimestre|0.00"});
    QPointer<QWidget> abierta = ventana();
    pulsar("cmdCerrarDec");
    ASSERT_TRUE(cierra(abierta));

    // The newest declarant is the first recent item.
    ASSERT_EQ(action("d1")->data().toString(), QString::number(reciente));
    action("d1")->trigger();
    ASSERT_NE(ventana(), nullptr);
    EXPECT_EQ(control<QLabel>("lblDec")->text(), "ESTACION ERREKA");
    EXPECT_EQ(lista()->topLevelItemCount(), 0);
    crear(2010, 3);
    cerrarResumen();
    EXPECT_EQ(guardadas(reciente), QStringList{"2010|3"});
    EXPECT_EQ(filas(), QStringList{"2010|3º Trimestre|0.00"});
    EXPECT_EQ(guardadas(declarante), QStringList{"2006|1"});
}

// Sixteen declarations, more than the list shows at once, the n-th in year and quarter order to
// pay n.00: whatever keys move through the list, and after a Tab detour through its commands,
// the one highlighted row is the current row, and Open, or Enter, opens that declaration.
TEST_F(VentanaDeclaraciones, TheKeysOfTheListHighlightTheRowThatOpenAndEnterOpen) {
    for (int n = 1; n <= 16; ++n) declaracion(2002 + (n - 1) / 4, (n - 1) % 4 + 1, n * 100);
    ASSERT_NE(abrir(), nullptr);
    registertest::recorrer(lista(), 3,
                           {{Qt::Key_Up, "15.00"}, {Qt::Key_Up, "14.00"}, {Qt::Key_Tab, "14.00"},
                            {Qt::Key_Down, "15.00"}, {Qt::Key_Home, "1.00"}, {Qt::Key_Down, "2.00"},
                            {Qt::Key_End, "16.00"}, {Qt::Key_Tab, "16.00"}, {Qt::Key_Home, "1.00"},
                            {Qt::Key_Down, "2.00"}, {Qt::Key_Down, "3.00"}},
                           control<QPushButton>("cmdImpOfi"));
    Dialogos dialogos;
    QTest::mouseClick(control<QPushButton>("cmddatdecla"), Qt::LeftButton);
    ASSERT_NE(resumen(), nullptr);
    EXPECT_EQ(GeneralKR::objDeclaraciones().Ejercicio, 2002);
    EXPECT_EQ(GeneralKR::objDeclaraciones().Periodo, 3);
    cerrarResumen();
    EXPECT_EQ(registertest::resaltada(lista(), 3), "3.00");
    registertest::recorrer(lista(), 3, {{Qt::Key_Up, "2.00"}, {Qt::Key_Up, "1.00"}});
    registertest::tecla(Qt::Key_Return);
    ASSERT_NE(resumen(), nullptr);
    EXPECT_EQ(GeneralKR::objDeclaraciones().Ejercicio, 2002);
    EXPECT_EQ(GeneralKR::objDeclaraciones().Periodo, 1);
}

// The quarter list of the new-declaration panel: the keys highlight the current quarter, the one
// Enter picks.
TEST_F(VentanaDeclaraciones, TheKeysOfTheQuarterListHighlightTheQuarterEnterPicks) {
    ASSERT_NE(abrir(), nullptr);
    pulsar("cmdnuedecla");
    caja("txtEjercicio")->clear();
    teclearEjercicio("2003");
    pulsar("picPeriodo");
    auto* periodos = control<QTreeWidget>("lsvPeriodos");
    ASSERT_TRUE(periodos->isVisible());
    EXPECT_EQ(registertest::resaltada(periodos, 0), "1º Trimestre");
    registertest::recorrer(periodos, 0,
                           {{Qt::Key_Down, "2º Trimestre"}, {Qt::Key_Down, "3º Trimestre"},
                            {Qt::Key_Up, "2º Trimestre"}, {Qt::Key_End, "4º Trimestre"},
                            {Qt::Key_Home, "1º Trimestre"}, {Qt::Key_Down, "2º Trimestre"},
                            {Qt::Key_Down, "3º Trimestre"}});
    registertest::tecla(Qt::Key_Return);
    EXPECT_FALSE(periodos->isVisible());
    EXPECT_EQ(caja("txtPeriodo")->text(), "3º Trimestre");
    EXPECT_EQ(GeneralKR::objNuevaDec().Periodo, 3);
}

// While the declarations list and the editors are open the main window's menus are off. In
// Basque its menu "&Aitortzailea" has the access key of the list's declarant button and of the
// editors' "&Ados"; in Spanish "Dec&larante" that of the declarant button: the key reaches the
// child window's button, which stores or opens what it does when clicked.
TEST_F(VentanaDeclaraciones, TheChildWindowsAccessKeysWorkWhileTheMenusAreOff) {
    testsupport::runSql(mdbmod, "INSERT INTO T02_ESTABLECIMIENTOS (T02_CSDE, T02_CIM, T02_DOMICI, T02_PROVIN,"
                                " T02_CODMUN, T02_NOMMUN) VALUES (" + std::to_string(declarante) +
                                    ", '20ES123Y', 'PLAZA 2', 20, 3, 'URBELTZ')");
    const auto almacenado = [this](const char* consulta) {
        return testsupport::querySingle(mdbmod, consulta + std::to_string(declarante));
    };
    // The button `name` of the shown window `ventanaNombre`, run by its access key.
    const auto porSuTecla = [](const char* ventanaNombre, const char* name, const char* texto) {
        QWidget* frm = registertest::awaitWindow(ventanaNombre);
        ASSERT_NE(frm, nullptr) << ventanaNombre;
        auto* boton = registertest::control<QPushButton>(frm, name);
        ASSERT_NE(boton, nullptr);
        EXPECT_EQ(boton->text(), QString::fromUtf8(texto)) << ventanaNombre;
        registertest::ordenAlInstante(boton, registertest::Via::Acceso);
    };
    const struct {
        int16_t idioma;
        const char *declarante, *aceptar, *nombre, *domicilio;
    } casos[] = {{0, "Dec&larante", "&Aceptar", "ESTACION BERRIA", "PLAZA 3"},
                 {1000, "&Aitortzailea", "&Ados", "ZERBITZUGUNEA", "PLAZA 4"}};
    for (const auto& c : casos) {
        GeneralKR::intIdioma = c.idioma;
        principal->AñadirCaptions();
        ASSERT_NE(abrir(), nullptr);
        EXPECT_FALSE(usable("mnuDeclarante"));
        porSuTecla("frmKRListaDeclaraciones", "cmdDte", c.declarante);
        QWidget* editor = registertest::awaitWindow("frmKRDeclarante");
        ASSERT_NE(editor, nullptr) << c.idioma;
        registertest::teclear(registertest::control<QLineEdit>(editor, "txtNombre"), QString::fromLatin1(c.nombre));
        porSuTecla("frmKRDeclarante", "cmdAceptar", c.aceptar);
        ASSERT_TRUE(QTest::qWaitFor([] { return ventana() != nullptr; })) << c.idioma;
        EXPECT_EQ(almacenado("SELECT T01_NOMBRE FROM T01_DECLARANTES WHERE T01_CSDE = "), c.nombre);

        pulsar("cmdEstablecimientos");
        QWidget* lista = registertest::awaitWindow("frmKRListaEstablecimientos");
        ASSERT_NE(lista, nullptr);
        registertest::control<QPushButton>(lista, "cmdDatos")->click();
        editor = registertest::awaitWindow("frmKREstablecimiento");
        ASSERT_NE(editor, nullptr) << c.idioma;
        registertest::teclear(registertest::control<QLineEdit>(editor, "txtDomicilio"), QString::fromLatin1(c.domicilio));
        porSuTecla("frmKREstablecimiento", "cmdAceptar", c.aceptar);
        lista = registertest::awaitWindow("frmKRListaEstablecimientos");
        ASSERT_NE(lista, nullptr) << c.idioma;
        EXPECT_EQ(almacenado("SELECT T02_DOMICI FROM T02_ESTABLECIMIENTOS WHERE T02_CSDE = "), c.domicilio);
        registertest::control<QPushButton>(lista, "cmdCerrarLista")->click();
        ASSERT_TRUE(QTest::qWaitFor([] { return ventana() != nullptr; }));
        pulsar("cmdCerrarDec");
        ASSERT_TRUE(QTest::qWaitFor([] { return ventana() == nullptr; }));
    }
}

// A stored declarant in the home province, its municipality shown as "04": passing with the mouse
// through each code box (a click in it, a click in the name box) looks the codes up and finds
// them, which changes nothing, so OK neither validates nor stores the record, which lacks its
// street and would be refused.
TEST_F(VentanaDeclaraciones, AMousePassThroughTheCodeBoxesLeavesAnUntouchedDeclarantUnmodified) {
    testsupport::runSql(mdbmod, "UPDATE T01_DECLARANTES SET T01_VIAPUB = '' WHERE T01_CSDE = " +
                                    std::to_string(declarante));
    ASSERT_NE(abrir(), nullptr);
    pulsar("cmdDte");
    QWidget* editor = registertest::awaitWindow("frmKRDeclarante");
    ASSERT_NE(editor, nullptr);
    auto* nombre = registertest::control<QLineEdit>(editor, "txtNombre");
    const std::pair<const char*, const char*> cajas[] = {{"txtSiglas", "CL"}, {"txtProvin", "20"}, {"txtMuni", "04"}};
    for (const auto& [caja, muestra] : cajas) {
        auto* codigo = registertest::control<QLineEdit>(editor, caja);
        EXPECT_EQ(codigo->text(), muestra);
        registertest::pasarConElRaton(codigo, nombre);
        EXPECT_EQ(codigo->text(), muestra);
        EXPECT_FALSE(GeneralKR::objDeclarante().Modificado) << caja;
    }
    ModalAnswer errores(ModalAnswer::named(QStringLiteral("frmKRListaErrores")), [](QWidget* lista) { lista->close(); });
    registertest::control<QPushButton>(editor, "cmdAceptar")->click();
    ASSERT_TRUE(QTest::qWaitFor([] { return ventana() != nullptr; }));
    EXPECT_EQ(errores.times(), 0);
    EXPECT_EQ(testsupport::querySingle(mdbmod, "SELECT T01_VIAPUB || '|' || T01_CODPRO || '|' || T01_CODMUN FROM"
                                               " T01_DECLARANTES WHERE T01_CSDE = " + std::to_string(declarante)),
              "|20|4");
}

// ---- records another copy of the program deleted ------------------------------------------------------------

// A command on a record that another copy of the program (a connection of its own) deleted while
// the window showed it: the window reached from the declarations list through `camino` (window,
// command), what the other copy deletes, and what the command must say. The list `lista` of the
// window then shows the `filas` rows stored now; without a list the window has closed.
struct CasoBorrado {
    const char* caso;
    std::vector<std::pair<const char*, const char*>> camino;
    const char* ventana;
    const char* orden;
    const char* borrar;
    const char* mensaje;
    const char* noSeAbre;  // the window the command must not show
    const char* lista;
    int filas;
};

void PrintTo(const CasoBorrado& c, std::ostream* os) { *os << c.caso; }

const char kRegistroBorrado[] = "El registro ya no existe: otra copia del programa lo ha borrado";
const char kDeclaracionBorrada[] = "La declaración ya no existe: otra copia del programa la ha borrado";

class RecordAnotherCopyDeleted : public VentanaDeclaraciones, public testing::WithParamInterface<CasoBorrado> {};

// Says so once, opens or prints nothing, reports no error, and shows what is stored now.
TEST_P(RecordAnotherCopyDeleted, SaysSoOpensNothingAndShowsWhatIsStoredNow) {
    const CasoBorrado& c = GetParam();
    for (const char* cim : {"CIM-A", "CIM-B"})
        testsupport::runSql(mdbmod, "INSERT INTO T02_ESTABLECIMIENTOS (T02_CSDE, T02_CIM, T02_DOMICI, T02_PROVIN,"
                                    " T02_CODMUN, T02_NOMMUN) VALUES (" + std::to_string(declarante) + ", '" + cim +
                                        "', 'NAGUSIA 1', 20, 4, 'ITURRIGAIN')");
    declaracion(2005, 1);
    ASSERT_NE(abrir(), nullptr);
    for (const auto& [desde, paso] : c.camino) {
        QWidget* frm = registertest::awaitWindow(desde);
        ASSERT_NE(frm, nullptr) << desde;
        shelltest::click(frm, paso);
    }
    const QPointer<QWidget> frm = registertest::awaitWindow(c.ventana);
    ASSERT_FALSE(frm.isNull()) << c.ventana;
    const QString titulo = frm->windowTitle();
    testsupport::runSql(mdbmod, c.borrar);

    ModalAnswer informe(ModalAnswer::named(QStringLiteral("frmKRGestErrores")),
                        [](QWidget* w) { shelltest::click(w, "cmdAceptar"); });
    ModalAnswer opciones(ModalAnswer::named(QStringLiteral("frmKRImp")), [](QWidget* dialogo) {
        shelltest::clickCheckBox(dialogo, "chkadm");
        dialogo->findChild<QLineEdit*>(QStringLiteral("txtFechaPresentacion"))->setText("15/04/2005");
        shelltest::click(dialogo, "cmdAceptar");
    });
    const shelltest::Shown dicho = shelltest::mensajeDe([&] { shelltest::click(frm, c.orden); }, "cmdAceptar");
    EXPECT_EQ(dicho.mensaje, QString::fromUtf8(c.mensaje));
    EXPECT_EQ(dicho.titulo, c.orden == std::string("cmdImpOfi") ? QStringLiteral("KIRU") : titulo);
    EXPECT_FALSE(dicho.conCancelar);
    EXPECT_EQ(informe.times(), 0);
    EXPECT_EQ(registertest::shownWindow(c.noSeAbre), nullptr);
    if (c.lista) {
        ASSERT_FALSE(frm.isNull());
        EXPECT_EQ(registertest::control<QTreeWidget>(frm, c.lista)->topLevelItemCount(), c.filas);
    } else {
        EXPECT_TRUE(cierra(frm));
        EXPECT_TRUE(usable("mnuDeclarante"));
    }
}

const std::pair<const char*, const char*> kAlResumen{"frmKRListaDeclaraciones", "cmddatdecla"};

INSTANTIATE_TEST_SUITE_P(
    Commands, RecordAnotherCopyDeleted,
    testing::Values(
        CasoBorrado{"EstablishmentListData", {{"frmKRListaDeclaraciones", "cmdEstablecimientos"}},
                    "frmKRListaEstablecimientos", "cmdDatos",
                    "DELETE FROM T02_ESTABLECIMIENTOS WHERE T02_CIM = 'CIM-B'", kRegistroBorrado,
                    "frmKREstablecimiento", "lsvEstablecimientos", 1},
        CasoBorrado{"AnnexWindowData", {kAlResumen, {"frmKRDeclaracion", "cmdDetalles"}}, "frmKRDetDeclaracion",
                    "cmdDatos", "DELETE FROM T02_ESTABLECIMIENTOS WHERE T02_CIM = 'CIM-B'", kRegistroBorrado,
                    "frmKREstablecimiento", "lsvEstablecimientos", 1},
        CasoBorrado{"DeclarationsListDeclarant", {}, "frmKRListaDeclaraciones", "cmdDte",
                    "DELETE FROM T03_DECLARACIONES; DELETE FROM T02_ESTABLECIMIENTOS; DELETE FROM T01_DECLARANTES",
                    kRegistroBorrado, "frmKRDeclarante", nullptr, 0},
        CasoBorrado{"DeclarationsListPrint", {}, "frmKRListaDeclaraciones", "cmdImpOfi",
                    "DELETE FROM T03_DECLARACIONES", kDeclaracionBorrada, "frmKRImp", "lsvDeclaraciones", 0}),
    [](const testing::TestParamInfo<CasoBorrado>& info) { return std::string(info.param.caso); });

}  // namespace
