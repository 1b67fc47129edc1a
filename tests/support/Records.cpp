/*
 * Writes declarations and annex lines with literal INSERT statements and reads each new key back
 * as the column's largest value. Stored data comes back through querySingle as a single string:
 * several rows are packed with group_concat, tabs between fields and line feeds between rows, and
 * rowsOf splits them again. The exchange-line helpers build fixed-width text by padding each field
 * with blanks.
 */
#include "Records.h"

#include <map>
#include <sstream>

#include "Fixtures.h"
#include "dispatch/Text.h"

namespace testsupport {

int32_t storeDeclaration(const std::string& mdbmod, int32_t csde, int ejercicio, int periodo,
                         const std::array<int, 6>& tasas, int64_t total) {
    std::string valores = std::to_string(csde) + ", " + std::to_string(ejercicio) + ", " + std::to_string(periodo) +
                          ", " + std::to_string(total);
    for (const int tasa : tasas) valores += ", " + std::to_string(tasa);
    runSql(mdbmod, "INSERT INTO T03_DECLARACIONES (T03_CSDE, T03_EJERCI, T03_PERIOD, T03_TOTCUO, T03_TIPIM1,"
                   " T03_TIPIM2, T03_TIPIM3, T03_TIPIM4, T03_TIPIM5, T03_TIPIM6) VALUES (" + valores + ")");
    return std::stoi(querySingle(mdbmod, "SELECT MAX(T03_CSDC) FROM T03_DECLARACIONES"));
}

int32_t storeAnnexLine(const std::string& mdbmod, int32_t csdc, int32_t cses, int producto, int64_t exentas,
                       int64_t base, int64_t tipo, int64_t cuota) {
    runSql(mdbmod, "INSERT INTO T04_ANEXOS (T04_CSDC, T04_CSES, T04_CODPRO, T04_SUMEXE, T04_BASIMP, T04_TIPIMP,"
                   " T04_CUOTA) VALUES (" + std::to_string(csdc) + ", " + std::to_string(cses) + ", " +
                       std::to_string(producto) + ", " + std::to_string(exentas) + ", " + std::to_string(base) +
                       ", " + std::to_string(tipo) + ", " + std::to_string(cuota) + ")");
    return std::stoi(querySingle(mdbmod, "SELECT MAX(T04_CSAN) FROM T04_ANEXOS"));
}

void storeAnnexOf(const std::string& mdbmod, int32_t csde, int32_t cses, int ejercicio) {
    runSql(mdbmod, "INSERT INTO T03_DECLARACIONES (T03_CSDE, T03_EJERCI, T03_PERIOD) VALUES (" +
                       std::to_string(csde) + ", " + std::to_string(ejercicio) + ", 1)");
    const int32_t csdc = std::stoi(querySingle(mdbmod, "SELECT MAX(T03_CSDC) FROM T03_DECLARACIONES"));
    // Base 100 hundredths is 1.00 and the rate is 24040 millionths; the exempt sum and the amount
    // are 0.
    storeAnnexLine(mdbmod, csdc, cses, 1, 0, 100, 24040, 0);
}

std::string storedLines(const std::string& mdbmod, int32_t csdc) {
    // With 0, no WHERE is added and the lines of every declaration are joined; csdc 7 adds " WHERE
    // T04_CSDC = 7".
    const std::string deLaDeclaracion = csdc ? " WHERE T04_CSDC = " + std::to_string(csdc) : std::string();
    // The casts make a value stored as 100.0 read as 100, and COALESCE turns the NULL that
    // GROUP_CONCAT gives over no lines into an empty string.
    return querySingle(mdbmod,
                       "SELECT COALESCE(GROUP_CONCAT(l, ' | '), '') FROM (SELECT T02_CIM || ' ' || T04_CODPRO || ' ' ||"
                       " CAST(T04_SUMEXE AS INTEGER) || ' ' || CAST(T04_BASIMP AS INTEGER) || ' ' ||"
                       " CAST(T04_TIPIMP AS INTEGER) || ' ' || CAST(T04_CUOTA AS INTEGER) AS l FROM T04_ANEXOS"
                       " JOIN T02_ESTABLECIMIENTOS ON T02_CSES = T04_CSES" + deLaDeclaracion +
                           " ORDER BY T02_CIM, T04_CODPRO)");
}

namespace {

// The rows of a one-value query that joins its rows with line feeds and its fields with tabs.
std::vector<std::vector<std::string>> rowsOf(const std::string& joined) {
    std::vector<std::vector<std::string>> rows;
    // A group_concat over no rows is NULL, which arrives here as the text "NULL" and gives no
    // rows.
    if (joined == "NULL") return rows;
    std::istringstream lines(joined);
    for (std::string line; std::getline(lines, line, '\n');) {
        std::vector<std::string>& row = rows.emplace_back();
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');) row.push_back(field);
    }
    return rows;
}

// Names are compared trimmed and upper-cased, so " urbeltz" matches "URBELTZ".
std::string townName(const std::string& name) { return dispatch::upperCase(dispatch::trim(name)); }

}  // namespace

std::vector<std::string> homeTownsOutsideList(const std::string& mdbmod, const std::string& mdblec) {
    std::map<std::string, std::string> delivered;
    for (const auto& row : rowsOf(querySingle(mdblec, "SELECT group_concat(T04_CODMUN || char(9) || T04_NOMMUN,"
                                                      " char(10)) FROM T04_MUNICIPIOS")))
        delivered[row.at(0)] = townName(row.at(1));
    // Only rows of province 20 with a non-blank name are read; a missing code becomes 0 and is
    // looked up like any other.
    const std::string stored = querySingle(
        mdbmod,
        "SELECT group_concat(fila, char(10)) FROM ("
        "SELECT 'T01_DECLARANTES' || char(9) || IFNULL(T01_CODMUN, 0) || char(9) || T01_NOMMUN AS fila"
        " FROM T01_DECLARANTES WHERE T01_CODPRO = 20 AND TRIM(IFNULL(T01_NOMMUN, '')) <> ''"
        " UNION ALL SELECT 'T02_ESTABLECIMIENTOS' || char(9) || IFNULL(T02_CODMUN, 0) || char(9) || T02_NOMMUN"
        " FROM T02_ESTABLECIMIENTOS WHERE T02_PROVIN = 20 AND TRIM(IFNULL(T02_NOMMUN, '')) <> '')");
    std::vector<std::string> outside;
    for (const auto& row : rowsOf(stored)) {
        const auto town = delivered.find(row.at(1));
        // If the list maps 3 to URBELTZ, a stored 3 "Urbeltz " passes, while 3 with another name,
        // or a code not in the list, is reported.
        if (town == delivered.end() || town->second != townName(row.at(2)))
            outside.push_back(row.at(0) + "|" + row.at(1) + "|" + row.at(2));
    }
    return outside;
}

namespace {
// Adds blanks on the right up to `width`, so "NAGUSIA" at 30 becomes its 7 letters and 23 blanks.
std::string pad(const std::string& text, size_t width) { return text + std::string(width - text.size(), ' '); }
}  // namespace

std::string exchangeFields() {
    // The widths add up to 131: 40 name, 2 and 30 street, 5 number, 2 letter, 2 blanks, 2 floor, 3
    // side, 2 province, 5 postal code, 3 and 25 municipality, 3 and 7 telephone.
    return pad("GASOLINERA URBELTZ", 40) + "CL" + pad("NAGUSIA", 30) + "00012" + "B " + "  " + "2 " + "IZQ" + "20" +
           "20800" + "003" + pad("URBELTZ", 25) + "999" + "1234567";
}

// Padding the NIF to 9 and adding the 131 bytes of fields gives the 140-byte line.
std::string exchangeLine(const std::string& nif) { return pad(nif, 9) + exchangeFields(); }

}  // namespace testsupport
