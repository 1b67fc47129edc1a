// The print options dialog's presentation date: exactly the language's layout, so that the
// printing reads the very date that was accepted.
#include <gtest/gtest.h>

#include <QDateTime>

#include "ShellTestKit.h"
#include "printing/ImprimirKR.h"
#include "records/cKRImprimir.h"
#include "common/cKRFecha.h"

namespace {

// Tests of FechaPresentacion and ImprimirKR::LineaFecha, with a helper that switches the date
// layout through objFecha().IDI.
class PresentationDateTest : public shelltest::ProgramTest {
protected:
    void language(const char* code) { GeneralKR::objFecha().IDI(QString::fromLatin1(code)); }
};

struct DateCase {
    const char* language;
    const char* text;
    int32_t yyyymmdd;  // what StringToLong gives: -1 refused, 0 the mask
};

// EsFecha must hold exactly when yyyymmdd is not negative, so the language's own mask counts as
// accepted with the value 0. 29/02/1900 is refused because 1900 has no 29 February. 31/12/2002 is
// accepted here; refusing dates before the limit is left to the dialog.
TEST_F(PresentationDateTest, AcceptsExactlyTheLanguagesLayout) {
    const DateCase cases[] = {
        {"C", "29/02/2004", 20040229}, {"C", "01/01/2003", 20030101}, {"C", "31/12/2002", 20021231},
        {"C", "31/04/2005", -1},       {"C", "29/02/1900", -1},       {"C", "01.01.2004", -1},
        {"C", "1/1/2004", -1},         {"C", "01/05/02003", -1},      {"C", "01/05/2003 ", -1},
        {"C", "", -1},                 {"C", "ab/cd/efgh", -1},       {"C", "2003/05/01", -1},
        {"C", "__/__/____", 0},        {"C", "____/__/__", -1},
        {"E", "2002/12/31", 20021231}, {"E", "2004/02/29", 20040229}, {"E", "2003/05/001", -1},
        {"E", "01/05/2003", -1},       {"E", "____/__/__", 0},
    };
    for (const DateCase& c : cases) {
        language(c.language);
        SCOPED_TRACE(std::string(c.language) + " " + c.text);
        EXPECT_EQ(FechaPresentacion::EsFecha(c.text), c.yyyymmdd >= 0);
        EXPECT_EQ(FechaPresentacion::StringToLong(c.text), c.yyyymmdd);
    }
}

// 1 May 2003 written in either layout gives the same printed line. Day 01 takes "ean" and day 03
// takes "an", as the two checks show.
TEST_F(PresentationDateTest, EveryAcceptedDateIsPrintedAsTheSameDate) {
    const std::pair<const char*, const char*> cases[] = {{"C", "01/05/2003"}, {"E", "2003/05/01"}};
    for (const auto& [code, text] : cases) {
        language(code);
        ASSERT_TRUE(FechaPresentacion::EsFecha(text));
        EXPECT_EQ(ImprimirKR::LineaFecha(text), "2003/05/01ean /// 01/05/2003");
    }
    language("C");
    EXPECT_EQ(ImprimirKR::LineaFecha("03/04/2003"), "2003/04/03an /// 03/04/2003");
}

// With `true`, LongToString reads its number as ddmmyyyy, so 15012003 gives 15/01/2003. Both 0 and
// the impossible 20030231 give the mask.
TEST_F(PresentationDateTest, MaskTodayAndTheLimitInTheLanguagesLayout) {
    shelltest::FakeClock clock;
    clock.now = QDateTime(QDate(2004, 3, 9), QTime(12, 0)).toSecsSinceEpoch();
    clock.advances = false;
    language("C");
    EXPECT_EQ(FechaPresentacion::Mascara(), "__/__/____");
    EXPECT_EQ(FechaPresentacion::Hoy(), "09/03/2004");
    EXPECT_EQ(FechaPresentacion::LongToString(20030101), "01/01/2003");
    EXPECT_EQ(FechaPresentacion::LongToString(15012003, true), "15/01/2003");
    EXPECT_EQ(FechaPresentacion::LongToString(0), "__/__/____");
    EXPECT_EQ(FechaPresentacion::LongToString(20030231), "__/__/____");
    language("E");
    EXPECT_EQ(FechaPresentacion::Mascara(), "____/__/__");
    EXPECT_EQ(FechaPresentacion::Hoy(), "2004/03/09");
    EXPECT_EQ(FechaPresentacion::LongToString(20030101), "2003/01/01");
}

}  // namespace
