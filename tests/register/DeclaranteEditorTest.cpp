// The declarant editor, opened by the main window's New command: typing into the record, pick
// lists and code lookups, OK and Cancel, texts in both languages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <cmath>
#include <functional>

#include "dispatch/ComError.h"
#include "common/FormBinder.h"
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "MainWindowTestKit.h"
#include "OtraCopiaOcupada.h"
#include "toolkit/Ventanas.h"
#include "WindowTestKit.h"
#include "records/cKRDeclarante.h"
#include "register/frmKRDeclarante.h"
#include "common/DataServer.h"
#include "common/GeneralKR.h"
#include "common/ListViews.h"
#include "common/PickLists.h"
#include "common/StringTable.h"
#include "shell/cKRActOnline.h"

namespace {

using shelltest::ModalAnswer;

// dec is the program's shared declarant record, which the editor writes into as keys are typed.
// editor is a QPointer, so it becomes null once the window is deleted, and closed() waits for
// that.
class DeclaranteEditor : public mainwindowtest::MainWindowTest {
protected:
    cKRDeclarante& dec = GeneralKR::objDeclarante();
    QPointer<frmKRDeclarante> editor;

    void SetUp() override {
        MainWindowTest::SetUp();
        GeneralKR::objActOnline().ActOnline = 0;  // the language is not asked
        openMain();
        // Every test drives the main window, so setup stops here if it cannot be activated.
        ASSERT_TRUE(shelltest::activate(principal));
        QApplication::processEvents();  // the first activation's handling
    }

    // The New command of the main window; the editor it shows.
    frmKRDeclarante* nuevo() {
        // findChild returns a single match, so each test closes one editor before opening the
        // next, as the loops below do.
        action("mnuNuedec")->trigger();
        editor = principal->findChild<frmKRDeclarante*>(QStringLiteral("frmKRDeclarante"));
        EXPECT_NE(editor, nullptr);
        if (editor) {
            // Either an active window or only a visible one is enough to start typing; qWaitFor
            // gives up after its default timeout.
            EXPECT_TRUE(QTest::qWaitFor([&] { return editor->isActiveWindow() || editor->isVisible(); }));
        }
        return editor;
    }

    template <class W = QLineEdit>
    W* control(const char* name) const {
        // Looks the widget up by object name inside the editor and casts it to W, which is
        // QLineEdit unless stated.
        return registertest::control<W>(editor, name);
    }
    // Uses the QLineEdit default, so name must be a line edit.
    QString text(const char* name) const { return control(name)->text(); }

    // Types into a box, key by key, as the user does.
    void teclear(const char* name, const QString& keys) { registertest::teclear(control(name), keys); }
    // Leaves a code box for `destino`, and lets the lookup run.
    void salir(const char* codigo, const char* destino) {
        registertest::salir(control(codigo), control<QWidget>(destino));
    }
    // Chooses the row of `key` in the open list `name` with Enter.
    void elegirConIntro(const char* name, const QString& key) {
        registertest::elegirConIntro(control<QTreeWidget>(name), key);
    }
    // Types a valid new declarant: NIF 12345678Z, "GASOLINERA URBELTZ", street "NAGUSIA", postal
    // code 20001 and the first municipality of the list.
    void teclearValido() {
        teclear("txtNIF", "12345678z");
        teclear("txtNombre", "gasolinera urbeltz");
        teclear("txtViaPub", "nagusia");
        teclear("txtCPost", "20001");
        control<QToolButton>("picMuni")->click();
        // Row 1 is read from the list and then chosen by its key, so the test does not depend on
        // which municipality sorts first.
        elegirConIntro("lsvMunicipios", ListViews::Key(ListViews::Item(control<QTreeWidget>("lsvMunicipios"), 1)));
    }
    int stored() const {
        // Counts rows straight from the user-data file rather than from dec, so it shows what OK
        // actually stored.
        return std::stoi(testsupport::querySingle(mdbmod, "SELECT COUNT(*) FROM T01_DECLARANTES"));
    }
    // True once the QPointer is null, meaning the editor window was deleted; false if qWaitFor
    // times out first.
    bool closed() { return QTest::qWaitFor([&] { return editor.isNull(); }); }
};

TEST_F(DeclaranteEditor, ANewDeclarantShowsABlankRecordWithTheMenusOff) {
    ASSERT_TRUE(nuevo());
    // The editor is shown inside an MDI sub-window of the main window.
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(editor->parentWidget()), nullptr);
    EXPECT_EQ(dec.Modo, declarante::Nuevo);
    EXPECT_EQ(dec.Procedencia, declarante::DesdeMenu);
    // Boxes without a default start empty, while street type CL and province 20 with its name are
    // preset.
    for (const char* vacia : {"txtNIF", "txtNombre", "txtViaPub", "txtNumero", "txtCPost", "txtTelPre",
                              "txtTelNum", "txtMuni", "txtNombreMunicipio"})
        EXPECT_EQ(text(vacia), QString()) << vacia;
    EXPECT_EQ(text("txtSiglas"), "CL");
    EXPECT_EQ(text("txtNomVia"), "CALLE");
    EXPECT_EQ(text("txtProvin"), "20");
    EXPECT_EQ(text("txtNombreProv"), "ARDEKA");
    // With province 20, the municipality code box and its picker are on and the free name box is
    // off; another province reverses this, as the next test shows.
    EXPECT_TRUE(control("txtMuni")->isEnabled());
    EXPECT_TRUE(control<QToolButton>("picMuni")->isEnabled());
    EXPECT_FALSE(control("txtNombreMunicipio")->isEnabled());
    EXPECT_FALSE(control("txtNomVia")->isEnabled());
    EXPECT_FALSE(control("txtNombreProv")->isEnabled());
    // The code boxes have the TabFocus bit cleared, so Tab skips them.
    for (const char* codigo : {"txtSiglas", "txtProvin", "txtMuni"})
        EXPECT_EQ(control(codigo)->focusPolicy() & Qt::TabFocus, 0) << codigo;
    for (const char* lista : {"lsvSiglas", "lsvProvin", "lsvMunicipios"})
        EXPECT_FALSE(control<QTreeWidget>(lista)->isVisible()) << lista;
    // While the editor is open, both the declarant menu and the New command are unusable.
    EXPECT_FALSE(usable("mnuDeclarante"));
    EXPECT_FALSE(usable("Nueva"));
}

TEST_F(DeclaranteEditor, TypingReachesTheRecordFilteredAndMarksItModified) {
    ASSERT_TRUE(nuevo());
    // A new record starts unmodified, and the keystrokes below must set Modificado.
    EXPECT_FALSE(dec.Modificado);
    struct Case {
        const char* box;
        QString keys;
        QString shown;
        std::function<QString()> field;
    } cases[] = {
        {"txtNIF", "12345678z", "12345678Z", [&] { return dec.NIF; }},
        {"txtNombre", "iñaki @garcía", "IÑAKI GARCA", [&] { return dec.Nombre; }},
        {"txtViaPub", "kale nagusia", "KALE NAGUSIA", [&] { return dec.Domicilio; }},
        {"txtNumero", "12a3", "123", [&] { return QString::number(dec.Numero); }},
        {"txtLetra", "b", "B", [&] { return dec.Letra; }},
        {"txtEscalera", "2", "2", [&] { return dec.Escal; }},
        {"txtPiso", "3º", "3º", [&] { return dec.Piso; }},
        {"txtMano", "izq", "IZQ", [&] { return dec.Mano; }},
        {"txtCPost", "20001", "20001", [&] { return QString::number(dec.CPost); }},
        {"txtTelPre", "999", "999", [&] { return QString::number(dec.Telepre); }},
        {"txtTelNum", "12-34-56", "123456", [&] { return QString::number(dec.TelNum); }},
    };
    // The key filters fold letters to upper case and drop what a box does not take. For example,
    // "iñaki @garcía" keeps Ñ but loses '@' and 'í', giving "IÑAKI GARCA", and "12-34-56" in a
    // numeric box becomes 123456.
    for (const Case& c : cases) {
        teclear(c.box, c.keys);
        EXPECT_EQ(text(c.box), c.shown) << c.box;
        // The field already equals the shown text after typing, so the record is updated key by
        // key, not on OK.
        EXPECT_EQ(c.field(), c.shown) << c.box;
    }
    EXPECT_TRUE(dec.Modificado);
    EXPECT_TRUE(control<QPushButton>("cmdAceptar")->isEnabled());
}

TEST_F(DeclaranteEditor, PickingAProvinceFillsCodeAndNameAndSwitchesTheMunicipalityBoxes) {
    ASSERT_TRUE(nuevo());
    control<QToolButton>("picProvin")->click();
    auto* lista = control<QTreeWidget>("lsvProvin");
    EXPECT_TRUE(lista->isVisible());
    EXPECT_EQ(ListViews::Key(lista->currentItem()), "c20");  // the row of the code in the box
    // Choosing 48 fills the code and the name and moves focus to the postal code. Because 48 is
    // not 20, it also turns off the municipality code box and picker and turns on the free name
    // box.
    elegirConIntro("lsvProvin", "c48");
    EXPECT_FALSE(lista->isVisible());
    EXPECT_EQ(text("txtProvin"), "48");
    EXPECT_EQ(text("txtNombreProv"), "VIZCAYA");
    EXPECT_EQ(dec.Provin, 48);
    EXPECT_TRUE(dec.Modificado);
    EXPECT_TRUE(control("txtCPost")->hasFocus());
    EXPECT_FALSE(control("txtMuni")->isEnabled());
    EXPECT_FALSE(control<QToolButton>("picMuni")->isEnabled());
    EXPECT_TRUE(control("txtNombreMunicipio")->isEnabled());

    // Enter on the button opens the list; 20 again switches the code box back on.
    control<QToolButton>("picProvin")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(control<QToolButton>("picProvin"), Qt::Key_Return);
    elegirConIntro("lsvProvin", "c20");
    EXPECT_EQ(text("txtProvin"), "20");
    EXPECT_TRUE(control("txtMuni")->isEnabled());
    EXPECT_TRUE(control<QToolButton>("picMuni")->isEnabled());
    EXPECT_FALSE(control("txtNombreMunicipio")->isEnabled());

    // A municipality fills its code and name and moves on to the telephone: the second row of
    // the list in alphabetical order (Amezgorri, Añibarren, Aranzelai, ...) is Añibarren, 47.
    control<QToolButton>("picMuni")->click();
    auto* municipios = control<QTreeWidget>("lsvMunicipios");
    EXPECT_EQ(ListViews::Key(ListViews::Item(municipios, 2)), "c47");
    elegirConIntro("lsvMunicipios", "c47");
    EXPECT_EQ(text("txtMuni"), "47");
    EXPECT_EQ(text("txtNombreMunicipio"), "AÑIBARREN");
    EXPECT_EQ(dec.CMuni, 47);
    EXPECT_EQ(dec.Munici, "AÑIBARREN");
    // Once a municipality is chosen, focus skips straight to the telephone prefix.
    EXPECT_TRUE(control("txtTelPre")->hasFocus());
}

TEST_F(DeclaranteEditor, PickingTheCurrentRowOrEscChangesNothing) {
    ASSERT_TRUE(nuevo());
    control<QToolButton>("picProvin")->click();
    // Choosing the row that is already current (20) leaves the record unmodified.
    elegirConIntro("lsvProvin", "c20");
    EXPECT_FALSE(dec.Modificado);
    control<QToolButton>("picSiglas")->click();
    auto* siglas = control<QTreeWidget>("lsvSiglas");
    EXPECT_TRUE(siglas->isVisible());
    EXPECT_EQ(ListViews::Key(siglas->currentItem()), "CL");
    // Moves the selection to a row other than the current one, so Escape is tested against a real
    // change of selection.
    siglas->setCurrentItem(ListViews::Item(siglas, 1) == siglas->currentItem() ? ListViews::Item(siglas, 2)
                                                                                : ListViews::Item(siglas, 1));
    // Escape closes the list without taking the selected row; focus goes back to the code box and
    // CL stays.
    QTest::keyClick(siglas, Qt::Key_Escape);
    EXPECT_FALSE(siglas->isVisible());
    EXPECT_TRUE(control("txtSiglas")->hasFocus());
    EXPECT_EQ(text("txtSiglas"), "CL");
    EXPECT_FALSE(dec.Modificado);
}

TEST_F(DeclaranteEditor, AStreetTypePickedWithTheMouseFillsCodeAndName) {
    ASSERT_TRUE(nuevo());
    control<QToolButton>("picSiglas")->click();
    auto* siglas = control<QTreeWidget>("lsvSiglas");
    // The first row in alphabetical order: Alameda, AL.
    QTreeWidgetItem* fila = ListViews::Item(siglas, 1);
    ASSERT_EQ(ListViews::Key(fila), "AL");
    siglas->setCurrentItem(fila);
    const QRect celda = siglas->visualItemRect(fila);
    // One click on the centre of the row's cell takes the row just as Enter does, and focus moves
    // on to the number box.
    QTest::mouseClick(siglas->viewport(), Qt::LeftButton, {}, celda.center());
    EXPECT_FALSE(siglas->isVisible());
    EXPECT_EQ(text("txtSiglas"), "AL");
    EXPECT_EQ(text("txtNomVia"), "ALAMEDA");
    EXPECT_EQ(dec.Siglas, "AL");
    EXPECT_TRUE(control("txtNumero")->hasFocus());
}

TEST_F(DeclaranteEditor, LeavingTheProvinceCodeLooksItUp) {
    ASSERT_TRUE(nuevo());
    struct Case {
        QString typed;
        bool listOpens;
        QString boxAfter;
        int16_t provin;  // the record's code afterwards
        QString name;    // the province's name shown when it is found
    } cases[] = {
        {"48", false, "48", 48, "VIZCAYA"},
        {"99", true, "99", 48, ""},
        {"00", true, "", 48, ""},
        {"01", false, "01", 1, "ÁLAVA"},
    };
    auto* lista = control<QTreeWidget>("lsvProvin");
    // A known code fills the name and leaves the list shut. An unknown code (99) or 00 opens the
    // list with focus in it and no name, and 00 also empties the box. For both of those, the
    // record keeps 48 from the case before.
    for (const Case& c : cases) {
        control("txtProvin")->setText(c.typed);
        salir("txtProvin", "txtCPost");
        // The list opens only after the focus change is handled, so the check polls instead of
        // reading at once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return lista->isVisible() == c.listOpens; })) << c.typed.toStdString();
        if (c.listOpens) {
            EXPECT_TRUE(lista->hasFocus());
            EXPECT_EQ(text("txtNombreProv"), QString()) << c.typed.toStdString();
            // Escape closes the list before the next case starts.
            QTest::keyClick(lista, Qt::Key_Escape);
        } else {
            EXPECT_EQ(text("txtNombreProv"), c.name) << c.typed.toStdString();
        }
        EXPECT_EQ(text("txtProvin"), c.boxAfter) << c.typed.toStdString();
        dec.Provin = c.provin;  // the binder sees no key here; keep the case independent
    }
}

TEST_F(DeclaranteEditor, LeavingAStreetTypeOrMunicipalityCodeNotInItsListOpensTheList) {
    ASSERT_TRUE(nuevo());
    struct Case {
        const char* box;
        QString typed;
        const char* list;
        const char* name;
    } cases[] = {
        {"txtSiglas", "ZZ", "lsvSiglas", "txtNomVia"},
        {"txtMuni", "99", "lsvMunicipios", "txtNombreMunicipio"},
    };
    for (const Case& c : cases) {
        control(c.box)->setText(c.typed);
        // Leaving for txtNIF runs the lookup; neither ZZ nor 99 is in its list, so each list opens
        // and the name box stays empty.
        salir(c.box, "txtNIF");
        auto* lista = control<QTreeWidget>(c.list);
        EXPECT_TRUE(QTest::qWaitFor([&] { return lista->isVisible(); })) << c.box;
        EXPECT_EQ(text(c.name), QString()) << c.box;
        QTest::keyClick(lista, Qt::Key_Escape);
    }
}

TEST_F(DeclaranteEditor, OkStoresAValidNewDeclarantAndTheMenuOffersIt) {
    ASSERT_TRUE(nuevo());
    teclearValido();
    control<QPushButton>("cmdAceptar")->click();
    ASSERT_TRUE(closed());
    // Exactly one row exists, so MAX(T01_CSDE) is the key of the declarant just stored.
    ASSERT_EQ(stored(), 1);
    const int csde = std::stoi(testsupport::querySingle(mdbmod, "SELECT MAX(T01_CSDE) FROM T01_DECLARANTES"));
    EXPECT_EQ(dec.CSDE, csde);
    EXPECT_EQ(testsupport::querySingle(mdbmod, "SELECT T01_NOMBRE FROM T01_DECLARANTES"), "GASOLINERA URBELTZ");
    EXPECT_FALSE(dec.Modificado);
    EXPECT_TRUE(usable("mnuDeclarante"));
    // recent() lists entries as "NIF - name|key", and the declarant just stored is the only one.
    EXPECT_EQ(recent(), QStringList{QStringLiteral("12345678Z - GASOLINERA URBELTZ|%1").arg(csde)});
}

// A code typed and OK run at once (a quick click, its access key, Enter): OK looks the code up
// before it validates and stores, so the municipality code goes with its own name and a typed
// province switches the municipality boxes first.
TEST_F(DeclaranteEditor, OkRunAtOnceLooksTheTypedCodeUpFirst) {
    using registertest::Via;
    const QString uno = QStringLiteral("ARDEKA");  // municipality 1
    const struct Case {
        const char* box;
        const char* typed;
        const char* postal;
        Via via;
        QString stored;  // province, municipality code and name
    } cases[] = {
        {"txtMuni", "01", "20001", Via::Raton, "20|1|" + uno},
        {"txtMuni", "01", "20001", Via::Acceso, "20|1|" + uno},
        {"txtMuni", "01", "20001", Via::Intro, "20|1|" + uno},
        {"txtProvin", "48", "48001", Via::Raton, "48|0|" + uno},
        {"txtProvin", "48", "48001", Via::Acceso, "48|0|" + uno},
        {"txtProvin", "48", "48001", Via::Intro, "48|0|" + uno},
    };
    // In the txtMuni cases the province stays 20 and the typed 01 is stored as municipality 1 with
    // its name. In the txtProvin cases municipality 1 is chosen under 20 first; typing 48 then
    // stores municipality code 0, while the name stays.
    for (const Case& c : cases) {
        const std::string caso = std::string(c.box) + " " + registertest::nombreDe(c.via);
        // Each case starts with an empty table, so the single-row query below reads this case's
        // row.
        testsupport::runSql(mdbmod, "DELETE FROM T01_DECLARANTES");
        ASSERT_TRUE(nuevo()) << caso;
        teclear("txtNIF", "12345678z");
        teclear("txtNombre", "gasolinera");
        teclear("txtViaPub", "nagusia");
        teclear("txtCPost", c.postal);
        // Only the province cases choose a municipality while the province is still 20, so
        // switching the province has a chosen municipality to act on.
        if (QString::fromLatin1(c.box) == "txtProvin") {
            control<QToolButton>("picMuni")->click();
            elegirConIntro("lsvMunicipios", "c1");
        }
        // Any validation-error list that shows is closed and counted, and none may appear.
        ModalAnswer errores(ModalAnswer::named("frmKRListaErrores"), [](QWidget* list) { list->close(); });
        teclear(c.box, c.typed);
        // OK is fired straight after typing, by mouse, access key or Enter as c.via says, without
        // leaving the code box first.
        registertest::ordenAlInstante(control<QPushButton>("cmdAceptar"), c.via);
        ASSERT_TRUE(closed()) << caso;
        EXPECT_EQ(errores.times(), 0) << caso;
        // Joins province, municipality code and name with '|', for example "20|1|ARDEKA".
        EXPECT_EQ(QString::fromStdString(testsupport::querySingle(
                      mdbmod, "SELECT T01_CODPRO || '|' || T01_CODMUN || '|' || T01_NOMMUN FROM T01_DECLARANTES")),
                  c.stored)
            << caso;
    }
}

TEST_F(DeclaranteEditor, OkWithoutAnyKeyClosesWithoutValidatingOrStoring) {
    ASSERT_TRUE(nuevo());
    ModalAnswer unexpected(ModalAnswer::named("frmKRListaErrores"), [](QWidget* list) { list->close(); });
    // The untouched record is closed through picAceptar: no validation list appears, no row is
    // stored and the menu comes back.
    control<QToolButton>("picAceptar")->click();
    ASSERT_TRUE(closed());
    EXPECT_EQ(unexpected.times(), 0);
    EXPECT_EQ(stored(), 0);
    EXPECT_TRUE(usable("mnuDeclarante"));
}

TEST_F(DeclaranteEditor, OkOnAnInvalidDeclarantShowsTheErrorsAndKeepsTheWindow) {
    ASSERT_TRUE(nuevo());
    teclear("txtNombre", "solo nombre");
    ModalAnswer answer(ModalAnswer::named("frmKRListaErrores"), [](QWidget* list) { list->close(); });
    control<QPushButton>("cmdAceptar")->click();
    // Only the name is typed, so validation fails and the error list shows once before the answer
    // closes it.
    EXPECT_EQ(answer.times(), 1);
    // Lets the window handle the list closing before checking that the editor is still open.
    QApplication::processEvents();
    ASSERT_FALSE(editor.isNull());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(text("txtNombre"), "SOLO NOMBRE");
    EXPECT_TRUE(dec.Modificado);
    EXPECT_EQ(stored(), 0);
    EXPECT_FALSE(usable("mnuDeclarante"));
}

// Another copy of the program stores a declarant with the typed NIF before OK, or after OK asked
// for it: either way the validation-error list shows the repeated NIF, nothing is stored and the
// editor keeps what was typed.
TEST_F(DeclaranteEditor, ANifAnotherCopyStoresBeforeOrMeanwhileIsShownRepeatedAndNothingIsStored) {
    // Inserts a declarant with the same NIF straight into the file, as another copy of the program
    // would.
    const auto otraCopia = [&] {
        testsupport::runSql(mdbmod, "INSERT INTO T01_DECLARANTES (T01_NIF, T01_NOMBRE) VALUES ('12345678Z', 'OTRA COPIA')");
    };
    for (const bool entretanto : {false, true}) {
        testsupport::runSql(mdbmod, "DELETE FROM T01_DECLARANTES");
        if (entretanto) {
            // The callback gets each member name, and the insert runs only when it is
            // GuardarDeclarante, so the duplicate appears after OK has started.
            shelltest::Interceptor::instalar([&](std::string_view member) {
                if (member == "GuardarDeclarante") otraCopia();
            });
        } else {
            otraCopia();
        }
        ASSERT_TRUE(nuevo()) << entretanto;
        teclearValido();
        shelltest::Errores mostrados;
        ModalAnswer errores(ModalAnswer::named("frmKRListaErrores"), [&](QWidget* list) {
            mostrados = shelltest::readErrors(list);
            list->close();
        });
        control<QPushButton>("cmdAceptar")->click();
        EXPECT_EQ(errores.times(), 1) << entretanto;
        EXPECT_EQ(mostrados, (shelltest::Errores{{6, 3}})) << entretanto;
        // GROUP_CONCAT shows every row, so any row stored by the editor would appear next to the
        // other copy's.
        EXPECT_EQ(testsupport::querySingle(mdbmod, "SELECT GROUP_CONCAT(T01_NIF || ' ' || T01_NOMBRE) FROM T01_DECLARANTES"),
                  "12345678Z OTRA COPIA")
            << entretanto;
        QApplication::processEvents();
        ASSERT_FALSE(editor.isNull());
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(text("txtNombre"), "GASOLINERA URBELTZ");
        EXPECT_TRUE(dec.Modificado);
        // The record was given no key, so CSDE stays 0.
        EXPECT_EQ(dec.CSDE, 0);
        control<QPushButton>("cmdCancelar")->click();
        ASSERT_TRUE(closed());
        GeneralKR::setCreadorServidor({});
    }
}

TEST_F(DeclaranteEditor, CancelDiscardsTheTypedValues) {
    ASSERT_TRUE(nuevo());
    teclear("txtNIF", "12345678Z");
    teclear("txtNombre", "descartado");
    QTest::mouseClick(control<QPushButton>("cmdCancelar"), Qt::LeftButton);
    ASSERT_TRUE(closed());
    EXPECT_EQ(stored(), 0);
    EXPECT_EQ(dec.Nombre, QString());
    EXPECT_EQ(dec.NIF, QString());
    // The record is back to its defaults: empty name and NIF, street type CL, not modified.
    EXPECT_EQ(dec.Siglas, "CL");
    EXPECT_FALSE(dec.Modificado);
    EXPECT_TRUE(usable("mnuDeclarante"));
}

// Escape acts as the Cancel button from any control of the window (a pick list keeps its own
// Escape, which only closes the list).
TEST_F(DeclaranteEditor, EscapeCancelsFromAnyControl) {
    // Escape is tried from a text box, a code box, a picker button and the OK button. Each round
    // opens a fresh editor, since the one before was closed.
    for (const char* desde : {"txtNombre", "txtProvin", "picSiglas", "cmdAceptar"}) {
        ASSERT_TRUE(nuevo()) << desde;
        teclear("txtNIF", "12345678Z");
        teclear("txtNombre", "descartado");
        QWidget* foco = control<QWidget>(desde);
        foco->setFocus(Qt::TabFocusReason);
        // Waits for focus to arrive, so the Escape goes to the chosen control.
        ASSERT_TRUE(QTest::qWaitFor([&] { return foco->hasFocus(); })) << desde;
        QTest::keyClick(foco, Qt::Key_Escape);
        ASSERT_TRUE(closed()) << desde;
        EXPECT_EQ(stored(), 0) << desde;
        EXPECT_EQ(dec.Nombre, QString()) << desde;
        EXPECT_FALSE(dec.Modificado) << desde;
        EXPECT_TRUE(usable("mnuDeclarante")) << desde;
    }
}

// Counts how often a widget is shown.
struct Apariciones : QObject {
    int veces = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        // Counts Show events and returns false, so the widget still handles them.
        if (event->type() == QEvent::Show) ++veces;
        return false;
    }
};

TEST_F(DeclaranteEditor, GoingToCancelFromACodeBoxOpensNoList) {
    ASSERT_TRUE(nuevo());
    Apariciones lista;
    // Counts every time the province list is shown during the test.
    control<QTreeWidget>("lsvProvin")->installEventFilter(&lista);
    control("txtProvin")->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return control("txtProvin")->hasFocus(); }));
    // 99 is not a province, so leaving the box would normally open the list.
    control("txtProvin")->setText("99");
    // The click takes focus away from the code box, and the list must stay shut because the window
    // is closing.
    QTest::mouseClick(control<QPushButton>("cmdCancelar"), Qt::LeftButton);
    ASSERT_TRUE(closed());
    QApplication::processEvents();
    EXPECT_EQ(lista.veces, 0);
    // The record keeps province 20.
    EXPECT_EQ(dec.Provin, 20);
}

TEST_F(DeclaranteEditor, TheCaptionsFollowTheLanguage) {
    // The window's title and captions in Spanish and Basque ("Letra" is the same in both).
    const struct {
        const char* name;
        const char* es;
        const char* eu;
    } captions[] = {
        {"lblDatosDte", "Datos Declarante", "Aitortzailearen datuak"},
        {"lblNIF", "NIF:", "IFK:"},
        {"lblNombre", "Nombre:", "Izena:"},
        {"lblSiglas", "Vía", "Kalea"},
        {"lblViaPub", "Nombre de la vía pública", "Kalearen izena"},
        {"lblNumero", "Nº", "Zk"},
        {"lblEscalera", "Esc.", "Eskailera"},
        {"lblPiso", "Piso", "Oina"},
        {"lblMano", "Mano", "Aldea"},
        {"lblCPost", "Código Postal", "Posta kodea"},
        {"lblProvin", "Provincia", "Probintzia"},
        {"lblNombreProvincia", "Nombre de la provincia", "Probintziaren izena"},
        {"lblMuni", "Municipio", "Udalerria"},
        {"lblMunici", "Nombre del municipio", "Udalerriaren izena"},
        {"lblTelNum", "Teléfono", "Telefonoa"},
        {"lblLetra", "Letra", "Letra"},
        {"cmdAceptar", "&Aceptar", "&Ados"},
        {"cmdCancelar", "&Cancelar", "&Utzi"},
    };
    // 0 selects Spanish and 1000 Basque, and each language opens its own editor so the captions
    // are read in that language.
    for (int16_t idioma : {int16_t(0), int16_t(1000)}) {
        const bool euskera = idioma == 1000;
        GeneralKR::intIdioma = idioma;
        ASSERT_TRUE(nuevo());
        EXPECT_EQ(editor->windowTitle(), euskera ? "Aitortzailearen datuak" : "Datos Declarante");
        for (const auto& c : captions) {
            const QWidget* caption = control<QWidget>(c.name);
            // Each caption is read as a label's text if it is a QLabel, otherwise as a push
            // button's text including its & access-key mark.
            const QString shown = qobject_cast<const QLabel*>(caption)
                                      ? qobject_cast<const QLabel*>(caption)->text()
                                      : qobject_cast<const QPushButton*>(caption)->text();
            EXPECT_EQ(shown, QString::fromUtf8(euskera ? c.eu : c.es)) << c.name << " " << idioma;
        }
        control<QPushButton>("cmdCancelar")->click();
        ASSERT_TRUE(closed());
    }
    // intIdioma is shared program state, so it is set back to Spanish for the tests that follow.
    GeneralKR::intIdioma = 0;
}

}  // namespace

// ---- pasted text, errors in handlers, readable boxes, lists inside the window ----------------

TEST_F(DeclaranteEditor, PastedTextPassesTheKeyFiltersAndReachesTheRecord) {
    ASSERT_TRUE(nuevo());
    struct Case {
        const char* box;
        QString pasted, kept;
        std::function<QString()> field;
    } cases[] = {
        {"txtNumero", "12a3", "123", [&] { return QString::number(dec.Numero); }},
        {"txtTelNum", "9 8-7\n6", "9876", [&] { return QString::number(dec.TelNum); }},
        {"txtNombre", "añb#c@ d", "AÑBC D", [&] { return dec.Nombre; }},
        {"txtNumero", "x\t-", "", [&] { return QString::number(dec.Numero); }},
    };
    for (const Case& c : cases) {
        QLineEdit* box = control(c.box);
        // The clipboard holds the raw text, and each box must drop what typing would drop; for
        // example "9 8-7\n6" keeps only its digits, 9876.
        QApplication::clipboard()->setText(c.pasted);
        // Ctrl+V, typed; then the context menu's Paste, which comes without a key.
        box->setFocus();
        box->clear();
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->text(), c.kept) << c.box;
        box->clear();
        // QLineEdit::paste inserts without a key event, so this checks the filter outside key
        // handling as well.
        box->paste();
        EXPECT_EQ(box->text(), c.kept) << c.box;
        // A numeric box left empty reads as 0 in the record, as the last case shows.
        EXPECT_EQ(c.field(), c.kept.isEmpty() ? "0" : c.kept) << c.box;
    }
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(dec.Modificado);
}

TEST_F(DeclaranteEditor, AnErrorInAHandlerIsReportedWithItsContextAndTheWindowStays) {
    ASSERT_TRUE(nuevo());
    // The next store into the province or the number fails once, as a failing call would.
    // After that failure the fields are stored as the record binds them.
    int fallos = 0;
    // Throws while fallos is positive and decrements it on every call, so setting fallos to 1
    // makes exactly the next bound store fail. Trace: 1 > 0 throws and leaves 0, then 0 > 0
    // passes.
    const auto falla = [&fallos] {
        if (fallos-- > 0) throw dispatch::ComError(3014, "svrKIRU", "sin fichero");
    };
    // The editor's own bindings come back when the test ends.
    const GeneralKR::EnlacesGuardados enlacesDelPrograma(GeneralKR::Pantalla::Declarante);
    // The PROVIN binding reads dec.Provin; its setter first calls falla, which may throw, and only
    // then stores the value. NUMERO below works the same way.
    GeneralKR::EnlazarCampo(GeneralKR::Pantalla::Declarante, "PROVIN",
                            {[&] { return dispatch::Variant(dec.Provin); },
                             [&, falla](const dispatch::Variant& v) {
                                 falla();
                                 dec.Provin = v.toInteger();
                             },
                             true});
    GeneralKR::EnlazarCampo(GeneralKR::Pantalla::Declarante, "NUMERO",
                            {[&] { return dispatch::Variant(dec.Numero); },
                             [&, falla](const dispatch::Variant& v) {
                                 falla();
                                 dec.Numero = v.toLong();
                             },
                             true});
    // Each case pairs the handler name the report must give with an action that stores into a
    // rebound field: typing a number, picking province 48, or leaving the province box with 01.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"frmKRDeclarante.Form_KeyUp", [&] { teclear("txtNumero", "5"); }},
        {"frmKRDeclarante.txtProvin_KeyPress",
         [&] {
             control<QToolButton>("picProvin")->click();
             elegirConIntro("lsvProvin", "c48");
         }},
        {"frmKRDeclarante.txtProvin_LostFocus",
         [&] {
             control("txtProvin")->setText("01");
             salir("txtProvin", "txtCPost");
         }},
    };
    for (const auto& [evento, action] : cases) {
        ASSERT_TRUE(shelltest::activate(principal));  // back from the error window
        // Arms exactly one failure for this case.
        fallos = 1;
        const shelltest::Reported reported = shelltest::reportOf(action);
        EXPECT_EQ(reported.formulario, "frmKRDeclarante");
        EXPECT_EQ(reported.evento, evento);
        EXPECT_TRUE(reported.descripcion.contains("sin fichero")) << reported.descripcion.toStdString();
        EXPECT_TRUE(editor->isVisible()) << evento;
    }
}

// WCAG's contrast ratio of two colours.
double contraste(const QColor& a, const QColor& b) {
    // Follows WCAG relative luminance: each sRGB channel is linearised, straight below 0.03928 and
    // by the 2.4 power curve above, then weighted 0.2126, 0.7152 and 0.0722.
    auto luminancia = [](const QColor& c) {
        auto canal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
    };
    const double la = luminancia(a), lb = luminancia(b);
    // Lighter over darker, each plus 0.05: black on white gives 1.05 / 0.05 = 21, and two equal
    // colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(DeclaranteEditor, DisabledBoxesKeepTheirTextReadable) {
    ASSERT_TRUE(nuevo());
    for (const char* name : {"txtNomVia", "txtNombreProv", "txtNombreMunicipio"}) {
        QLineEdit* box = control(name);
        ASSERT_FALSE(box->isEnabled()) << name;
        const QPalette& p = box->palette();
        // Disabled boxes must show the base colour FFFFC0, and their disabled text must reach at
        // least 4.5:1 against it, the WCAG AA level for normal text.
        EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Base), QColor(0xFF, 0xFF, 0xC0)) << name;
        EXPECT_GE(contraste(p.color(QPalette::Disabled, QPalette::Text), p.color(QPalette::Disabled, QPalette::Base)),
                  4.5)
            << name;
    }
}

TEST_F(DeclaranteEditor, APickListOpenedOnAnyPathLiesInsideTheWindow) {
    ASSERT_TRUE(nuevo());
    auto* lista = control<QTreeWidget>("lsvProvin");
    // The same containment test is applied to the list opened by the lookup and to the list opened
    // by the button.
    auto dentro = [&] { return editor->rect().contains(lista->geometry()); };
    control("txtProvin")->setText("99");  // unknown: leaving the box opens the list
    salir("txtProvin", "txtCPost");
    ASSERT_TRUE(QTest::qWaitFor([&] { return lista->isVisible(); }));
    EXPECT_TRUE(dentro()) << "lookup";
    // Escape closes the lookup's list before the button opens it again.
    QTest::keyClick(lista, Qt::Key_Escape);
    control<QToolButton>("picProvin")->click();
    ASSERT_TRUE(lista->isVisible());
    EXPECT_TRUE(dentro()) << "button";
}

TEST_F(DeclaranteEditor, AfterAPickNoOtherBoxKeepsAHighlightedText) {
    ASSERT_TRUE(nuevo());
    teclear("txtNIF", "12345678Z");
    control<QToolButton>("picProvin")->click();
    elegirConIntro("lsvProvin", "c48");
    // Lets the focus and selection changes queued by the pick run before anything is checked.
    QTest::qWait(0);
    QApplication::processEvents();
    EXPECT_TRUE(control("txtCPost")->hasFocus());
    // Every line edit except the focused one must have no selection, so a pick leaves no
    // highlighted text behind.
    for (QLineEdit* box : editor->findChildren<QLineEdit*>())
        if (!box->hasFocus()) {
            EXPECT_FALSE(box->hasSelectedText()) << box->objectName().toStdString();
        }
}

namespace {

// A stored declarant open in the editor, reached as from the declarations list.
class DeclaranteGuardado : public DeclaranteEditor {
protected:
    int32_t csde = 0;

    // Stores declarant 7 directly, then prepares dec as an existing record opened from the
    // declarations list and shows the editor through MostrarHija rather than the New command.
    void SetUp() override {
        DeclaranteEditor::SetUp();
        // The insert lists no column names, so it follows the table's column order; key 7 matches
        // csde, and the telephone 111111 is what storedRow reads back.
        testsupport::runSql(mdbmod,
                            "INSERT INTO T01_DECLARANTES VALUES (7, '12345678Z', 'GASOLINERA URBELTZ', 'CL', 'NAGUSIA',"
                            " 12, '', '', '', '', 20, 20800, 3, 'URBELTZ', 999, 111111)");
        csde = 7;
        dec.CSDE = csde;
        dec.Procedencia = declarante::DesdeDeclaraciones;
        dec.Modo = declarante::Existente;
        dec.InicializaDatos();
        Ventanas::MostrarHija(new frmKRDeclarante);
        editor = principal->findChild<frmKRDeclarante*>(QStringLiteral("frmKRDeclarante"));
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->isVisible(); }));
    }
    std::string storedRow() const {
        // Reads name and telephone of row 7; once the row is deleted it yields "<no row>", which
        // the delete case expects.
        return testsupport::querySingle(mdbmod, "SELECT T01_NOMBRE || ' ' || T01_TELENUM FROM T01_DECLARANTES"
                                                " WHERE T01_CSDE = 7");
    }
};

// Another copy of the program changed the telephone, or deleted the declarant, while the editor
// was open: OK stores nothing and says why, and how to go on, as a notice (no error report, no
// log); the editor keeps what was typed.
TEST_F(DeclaranteGuardado, OkOverAnotherCopysChangeOrDeleteSavesNothingAndSaysWhy) {
    const struct {
        const char* otraCopia;
        const char* causa;
        const char* queda;
    } cases[] = {
        {"UPDATE T01_DECLARANTES SET T01_TELENUM = 222222 WHERE T01_CSDE = 7",
         "Otra copia del programa ha cambiado el registro desde que se abrió esta ventana: no se ha guardado nada. "
         "Cierre esta ventana y vuelva a abrir el registro para ver lo que ha guardado la otra copia",
         "GASOLINERA URBELTZ 222222"},
        {"DELETE FROM T01_DECLARANTES WHERE T01_CSDE = 7",
         "Otra copia del programa ha borrado el registro: no se ha guardado nada. Cierre esta ventana", "<no row>"},
    };
    // Each case retypes the name, lets the other copy change or delete row 7, and then presses OK.
    for (const auto& c : cases) {
        // selectAll makes the typed text replace the stored name instead of being added to it.
        control("txtNombre")->selectAll();
        teclear("txtNombre", "gasolinera berria");
        testsupport::runSql(mdbmod, c.otraCopia);
        EXPECT_EQ(shelltest::avisoSinInforme([&] { control<QPushButton>("cmdAceptar")->click(); }),
                  QString::fromUtf8(c.causa));
        // The stored row shows only what the other copy did; the editor's change was not written
        // over it.
        EXPECT_EQ(storedRow(), c.queda);
        ASSERT_FALSE(editor.isNull());
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(text("txtNombre"), "GASOLINERA BERRIA");
        EXPECT_TRUE(dec.Modificado);
        ASSERT_TRUE(shelltest::activate(principal));  // back from the notice
    }
}

// Parameterised over shelltest::kOcupadas; each case gives how the other copy holds the file, the
// language to use and the notice expected.
class DeclaranteConOtraCopiaOcupada : public DeclaranteGuardado,
                                      public testing::WithParamInterface<shelltest::Ocupada> {};

// Another copy of the program holds the file past the wait: OK says so in the program's language
// as a notice, stores nothing and keeps what was typed; once the other copy lets go, OK stores the
// change, once.
TEST_P(DeclaranteConOtraCopiaOcupada, OkSaysToTryAgainAndTheRetryStoresTheChange) {
    const shelltest::Ocupada c = GetParam();
    control("txtNombre")->selectAll();
    teclear("txtNombre", "gasolinera berria");
    {
        // The other copy holds the file only inside this block, and soltar releases it before the
        // retry.
        shelltest::OtraCopiaOcupada otra(mdbmod, c.como);
        ASSERT_TRUE(otra.ready());
        // The language is set after the file is held and before OK, so the notice comes in
        // c.idioma.
        GeneralKR::intIdioma = c.idioma;
        EXPECT_EQ(shelltest::avisoSinInforme([&] { control<QPushButton>("cmdAceptar")->click(); }),
                  QString::fromUtf8(c.aviso));
        otra.soltar();
    }
    // The refused OK left the row exactly as the fixture inserted it.
    EXPECT_EQ(storedRow(), "GASOLINERA URBELTZ 111111");
    ASSERT_FALSE(editor.isNull());
    EXPECT_EQ(text("txtNombre"), "GASOLINERA BERRIA");
    // With the file free, the retry stores the change and closes the editor.
    control<QPushButton>("cmdAceptar")->click();
    EXPECT_TRUE(closed());
    EXPECT_EQ(storedRow(), "GASOLINERA BERRIA 111111");
    // Still one row: the retry updated row 7 and did not add a declarant.
    EXPECT_EQ(stored(), 1);
}

INSTANTIATE_TEST_SUITE_P(Casos, DeclaranteConOtraCopiaOcupada, testing::ValuesIn(shelltest::kOcupadas),
                         shelltest::NombreDe);

TEST_F(DeclaranteGuardado, OkWithNobodyElseInBetweenStoresTheChange) {
    control("txtNombre")->selectAll();
    teclear("txtNombre", "gasolinera berria");
    // With no other copy in between, a single OK stores the change and closes the editor.
    control<QPushButton>("cmdAceptar")->click();
    EXPECT_TRUE(closed());
    EXPECT_EQ(storedRow(), "GASOLINERA BERRIA 111111");
}

}  // namespace
