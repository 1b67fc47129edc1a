// The desktop as the program sees it: opening an address in the browser, asking the user for a
// file, and ending the program at once. Tests replace these, so that no test starts a browser,
// blocks on a native file dialog or ends the test runner.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QPrinter;

namespace Desktop {

using OpenUrl = std::function<bool(const QUrl&)>;
using QuitNow = std::function<void(int exitCode)>;

// A question for a file: to open an existing one or to save under a name.
struct FileQuestion {
    bool save = false;
    // Saving: the dialog asks before an existing file is chosen (off where the caller asks when
    // it writes).
    bool confirmOverwrite = true;
    QString title;
    QString folder;
    QString fileName;
    QString filter;  // "description|pattern;pattern|..." as the windows and libraries write it
};
using ChooseFile = std::function<QString(const FileQuestion&)>;
// A question for a folder to write files into.
struct FolderQuestion {
    QString title;
    QString folder;
};
using ChooseFolder = std::function<QString(const FolderQuestion&)>;
// The system's printer dialog on a printer, which keeps what the user chose in it.
using ChoosePrinter = std::function<void(QPrinter&)>;

// Opens `url` in the program the desktop uses for it; false when none could be started.
bool openUrl(const QUrl& url);
// Ends the program at once with `exitCode`: no window is unloaded and nothing is saved.
void quitNow(int exitCode = 0);

// The file the user chose, or an empty string when the user cancelled.
QString chooseFile(const FileQuestion& question);
// The folder the user chose, or an empty string when the user cancelled.
QString chooseFolder(const FolderQuestion& question);
// Shows the system's printer dialog on `printer`.
void choosePrinter(QPrinter& printer);
// A filter written "description|pattern;pattern|..." in the form the file dialogs take
// ("archivos mdb (*.mdb;*.mdb)|*.mdb;mdb" gives "archivos mdb (*.mdb)").
QString qtFilter(const QString& filter);

// Replace the seams; an empty function restores the desktop's own behaviour.
void setOpenUrl(OpenUrl replacement);
void setQuitNow(QuitNow replacement);
void setChooseFile(ChooseFile replacement);
void setChooseFolder(ChooseFolder replacement);
void setChoosePrinter(ChoosePrinter replacement);

}  // namespace Desktop
