// The program's peak resident memory at the size of a tax office (benchsupport::Office): the
// register of 30,000 declarants open in the chooser, then the annex window opened beside it on the
// declaration of 1,200 lines, then on the one of 12,000. A program of its own, so that no other
// step's peak is counted.
//
// The files live in TMPDIR, by default /dev/shm when there is one.
#include <stdlib.h>

#include <QApplication>
#include <iostream>

#include "dispatch/CreateObject.h"
#include "support/Fixtures.h"
#include "support/Office.h"
#include "support/RatioMain.h"

namespace {

constexpr double kGoalMb = 150;  // the whole program with the office's register open

// Opens the chooser and the annex window of `d` beside it; false when either does not open.
bool chooserAndAnnex(const benchsupport::Declaracion& d) {
    benchsupport::closeWindows();
    if (!benchsupport::openChooser()) return false;
    QWidget* resumen = benchsupport::openSummaryOf(d);
    return resumen && benchsupport::clickAnnexes(resumen) != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    benchsupport::filesInMemory();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    dispatch::setLibraryFolder(testsupport::libraryDir());
    benchsupport::office();
    bool cumplido = true;
    std::cout << "Peak resident memory after building the register: " << benchsupport::peakResidentMb() << " MB\n";
    for (const auto& [lineas, declaracion] :
         {std::pair{"1,200", &benchsupport::declaracion1200}, std::pair{"12,000", &benchsupport::declaracion12000}}) {
        if (!chooserAndAnnex(declaracion())) {
            std::cerr << "the chooser and the annex window of " << lineas << " lines did not both open\n";
            return 1;
        }
        const double pico = benchsupport::peakResidentMb();
        std::cout << "Peak resident memory with the chooser and the annex window of " << lineas
                  << " lines open: " << pico << " MB (goal under " << kGoalMb << " MB: "
                  << (pico < kGoalMb ? "met" : "NOT met") << ")\n";
        cumplido = cumplido && pico < kGoalMb;
    }
    benchsupport::closeWindows();
    return cumplido ? 0 : 1;
}
