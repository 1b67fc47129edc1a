// What a late-bound library may ask of the program that loaded it.
//
// A library has no screen of its own: where it would show the busy mouse pointer, ask the user
// for a file, tell the user something or open an address in the browser, it asks the host. The
// program installs its host (the wait cursor, its file dialogs, its message boxes, its browser
// seam); a library loaded without one gets the default host, which shows nothing, chooses no
// file and opens nothing.
#pragma once

#include <string>

namespace dispatch {

enum class FileChoice { Open, Save };
enum class MessageKind { Information, Warning, Error };

// What a library asks when it needs the user to choose a file.
struct FileRequest {
    FileChoice kind = FileChoice::Open;
    std::string title;
    std::string folder;    // proposed folder
    std::string fileName;  // proposed file name
    std::string filter;    // "description|pattern;pattern" as the libraries write it
};

class Host {
public:
    virtual ~Host() = default;
    // Shows (true) or restores (false) the busy mouse pointer.
    virtual void setBusyPointer(bool busy) { (void)busy; }
    // The path the user chose, or an empty string when the user cancelled.
    virtual std::string chooseFile(const FileRequest& request) {
        (void)request;
        return {};
    }
    // Shows a message and waits until the user has read it.
    virtual void showMessage(MessageKind kind, const std::string& title, const std::string& text) {
        (void)kind, (void)title, (void)text;
    }
    // Opens an address in the user's browser; false when no browser could be started.
    virtual bool openUrl(const std::string& url) {
        (void)url;
        return false;
    }
};

// The host of this module. In a library it forwards to the program's current host, so a host the
// program installs later (or a test's host) is the one asked.
Host& host();
void setHost(Host* host);  // nullptr restores the default host

// Shows the busy pointer for a scope and restores the default pointer when the scope ends
// normally or by an error.
class BusyPointer {
public:
    BusyPointer() { host().setBusyPointer(true); }
    ~BusyPointer() { host().setBusyPointer(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

}  // namespace dispatch
