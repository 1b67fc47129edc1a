// The storage layer: SQLite connections, statements with bound parameters, and navigable cursors.
//
// A Recordset is an in-memory cursor over the rows of one query: record count, move first, last
// and next, end-of-file, fields by position and by name. Each value comes back in the type of its
// declared column (BYTE, SMALLINT, INTEGER, DOUBLE, TEXT); a column without a declared type (an
// expression such as MAX(...)) gives a Long, a Double or a String by its stored value; a
// database NULL gives Null.
//
// Every value a caller supplies is bound to a `?` parameter of the statement, never spliced
// into its text. Engine failures raise dispatch::ComError with number 3000 + the engine's
// primary result code, source "SQLite" and the engine's own message.
#pragma once

#include <sqlite3.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dispatch/Variant.h"
#include "dataserver/wait/OtherCopyWait.h"

namespace storage {

using dispatch::Variant;
using Params = std::vector<Variant>;

inline constexpr int32_t kEngineErrorBase = 3000;
// The error number of an engine failure with the given result code.
int32_t engineErrorNumber(int resultCode);

class Recordset {
public:
    Recordset(std::vector<std::string> fieldNames, std::vector<std::vector<Variant>> rows);

    int32_t recordCount() const;
    void moveFirst();
    void moveLast();
    void moveNext();
    bool eof() const;
    int fieldCount() const;
    const std::string& fieldName(int index) const;
    // The current row's field by position or by name (letter case ignored); no current row, an
    // unknown field or a closed cursor raise an error.
    const Variant& field(int index) const;
    const Variant& field(std::string_view name) const;
    void close();
    bool isOpen() const { return open_; }

private:
    friend class Database;
    struct RowAfterRow {};
    // The rows one after the other in `values`, each with one value per field. A deque grows
    // in small blocks without moving what it holds, so a large result costs no copying.
    Recordset(RowAfterRow, std::vector<std::string> fieldNames, std::deque<Variant> values);
    void requireCurrentRow() const;
    size_t rowCount() const { return fieldNames_.empty() ? 0 : values_.size() / fieldNames_.size(); }

    std::vector<std::string> fieldNames_;
    std::deque<Variant> values_;
    size_t position_ = 0;
    bool open_ = true;
};

using RecordsetPtr = std::shared_ptr<Recordset>;

class Statement;
class Rows;

// The type a column declares (BYTE, SMALLINT, INTEGER, DOUBLE, TEXT), which gives the type its
// values are read in; None for an expression.
enum class DeclaredType : uint8_t { Byte, Integer, Long, Double, Text, None };

class Database {
public:
    // Opens an existing file shared and read-write; a missing file is an error (never created).
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::string& path() const { return path_; }

    // Runs one statement that changes data; returns the number of rows changed.
    int execute(std::string_view sql, const Params& params = {});
    // Runs one query and returns its rows as an open cursor tracked by this file.
    RecordsetPtr openRecordset(std::string_view sql, const Params& params = {});
    // Runs a query and reads only its first value (Null when there is no row).
    Variant scalar(std::string_view sql, const Params& params = {});
    // Runs several statements of trusted text (the schema), without parameters.
    void executeScript(const std::string& sql);

    // Closes every cursor opened on this file that is still open.
    void closeRecordsets();

    sqlite3* handle() const { return db_; }
    // The key of the row that the last insert on this file stored.
    int64_t lastInsertKey() const { return sqlite3_last_insert_rowid(db_); }

private:
    friend class Statement;
    friend class Rows;
    [[noreturn]] void raise(int resultCode) const;
    // The statement of `sql`, prepared on its first use and kept while the file is open, so that
    // a statement run many times in one call is prepared once. The caller resets it after use.
    Statement& prepared(std::string_view sql);

    struct TextHash : std::hash<std::string_view> {
        using is_transparent = void;
    };

    std::string path_;
    sqlite3* db_ = nullptr;
    // The file is opened for one call: all its statements together wait at most the limit.
    std::optional<OtherCopyWait> wait_;
    std::vector<std::weak_ptr<Recordset>> recordsets_;
    std::unordered_map<std::string, std::unique_ptr<Statement>, TextHash, std::equal_to<>> statements_;
};

// A prepared statement, finalized when it goes out of scope. Only one statement may be given.
class Statement {
public:
    Statement(Database& db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(const Params& params);
    // Makes the statement ready to run again, with no values bound.
    void reset();
    // Steps once; true while a row is available.
    bool step();
    bool readOnly() const { return sqlite3_stmt_readonly(stmt_.get()) != 0; }
    int columnCount() const { return sqlite3_column_count(stmt_.get()); }
    std::string columnName(int index) const;
    Variant column(int index) const;
    // The current row's value of a column when it is read as text, in place: valid until the
    // next step; none for any other value (read it with column()).
    std::optional<std::string_view> textInPlace(int index) const;

private:
    struct Finalize {
        void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
    };
    Database& db_;
    std::unique_ptr<sqlite3_stmt, Finalize> stmt_;
    // The declared type of each column, read once per run of the statement.
    mutable std::vector<DeclaredType> declaredTypes_;
};

// One run of a statement on a file, read row after row: its values are read in place, each in
// the type of its declared column (see Statement::column), with no copy of the rows in between.
// The statement is reset when the reading ends, so that it holds no lock on the file.
class Rows {
public:
    Rows(Database& db, std::string_view sql, const Params& params);
    ~Rows();
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;

    // Steps to the next row (the first one on the first call); false past the last.
    bool next() { return statement_.step(); }
    int columnCount() const { return statement_.columnCount(); }
    std::string columnName(int index) const { return statement_.columnName(index); }
    // The current row's value of a column.
    Variant value(int index) const { return statement_.column(index); }
    // The current row's text in a column, in place (see Statement::textInPlace).
    std::optional<std::string_view> text(int index) const { return statement_.textInPlace(index); }

private:
    Statement& statement_;
};

// A write transaction that rolls back unless committed. It starts as IMMEDIATE, so a second
// writer waits for it instead of interleaving (reading a new key after an insert is safe inside).
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& db_;
    bool done_ = false;
};

}  // namespace storage
