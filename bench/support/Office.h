// What the benchmarks at the size of a tax office share: the program's files holding a register of
// 30,000 declarants (testsupport::buildLargeRegister), one of them with 200 establishments and 40
// declarations of 1,200 annex lines each, another with 2,000 establishments and one declaration of
// 12,000 lines; the main window shown under the offscreen platform; and the windows opened as a
// click opens them.
#pragma once

#include <sys/resource.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "declarations/frmKRDeclaracion.h"
#include "records/cKRDeclarante.h"
#include "common/GeneralKR.h"
#include "support/AnnexWindow.h"
#include "support/MainWindow.h"
#include "support/LargeRegister.h"
#include "support/ProgramFolder.h"

namespace benchsupport {

// A program folder whose user-data file holds the large register, with the paths and globals
// set as start-up sets them, and the main window shown.
struct Office {
    testsupport::ProgramFolder files;
    testsupport::LargeRegister stored;
    std::unique_ptr<MainWindow> ventana;
    MDIKR* principal = nullptr;

    Office() {
        stored = testsupport::buildLargeRegister(files.mdbmod, files.mdblec, {.secondEstablishments = 2000});
        files.install();
        ventana = std::make_unique<MainWindow>();
        principal = ventana->principal;
    }
};

inline Office& office() {
    static Office shared;
    return shared;
}

// The declarant chooser, when it is open.
inline QWidget* chooser() { return office().principal->findChild<QWidget*>(QStringLiteral("frmKRListaDeclarantes")); }

// The Open command as a click gives it, until the chooser is drawn.
inline QWidget* openChooser() {
    office().principal->findChild<QAction*>(QStringLiteral("mnuAbrDec"))->trigger();
    QApplication::processEvents();
    return chooser();
}

// Closes every child window of the main window.
inline void closeWindows() { office().ventana->closeWindows(); }

// A declaration with its declarant, its period and the declarant's number of establishments.
struct Declaracion {
    int32_t declarante, clave;
    int16_t ejercicio, periodo;
    int establecimientos;
};

// The large declarant's latest declaration (200 establishments, 1,200 lines) and the second large
// declarant's one (2,000 establishments, 12,000 lines).
inline Declaracion declaracion1200() {
    return {office().stored.declarantKey, office().stored.declarationKeys.back(), 2011, 4, 200};
}
inline Declaracion declaracion12000() {
    return {office().stored.secondDeclarantKey, office().stored.secondDeclarationKey, 2002, 1, 2000};
}

// The declaration open in its summary in the main window's area, as the user finds it before the
// Annexes button: its declarant and the declaration loaded, the summary shown and drawn.
inline QWidget* openSummaryOf(const Declaracion& d) {
    cKRDeclarante& declarante = GeneralKR::objDeclarante();
    declarante.CSDE = d.declarante;
    declarante.Modo = declarante::Existente;
    declarante.InicializaDatos();
    openForAnnex(d.clave, d.ejercicio, d.periodo);
    MostrarDeclaracion();
    return office().ventana->child("frmKRDeclaracion");
}

// A click on the summary's Annexes button, until the summary is unloaded and the annex window
// drawn in its place; the annex window, or nullptr when it is not open.
inline QWidget* clickAnnexes(QWidget* resumen) {
    QTest::mouseClick(resumen->findChild<QPushButton*>(QStringLiteral("cmdDetalles")), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    return office().ventana->child("frmKRDetDeclaracion");
}

// The peak resident memory of the process so far, in megabytes.
inline double peakResidentMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace benchsupport
