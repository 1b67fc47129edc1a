// A host that answers the library's questions as a test tells it and records what it was shown.
#pragma once

#include <string>
#include <vector>

#include "dispatch/Host.h"

struct FakeHost : dispatch::Host {
    std::string nextFile;  // answer to the next file choice ("" = cancel)
    std::vector<dispatch::FileRequest> requests;
    std::vector<std::string> messages;
    std::vector<std::string> openedUrls;
    bool browserWorks = true;
    int busy = 0;                     // busy pointers shown and not yet restored
    std::vector<int> busyAtQuestions;  // `busy` at each file choice and message, in order

    void setBusyPointer(bool on) override { busy += on ? 1 : -1; }
    std::string chooseFile(const dispatch::FileRequest& request) override {
        busyAtQuestions.push_back(busy);
        requests.push_back(request);
        return nextFile;
    }
    void showMessage(dispatch::MessageKind, const std::string& title, const std::string& text) override {
        busyAtQuestions.push_back(busy);
        messages.push_back(title + ": " + text);
    }
    bool openUrl(const std::string& url) override {
        openedUrls.push_back(url);
        return browserWorks;
    }
};
