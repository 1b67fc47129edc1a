/*
 * Tests the first-run language dialog and the preferences dialog against the settings a previous
 * session stored. Each test first stores a language and an update switch, then opens a modal
 * dialog. A ModalAnswer registered beforehand acts inside that dialog while exec() runs and must
 * end it. Afterwards the test checks the stored settings, GeneralKR::intIdioma (0 for "C", 1000
 * for "E") and the main window's title. The last tests hold the data file from another running
 * copy, to check that a refused Aceptar stores nothing and leaves the dialog usable.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QTextDocumentFragment>
#include <optional>

#include "OtraCopiaOcupada.h"
#include "ShellTestKit.h"
#include "common/GeneralKR.h"
#include "shell/MDIKR.h"
#include "shell/cKRActOnline.h"
#include "common/cKRFecha.h"
#include "shell/frmKRIdioma.h"
#include "shell/frmKRPreferencias.h"

using shelltest::ModalAnswer;

namespace {

// Reads the tick of the check box with that object name inside the dialog.
bool ticked(QWidget* dialog, const char* name) {
    return dialog->findChild<QCheckBox*>(QString::fromLatin1(name))->isChecked();
}

// Builds on shelltest::ProgramTest, which supplies setting(), switchAfterEachClick() and mdbmod as
// used below.
class LanguageDialogs : public shelltest::ProgramTest {
protected:
    // Stores a language and a switch as a previous session left them.
    void stored(const char* idioma, int16_t sw) {
        GeneralKR::objFecha().IDI(QString::fromLatin1(idioma));
        GeneralKR::objActOnline().GuardarActOnline(sw);
    }
};

// ---- the first-run language dialog ---------------------------------------------------------

TEST_F(LanguageDialogs, AtFirstRunTheCheckIsSwitchedOnAtOnce) {
    // A stored switch of -1 still yields a ticked box, and "1" is already stored while the dialog
    // is open, before any button is clicked.
    stored("C", -1);
    std::string storedWhileOpen;
    bool boxTicked = false;
    // The handler runs when the dialog named frmKRIdioma shows; clicking cmdEuskara is what ends
    // exec().
    ModalAnswer answer(ModalAnswer::named("frmKRIdioma"), [&](QWidget* dialog) {
        storedWhileOpen = setting("T00_ActOnline");
        boxTicked = ticked(dialog, "chkActualizaciones");
        // The title is the same bilingual text whatever language is stored.
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Hizkuntza hautapena / Selección de Idioma"));
        shelltest::click(dialog, "cmdEuskara");
    });
    MDIKR principal;
    frmKRIdioma(&principal).exec();
    EXPECT_EQ(answer.times(), 1);
    EXPECT_TRUE(boxTicked);
    EXPECT_EQ(storedWhileOpen, "1");
    EXPECT_EQ(GeneralKR::objFecha().IDI(), QStringLiteral("E"));
    EXPECT_EQ(setting("T00_Idioma"), "E");
    // Choosing Euskara sets intIdioma to 1000 and retitles the main window the dialog belongs to.
    EXPECT_EQ(GeneralKR::intIdioma, 1000);
    EXPECT_EQ(principal.windowTitle(),
              QStringLiteral("Zenbait Hidrokarburoren Txikizkako Salmenten gaineko Zerga"));
}

TEST_F(LanguageDialogs, EveryClickOfTheBoxStoresTheSwitch) {
    stored("E", 0);
    std::vector<std::string> afterClicks;
    bool boxTicked = true;
    std::string atLoad;
    ModalAnswer answer(ModalAnswer::named("frmKRIdioma"), [&](QWidget* dialog) {
        boxTicked = ticked(dialog, "chkActualizaciones");
        atLoad = setting("T00_ActOnline");
        // Starting from a stored 0, the first click stores "1" and the second "0": each click
        // writes at once, not on closing.
        afterClicks = switchAfterEachClick(dialog, "chkActualizaciones", 2);
        shelltest::click(dialog, "cmdCastellano");
    });
    frmKRIdioma().exec();
    EXPECT_FALSE(boxTicked);
    EXPECT_EQ(atLoad, "0");
    EXPECT_EQ(afterClicks, (std::vector<std::string>{"1", "0"}));
    EXPECT_EQ(setting("T00_Idioma"), "C");
    EXPECT_EQ(GeneralKR::intIdioma, 0);
}

TEST_F(LanguageDialogs, TheCurrentLanguageHasTheFocusAndEnterMovesOn) {
    for (const char* idioma : {"C", "E"}) {
        stored(idioma, 1);
        QString focused, afterEnter;
        ModalAnswer answer(ModalAnswer::named("frmKRIdioma"), [&](QWidget* dialog) {
            // Waiting for activation makes QApplication::focusWidget() belong to this dialog.
            EXPECT_TRUE(QTest::qWaitFor([dialog] { return dialog->isActiveWindow(); }));
            focused = QApplication::focusWidget()->objectName();
            // Return only moves the focus on, from Castellano to Euskara and from Euskara to the
            // check box. It chooses nothing, so closing afterwards keeps the stored language.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            afterEnter = QApplication::focusWidget()->objectName();
            dialog->close();
        });
        frmKRIdioma().exec();
        const bool castellano = idioma == std::string("C");
        EXPECT_EQ(focused, castellano ? "cmdCastellano" : "cmdEuskara");
        EXPECT_EQ(afterEnter, castellano ? "cmdEuskara" : "chkActualizaciones");
        EXPECT_EQ(GeneralKR::objFecha().IDI(), QString::fromLatin1(idioma));  // nothing chosen
    }
}

// ---- the preferences dialog ----------------------------------------------------------------

TEST_F(LanguageDialogs, PreferencesShowTheSettingsInTheLanguage) {
    struct Case {
        const char* idioma;
        int16_t sw;
        // The numbers name the captions each entry belongs to, in the order the checks below read
        // them.
        QStringList texts;  // caption, 208, 209, 210, 25, 28, 29
    };
    const Case cases[] = {
        {"C", 1,
         {"Preferencias", "Actualizar ahora.", "Activar actualizaciones al iniciar programa",
          "Actualizaciones", "Idioma", "&Aceptar", "&Cancelar"}},
        {"E", -1,
         {"Lehentasunak", "Eguneratu orain", "Aktibatu eguneratzea programa hastean",
          "Egunerakoak", "Hizkuntza", "&Ados", "&Utzi"}}};
    for (const Case& c : cases) {
        stored(c.idioma, c.sw);
        frmKRPreferencias dialog;
        EXPECT_EQ(dialog.windowTitle(), c.texts[0]);
        auto* link = dialog.findChild<QLabel*>("lblActualizarAhora");
        // The label holds a rich-text link, so its HTML is turned into plain text before
        // comparing.
        EXPECT_EQ(QTextDocumentFragment::fromHtml(link->text()).toPlainText(), c.texts[1]);
        EXPECT_EQ(shelltest::textOf(&dialog, "chkActualizaciones"), c.texts[2]);
        EXPECT_EQ(shelltest::textOf(&dialog, "lblActualizaciones"), c.texts[3]);
        EXPECT_EQ(shelltest::textOf(&dialog, "lblIdioma"), c.texts[4]);
        EXPECT_EQ(shelltest::textOf(&dialog, "cmdAceptar"), c.texts[5]);
        EXPECT_EQ(shelltest::textOf(&dialog, "cmdCancelar"), c.texts[6]);
        EXPECT_EQ(ticked(&dialog, "chkActualizaciones"), c.sw == 1);
        const bool castellano = c.idioma == std::string("C");
        EXPECT_EQ(dialog.findChild<QRadioButton*>("optCastellano")->isChecked(), castellano);
        EXPECT_EQ(dialog.findChild<QRadioButton*>("optEuskera")->isChecked(), !castellano);
    }
}

TEST_F(LanguageDialogs, AceptarStoresTheChoicesAndCancelarNothing) {
    struct Case {
        const char* button;
        std::string idioma, sw;
    };
    // Both cases pick Castellano and untick the box. Cancelar leaves "E" and "1" stored, while
    // Aceptar stores "C" and "0", and the main title follows whichever language ends up stored.
    for (const Case& c : {Case{"cmdCancelar", "E", "1"}, Case{"cmdAceptar", "C", "0"}}) {
        stored("E", 1);
        MDIKR principal;
        ModalAnswer answer(ModalAnswer::named("frmKRPreferencias"), [&](QWidget* dialog) {
            dialog->findChild<QRadioButton*>("optCastellano")->click();
            shelltest::clickCheckBox(dialog, "chkActualizaciones");
            EXPECT_EQ(setting("T00_ActOnline"), "1");  // not before Aceptar
            shelltest::click(dialog, c.button);
        });
        frmKRPreferencias(&principal).exec();
        EXPECT_EQ(answer.times(), 1);
        EXPECT_EQ(setting("T00_Idioma"), c.idioma) << c.button;
        EXPECT_EQ(setting("T00_ActOnline"), c.sw) << c.button;
        EXPECT_EQ(GeneralKR::intIdioma, c.idioma == "E" ? 1000 : 0);
        EXPECT_EQ(principal.windowTitle(),
                  c.idioma == "E"
                      ? QStringLiteral("Zenbait Hidrokarburoren Txikizkako Salmenten gaineko Zerga")
                      : QStringLiteral(
                            "Impuesto sobre Ventas Minoristas de Determinados Hidrocarburos"));
    }
}

// Another copy holds the file past the wait when Aceptar stores the choices: the notice says so in
// the program's language, and the dialog stays with what was chosen, so Aceptar once the other copy
// lets go stores the choices and closes it.
TEST_F(LanguageDialogs, AceptarThatMeetsAnotherCopyBusyKeepsTheDialogForTheRetry) {
    stored("E", 1);
    MDIKR principal;
    std::optional<shelltest::OtraCopiaOcupada> otra;
    // The other copy must be holding the file before the dialog opens, so the first Aceptar meets
    // it busy.
    otra.emplace(mdbmod, shelltest::kGuardandoLargo);
    ASSERT_TRUE(otra->ready());
    ModalAnswer answer(ModalAnswer::named("frmKRPreferencias"), [&](QWidget* dialog) {
        dialog->findChild<QRadioButton*>("optCastellano")->click();
        shelltest::clickCheckBox(dialog, "chkActualizaciones");
        // The notice is in Basque because "E" is the stored language the program runs in.
        EXPECT_EQ(shelltest::avisoSinInforme([&] { shelltest::click(dialog, "cmdAceptar"); }),
                  "Programaren beste kopia bat datuak gordetzen ari da: ez da ezer gorde. Saiatu berriro une batean");
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(dialog->findChild<QRadioButton*>("optCastellano")->isChecked());
        EXPECT_FALSE(ticked(dialog, "chkActualizaciones"));
        // Releasing and destroying the other copy frees the file; this second Aceptar then stores
        // the choices and ends exec().
        otra->soltar();
        otra.reset();
        shelltest::click(dialog, "cmdAceptar");
    });
    frmKRPreferencias(&principal).exec();
    EXPECT_EQ(answer.times(), 1);
    EXPECT_EQ(setting("T00_Idioma"), "C");
    EXPECT_EQ(setting("T00_ActOnline"), "0");
}

// Another copy holds the file past the wait when Aceptar stores the choices, and the user then
// gives up with Cancelar: the program goes on with the settings the file holds.
class PreferencesWhileAnotherCopyIsBusy : public LanguageDialogs,
                                          public testing::WithParamInterface<shelltest::Ocupada> {};

// The dialog switches to the language not stored and unticks the box, so anything written by
// mistake would show in the checks after Cancelar.
TEST_P(PreferencesWhileAnotherCopyIsBusy, CancelarAfterARefusedAceptarLeavesTheSettingsAsStored) {
    const shelltest::Ocupada& c = GetParam();
    const bool euskera = c.idioma == 1000;
    stored(euskera ? "E" : "C", 1);
    MDIKR principal;
    std::optional<shelltest::OtraCopiaOcupada> otra;
    // Each parameter sets how the other copy holds the file and what notice in which language is
    // expected.
    otra.emplace(mdbmod, c.como);
    ASSERT_TRUE(otra->ready());
    ModalAnswer answer(ModalAnswer::named("frmKRPreferencias"), [&](QWidget* dialog) {
        dialog->findChild<QRadioButton*>(euskera ? "optCastellano" : "optEuskera")->click();
        shelltest::clickCheckBox(dialog, "chkActualizaciones");
        EXPECT_EQ(shelltest::avisoSinInforme([&] { shelltest::click(dialog, "cmdAceptar"); }),
                  QString::fromUtf8(c.aviso));
        shelltest::click(dialog, "cmdCancelar");
    });
    frmKRPreferencias(&principal).exec();
    // The other copy is released only after the dialog has closed, so every click met a busy file,
    // and the settings are read afterwards.
    otra.reset();
    EXPECT_EQ(answer.times(), 1);
    EXPECT_EQ(setting("T00_ActOnline"), "1");
    // Both the file and the in-memory objects must still carry the stored switch and language.
    EXPECT_EQ(GeneralKR::objActOnline().ActOnline, 1);
    EXPECT_EQ(setting("T00_Idioma"), euskera ? "E" : "C");
    EXPECT_EQ(GeneralKR::objFecha().IDI(), euskera ? QStringLiteral("E") : QStringLiteral("C"));
}

// NombreDe gives each busy case its own test name.
INSTANTIATE_TEST_SUITE_P(OtraCopia, PreferencesWhileAnotherCopyIsBusy, testing::ValuesIn(shelltest::kOcupadas),
                         shelltest::NombreDe);

}  // namespace
