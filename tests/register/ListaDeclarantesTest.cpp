/*
 * Tests the declarant chooser window (frmKRListaDeclarantes), which the main window opens through
 * its open and delete commands. The tests check what the list shows, how it sorts, how clicks and
 * keys pick a row, what gets opened or deleted, which messages and error reports appear, and the
 * captions in each language. The fixture writes declarants into mdbmod with raw SQL, opens the
 * main window when first needed, triggers a menu action and finds the chooser by object name.
 * Message boxes are modal, so answers are arranged through okAnswering or a ModalAnswer before the
 * click that raises them. Global GeneralKR state (current declarant, declarations list, language)
 * is set in SetUp or at the top of each loop pass so every case starts from a known mode.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <filesystem>

#include "MainWindowTestKit.h"
#include "OtraCopiaOcupada.h"
#include "WindowTestKit.h"
#include "records/cKRListaDeclaraciones.h"
#include "records/cKRDeclarante.h"
#include "records/cKRListaDeclarantes.h"
#include "common/GeneralKR.h"
#include "common/Images.h"
#include "common/StringTable.h"
#include "shell/cKRActOnline.h"

using registertest::Shown;
using shelltest::ModalAnswer;
using shelltest::Reported;
using shelltest::reportOf;
using testsupport::querySingle;
using testsupport::runSql;

namespace {

// A declarant as stored: key, NIF, name, municipality name, province code, municipality code.
struct Stored {
    // Written to T01_CSDE. Per the first test, the list pads shorter keys to four digits (7 shows
    // as 0007) and leaves 12345 as it is.
    int csde;
    const char* nif;
    // Goes into the SQL verbatim inside single quotes, so leading and trailing blanks reach the
    // table. The list is expected to trim them, while the recent menu keeps them.
    const char* nombre;
    const char* munici;
    int provin;
    int codmun;
};


// Fixture for the chooser. The helpers reach its widgets by object name, and `tres` is stored so
// that key order, NIF order and name order all differ.
class ListaDeclarantes : public mainwindowtest::MainWindowTest {
protected:
    // Stored out of NIF order and out of name order, with blanks around the texts.
    const std::vector<Stored> tres{{12345, "33333333P", " ANA ", "LARRAUNDI", 20, 5},
                                   {7, "11111111H", "CARMEN", " VILLAPRUEBA ", 48, 0},
                                   {9, "22222222J", "BEGOÑA", "ZUBIALDE", 20, 2}};

    // After the base setup, clears GeneralKR's ActOnline and selects language 0, which gives the
    // Spanish captions checked in the captions test.
    void SetUp() override {
        MainWindowTest::SetUp();
        GeneralKR::objActOnline().ActOnline = 0;
        GeneralKR::intIdioma = 0;
    }
    // Puts language 0 back before the base teardown, so a case that stopped partway with language
    // 1000 cannot carry it into the next test.
    void TearDown() override {
        GeneralKR::intIdioma = 0;
        MainWindowTest::TearDown();
    }

    // Builds one INSERT per row by concatenation. Address, postcode and phone columns get the same
    // fixed values every time, so only key, NIF, name, province, municipality code and
    // municipality name vary.
    void store(const std::vector<Stored>& rows) const {
        for (const Stored& r : rows)
            runSql(mdbmod, "INSERT INTO T01_DECLARANTES (T01_CSDE, T01_NIF, T01_NOMBRE, T01_SIGLAS, T01_VIAPUB,"
                           " T01_NUMERO, T01_LETRA, T01_ESCALE, T01_PISO, T01_MANO, T01_CODPRO, T01_CODPOS,"
                           " T01_CODMUN, T01_NOMMUN, T01_TELEPRE, T01_TELENUM) VALUES (" +
                               std::to_string(r.csde) + ", '" + r.nif + "', '" + r.nombre +
                               "', 'CL', 'NAGUSIA', 7, '', '', '2', '', " + std::to_string(r.provin) +
                               ", 20001, " + std::to_string(r.codmun) + ", '" + r.munici + "', 999, 123456)");
    }
    // Counts rows in mdbmod with this key: 1 while the declarant exists, 0 after a delete.
    // querySingle returns text, hence stoi.
    int stored(int csde) const {
        return std::stoi(querySingle(mdbmod, "SELECT COUNT(*) FROM T01_DECLARANTES WHERE T01_CSDE = " +
                                                 std::to_string(csde)));
    }
    // Looks up the province name by code in mdblec and uppercases it, matching the list's fifth
    // column.
    QString province(int code) const {
        return QString::fromStdString(querySingle(
            mdblec, "SELECT T02_PROCAS FROM T02_PROVINCIAS WHERE T02_PROID = " + std::to_string(code))).toUpper();
    }

    // Fails the test, without stopping it, when the main window cannot be opened.
    void openActive() { EXPECT_TRUE(openActiveMain()); }

    // Runs the main window's command `name` and gives the chooser it shows (null when none).
    QWidget* chooser(const char* name) {
        // Opens the main window only on first use, so loops can call chooser repeatedly within one
        // window. The search runs over principal's descendants, so it yields null when the command
        // showed no chooser.
        if (!principal) openActive();
        action(name)->trigger();
        return principal->findChild<QWidget*>(QStringLiteral("frmKRListaDeclarantes"));
    }

    template <class W>
    static W* control(QWidget* frm, const char* name) {
        return registertest::control<W>(frm, name);
    }
    // The declarant tree, which holds the hidden key in column 0 and four visible columns.
    static QTreeWidget* list(QWidget* frm) { return control<QTreeWidget>(frm, "lsvDeclarantes"); }

    // Each row's five texts joined by "|", in the order shown.
    static QStringList rows(QWidget* frm) { return registertest::rowsOf(list(frm), 5); }
    // Returns column 1 (the NIF) only when the current item is also selected, so a current but
    // unmarked row gives an empty string.
    static QString selectedNif(QWidget* frm) {
        QTreeWidgetItem* item = list(frm)->currentItem();
        return item && item->isSelected() ? item->text(1) : QString();
    }
    // Makes the row at this display index current. In NIF order, index 1 of `tres` is 22222222J,
    // key 9.
    static void selectRow(QWidget* frm, int index) {
        QTreeWidget* lsv = list(frm);
        lsv->setCurrentItem(lsv->topLevelItem(index));
    }
    // Whether picAceptar shows picture `index` of ilsMDI16_.
    static bool showsImage(QWidget* frm, int index) {
        // Both images are converted to ARGB32 so that only pixels are compared, not the storage
        // format.
        const QImage shown =
            control<QToolButton>(frm, "picAceptar")->icon().pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
        // Index 6 is expected in open mode, 9 in delete mode, and 15 once OK is disabled.
        const QImage expected = MDIKRImages::ilsMDI16_().ListImage(index).toImage().convertToFormat(QImage::Format_ARGB32);
        return shown == expected;
    }

    // Clicks OK of the chooser and answers the message box it shows with `button`.
    Shown okAnswering(QWidget* frm, const char* button) {
        // Presses the chooser's OK and lets registertest::mensajeDe answer the message box with
        // `button`, giving back the box's text, title and whether it had Cancel.
        return registertest::mensajeDe([&] { control<QPushButton>(frm, "cmdAceptar")->click(); }, button);
    }

    // Whether the chooser has been unloaded.
    static bool closes(const QPointer<QWidget>& window) {
        // Polls with qWaitFor until the QPointer becomes null, meaning the widget was destroyed.
        // Destruction can come after the click returns, so an immediate check could miss it.
        return QTest::qWaitFor([&] { return window.isNull(); });
    }
    // The declarations list the main window shows (null when none).
    QWidget* declarations() const {
        // Searched by object name under principal, so it is null until an open succeeds.
        return principal->findChild<QWidget*>(QStringLiteral("frmKRListaDeclaraciones"));
    }
};

// ---- the list --------------------------------------------------------------------------------

TEST_F(ListaDeclarantes, ListsEveryDeclarantByNifWithPaddedKeysTrimmedTextsAndProvinceNames) {
    // Stored as keys 12345, 7, 9. The expected rows are in NIF order, which here equals key order.
    store(tres);
    QWidget* frm = chooser("mnuAbrDec");
    ASSERT_NE(frm, nullptr);
    EXPECT_EQ(rows(frm), (QStringList{"0007|11111111H|CARMEN|VILLAPRUEBA|" + province(48),
                                      "0009|22222222J|BEGOÑA|ZUBIALDE|" + province(20),
                                      "12345|33333333P|ANA|LARRAUNDI|" + province(20)}));
    // Keeps the row comparison from passing only because the province lookup and the list both
    // give empty text.
    EXPECT_FALSE(province(48).isEmpty());
    EXPECT_EQ(selectedNif(frm), "11111111H");
    // Column 0 holds the padded key but must not be visible.
    EXPECT_TRUE(list(frm)->isColumnHidden(0));
}

// The header is made of separate labels lblCol1 to lblCol4 placed over tree columns 1 to 4.
TEST_F(ListaDeclarantes, TheHeaderLabelsStandOverTheirColumns) {
    store(tres);
    QWidget* frm = chooser("mnuAbrDec");
    ASSERT_NE(frm, nullptr);
    QTreeWidget* lsv = list(frm);
    const char* const labels[] = {"lblCol1", "lblCol2", "lblCol3", "lblCol4"};
    for (int c = 1; c <= 4; ++c) {
        auto* label = control<QLabel>(frm, labels[c - 1]);
        // Left edge of column c in frm coordinates: the tree viewport's origin mapped into frm
        // plus the section's offset within the viewport.
        const int columnLeft = lsv->mapTo(frm, lsv->viewport()->pos()).x() + lsv->header()->sectionViewportPosition(c);
        EXPECT_EQ(label->x(), columnLeft) << labels[c - 1];
        EXPECT_EQ(label->width(), lsv->columnWidth(c)) << labels[c - 1];
        // Each label's bottom edge must touch the tree's top edge.
        EXPECT_EQ(label->y() + label->height(), lsv->y()) << labels[c - 1];
    }
    EXPECT_EQ(lsv->columnWidth(2), 300);  // 4500 twips
    EXPECT_EQ(lsv->columnWidth(3), 133);  // 2000 twips
}

// One click on a header label and the state expected after it.
struct Sorting {
    const char* label;
    QStringList nifs;  // the NIFs in the order shown after the click
    const char* marked;  // the label whose right end shows picOrden
};

TEST_F(ListaDeclarantes, ClickingTheNifOrNameLabelSortsAscendingAndSelectsTheFirstRow) {
    store(tres);
    QWidget* frm = chooser("mnuEliDec");
    ASSERT_NE(frm, nullptr);
    // The cases run in sequence on one window, so each expects the order the previous one left.
    // Municipality and province clicks keep the name order, NIF restores NIF order, and a repeated
    // name click stays ascending.
    const Sorting cases[] = {
        {"lblCol2", {"33333333P", "22222222J", "11111111H"}, "lblCol2"},  // ANA, BEGOÑA, CARMEN
        {"lblCol3", {"33333333P", "22222222J", "11111111H"}, "lblCol2"},  // municipality: nothing
        {"lblCol4", {"33333333P", "22222222J", "11111111H"}, "lblCol2"},  // province: nothing
        {"lblCol1", {"11111111H", "22222222J", "33333333P"}, "lblCol1"},
        {"lblCol2", {"33333333P", "22222222J", "11111111H"}, "lblCol2"},  // no descending order
        {"lblCol2", {"33333333P", "22222222J", "11111111H"}, "lblCol2"},
    };
    auto* picOrden = control<QLabel>(frm, "picOrden");
    for (const Sorting& c : cases) {
        // Starting each pass on row 2 makes a move of the current row to row 0 observable.
        selectRow(frm, 2);
        QTest::mouseClick(control<QLabel>(frm, c.label), Qt::LeftButton);
        QStringList nifs;
        for (const QString& row : rows(frm)) nifs << row.section('|', 1, 1);
        EXPECT_EQ(nifs, c.nifs) << c.label;
        // Municipality and province clicks do not re-sort, so the current row is not checked for
        // them.
        if (QString::fromLatin1(c.label) != "lblCol3" && QString::fromLatin1(c.label) != "lblCol4") {
            EXPECT_EQ(list(frm)->currentItem(), list(frm)->topLevelItem(0)) << c.label;
        }
        auto* marked = control<QLabel>(frm, c.marked);
        EXPECT_TRUE(picOrden->isVisible());
        // The sort marker must lie horizontally within the label of the column that was last
        // sorted.
        EXPECT_LE(picOrden->x() + picOrden->width(), marked->x() + marked->width()) << c.label;
        EXPECT_GE(picOrden->x(), marked->x()) << c.label;
    }
}

// ---- open mode -------------------------------------------------------------------------------

enum class Via { Button, Picture, DoubleClick, Enter };

// The same open is done four ways: OK button, picture button, double click and Return.
TEST_F(ListaDeclarantes, OpenLoadsThePickedDeclarantAndShowsItsDeclarations) {
    store(tres);
    for (Via via : {Via::Button, Via::Picture, Via::DoubleClick, Via::Enter}) {
        // Each pass starts from a new, blank declarant and a nonzero SelCSDC, so the assertions
        // below show that the open changed both.
        GeneralKR::objDeclarante().Modo = declarante::Nuevo;
        GeneralKR::objDeclarante().InicializaDatos();
        GeneralKR::objListaDeclaraciones().SelCSDC = 77;
        QPointer<QWidget> frm = chooser("mnuAbrDec");
        ASSERT_NE(frm, nullptr);
        // While the chooser is up, the declarant menu and Abrir are expected to be disabled.
        EXPECT_FALSE(usable("mnuDeclarante"));
        EXPECT_FALSE(usable("Abrir"));
        QTreeWidget* lsv = list(frm);
        // Row 1 in NIF order is 22222222J, key 9, the values checked after the open.
        selectRow(frm, 1);
        QTreeWidgetItem* row = lsv->topLevelItem(1);
        switch (via) {
        case Via::Button: control<QPushButton>(frm, "cmdAceptar")->click(); break;
        case Via::Picture: control<QToolButton>(frm, "picAceptar")->click(); break;
        case Via::DoubleClick:
            // A plain click first makes the row current, then a double click at the same point
            // opens it.
            QTest::mouseClick(lsv->viewport(), Qt::LeftButton, {}, lsv->visualItemRect(row).center());
            QTest::mouseDClick(lsv->viewport(), Qt::LeftButton, {}, lsv->visualItemRect(row).center());
            break;
        case Via::Enter: QTest::keyClick(lsv, Qt::Key_Return); break;
        }
        EXPECT_TRUE(closes(frm)) << static_cast<int>(via);
        const cKRDeclarante& dec = GeneralKR::objDeclarante();
        EXPECT_EQ(dec.CSDE, 9);
        EXPECT_EQ(dec.Modo, declarante::Existente);
        EXPECT_EQ(dec.NIF, "22222222J");
        EXPECT_EQ(dec.Nombre, "BEGOÑA");
        EXPECT_EQ(dec.Munici, "ZUBIALDE");
        // The declarant's declarations list takes over, told to select the latest declaration.
        QWidget* lista = declarations();
        ASSERT_NE(lista, nullptr);
        EXPECT_EQ(control<QLabel>(lista, "lblDNI")->text(), "22222222J");
        EXPECT_EQ(GeneralKR::objListaDeclaraciones().SelCSDC, 0);
        EXPECT_FALSE(usable("mnuDeclarante"));
        // Closing the declarant gives the commands back.
        QPointer<QWidget> abierta(lista);
        control<QPushButton>(lista, "cmdCerrarDec")->click();
        EXPECT_TRUE(closes(abierta));
        EXPECT_TRUE(usable("mnuDeclarante"));
        EXPECT_TRUE(usable("Abrir"));
        // Closing the declarant is expected to rebuild the recent menu with all three stored
        // declarants.
        EXPECT_EQ(recent().size(), 3);
        // Opening stores and deletes nothing.
        EXPECT_EQ(stored(9), 1);
    }
}

// Return opens only a selected row. Space selects the current row.
TEST_F(ListaDeclarantes, EnterOpensOnlyARowMarkedSelectedAndSpaceMarksIt) {
    store(tres);
    QPointer<QWidget> frm = chooser("mnuAbrDec");
    ASSERT_NE(frm, nullptr);
    QTreeWidget* lsv = list(frm);
    // The tree holds keyboard focus as soon as the chooser shows.
    EXPECT_EQ(QApplication::focusWidget(), lsv);
    selectRow(frm, 2);
    // Row 2 stays current but unselected, so the Return below must not open it.
    lsv->currentItem()->setSelected(false);
    QTest::keyClick(lsv, Qt::Key_Return);
    EXPECT_TRUE(frm->isVisible());  // nothing marked: Enter does nothing
    QTest::keyClick(lsv, Qt::Key_Space);
    EXPECT_TRUE(lsv->currentItem()->isSelected());
    // Keypad Enter is accepted as well as Return.
    QTest::keyClick(lsv, Qt::Key_Enter);
    EXPECT_TRUE(closes(frm));
    EXPECT_EQ(GeneralKR::objDeclarante().CSDE, 12345);
    EXPECT_EQ(GeneralKR::objDeclarante().NIF, "33333333P");
}

TEST_F(ListaDeclarantes, ArrowKeysMoveTheMarkedRow) {
    store(tres);
    QWidget* frm = chooser("mnuEliDec");
    ASSERT_NE(frm, nullptr);
    QTreeWidget* lsv = list(frm);
    // Down on the last row stays there. selectedNif requires the row to be selected, so each step
    // also shows that moving selects.
    const std::pair<Qt::Key, const char*> steps[] = {
        {Qt::Key_Down, "22222222J"}, {Qt::Key_Down, "33333333P"}, {Qt::Key_Down, "33333333P"}, {Qt::Key_Up, "22222222J"}};
    for (const auto& [key, nif] : steps) {
        QTest::keyClick(lsv, key);
        EXPECT_EQ(selectedNif(frm), nif);
    }
}

TEST_F(ListaDeclarantes, CancelInEitherModeBlanksTheCurrentDeclarant) {
    store(tres);
    for (const char* command : {"mnuAbrDec", "mnuEliDec"}) {
        // Starting from an existing declarant with key 7 makes the blanking observable. After
        // blanking, Siglas is expected to be "CL".
        GeneralKR::objDeclarante().CSDE = 7;
        GeneralKR::objDeclarante().Modo = declarante::Existente;
        GeneralKR::objDeclarante().InicializaDatos();
        QWidget* frm = chooser(command);
        ASSERT_NE(frm, nullptr);
        control<QPushButton>(frm, "cmdCancelar")->click();
        EXPECT_TRUE(closes(frm)) << command;
        const cKRDeclarante& dec = GeneralKR::objDeclarante();
        EXPECT_EQ(dec.CSDE, 0) << command;
        EXPECT_EQ(dec.NIF, "") << command;
        EXPECT_EQ(dec.Siglas, "CL") << command;
        EXPECT_EQ(dec.Modo, declarante::Nuevo) << command;
        EXPECT_TRUE(usable("mnuDeclarante")) << command;
        // Cancel deletes nothing in either mode.
        EXPECT_EQ(stored(7) + stored(9) + stored(12345), 3) << command;
    }
}

// Closing the chooser through the MDI area must restore the commands just as Cancel does.
TEST_F(ListaDeclarantes, ClosingTheWindowGivesTheCommandsBack) {
    store(tres);
    QWidget* frm = chooser("mnuEliDec");
    ASSERT_NE(frm, nullptr);
    // While the chooser is open, mnuUtil is disabled and the recent menu is empty.
    EXPECT_FALSE(usable("mnuUtil"));
    EXPECT_EQ(recent(), QStringList());
    principal->findChild<QMdiArea*>()->closeAllSubWindows();
    EXPECT_TRUE(closes(frm));
    EXPECT_TRUE(usable("mnuUtil"));
    EXPECT_EQ(recent().size(), 3);
}

// ---- delete mode -----------------------------------------------------------------------------

struct Refusal {
    const char* what;
    const char* sql;
};

// Children that exist before OK is pressed are refused at once.
TEST_F(ListaDeclarantes, ADeclarantWithDeclarationsOrEstablishmentsIsRefused) {
    store(tres);
    const Refusal cases[] = {
        {"declarations only", "INSERT INTO T03_DECLARACIONES (T03_CSDE, T03_EJERCI, T03_PERIOD) VALUES (9, 2004, 2)"},
        {"one establishment", "INSERT INTO T02_ESTABLECIMIENTOS VALUES (70, 9, 'ZZ1', 'Kale 1', 20, 3, 'Urbeltz')"},
    };
    for (const Refusal& c : cases) {
        // Both child tables are emptied each pass so that only this case's row exists.
        runSql(mdbmod, "DELETE FROM T03_DECLARACIONES");
        runSql(mdbmod, "DELETE FROM T02_ESTABLECIMIENTOS");
        runSql(mdbmod, c.sql);
        QWidget* frm = chooser("mnuEliDec");
        ASSERT_NE(frm, nullptr);
        selectRow(frm, 1);
        // The first box shown is already the refusal, so no confirmation is asked when children
        // exist beforehand.
        const Shown shown = okAnswering(frm, "cmdAceptar");
        EXPECT_EQ(shown.mensaje, "Para eliminar este declarante debe eliminar primero las declaraciones y "
                                 "establecimientos asociados.") << c.what;
        EXPECT_EQ(shown.titulo, "Borrar declarante") << c.what;
        EXPECT_FALSE(shown.conCancelar) << c.what;
        EXPECT_EQ(stored(9), 1) << c.what;
        EXPECT_EQ(rows(frm).size(), 3) << c.what;
        EXPECT_TRUE(frm->isVisible()) << c.what;
        // The picked key is still set as the current declarant even though the delete was refused.
        EXPECT_EQ(GeneralKR::objDeclarante().CSDE, 9) << c.what;
        control<QPushButton>(frm, "cmdCancelar")->click();
        EXPECT_TRUE(closes(frm)) << c.what;
    }
}

// Another copy of the program (a connection of its own) saves a declaration or an establishment
// of the declarant while the question is open: the delete, which asks again, refuses it with the
// same message as when they were there before the question.
TEST_F(ListaDeclarantes, AChildSavedWhileTheQuestionIsOpenRefusesTheDelete) {
    store(tres);
    const Refusal cases[] = {
        {"a declaration", "INSERT INTO T03_DECLARACIONES (T03_CSDE, T03_EJERCI, T03_PERIOD) VALUES (9, 2004, 2)"},
        {"an establishment", "INSERT INTO T02_ESTABLECIMIENTOS VALUES (70, 9, 'ZZ1', 'Kale 1', 20, 3, 'Urbeltz')"},
    };
    for (const Refusal& c : cases) {
        runSql(mdbmod, "DELETE FROM T03_DECLARACIONES; DELETE FROM T02_ESTABLECIMIENTOS");
        QWidget* frm = chooser("mnuEliDec");
        ASSERT_NE(frm, nullptr);
        selectRow(frm, 1);  // 22222222J, key 9
        std::vector<Shown> shown;
        // Answers every frmKRMsgBox with OK. On the first box, the question, it inserts the child
        // row, so the check made after confirming finds it.
        ModalAnswer answers(
            ModalAnswer::named(QStringLiteral("frmKRMsgBox")),
            [&](QWidget* box) {
                shown.push_back(shelltest::readMessage(box));
                if (shown.size() == 1) runSql(mdbmod, c.sql);
                shelltest::click(box, "cmdAceptar");
            },
            ModalAnswer::Times::every);
        control<QPushButton>(frm, "cmdAceptar")->click();
        // Exactly two boxes appear: the question, then the refusal.
        ASSERT_EQ(shown.size(), 2u) << c.what;
        EXPECT_EQ(shown[0].mensaje, "¿Está seguro de querer borrar el declarante 22222222J") << c.what;
        EXPECT_EQ(shown[1].mensaje, "Para eliminar este declarante debe eliminar primero las declaraciones y "
                                    "establecimientos asociados.") << c.what;
        EXPECT_EQ(shown[1].titulo, "Borrar declarante") << c.what;
        EXPECT_FALSE(shown[1].conCancelar) << c.what;
        EXPECT_EQ(stored(9), 1) << c.what;
        // A total of 1 shows that only the inserted child exists and that it survived.
        EXPECT_EQ(querySingle(mdbmod, "SELECT (SELECT COUNT(*) FROM T03_DECLARACIONES) + (SELECT COUNT(*) FROM"
                                      " T02_ESTABLECIMIENTOS)"),
                  "1") << c.what;
        EXPECT_EQ(rows(frm).size(), 3) << c.what;
        EXPECT_TRUE(frm->isVisible()) << c.what;
        // The refusal must not leave a wait cursor behind.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.what;
        control<QPushButton>(frm, "cmdCancelar")->click();
        EXPECT_TRUE(closes(frm)) << c.what;
    }
}

// Another copy of the program deleted the declarant chosen to open while the chooser showed it:
// OK says so once, opens nothing, and the chooser shows the declarants stored now.
TEST_F(ListaDeclarantes, OpeningADeclarantAnotherCopyDeletedSaysSoAndOpensNothing) {
    store(tres);
    QPointer<QWidget> frm = chooser("mnuAbrDec");
    ASSERT_NE(frm, nullptr);
    selectRow(frm, 1);  // 22222222J, key 9
    // The row is removed after the chooser has loaded its list, so the list still shows it.
    runSql(mdbmod, "DELETE FROM T01_DECLARANTES WHERE T01_CSDE = 9");
    std::vector<Shown> shown;
    ModalAnswer answers(
        ModalAnswer::named(QStringLiteral("frmKRMsgBox")),
        [&](QWidget* box) {
            shown.push_back(shelltest::readMessage(box));
            shelltest::click(box, "cmdAceptar");
        },
        ModalAnswer::Times::every);
    control<QPushButton>(frm, "cmdAceptar")->click();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].mensaje, "El registro ya no existe: otra copia del programa lo ha borrado");
    EXPECT_FALSE(shown[0].conCancelar);
    ASSERT_FALSE(frm.isNull());
    EXPECT_TRUE(frm->isVisible());
    EXPECT_EQ(declarations(), nullptr);
    // The chooser has reloaded from the file and now shows the two remaining declarants.
    EXPECT_EQ(rows(frm).size(), 2);
    // The failed open leaves the current declarant blank.
    EXPECT_EQ(GeneralKR::objDeclarante().CSDE, 0);
    EXPECT_EQ(GeneralKR::objDeclarante().NIF, "");
}

TEST_F(ListaDeclarantes, ConfirmingDeletesAndTheRecentMenuShowsTheRestOnLeaving) {
    store(tres);
    QWidget* frm = chooser("mnuEliDec");
    ASSERT_NE(frm, nullptr);
    QTest::mouseClick(control<QLabel>(frm, "lblCol2"), Qt::LeftButton);  // by name: ANA first
    selectRow(frm, 1);                                                    // BEGOÑA
    const Shown shown = okAnswering(frm, "cmdAceptar");
    EXPECT_EQ(shown.mensaje, "¿Está seguro de querer borrar el declarante 22222222J");
    EXPECT_EQ(shown.titulo, "Borrar declarante");
    EXPECT_TRUE(shown.conCancelar);
    // After the name sort and row 1, the deleted row is BEGOÑA, key 9.
    EXPECT_EQ(stored(9), 0);
    // Sorted by NIF again, first row selected, the window still open.
    EXPECT_EQ(rows(frm), (QStringList{"0007|11111111H|CARMEN|VILLAPRUEBA|" + province(48),
                                      "12345|33333333P|ANA|LARRAUNDI|" + province(20)}));
    EXPECT_EQ(selectedNif(frm), "11111111H");
    EXPECT_TRUE(frm->isVisible());
    EXPECT_TRUE(control<QPushButton>(frm, "cmdAceptar")->isEnabled());
    // Picture 9 is the delete-mode picture, still shown while rows remain.
    EXPECT_TRUE(showsImage(frm, 9));
    // The recent menu stays empty until the chooser closes.
    EXPECT_EQ(recent(), QStringList());

    control<QPushButton>(frm, "cmdCancelar")->click();
    EXPECT_TRUE(closes(frm));
    // Entries read "NIF - name|key" with the stored blanks of the name kept, as for " ANA ".
    EXPECT_EQ(recent(), (QStringList{"33333333P -  ANA |12345", "11111111H - CARMEN|7"}));
}

// Runs the delete against a file held by another connection, once for each kOcupadas entry.
class BorrarConOtraCopiaOcupada : public ListaDeclarantes,
                                  public testing::WithParamInterface<shelltest::Ocupada> {};

// Another copy of the program holds the file past the wait while the chooser deletes: a notice
// says so in the program's language (no error report, no log), nothing is deleted and the list
// stays as it was; once the other copy lets go, the delete goes through, once.
TEST_P(BorrarConOtraCopiaOcupada, DeleteSaysToTryAgainAndTheRetryDeletes) {
    const shelltest::Ocupada c = GetParam();
    store(tres);
    QWidget* frm = chooser("mnuEliDec");
    ASSERT_NE(frm, nullptr);
    selectRow(frm, 1);  // 22222222J
    // Answers every message box with OK, which confirms the delete question.
    ModalAnswer pregunta(ModalAnswer::named(QStringLiteral("frmKRMsgBox")),
                         [](QWidget* box) { shelltest::click(box, "cmdAceptar"); }, ModalAnswer::Times::every);
    const auto borrar = [&] { control<QPushButton>(frm, "cmdAceptar")->click(); };
    {
        // `otra` holds mdbmod in the way given by c.como. ready() confirms the hold is in place
        // before the click, and soltar releases it inside this block.
        shelltest::OtraCopiaOcupada otra(mdbmod, c.como);
        ASSERT_TRUE(otra.ready());
        GeneralKR::intIdioma = c.idioma;
        // avisoSinInforme runs the click and returns the notice it raised, expected to match the
        // case's text for language c.idioma and to come with no error report.
        EXPECT_EQ(shelltest::avisoSinInforme(borrar), QString::fromUtf8(c.aviso));
        otra.soltar();
    }
    EXPECT_EQ(stored(9), 1);
    EXPECT_EQ(rows(frm).size(), 3);
    // The selection stays on 22222222J, so the retry deletes the same declarant.
    EXPECT_EQ(selectedNif(frm), "22222222J");
    // After the other copy has let go, a second OK deletes the declarant once.
    borrar();
    EXPECT_EQ(stored(9), 0);
    EXPECT_EQ(rows(frm).size(), 2);
}

// One instance per kOcupadas entry, each named by NombreDe.
INSTANTIATE_TEST_SUITE_P(Casos, BorrarConOtraCopiaOcupada, testing::ValuesIn(shelltest::kOcupadas),
                         shelltest::NombreDe);

TEST_F(ListaDeclarantes, CancellingTheQuestionKeepsTheDeclarant) {
    store(tres);
    QWidget* frm = chooser("mnuEliDec");
    ASSERT_NE(frm, nullptr);
    // No row was picked, so the question names the first row, 11111111H.
    const Shown shown = okAnswering(frm, "cmdCancelar");
    EXPECT_EQ(shown.mensaje, "¿Está seguro de querer borrar el declarante 11111111H");
    EXPECT_EQ(stored(7), 1);
    EXPECT_EQ(rows(frm).size(), 3);
    EXPECT_TRUE(frm->isVisible());
}

TEST_F(ListaDeclarantes, DeletingTheLastDeclarantLeavesAnEmptyListWithOkOff) {
    // Only 33333333P, key 12345.
    store({tres[0]});
    QWidget* frm = chooser("mnuEliDec");
    ASSERT_NE(frm, nullptr);
    EXPECT_TRUE(showsImage(frm, 9));
    okAnswering(frm, "cmdAceptar");
    EXPECT_EQ(stored(12345), 0);
    EXPECT_EQ(rows(frm), QStringList());
    EXPECT_TRUE(frm->isVisible());
    EXPECT_FALSE(control<QPushButton>(frm, "cmdAceptar")->isEnabled());
    EXPECT_FALSE(control<QToolButton>(frm, "picAceptar")->isEnabled());
    // Picture 15 replaces 9 once OK is off.
    EXPECT_TRUE(showsImage(frm, 15));
    control<QPushButton>(frm, "cmdCancelar")->click();
    EXPECT_TRUE(closes(frm));
    // With no declarants left, both commands are disabled.
    EXPECT_FALSE(usable("mnuAbrDec"));
    EXPECT_FALSE(usable("mnuEliDec"));
}

TEST_F(ListaDeclarantes, WithoutDeclarantsTheCommandsShowNoChooser) {
    openActive();
    for (auto [command, modo] : {std::pair{"mnuAbrDec", 0}, std::pair{"mnuEliDec", 1}}) {
        // The command is forced on because an empty table leaves it off, so the trigger reaches
        // its handler.
        action(command)->setEnabled(true);
        EXPECT_EQ(chooser(command), nullptr) << command;
        // The buffer stays null, showing that no chooser data was kept.
        EXPECT_TRUE(GeneralKR::objListaDeclarantes().vBufferDeclarantes().isNull()) << command;
        (void)modo;
    }
}

// ---- errors ----------------------------------------------------------------------------------

using shelltest::Reported;
using shelltest::reportOf;

// Fixture for error paths. The error log goes to a temporary folder, and declarants exist before
// the main window opens.
class ListaDeclarantesErrors : public ListaDeclarantes {
protected:
    std::optional<testsupport::TmpDirAt> tmp;
    void SetUp() override {
        ListaDeclarantes::SetUp();
        tmp.emplace(folder.toStdString());  // the error log is written there
        store(tres);
        openActive();  // before the data file goes
    }
    void TearDown() override {
        // Removed before the base teardown, the reverse of the order in SetUp.
        tmp.reset();
        ListaDeclarantes::TearDown();
    }
};

TEST_F(ListaDeclarantesErrors, OpenAndDeleteReportAFailingTableQuery) {
    // Removing the file once the main window is open makes the chooser's loading query fail for
    // both commands.
    std::filesystem::remove(mdbmod);
    for (auto [command, evento] : {std::pair{"mnuAbrDec", "MDIKR.mnuAbrDec_Click"},
                                   std::pair{"mnuEliDec", "MDIKR.mnuEliminarD_Click"}}) {
        QWidget* frm = nullptr;
        // Each command is expected to report under MDIKR with its own event name, with the
        // description naming the loading method.
        const Reported reported = reportOf([&] { frm = chooser(command); });
        EXPECT_EQ(frm, nullptr) << command;
        EXPECT_EQ(reported.formulario, "MDIKR");
        EXPECT_EQ(reported.evento, evento);
        EXPECT_TRUE(reported.descripcion.startsWith("cListaDeclarantes.ObtenerDeclarantes"))
            << reported.descripcion.toStdString();
    }
}

TEST_F(ListaDeclarantesErrors, OkFailingFromTheListReachesTheReportThroughTheListHandler) {
    QWidget* frm = chooser("mnuEliDec");
    ASSERT_NE(frm, nullptr);
    const std::string kept = mdbmod + ".kept";
    // Renamed rather than removed, so it can be put back and the chooser can close normally at the
    // end.
    std::filesystem::rename(mdbmod, kept);
    QTreeWidget* lsv = list(frm);
    // The first row's centre is taken while the row is still there to click.
    const QPoint centre = lsv->visualItemRect(lsv->topLevelItem(0)).center();
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"frmKRListaDeclarantes.lsvDeclarantes_DblClick",
         [&] {
             QTest::mouseClick(lsv->viewport(), Qt::LeftButton, {}, centre);
             QTest::mouseDClick(lsv->viewport(), Qt::LeftButton, {}, centre);
         }},
        {"frmKRListaDeclarantes.lsvDeclarantes_KeyPress", [&] { QTest::keyClick(lsv, Qt::Key_Return); }},
        {"frmKRListaDeclarantes.cmdAceptar_Click",
         [&] { control<QPushButton>(frm, "cmdAceptar")->click(); }},
    };
    for (const auto& [evento, action] : cases) {
        const Reported reported = reportOf(action);
        EXPECT_EQ(reported.formulario, "frmKRListaDeclarantes");
        EXPECT_EQ(reported.evento, evento);
        // All three ways reach the OK code, which starts the description, while the recorded event
        // is the one actually triggered.
        EXPECT_TRUE(reported.descripcion.startsWith("frmKRListaDeclarantes.cmdAceptar_Click"))
            << reported.descripcion.toStdString();
        // A failed OK leaves the chooser open, so the next case can use it.
        EXPECT_TRUE(frm->isVisible()) << evento;  // the chooser stays open
    }
    std::filesystem::rename(kept, mdbmod);
    control<QPushButton>(frm, "cmdCancelar")->click();
    EXPECT_TRUE(closes(frm));
}

// ---- texts -----------------------------------------------------------------------------------

struct Captions {
    // The language code set in GeneralKR::intIdioma.
    int idioma;
    const char* command;
    QString titulo, aceptar, salir, declarantes, col1, col2, col3, col4;
    // Index of the ilsMDI16_ picture expected on picAceptar.
    int imagen;
};

TEST_F(ListaDeclarantes, CaptionsFollowTheModeAndTheLanguage) {
    store(tres);
    const Captions cases[] = {
        {0, "mnuAbrDec", "Abrir declarante", "&Aceptar", "Salir", "Declarantes", " NIF", " Nombre", " Municipio",
         " Provincia", 6},
        {0, "mnuEliDec", "Borrar declarante", "&Borrar", "Salir", "Declarantes", " NIF", " Nombre", " Municipio",
         " Provincia", 9},
        {1000, "mnuAbrDec", "Ireki aitortzilea", "&Ados", "Irten", "Aitortzaileak", " IFK", " Izena", " Udalerria",
         " Probintzia", 6},
        {1000, "mnuEliDec", "Deuseztatu aitortzailea", "&Ezabatu", "Irten", "Aitortzaileak", " IFK", " Izena",
         " Udalerria", " Probintzia", 9},
    };
    for (const Captions& c : cases) {
        // intIdioma is a 16-bit integer, hence the cast.
        GeneralKR::intIdioma = static_cast<int16_t>(c.idioma);
        QWidget* frm = chooser(c.command);
        ASSERT_NE(frm, nullptr);
        EXPECT_EQ(frm->windowTitle(), c.titulo);
        EXPECT_EQ(control<QPushButton>(frm, "cmdAceptar")->text(), c.aceptar);
        EXPECT_EQ(control<QPushButton>(frm, "cmdCancelar")->text(), c.salir);
        EXPECT_EQ(control<QLabel>(frm, "lblDeclarantes")->text(), c.declarantes);
        EXPECT_EQ(control<QLabel>(frm, "lblCabecera")->text(),
                  c.idioma == 0 ? "Haga click en la cabezera de la lista sobre la cabecera NIF o Nombre para ordenar"
                                : "Sakatu zerrendaren goiburuan, ordenatzeko IFZ edo izenaren gainean");
        EXPECT_EQ(control<QLabel>(frm, "lblCol1")->text(), c.col1);
        EXPECT_EQ(control<QLabel>(frm, "lblCol2")->text(), c.col2);
        EXPECT_EQ(control<QLabel>(frm, "lblCol3")->text(), c.col3);
        EXPECT_EQ(control<QLabel>(frm, "lblCol4")->text(), c.col4);
        EXPECT_TRUE(showsImage(frm, c.imagen)) << c.command;
        control<QPushButton>(frm, "cmdCancelar")->click();
        EXPECT_TRUE(closes(frm));
    }
}

// Twenty-four declarants, more than the list shows at once: whatever keys move through the list,
// and after a Tab detour through its buttons, exactly one row is highlighted, the current one,
// and OK, or Enter, opens that declarant.
TEST_F(ListaDeclarantes, TheKeysOfTheListHighlightOneRowTheOneOpened) {
    // N01 to N24, stored in the reverse order.
    std::vector<std::string> nifs;
    // Pads to two digits, so n=5 gives N05. Keys 1 to 24 go to N24 down to N01, so the NIF-sorted
    // list reverses storage order.
    for (int n = 24; n >= 1; --n) nifs.push_back(QStringLiteral("N%1").arg(n, 2, 10, QLatin1Char('0')).toStdString());
    std::vector<Stored> declarantes;
    for (size_t i = 0; i < nifs.size(); ++i)
        declarantes.push_back({static_cast<int>(i) + 1, nifs[i].c_str(), "ANA", "LARRAUNDI", 20, 5});
    store(declarantes);
    for (const bool conIntro : {false, true}) {
        QPointer<QWidget> frm = chooser("mnuAbrDec");
        ASSERT_NE(frm, nullptr);
        // The highlighted row's column 1 is checked: the first row, N01, right after opening.
        EXPECT_EQ(registertest::resaltada(list(frm), 1), "N01");
        // Each key's expected highlight: End reaches N24, Home N01, and Tab leaves the highlight
        // unchanged. The walk ends on N04.
        registertest::recorrer(list(frm), 1,
                               {{Qt::Key_Down, "N02"}, {Qt::Key_Down, "N03"}, {Qt::Key_End, "N24"},
                                {Qt::Key_Up, "N23"},   {Qt::Key_Tab, "N23"},  {Qt::Key_Up, "N22"},
                                {Qt::Key_Home, "N01"}, {Qt::Key_Tab, "N01"},  {Qt::Key_Down, "N02"},
                                {Qt::Key_Down, "N03"}, {Qt::Key_End, "N24"},  {Qt::Key_Home, "N01"},
                                {Qt::Key_Down, "N02"}, {Qt::Key_Down, "N03"}, {Qt::Key_Down, "N04"}},
                               control<QPushButton>(frm, "cmdCancelar"));
        // conIntro picks Return or a mouse click on OK. Either must open N04.
        if (conIntro)
            registertest::tecla(Qt::Key_Return);
        else
            QTest::mouseClick(control<QPushButton>(frm, "cmdAceptar"), Qt::LeftButton);
        ASSERT_TRUE(closes(frm)) << conIntro;
        EXPECT_EQ(GeneralKR::objDeclarante().NIF, "N04") << conIntro;
        QPointer<QWidget> lista = declarations();
        ASSERT_NE(lista, nullptr);
        // Closing the declarant lets the next pass trigger mnuAbrDec again.
        control<QPushButton>(lista, "cmdCerrarDec")->click();
        ASSERT_TRUE(closes(lista));
    }
}

}  // namespace
