// The GUI tests' start: a headless QApplication on the offscreen platform, then every GoogleTest
// case.
#pragma once

#include <QByteArray>

namespace testsupport {

// Runs every case in a QApplication of the platform `platform` ("offscreen" and its options).
int runGuiTests(int argc, char** argv, const QByteArray& platform);

}  // namespace testsupport
