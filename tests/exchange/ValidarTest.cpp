// The import's validation of one parsed line: the codes in the order found, the number syntax,
// the postal code against the province, the record length; and the texts of the log lines.
#include <gtest/gtest.h>

#include <QDir>
#include <fstream>
#include <iterator>
#include <string>

#include "ExchangeTestKit.h"
#include "common/Ansi.h"
#include "records/cKRDeclarante.h"
#include "exchange/ImportacionKR.h"
#include "common/GeneralKR.h"

using exchangetest::con;
using exchangetest::lineaValida;

namespace {

// The codes of a line read whole (of the record's length unless `correcta` is false); the NIF
// check accepts only 12345678Z.
std::vector<int> codigos(const QByteArray& linea, bool correcta = true) {
    return ImportacionKR::Validar(ImportacionKR::DesglosarRegistro(QString::fromLatin1(linea)), correcta,
                                  [](const QString& nif) { return nif == u"12345678Z"; });
}

TEST(Validar, AValidLineHasNoCodes) { EXPECT_EQ(codigos(lineaValida()), std::vector<int>{}); }

TEST(Validar, AnEmptyLineGetsEveryCheckInFieldOrder) {
    EXPECT_EQ(codigos("", false), (std::vector<int>{14, 1, 2, 8, 8, 9, 10, 4, 11, 15, 7, 12, 13}));
}

TEST(Validar, EachFieldsChecks) {
    struct Caso {
        int posicion;
        QByteArray texto;
        std::vector<int> esperado;
    } casos[] = {
        {1, "1234567Z ", {1}},
        {10, QByteArray(40, ' '), {2}},
        {50, "  ", {8}},
        {52, QByteArray(30, ' '), {8}},
        {87, "??", {}},  // letter, staircase, floor and side have no check
        {89, "??", {}},
        {91, "??", {}},
        {93, "???", {}},
        {106, QByteArray(25, ' '), {7}},
        {1, "XXXXXXXXX", {1}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(codigos(con(lineaValida(), c.posicion, c.texto)), c.esperado) << c.posicion << c.texto.toStdString();
}

TEST(Validar, ANumberIsDigitsWithBlanksAroundThemThatFitTheirColumn) {
    struct Caso {
        int posicion;
        QByteArray texto;
        std::vector<int> esperado;
    } casos[] = {
        {82, "00012", {}},
        {82, "  12 ", {}},
        {82, "12   ", {}},
        {82, "99999", {}},
        {82, "     ", {9}},
        {82, "001,5", {9}},
        {82, "1.500", {9}},
        {82, "-0001", {9}},
        {82, "+0001", {9}},
        {82, "1 2  ", {9}},
        {82, "1e3  ", {9}},
        {82, "\xB2    ", {9}},  // a superscript two is no digit
        {82, "0x1F ", {9}},
        {96, "2a", {10}},
        {96, "  ", {10, 4}},
        {98, "2O800", {11}},
        {98, "     ", {11}},
        {103, "255", {}},
        {103, "300", {15}},
        {103, "256", {15}},
        {103, "   ", {15}},
        {103, "-1 ", {15}},
        {131, "9,4", {12}},
        {131, "   ", {12}},
        {134, "123 567", {13}},
        {134, "1234.67", {13}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(codigos(con(lineaValida(), c.posicion, c.texto)), c.esperado) << c.posicion << " '"
                                                                                  << c.texto.toStdString() << "'";
}

TEST(Validar, APostalCodeOutsideItsProvinceIsCodeSix) {
    struct Caso {
        QByteArray provincia, cp;
        std::vector<int> esperado;
    } casos[] = {
        {"20", "20800", {}},
        {"48", "20800", {6}},
        {"01", "01234", {}},
        {" 1", " 1234", {}},  // 1 and 01234
        {"20", "  800", {6}},  // 00800
        {"2x", "48001", {10}},  // no province number: nothing to compare
        {"20", "4800x", {11}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(codigos(con(con(lineaValida(), 96, c.provincia), 98, c.cp)), c.esperado)
            << c.provincia.toStdString() << " " << c.cp.toStdString();
}

TEST(Validar, ALineWithoutTheRecordLengthIsCodeFourteenBeforeItsFieldCodes) {
    EXPECT_EQ(codigos(lineaValida(), false), (std::vector<int>{14}));
    // the telephone's first six digits still read as a number: only the length tells
    EXPECT_EQ(codigos(lineaValida().left(139), false), (std::vector<int>{14}));
    EXPECT_EQ(codigos(con(lineaValida(), 1, "XXXXXXXXX").left(100), false),
              (std::vector<int>{14, 1, 6, 15, 7, 12, 13}));  // "208" is postal code 00208
}

TEST(NumeroCampo, ValuesAndRefusals) {
    EXPECT_EQ(ImportacionKR::NumeroCampo("00012", 99999), 12);
    EXPECT_EQ(ImportacionKR::NumeroCampo(" 255 ", 255), 255);
    EXPECT_EQ(ImportacionKR::NumeroCampo("256", 255), -1);
    EXPECT_EQ(ImportacionKR::NumeroCampo("2147483647", 2147483647), 2147483647);
    EXPECT_EQ(ImportacionKR::NumeroCampo("2147483648", 2147483647), -1);
    EXPECT_EQ(ImportacionKR::NumeroCampo("99999999999999999999999", 2147483647), -1);
    EXPECT_EQ(ImportacionKR::NumeroCampo("", 10), -1);
}

class LogLine : public testing::Test {
protected:
    void TearDown() override { GeneralKR::intIdioma = 0; }
};

TEST_F(LogLine, InTheLanguageOfTheRun) {
    GeneralKR::intIdioma = 0;
    EXPECT_EQ(ImportacionKR::LineaError(7, "12345678 ", 2), "Linea 7 - NIF 12345678 : Falta el nombre del declarante");
    GeneralKR::intIdioma = 1000;
    EXPECT_EQ(ImportacionKR::LineaError(7, "12345678 ", 2), "Lerroa 7 - IFK 12345678 : Aitortzailearen izena falta da");
}

}  // namespace

// The fuzz target's seed lines (fuzz/corpus) are lines the import accepts, so that the target
// starts from records that reach its round trip through the export's writer.
TEST(Validar, TheFuzzSeedsAreLinesTheImportAccepts) {
    const QDir corpus(QStringLiteral(KIRU_FUZZ_CORPUS));
    const QStringList seeds = corpus.entryList(QDir::Files);
    ASSERT_EQ(seeds.size(), 3) << corpus.path().toStdString();
    int lineas = 0;
    for (const QString& seed : seeds) {
        std::ifstream fichero(corpus.filePath(seed).toStdString(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(fichero)), std::istreambuf_iterator<char>());
        ASSERT_EQ(bytes.size() % 142, 0u) << seed.toStdString();
        for (size_t inicio = 0; inicio < bytes.size(); inicio += 142, ++lineas) {
            const std::string linea = bytes.substr(inicio, 142);
            EXPECT_EQ(linea.substr(140), "\r\n") << seed.toStdString();
            const dispatch::Variant registro =
                ImportacionKR::DesglosarRegistro(Ansi::desdeAnsi(QByteArray::fromStdString(linea.substr(0, 140))));
            EXPECT_EQ(ImportacionKR::Validar(registro, true, declarante::NifValido), std::vector<int>{})
                << seed.toStdString() << " " << linea;
        }
    }
    EXPECT_EQ(lineas, 4);
}
