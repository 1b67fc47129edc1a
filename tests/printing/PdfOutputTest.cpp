// Printing on a machine without a printer: every copy a PDF file in a folder chosen once per
// run, read back with the poppler tools.
#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QRegularExpression>

#include "PrintTestKit.h"
#include "printing/SalidaImpresion.h"
#include "printing/frmKRImp.h"
#include "shell/Desktop.h"

using namespace printtest;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

namespace {

constexpr double kMmPerPoint = 25.4 / 72;

class PdfOutputTest : public PrintTest {
protected:
    testsupport::TempFolder out;
    QString folder = QString::fromStdString(out.path().string());
    int questions = 0;

    void SetUp() override {
        PrintTest::SetUp();
        SalidaImpresion::setAbrir({});
        if (!SalidaImpresion::ImprimeEnArchivos()) GTEST_SKIP() << "this machine has a printer";
        Desktop::setChooseFolder([this](const Desktop::FolderQuestion&) {
            ++questions;
            return folder;
        });
    }
    void TearDown() override {
        Desktop::setChooseFolder({});
        PrintTest::TearDown();
    }
    QStringList files() const { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    QString path(const QString& name) const { return QDir(folder).filePath(name); }
};

TEST_F(PdfOutputTest, EachCopyIsItsOwnFileAndASecondRunNeverOverwritesTheFirst) {
    ASSERT_TRUE(print(true, true, true, true));
    EXPECT_THAT(files(), ElementsAre("913_12345678Z_2003-2T_Administracion.pdf", "913_12345678Z_2003-2T_Borrador.pdf",
                                     "913_12345678Z_2003-2T_EntidadBancaria.pdf", "913_12345678Z_2003-2T_Interesado.pdf"));
    EXPECT_EQ(questions, 1);
    EXPECT_THAT(runTool("pdfinfo", {path("913_12345678Z_2003-2T_Administracion.pdf")}).toStdString(),
                testing::ContainsRegex("Pages: +2"));
    EXPECT_THAT(runTool("pdfinfo", {path("913_12345678Z_2003-2T_EntidadBancaria.pdf")}).toStdString(),
                testing::ContainsRegex("Pages: +1"));
    const QByteArray first = [&] {
        QFile f(path("913_12345678Z_2003-2T_Borrador.pdf"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    ASSERT_TRUE(print(false, false, true, false));
    EXPECT_EQ(questions, 2);
    EXPECT_TRUE(files().contains("913_12345678Z_2003-2T_Borrador (2).pdf"));
    QFile again(path("913_12345678Z_2003-2T_Borrador.pdf"));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), first);
}

TEST_F(PdfOutputTest, TextsLandAtTheirMillimetresOnThePaper) {
    ASSERT_TRUE(print(true, false, false, false));
    const std::vector<Word> page = pdfWords(path("913_12345678Z_2003-2T_Administracion.pdf"));
    // Text placed by its top-left corner.
    const Word ardekako = findWord(page, "Ardekako");
    EXPECT_NEAR(ardekako.xMin, 32, 0.5);
    EXPECT_NEAR(ardekako.yMin, 16, 0.5);
    const Word ekitaldia = findWord(page, "Ekitaldia");
    EXPECT_NEAR(ekitaldia.xMin, 76, 0.5);
    EXPECT_NEAR(ekitaldia.yMin, 35, 0.5);
    // Centred in the band 170 .. 192 with its top at 22.
    const Word form = findWord(page, "913");
    EXPECT_NEAR((form.xMin + form.xMax) / 2, 181, 0.5);
    EXPECT_NEAR(form.yMin, 22, 0.5);
    // Left edges and right edges, raised by 0.35 of the text's height (Liberation Sans is
    // 1.117 em high: ascent and descent).
    const double raised8 = 0.35 * 1.117 * 8 * kMmPerPoint;
    const Word ifz = findWord(page, "IFZ");
    EXPECT_NEAR(ifz.xMin, 21, 0.5);
    EXPECT_NEAR(ifz.yMin, 46 - raised8, 0.5);
    EXPECT_NEAR(findWord(page, "Data").yMin, 153 - raised8, 0.5);
    EXPECT_NEAR(findWord(page, "12345678Z").xMin, 22, 0.5);
    EXPECT_NEAR(findWord(page, "510.85").xMax, 187, 0.5);
    EXPECT_NEAR(findWord(page, "20,000.00").xMax, 115, 0.5);
}

TEST_F(PdfOutputTest, ThePicturesAreEmbeddedAtTheirOwnSize) {
    ASSERT_TRUE(print(true, false, false, false));
    const QString list = runTool("pdfimages", {"-list", "-f", "1", "-l", "1",
                                           path("913_12345678Z_2003-2T_Administracion.pdf")});
    std::vector<std::pair<int, int>> sizes;
    static const QRegularExpression row("^\\s*1\\s+\\d+\\s+\\w+\\s+(\\d+)\\s+(\\d+)",
                                        QRegularExpression::MultilineOption);
    for (auto m = row.globalMatch(list); m.hasNext();) {
        const auto r = m.next();
        sizes.emplace_back(r.captured(1).toInt(), r.captured(2).toInt());
    }
    EXPECT_THAT(sizes, testing::IsSupersetOf({std::make_pair(50, 63), std::make_pair(30, 82),
                                              std::make_pair(49, 142)}))
        << list.toStdString();
}

TEST_F(PdfOutputTest, AFolderThatCannotBeWrittenIsReportedAndNothingIsShownAsPrinted) {
    folder = QDir(folder).filePath("missing/deeper");
    bool printed = true;
    const QString report = errorReportedBy([&] { printed = print(true, false, false, false); });
    EXPECT_FALSE(printed);
    EXPECT_THAT(report.toStdString(), testing::HasSubstr("Printer error"));
    EXPECT_FALSE(QDir(folder).exists());
}

// The road through the print options dialog on a machine without a printer.
TEST_F(PdfOutputTest, AcceptingThePrintOptionsWritesTheChosenCopies) {
    frmKRImp dialog;
    ASSERT_TRUE(shelltest::activate(&dialog));
    shelltest::clickCheckBox(&dialog, "chkadm");
    shelltest::clickCheckBox(&dialog, "chkEntBan");
    dialog.findChild<QLineEdit*>("txtFechaPresentacion")->setText("15/04/2003");
    shelltest::click(&dialog, "cmdAceptar");
    EXPECT_THAT(files(), ElementsAre("913_12345678Z_2003-2T_Administracion.pdf",
                                     "913_12345678Z_2003-2T_EntidadBancaria.pdf"));
    EXPECT_NE(findWord(pdfWords(path("913_12345678Z_2003-2T_Administracion.pdf")), "2003/04/15ean").text, "");
}

TEST_F(PdfOutputTest, AJobCancelledHalfWayLeavesNoFile) {
    {
        const auto job = SalidaImpresion::TrabajoPdf(folder, "cancelled");
        job->SetFont({"Arial", 9, false});
        job->Text(10, 10, "half");
        job->NewPage();
    }
    EXPECT_THAT(files(), IsEmpty());
}

}  // namespace
