// What the printing tests share: a program folder holding one declarant's declaration with two
// establishments and products on both, print runs whose jobs are kept by recording devices, and
// the texts of a job read back as (text, x, y, font) rows.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "RecordingPageDevice.h"
#include "ShellTestKit.h"
#include "support/Records.h"
#include "support/RegionalSettings.h"
#include "printing/ImprimirKR.h"

namespace printtest {

using Call = RecordingPageDevice::Call;
using Font = PageDevice::Font;

// A text as a job drew it: its top-left corner and its font.
struct Row {
    QString text;
    double x = 0, y = 0;
    Font font;
    friend bool operator==(const Row& a, const Row& b);
};
void PrintTo(const Row& row, std::ostream* os);

// A text placed as the printed form's tables give it: by a primitive at (x, y) (Centrado in the
// band x .. x + width), in a font.
enum class At { EnPosicion, Izquierda, Centrado, Derecha };
struct Placed {
    At at;
    double x, y;
    QString text;
    Font font;
    double width = 0;
};
// Where the recording device's metrics put a placed text.
Row expected(const Placed& placed);
std::vector<Row> expected(std::initializer_list<Placed> table);

// The fonts of the form.
Font sans(double size, bool bold = false);
Font arial(double size, bool bold = false);

// One job as its recording device kept it.
struct Job {
    QString documento;
    std::vector<Call> calls;
    bool ended = false;

    // The texts of page `page`, in drawing order.
    std::vector<Row> texts(int page) const;
    // The calls of page `page` from the frame rectangle `frame` up to the next frame of `frames`.
    std::vector<Call> block(int page, const std::vector<std::vector<double>>& frames, size_t frame) const;
    int pages() const;
};
std::vector<Row> textsOf(const std::vector<Call>& calls);
// Lines and rectangles of `calls` as (x1, y1, x2, y2).
std::vector<std::vector<double>> linesOf(const std::vector<Call>& calls);
std::vector<std::vector<double>> rectanglesOf(const std::vector<Call>& calls);

// The main page's six frames, top to bottom, and the annex sheets' four.
const std::vector<std::vector<double>>& mainFrames();
const std::vector<std::vector<double>>& annexFrames();

// Runs `action` and answers the error report, if it opens; gives the event and description it
// showed ("" when it did not open).
QString errorReportedBy(const std::function<void()>& action);

// Stores the declaration of the road of declarant `csde` in the user-data file `mdbmod`: its
// establishments CIM-A and CIM-B, the declaration (year 2003, quarter 2, total 510.85) and its
// annex lines, CIM-A products 1 and 3, CIM-B products 1 and 4. Gives the declaration's key.
int32_t storeRoad(const std::string& mdbmod, int32_t csde);
// Stores an annex line of declaration `csdc` and establishment `cses` (amounts as stored).
using testsupport::storeAnnexLine;

// A word of a PDF page with its box in millimetres from the paper's top-left corner.
struct Word {
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};
// Runs a command-line tool to its end; its output (a test failure when it fails).
QString runTool(const QString& program, const QStringList& arguments);
// The words of page `page` of `pdf`, read back with pdftotext -bbox.
std::vector<Word> pdfWords(const QString& pdf, int page = 1);
// The first word that reads `text` (a test failure and an empty word when none).
Word findWord(const std::vector<Word>& words, const QString& text);

// The declaration of the road: year 2003, quarter 2, establishments CIM-A (products 1 and 3)
// and CIM-B (products 1 and 4), presented 01/05/2003.
class PrintTest : public shelltest::ProgramTest {
protected:
    // Amounts and rates are checked as a decimal point shows them (the C locale's settings).
    testsupport::RegionalSettings regional{"C.UTF-8"};
    std::vector<Job> jobs;
    int32_t csdc = 0;

    void SetUp() override;
    void TearDown() override;

    // Prints the chosen copies of declaration `csdc`, made the open declaration, into recording
    // devices (kept in `jobs`).
    bool print(bool administracion, bool interesado, bool borrador, bool entBank);
    // A recording job of one copy drawn from `datos`.
    static Job draw(const ImprimirKR::DatosImpresion& datos, int32_t tipo);
    // Stores an annex line of establishment `cses` (1 CIM-A, 2 CIM-B).
    void addLine(int cses, int producto, int64_t exentas, int64_t base, int64_t tipo, int64_t cuota);
};

}  // namespace printtest
