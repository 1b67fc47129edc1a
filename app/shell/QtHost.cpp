#include "QtHost.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>

#include "common/Desktop.h"

void QtHost::setBusyPointer(bool busy) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

std::string QtHost::chooseFile(const dispatch::FileRequest& request) {
    Desktop::FileQuestion question;
    question.save = request.kind == dispatch::FileChoice::Save;
    question.title = QString::fromStdString(request.title);
    question.folder = QString::fromStdString(request.folder);
    question.fileName = QString::fromStdString(request.fileName);
    question.filter = QString::fromStdString(request.filter);
    return Desktop::chooseFile(question).toStdString();
}

void QtHost::showMessage(dispatch::MessageKind kind, const std::string& title, const std::string& text) {
    const QMessageBox::Icon icon = kind == dispatch::MessageKind::Information ? QMessageBox::Information
                                   : kind == dispatch::MessageKind::Warning   ? QMessageBox::Warning
                                                                              : QMessageBox::Critical;
    QMessageBox box(icon, QString::fromStdString(title), QString::fromStdString(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("msgLibreria"));
    box.exec();
}

bool QtHost::openUrl(const std::string& url) {
    return Desktop::openUrl(QUrl(QString::fromStdString(url)));
}
