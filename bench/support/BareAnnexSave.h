// The floor of the data server's annex save, GuardarAnexos (cKRAnexos::GuardarAnexos,
// cKRT04::merge and cKRT03::GuardarDeclaracion): its statements on the same rows, in one
// transaction of a file opened as the server opens it, and nothing of the server's own. It
// follows the server's save statement by statement: when the save gains a statement, add it here.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "support/BareSqlite.h"

namespace benchsupport {

// One annex line's establishment, product and values, as the merge writes them.
struct BareLine {
    int32_t establishment, product;
    double exempt, base, rate, amount;
};

// What the merge writes: the new lines (each establishment's declarant read once, before its
// first line is inserted, and the key of each insert) and the kept lines that changed.
struct BareMerge {
    std::vector<BareLine> inserted, updated;
};

// Reads every value of a row, as the data server reads it into its table.
inline void readRow(sqlite3_stmt* stmt) {
    for (int column = 0; column < sqlite3_column_count(stmt); ++column)
        if (sqlite3_column_type(stmt, column) == SQLITE_TEXT)
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, column));
        else
            benchmark::DoNotOptimize(sqlite3_column_double(stmt, column));
}

// The statement `sql` with the declaration's key bound, every row read.
inline void readForDeclaration(sqlite3* db, const char* sql, int32_t declaration) {
    Prepared(db, sql).bind(1, declaration).each(readRow);
}

inline void bareInserts(sqlite3* db, int32_t declaration, const std::vector<BareLine>& lines) {
    if (lines.empty()) return;
    Prepared owner(db, "SELECT T02_CSDE FROM T02_ESTABLECIMIENTOS WHERE T02_CSES = ?");
    Prepared insert(db,
                    "INSERT INTO T04_ANEXOS (T04_CSDC, T04_CSES, T04_CODPRO, T04_SUMEXE, T04_BASIMP,"
                    " T04_TIPIMP, T04_CUOTA) VALUES (?, ?, ?, ?, ?, ?, ?)");
    int32_t establishment = 0;
    for (const BareLine& line : lines) {
        if (line.establishment != establishment) {
            establishment = line.establishment;
            owner.bind(1, establishment).each(readRow);
        }
        insert.bind(1, declaration).bind(2, line.establishment).bind(3, line.product);
        insert.bind(4, line.exempt).bind(5, line.base).bind(6, line.rate).bind(7, line.amount).run();
        benchmark::DoNotOptimize(sqlite3_last_insert_rowid(db));
    }
}

inline void bareUpdates(sqlite3* db, int32_t declaration, const std::vector<BareLine>& lines) {
    if (lines.empty()) return;
    Prepared update(db,
                    "UPDATE T04_ANEXOS SET T04_SUMEXE = ?, T04_TIPIMP = ?, T04_BASIMP = ?, T04_CUOTA = ?"
                    " WHERE T04_CSDC = ? AND T04_CSES = ? AND T04_CODPRO = ?");
    for (const BareLine& line : lines) {
        update.bind(1, line.exempt).bind(2, line.rate).bind(3, line.base).bind(4, line.amount);
        update.bind(5, declaration).bind(6, line.establishment).bind(7, line.product).run();
    }
}

// The declaration's sums per product and their total, then its rates.
inline void bareDeclarationSums(sqlite3* db, int32_t declaration, const std::array<double, 6>& rates) {
    std::array<double, 6 * 3> sums{};
    Prepared(db,
             "SELECT T04_CODPRO, SUM(T04_SUMEXE), SUM(T04_BASIMP), SUM(T04_CUOTA) FROM T04_ANEXOS"
             " WHERE T04_CSDC = ? AND T04_CODPRO BETWEEN 1 AND 6 GROUP BY T04_CODPRO")
        .bind(1, declaration)
        .each([&sums](sqlite3_stmt* row) {
            const int product = sqlite3_column_int(row, 0) - 1;
            for (int i = 0; i < 3; ++i) sums[static_cast<size_t>(product * 3 + i)] = sqlite3_column_double(row, i + 1);
        });
    std::string update = "UPDATE T03_DECLARACIONES SET ";
    for (int k = 1; k <= 6; ++k) {
        const std::string digit = std::to_string(k);
        update += "T03_SUMEX" + digit + " = ?, T03_BASIM" + digit + " = ?, T03_CUOTA" + digit + " = ?, ";
    }
    update += "T03_TOTCUO = ? WHERE T03_CSDC = ?";
    Prepared sumsUpdate(db, update.c_str());
    double total = 0;
    for (size_t i = 0; i < sums.size(); ++i) {
        sumsUpdate.bind(static_cast<int>(i) + 1, sums[i]);
        if (i % 3 == 2) total += sums[i];
    }
    sumsUpdate.bind(19, total).bind(20, declaration).run();
    Prepared rateUpdate(db,
                        "UPDATE T03_DECLARACIONES SET T03_TIPIM1 = ?, T03_TIPIM2 = ?, T03_TIPIM3 = ?,"
                        " T03_TIPIM4 = ?, T03_TIPIM5 = ?, T03_TIPIM6 = ? WHERE T03_CSDC = ?");
    for (int k = 1; k <= 6; ++k) rateUpdate.bind(k, rates[static_cast<size_t>(k - 1)]);
    rateUpdate.bind(7, declaration).run();
}

// The save of `merge` into the declaration's lines: the declaration's row read, its stored lines
// read once, the lines written, the declaration's sums and rates.
inline void bareAnnexSave(const std::string& path, int32_t declaration, const BareMerge& merge,
                          const std::array<double, 6>& rates) {
    Bare file(path);
    file.exec("BEGIN IMMEDIATE");
    readForDeclaration(file.db, "SELECT T03_CSDE, T03_EJERCI, T03_PERIOD FROM T03_DECLARACIONES WHERE T03_CSDC = ?",
                       declaration);
    readForDeclaration(file.db,
                       "SELECT T04_CSAN, T04_CSDC, T04_CSES, T04_CODPRO, T04_SUMEXE, T04_BASIMP, T04_TIPIMP,"
                       " T04_CUOTA FROM T04_ANEXOS WHERE T04_CSDC = ? ORDER BY T04_CSES, T04_CODPRO",
                       declaration);
    bareInserts(file.db, declaration, merge.inserted);
    bareUpdates(file.db, declaration, merge.updated);
    bareDeclarationSums(file.db, declaration, rates);
    file.exec("COMMIT");
}

}  // namespace benchsupport
