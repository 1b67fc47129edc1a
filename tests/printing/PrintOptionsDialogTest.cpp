// The print options dialog: copies, the presentation date and its messages, the printer dialog,
// and printing on acceptance.
#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QPrintDialog>
#include <QTabWidget>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>
#include <memory>

#include "PrintTestKit.h"
#include "printing/SalidaImpresion.h"
#include "records/cKRImprimir.h"
#include "printing/frmKRImp.h"
#include "common/Desktop.h"
#include "common/cKRFecha.h"

using namespace printtest;
using shelltest::ModalAnswer;

namespace {

// Each test builds its own frmKRImp on top of PrintTest. That base fixture stores the road
// declaration, presets the options (2003, second quarter, presentation date "01/05/2003") and
// records every print job in `jobs`.
class PrintOptionsDialogTest : public PrintTest {
protected:
    // With `now` frozen, "today" in the dialog is always 09/03/2004, or 2004/03/09 in the Basque
    // layout.
    shelltest::FakeClock clock;
    std::unique_ptr<frmKRImp> dialog;

    void SetUp() override {
        PrintTest::SetUp();
        clock.now = QDateTime(QDate(2004, 3, 9), QTime(12, 0)).toSecsSinceEpoch();
        clock.advances = false;
    }
    void TearDown() override {
        // The dialog is destroyed before the base fixture's teardown runs.
        dialog.reset();
        PrintTest::TearDown();
    }
    // The date language is set before the dialog is created, so that the dialog opens with that
    // layout's mask: "C" gives "__/__/____" and "E" gives "____/__/__".
    void open(const char* language = "C") {
        GeneralKR::objFecha().IDI(QString::fromLatin1(language));
        dialog = std::make_unique<frmKRImp>();
        // A fatal assertion here leaves only this helper, not the calling test.
        ASSERT_TRUE(shelltest::activate(dialog.get()));
    }
    QLineEdit* date() const { return dialog->findChild<QLineEdit*>("txtFechaPresentacion"); }
    bool acceptEnabled() const { return dialog->findChild<QPushButton*>("cmdAceptar")->isEnabled(); }
    // Reads the accept picture's "imagen" property; it is 14 while no copy is ticked and 6 once
    // one is.
    int acceptPicture() const { return dialog->findChild<QToolButton*>("picAceptar")->property("imagen").toInt(); }
    // Accepts with `text` in the date box; gives the message shown ("" when none).
    QString acceptWith(const QString& text) {
        date()->setText(text);
        QString message;
        // The answer is installed before the click so that the modal message box opened during the
        // click is dismissed, and its text captured. When no box opens, `message` stays empty.
        ModalAnswer answer(ModalAnswer::messageBox(), [&](QWidget* box) { message = shelltest::pressOk(box); });
        shelltest::click(dialog.get(), "cmdAceptar");
        return message;
    }
};

TEST_F(PrintOptionsDialogTest, OpensWithNoCopyTheDateMaskedAndAcceptDisabled) {
    open();
    // The title includes its trailing space.
    EXPECT_EQ(dialog->windowTitle(), "Imprimir - Opciones ");
    EXPECT_EQ(shelltest::textOf(dialog.get(), "chkEntBan"), "Obtencion del resumen para la entidad bancaria");
    EXPECT_EQ(date()->text(), "__/__/____");
    EXPECT_FALSE(date()->isEnabled());
    EXPECT_FALSE(acceptEnabled());
    EXPECT_EQ(acceptPicture(), 14);
}

// Ticking chkadm sets 09/03/2004. After the date is edited to 01/02/2004, ticking chkBor puts
// 09/03/2004 back. Unticking both restores the mask and disables accept.
TEST_F(PrintOptionsDialogTest, TickingACopyPutsTodaysDateBackEveryTime) {
    open();
    shelltest::clickCheckBox(dialog.get(), "chkadm");
    EXPECT_EQ(date()->text(), "09/03/2004");
    EXPECT_TRUE(date()->isEnabled());
    EXPECT_TRUE(acceptEnabled());
    EXPECT_EQ(acceptPicture(), 6);
    date()->setText("01/02/2004");
    shelltest::clickCheckBox(dialog.get(), "chkBor");
    EXPECT_EQ(date()->text(), "09/03/2004");
    shelltest::clickCheckBox(dialog.get(), "chkBor");
    shelltest::clickCheckBox(dialog.get(), "chkadm");
    EXPECT_EQ(date()->text(), "__/__/____");
    EXPECT_FALSE(acceptEnabled());
}

TEST_F(PrintOptionsDialogTest, InBasqueTheDateAndTheMaskFollowTheBasqueLayout) {
    open("E");
    EXPECT_EQ(date()->text(), "____/__/__");
    shelltest::clickCheckBox(dialog.get(), "chkint");
    EXPECT_EQ(date()->text(), "2004/03/09");
}

// The day 31 of April, the wrong separator, the five-digit year and the empty text get the format
// message. 31/12/2002 and even the bare mask get the limit message instead.
TEST_F(PrintOptionsDialogTest, BadDatesAndDatesBeforeTheLimitAreRefusedWithTheirMessage) {
    open();
    shelltest::clickCheckBox(dialog.get(), "chkadm");
    const std::pair<const char*, const char*> cases[] = {
        {"31/04/2005", "La Fecha de presentación introducida no es correcta"},
        {"01.01.2004", "La Fecha de presentación introducida no es correcta"},
        {"01/05/02003", "La Fecha de presentación introducida no es correcta"},
        {"", "La Fecha de presentación introducida no es correcta"},
        {"31/12/2002", "La Fecha de presentación no puede ser anterior al 01/01/2003"},
        {"__/__/____", "La Fecha de presentación no puede ser anterior al 01/01/2003"},
    };
    // Each refusal must leave the dialog open with the focus back on the date box, so the next
    // case types into the same dialog.
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(acceptWith(text), message);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->focusWidget(), date());
    }
    // No refused date may start a job.
    EXPECT_TRUE(jobs.empty());
}

TEST_F(PrintOptionsDialogTest, InBasqueTheLimitMessageBreaksTheLine) {
    open("E");
    shelltest::clickCheckBox(dialog.get(), "chkadm");
    // The Basque limit message carries a "\r\n " break inside it.
    EXPECT_EQ(acceptWith("2002/12/31"), "Aurkezpen data ezin da 2003/01/01\r\n baino lehenagokoa izan");
}

// With chkint and chkEntBan ticked, two jobs run and the taxpayer's copy comes first. Page 1 of
// the second job must hold the presentation date line at (85, 153) in bold Arial 8, placed as
// Izquierda, so it is lifted by 0.35 of its height.
TEST_F(PrintOptionsDialogTest, AcceptingStoresTheChoicesClosesAndPrints) {
    open();
    shelltest::clickCheckBox(dialog.get(), "chkint");
    shelltest::clickCheckBox(dialog.get(), "chkEntBan");
    EXPECT_EQ(acceptWith("15/04/2003"), "");
    EXPECT_FALSE(dialog->isVisible());
    const cKRImprimir& opciones = GeneralKR::objImprimir();
    EXPECT_EQ(std::make_tuple(opciones.Administracion, opciones.Interesado, opciones.Borrador, opciones.EntBank),
              std::make_tuple(false, true, false, true));
    EXPECT_EQ(opciones.FechaPresentacion, "15/04/2003");
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].documento, "913_12345678Z_2003-2T_Interesado");
    EXPECT_THAT(jobs[1].texts(1), testing::Contains(expected(
        {At::Izquierda, 85, 153, "2003/04/15ean /// 15/04/2003", arial(8, true)})));
}

// Cancelling stores nothing: the tick on chkadm is dropped, while the preset Borrador and the date
// from the fixture's setup stay.
TEST_F(PrintOptionsDialogTest, CancelPrintsNothingAndLeavesTheOptions) {
    GeneralKR::objImprimir().Borrador = true;
    open();
    shelltest::clickCheckBox(dialog.get(), "chkadm");
    shelltest::click(dialog.get(), "cmdCancelar");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(GeneralKR::objImprimir().Administracion);
    EXPECT_TRUE(GeneralKR::objImprimir().Borrador);
    EXPECT_EQ(GeneralKR::objImprimir().FechaPresentacion, "01/05/2003");
    EXPECT_TRUE(jobs.empty());
}

TEST_F(PrintOptionsDialogTest, ThePrinterButtonOpensThePrinterDialogOnTheCurrentPrinter) {
    QPrinter* shown = nullptr;
    // The hook records which printer object is offered, so the test can compare addresses rather
    // than settings.
    Desktop::setChoosePrinter([&](QPrinter& printer) { shown = &printer; });
    open();
    shelltest::click(dialog.get(), "cmdOpcImp");
    // The hook is cleared at once because it captures `shown`, a local variable, by reference.
    Desktop::setChoosePrinter({});
    EXPECT_EQ(shown, &SalidaImpresion::ImpresoraActual());
}

// The printer dialog is Qt's own: its texts come from Qt's catalog in the program's language
// (Spanish, also for the Basque program, since Qt has no Basque catalog); the few texts Qt's
// catalog has no translation for stay as Qt writes them.
TEST_F(PrintOptionsDialogTest, ThePrinterDialogShowsQtsTextsInTheProgramsLanguage) {
    // Both the Spanish ("C") and the Basque ("E") program are checked with a fresh dialog each
    // time.
    for (const char* language : {"C", "E"}) {
        QStringList texts;
        ModalAnswer answer(
            [](QWidget* w) { return qobject_cast<QPrintDialog*>(w) != nullptr; },
            [&](QWidget* printDialog) {
                // The '&' mnemonic markers are removed so that "&Imprimir" compares as "Imprimir".
                // Group box titles are taken as they are.
                for (const auto* button : printDialog->findChildren<QAbstractButton*>())
                    texts << button->text().remove('&');
                for (const auto* label : printDialog->findChildren<QLabel*>()) texts << label->text().remove('&');
                for (const auto* group : printDialog->findChildren<QGroupBox*>()) texts << group->title();
                for (const auto* tabs : printDialog->findChildren<QTabWidget*>())
                    for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i).remove('&');
                // Rejecting closes the printer dialog without printing.
                qobject_cast<QDialog*>(printDialog)->reject();
            });
        open(language);
        shelltest::click(dialog.get(), "cmdOpcImp");
        // In the test body this fatal assertion ends the whole test.
        ASSERT_EQ(answer.times(), 1) << language;
        for (const char* text : {"Imprimir", "Cancelar", "Propiedades", "Nombre:", "Copias", "Opciones",
                                 "Imprimir todo", "Copias:", "Modo de color", "Escala de grises",
                                 // none in Qt's Spanish catalog
                                 "Pages", "Double Sided Printing"})
            EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << language << ": " << text;
        // None of Qt's English texts that its Spanish catalog translates may remain.
        for (const char* english : {"Print", "Cancel", "Properties", "Copies", "Options", "Print all", "Grayscale"})
            EXPECT_FALSE(texts.contains(QString::fromUtf8(english))) << language << ": " << english;
        // Destroys this language's dialog before the next pass opens a new one.
        dialog.reset();
    }
}

}  // namespace
