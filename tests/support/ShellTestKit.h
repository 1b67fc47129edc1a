// What the shell's window tests share: modal dialogs answered by name, a clock the test turns,
// and a program folder of the test's own (with fresh data files in its Tablas folder) with the
// program's globals, shared objects and desktop and data server seams reset around each test.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <utility>
#include <optional>
#include <vector>

#include "dispatch/Object.h"
#include "support/Fixtures.h"
#include "support/ProgramFolder.h"

class QWidget;

namespace shelltest {

// Waits, while the test's code runs, for a modal dialog that `matches` and then runs `action` on
// it once (or, with `every`, on each such dialog for as long as it lives, never failing on one
// it does not match). Dialogs opened from inside `action` are answered by other ModalAnswers.
class ModalAnswer {
public:
    using Match = std::function<bool(QWidget*)>;
    using Action = std::function<void(QWidget*)>;
    enum class Times { once, every };

    ModalAnswer(Match matches, Action action, Times times = Times::once);
    ~ModalAnswer();
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;

    // A dialog whose objectName is `name`.
    static Match named(const QString& name);
    // A standard message box.
    static Match messageBox();

    int times() const { return times_; }

private:
    void poll();

    Match matches_;
    Action action_;
    Times mode_;
    QTimer timer_;
    int polls_ = 0;
    int times_ = 0;
};

// What the error window showed: the window's name, the event and the description.
struct Reported {
    QString formulario, evento, descripcion;
};
// What the open error window `window` (frmKRGestErrores) shows.
Reported readReport(QWidget* window);
// Reads the error window that `action` opens (expected exactly once) and closes it.
Reported reportOf(const std::function<void()>& action);

// What the program's message box (frmKRMsgBox) showed.
struct Shown {
    QString titulo;
    QString mensaje;
    bool conCancelar = false;
};
// What the open message box `box` shows.
Shown readMessage(QWidget* box);
// Runs `action`, answering the program's message box it shows (expected exactly once) with the
// button `button`.
Shown mensajeDe(const std::function<void()>& action, const char* button);

// The entries of the validation-error list (frmKRListaErrores): (order key, code) as it shows them.
using Errores = std::vector<std::pair<int, int>>;
// The entries the open validation-error list `list` shows; none when it is not that list.
Errores readErrors(QWidget* list);

// Shows `window` and lets events run until it is the active window; false when it never is.
bool activate(QWidget* window);

// Stands in for the data server: every call goes to the real object of the ProgID after
// `antes` has seen its member's name (and may raise instead, or act as another copy of the
// program does meanwhile).
class Interceptor : public dispatch::Object {
public:
    using Antes = std::function<void(std::string_view member)>;
    Interceptor(dispatch::ObjectPtr real, Antes antes) : real_(std::move(real)), antes_(std::move(antes)) {}
    dispatch::Variant invoke(std::string_view member, dispatch::CallKind kind, const dispatch::Args& args) override {
        antes_(member);
        return real_->invoke(member, kind, args);
    }
    std::string className() const override { return real_->className(); }
    // Makes every data server object of the program an Interceptor with `antes`.
    static void instalar(Antes antes);

private:
    dispatch::ObjectPtr real_;
    Antes antes_;
};

// The text of a standard message box, which is then closed with its OK button.
QString pressOk(QWidget* messageBox);
// Clicks the button named `name` of `dialog`.
void click(QWidget* dialog, const char* name);
// Clicks the check box named `name` of `dialog` with the mouse.
void clickCheckBox(QWidget* dialog, const char* name);
// The text of the child of `window` named `name` (label, button, check box, box).
QString textOf(QWidget* window, const char* name);

// The clock the program reads: each reading gives `now` and then moves it on one second
// (so every wait ends after a few readings), unless the test stops it.
struct FakeClock {
    qint64 now = 1'000'000;
    bool advances = true;
    std::vector<qint64> readings;
    std::function<void(qint64)> onReading;
    FakeClock();
    ~FakeClock();
};

// A program folder with Tablas/KIRUMOD.mdb and Tablas/KIRULEC.mdb, the paths set as start-up
// sets them, the globals and shared objects in their start state, and desktop seams that record
// instead of opening a browser or ending the program.
class ProgramTest : public testing::Test, protected testsupport::ProgramFolder {
protected:
    std::vector<QUrl> opened;
    std::vector<int> quits;
    bool browserStarts = true;

    void SetUp() override;
    void TearDown() override;

    // A file of the program folder.
    QString file(const QString& name) const { return folder + '/' + name; }
    std::string setting(const char* column) const;
    // Clicks the check box `box` of `dialog` `clicks` times and gives the online-check switch
    // stored after each click.
    std::vector<std::string> switchAfterEachClick(QWidget* dialog, const char* box, int clicks);

private:
    // The temporary folder (where error reports write their logs) is one of the test's own.
    std::optional<testsupport::TmpDirAt> temporal_;
};

}  // namespace shelltest
