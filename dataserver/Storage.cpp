/*
 * Wraps SQLite for the data server. Database opens one file, keeps one prepared Statement per SQL
 * text, and runs every query through a Rows. Rows binds the parameters and resets the kept
 * statement when it ends. Values come back as Variants typed by each column's declared type.
 * Recordset holds a result read in full, row after row in one flat sequence, under a cursor.
 * Transaction brackets statements in BEGIN IMMEDIATE and COMMIT, and rolls back when it ends
 * uncommitted. Engine failures become ComErrors numbered from kEngineErrorBase plus the primary
 * result code.
 */
#include "Storage.h"

#include "Collation.h"

#include <strings.h>

#include <algorithm>
#include <iterator>
#include <limits>

#include "dispatch/Object.h"

namespace storage {

using dispatch::ComError;
using dispatch::VarType;

namespace {

// Only these exact names map, case-insensitively. "INT" or "varchar(10)" give None, and
// expressions without a declared type give None too.
DeclaredType declaredType(const char* decltype_) {
    if (!decltype_) return DeclaredType::None;
    // Compared in place: this runs for every value read.
    const auto is = [decltype_](const char* name) { return strcasecmp(decltype_, name) == 0; };
    if (is("byte")) return DeclaredType::Byte;
    if (is("smallint")) return DeclaredType::Integer;
    if (is("integer")) return DeclaredType::Long;
    if (is("double")) return DeclaredType::Double;
    if (is("text")) return DeclaredType::Text;
    return DeclaredType::None;
}

template <class T>
bool fits(sqlite3_int64 value) {
    // The int64 is compared against the target's limits: -1 or 256 do not fit uint8_t.
    return value >= std::numeric_limits<T>::min() && value <= std::numeric_limits<T>::max();
}

// An integer in the type its column declares; a value that does not fit keeps a wider type.
Variant integerValue(sqlite3_int64 value, DeclaredType type) {
    // Example: 300 in a byte column fails this test and comes back from the Long branch as the
    // int32 300. 3000000000 in any integer column becomes a double.
    if (type == DeclaredType::Byte && fits<uint8_t>(value)) return static_cast<uint8_t>(value);
    if (type == DeclaredType::Integer && fits<int16_t>(value)) return static_cast<int16_t>(value);
    if (type == DeclaredType::Double) return static_cast<double>(value);
    // An integer stored in a text column is returned as its decimal text, e.g. 42 becomes "42".
    if (type == DeclaredType::Text) return std::to_string(value);
    if (fits<int32_t>(value)) return static_cast<int32_t>(value);
    return static_cast<double>(value);
}

ComError engineError(int resultCode, const std::string& message) {
    return ComError(engineErrorNumber(resultCode), "SQLite", message);
}

}  // namespace

// Extended result codes are on, so the low byte is kept to give one number per primary code.
int32_t engineErrorNumber(int resultCode) { return kEngineErrorBase + (resultCode & 0xff); }

// ---- Recordset ----------------------------------------------------------------------------

Recordset::Recordset(std::vector<std::string> fieldNames, std::vector<std::vector<Variant>> rows)
    : fieldNames_(std::move(fieldNames)) {
    // Rows are flattened in order, so field i of row p sits at p * fieldCount + i.
    for (auto& row : rows) std::move(row.begin(), row.end(), std::back_inserter(values_));
}

Recordset::Recordset(RowAfterRow, std::vector<std::string> fieldNames, std::deque<Variant> values)
    : fieldNames_(std::move(fieldNames)), values_(std::move(values)) {}

int32_t Recordset::recordCount() const {
    // A closed recordset refuses to count, while eof simply reports true.
    if (!open_) throw engineError(SQLITE_MISUSE, "Object invalid or no longer set.");
    return static_cast<int32_t>(rowCount());
}

void Recordset::moveFirst() {
    // An empty result has no first row. RecordsetABuffer checks recordCount before calling this.
    if (!open_ || rowCount() == 0) throw engineError(SQLITE_NOTFOUND, "No current record.");
    position_ = 0;
}

void Recordset::moveLast() {
    if (!open_ || rowCount() == 0) throw engineError(SQLITE_NOTFOUND, "No current record.");
    position_ = rowCount() - 1;
}

void Recordset::moveNext() {
    requireCurrentRow();
    // Stepping from the last row leaves position_ equal to rowCount, which eof reports as the end.
    ++position_;
}

bool Recordset::eof() const { return !open_ || position_ >= rowCount(); }

int Recordset::fieldCount() const { return static_cast<int>(fieldNames_.size()); }

const std::string& Recordset::fieldName(int index) const {
    return fieldNames_.at(static_cast<size_t>(index));
}

void Recordset::requireCurrentRow() const {
    if (!open_) throw engineError(SQLITE_MISUSE, "Object invalid or no longer set.");
    if (position_ >= rowCount()) throw engineError(SQLITE_NOTFOUND, "No current record.");
}

const Variant& Recordset::field(int index) const {
    requireCurrentRow();
    if (index < 0 || index >= fieldCount())
        throw engineError(SQLITE_RANGE, "Item not found in this collection.");
    // Example: with 3 fields, row 2, field 1 is values_[7].
    return values_[position_ * fieldNames_.size() + static_cast<size_t>(index)];
}

const Variant& Recordset::field(std::string_view name) const {
    // Names are matched case-folded. With duplicate names, the first match wins.
    const std::string wanted = dispatch::foldCase(name);
    for (int i = 0; i < fieldCount(); ++i)
        if (dispatch::foldCase(fieldNames_[static_cast<size_t>(i)]) == wanted) return field(i);
    throw engineError(SQLITE_RANGE, "Item not found in this collection.");
}

// Only the flag changes: the values stay, but every accessor then refuses or reports eof.
void Recordset::close() { open_ = false; }

// ---- Database -----------------------------------------------------------------------------

// Each connection is used by one thread at a time (the data server's calls are never made from
// two threads at once), so the engine is spared its per-call lock on it (NOMUTEX), which costs
// as much as reading a value.
Database::Database(const std::string& path) : path_(path) {
    // Without SQLITE_OPEN_CREATE, a missing file fails here instead of being created empty.
    const int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails, so the handle is closed before
        // raising. A null handle means the allocation itself failed.
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw engineError(rc, message + ": " + path);
    }
    wait_.emplace(db_);  // another copy of the program may be writing
    // Errors carry extended codes; engineErrorNumber folds them back to primary ones.
    sqlite3_extended_result_codes(db_, 1);
    // Registered before any statement is prepared, since statements that sort by the collation
    // need it at prepare time.
    registerAlphabeticalCollation(db_);
    // Every commit reaches the disk before the call returns (rollback journal, the default mode,
    // measured fastest for a file opened and closed on every call). EXTRA also syncs the folder
    // once the journal is deleted: that delete is the commit, and a power cut before it reaches
    // the disk would bring the journal back and undo a change the caller was told was saved.
    sqlite3_exec(db_, "PRAGMA synchronous=EXTRA", nullptr, nullptr, nullptr);
}

Database::~Database() {
    // Kept statements are finalized first and wait_ is dropped next, both before the handle they
    // use is closed.
    statements_.clear();
    wait_.reset();
    sqlite3_close_v2(db_);
}

// sqlite3_errmsg describes the connection's latest failure, so this must follow the failing call
// directly.
void Database::raise(int resultCode) const { throw engineError(resultCode, sqlite3_errmsg(db_)); }

Statement& Database::prepared(std::string_view sql) {
    // Each distinct text is prepared once per Database and reused; the key is the exact text.
    auto found = statements_.find(sql);
    if (found == statements_.end())
        found = statements_.emplace(std::string(sql), std::make_unique<Statement>(*this, sql)).first;
    return *found->second;
}

int Database::execute(std::string_view sql, const Params& params) {
    Rows rows(*this, sql, params);
    // Stepping to the end makes a write statement run fully before its change count is read.
    while (rows.next()) {
    }
    return sqlite3_changes(db_);
}

RecordsetPtr Database::openRecordset(std::string_view sql, const Params& params) {
    Rows rows(*this, sql, params);
    // The columns are known once the statement has stepped: a kept statement is prepared again
    // then if the schema has changed since.
    bool row = rows.next();
    std::vector<std::string> names;
    for (int i = 0; i < rows.columnCount(); ++i) names.push_back(rows.columnName(i));
    std::deque<Variant> values;
    for (; row; row = rows.next())
        for (int i = 0; i < rows.columnCount(); ++i) values.push_back(rows.value(i));
    auto recordset = RecordsetPtr(new Recordset(Recordset::RowAfterRow{}, std::move(names), std::move(values)));
    // Expired entries are pruned so the list does not grow with every query. Live ones are kept
    // for closeRecordsets.
    std::erase_if(recordsets_, [](const auto& weak) { return weak.expired(); });
    recordsets_.push_back(recordset);
    return recordset;
}

Variant Database::scalar(std::string_view sql, const Params& params) {
    Rows rows(*this, sql, params);
    // Only the first column of the first row is read; an empty result gives Null.
    return rows.next() ? rows.value(0) : Variant::null();
}

void Database::executeScript(const std::string& sql) {
    char* message = nullptr;
    // Unlike Statement, this accepts several statements in one text and caches nothing.
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        // The engine's message is copied before it is freed with sqlite3_free.
        const std::string text = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        throw engineError(rc, text);
    }
}

void Database::closeRecordsets() {
    // Recordsets still held by callers are invalidated in place rather than destroyed.
    for (const auto& weak : recordsets_)
        if (auto recordset = weak.lock()) recordset->close();
    recordsets_.clear();
}

// ---- Statement ----------------------------------------------------------------------------

// The statement is owned from the moment it is prepared, so a text refused below is finalized
// and leaves its file free to close.
Statement::Statement(Database& db, std::string_view sql) : db_(db) {
    const char* tail = nullptr;
    sqlite3_stmt* prepared = nullptr;
    const int rc = sqlite3_prepare_v2(db.handle(), sql.data(), static_cast<int>(sql.size()),
                                      &prepared, &tail);
    // Ownership is taken before the checks, so every throw below finalizes the statement.
    stmt_.reset(prepared);
    if (rc != SQLITE_OK) db.raise(rc);
    // Preparing succeeds with no statement when the text is empty or holds only whitespace or
    // comments.
    if (!stmt_) throw engineError(SQLITE_MISUSE, "The text holds no statement.");
    // tail points just past the first statement. Example: "SELECT 1;" passes, but "SELECT 1;
    // SELECT 2" is refused.
    const std::string_view rest(tail, static_cast<size_t>(sql.data() + sql.size() - tail));
    if (rest.find_first_not_of(" \t\r\n;") != std::string_view::npos)
        throw engineError(SQLITE_MISUSE, "Only one statement may be run at a time.");
}

Statement::~Statement() = default;

void Statement::bind(const Params& params) {
    // Values must match the placeholders exactly in number; none are skipped or padded.
    if (static_cast<int>(params.size()) != sqlite3_bind_parameter_count(stmt_.get()))
        throw engineError(SQLITE_RANGE, "The statement's parameters and values differ in number.");
    for (size_t i = 0; i < params.size(); ++i) {
        // SQLite numbers parameters from 1.
        const int index = static_cast<int>(i) + 1;
        const Variant& value = params[i];
        int rc = SQLITE_OK;
        switch (value.type()) {
            case VarType::Empty:
            case VarType::Null: rc = sqlite3_bind_null(stmt_.get(), index); break;
            case VarType::Byte:
            case VarType::Integer:
            case VarType::Long:
            case VarType::Boolean: rc = sqlite3_bind_int64(stmt_.get(), index, value.toLong()); break;
            case VarType::Double: rc = sqlite3_bind_double(stmt_.get(), index, value.toDouble()); break;
            case VarType::String: {
                // SQLITE_TRANSIENT makes SQLite copy the text, since this local string ends with
                // the case.
                const std::string text = value.toString();
                rc = sqlite3_bind_text(stmt_.get(), index, text.data(), static_cast<int>(text.size()),
                                       SQLITE_TRANSIENT);
                break;
            }
            case VarType::Array: throw dispatch::runtimeError(dispatch::err::TypeMismatch);
        }
        if (rc != SQLITE_OK) db_.raise(rc);
    }
}

void Statement::reset() {
    // Reset releases the statement's hold on the file, and clearing the bindings keeps old values
    // out of the next use.
    sqlite3_reset(stmt_.get());
    sqlite3_clear_bindings(stmt_.get());
    declaredTypes_.clear();  // a statement prepared again after a schema change may differ
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_.get());
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // raise always throws, so control never falls past it.
    db_.raise(rc);
}

std::string Statement::columnName(int index) const {
    const char* name = sqlite3_column_name(stmt_.get(), index);
    return name ? name : "";
}

Variant Statement::column(int index) const {
    // Declared types are read once per run of the statement, on the first value asked for.
    if (declaredTypes_.empty())
        for (int i = 0; i < columnCount(); ++i)
            declaredTypes_.push_back(declaredType(sqlite3_column_decltype(stmt_.get(), i)));
    const DeclaredType type = declaredTypes_.at(static_cast<size_t>(index));
    switch (sqlite3_column_type(stmt_.get(), index)) {
        case SQLITE_NULL: return Variant::null();
        case SQLITE_INTEGER: return integerValue(sqlite3_column_int64(stmt_.get(), index), type);
        case SQLITE_FLOAT: return sqlite3_column_double(stmt_.get(), index);
        // Text and blob values both arrive here and are copied byte for byte.
        default: return std::string(*textInPlace(index));
    }
}

std::optional<std::string_view> Statement::textInPlace(int index) const {
    switch (sqlite3_column_type(stmt_.get(), index)) {
        case SQLITE_NULL:
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: return std::nullopt;
        default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_.get(), index));
            // The text is fetched before its length, the order SQLite asks for. An empty blob
            // gives a null pointer, read as "".
            return std::string_view(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt_.get(), index)));
        }
    }
}

// ---- Rows ---------------------------------------------------------------------------------

Rows::Rows(Database& db, std::string_view sql, const Params& params) : statement_(db.prepared(sql)) {
    // A failed bind resets the kept statement so it is not left half-bound for its next user.
    try {
        statement_.bind(params);
    } catch (...) {
        statement_.reset();
        throw;
    }
}

// Resetting on destruction frees the shared statement for reuse, even when reading stopped early.
Rows::~Rows() { statement_.reset(); }

// ---- Transaction --------------------------------------------------------------------------

Transaction::Transaction(Database& db) : db_(db) { db_.execute("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
    // BEGIN IMMEDIATE took the write lock at construction; an uncommitted transaction gives it
    // back here. Errors are ignored because a destructor must not throw.
    if (!done_) sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
    // done_ is set only after COMMIT succeeds; a failed COMMIT throws and the destructor rolls
    // back.
    db_.execute("COMMIT");
    done_ = true;
}

}  // namespace storage
