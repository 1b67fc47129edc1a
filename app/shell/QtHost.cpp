/*
 * Carries out the loaded libraries' requests on the Qt desktop: the wait cursor, a file dialog
 * that asks about overwriting in the program's own words, messages through the program's notice
 * box, and opening addresses.
 */
#include "QtHost.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QMessageBox>

#include "common/Desktop.h"
#include "common/frmKRMsgBox.h"


void QtHost::setBusyPointer(bool busy) {
    // Without a QApplication instance, including when there is none at all, the cursor is left as
    // it is.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// Qt's dialog would ask before an existing file is chosen to be written in Qt's language; the
// program asks in its own, and the file question comes back when the user answers no.
std::string QtHost::chooseFile(const dispatch::FileRequest& request) {
    Desktop::FileQuestion question;
    question.save = request.kind == dispatch::FileChoice::Save;
    question.confirmOverwrite = false;
    question.title = QString::fromStdString(request.title);
    question.folder = QString::fromStdString(request.folder);
    question.fileName = QString::fromStdString(request.fileName);
    question.filter = QString::fromStdString(request.filter);
    // Returns on an open, on a cancel (empty text) or on an accepted overwrite; a refused file is
    // offered again with its folder and name filled in.
    for (;;) {
        const QString chosen = Desktop::chooseFile(question);
        if (!question.save || chosen.isEmpty() || GeneralKR::PuedeSobrescribir(chosen, question.title))
            return chosen.toStdString();
        question.folder = QFileInfo(chosen).path();
        question.fileName = QFileInfo(chosen).fileName();
    }
}

void QtHost::showMessage(dispatch::MessageKind kind, const std::string& title, const std::string& text) {
    // Any kind other than Information or Warning shows the critical icon.
    const QMessageBox::Icon icon = kind == dispatch::MessageKind::Information ? QMessageBox::Information
                                   : kind == dispatch::MessageKind::Warning   ? QMessageBox::Warning
                                                                              : QMessageBox::Critical;
    GeneralKR::Aviso(icon, QString::fromStdString(title), QString::fromStdString(text), QApplication::activeWindow(),
                     QStringLiteral("msgLibreria"));
}

// Returns whatever the desktop seam reports about opening the address.
bool QtHost::openUrl(const std::string& url) {
    return Desktop::openUrl(QUrl(QString::fromStdString(url)));
}
