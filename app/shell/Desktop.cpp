/*
 * Desktop actions behind replaceable seams. Each public call runs its seam's function when one is
 * set, and otherwise the Qt dialog or desktop service. Each seam is a function-local static built
 * on first use, and the set functions replace it. The open and save dialogs get their filters
 * through qtFilter.
 */
#include "Desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QRegularExpression>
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

ChooseFile& chooseFileSeam() {
    static ChooseFile seam;
    return seam;
}

ChooseFolder& chooseFolderSeam() {
    static ChooseFolder seam;
    return seam;
}

ChoosePrinter& choosePrinterSeam() {
    static ChoosePrinter seam;
    return seam;
}

QString askWithDialog(const FileQuestion& question) {
    // The dialog starts at the folder joined with the proposed file name and is parented to the
    // active window, which is null when none is active.
    const QString proposed = QDir(question.folder).filePath(question.fileName);
    QWidget* parent = QApplication::activeWindow();
    return question.save
               ? QFileDialog::getSaveFileName(parent, question.title, proposed, qtFilter(question.filter))
               : QFileDialog::getOpenFileName(parent, question.title, proposed, qtFilter(question.filter));
}

}  // namespace

bool openUrl(const QUrl& url) {
    return openUrlSeam() ? openUrlSeam()(url) : QDesktopServices::openUrl(url);
}

void quitNow(int exitCode) {
    if (quitNowSeam()) return quitNowSeam()(exitCode);
    std::fflush(nullptr);
    // _Exit skips atexit handlers and static destructors, so open C streams are flushed first; no
    // window is closed.
    std::_Exit(exitCode);
}

QString chooseFile(const FileQuestion& question) {
    return chooseFileSeam() ? chooseFileSeam()(question) : askWithDialog(question);
}

QString chooseFolder(const FolderQuestion& question) {
    if (chooseFolderSeam()) return chooseFolderSeam()(question);
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), question.title,
                                             question.folder);
}

void choosePrinter(QPrinter& printer) {
    if (choosePrinterSeam()) return choosePrinterSeam()(printer);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.exec();
}

// Reads the parts as pairs of description and patterns, and an odd last part is dropped. "Text
// (*.txt)|*.txt;*.TXT;x|All|*.*" gives "Text (*.txt *.TXT);;All (*.*)": the trailing parenthesis
// leaves the description, a pattern without '*' is removed, and exact duplicates are removed.
QString qtFilter(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        description.remove(QRegularExpression(QStringLiteral("\\s*\\(.*\\)\\s*$")));
        QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
        patterns.removeIf([](const QString& p) { return !p.contains('*'); });
        patterns.removeDuplicates();
        filters << description + QStringLiteral(" (") + patterns.join(' ') + ')';
    }
    return filters.join(QStringLiteral(";;"));
}

void setOpenUrl(OpenUrl replacement) { openUrlSeam() = std::move(replacement); }
void setQuitNow(QuitNow replacement) { quitNowSeam() = std::move(replacement); }
void setChooseFile(ChooseFile replacement) { chooseFileSeam() = std::move(replacement); }
void setChooseFolder(ChooseFolder replacement) { chooseFolderSeam() = std::move(replacement); }
void setChoosePrinter(ChoosePrinter replacement) { choosePrinterSeam() = std::move(replacement); }

}  // namespace Desktop
