/*
 * Checks cKRFecha's date handling. EsFecha validates a text against the layout of a language code:
 * "C" means day/month/year, while "E" and any other code mean year/month/day. StringToLong and
 * LongToString convert between that text and a stored yyyymmdd integer. IDI changes the language,
 * writes T00_Idioma at once and sets the global GeneralKR::intIdioma. The conversion tests run on
 * shelltest::ProgramTest because the language lives in the program's stores. The file also checks
 * the Basque day suffixes and that Qt's own texts load in Spanish for both languages.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "ShellTestKit.h"
#include "common/TraduccionesQt.h"
#include "common/GeneralKR.h"
#include "common/cKRFecha.h"

namespace {

// ---- date texts ----------------------------------------------------------------------------

struct DateCase {
    const char* text;
    const char* idioma;
    // Dates in years before this one are rejected; 0 sets no lower limit.
    int lowestYear;
    bool valid;
};

// Lets gtest name a failing parameter by its text, language and lowest year instead of dumping raw
// bytes.
void PrintTo(const DateCase& c, std::ostream* os) {
    *os << '"' << c.text << "\" " << c.idioma << " " << c.lowestYear;
}

class EsFecha : public testing::TestWithParam<DateCase> {};

TEST_P(EsFecha, ValidatesTheLayoutOfTheLanguage) {
    cKRFecha fecha;
    const DateCase& c = GetParam();
    EXPECT_EQ(fecha.EsFecha(QString::fromUtf8(c.text), QString::fromUtf8(c.idioma), c.lowestYear),
              c.valid);
}

// The rules these cases fix: an empty text is valid; day and month take exactly two digits; the
// year takes four or more digits up to 32767; the separator must be "/"; and any text after the
// year is ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, EsFecha,
    testing::Values(DateCase{"", "C", 0, true},
                    DateCase{"29/02/2000", "C", 0, true},  // leap: divisible by 400
                    DateCase{"29/02/1900", "C", 0, false},  // not leap: a century
                    DateCase{"29/02/2004", "C", 0, true},
                    DateCase{"29/02/2003", "C", 0, false},
                    DateCase{"28/02/2003", "C", 0, true},
                    DateCase{"2004/02/29", "E", 0, true},
                    DateCase{"2003/02/29", "E", 0, false},
                    DateCase{"31/04/2002", "C", 0, false},
                    DateCase{"30/04/2002", "C", 0, true},
                    DateCase{"31/12/2002", "C", 0, true},
                    DateCase{"00/12/2002", "C", 0, false},
                    DateCase{"01/13/2002", "C", 0, false},
                    DateCase{"32/01/2002", "C", 0, false},
                    DateCase{"01/01/2002abc", "C", 0, true},  // text after the year is ignored
                    DateCase{"2002/01/01abc", "E", 0, true},
                    DateCase{"1/01/2002", "C", 0, false},
                    DateCase{"ab/01/2002", "C", 0, false},
                    DateCase{"01/01/999", "C", 0, false},  // a year of three digits
                    DateCase{"999/01/01", "E", 0, false},
                    DateCase{"01/01/32767", "C", 0, true},
                    DateCase{"01/01/32768", "C", 0, false},  // above 32767
                    DateCase{"01/01/99999999999999999999", "C", 0, false},
                    DateCase{"31-12-2002", "C", 0, false},
                    DateCase{"31/12/2002", "E", 0, false},  // the other layout
                    DateCase{"2002/12/31", "C", 0, false},
                    DateCase{"2002/12/31", "X", 0, true},  // any other code: year first
                    DateCase{"31/12/2002", "C", 2003, false},
                    DateCase{"31/12/2003", "C", 2003, true}));

// The conversions that read the language of the shared object store it in the user-data file.
class DateConversions : public shelltest::ProgramTest {
protected:
    cKRFecha fecha;
};

TEST_F(DateConversions, StringToLongInTheCurrentLanguage) {
    struct Case {
        const char* idioma;
        const char* text;
        int lowestYear;
        int32_t stored;
    };
    // A valid text stores as yyyymmdd, so "31/12/2002" gives 20021231. An empty text stores 0 and
    // an invalid one -1. Under "E", text trailing the year stores 0.
    for (const Case& c : {Case{"C", "", 0, 0}, Case{"C", "31/12/2002", 0, 20021231},
                          Case{"C", "01/01/2002abc", 0, 20020101},
                          Case{"C", "1/01/2002", 0, -1}, Case{"C", "31/12/2002", 2003, -1},
                          Case{"E", "2002/12/31", 0, 20021231}, Case{"E", "31/12/2002", 0, -1},
                          Case{"E", "2002/12/31x", 0, 0}}) {
        fecha.IDI(QString::fromUtf8(c.idioma));
        EXPECT_EQ(fecha.StringToLong(QString::fromUtf8(c.text), c.lowestYear), c.stored)
            << c.idioma << " " << c.text;
    }
}

TEST_F(DateConversions, LongToStringInEitherLayout) {
    struct Case {
        int32_t stored;
        bool inverted;
        const char* idioma;
        const char* text;
    };
    // With inverted set, the integer is read as ddmmyyyy (31122002). A stored 0, a negative
    // number, an impossible day such as Feb 30, or 5 each give an empty text.
    for (const Case& c : {Case{20021231, false, "C", "31/12/2002"},
                          Case{20021231, false, "E", "2002/12/31"},
                          Case{31122002, true, "C", "31/12/2002"},
                          Case{31122002, true, "E", "2002/12/31"},
                          Case{0, false, "C", ""}, Case{-20021231, false, "C", ""},
                          Case{20020230, false, "C", ""}, Case{20020230, false, "E", ""},
                          Case{5, false, "C", ""}}) {
        EXPECT_EQ(fecha.LongToString(c.stored, c.inverted, QString::fromUtf8(c.idioma)),
                  QString::fromUtf8(c.text))
            << c.stored;
    }
    // Without a layout argument, LongToString uses the current language set by IDI.
    fecha.IDI(QStringLiteral("E"));
    EXPECT_EQ(fecha.LongToString(20021231), QStringLiteral("2002/12/31"));
    fecha.IDI(QStringLiteral("C"));
    EXPECT_EQ(fecha.LongToString(20021231), QStringLiteral("31/12/2002"));
    EXPECT_EQ(fecha.fecVacia(), QString());
}

TEST_F(DateConversions, TheLanguageIsStoredAtOnceAndSetsTheOffset) {
    fecha.IDI(QStringLiteral("E"));
    // "E" gives an offset of 1000, and any other code such as "Z" gives 0.
    EXPECT_EQ(GeneralKR::intIdioma, 1000);
    EXPECT_EQ(setting("T00_Idioma"), "E");
    fecha.IDI(QStringLiteral("Z"));
    EXPECT_EQ(GeneralKR::intIdioma, 0);
    EXPECT_EQ(setting("T00_Idioma"), "Z");
    // T00_GENERAL is changed behind cKRFecha's back, then LeerIdioma shows the language is read
    // from the store rather than kept from the last IDI call.
    testsupport::runSql(mdbmod, "UPDATE T00_GENERAL SET T00_Idioma = 'E'");
    fecha.LeerIdioma();
    EXPECT_EQ(fecha.IDI(), QStringLiteral("E"));
    EXPECT_EQ(GeneralKR::intIdioma, 1000);
}

TEST_F(DateConversions, TheYearOfADateText) {
    fecha.IDI(QStringLiteral("C"));
    EXPECT_EQ(fecha.miYear(QStringLiteral("31/12/2002")), 2002);
    // A text that is not a date raises ComError instead of returning a year.
    EXPECT_THROW(fecha.miYear(QStringLiteral("no date")), dispatch::ComError);
}

TEST(SufijoFecha, BasqueSuffixesOfTheDays) {
    // Only days 1 through 31 get a suffix; 0, -1 and 32 give an empty text.
    const std::pair<int, const char*> cases[] = {
        {1, "ean"}, {2, "an"},  {5, "ean"},  {10, "ean"}, {11, "n"}, {12, "an"},
        {15, "ean"}, {20, "an"}, {21, "ean"}, {25, "ean"}, {29, "an"}, {30, "ean"},
        {31, "n"},   {32, ""},   {0, ""},     {-1, ""}};
    for (const auto& [day, suffix] : cases)
        EXPECT_EQ(cKRFecha::SufijoFecha(day), QString::fromUtf8(suffix)) << day;
}

}  // namespace

// Qt's own dialogs and stock buttons speak the program's language: Spanish, and Spanish for
// Basque too, which Qt has no translation of.
TEST(TraduccionesQt, QtsOwnTextsFollowTheLanguage) {
    // Basque (1000) loads the same Spanish Qt texts as Spanish (0).
    for (int16_t idioma : {int16_t(0), int16_t(1000)}) {
        GeneralKR::intIdioma = idioma;
        GeneralKR::CargarTraduccionesQt();
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "Cancelar") << idioma;
        EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:").toStdString(), "Ver en:") << idioma;
    }
    // intIdioma is global, so it is reset to Spanish for the tests that follow.
    GeneralKR::intIdioma = 0;
}
