/*
 * Fills a user-data file with a large register for tests: many declarants, then establishments and
 * quarterly declarations with product annex lines, all for one declarant in the middle of the list
 * and optionally for a second one. Reference rows (municipalities, street types and first-period
 * rates) are read first; a Filler then inserts every row through prepared Statements inside one
 * transaction. Values depend only on indexes and the reference rows, so the same sizes and
 * reference file give the same rows.
 */
#include "LargeRegister.h"

#include <sqlite3.h>

#include <array>
#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "Connection.h"
#include "dispatch/Text.h"

namespace testsupport {

namespace {

// Indexed by a number mod 23 to give the check letter of an NIF or a CIM.
constexpr std::string_view kCheckLetters = "TRWAGMYFPDXBNJZSQVHLCKE";
// Digits, then letters; a character's position here is its value in cimFor.
constexpr std::string_view kAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// The province code of declarants and establishments that are not placed elsewhere.
constexpr int32_t kHomeProvince = 20;
// The telephone prefix of every declarant: an invented one, which no province has.
constexpr int32_t kInventedPrefix = 999;
// The number of products, which is also the number of rate and total columns per declaration.
constexpr int kProducts = 6;

constexpr std::array kSurnames = {"GARMENDIA", "ETXEBERRIA", "ARRIETA",   "ZUBIZARRETA", "OLANO",
                                  "LARRAÑAGA", "AGIRRE",     "MUGIKA",    "IRIONDO",     "URKIOLA",
                                  "GOÑI",      "ARANA",      "BERASATEGI", "ELORZA",     "LASA",
                                  "MENDIZABAL", "OTEGI",     "SARASOLA",  "TXURRUKA",    "UGARTE",
                                  "ALTUNA",    "BARRENETXEA", "EGAÑA",    "GOIKOETXEA",  "IBARGUREN",
                                  "JAUREGI",   "LIZARRAGA",  "MUJIKA",    "OTAMENDI",    "ZABALETA"};
constexpr std::array kGivenNames = {"MIREN", "JON", "AMAIA", "IÑAKI", "NEREA", "MIKEL", "AINHOA",
                                    "GORKA", "ITZIAR", "XABIER", "LEIRE", "ANDONI", "MAIALEN",
                                    "UNAI", "ARANTZA", "JOSU", "IDOIA", "KOLDO", "ELENA", "PEIO"};
constexpr std::array kStreets = {"NAGUSIA", "ELIZ ONDO", "GOIKO", "IPARRAGIRRE", "ZUMALAKARREGI",
                                 "SAN MARTIN", "ERREKALDE", "MENDIBIDE", "ITSASO", "ARRANO"};
// Provinces of the declarants who live outside the home province, with a typed municipality.
constexpr std::array<std::pair<int32_t, const char*>, 4> kElsewhere = {
    {{1, "ALDEAPRUEBA"}, {31, "PUEBLOPRUEBA"}, {48, "VILLAPRUEBA"}, {28, "VILLAEJEMPLO"}}};

using internal::Connection;

// One value bound to a parameter: a whole number, a real (amounts) or a text.
struct Value {
    // The C++ type of an argument picks the kind: int32_t binds as an integer, int64_t as a real
    // holding hundredths or millionths, and strings as text. An amount passed as int32_t would
    // therefore be stored as an integer.
    enum Kind { Integer, Real, Text } kind;
    int64_t integer = 0;
    double real = 0;
    std::string text;
    Value(int32_t v) : kind(Integer), integer(v) {}
    Value(int64_t v) : kind(Real), real(static_cast<double>(v)) {}  // hundredths, millionths
    Value(std::string v) : kind(Text), text(std::move(v)) {}
    Value(const char* v) : kind(Text), text(v) {}
};

// A statement prepared once and run once per row.
class Statement {
public:
    // A statement that cannot be prepared throws.
    Statement(const Connection& connection, const char* sql) : db_(connection.db) {
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("bad statement: ") + sqlite3_errmsg(db_));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Runs the statement with these values; gives the key of the row it inserted, if any.
    int32_t run(std::initializer_list<Value> values) {
        // Parameters are bound from 1 in the order given; sqlite3_reset keeps earlier bindings, so
        // each call passes all of them.
        int index = 0;
        for (const Value& value : values) {
            ++index;
            if (value.kind == Value::Integer) sqlite3_bind_int64(stmt_, index, value.integer);
            else if (value.kind == Value::Real) sqlite3_bind_double(stmt_, index, value.real);
            else sqlite3_bind_text(stmt_, index, value.text.c_str(), -1, SQLITE_TRANSIENT);
        }
        const int rc = sqlite3_step(stmt_);
        // The reset right after the step lets the statement run again; any result but SQLITE_DONE
        // throws, so run() suits only statements that return no rows.
        sqlite3_reset(stmt_);
        if (rc != SQLITE_DONE) throw std::runtime_error(std::string("insert failed: ") + sqlite3_errmsg(db_));
        // For the UPDATE of totals, this is the rowid of the connection's last insert, and the
        // caller ignores it.
        return static_cast<int32_t>(sqlite3_last_insert_rowid(db_));
    }

    // Steps once and never resets, so each query Statement reads its rows a single time.
    bool next() { return sqlite3_step(stmt_) == SQLITE_ROW; }
    int32_t integer(int column) const { return sqlite3_column_int(stmt_, column); }
    std::string text(int column) const {
        const auto* characters = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return characters ? characters : "";
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// What the filler takes from the reference file; rates is indexed by product code minus 1 and
// stays 0 for a product with no rate row.
struct Reference {
    std::vector<std::pair<int32_t, std::string>> municipalities;  // code, name in upper case
    std::vector<std::string> streetTypes;
    std::array<int32_t, kProducts> rates{};  // millionths, of the first rate period
};

Reference readReference(const std::string& mdblec) {
    Connection file(mdblec, SQLITE_OPEN_READONLY);
    Reference reference;
    Statement municipalities(file, "SELECT T04_CODMUN, T04_NOMMUN FROM T04_MUNICIPIOS ORDER BY T04_CODMUN");
    while (municipalities.next())
        reference.municipalities.emplace_back(municipalities.integer(0), dispatch::upperCase(municipalities.text(1)));
    Statement streetTypes(file, "SELECT T03_CODIGO FROM T03_SIGLASVIA ORDER BY T03_CODIGO");
    while (streetTypes.next()) reference.streetTypes.push_back(streetTypes.text(0));
    // Only rates of the earliest period are read, compared as year × 10 + period (year 2002,
    // period 1 gives 20021); at() throws for a product code outside 1 to 6.
    Statement rates(file, "SELECT T01_CODPROD, T01_TIPIMP FROM T01_TIPOS WHERE T01_EJERCICIO * 10 + T01_PERIODO ="
                          " (SELECT MIN(T01_EJERCICIO * 10 + T01_PERIODO) FROM T01_TIPOS)");
    while (rates.next()) reference.rates.at(static_cast<size_t>(rates.integer(0) - 1)) = rates.integer(1);
    // Checked because the municipality and street-type choices take an index modulo these lists'
    // sizes.
    if (reference.municipalities.empty() || reference.streetTypes.empty())
        throw std::runtime_error("the reference file has no municipalities or street types");
    return reference;
}

// base x rate in hundredths, halves away from zero (amounts here are never negative).
int64_t amountOf(int64_t base, int64_t rate) { return (base * rate + 500'000) / 1'000'000; }

class Filler {
public:
    // reference_ and file_ are declared before the statements, so they are set before the
    // statements below are prepared on file_.
    Filler(const Connection& file, const Reference& reference) : reference_(reference), file_(file) {}

    int32_t declarant(int32_t i, const std::string& nif);
    int32_t establishment(int32_t declarant, int32_t serial);
    int32_t declaration(int32_t declarant, int32_t quarter, const std::vector<int32_t>& establishments);

private:
    // Wraps any index round the municipality list.
    const std::pair<int32_t, std::string>& municipality(int32_t i) const {
        return reference_.municipalities[static_cast<size_t>(i) % reference_.municipalities.size()];
    }

    const Reference& reference_;
    const Connection& file_;
    Statement declarants_{file_,
                          "INSERT INTO T01_DECLARANTES (T01_NIF, T01_NOMBRE, T01_SIGLAS, T01_VIAPUB, T01_NUMERO,"
                          " T01_LETRA, T01_ESCALE, T01_PISO, T01_MANO, T01_CODPRO, T01_CODPOS, T01_CODMUN,"
                          " T01_NOMMUN, T01_TELEPRE, T01_TELENUM) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"};
    Statement establishments_{file_,
                              "INSERT INTO T02_ESTABLECIMIENTOS (T02_CSDE, T02_CIM, T02_DOMICI, T02_PROVIN,"
                              " T02_CODMUN, T02_NOMMUN) VALUES (?, ?, ?, ?, ?, ?)"};
    Statement declarations_{file_,
                            "INSERT INTO T03_DECLARACIONES (T03_CSDE, T03_EJERCI, T03_PERIOD, T03_TIPIM1, T03_TIPIM2,"
                            " T03_TIPIM3, T03_TIPIM4, T03_TIPIM5, T03_TIPIM6) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"};
    // Sets a declaration's totals once its lines are in; the row is found by the key that run()
    // gave for the declaration insert.
    Statement totals_{file_,
                      "UPDATE T03_DECLARACIONES SET"
                      " T03_SUMEX1 = ?, T03_BASIM1 = ?, T03_CUOTA1 = ?, T03_SUMEX2 = ?, T03_BASIM2 = ?, T03_CUOTA2 = ?,"
                      " T03_SUMEX3 = ?, T03_BASIM3 = ?, T03_CUOTA3 = ?, T03_SUMEX4 = ?, T03_BASIM4 = ?, T03_CUOTA4 = ?,"
                      " T03_SUMEX5 = ?, T03_BASIM5 = ?, T03_CUOTA5 = ?, T03_SUMEX6 = ?, T03_BASIM6 = ?, T03_CUOTA6 = ?,"
                      " T03_TOTCUO = ? WHERE T03_CSDC = ?"};
    Statement lines_{file_,
                     "INSERT INTO T04_ANEXOS (T04_CSDC, T04_CSES, T04_CODPRO, T04_SUMEXE, T04_BASIMP, T04_TIPIMP,"
                     " T04_CUOTA) VALUES (?, ?, ?, ?, ?, ?, ?)"};
};

// Two surnames and a given name are picked by index: i = 0 gives kSurnames[0], kSurnames[3] and
// kGivenNames[0], "GARMENDIA ZUBIZARRETA, MIREN".
std::string personName(int32_t i) {
    const auto pick = [](const auto& list, int32_t n) { return std::string(list[static_cast<size_t>(n) % list.size()]); };
    return pick(kSurnames, i) + " " + pick(kSurnames, i / 7 + 3) + ", " + pick(kGivenNames, i / 3);
}

int32_t Filler::declarant(int32_t i, const std::string& nif) {
    // The municipality is chosen before it is known whether the declarant lives elsewhere; for one
    // who does, its code becomes 0 and its name the typed town.
    const auto& [code, name] = municipality(i);
    // One declarant in six lives elsewhere: i = 5 gets province 1 with ALDEAPRUEBA and i = 11
    // province 31, cycling through kElsewhere by i / 6.
    const bool elsewhere = i % 6 == 5;
    const auto& [province, town] = kElsewhere[static_cast<size_t>(i / 6) % kElsewhere.size()];
    const int32_t provinceCode = elsewhere ? province : kHomeProvince;
    return declarants_.run(
        {nif, personName(i), reference_.streetTypes[static_cast<size_t>(i) % reference_.streetTypes.size()],
         kStreets[static_cast<size_t>(i) % kStreets.size()], 1 + i % 150, i % 4 == 0 ? "B" : "",
         i % 9 == 0 ? "2" : "", std::to_string(1 + i % 8), i % 2 ? "D" : "I", provinceCode,
         provinceCode * 1000 + 10 * (1 + i % 90), elsewhere ? 0 : code, elsewhere ? std::string(town) : name,
         kInventedPrefix, 100000 + i % 900000});
}

// Establishments are chosen by serial in the same way; every tenth one (serial % 10 == 9) is in
// province 31 with municipality 0, and the address is a street with a number from 1 to 120.
int32_t Filler::establishment(int32_t declarant, int32_t serial) {
    const auto& [code, name] = municipality(serial);
    const bool elsewhere = serial % 10 == 9;
    return establishments_.run({declarant, cimFor(serial),
                                   std::string(kStreets[static_cast<size_t>(serial) % kStreets.size()]) + " " +
                                       std::to_string(1 + serial % 120),
                                   elsewhere ? 31 : kHomeProvince, elsewhere ? 0 : code,
                                   elsewhere ? std::string("PUEBLOPRUEBA") : name});
}

// A declaration and its annex: each establishment sells every product, with bases in whole
// hundredths that differ from line to line; the declaration's totals are the sums of its lines.
int32_t Filler::declaration(int32_t declarant, int32_t quarter, const std::vector<int32_t>& establishments) {
    const auto& rates = reference_.rates;
    // Quarter q becomes year 2002 + q / 4 and period 1 + q % 4, so q = 5 gives 2003, period 2; the
    // rates are passed as int64_t so they bind as reals.
    const int32_t key = declarations_.run(
        {declarant, 2002 + quarter / 4, 1 + quarter % 4, int64_t{rates[0]}, int64_t{rates[1]},
         int64_t{rates[2]}, int64_t{rates[3]}, int64_t{rates[4]}, int64_t{rates[5]}});
    std::array<int64_t, kProducts> exempt{}, bases{}, amounts{};
    // line keeps counting across establishments, so each annex line gets its own offset and base.
    int64_t line = 0;
    for (const int32_t establishment : establishments)
        for (int p = 0; p < kProducts; ++p, ++line) {
            const int64_t base = 150'000 + (line * 7'919 + quarter * 104'729) % 9'000'000;  // up to 91,500.00
            // Every fifth line has a tenth of its base as exempt supplies.
            const int64_t exemptSupplies = line % 5 == 0 ? base / 10 : 0;
            // The amount is base × rate in millionths, rounded to hundredths: a base of 150,000 at
            // a rate of 210,000 gives (31,500,000,000 + 500,000) / 1,000,000 = 31,500, that is
            // 315.00.
            const int64_t amount = amountOf(base, rates[static_cast<size_t>(p)]);
            lines_.run({key, establishment, p + 1, exemptSupplies, base, int64_t{rates[static_cast<size_t>(p)]}, amount});
            exempt[static_cast<size_t>(p)] += exemptSupplies;
            bases[static_cast<size_t>(p)] += base;
            amounts[static_cast<size_t>(p)] += amount;
        }
    // The total adds up the six products' amounts, each already a sum of rounded line amounts.
    int64_t total = 0;
    for (const int64_t amount : amounts) total += amount;
    totals_.run({exempt[0], bases[0], amounts[0], exempt[1], bases[1], amounts[1], exempt[2], bases[2], amounts[2],
                    exempt[3], bases[3], amounts[3], exempt[4], bases[4], amounts[4], exempt[5], bases[5], amounts[5],
                    total, key});
    return key;
}

}  // namespace

// The number is padded to eight digits and gets the letter at number % 23: 42 gives "00000042"
// followed by kCheckLetters[19].
std::string nifFor(int32_t number) {
    std::string digits = std::to_string(number);
    digits.insert(0, 8 - std::min<size_t>(8, digits.size()), '0');
    return digits + kCheckLetters[static_cast<size_t>(number % 23)];
}

// The CIM is two fixed characters, two letters chosen by serial % 4 and serial / 4 % 4, then
// serial / 16 as three base-36 digits, lowest first; serial 21 gives "20CP100". Only three digits
// are kept, so serials from 746,496 up repeat earlier codes.
std::string cimFor(int32_t serial) {
    std::string cim = "20";
    cim += "ECSV"[serial % 4];
    cim += "SPUM"[(serial / 4) % 4];
    for (int32_t rest = serial / 16, k = 0; k < 3; ++k, rest /= 36) cim += kAlphabet[static_cast<size_t>(rest % 36)];
    int64_t number = 0;
    // Each character's kAlphabet position is appended as two decimal digits, at most 14 digits in
    // all, and the check letter is that number mod 23.
    for (const char c : cim) number = number * 100 + static_cast<int64_t>(kAlphabet.find(c));
    return cim + kCheckLetters[static_cast<size_t>(number % 23)];
}

LargeRegister buildLargeRegister(const std::string& mdbmod, const std::string& mdblec, const LargeRegisterSize& size) {
    // The reference rows are read first, through their own read-only connection.
    const Reference reference = readReference(mdblec);
    Connection file(mdbmod, SQLITE_OPEN_READWRITE);
    // Every row goes in under one transaction, which is committed only after all of them are in.
    file.exec("BEGIN");
    LargeRegister result;
    {
        // Ending this block destroys the Filler, and with it its prepared statements, before the
        // COMMIT.
        Filler filler(file, reference);
        // Numbers spread over the whole range (7,919 is prime to 90,000,000, so none repeats).
        const auto numberOf = [](int32_t i) { return 10'000'000 + static_cast<int32_t>((int64_t{i} * 7'919) % 90'000'000); };
        // The main declarant sits at index declarants / 2 and the second at declarants / 3; 10
        // declarants give 5 and 3. When the two are equal, as for 1 or 3 declarants, asking for a
        // second declarant throws.
        const int32_t large = size.declarants / 2;
        const int32_t second = size.declarants / 3;
        if (size.secondEstablishments > 0 && second == large)
            throw std::runtime_error("a second large declarant needs two declarants at least");
        for (int32_t i = 0; i < size.declarants; ++i) {
            // Each NIF is derived from its index, so the main declarant's NIF is computed again
            // for the result.
            const int32_t key = filler.declarant(i, nifFor(numberOf(i)));
            if (i == large) result.declarantKey = key, result.declarantNif = nifFor(numberOf(i));
            if (i == second && size.secondEstablishments > 0) result.secondDeclarantKey = key;
        }
        // Every establishment and declaration belongs to the main declarant, and each declaration
        // has lines for all of its establishments.
        for (int32_t e = 0; e < size.establishments; ++e)
            result.establishmentKeys.push_back(filler.establishment(result.declarantKey, e));
        for (int32_t q = 0; q < size.declarations; ++q)
            result.declarationKeys.push_back(filler.declaration(result.declarantKey, q, result.establishmentKeys));
        // The second declarant's establishments take serials after the main one's, so their CIMs
        // follow on, and this declarant gets a single declaration for quarter 0.
        if (size.secondEstablishments > 0) {
            std::vector<int32_t> establishments;  // their CIMs follow the first declarant's
            for (int32_t e = 0; e < size.secondEstablishments; ++e)
                establishments.push_back(filler.establishment(result.secondDeclarantKey, size.establishments + e));
            result.secondDeclarationKey = filler.declaration(result.secondDeclarantKey, 0, establishments);
        }
    }
    file.exec("COMMIT");
    return result;
}

}  // namespace testsupport
