// Copies, checks and replaces the user-data file for backup and restore.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace venka {

// A failure whose text is meant for the user.
class FileProblem : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `folder` and `name` joined with one "/"; a folder may end in "/" or "\".
std::string joinPath(const std::string& folder, const std::string& name);

// The format version of the user-data file: the whole number in column `field` of `table` in the
// reference file at `path`. Names other than letters, digits and "_" are refused.
int32_t readFormatVersion(const std::string& path, const std::string& table, const std::string& field);

// A consistent copy of the database `from` (also while another connection uses it) into the new
// file `to`. A copy that fails leaves neither `to` nor its journal behind.
void copyDatabase(const std::string& from, const std::string& to);
// Removes a database file and its rollback journal, if there are any; never raises.
void removeDatabaseFile(const std::string& path);

// Stamps a copy with its format version, and reads it back.
void stampFormatVersion(const std::string& path, int32_t version);
int32_t formatVersionOf(const std::string& path);

enum class Soundness { Sound, NotADatabase, NotUserData, OtherVersion };
// Whether `path` is an undamaged user-data file (integrity check, the five tables) stamped with
// `version`.
Soundness checkUserDataFile(const std::string& path, int32_t version);

// A temporary file name beside `target`, for writing a file that will replace it.
std::string temporaryBeside(const std::string& target);
// Moves `temporary` over `target` in one step and syncs their folder; a move that fails removes
// `temporary`.
void replaceFile(const std::string& temporary, const std::string& target);

}  // namespace venka
