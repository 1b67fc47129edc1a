// Printing on a machine without a printer: every copy a PDF file in a folder chosen once per
// run, read back with the poppler tools.
#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QRegularExpression>
#include <QTimer>
#include <csignal>
#include <sys/stat.h>

#include "PrintTestKit.h"
#include "printing/ArchivoParcial.h"
#include "printing/SalidaImpresion.h"
#include "printing/frmKRImp.h"
#include "common/Desktop.h"
#include "common/GeneralKR.h"
#include "common/cKRFecha.h"

using namespace printtest;
using shelltest::ModalAnswer;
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
    std::vector<QString> startedIn;  // where each question for the folder started
    // The program's messages shown (each answered with its accept button).
    std::vector<shelltest::Shown> messages;
    std::unique_ptr<ModalAnswer> answers;

    void SetUp() override {
        PrintTest::SetUp();
        SalidaImpresion::setAbrir({});
        // The test kit's machine has no printer, whatever this one has.
        ASSERT_TRUE(SalidaImpresion::ImprimeEnArchivos());
        Desktop::setChooseFolder([this](const Desktop::FolderQuestion& question) {
            ++questions;
            startedIn.push_back(question.folder);
            return folder;
        });
        answers = std::make_unique<ModalAnswer>(
            ModalAnswer::named(QStringLiteral("frmKRMsgBox")),
            [this](QWidget* box) {
                messages.push_back(shelltest::readMessage(box));
                shelltest::click(box, "cmdAceptar");
            },
            ModalAnswer::Times::every);
    }
    void TearDown() override {
        answers.reset();
        Desktop::setChooseFolder({});
        ArchivoParcial::setSinNombrePermitido(true);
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
    // Each run tells which files it wrote, in the order they were printed.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].mensaje, "Ejemplares guardados en " + folder +
                                       ":\n913_12345678Z_2003-2T_Administracion.pdf\n913_12345678Z_2003-2T_Interesado.pdf"
                                       "\n913_12345678Z_2003-2T_Borrador.pdf\n913_12345678Z_2003-2T_EntidadBancaria.pdf");
    EXPECT_EQ(messages[1].mensaje,
              "Ejemplares guardados en " + folder + ":\n913_12345678Z_2003-2T_Borrador (2).pdf");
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

TEST_F(PdfOutputTest, AFolderThatCannotBeWrittenIsReportedInTheProgramsLanguageAndNothingIsShownAsPrinted) {
    folder = QDir(folder).filePath("missing/deeper");
    const std::pair<int16_t, QString> cases[] = {
        {0, "Error de impresora: no se ha podido crear el fichero en la carpeta "},
        {1000, "Inprimagailuaren errorea: ezin izan da fitxategia sortu karpeta honetan: "}};
    for (const auto& [idioma, text] : cases) {
        GeneralKR::objFecha().IDI(idioma == 0 ? "C" : "E");
        bool printed = true;
        const QString report = errorReportedBy([&] { printed = print(true, false, false, false); });
        EXPECT_FALSE(printed);
        EXPECT_EQ(report.toStdString(), ("ImprimirKR.ImprimirDeclaracion: " + text + folder).toStdString());
    }
    EXPECT_FALSE(QDir(folder).exists());
    EXPECT_THAT(messages, IsEmpty());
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

// The files a run wrote are told in one message of the program, in its language.
TEST_F(PdfOutputTest, TheFilesWrittenAreToldInTheProgramsLanguage) {
    const std::pair<int16_t, QString> cases[] = {
        {0, "Ejemplares guardados en " + folder + ":"},
        {1000, "Aleak hemen gorde dira: " + folder}};
    for (const auto& [idioma, first] : cases) {
        GeneralKR::objFecha().IDI(idioma == 0 ? "C" : "E");
        messages.clear();
        ASSERT_TRUE(print(true, false, false, true));
        ASSERT_EQ(messages.size(), 1u) << idioma;
        const QString copy = idioma == 0 ? QString() : QStringLiteral(" (2)");
        EXPECT_EQ(messages[0].mensaje.toStdString(),
                  (first + "\n913_12345678Z_2003-2T_Administracion" + copy + ".pdf\n" +
                   "913_12345678Z_2003-2T_EntidadBancaria" + copy + ".pdf").toStdString());
        EXPECT_EQ(messages[0].titulo.toStdString(), idioma == 0 ? "Imprimir - Opciones" : "Inprimatu - Aukerak");
        EXPECT_FALSE(messages[0].conCancelar);
    }
}

// The question for the folder starts where the user chose last in this run of the program, the
// home folder before the first choice.
TEST_F(PdfOutputTest, TheFolderQuestionStartsInTheFolderChosenLast) {
    const QString first = folder;
    const QString second = QDir(folder).filePath("second");
    ASSERT_TRUE(QDir().mkpath(second));
    ASSERT_TRUE(print(false, false, true, false));
    folder = second;
    ASSERT_TRUE(print(false, false, true, false));
    ASSERT_TRUE(print(false, false, true, false));
    EXPECT_THAT(startedIn, ElementsAre(QDir::homePath(), first, second));
    // A cancelled question changes nothing.
    folder.clear();
    EXPECT_FALSE(print(false, false, true, false));
    folder = first;
    ASSERT_TRUE(print(false, false, true, false));
    EXPECT_EQ(startedIn.back(), second);
}

// The PDF files get the permissions the umask leaves, as any new file of the user.
TEST_F(PdfOutputTest, ThePdfFilesFollowTheUmask) {
    const std::pair<mode_t, mode_t> cases[] = {{022, 0644}, {027, 0640}, {002, 0664}};
    for (const auto& [mask, mode] : cases) {
        const mode_t before = ::umask(mask);
        for (bool sinNombre : {true, false}) {
            ArchivoParcial::setSinNombrePermitido(sinNombre);
            const QString name = QStringLiteral("mode-%1-%2").arg(mask, 0, 8).arg(sinNombre);
            const auto job = SalidaImpresion::TrabajoPdf(folder, name);
            job->SetFont({"Arial", 9, false});
            job->Text(10, 10, "mode");
            job->EndJob();
            struct stat st {};
            ASSERT_EQ(::lstat(QFile::encodeName(path(name + ".pdf")).constData(), &st), 0) << name.toStdString();
            EXPECT_EQ(st.st_mode & 07777, mode) << name.toStdString();
        }
        ::umask(before);
    }
}

// Links at the names of the copies, one pointing nowhere and one at a file of the user: each copy
// is printed under the next free name and no link's target is touched.
TEST_F(PdfOutputTest, ALinkAtACopysNameIsNeverFollowedAndTheNextNameIsUsed) {
    const QByteArray kept = "the user's own file\n";
    {
        QFile own(path("own.txt"));
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        own.write(kept);
    }
    const QString nowhere = path("nowhere.pdf");
    ASSERT_TRUE(QFile::link(nowhere, path("913_12345678Z_2003-2T_Administracion.pdf")));
    ASSERT_TRUE(QFile::link(path("own.txt"), path("913_12345678Z_2003-2T_Interesado.pdf")));
    ASSERT_TRUE(QFile::link(path("own.txt"), path("913_12345678Z_2003-2T_Interesado (2).pdf")));
    for (bool sinNombre : {true, false}) {
        ArchivoParcial::setSinNombrePermitido(sinNombre);
        messages.clear();
        ASSERT_TRUE(print(true, true, false, false)) << sinNombre;
        const QString next = sinNombre ? QStringLiteral(" (2)") : QStringLiteral(" (3)");
        const QString administracion = "913_12345678Z_2003-2T_Administracion" + next + ".pdf";
        const QString interesado = QStringLiteral("913_12345678Z_2003-2T_Interesado (%1).pdf").arg(sinNombre ? 3 : 4);
        for (const QString& copy : {administracion, interesado}) {
            EXPECT_TRUE(QFileInfo(path(copy)).isFile() && !QFileInfo(path(copy)).isSymLink()) << copy.toStdString();
            EXPECT_THAT(runTool("pdfinfo", {path(copy)}).toStdString(), testing::ContainsRegex("Pages: +2"));
        }
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].mensaje, "Ejemplares guardados en " + folder + ":\n" +
                                           administracion + "\n" + interesado);
    }
    EXPECT_FALSE(QFileInfo::exists(nowhere));
    QFile own(path("own.txt"));
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(own.readAll(), kept);
    EXPECT_EQ(QFileInfo(path("913_12345678Z_2003-2T_Administracion.pdf")).symLinkTarget(), nowhere);
}

// A print run killed half-way (SIGKILL, in a process of its own) leaves no file to clean once
// the next run in that folder is over: a file without a name leaves nothing at all; a part file,
// where the file system has no nameless files, is removed by the next run.
TEST_F(PdfOutputTest, ARunKilledHalfWayLeavesNoPartFileAfterTheNextRun) {
    const QRegularExpression part("^\\.kiru-[A-Za-z0-9]{6}\\.pdf\\.part$");
    GTEST_FLAG_SET(death_test_style, "fast");
    for (bool sinNombre : {true, false}) {
        ArchivoParcial::setSinNombrePermitido(sinNombre);
        folder = QDir(QString::fromStdString(out.path().string())).filePath(sinNombre ? "nameless" : "parts");
        ASSERT_TRUE(QDir().mkpath(folder));
        EXPECT_EXIT(
            {
                // Killed at the first pause of the first copy's job, after its header is drawn.
                Desktop::setChooseFolder([this](const Desktop::FolderQuestion&) {
                    QTimer::singleShot(0, [] { std::raise(SIGKILL); });
                    return folder;
                });
                print(true, true, false, false);
            },
            testing::KilledBySignal(SIGKILL), "");
        const QStringList left = files();
        if (sinNombre) {
            EXPECT_THAT(left, IsEmpty());
        } else {
            ASSERT_EQ(left.size(), 1) << left.join(' ').toStdString();
            EXPECT_TRUE(part.match(left[0]).hasMatch()) << left[0].toStdString();
        }
        ASSERT_TRUE(print(true, false, false, false));
        EXPECT_THAT(files(), ElementsAre("913_12345678Z_2003-2T_Administracion.pdf")) << sinNombre;
    }
}

// Only the part files that no writer holds any more are removed, and nothing else.
TEST_F(PdfOutputTest, OnlyAbandonedPartFilesAreRemoved) {
    ArchivoParcial::setSinNombrePermitido(false);
    const auto write = [&](const QString& name) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 half");
    };
    write(".kiru-Ab12Cd.pdf.part");            // left by a killed run
    write(".kiru-short.pdf.part");             // not a name the program gives
    write("kiru-Ab12Cd.pdf.part");             // nor is this
    write("own.txt");
    ASSERT_TRUE(QFile::link(path("own.txt"), path(".kiru-Link00.pdf.part")));
    // A job in progress in the same folder keeps its part file.
    const auto inProgress = SalidaImpresion::TrabajoPdf(folder, "in progress");
    inProgress->SetFont({"Arial", 9, false});
    inProgress->Text(10, 10, "half");
    QStringList before = files();
    ASSERT_EQ(before.size(), 6);
    ASSERT_TRUE(print(false, false, true, false));
    before.removeOne(".kiru-Ab12Cd.pdf.part");
    before << "913_12345678Z_2003-2T_Borrador.pdf";
    before.sort();
    EXPECT_EQ(files(), before);
    inProgress->EndJob();
    EXPECT_TRUE(files().contains("in progress.pdf"));
    EXPECT_EQ(files().size(), before.size());
}

// Each test starts with the printer of a machine without one, as the program starts: what an
// earlier test (or the printer dialog) changed on the current printer is gone.
TEST_F(PdfOutputTest, EachTestStartsWithThePrinterOfAMachineWithoutOne) {
    QPrinter& printer = SalidaImpresion::ImpresoraActual();
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.outputFileName(), QString());
    const QPageLayout start = printer.pageLayout();
    ASSERT_TRUE(printer.setPageMargins(QMarginsF(31, 32, 33, 34), QPageLayout::Millimeter));
    printer.setOutputFileName(path("chosen.pdf"));
    SalidaImpresion::setSinImpresora(true);
    QPrinter& again = SalidaImpresion::ImpresoraActual();
    EXPECT_EQ(again.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(again.outputFileName(), QString());
    EXPECT_TRUE(again.pageLayout().isEquivalentTo(start));
}

// On a printer the form is measured from the corner of the area the printer prints on; a PDF file
// keeps the paper's corner whatever the margins of the current printer.
TEST_F(PdfOutputTest, APrinterMeasuresFromItsPrintableAreaAndAPdfFromThePaper) {
    const QMarginsF margins(15, 20, 10, 10);
    // A printer whose printable area starts 15 mm in and 20 mm down.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path("printer.pdf"));
    ASSERT_TRUE(printer.setPageMargins(margins, QPageLayout::Millimeter));
    // The current printer with the same margins, whose layout the PDF files take.
    const QPageLayout current = SalidaImpresion::ImpresoraActual().pageLayout();
    ASSERT_TRUE(SalidaImpresion::ImpresoraActual().setPageMargins(margins, QPageLayout::Millimeter));
    struct Case {
        std::unique_ptr<PageDevice> job;
        QString pdf;
        double x, y;  // where the text's corner lands on the paper
    };
    Case cases[] = {{SalidaImpresion::TrabajoImpresora(printer, "printer"), path("printer.pdf"), 32 + 15, 16 + 20},
                    {SalidaImpresion::TrabajoPdf(folder, "file"), path("file.pdf"), 32, 16}};
    for (Case& c : cases) {
        c.job->SetFont({"Arial", 7, false});
        c.job->Text(32, 16, "Ardekako");
        c.job->EndJob();
    }
    SalidaImpresion::ImpresoraActual().setPageLayout(current);
    for (const Case& c : cases) {
        const Word word = findWord(pdfWords(c.pdf), "Ardekako");
        EXPECT_NEAR(word.xMin, c.x, 0.5) << c.pdf.toStdString();
        EXPECT_NEAR(word.yMin, c.y, 0.5) << c.pdf.toStdString();
    }
}

}  // namespace
