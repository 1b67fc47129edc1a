#include "Desktop.h"

#include <QDesktopServices>
#include <cstdio>
#include <cstdlib>

namespace Desktop {

namespace {

OpenUrl& openUrlSeam() {
    static OpenUrl seam;
    return seam;
}

QuitNow& quitNowSeam() {
    static QuitNow seam;
    return seam;
}

}  // namespace

bool openUrl(const QUrl& url) {
    return openUrlSeam() ? openUrlSeam()(url) : QDesktopServices::openUrl(url);
}

void quitNow(int exitCode) {
    if (quitNowSeam()) return quitNowSeam()(exitCode);
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

void setOpenUrl(OpenUrl replacement) { openUrlSeam() = std::move(replacement); }
void setQuitNow(QuitNow replacement) { quitNowSeam() = std::move(replacement); }

}  // namespace Desktop
