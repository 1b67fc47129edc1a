// The desktop as the program sees it: opening an address in the browser and ending the program
// at once. Tests replace both, so that no test starts a browser or ends the test runner.
#pragma once

#include <QUrl>
#include <functional>

namespace Desktop {

using OpenUrl = std::function<bool(const QUrl&)>;
using QuitNow = std::function<void(int exitCode)>;

// Opens `url` in the program the desktop uses for it; false when none could be started.
bool openUrl(const QUrl& url);
// Ends the program at once with `exitCode`: no window is unloaded and nothing is saved.
void quitNow(int exitCode = 0);

// Replace the seams; an empty function restores the desktop's own behaviour.
void setOpenUrl(OpenUrl replacement);
void setQuitNow(QuitNow replacement);

}  // namespace Desktop
