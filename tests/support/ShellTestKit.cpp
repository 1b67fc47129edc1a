/*
 * Implements the shell test helpers. ModalAnswer polls the application's active modal widget on a
 * timer and answers the one it matches. reportOf and mensajeDe arm such an answer around an action
 * to read and close the program's error window or message box, and the smaller helpers find
 * controls by object name to click or read them. FakeClock is the program's clock source for as
 * long as it lives. ProgramTest::SetUp gives each test its own temporary folder, installs the
 * program folder, resets the shared business objects and swaps the desktop seams for recorders;
 * TearDown checks the home towns, closes the windows and undoes every seam.
 */
#include "ShellTestKit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <stdexcept>

#include "shell/ActualizacionOnlineKR.h"
#include "common/Clock.h"
#include "common/DataServer.h"
#include "dispatch/CreateObject.h"
#include "common/Desktop.h"
#include "common/GeneralKR.h"
#include "shell/Startup.h"
#include "shell/cKRActOnline.h"
#include "common/cKRFecha.h"
#include "common/frmKRListaErrores.h"
#include "printing/SalidaImpresion.h"
#include "records/cKRAnexos.h"
#include "records/cKRDeclaraciones.h"
#include "records/cKRListaDeclaraciones.h"
#include "records/cKRNuevaDec.h"
#include "exchange/cKRExportaciones.h"
#include "exchange/cKRImportaciones.h"
#include "records/cKRImprimir.h"
#include "records/cKRDeclarante.h"
#include "records/cKREstablecimientos.h"
#include "support/Records.h"
#include "records/cKRListaDeclarantes.h"

namespace shelltest {

namespace {
// A dialog the test waits for and never sees is closed after this many looks (a few seconds),
// so that a failing test ends instead of hanging on the dialog.
constexpr int kMaxPolls = 2000;
}  // namespace

ModalAnswer::ModalAnswer(Match matches, Action action, Times times)
    : matches_(std::move(matches)), action_(std::move(action)), mode_(times) {
    // The timer fires only while the test lets events run (a modal dialog's own loop, qWaitFor,
    // processEvents), so 2000 looks at 2 ms each take at least four seconds.
    timer_.setInterval(2);
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start();
}

ModalAnswer::~ModalAnswer() { timer_.stop(); }

ModalAnswer::Match ModalAnswer::named(const QString& name) {
    return [name](QWidget* w) { return w->objectName() == name; };
}

ModalAnswer::Match ModalAnswer::messageBox() {
    return [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; };
}

// Only the active modal widget is looked at, so a matching dialog behind another modal one waits
// until that one closes.
void ModalAnswer::poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible() && matches_(modal)) {
        // With once the timer stops before the action runs, so a dialog the action opens itself is
        // never taken by this same answer.
        if (mode_ == Times::once) timer_.stop();
        ++times_;
        action_(modal);
        return;
    }
    // With every there is no giving up; otherwise each look without a match counts, and the 2000th
    // miss stops polling.
    if (mode_ == Times::every || ++polls_ < kMaxPolls) return;
    timer_.stop();
    // Only a QDialog is reported and rejected; with no modal widget open, or one that is not a
    // QDialog, polling just stops.
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        ADD_FAILURE() << "unexpected dialog " << dialog->objectName().toStdString();
        dialog->reject();
    }
}

bool activate(QWidget* window) {
    window->show();
    window->activateWindow();
    // qWaitFor returns false once its default timeout passes without the window becoming active.
    return QTest::qWaitFor([window] { return window->isActiveWindow(); });
}

QString pressOk(QWidget* messageBox) {
    auto* box = qobject_cast<QMessageBox*>(messageBox);
    if (!box) {
        ADD_FAILURE() << "not a message box";
        return {};
    }
    // The text is read before the click, because the click closes the box.
    const QString text = box->text();
    box->button(QMessageBox::Ok)->click();
    return text;
}

void click(QWidget* dialog, const char* name) {
    auto* button = dialog->findChild<QAbstractButton*>(QString::fromLatin1(name));
    // ASSERT_NE returns from this helper only; the calling test goes on after the recorded
    // failure.
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

void clickCheckBox(QWidget* dialog, const char* name) {
    auto* box = dialog->findChild<QCheckBox*>(QString::fromLatin1(name));
    ASSERT_NE(box, nullptr) << name;
    // A real mouse click at 6 pixels from the left edge and half the height, so the box toggles
    // through its mouse handling as a user's click does.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

Reported readReport(QWidget* window) {
    // In aggregate order txtError_0 fills formulario, txtError_1 evento and txtError_3
    // descripcion.
    return {window->findChild<QLineEdit*>(QStringLiteral("txtError_0"))->text(),
            window->findChild<QLineEdit*>(QStringLiteral("txtError_1"))->text(),
            window->findChild<QPlainTextEdit*>(QStringLiteral("txtError_3"))->toPlainText()};
}

Reported reportOf(const std::function<void()>& action) {
    Reported reported;
    // Armed before the action runs, since the error window is modal and the action does not return
    // until cmdAceptar closes it.
    ModalAnswer answer(ModalAnswer::named(QStringLiteral("frmKRGestErrores")), [&](QWidget* window) {
        reported = readReport(window);
        click(window, "cmdAceptar");
    });
    action();
    // With no window shown the answer gives up after its polls and the empty Reported comes back
    // alongside this failure.
    EXPECT_EQ(answer.times(), 1);
    return reported;
}

Shown readMessage(QWidget* box) {
    return {box->findChild<QLabel*>(QStringLiteral("lblTitulo"))->text(),
            box->findChild<QPlainTextEdit*>(QStringLiteral("txtMensaje"))->toPlainText(),
            box->findChild<QPushButton*>(QStringLiteral("cmdCancelar"))->isVisible()};
}

Shown mensajeDe(const std::function<void()>& action, const char* button) {
    Shown shown;
    // Same pattern as reportOf: the answer reads the box, then clicks `button` (say "cmdAceptar"),
    // which lets the action return.
    ModalAnswer answer(ModalAnswer::named(QStringLiteral("frmKRMsgBox")), [&](QWidget* box) {
        shown = readMessage(box);
        click(box, button);
    });
    action();
    EXPECT_EQ(answer.times(), 1);
    return shown;
}

Errores readErrors(QWidget* list) {
    Errores shown;
    auto* errores = dynamic_cast<frmKRListaErrores*>(list);
    if (!errores) return shown;
    const auto& table = errores->vErrores.array();
    // Row 0 of the table holds the order key and row 1 the code, one entry per column of dimension
    // 2; bounds 1 to 3 give three pairs, in column order.
    for (int32_t e = table.lbound(2); e <= table.ubound(2); ++e)
        shown.emplace_back(table.at(0, e).toInteger(), table.at(1, e).toInteger());
    return shown;
}

QString textOf(QWidget* window, const char* name) {
    QObject* child = window->findChild<QObject*>(QString::fromLatin1(name));
    // Tried in this order; a check box is a QAbstractButton and is read by the button case, and
    // any other child, or none, fails and gives an empty string.
    if (auto* label = qobject_cast<QLabel*>(child)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(child)) return button->text();
    if (auto* box = qobject_cast<QLineEdit*>(child)) return box->text();
    ADD_FAILURE() << "no text control " << name;
    return {};
}

FakeClock::FakeClock() {
    // Each reading records now, lets onReading react (it may change now or advances), then returns
    // now and moves it on by one when advances is set: from 1'000'000 the readings go 1'000'000,
    // 1'000'001, and so on.
    Clock::setSource([this] {
        readings.push_back(now);
        if (onReading) onReading(now);
        return advances ? now++ : now;
    });
}

// The source captures this, so every reading must happen while the FakeClock lives; the empty
// source hands the clock back.
FakeClock::~FakeClock() { Clock::setSource({}); }

// Every shared business object back in the state the program starts with.
void reiniciarObjetosCompartidos() {
    GeneralKR::objActOnline() = cKRActOnline();
    GeneralKR::objFecha() = cKRFecha();
    GeneralKR::objDeclarante() = cKRDeclarante();
    GeneralKR::objListaDeclarantes() = cKRListaDeclarantes();
    GeneralKR::objEstablecimientos() = cKREstablecimientos();
    GeneralKR::objDeclaraciones() = cKRDeclaraciones();
    GeneralKR::objNuevaDec() = cKRNuevaDec();
    GeneralKR::objListaDeclaraciones() = cKRListaDeclaraciones();
    GeneralKR::objAnexos() = cKRAnexos();
    GeneralKR::objImprimir() = cKRImprimir();
    GeneralKR::objExportaciones() = cKRExportaciones();
    GeneralKR::objImportaciones() = cKRImportaciones();
}

void ProgramTest::SetUp() {
    const std::string temporal = (folder + QStringLiteral("/tmp")).toStdString();
    std::filesystem::create_directories(temporal);
    // The folder is made first; temporal_ then holds it until TearDown resets it.
    temporal_.emplace(temporal);
    install();
    reiniciarObjetosCompartidos();
    // Every URL the program asks to open is recorded, and browserStarts is what the program is
    // told about the browser starting.
    Desktop::setOpenUrl([this](const QUrl& url) {
        opened.push_back(url);
        return browserStarts;
    });
    // Exit codes are recorded and the test process keeps running.
    Desktop::setQuitNow([this](int code) { quits.push_back(code); });
    // Every test prints on a machine without a printer, whatever the machine it runs on has.
    SalidaImpresion::setSinImpresora(true);
    ActualizacionOnlineKR::setTiempoMaximoDescarga(5000);
}

void Interceptor::instalar(Antes antes) {
    GeneralKR::setCreadorServidor([antes](const std::string& progId) -> dispatch::ObjectPtr {
        // Each ProgID still reaches the real object through dispatch::CreateObject, only wrapped;
        // TearDown clears the creator.
        return std::make_shared<Interceptor>(dispatch::CreateObject(progId), antes);
    });
}

void ProgramTest::TearDown() {
    // A test's towns in the home province are those of the delivered list, by code and name
    // (when the test left a user-data file that can be read).
    try {
        // A runtime_error means there is no user-data file that can be read, and that case is
        // passed over rather than failed.
        EXPECT_EQ(testsupport::homeTownsOutsideList(mdbmod, mdblec), std::vector<std::string>{});
    } catch (const std::runtime_error&) {
    }
    for (QWidget* window : QApplication::topLevelWidgets()) window->close();
    // Closing may post deferred deletions; running them here keeps this test's widgets out of the
    // next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Desktop::setOpenUrl({});
    Desktop::setQuitNow({});
    GeneralKR::setCreadorServidor({});
    GeneralKR::setCarpetaPrograma({});
    GeneralKR::intIdioma = 0;
    SalidaImpresion::setSinImpresora(false);
    // Reset again so that state this test left in the shared objects does not reach the next test.
    reiniciarObjetosCompartidos();
    temporal_.reset();
}

std::string ProgramTest::setting(const char* column) const {
    // The column is pasted into the SQL text, so `column` must be a plain column name such as
    // "T00_ActOnline".
    return testsupport::querySingle(mdbmod, std::string("SELECT ") + column + " FROM T00_GENERAL");
}

}  // namespace shelltest

namespace shelltest {

std::vector<std::string> ProgramTest::switchAfterEachClick(QWidget* dialog, const char* box,
                                                           int clicks) {
    std::vector<std::string> stored;
    // The setting is read right after each click, so three clicks give three stored values, in
    // click order.
    for (int i = 0; i < clicks; ++i) {
        clickCheckBox(dialog, box);
        stored.push_back(setting("T00_ActOnline"));
    }
    return stored;
}


}  // namespace shelltest
