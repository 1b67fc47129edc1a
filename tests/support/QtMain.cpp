// main() of the GUI tests: a headless QApplication, then every GoogleTest case.
#include <gtest/gtest.h>

#include <QApplication>

#include "dispatch/CreateObject.h"
#include "shell/VentanasPrograma.h"
#include "support/Fixtures.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    dispatch::setLibraryFolder(testsupport::libraryDir());
    // The windows of one subsystem open those of another as in the program, main window or not.
    GeneralKR::ConectarVentanas();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
