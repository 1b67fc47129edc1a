// The program's main window shown under the offscreen platform, as start-up shows it (the busy
// pointer's host installed, the online check off), for benchmarks that open its child windows.
#pragma once

#include <QApplication>
#include <QMdiArea>

#include "common/GeneralKR.h"
#include "dispatch/Host.h"
#include "shell/MDIKR.h"
#include "shell/QtHost.h"
#include "shell/cKRActOnline.h"

namespace benchsupport {

struct MainWindow {
    QtHost host;
    MDIKR* principal = nullptr;

    MainWindow() {
        GeneralKR::objActOnline().ActOnline = 0;
        dispatch::setHost(&host);
        principal = new MDIKR;
        principal->show();
        QApplication::processEvents();
    }
    // The data server outlives this host: it is given back its default one.
    ~MainWindow() { dispatch::setHost(nullptr); }
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // The child window named `nombre`, when it is open.
    QWidget* child(const char* nombre) const { return principal->findChild<QWidget*>(QString::fromLatin1(nombre)); }

    // Closes every child window. Closing a window may show the one it returns to (the annex window
    // its summary, the summary the declarations list): close until none is left.
    void closeWindows() const {
        auto* area = principal->findChild<QMdiArea*>();
        for (int vuelta = 0; vuelta < 8 && !area->subWindowList().isEmpty(); ++vuelta) {
            area->closeAllSubWindows();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
        }
    }
};

}  // namespace benchsupport
