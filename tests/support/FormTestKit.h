// What the tests of the common form helpers and the message windows share.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>

#include "dispatch/ComError.h"

namespace formtest {

// "number:description" of the error `action` raises, "no error" when it raises none.
inline std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const dispatch::ComError& e) {
        return std::to_string(e.number()) + ":" + e.description();
    }
    return "no error";
}

// Clicks the button named `name` of `window`; false when it has none.
inline bool clickButton(QWidget* window, const char* name) {
    auto* button = window->findChild<QAbstractButton*>(QString::fromLatin1(name));
    if (!button) return false;
    button->click();
    return true;
}

}  // namespace formtest
