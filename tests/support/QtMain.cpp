// main() of the GUI tests: a headless QApplication, then every GoogleTest case.
#include <gtest/gtest.h>

#include <QApplication>

#include "dispatch/CreateObject.h"
#include "support/Fixtures.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    dispatch::setLibraryFolder(testsupport::libraryDir());
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
