// The user's regional settings a window or printed-form test checks under. The windows and the
// printed form write numbers with Qt's default locale (the system's unless set), and the program
// adopts the user's C library locale at start-up; a test that checks what the screen or the
// page shows sets both, so that it passes whatever the machine's locale.
#pragma once

#include <QLocale>
#include <QString>

#include "support/CLibraryLocale.h"

namespace testsupport {

// Sets the regional settings of locale `name` ("C.UTF-8", "es_ES.UTF-8") for the life of the
// object and puts the previous ones back after; taken() tells whether the machine has it.
class RegionalSettings {
public:
    explicit RegionalSettings(const char* name)
        : library_(name), previous_(QLocale()) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name).section(QLatin1Char('.'), 0, 0)));
    }
    ~RegionalSettings() { QLocale::setDefault(previous_); }
    RegionalSettings(const RegionalSettings&) = delete;
    RegionalSettings& operator=(const RegionalSettings&) = delete;

    bool taken() const { return library_.taken(); }

private:
    CLibraryLocale library_;
    QLocale previous_;
};

}  // namespace testsupport
