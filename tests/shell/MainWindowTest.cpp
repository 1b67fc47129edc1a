/*
 * Drives the main window through the MainWindowTest fixture and checks several things: which
 * commands can be used, the recent-declarant menu items, the language dialog at the first
 * activation, captions in both languages, the About box, the toolbar, unloading of windows, and
 * scrolling of children too large for the area. Each test seeds declarants with addDeclarants or
 * edits the database at mdbmod with runSql. It then opens the window with openMain and reads the
 * result back through usable, recent, action and menu. Dialogs are answered by a ModalAnswer made
 * before the step that shows them, which also counts how often they appeared. Language and the
 * first-activation switch are chosen by setting GeneralKR::intIdioma and objActOnline().ActOnline
 * directly.
 */
#include <gtest/gtest.h>

#include "toolkit/Ventanas.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "MainWindowTestKit.h"
#include "common/GeneralKR.h"
#include "records/cKRDeclarante.h"
#include "shell/cKRActOnline.h"
#include "common/cKRFecha.h"

using shelltest::ModalAnswer;

namespace {

class MainWindow : public mainwindowtest::MainWindowTest {
protected:
    // Added in this order, the declarants get keys 1 to 6, as the expected menu data below show.
    // The "&" in the fifth name checks that a name's ampersand reaches the menu as a literal
    // character.
    const std::vector<std::pair<std::string, std::string>> six{
        {"11111111H", "ANA"},   {"22222222J", "BEGOÑA"},       {"33333333P", "CARMEN"},
        {"44444444A", "DAVID"}, {"55555555K", "ERRAZKIN & CIA"}, {"66666666Q", "FERMIN"}};

    // The text the menu shows for `name` (an "&&" shows as "&").
    QString shown(const char* name) const { return action(name)->iconText(); }
};

// ---- which commands can be used --------------------------------------------------------------

struct Usable {
    // The object name of a menu command or toolbar action, as looked up by usable and action.
    const char* name;
    // Whether the command must be usable when the declarants table is empty.
    bool withoutDeclarants;
    bool withDeclarants;
};

// Only opening, deleting and exporting need a stored declarant, both in the menu and on the
// toolbar (Abrir, Eliminar). Every other command stays usable either way.
const Usable kUsable[] = {
    {"mnuDeclarante", true, true},    {"mnuNuedec", true, true},
    {"mnuAbrDec", false, true},       {"mnuEliDec", false, true},
    {"mnuSalir", true, true},         {"mnuUtil", true, true},
    {"mnuExport", false, true},       {"mnuImportDec", true, true},
    {"mnuBackup", true, true},        {"mnuRestore", true, true},
    {"mnuPreferencias", true, true},  {"mnuAsistenciaOnline", true, true},
    {"mnuDescripAsisOnline", true, true}, {"mnuAsisOnline", true, true},
    {"mnuayu", true, true},           {"mnucontind", true, true},
    {"mnuacerca", true, true},        {"Nueva", true, true},
    {"Abrir", false, true},           {"Eliminar", false, true},
    {"Ayuda", true, true},            {"Salir", true, true},
};

TEST_F(MainWindow, WithoutDeclarantsOpenDeleteAndExportCannotBeUsed) {
    openMain();
    for (const Usable& u : kUsable) EXPECT_EQ(usable(u.name), u.withoutDeclarants) << u.name;
    // With no declarants the recent list has no entries at all, not blank ones.
    EXPECT_EQ(recent(), QStringList());
}

TEST_F(MainWindow, WithSixDeclarantsTheFourNewestAreOfferedNewestFirst) {
    addDeclarants(six);
    openMain();
    for (const Usable& u : kUsable) EXPECT_EQ(usable(u.name), u.withDeclarants) << u.name;
    // Six are stored but only four are offered, so the two oldest (keys 1 and 2) are left out.
    EXPECT_EQ(recent().size(), 4);
    // Each row is the action name, the caption it shows and the declarant key kept in its data. d1
    // holds the newest, key 6.
    const char* const expected[][3] = {{"d1", "66666666Q - FERMIN", "6"},
                                       {"d2", "55555555K - ERRAZKIN & CIA", "5"},
                                       {"d3", "44444444A - DAVID", "4"},
                                       {"d4", "33333333P - CARMEN", "3"}};
    for (const auto& [d, caption, key] : expected) {
        EXPECT_EQ(shown(d), QString::fromUtf8(caption)) << d;
        EXPECT_EQ(action(d)->data().toString(), QString::fromLatin1(key)) << d;
    }
}

TEST_F(MainWindow, DeshabilitarLeavesOnlyHelpAndHabilitarShowsTheRowsThatExist) {
    addDeclarants(six);
    openMain();
    // Switching off leaves only the help commands and clears the recent list.
    GeneralKR::Deshabilitar_menu();
    for (const char* name : {"mnuDeclarante", "mnuUtil", "Nueva", "Abrir", "Eliminar", "Salir"})
        EXPECT_FALSE(usable(name)) << name;
    for (const char* name : {"Ayuda", "mnuayu", "mnuAsistenciaOnline"}) EXPECT_TRUE(usable(name)) << name;
    EXPECT_EQ(recent(), QStringList());

    // Four declarants deleted while the commands were off: only two rows remain.
    testsupport::runSql(mdbmod, "DELETE FROM T01_DECLARANTES WHERE T01_CSDE IN (1, 3, 4, 6)");
    // Switching on reads the table again rather than restoring the earlier list. Keys 2 and 5
    // remain and come newest first. recent() keeps the "&" doubled, as the menu text stores it.
    GeneralKR::Habilitar_menu();
    EXPECT_EQ(recent(), (QStringList{"55555555K - ERRAZKIN && CIA|5", "22222222J - BEGOÑA|2"}));
    for (const char* name : {"mnuDeclarante", "mnuUtil", "Nueva", "Abrir", "Eliminar", "Salir"})
        EXPECT_TRUE(usable(name)) << name;

    // With the table emptied, a further off/on cycle must give exactly the no-declarant state of
    // the first test.
    testsupport::runSql(mdbmod, "DELETE FROM T01_DECLARANTES");
    GeneralKR::Deshabilitar_menu();
    GeneralKR::Habilitar_menu();
    EXPECT_EQ(recent(), QStringList());
    for (const Usable& u : kUsable) EXPECT_EQ(usable(u.name), u.withoutDeclarants) << u.name;
}

// Another copy of the program (a connection of its own) deleted a recent declarant: its menu item
// says so once, in the program's language, and opens nothing; the current declarant is a blank
// record and the menu offers the recent declarants stored now.
TEST_F(MainWindow, ARecentDeclarantAnotherCopyDeletedIsToldAndNothingOpens) {
    // Each case pairs a language value with the message text expected in that language.
    const struct Case {
        int16_t idioma;
        const char* texto;
    } cases[] = {{0, "El registro ya no existe: otra copia del programa lo ha borrado"},
                 {1000, "Erregistroa ez dago jada: programaren beste kopia batek ezabatu du"}};
    addDeclarants(six);
    openMain();
    // Each pass deletes, behind the menu's back, whichever declarant d1 currently offers, and then
    // triggers d1.
    for (const Case& c : cases) {
        GeneralKR::intIdioma = c.idioma;
        const QString borrado = action("d1")->data().toString();
        testsupport::runSql(mdbmod, "DELETE FROM T01_DECLARANTES WHERE T01_CSDE = " + borrado.toStdString());
        // Counts any error report, which must stay at zero: a declarant that no longer exists is
        // told as a message, not reported as an error.
        ModalAnswer informe(ModalAnswer::named(QStringLiteral("frmKRGestErrores")),
                            [](QWidget* w) { shelltest::click(w, "cmdAceptar"); });
        // mensajeDe runs the trigger and records the message box it shows, closing it with
        // cmdAceptar.
        const shelltest::Shown dicho = shelltest::mensajeDe([&] { action("d1")->trigger(); }, "cmdAceptar");
        EXPECT_EQ(dicho.mensaje, QString::fromUtf8(c.texto));
        EXPECT_EQ(dicho.titulo, "KIRU");
        EXPECT_FALSE(dicho.conCancelar);
        EXPECT_EQ(informe.times(), 0);
        EXPECT_TRUE(principal->findChild<QMdiArea*>()->subWindowList().isEmpty());
        // The current declarant is reset to a blank record (key 0, empty NIF), not left pointing
        // at the deleted row.
        EXPECT_EQ(GeneralKR::objDeclarante().CSDE, 0);
        EXPECT_EQ(GeneralKR::objDeclarante().NIF, QString());
        EXPECT_FALSE(recent().join(',').contains('|' + borrado)) << recent().join(',').toStdString();
    }
    // After both passes keys 6 and 5 are gone, so the four remaining declarants fill the list.
    EXPECT_EQ(recent(), (QStringList{"44444444A - DAVID|4", "33333333P - CARMEN|3", "22222222J - BEGOÑA|2",
                                     "11111111H - ANA|1"}));
}

TEST_F(MainWindow, AFailingDataServerReachesTheCallerOfHabilitarMenu) {
    openMain();
    // Removing the database file makes the data server fail inside Habilitar_menu.
    std::filesystem::remove(mdbmod);
    try {
        GeneralKR::Habilitar_menu();
        ADD_FAILURE() << "no error";
    } catch (const dispatch::ComError& e) {
        // rfind with start 0 checks that the description begins with the routine's name followed
        // by CR LF.
        EXPECT_EQ(e.description().rfind("General.Habilitar_menu\r\n", 0), 0u) << e.description();
    }
}

// The language dialog switches the commands off while it is open; they are on again after it,
// with the recent declarants.
TEST_F(MainWindow, TheFirstActivationAsksForTheLanguageWithTheCommandsOff) {
    addDeclarants({{"11111111H", "ANA"}});
    // -1 marks the switch as not chosen, which makes the first activation show the language
    // dialog.
    GeneralKR::objActOnline().ActOnline = -1;
    bool offWhileAsked = false;
    ModalAnswer answer(ModalAnswer::named("frmKRIdioma"), [&](QWidget* dialog) {
        // Read while the dialog is still open, so it captures the commands as the dialog sees
        // them.
        offWhileAsked = !usable("mnuDeclarante") && !usable("Salir") && recent().isEmpty();
        shelltest::click(dialog, "cmdEuskara");
    });
    openMain();
    EXPECT_TRUE(shelltest::activate(principal));
    // Polls until the dialog was answered once and the commands are back on, since both follow the
    // activation.
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.times() == 1 && usable("mnuDeclarante"); }));
    EXPECT_TRUE(offWhileAsked);
    EXPECT_EQ(recent(), QStringList{"11111111H - ANA|1"});
    // The Basque caption proves the button choice was applied to the menus.
    EXPECT_EQ(menu("mnuDeclarante")->title(), QStringLiteral("&Aitortzailea"));
}

// A child window shown before the first activation is handled (a command reached at once) keeps
// the commands off: the activation does not switch them on under it.
TEST_F(MainWindow, TheFirstActivationLeavesTheCommandsOffUnderAnOpenChild) {
    // With the switch chosen, no language dialog can take the place of the child window.
    GeneralKR::objActOnline().ActOnline = 0;
    addDeclarants({{"11111111H", "ANA"}});
    openMain();
    auto* hija = new QWidget;
    hija->setObjectName(QStringLiteral("frmHija"));
    Ventanas::MostrarHija(hija);
    GeneralKR::Deshabilitar_menu();
    ASSERT_TRUE(shelltest::activate(principal));
    // Lets work posted by the activation run before the commands are checked.
    QTest::qWait(0);
    QApplication::processEvents();
    EXPECT_FALSE(usable("mnuDeclarante"));
    EXPECT_FALSE(usable("Salir"));
}

// With the switch chosen the first activation asks nothing and shows the declarants of that
// moment; no later activation asks or reads them again, even once the switch reads "not chosen".
TEST_F(MainWindow, WithTheSwitchChosenNoActivationAsksForTheLanguage) {
    // Switch values 0 and 1 both count as chosen. beforeFirst is stored between opening and the
    // first activation, and beforeSecond after it.
    struct Case {
        int16_t sw;
        std::pair<std::string, std::string> beforeFirst, beforeSecond;
    };
    const Case cases[] = {{0, {"11111111H", "ANA"}, {"22222222J", "BEGOÑA"}},
                          {1, {"33333333P", "CARMEN"}, {"44444444A", "DAVID"}}};
    QWidget other;
    for (const Case& c : cases) {
        GeneralKR::objActOnline().ActOnline = c.sw;
        ModalAnswer language(ModalAnswer::named("frmKRIdioma"), [](QWidget* d) { d->close(); });
        openMain();
        addDeclarants({c.beforeFirst});
        const QString newest = QString::fromStdString(c.beforeFirst.first + " - " +
                                                      c.beforeFirst.second);
        // The declarant stored after openMain must show, so the list is read at the first
        // activation and not when the window opens.
        EXPECT_TRUE(shelltest::activate(principal));
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return !recent().isEmpty() && recent().front().startsWith(newest);
        })) << c.sw;
        EXPECT_EQ(language.times(), 0) << c.sw;

        // Setting "not chosen" after the first activation must not bring the dialog back.
        GeneralKR::objActOnline().ActOnline = -1;
        addDeclarants({c.beforeSecond});
        const QStringList shownAfterFirst = recent();
        // Activating another widget and then the main window again gives a second activation.
        EXPECT_TRUE(shelltest::activate(&other));
        EXPECT_TRUE(shelltest::activate(principal));
        QCoreApplication::processEvents();
        EXPECT_EQ(language.times(), 0) << c.sw;
        // The declarant stored in between is not shown, so later activations do not reread the
        // list.
        EXPECT_EQ(recent(), shownAfterFirst) << c.sw;

        // Closing and running deferred deletes lets the next case open a fresh main window.
        principal->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// ---- captions ----------------------------------------------------------------------------------

struct Texts {
    const char* name;
    const char* spanish;
    const char* basque;
};

// Submenu titles or action texts for each command, in Spanish and Basque.
const Texts kCaptions[] = {
    {"mnuDeclarante", "Dec&larante", "&Aitortzailea"},
    {"mnuNuedec", "Nuevo declarante", "Aitortzaile berria"},
    {"mnuAbrDec", "Abrir declarante", "Ireki aitortzilea"},
    {"mnuEliDec", "Borrar declarante", "Deuseztatu aitortzailea"},
    {"mnuSalir", "Salir", "Irten"},
    {"mnuUtil", "Utilidades", "Aukerak"},
    {"mnuExport", "Exportación datos de declarantes", "Esportatu aitortzaileen datuak"},
    {"mnuImportDec", "Importación datos de declarantes", "Aitortzaileen inpotazioa"},
    {"mnuBackup", "Crear copia de seguridad", "Segurtasun kopia sortu"},
    {"mnuRestore", "Restaurar copia de seguridad", "Segurtasun kopia leheneratu"},
    {"mnuPreferencias", "Preferencias", "Lehentasunak"},
    {"mnuAsistenciaOnline", "Asistencia on-line", "On-line laguntza"},
    {"mnuDescripAsisOnline", "Descripción del servicio", "Deskripzioa"},
    {"mnuAsisOnline", "Asistencia on-line", "On-line laguntza"},
    {"mnuayu", "Ayuda", "Laguntza"},
    {"mnucontind", "Contenido e indice", "Edukia eta aurkibidea"},
    {"mnuacerca", "Acerca del programa", "Programari buruz"},
};

// The toolbar actions carry the same words as tooltips.
const Texts kTooltips[] = {
    {"Nueva", "Nuevo declarante", "Aitortzaile berria"},
    {"Abrir", "Abrir declarante", "Ireki aitortzilea"},
    {"Eliminar", "Borrar declarante", "Deuseztatu aitortzailea"},
    {"Ayuda", "Ayuda", "Laguntza"},
    {"Salir", "Salir", "Irten"},
};

TEST_F(MainWindow, ChangingTheLanguageInThePreferencesRecaptionsEverything) {
    openMain();
    // The empty option checks the captions at start-up, which are Spanish. Then Basque is chosen,
    // then Spanish again.
    for (const char* option : {"", "optEuskera", "optCastellano"}) {
        if (*option) {
            ModalAnswer answer(ModalAnswer::named("frmKRPreferencias"), [&](QWidget* dialog) {
                dialog->findChild<QRadioButton*>(QString::fromLatin1(option))->click();
                shelltest::click(dialog, "cmdAceptar");
            });
            action("mnuPreferencias")->trigger();
            EXPECT_EQ(answer.times(), 1);
        }
        const bool basque = option == std::string("optEuskera");
        const auto text = [basque](const Texts& t) { return QString::fromUtf8(basque ? t.basque : t.spanish); };
        EXPECT_EQ(principal->windowTitle(),
                  basque ? QStringLiteral("Zenbait Hidrokarburoren Txikizkako Salmenten gaineko Zerga")
                         : QStringLiteral("Impuesto sobre Ventas Minoristas de Determinados Hidrocarburos"));
        for (const Texts& t : kCaptions) {
            // Submenus are found as QMenu children by object name. Any other name is a plain
            // action and its text is compared.
            const QMenu* m = principal->findChild<QMenu*>(QString::fromLatin1(t.name));
            EXPECT_EQ(m ? m->title() : action(t.name)->text(), text(t)) << t.name;
        }
        for (const Texts& t : kTooltips) EXPECT_EQ(action(t.name)->toolTip(), text(t)) << t.name;
    }
}

// ---- the About box ----------------------------------------------------------------------------

TEST_F(MainWindow, TheAboutBoxShowsTheVersionInTheLanguage) {
    // The texts are in the order they are gathered below: window title, lblVersion, cmdAceptar,
    // lblTitulo. The Basque box is closed with picAceptar, not the button.
    struct Case {
        int16_t idioma;
        const char* closeWith;
        QStringList texts;  // caption, version, button, title
    };
    const Case cases[] = {
        {0, "cmdAceptar", {"Acerca del programa", "Versión 1.2.3", "Aceptar", "Declaraciones modelo 913"}},
        {1000, "picAceptar", {"Programari buruz", "1.2.3 bertsioa", "&Ados", "913 ereduko aitorpenak"}},
    };
    // The version in both expected texts comes from this value, placed differently in each
    // language.
    GeneralKR::strVersion = QStringLiteral("1.2.3");
    openMain();
    for (const Case& c : cases) {
        GeneralKR::intIdioma = c.idioma;
        QStringList seen;
        ModalAnswer answer(ModalAnswer::named("frmKRAbout"), [&](QWidget* box) {
            seen << box->windowTitle();
            for (const char* name : {"lblVersion", "cmdAceptar", "lblTitulo"}) seen << shelltest::textOf(box, name);
            shelltest::click(box, c.closeWith);
        });
        action("mnuacerca")->trigger();
        EXPECT_EQ(answer.times(), 1) << c.closeWith;
        EXPECT_EQ(seen, c.texts);
    }
}

// ---- the toolbar, unloading --------------------------------------------------------------------

TEST_F(MainWindow, TheToolbarRunsTheCommandOfTheButtonsKeyOnly) {
    openMain();
    // Keys that differ only in case or a trailing blank, an unknown key and an empty key all do
    // nothing.
    for (const char* key : {"salir", "Salir ", "Otra", ""}) principal->tlbMdi_ButtonClick(QString::fromLatin1(key));
    EXPECT_TRUE(principal->isVisible());
    EXPECT_TRUE(quits.empty());

    auto* toolbar = principal->findChild<QToolBar*>(QStringLiteral("tlbMdi"));
    ASSERT_NE(toolbar, nullptr);
    QStringList keys;
    // Each toolbar button carries its key in its data, in this order.
    for (QAction* button : toolbar->actions()) keys << button->data().toString();
    EXPECT_EQ(keys, (QStringList{"Nueva", "Abrir", "Eliminar", "Ayuda", "Salir"}));
    qobject_cast<QToolButton*>(toolbar->widgetForAction(action("Salir")))->click();
    // quits records exit codes. Only the exact "Salir" key quits, with code 0, and hides the
    // window.
    EXPECT_EQ(quits, std::vector<int>{0});
    EXPECT_FALSE(principal->isVisible());
}

TEST_F(MainWindow, DescargarFormulariosUnloadsEveryOtherWindow) {
    openMain();
    auto* area = principal->findChild<QMdiArea*>(QStringLiteral("mdiArea"));
    const auto child = [area](const char* name) {
        auto* form = new QWidget;
        form->setObjectName(QString::fromLatin1(name));
        area->addSubWindow(form)->show();
        return QPointer<QWidget>(form);
    };
    // QPointer becomes null once the form is deleted, so the checks below cover both hidden and
    // deleted forms.
    QPointer<QWidget> list = child("frmKRListaDeclaraciones");
    QPointer<QWidget> kept = child("frmKRDeclarante");
    QWidget other;
    other.setObjectName(QStringLiteral("frmOtra"));
    other.show();

    // Every window except the named form closes: the other MDI child and the separate top-level
    // widget. The main window stays.
    principal->DescargarFormularios(QStringLiteral("frmKRDeclarante"));
    // Runs pending deleteLater calls before the QPointers are read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(list && list->isVisible());
    EXPECT_TRUE(kept && kept->isVisible());
    EXPECT_FALSE(other.isVisible());
    EXPECT_TRUE(principal->isVisible());
    EXPECT_TRUE(quits.empty());

    // Quitting also unloads the form that was kept, and leaves no current MDI child.
    action("mnuSalir")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(kept && kept->isVisible());
    EXPECT_EQ(MDIKR::actual(), nullptr);
    EXPECT_EQ(quits, std::vector<int>{0});
}

// On a small screen a child larger than the area is reached with the area's scroll bars: scrolled
// to their ends, the child's right and bottom edges come into view.
TEST_F(MainWindow, AChildThatDoesNotFitTheAreaIsReachedWithScrollBars) {
    struct Case {
        QSize child;
        bool horizontal, vertical;
    };
    openMain();
    // In an 800x600 window, 300x200 fits the area. A width of 870 forces the horizontal bar and a
    // height of 900 the vertical one.
    principal->resize(800, 600);
    auto* area = principal->findChild<QMdiArea*>(QStringLiteral("mdiArea"));
    for (const Case& c : {Case{{300, 200}, false, false}, Case{{870, 200}, true, false}, Case{{300, 900}, false, true},
                          Case{{870, 900}, true, true}}) {
        const QString what = QStringLiteral("%1x%2").arg(c.child.width()).arg(c.child.height());
        auto* hija = new QWidget;
        hija->setObjectName(QStringLiteral("frmHija"));
        hija->setFixedSize(c.child);
        Ventanas::MostrarHija(hija);
        auto* marco = qobject_cast<QMdiSubWindow*>(hija->parentWidget());
        ASSERT_NE(marco, nullptr);
        QScrollBar* barras[] = {area->horizontalScrollBar(), area->verticalScrollBar()};
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return barras[0]->isVisible() == c.horizontal && barras[1]->isVisible() == c.vertical;
        })) << what.toStdString();
        // Scrolled to each bar's maximum, the frame's right and bottom edges must lie inside the
        // viewport.
        for (QScrollBar* barra : barras) barra->setValue(barra->maximum());
        QApplication::processEvents();
        const QRect vista = area->viewport()->rect();
        EXPECT_LE(marco->geometry().right(), vista.right()) << what.toStdString();
        EXPECT_LE(marco->geometry().bottom(), vista.bottom()) << what.toStdString();
        // Unloads each child and deletes it before the next size, so only one child affects the
        // bars.
        Ventanas::Descargar(hija);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
