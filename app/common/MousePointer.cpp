/*
 * Sets and clears the application's override cursor; every call does nothing unless the running
 * application is a QApplication.
 */
#include "MousePointer.h"

#include <QApplication>
#include <QDialog>

namespace MousePointer {

namespace {
bool hayAplicacion() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }
}  // namespace

void setBusy() {
    if (hayAplicacion()) QApplication::setOverrideCursor(Qt::WaitCursor);
}

void setDefault() {
    // Override cursors stack, so each one pushed is popped here, not just the last.
    if (!hayAplicacion()) return;
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void setDefaultWhenClosed(QDialog* dialog) {
    QObject::connect(dialog, &QDialog::finished, dialog, [] { setDefault(); });
}

}  // namespace MousePointer
