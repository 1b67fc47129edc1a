#include "QtHost.h"

#include <QApplication>
#include <QCursor>

void QtHost::setBusyPointer(bool busy) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}
