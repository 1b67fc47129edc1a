// The program's host for the libraries it loads: the busy pointer is the application's wait
// cursor, file questions go to the desktop's file dialogs, messages to a message box, addresses
// to the browser (each through the seams of Desktop.h).
#pragma once

#include "dispatch/Host.h"

class QtHost : public dispatch::Host {
public:
    void setBusyPointer(bool busy) override;
    std::string chooseFile(const dispatch::FileRequest& request) override;
    void showMessage(dispatch::MessageKind kind, const std::string& title, const std::string& text) override;
    bool openUrl(const std::string& url) override;
};
