/*
 * Each desktop action goes through a function-local static seam. When a test has set one, the seam
 * answers; otherwise the real Qt dialog or system call runs. The file dialog is Qt's non-native
 * one, so its header views can be found and resized. qtFilter turns the pipe-separated filter into
 * the ";;" form that dialog takes.
 */
#include "Desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QHeaderView>
#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>

#include "common/FormKit.h"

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

// Qt's own file dialog (in the program's language), wide enough for its columns, which fit
// their contents while the name column takes the rest.
QString askWithDialog(const FileQuestion& question) {
    QFileDialog dialog(QApplication::activeWindow(), question.title, question.folder, qtFilter(question.filter));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(question.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(question.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !question.confirmOverwrite);
    dialog.selectFile(question.fileName);
    dialog.resize(FormKit::sizeOnScreen(&dialog, QSize(820, 480)));
    for (QHeaderView* header : dialog.findChildren<QHeaderView*>()) {
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        // Every column first fits its contents, then column 0 is switched to Stretch so the name
        // column takes whatever width is left over.
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    // A rejected dialog, or one with no selection, gives the empty string that callers read as
    // cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace

bool openUrl(const QUrl& url) {
    return openUrlSeam() ? openUrlSeam()(url) : QDesktopServices::openUrl(url);
}

// Without a seam, std::_Exit runs no atexit handlers or static destructors, so buffered C stdio
// output is flushed by hand first.
void quitNow(int exitCode) {
    if (quitNowSeam()) return quitNowSeam()(exitCode);
    std::fflush(nullptr);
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

// Example: "archivos mdb (*.mdb;*.mdb)|*.mdb;mdb" splits into a description and a pattern part.
// The trailing parenthesis is stripped from the description, and "mdb" is dropped from the
// patterns for having no "*". The result is "archivos mdb (*.mdb)". A last part left without a
// pattern part is ignored, because the loop needs i + 1.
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
