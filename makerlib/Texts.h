// The library's own texts, in Spanish and Basque, chosen by the language set on each object
// (0 Spanish, 1000 Basque).
#pragma once

#include <string>

namespace venka {

enum class Text {
    BackupTitle,
    RestoreTitle,
    BackupDone,
    BackupFailed,
    RestoreDone,
    RestoreFailed,
    NotAFile,
    NotADatabase,
    NotUserData,
    OtherVersion,
    UnfinishedChange,
    OtherCopySaving,
    OnlineTitle,
    OnlineDescription,
    NoBrowser,
    TaxDepartment,
};

// The text in the language `idioma`; "%1", "%2" are replaced by the arguments given.
std::string text(Text id, int idioma, const std::string& arg1 = {}, const std::string& arg2 = {});

}  // namespace venka
