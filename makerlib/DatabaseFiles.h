// Copies, checks and replaces the user-data file for backup and restore.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace venka {

// A failure whose text is meant for the user.
class FileProblem : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised, before anything is changed, when another copy of the program holds a file longer than
// one call waits for it.
class FileBusy : public FileProblem {
public:
    using FileProblem::FileProblem;
};

// `folder` and `name` joined with one "/"; a folder may end in "/" or "\".
std::string joinPath(const std::string& folder, const std::string& name);

// The format version of the user-data file: the whole number in column `field` of `table` in the
// reference file at `path`. Names other than letters, digits and "_" are refused.
int32_t readFormatVersion(const std::string& path, const std::string& table, const std::string& field);

// Removes a database file and its rollback journal, if there are any; never raises.
void removeDatabaseFile(const std::string& path);

// A temporary file beside a file it is meant to replace ("<target>.tmp<digits>"), created empty
// and held while it lives (dispatch/HeldFile.h), so that no clean-up by another copy of the
// program takes it away. Whatever is left of it (and of its journal) is removed when it goes out
// of scope, so no way out of an operation leaves it behind; one that a killed copy left is
// removed by removeLeftoverTemporaries.
class TemporaryFile {
public:
    // Raises FileProblem when the file cannot be created.
    explicit TemporaryFile(const std::string& target);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& path() const { return path_; }
    // Moves the file over `target` in one step and syncs their folder.
    void replace(const std::string& target) const;

private:
    std::string path_;
    int held_ = -1;  // the descriptor that holds the file
};

// A consistent copy of the database `from` (also while another connection uses it) into the
// temporary file `to`; what a copy that fails leaves of it goes with `to`.
void copyDatabase(const std::string& from, const TemporaryFile& to);

// Writes the content of the database `copy` into the live database `live` through the engine: in
// one journaled transaction under the engine's lock, with every commit synced like the data
// server's. Another copy of the program waits for it, or it for them as long as a call waits
// (else FileBusy), and a crash, a power cut or a copy killed in the middle leaves the one content
// or the other, never a mixture; an unfinished change a killed copy left is rolled back first.
// The content it replaces is copied into `previous` and put in place as `previousTarget` under
// the same lock, before anything of the live file is written.
void replaceContent(const std::string& live, const std::string& copy, const TemporaryFile& previous,
                    const std::string& previousTarget);

// Stamps a copy with its format version, and reads it back.
void stampFormatVersion(const std::string& path, int32_t version);
int32_t formatVersionOf(const std::string& path);

enum class Soundness { Sound, NotAFile, NotADatabase, NotUserData, OtherVersion };
// Whether `path` is an undamaged user-data file stamped with `version`. A folder, a pipe or a
// device is NotAFile and is never opened (a pipe would keep the opening waiting for a writer).
// Otherwise the file passes the integrity
// check and holds every table of the current user-data file with its columns, by name and in
// their order (the data server reads some of them by position). A file that lacks a table is
// NotUserData before its version is looked at; one of the right version whose columns differ is
// NotUserData too.
Soundness checkUserDataFile(const std::string& path, int32_t version);

// True when the journal beside the database `path` is one the engine would roll back: a change
// a crash or a killed copy left unfinished (a journal whose header was never completed, or one
// that another connection holding the file is still writing, is none). Such a file must be
// neither copied read-only nor replaced but through the engine (replaceContent).
bool hasUnfinishedChange(const std::string& path);

// Removes the temporary files (and their journals) that writes meant to replace `target` left
// beside it when they were interrupted: those that no one holds any more. Another copy's files
// in use, and whatever is not a regular file (a link, a folder), are left alone. Raises nothing.
void removeLeftoverTemporaries(const std::string& target);

}  // namespace venka
