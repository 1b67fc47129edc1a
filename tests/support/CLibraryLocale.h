// The C library's locale of a test: the program adopts the user's (a decimal comma on a Spanish
// or Basque desk) at start-up, so a test of what must not depend on it sets one of those.
#pragma once

#include <clocale>
#include <string>

namespace testsupport {

// Sets the C library's locale `name` ("es_ES.UTF-8") for the life of the object and puts the
// previous one back after; taken() tells whether the machine has that locale.
class CLibraryLocale {
public:
    explicit CLibraryLocale(const char* name)
        : previous_(std::setlocale(LC_ALL, nullptr)), taken_(std::setlocale(LC_ALL, name) != nullptr) {}
    ~CLibraryLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
    CLibraryLocale(const CLibraryLocale&) = delete;
    CLibraryLocale& operator=(const CLibraryLocale&) = delete;

    bool taken() const { return taken_; }

private:
    std::string previous_;
    bool taken_;
};

// The locales of the program's users, and the C locale, for tables of cases.
inline constexpr const char* kUserLocales[] = {"C.UTF-8", "es_ES.UTF-8", "eu_ES.UTF-8"};

}  // namespace testsupport
