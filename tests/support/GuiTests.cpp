#include "GuiTests.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "dispatch/CreateObject.h"
#include "shell/VentanasPrograma.h"
#include "support/Fixtures.h"

namespace testsupport {

int runGuiTests(int argc, char** argv, const QByteArray& platform) {
    qputenv("QT_QPA_PLATFORM", platform);
    QApplication app(argc, argv);
    dispatch::setLibraryFolder(testsupport::libraryDir());
    // The windows of one subsystem open those of another as in the program, main window or not.
    GeneralKR::ConectarVentanas();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

}  // namespace testsupport
