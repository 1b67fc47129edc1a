// The establishment list and the establishment editor, as child windows of the main window:
// rows and reselection, New, Open, Delete, the editor's boxes, pickers and lookups, OK and
// Cancel back to the list, texts in both languages, and errors reported without ending anything.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QImage>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <string>

#include "ValidationKit.h"
#include "OtraCopiaOcupada.h"
#include "WindowTestKit.h"
#include "MainWindowTestKit.h"
#include "support/Records.h"
#include "declarations/frmKRListaDeclaraciones.h"
#include "records/cKRDeclarante.h"
#include "records/cKREstablecimientos.h"
#include "register/frmKRListaEstablecimientos.h"
#include "common/FormBinder.h"
#include "common/GeneralKR.h"
#include "common/PickLists.h"
#include "shell/cKRActOnline.h"
#include "common/FormKit.h"

using shelltest::reportOf;
using shelltest::ModalAnswer;
using testsupport::querySingle;
using testsupport::runSql;

namespace {

// An establishment as stored.
struct Estab {
    std::string cim, domicilio;
    int provin, codmun;
    std::string nommun;
};

class Establecimientos : public mainwindowtest::MainWindowTest {
protected:
    cKREstablecimientos& est = GeneralKR::objEstablecimientos();
    int32_t csde = 0;

    void SetUp() override {
        MainWindowTest::SetUp();
        GeneralKR::objActOnline().ActOnline = 0;  // the language is not asked
        addDeclarants({{"12345678Z", "GASOLINERA URBELTZ"}, {"87654321X", "OTRO"}});
        csde = std::stoi(querySingle(mdbmod, "SELECT MIN(T01_CSDE) FROM T01_DECLARANTES"));
        cKRDeclarante& dec = GeneralKR::objDeclarante();
        dec.CSDE = csde;  // the open declarant
        dec.NIF = QStringLiteral("12345678Z");
        dec.Nombre = QStringLiteral("GASOLINERA URBELTZ");
        ASSERT_TRUE(openActiveMain());
    }

    int32_t store(const Estab& e, int32_t owner = 0) const {
        runSql(mdbmod, "INSERT INTO T02_ESTABLECIMIENTOS (T02_CSDE, T02_CIM, T02_DOMICI, T02_PROVIN, T02_CODMUN,"
                       " T02_NOMMUN) VALUES (" + std::to_string(owner ? owner : csde) + ", '" + e.cim + "', '" +
                           e.domicilio + "', " + std::to_string(e.provin) + ", " + std::to_string(e.codmun) +
                           ", '" + e.nommun + "')");
        return std::stoi(querySingle(mdbmod, "SELECT MAX(T02_CSES) FROM T02_ESTABLECIMIENTOS"));
    }
    std::string stored(int32_t cses, const char* columns) const {
        return querySingle(mdbmod, std::string("SELECT ") + columns + " FROM T02_ESTABLECIMIENTOS WHERE T02_CSES = " +
                                       std::to_string(cses));
    }
    std::string count(const char* table) const {
        return querySingle(mdbmod, std::string("SELECT COUNT(*) FROM ") + table);
    }
    // An annex line of establishment `cses` in a declaration of `ejercicio`.
    void annexLine(int32_t cses, int ejercicio) const { testsupport::storeAnnexOf(mdbmod, csde, cses, ejercicio); }

    // The shown window named `name` (null when none is shown).
    QWidget* ventana(const char* name) const { return registertest::awaitWindow(name, 1000); }
    bool shown(const char* name) const {
        for (QWidget* w : principal->findChildren<QWidget*>(QString::fromLatin1(name)))
            if (w->isVisible()) return true;
        return false;
    }
    QWidget* lista() {
        if (!shown("frmKRListaEstablecimientos")) MostrarListaEstablecimientos();
        return ventana("frmKRListaEstablecimientos");
    }
    QWidget* editor() const { return ventana("frmKREstablecimiento"); }

    template <class W = QLineEdit>
    static W* control(QWidget* frm, const char* name) {
        return registertest::control<W>(frm, name);
    }
    static QTreeWidget* filas(QWidget* frm) { return control<QTreeWidget>(frm, "lsvEstablecimientos"); }
    // Each row's five texts joined by "|", in the order shown.
    static QStringList rows(QWidget* frm) { return registertest::rowsOf(filas(frm), 5); }
    // The key of the selected row, 0 when none is selected.
    static int selected(QWidget* frm) {
        QTreeWidgetItem* item = filas(frm)->currentItem();
        return item && item->isSelected() ? item->text(0).toInt() : 0;
    }
    static void selectKey(QWidget* frm, int32_t cses) {
        QTreeWidget* lsv = filas(frm);
        for (int i = 0; i < lsv->topLevelItemCount(); ++i)
            if (lsv->topLevelItem(i)->text(0).toInt() == cses) lsv->setCurrentItem(lsv->topLevelItem(i));
    }
    static void click(QWidget* frm, const char* button) { control<QPushButton>(frm, button)->click(); }
    // Opens the establishment `cses` from the list in the editor.
    QWidget* abrir(int32_t cses) {
        QWidget* frm = lista();
        selectKey(frm, cses);
        click(frm, "cmdDatos");
        return editor();
    }
    QWidget* nuevo() {
        click(lista(), "cmdNuevo");
        return editor();
    }
    // Fills a new record's code, province and municipality name.
    static void rellenarNuevo(QWidget* frm) {
        registertest::teclear(control(frm, "txtCIM"), "20es123y");
        control<QToolButton>(frm, "picProvin")->click();
        registertest::elegirConIntro(control<QTreeWidget>(frm, "lsvProvin"), "c48");
        registertest::teclear(control(frm, "txtNombreMunicipio"), "villaprueba");
    }
    // Accept, with the address typed as "plaza 2", fails: the error report names the cause, and
    // the editor stays with what was typed, still marked changed.
    void aceptarFalla(QWidget* frm, const QString& causa) const {
        const auto reported = reportOf([&] { click(frm, "cmdAceptar"); });
        EXPECT_EQ(reported.formulario, "frmKREstablecimiento");
        EXPECT_EQ(reported.evento, "frmKREstablecimiento.cmdAceptar_Click");
        EXPECT_TRUE(reported.descripcion.startsWith("cKREstablecimientos.")) << reported.descripcion.toStdString();
        EXPECT_TRUE(reported.descripcion.contains(causa)) << reported.descripcion.toStdString();
        sigueConLoTecleado(frm);
    }
    // Accept, with the address typed as "plaza 2", is refused: a notice (no error report, no log)
    // says `aviso`, and the editor stays with what was typed, still marked changed.
    void aceptarRechazado(QWidget* frm, const QString& aviso) const {
        EXPECT_EQ(shelltest::avisoSinInforme([&] { click(frm, "cmdAceptar"); }), aviso);
        sigueConLoTecleado(frm);
    }
    void sigueConLoTecleado(QWidget* frm) const {
        QApplication::processEvents();
        EXPECT_TRUE(frm->isVisible());
        EXPECT_EQ(control(frm, "txtDomicilio")->text(), "PLAZA 2");
        EXPECT_TRUE(est.Modificado);
    }
};

// The width of the list with the columns' own widths (no room added): its four visible columns,
// frame and vertical scroll bar.
int naturalListWidth(const QTreeWidget* lsv) {
    return FormKit::twips(1170 + 2980 + 1275 + 2340) + 2 * lsv->frameWidth() +
           lsv->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lsv);
}

const Estab kZubialde{"48VM999L", "KALE NAGUSIA 1", 20, 2, "ZUBIALDE"};
const Estab kFuera{"01CS000R", "GRAN VIA 3", 48, 0, "VILLAPRUEBA"};
const Estab kUrbeltz{"20ES123Y", "PLAZA 2", 20, 3, "URBELTZ"};

// ---- the list ----------------------------------------------------------------------------------

TEST_F(Establecimientos, TheListShowsTheDeclarantsEstablishmentsByCimAndSelectsTheLastRow) {
    const int32_t zubialde = store(kZubialde), fuera = store(kFuera), urbeltz = store(kUrbeltz);
    store({"99SUZZZQ", "AJENO", 20, 1, "ARDEKA"}, csde + 1);
    QWidget* frm = lista();
    ASSERT_NE(frm, nullptr);
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(frm->parentWidget()), nullptr);
    const QString vizcaya = QStringLiteral("VIZCAYA"), ardeka = QStringLiteral("ARDEKA");
    EXPECT_EQ(rows(frm), (QStringList{QString::number(fuera) + "|01CS000R|GRAN VIA 3|" + vizcaya + "|VILLAPRUEBA",
                                      QString::number(urbeltz) + "|20ES123Y|PLAZA 2|" + ardeka + "|URBELTZ",
                                      QString::number(zubialde) + "|48VM999L|KALE NAGUSIA 1|" + ardeka + "|ZUBIALDE"}));
    EXPECT_EQ(selected(frm), zubialde);
    EXPECT_TRUE(filas(frm)->isColumnHidden(0));
    for (const char* boton : {"cmdDatos", "cmdEliminar"}) EXPECT_TRUE(control<QPushButton>(frm, boton)->isEnabled());
    EXPECT_EQ(control<QToolButton>(frm, "picDatos")->property("imagen").toInt(), 10);
    EXPECT_EQ(control<QToolButton>(frm, "picEliminar")->property("imagen").toInt(), 9);
}

TEST_F(Establecimientos, TheHeaderLabelsStandOverTheirColumns) {
    QWidget* frm = lista();
    QTreeWidget* lsv = filas(frm);
    const struct {
        const char* label;
        int twips;
    } columns[] = {{"lblCIM", 1170}, {"lblDomicilio", 2980}, {"lblProvincia", 1275}, {"lblMunicipio", 2340}};
    // The room the buttons' row leaves beside the list goes to the address column (see below).
    const int room = lsv->width() - naturalListWidth(lsv);
    int left = lsv->x() + lsv->frameWidth();
    for (int c = 1; c <= 4; ++c) {
        auto* label = control<QLabel>(frm, columns[c - 1].label);
        EXPECT_EQ(lsv->columnWidth(c), FormKit::twips(columns[c - 1].twips) + (c == 2 ? room : 0))
            << columns[c - 1].label;
        EXPECT_EQ(label->x(), left) << columns[c - 1].label;
        EXPECT_EQ(label->width(), lsv->columnWidth(c)) << columns[c - 1].label;
        EXPECT_EQ(label->y() + label->height(), lsv->y()) << columns[c - 1].label;
        left += lsv->columnWidth(c);
    }
    EXPECT_EQ(control<QWidget>(frm, "shpColumn")->width(), lsv->width());
}

// The list is as wide as the buttons' row under it: the room its columns leave goes to the
// address column, so a long address is not cut while the window has room for it. The Spanish
// buttons are wider than the list, the Basque ones are not.
TEST_F(Establecimientos, TheAddressColumnTakesTheRoomTheButtonsLeaveBesideTheList) {
    const QString address = QStringLiteral("POLIGONO INDUSTRIAL 5 NAVE 12");
    store({"20ES123Y", address.toStdString(), 20, 3, "URBELTZ"});
    for (const bool euskera : {false, true}) {
        GeneralKR::intIdioma = euskera ? 1000 : 0;
        QWidget* frm = lista();
        QTreeWidget* lsv = filas(frm);
        const QRect salir = control<QPushButton>(frm, "cmdCerrarLista")->geometry();
        const int natural = lsv->x() + naturalListWidth(lsv) - 1;
        const int room = std::max(0, salir.right() - natural);
        EXPECT_EQ(lsv->geometry().right(), std::max(natural, salir.right())) << euskera;
        EXPECT_EQ(lsv->columnWidth(2), FormKit::twips(2980) + room) << euskera;
        EXPECT_EQ(control<QWidget>(frm, "shpColumn")->width(), lsv->width()) << euskera;
        if (!euskera) {
            EXPECT_GT(room, 0);
            EXPECT_GE(lsv->columnWidth(2), QFontMetrics(lsv->font()).horizontalAdvance(address) + 12);
        }
        click(frm, "cmdCerrarLista");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("frmKRListaEstablecimientos"); }));
    }
}

// The strip behind the header labels shows no frame: over the scroll bar it is of one colour.
TEST_F(Establecimientos, NoEmptyBoxStandsOverTheScrollBar) {
    QWidget* frm = lista();
    const QRect shp = control<QWidget>(frm, "shpColumn")->geometry();
    const QRect overBar(QPoint(control<QLabel>(frm, "lblMunicipio")->geometry().right() + 1, shp.top()),
                        shp.bottomRight());
    ASSERT_GT(overBar.width(), 4);
    const QImage seen = frm->grab(overBar).toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x) colours.insert(seen.pixel(x, y));
    EXPECT_EQ(colours.size(), 1);
}

TEST_F(Establecimientos, TheListReselectsTheEstablishmentOfSelCSESElseTheLastRow) {
    const int32_t zubialde = store(kZubialde), fuera = store(kFuera), urbeltz = store(kUrbeltz);
    const int32_t ajeno = store({"99SUZZZQ", "AJENO", 20, 1, "ARDEKA"}, csde + 1);
    const struct {
        int32_t selCSES;
        int32_t row;
    } cases[] = {{urbeltz, urbeltz}, {fuera, fuera}, {0, zubialde}, {ajeno, zubialde}, {9999, zubialde}};
    for (const auto& c : cases) {
        est.SelCSES = c.selCSES;
        QWidget* frm = lista();
        EXPECT_EQ(selected(frm), c.row) << c.selCSES;
        EXPECT_EQ(filas(frm)->currentItem()->text(0).toInt(), c.row) << c.selCSES;
        click(frm, "cmdCerrarLista");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("frmKRListaEstablecimientos"); }));
    }
}

// An empty list: Open and Delete and their pictures off (pictures 17 and 15), New and Close on.
void expectOnlyNewAndClose(QWidget* frm) {
    using registertest::control;
    EXPECT_EQ(control<QTreeWidget>(frm, "lsvEstablecimientos")->topLevelItemCount(), 0);
    for (const char* name : {"cmdDatos", "cmdEliminar", "picDatos", "picEliminar"})
        EXPECT_FALSE(control<QWidget>(frm, name)->isEnabled()) << name;
    for (const char* name : {"cmdNuevo", "cmdCerrarLista"})
        EXPECT_TRUE(control<QWidget>(frm, name)->isEnabled()) << name;
    EXPECT_EQ(control<QToolButton>(frm, "picDatos")->property("imagen").toInt(), 17);
    EXPECT_EQ(control<QToolButton>(frm, "picEliminar")->property("imagen").toInt(), 15);
}

TEST_F(Establecimientos, AnEmptyListOffersOnlyNewAndCloseAndOpenOrDeleteDoNothing) {
    QWidget* frm = lista();
    expectOnlyNewAndClose(frm);

    ModalAnswer unexpected(ModalAnswer::named("frmKRMsgBox"), [](QWidget* box) { box->close(); });
    auto* list = static_cast<frmKRListaEstablecimientos*>(frm);
    list->cmdDatos_Click();
    list->cmdEliminar_Click();
    QTest::keyClick(filas(frm), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(unexpected.times(), 0);
    EXPECT_TRUE(frm->isVisible());
    EXPECT_FALSE(shown("frmKREstablecimiento"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Enter on a focused command of the list runs it, as a click does.
TEST_F(Establecimientos, EnterOnAFocusedCommandOfTheListRunsIt) {
    const int32_t zubialde = store(kZubialde);
    store(kUrbeltz);
    // Focuses the list's command `orden` with the row of Zubialde selected and presses Enter.
    const auto intro = [&](const char* orden) {
        QWidget* frm = lista();
        ASSERT_NE(frm, nullptr) << orden;
        selectKey(frm, zubialde);
        auto* boton = control<QPushButton>(frm, orden);
        boton->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return boton->hasFocus(); })) << orden;
        QTest::keyClick(boton, Qt::Key_Return);
    };
    for (const char* orden : {"cmdNuevo", "cmdDatos"}) {
        intro(orden);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown("frmKREstablecimiento"); })) << orden;
        EXPECT_EQ(est.Modo, std::string(orden) == "cmdNuevo" ? establecimiento::Nuevo : establecimiento::Existente)
            << orden;
        click(editor(), "cmdCancelar");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("frmKREstablecimiento"); })) << orden;
    }
    EXPECT_EQ(est.CSES, zubialde);  // Open took the selected row

    intro("cmdCerrarLista");
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown("frmKRListaDeclaraciones") && !shown("frmKRListaEstablecimientos"); }));

    ModalAnswer pregunta(ModalAnswer::named("frmKRMsgBox"), [](QWidget* box) { shelltest::click(box, "cmdCancelar"); });
    intro("cmdEliminar");
    EXPECT_EQ(pregunta.times(), 1);
    EXPECT_EQ(count("T02_ESTABLECIMIENTOS"), "2");
}

TEST_F(Establecimientos, TheDeclarationsListOpensTheListAndCloseGoesBackToIt) {
    const int32_t fuera = store(kFuera);
    MostrarListaDeclaraciones();
    QWidget* declaraciones = ventana("frmKRListaDeclaraciones");
    ASSERT_NE(declaraciones, nullptr);
    click(declaraciones, "cmdEstablecimientos");
    QWidget* frm = ventana("frmKRListaEstablecimientos");
    ASSERT_NE(frm, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown("frmKRListaDeclaraciones"); }));
    EXPECT_EQ(selected(frm), fuera);
    control<QToolButton>(frm, "picCerrar")->click();
    EXPECT_NE(ventana("frmKRListaDeclaraciones"), nullptr);
    EXPECT_FALSE(shown("frmKRListaEstablecimientos"));
    EXPECT_FALSE(usable("mnuDeclarante"));  // the declarant is still open
}

// ---- deleting ----------------------------------------------------------------------------------

TEST_F(Establecimientos, AnEstablishmentWithAnnexLinesInAnyYearIsNotDeleted) {
    const int32_t usado = store(kFuera), libre = store(kZubialde);
    annexLine(usado, 2001);
    annexLine(libre + 100, 2003);  // another establishment's line
    QWidget* frm = lista();
    selectKey(frm, usado);
    const auto shown = registertest::mensajeDe([&] { click(frm, "cmdEliminar"); }, "cmdAceptar");
    EXPECT_EQ(shown.mensaje, "No se puede borrar un establecimiento con anexos");
    EXPECT_EQ(shown.titulo, "Borrado de establecimiento (Eus)");
    EXPECT_FALSE(shown.conCancelar);
    EXPECT_EQ(count("T02_ESTABLECIMIENTOS"), "2");
    EXPECT_EQ(count("T04_ANEXOS"), "2");
    EXPECT_EQ(rows(frm).size(), 2);
    EXPECT_EQ(frm->window()->focusWidget(), filas(frm));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Another copy of the program (a connection of its own) saves a line of the establishment while
// the question is open: the delete, which asks again, refuses it with the same message as when the
// line was there before the question; the establishment and the line stay.
TEST_F(Establecimientos, ALineSavedWhileTheQuestionIsOpenRefusesTheDelete) {
    store(kFuera);
    const int32_t zubialde = store(kZubialde);
    QWidget* frm = lista();
    selectKey(frm, zubialde);
    std::vector<shelltest::Shown> mostrados;
    ModalAnswer respuestas(
        ModalAnswer::named(QStringLiteral("frmKRMsgBox")),
        [&](QWidget* box) {
            mostrados.push_back(shelltest::readMessage(box));
            if (mostrados.size() == 1) annexLine(zubialde, 2004);
            shelltest::click(box, "cmdAceptar");
        },
        ModalAnswer::Times::every);
    click(frm, "cmdEliminar");
    ASSERT_EQ(mostrados.size(), 2u);
    EXPECT_EQ(mostrados[0].mensaje, "Va a eliminar el establecimiento seleccionado. ¿Desea Continuar?.");
    EXPECT_EQ(mostrados[1].mensaje, "No se puede borrar un establecimiento con anexos");
    EXPECT_EQ(mostrados[1].titulo, "Borrado de establecimiento (Eus)");
    EXPECT_FALSE(mostrados[1].conCancelar);
    EXPECT_EQ(stored(zubialde, "COUNT(*)"), "1");
    EXPECT_EQ(count("T02_ESTABLECIMIENTOS"), "2");
    EXPECT_EQ(count("T04_ANEXOS"), "1");
    EXPECT_EQ(rows(frm).size(), 2);
    EXPECT_EQ(selected(frm), zubialde);
    EXPECT_EQ(frm->window()->focusWidget(), filas(frm));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Establecimientos, DeletingAsksFirstAndRemovesOnlyTheEstablishmentRow) {
    const int32_t fuera = store(kFuera), urbeltz = store(kUrbeltz), zubialde = store(kZubialde);
    annexLine(fuera, 2002);
    QWidget* frm = lista();
    selectKey(frm, urbeltz);
    auto shown = registertest::mensajeDe([&] { click(frm, "cmdEliminar"); }, "cmdCancelar");
    EXPECT_EQ(shown.mensaje, "Va a eliminar el establecimiento seleccionado. ¿Desea Continuar?.");
    EXPECT_EQ(shown.titulo, "Mantenimiento de establecimientos");
    EXPECT_TRUE(shown.conCancelar);
    EXPECT_EQ(count("T02_ESTABLECIMIENTOS"), "3");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    est.SelCSES = urbeltz;
    registertest::mensajeDe([&] { click(frm, "cmdEliminar"); }, "cmdAceptar");
    EXPECT_EQ(stored(urbeltz, "COUNT(*)"), "0");
    EXPECT_EQ(count("T02_ESTABLECIMIENTOS"), "2");
    EXPECT_EQ(count("T03_DECLARACIONES"), "1");
    EXPECT_EQ(count("T04_ANEXOS"), "1");
    EXPECT_EQ(rows(frm).size(), 2);
    EXPECT_EQ(est.SelCSES, 0);
    EXPECT_EQ(selected(frm), zubialde);  // the last row
    EXPECT_TRUE(frm->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Establecimientos, DeletingTheLastEstablishmentSwitchesOpenAndDeleteOff) {
    store(kUrbeltz);
    QWidget* frm = lista();
    EXPECT_TRUE(control<QWidget>(frm, "cmdEliminar")->isEnabled());
    registertest::mensajeDe([&] { click(frm, "cmdEliminar"); }, "cmdAceptar");
    EXPECT_EQ(count("T02_ESTABLECIMIENTOS"), "0");
    expectOnlyNewAndClose(frm);
    EXPECT_TRUE(frm->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// ---- opening, the editor and back --------------------------------------------------------------

TEST_F(Establecimientos, OpenShowsTheStoredEstablishmentInTheEditor) {
    const int32_t zubialde = store(kZubialde);
    const int32_t fuera = store(kFuera);
    QWidget* frm = abrir(fuera);
    ASSERT_NE(frm, nullptr);
    EXPECT_FALSE(shown("frmKRListaEstablecimientos"));
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(frm->parentWidget()), nullptr);
    EXPECT_EQ(est.Procedencia, establecimiento::DesdeLista);
    EXPECT_EQ(est.Modo, establecimiento::Existente);
    EXPECT_EQ(est.CSES, fuera);
    const struct {
        const char* box;
        QString text;
        bool enabled;
    } boxes[] = {{"txtCIM", "01CS000R", true},      {"txtDomicilio", "GRAN VIA 3", true},
                 {"txtProvin", "48", true},         {"txtNombreProv", "VIZCAYA", false},
                 {"txtMuni", "", false},            {"txtNombreMunicipio", "VILLAPRUEBA", true}};
    for (const auto& b : boxes) {
        EXPECT_EQ(control(frm, b.box)->text(), b.text) << b.box;
        EXPECT_EQ(control(frm, b.box)->isEnabled(), b.enabled) << b.box;
    }
    EXPECT_FALSE(control<QToolButton>(frm, "picMuni")->isEnabled());
    click(frm, "cmdCancelar");
    ASSERT_NE(ventana("frmKRListaEstablecimientos"), nullptr);

    frm = abrir(zubialde);
    EXPECT_EQ(control(frm, "txtProvin")->text(), "20");
    EXPECT_EQ(control(frm, "txtMuni")->text(), "02");
    EXPECT_TRUE(control(frm, "txtMuni")->isEnabled());
    EXPECT_FALSE(control(frm, "txtNombreMunicipio")->isEnabled());
    EXPECT_EQ(control(frm, "txtNombreMunicipio")->text(), "ZUBIALDE");
}

TEST_F(Establecimientos, EnterOnASelectedRowOrADoubleClickOpensIt) {
    const int32_t fuera = store(kFuera), urbeltz = store(kUrbeltz);
    QWidget* frm = lista();
    QTreeWidget* lsv = filas(frm);
    lsv->setFocus();
    lsv->currentItem()->setSelected(false);  // current but not highlighted: Enter does nothing
    QTest::keyClick(lsv, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(shown("frmKREstablecimiento"));
    lsv->currentItem()->setSelected(true);
    QTest::keyClick(lsv, Qt::Key_Return);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(est.CSES, urbeltz);
    click(editor(), "cmdCancelar");

    frm = lista();
    lsv = filas(frm);
    QTreeWidgetItem* fila = lsv->topLevelItem(0);
    lsv->setCurrentItem(fila);  // the first click of the double click
    emit lsv->itemDoubleClicked(fila, 1);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(est.CSES, fuera);
}

TEST_F(Establecimientos, AnEditedEstablishmentIsStoredAndReselectedByItsKey) {
    const int32_t fuera = store(kFuera), urbeltz = store(kUrbeltz);
    store(kZubialde);
    QWidget* frm = abrir(urbeltz);
    ASSERT_NE(frm, nullptr);
    registertest::teclear(control(frm, "txtDomicilio"), "plaza berria 5");
    EXPECT_TRUE(est.Modificado);
    click(frm, "cmdAceptar");
    QWidget* list = ventana("frmKRListaEstablecimientos");
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(shown("frmKREstablecimiento"));
    EXPECT_EQ(stored(urbeltz, "T02_DOMICI"), "PLAZA BERRIA 5");
    EXPECT_EQ(selected(list), urbeltz);
    EXPECT_TRUE(rows(list).contains(QString::number(urbeltz) + "|20ES123Y|PLAZA BERRIA 5|" +
                                    "ARDEKA|URBELTZ"));
    EXPECT_FALSE(est.Modificado);

    // Cancel goes back too and reselects the establishment that was opened.
    frm = abrir(fuera);
    registertest::teclear(control(frm, "txtDomicilio"), "descartado");
    click(frm, "cmdCancelar");
    list = ventana("frmKRListaEstablecimientos");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(selected(list), fuera);
    EXPECT_EQ(stored(fuera, "T02_DOMICI"), "GRAN VIA 3");
}

// Escape acts as the Cancel button from any control of the editor: back to the list, with the
// establishment that was opened selected and nothing stored.
TEST_F(Establecimientos, EscapeCancelsFromAnyControl) {
    store(kUrbeltz);
    const int32_t fuera = store(kFuera);
    for (const char* desde : {"txtDomicilio", "txtProvin", "picProvin", "cmdAceptar"}) {
        QWidget* frm = abrir(fuera);
        ASSERT_NE(frm, nullptr) << desde;
        registertest::teclear(control(frm, "txtDomicilio"), "descartado");
        auto* foco = frm->findChild<QWidget*>(desde);
        ASSERT_NE(foco, nullptr) << desde;
        foco->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return foco->hasFocus(); })) << desde;
        QTest::keyClick(foco, Qt::Key_Escape);
        QWidget* list = ventana("frmKRListaEstablecimientos");
        ASSERT_NE(list, nullptr) << desde;
        EXPECT_FALSE(shown("frmKREstablecimiento")) << desde;
        EXPECT_EQ(selected(list), fuera) << desde;
        EXPECT_EQ(stored(fuera, "T02_DOMICI"), "GRAN VIA 3") << desde;
        EXPECT_FALSE(est.Modificado) << desde;
    }
}

// Ctrl+F4 closes the list from any of its controls, whatever keys the platform gives the
// window's own Close command, and so does its close box: each goes back to the declarations list,
// as the Close button does, and the list comes back from there.
TEST_F(Establecimientos, CtrlF4OrTheCloseBoxGoesBackToTheDeclarationsList) {
    store(kUrbeltz);
    QWidget* frm = lista();
    const auto volverALaLista = [&](const std::string& como) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shown("frmKRListaEstablecimientos"); })) << como;
        QWidget* declaraciones = ventana("frmKRListaDeclaraciones");
        ASSERT_NE(declaraciones, nullptr) << como;
        click(declaraciones, "cmdEstablecimientos");
        frm = ventana("frmKRListaEstablecimientos");
        ASSERT_NE(frm, nullptr) << como;
    };
    for (const bool comoEnX11 : {false, true})
        for (const char* desde : {"lsvEstablecimientos", "cmdNuevo", "cmdCerrarLista"}) {
            if (comoEnX11) registertest::cerrarComoEnX11(frm);
            registertest::ctrlF4En(control<QWidget>(frm, desde));
            volverALaLista(std::string(desde) + (comoEnX11 ? " (Ctrl+W alone)" : ""));
        }
    frm->parentWidget()->close();  // the subwindow's close box
    volverALaLista("close box");
}

TEST_F(Establecimientos, ANewEstablishmentIsStoredAndTheListSelectsItsNewKey) {
    const int32_t urbeltz = store(kUrbeltz);
    store(kZubialde);
    selectKey(lista(), urbeltz);
    QWidget* frm = nuevo();
    ASSERT_NE(frm, nullptr);
    EXPECT_EQ(est.Modo, establecimiento::Nuevo);
    for (const char* box : {"txtCIM", "txtDomicilio", "txtProvin", "txtNombreProv", "txtMuni", "txtNombreMunicipio"})
        EXPECT_EQ(control(frm, box)->text(), QString()) << box;
    EXPECT_TRUE(control(frm, "txtNombreMunicipio")->isEnabled());  // no province yet
    EXPECT_FALSE(control(frm, "txtMuni")->isEnabled());
    // A new establishment cancelled: the list selects the establishment that was current.
    est.CSES = urbeltz;
    click(frm, "cmdCancelar");
    QWidget* list = ventana("frmKRListaEstablecimientos");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(selected(list), urbeltz);
    EXPECT_EQ(count("T02_ESTABLECIMIENTOS"), "2");

    frm = nuevo();
    registertest::teclear(control(frm, "txtCIM"), "99suzzzq");
    registertest::teclear(control(frm, "txtDomicilio"), "errota 4");
    control<QToolButton>(frm, "picProvin")->click();
    registertest::elegirConIntro(control<QTreeWidget>(frm, "lsvProvin"), "c20");
    control<QToolButton>(frm, "picMuni")->click();
    registertest::elegirConIntro(control<QTreeWidget>(frm, "lsvMunicipios"), "c3");
    click(frm, "cmdAceptar");
    list = ventana("frmKRListaEstablecimientos");
    ASSERT_NE(list, nullptr);
    const int32_t nueva = std::stoi(querySingle(mdbmod, "SELECT MAX(T02_CSES) FROM T02_ESTABLECIMIENTOS"));
    EXPECT_EQ(stored(nueva, "T02_CSDE || '|' || T02_CIM || '|' || T02_DOMICI || '|' || T02_PROVIN || '|' ||"
                            " T02_CODMUN || '|' || T02_NOMMUN"),
              std::to_string(csde) + "|99SUZZZQ|ERROTA 4|20|3|URBELTZ");
    EXPECT_EQ(est.CSES, nueva);
    EXPECT_EQ(selected(list), nueva);
}

TEST_F(Establecimientos, TheEditorsBoxesHaveTheirTagsLengthsAndTabOrder) {
    QWidget* frm = nuevo();
    ASSERT_NE(frm, nullptr);
    const struct {
        const char* box;
        const char* tag;
        int length;
    } boxes[] = {{"txtCIM", "Cim", 8},     {"txtDomicilio", "Domicilio", 40}, {"txtProvin", "Provin", 2},
                 {"txtMuni", "CODMUN", 2}, {"txtNombreMunicipio", "Munici", 12}, {"txtNombreProv", "", 16}};
    for (const auto& b : boxes) {
        EXPECT_EQ(GeneralKR::Tag(*control(frm, b.box)), b.tag) << b.box;
        EXPECT_EQ(control(frm, b.box)->maxLength(), b.length) << b.box;
    }
    for (const char* box : {"txtProvin", "txtMuni", "txtNombreProv"})
        EXPECT_EQ(control(frm, box)->focusPolicy() & Qt::TabFocus, 0) << box;
    EXPECT_FALSE(control(frm, "txtNombreProv")->isEnabled());

    const QStringList order{"txtCIM",  "txtDomicilio",       "txtProvin",  "picProvin",  "txtMuni",
                            "picMuni", "txtNombreMunicipio", "cmdAceptar", "cmdCancelar"};
    QStringList chain;
    QWidget* w = control(frm, "txtCIM");
    for (int i = 0; i < 200 && chain.size() < order.size(); ++i, w = w->nextInFocusChain())
        if (order.contains(w->objectName()) && !chain.contains(w->objectName())) chain << w->objectName();
    EXPECT_EQ(chain, order);

    // Keys are filtered: upper case for the texts, digits only for the codes.
    registertest::teclear(control(frm, "txtCIM"), "20es-123y");
    EXPECT_EQ(control(frm, "txtCIM")->text(), "20ES-123");
    EXPECT_EQ(est.CIM, "20ES-123");
    control(frm, "txtProvin")->setEnabled(true);
    registertest::teclear(control(frm, "txtProvin"), "a4b8");
    EXPECT_EQ(control(frm, "txtProvin")->text(), "48");
    EXPECT_EQ(est.Provin, 48);
}

TEST_F(Establecimientos, PickingAProvinceOrMunicipalityFillsRecordAndBoxesAndMovesOn) {
    QWidget* frm = nuevo();
    auto* provincias = control<QTreeWidget>(frm, "lsvProvin");
    control<QToolButton>(frm, "picProvin")->click();
    registertest::elegirConIntro(provincias, "c48");
    EXPECT_EQ(control(frm, "txtProvin")->text(), "48");
    EXPECT_EQ(control(frm, "txtNombreProv")->text(), "VIZCAYA");
    EXPECT_EQ(est.Provin, 48);
    EXPECT_TRUE(est.Modificado);
    EXPECT_TRUE(control(frm, "txtNombreMunicipio")->hasFocus());
    EXPECT_FALSE(control(frm, "txtMuni")->isEnabled());

    control<QToolButton>(frm, "picProvin")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(control<QToolButton>(frm, "picProvin"), Qt::Key_Return);
    registertest::elegirConIntro(provincias, "c20");
    EXPECT_EQ(est.Provin, 20);
    EXPECT_TRUE(control(frm, "txtMuni")->isEnabled());
    EXPECT_FALSE(control(frm, "txtNombreMunicipio")->isEnabled());
    EXPECT_TRUE(control<QToolButton>(frm, "picMuni")->hasFocus());

    QTest::keyClick(control<QToolButton>(frm, "picMuni"), Qt::Key_Return);
    registertest::elegirConIntro(control<QTreeWidget>(frm, "lsvMunicipios"), "c2");
    EXPECT_EQ(control(frm, "txtMuni")->text(), "02");
    EXPECT_EQ(control(frm, "txtNombreMunicipio")->text(), QStringLiteral("ZUBIALDE"));
    EXPECT_EQ(est.CMuni, 2);
    EXPECT_EQ(est.Munici, QStringLiteral("ZUBIALDE"));
    EXPECT_TRUE(control(frm, "txtCIM")->hasFocus());
}

// A municipality code typed and left takes its own name into the record, so OK with the mouse
// stores the code with the name the window shows; an unknown code leaves the name empty, which
// the validation refuses.
TEST_F(Establecimientos, ATypedMunicipalityCodeIsStoredWithItsOwnName) {
    const int32_t zubialde = store(kZubialde);
    QWidget* frm = abrir(zubialde);
    ASSERT_NE(frm, nullptr);
    registertest::teclear(control(frm, "txtMuni"), "03");
    registertest::salir(control(frm, "txtMuni"), control<QWidget>(frm, "cmdAceptar"));
    EXPECT_EQ(control(frm, "txtNombreMunicipio")->text(), QStringLiteral("URBELTZ"));
    EXPECT_EQ(est.Munici, QStringLiteral("URBELTZ"));
    click(frm, "cmdAceptar");
    ASSERT_NE(ventana("frmKRListaEstablecimientos"), nullptr);
    EXPECT_EQ(stored(zubialde, "T02_CODMUN || '|' || T02_NOMMUN"), "3|URBELTZ");

    frm = abrir(zubialde);
    registertest::teclear(control(frm, "txtMuni"), "99");
    registertest::salir(control(frm, "txtMuni"), control<QWidget>(frm, "cmdAceptar"));
    auto* municipios = control<QTreeWidget>(frm, "lsvMunicipios");
    ASSERT_TRUE(QTest::qWaitFor([&] { return municipios->isVisible(); }));
    QTest::keyClick(municipios, Qt::Key_Escape);
    EXPECT_EQ(control(frm, "txtNombreMunicipio")->text(), QString());
    EXPECT_EQ(est.Munici, QString());
    EXPECT_EQ(est.CMuni, 99);
    bool ok = true;
    const registertest::Errores errores =
        registertest::erroresMostrados([&] { click(frm, "cmdAceptar"); return true; }, ok);
    EXPECT_EQ(errores, (registertest::Errores{{5, 8}}));
    EXPECT_TRUE(frm->isVisible());
    EXPECT_EQ(stored(zubialde, "T02_CODMUN || '|' || T02_NOMMUN"), "3|URBELTZ");
}

// A province code typed and left switches the municipality boxes as a pick does, so no other
// province keeps a municipality code of the home province.
TEST_F(Establecimientos, ATypedProvinceSwitchesTheMunicipalityBoxes) {
    const int32_t zubialde = store(kZubialde);
    QWidget* frm = abrir(zubialde);
    ASSERT_NE(frm, nullptr);
    registertest::teclear(control(frm, "txtProvin"), "48");
    registertest::salir(control(frm, "txtProvin"), control<QWidget>(frm, "cmdAceptar"));
    EXPECT_EQ(control(frm, "txtNombreProv")->text(), "VIZCAYA");
    EXPECT_EQ(control(frm, "txtMuni")->text(), QString());
    EXPECT_FALSE(control(frm, "txtMuni")->isEnabled());
    EXPECT_FALSE(control<QToolButton>(frm, "picMuni")->isEnabled());
    EXPECT_TRUE(control(frm, "txtNombreMunicipio")->isEnabled());
    EXPECT_EQ(est.Provin, 48);
    EXPECT_EQ(est.CMuni, 0);
    registertest::teclear(control(frm, "txtNombreMunicipio"), "mendiolatz");
    click(frm, "cmdAceptar");
    ASSERT_NE(ventana("frmKRListaEstablecimientos"), nullptr);
    EXPECT_EQ(stored(zubialde, "T02_PROVIN || '|' || T02_CODMUN || '|' || T02_NOMMUN"), "48|0|MENDIOLATZ");

    // A code missing from the list stays in the box and in the record, with no municipality code.
    frm = abrir(store(kUrbeltz));
    registertest::teclear(control(frm, "txtProvin"), "99");
    registertest::salir(control(frm, "txtProvin"), control<QWidget>(frm, "txtDomicilio"));
    auto* provincias = control<QTreeWidget>(frm, "lsvProvin");
    ASSERT_TRUE(QTest::qWaitFor([&] { return provincias->isVisible(); }));
    QTest::keyClick(provincias, Qt::Key_Escape);
    EXPECT_EQ(control(frm, "txtProvin")->text(), "99");
    EXPECT_EQ(est.Provin, 99);
    EXPECT_EQ(est.CMuni, 0);
    EXPECT_FALSE(control(frm, "txtMuni")->isEnabled());
}

// A code typed and OK run at once (a quick click, its access key, Enter): OK looks the code up
// before it stores, so the code goes with its own name, and a typed province switches the
// municipality boxes first.
TEST_F(Establecimientos, OkRunAtOnceLooksTheTypedCodeUpFirst) {
    using registertest::Via;
    const int32_t urbeltz = store(kUrbeltz);
    const std::string uno = "ARDEKA";  // municipality 1
    const struct Case {
        const char* box;
        const char* typed;
        Via via;
        std::string stored;
    } cases[] = {
        {"txtMuni", "01", Via::Raton, "20|1|" + uno},
        {"txtMuni", "01", Via::Acceso, "20|1|" + uno},
        {"txtMuni", "01", Via::Intro, "20|1|" + uno},
        {"txtProvin", "48", Via::Raton, "48|0|URBELTZ"},
        {"txtProvin", "48", Via::Acceso, "48|0|URBELTZ"},
        {"txtProvin", "48", Via::Intro, "48|0|URBELTZ"},
    };
    for (const Case& c : cases) {
        const std::string caso = std::string(c.box) + " " + registertest::nombreDe(c.via);
        runSql(mdbmod, "UPDATE T02_ESTABLECIMIENTOS SET T02_PROVIN = 20, T02_CODMUN = 3, T02_NOMMUN = 'URBELTZ'");
        QWidget* frm = abrir(urbeltz);
        ASSERT_NE(frm, nullptr) << caso;
        registertest::teclear(control(frm, c.box), c.typed);
        registertest::ordenAlInstante(control<QPushButton>(frm, "cmdAceptar"), c.via);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown("frmKRListaEstablecimientos"); })) << caso;
        EXPECT_EQ(stored(urbeltz, "T02_PROVIN || '|' || T02_CODMUN || '|' || T02_NOMMUN"), c.stored) << caso;
    }
}

// The modified mark does not outlive the editor: a record loaded after a cancelled edit is
// neither validated nor stored by an untouched OK.
TEST_F(Establecimientos, AnUntouchedOkNeitherValidatesNorStores) {
    const int32_t roto = store({"20ES123Y", "", 20, 3, "URBELTZ"});  // no address: would be refused
    est.Modificado = true;
    QWidget* frm = abrir(roto);
    ASSERT_NE(frm, nullptr);
    EXPECT_FALSE(est.Modificado);
    ModalAnswer unexpected(ModalAnswer::named("frmKRListaErrores"), [](QWidget* list) { list->close(); });
    click(frm, "cmdAceptar");
    ASSERT_NE(ventana("frmKRListaEstablecimientos"), nullptr);
    EXPECT_EQ(unexpected.times(), 0);

    frm = abrir(roto);
    registertest::teclear(control(frm, "txtCIM"), "01");
    EXPECT_TRUE(est.Modificado);
    click(frm, "cmdCancelar");
    ASSERT_NE(ventana("frmKRListaEstablecimientos"), nullptr);
    EXPECT_FALSE(est.Modificado);
    EXPECT_EQ(stored(roto, "T02_CIM"), "20ES123Y");
}

TEST_F(Establecimientos, GoingToCancelFromACodeBoxOpensNoList) {
    QWidget* frm = abrir(store(kZubialde));
    ASSERT_NE(frm, nullptr);
    control(frm, "txtMuni")->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return control(frm, "txtMuni")->hasFocus(); }));
    control(frm, "txtMuni")->setText("99");
    QTest::mouseClick(control<QPushButton>(frm, "cmdCancelar"), Qt::LeftButton);
    ASSERT_NE(ventana("frmKRListaEstablecimientos"), nullptr);
    EXPECT_FALSE(shown("frmKREstablecimiento"));
}

// The program ending with the editor open unloads it without bringing the list back.
TEST_F(Establecimientos, EndingTheProgramWithTheEditorOpenReopensNoList) {
    QPointer<QWidget> frm = abrir(store(kZubialde));
    ASSERT_NE(frm, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("frmKRListaEstablecimientos"); }));
    principal->close();
    EXPECT_EQ(quits, std::vector<int>{0});
    EXPECT_FALSE(shown("frmKRListaEstablecimientos"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return frm.isNull(); }));
}

// ---- errors ------------------------------------------------------------------------------------

// A record that cannot be loaded is reported and the list stays, with nothing else opened.
TEST_F(Establecimientos, AFailedLoadIsReportedAndTheListStays) {
    const int32_t fuera = store(kFuera);
    QWidget* frm = lista();
    selectKey(frm, fuera);
    GeneralKR::strMdbMod = file("Tablas/missing.mdb");
    const auto reported = reportOf([&] { click(frm, "cmdDatos"); });
    EXPECT_EQ(reported.formulario, "frmKRListaEstablecimientos");
    EXPECT_EQ(reported.evento, "frmKRListaEstablecimientos.cmdDatos_Click");
    EXPECT_TRUE(reported.descripcion.startsWith("cKREstablecimientos.CargarEstablecimiento")) << reported.descripcion.toStdString();
    QApplication::processEvents();
    EXPECT_TRUE(frm->isVisible());
    EXPECT_FALSE(shown("frmKREstablecimiento"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    const auto borrado = reportOf([&] { click(frm, "cmdEliminar"); });
    EXPECT_EQ(borrado.evento, "frmKRListaEstablecimientos.cmdEliminar_Click");
    EXPECT_TRUE(frm->isVisible());
}

TEST_F(Establecimientos, AListThatCannotBeFilledIsReportedAndCanBeClosed) {
    store(kFuera);
    GeneralKR::strMdbMod = file("Tablas/missing.mdb");
    QWidget* frm = nullptr;
    const auto reported = reportOf([&] { frm = lista(); });
    EXPECT_EQ(reported.evento, "frmKRListaEstablecimientos.Form_Load");
    EXPECT_TRUE(reported.descripcion.startsWith("frmKRListaEstablecimientos.RellenarEstablecimientos"))
        << reported.descripcion.toStdString();
    EXPECT_TRUE(reported.descripcion.contains("cKREstablecimientos.RellenarEstablecimientos"));
    ASSERT_NE(frm, nullptr);
    EXPECT_EQ(filas(frm)->topLevelItemCount(), 0);
    EXPECT_FALSE(control<QPushButton>(frm, "cmdDatos")->isEnabled());
    GeneralKR::strMdbMod = QString::fromStdString(mdbmod);
    click(frm, "cmdCerrarLista");
    EXPECT_NE(ventana("frmKRListaDeclaraciones"), nullptr);
}

TEST_F(Establecimientos, AFailedSaveIsReportedAndTheEditorKeepsItsValues) {
    QWidget* frm = nuevo();
    rellenarNuevo(frm);
    registertest::teclear(control(frm, "txtDomicilio"), "plaza 2");
    GeneralKR::strMdbMod = file("Tablas/missing.mdb");
    aceptarFalla(frm, QString());
}

// Another copy of the program deleted the declarant while its establishment was being edited:
// Accept says so, and how to go on, as a notice; the editor keeps what was typed and nothing is
// stored.
struct DeclaranteBorrado {
    const char* que;
    bool nuevo;
};

void PrintTo(const DeclaranteBorrado& c, std::ostream* out) { *out << c.que; }

class SinDeclarante : public Establecimientos, public testing::WithParamInterface<DeclaranteBorrado> {};

TEST_P(SinDeclarante, TheSaveIsReportedAsFailedAndNothingIsStored) {
    const DeclaranteBorrado c = GetParam();
    const int32_t guardado = c.nuevo ? 0 : store(kZubialde);
    QWidget* frm = c.nuevo ? nuevo() : abrir(guardado);
    ASSERT_NE(frm, nullptr);
    if (c.nuevo) rellenarNuevo(frm);
    registertest::teclear(control(frm, "txtDomicilio"), "plaza 2");
    const std::string antes = querySingle(mdbmod, "SELECT GROUP_CONCAT(T02_CSES || T02_CIM || T02_DOMICI)"
                                                  " FROM T02_ESTABLECIMIENTOS");
    runSql(mdbmod, "DELETE FROM T01_DECLARANTES WHERE T01_CSDE = " + std::to_string(csde));

    aceptarRechazado(frm, QStringLiteral("Otra copia del programa ha borrado el registro: no se ha guardado nada. "
                                         "Cierre esta ventana"));
    EXPECT_EQ(querySingle(mdbmod, "SELECT GROUP_CONCAT(T02_CSES || T02_CIM || T02_DOMICI) FROM T02_ESTABLECIMIENTOS"),
              antes);
}

INSTANTIATE_TEST_SUITE_P(Casos, SinDeclarante,
                         testing::Values(DeclaranteBorrado{"new", true}, DeclaranteBorrado{"stored", false}),
                         [](const auto& info) { return std::string(info.param.que); });

// Another copy of the program stores an establishment of another declarant with the CIM typed in
// a new record, or typed over a stored record's code, before Accept, or after Accept asked for it:
// either way the validation-error list shows the repeated CIM, nothing is stored and the editor
// keeps what was typed.
struct CIMAjeno {
    const char* que;
    bool nuevo;
    bool entretanto;
};

void PrintTo(const CIMAjeno& c, std::ostream* out) { *out << c.que; }

class CIMDeOtraCopia : public Establecimientos, public testing::WithParamInterface<CIMAjeno> {};

TEST_P(CIMDeOtraCopia, IsShownRepeatedAndNothingIsStored) {
    const CIMAjeno c = GetParam();
    const int32_t guardado = c.nuevo ? 0 : store(kZubialde);
    const int32_t otro = std::stoi(querySingle(mdbmod, "SELECT MAX(T01_CSDE) FROM T01_DECLARANTES"));
    const auto otraCopia = [&] { store(kUrbeltz, otro); };
    if (c.entretanto) {
        shelltest::Interceptor::instalar([&](std::string_view member) {
            if (member == "GuardaEstablecimiento") otraCopia();
        });
    } else {
        otraCopia();
    }
    const QPointer<QWidget> frm = c.nuevo ? nuevo() : abrir(guardado);
    ASSERT_NE(frm, nullptr);
    if (c.nuevo)
        rellenarNuevo(frm);
    else
        registertest::teclear(control(frm, "txtCIM"), "20es123y");
    registertest::teclear(control(frm, "txtDomicilio"), "plaza 2");
    shelltest::Errores mostrados;
    ModalAnswer errores(ModalAnswer::named("frmKRListaErrores"), [&](QWidget* list) {
        mostrados = shelltest::readErrors(list);
        list->close();
    });
    click(frm, "cmdAceptar");
    EXPECT_EQ(errores.times(), 1);
    EXPECT_EQ(mostrados, (shelltest::Errores{{2, 14}}));
    EXPECT_EQ(querySingle(mdbmod, "SELECT GROUP_CONCAT(T02_CSDE || ' ' || T02_CIM || ' ' || T02_DOMICI, ', ')"
                                  " FROM (SELECT * FROM T02_ESTABLECIMIENTOS ORDER BY T02_CSES)"),
              (c.nuevo ? "" : std::to_string(csde) + " 48VM999L KALE NAGUSIA 1, ") + std::to_string(otro) +
                  " 20ES123Y PLAZA 2");
    QApplication::processEvents();
    ASSERT_FALSE(frm.isNull()) << "the editor stays open";
    EXPECT_TRUE(frm->isVisible());
    EXPECT_EQ(control(frm, "txtCIM")->text(), "20ES123Y");
    EXPECT_EQ(control(frm, "txtDomicilio")->text(), "PLAZA 2");
    EXPECT_TRUE(est.Modificado);
}

INSTANTIATE_TEST_SUITE_P(Casos, CIMDeOtraCopia,
                         testing::Values(CIMAjeno{"before", true, false}, CIMAjeno{"meanwhile", true, true},
                                         CIMAjeno{"edit_before", false, false},
                                         CIMAjeno{"edit_meanwhile", false, true}),
                         [](const auto& info) { return std::string(info.param.que); });

// ---- texts -------------------------------------------------------------------------------------

struct Caption {
    const char* control;  // nullptr: the window's caption
    QString castellano, euskera;
};

TEST_F(Establecimientos, TheCaptionsInBothLanguagesAreExact) {
    const Caption listCaptions[] = {
        {nullptr, "Mantenimiento de establecimientos", "Establezimenduen mantentzea"},
        {"lblDatosDte", "Datos Declarante", "Aitortzailearen datuak"},
        {"lblNIF", "NIF:", "IFK:"},
        {"lblDeclarante", "Nombre:", "Izena:"},
        {"lblDNI", "12345678Z", "12345678Z"},
        {"lblDec", "GASOLINERA URBELTZ", "GASOLINERA URBELTZ"},
        {"lblCIM", "CIM", "CIM"},
        {"lblDomicilio", "Domicilio", "Helbidea"},
        {"lblProvincia", "Provincia", "Probintzia"},
        {"lblMunicipio", "Municipio", "Udalerria"},
        {"cmdCerrarLista", "Salir", "Irten"},
        {"cmdNuevo", "      &Nuevo Estable.", "&Berria"},
        {"cmdDatos", "      &Datos Estable. ", "&Datak"},
        {"cmdEliminar", "      &Eliminar Estable.", "&Deuseztatu "},
    };
    const Caption editorCaptions[] = {
        {nullptr, "Datos del establecimiento", "Establezimenduaren datuak"},
        {"lblDatosDte", "Datos Declarante", "Aitortzailearen datuak"},
        {"lblNIF", "NIF:", "IFK:"},
        {"lblDte", "Nombre:", "Izena:"},
        {"lblNIFDte", "12345678Z", "12345678Z"},
        {"lblNomDte", "GASOLINERA URBELTZ", "GASOLINERA URBELTZ"},
        {"lblCIM", "CIM", "CIM"},
        {"lblDomicilio", "Domicilio", "Helbidea"},
        {"lblProvin", "Provincia", "Probintzia"},
        {"lblNombreProvincia", "Nombre de la provincia", "Probintziaren izena"},
        {"lblMuni", "Municipio", "Udalerria"},
        {"lblMunici", "Nombre del municipio", "Udalerriaren izena"},
        {"cmdAceptar", "&Aceptar", "&Ados"},
        {"cmdCancelar", "&Cancelar", "&Utzi"},
    };
    auto check = [](QWidget* frm, const Caption& c, bool euskera) {
        const QString expected = euskera ? c.euskera : c.castellano;
        const QString actual = c.control ? shelltest::textOf(frm, c.control) : frm->windowTitle();
        EXPECT_EQ(actual, expected) << (c.control ? c.control : "window") << (euskera ? " eu" : " es");
    };
    for (const bool euskera : {false, true}) {
        GeneralKR::intIdioma = euskera ? 1000 : 0;
        QWidget* list = lista();
        ASSERT_NE(list, nullptr);
        for (const Caption& c : listCaptions) check(list, c, euskera);
        QWidget* frm = nuevo();
        ASSERT_NE(frm, nullptr);
        for (const Caption& c : editorCaptions) check(frm, c, euskera);
        click(frm, "cmdCancelar");
        list = ventana("frmKRListaEstablecimientos");
        ASSERT_NE(list, nullptr);
        click(list, "cmdCerrarLista");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("frmKRListaEstablecimientos"); }));
    }
}

// Twenty establishments, more than the list shows at once: whatever keys move through the list,
// and after a Tab detour through its commands, the one highlighted row is the current row, and
// Data, or Enter, opens that establishment.
TEST_F(Establecimientos, TheKeysOfTheListHighlightTheRowThatDataAndEnterOpen) {
    for (int n = 1; n <= 20; ++n)
        store({QStringLiteral("E%1").arg(n, 7, 10, QLatin1Char('0')).toStdString(), "PLAZA 2", 20, 3, "URBELTZ"});
    for (const bool conIntro : {false, true}) {
        est.SelCSES = 0;
        QWidget* frm = lista();
        ASSERT_NE(frm, nullptr);
        registertest::recorrer(filas(frm), 1,
                               {{Qt::Key_Up, "E0000019"},   {Qt::Key_Up, "E0000018"},   {Qt::Key_Tab, "E0000018"},
                                {Qt::Key_Down, "E0000019"}, {Qt::Key_Home, "E0000001"}, {Qt::Key_Down, "E0000002"},
                                {Qt::Key_End, "E0000020"},  {Qt::Key_Tab, "E0000020"},  {Qt::Key_Home, "E0000001"},
                                {Qt::Key_Down, "E0000002"}, {Qt::Key_Down, "E0000003"}},
                               control<QPushButton>(frm, "cmdEliminar"));
        if (conIntro)
            registertest::tecla(Qt::Key_Return);
        else
            QTest::mouseClick(control<QPushButton>(frm, "cmdDatos"), Qt::LeftButton);
        ASSERT_NE(editor(), nullptr) << conIntro;
        EXPECT_EQ(control(editor(), "txtCIM")->text(), "E0000003") << conIntro;
        click(editor(), "cmdCancelar");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("frmKREstablecimiento"); }));
        ASSERT_NE(ventana("frmKRListaEstablecimientos"), nullptr);
        click(ventana("frmKRListaEstablecimientos"), "cmdCerrarLista");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("frmKRListaEstablecimientos"); }));
    }
}

// Stored establishments without an address, in the home province (municipality shown as "03")
// and in another one: passing with the mouse through each code box that is open (a click in it,
// a click in the retailer code box) looks the codes up and finds them, which changes nothing, so
// OK neither validates (it would refuse the missing address) nor stores.
TEST_F(Establecimientos, AMousePassThroughTheCodeBoxesLeavesAnUntouchedEstablishmentUnmodified) {
    const struct {
        Estab guardado;
        std::vector<std::pair<const char*, const char*>> cajas;
    } casos[] = {{{"20ES123Y", "", 20, 3, "URBELTZ"}, {{"txtProvin", "20"}, {"txtMuni", "03"}}},
                 {{"01CS000R", "", 48, 0, "VILLAPRUEBA"}, {{"txtProvin", "48"}}}};
    std::vector<int32_t> claves;
    for (const auto& caso : casos) claves.push_back(store(caso.guardado));
    for (size_t i = 0; i < std::size(casos); ++i) {
        const auto& caso = casos[i];
        const int32_t cses = claves[i];
        QWidget* frm = abrir(cses);
        ASSERT_NE(frm, nullptr);
        for (const auto& [caja, muestra] : caso.cajas) {
            EXPECT_EQ(control(frm, caja)->text(), muestra);
            registertest::pasarConElRaton(control(frm, caja), control(frm, "txtCIM"));
            EXPECT_EQ(control(frm, caja)->text(), muestra);
            EXPECT_FALSE(est.Modificado) << caso.guardado.cim << " " << caja;
        }
        ModalAnswer errores(ModalAnswer::named("frmKRListaErrores"), [](QWidget* list) { list->close(); });
        click(frm, "cmdAceptar");
        ASSERT_NE(ventana("frmKRListaEstablecimientos"), nullptr);
        EXPECT_EQ(errores.times(), 0) << caso.guardado.cim;
        EXPECT_EQ(stored(cses, "T02_DOMICI || '|' || T02_PROVIN || '|' || T02_CODMUN"),
                  "|" + std::to_string(caso.guardado.provin) + "|" + std::to_string(caso.guardado.codmun));
    }
}

}  // namespace

namespace {

// Another copy of the program changed or deleted the establishment while it was open in the
// editor: Accept says as a notice that nothing was saved, why and how to go on, the editor keeps
// what was typed, and the other copy's work stays as it left it.
struct OtraCopia {
    const char* que;
    const char* sql;  // %1: the establishment's key
    const char* causa;
    const char* queda;  // the stored code and address afterwards
};

void PrintTo(const OtraCopia& c, std::ostream* out) { *out << c.que; }

class EstablecimientoDeOtraCopia : public Establecimientos, public testing::WithParamInterface<OtraCopia> {};

TEST_P(EstablecimientoDeOtraCopia, AcceptSavesNothingAndSaysAnotherCopyChangedTheRecord) {
    const OtraCopia c = GetParam();
    const int32_t guardado = store(kZubialde);
    QWidget* frm = abrir(guardado);
    ASSERT_NE(frm, nullptr);
    registertest::teclear(control(frm, "txtDomicilio"), "plaza 2");
    runSql(mdbmod, QString::fromLatin1(c.sql).arg(guardado).toStdString());

    aceptarRechazado(frm, QString::fromUtf8(c.causa));
    EXPECT_EQ(stored(guardado, "T02_CIM || ' ' || T02_DOMICI"), c.queda);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, EstablecimientoDeOtraCopia,
    testing::Values(OtraCopia{"changed", "UPDATE T02_ESTABLECIMIENTOS SET T02_DOMICI = 'KALE BERRIA 9' WHERE T02_CSES = %1",
                              "Otra copia del programa ha cambiado el registro desde que se abrió esta ventana: no se "
                              "ha guardado nada. Cierre esta ventana y vuelva a abrir el registro para ver lo que ha "
                              "guardado la otra copia",
                              "48VM999L KALE BERRIA 9"},
                    OtraCopia{"deleted", "DELETE FROM T02_ESTABLECIMIENTOS WHERE T02_CSES = %1",
                              "Otra copia del programa ha borrado el registro: no se ha guardado nada. Cierre esta "
                              "ventana",
                              "<no row>"}),
    [](const auto& info) { return std::string(info.param.que); });

// Another copy of the program holds the file past the wait while the editor's Accept or the list's
// Delete writes: a notice says so in the program's language (no error report, no log), nothing is
// written and the window stays as it was; once the other copy lets go, the same command writes,
// once.
struct EscrituraEstablecimiento {
    const char* que;
    bool editor;  // the editor's Accept of a changed address, else the list's Delete
    const char* antes;
    const char* despues;  // the stored code and address
};

void PrintTo(const EscrituraEstablecimiento& c, std::ostream* out) { *out << c.que; }

const EscrituraEstablecimiento kEscrituras[] = {
    {"EditorAccept", true, "48VM999L KALE NAGUSIA 1", "48VM999L PLAZA 2"},
    {"ListDelete", false, "48VM999L KALE NAGUSIA 1", ""},
};

class EstablecimientoConOtraCopiaOcupada
    : public Establecimientos,
      public testing::WithParamInterface<std::tuple<EscrituraEstablecimiento, shelltest::Ocupada>> {};

TEST_P(EstablecimientoConOtraCopiaOcupada, TheCommandSaysToTryAgainAndTheRetryWritesOnce) {
    const auto& [escritura, ocupada] = GetParam();
    const int32_t guardado = store(kZubialde);
    QWidget* frm = escritura.editor ? abrir(guardado) : lista();
    ASSERT_NE(frm, nullptr);
    if (escritura.editor)
        registertest::teclear(control(frm, "txtDomicilio"), "plaza 2");
    else
        selectKey(frm, guardado);
    const auto orden = [&] {
        if (escritura.editor) return click(frm, "cmdAceptar");
        ModalAnswer pregunta(ModalAnswer::named(QStringLiteral("frmKRMsgBox")),
                             [](QWidget* box) { shelltest::click(box, "cmdAceptar"); });
        click(frm, "cmdEliminar");  // a restore refuses already the check before the question
    };
    const std::string filas = "SELECT COALESCE(GROUP_CONCAT(T02_CIM || ' ' || T02_DOMICI), '') FROM T02_ESTABLECIMIENTOS";
    {
        shelltest::OtraCopiaOcupada otra(mdbmod, ocupada.como);
        ASSERT_TRUE(otra.ready());
        GeneralKR::intIdioma = ocupada.idioma;
        EXPECT_EQ(shelltest::avisoSinInforme(orden), QString::fromUtf8(ocupada.aviso));
        otra.soltar();
    }
    EXPECT_EQ(querySingle(mdbmod, filas), escritura.antes);
    if (escritura.editor)
        sigueConLoTecleado(frm);
    else
        EXPECT_EQ(rows(frm).size(), 1);
    orden();
    EXPECT_EQ(querySingle(mdbmod, filas), escritura.despues);
}

INSTANTIATE_TEST_SUITE_P(Casos, EstablecimientoConOtraCopiaOcupada,
                         testing::Combine(testing::ValuesIn(kEscrituras), testing::ValuesIn(shelltest::kOcupadas)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).que) + std::get<1>(info.param).nombre;
                         });

// A stored establishment saved twice from the editor, with no other copy in between: both saves go
// through (the record the editor compares with is the one it saved last).
TEST_F(Establecimientos, AStoredRecordSavedAgainAfterItsOwnSaveGoesThrough) {
    const int32_t guardado = store(kZubialde);
    est.PrepararEdicion(establecimiento::DesdeLista, guardado);
    est.Domicilio = QStringLiteral("PLAZA 2");
    est.GuardaEstablecimiento();
    est.Domicilio = QStringLiteral("PLAZA 3");
    est.GuardaEstablecimiento();
    EXPECT_EQ(stored(guardado, "T02_DOMICI"), "PLAZA 3");
}

}  // namespace
