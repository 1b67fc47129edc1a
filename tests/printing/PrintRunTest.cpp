// The print run: the chosen copies in their order, each its own job; failures reported and the
// job in progress cancelled; no second run inside the first.
#include <gmock/gmock.h>

#include "PrintTestKit.h"
#include "dispatch/ComError.h"
#include "printing/SalidaImpresion.h"

using namespace printtest;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class PrintRunTest : public PrintTest {};

TEST_F(PrintRunTest, AllFourCopiesAreFourJobsInTheirOrder) {
    EXPECT_TRUE(print(true, true, true, true));
    std::vector<QString> documents;
    for (const Job& job : jobs) {
        EXPECT_TRUE(job.ended);
        documents.push_back(job.documento);
    }
    EXPECT_THAT(documents, ElementsAre("913_12345678Z_2003-2T_Administracion", "913_12345678Z_2003-2T_Interesado",
                                       "913_12345678Z_2003-2T_Borrador", "913_12345678Z_2003-2T_EntidadBancaria"));
}

TEST_F(PrintRunTest, NoCopyChosenPrintsNothing) {
    EXPECT_TRUE(print(false, false, false, false));
    EXPECT_THAT(jobs, IsEmpty());
}

TEST_F(PrintRunTest, ASecondRunCannotStartInsideTheFirst) {
    bool inner = true;
    SalidaImpresion::setAbrir([&] {
        return SalidaImpresion::AbrirTrabajo([&](const QString& documento) -> std::unique_ptr<PageDevice> {
            inner = ImprimirKR::ImprimirDeclaracion();
            jobs.push_back({documento, {}, false});
            return std::make_unique<RecordingPageDevice>();
        });
    });
    EXPECT_TRUE(print(false, false, true, false));
    EXPECT_FALSE(inner);
    EXPECT_EQ(jobs.size(), 1u);
    // The run over, the next one starts.
    EXPECT_TRUE(print(false, false, true, false));
}

// A declaration no row holds (another copy of the program deleted it) is told once, in the
// program's message box, and nothing is printed.
TEST_F(PrintRunTest, AMissingDeclarationIsToldAndNothingPrinted) {
    csdc = 99;
    bool printed = true;
    const shelltest::Shown told =
        shelltest::mensajeDe([&] { printed = print(true, false, false, false); }, "cmdAceptar");
    EXPECT_EQ(told.mensaje, "La declaración ya no existe: otra copia del programa la ha borrado");
    EXPECT_FALSE(printed);
    EXPECT_THAT(jobs, IsEmpty());
}

// A declaration that cannot be read (a stored rate that is Null) is reported and nothing printed.
TEST_F(PrintRunTest, ADeclarationThatCannotBeReadIsReportedAndNothingPrinted) {
    testsupport::runSql(mdbmod, "UPDATE T03_DECLARACIONES SET T03_TIPIM2 = NULL");
    bool printed = true;
    const QString report = errorReportedBy([&] { printed = print(true, false, false, false); });
    EXPECT_FALSE(printed);
    EXPECT_TRUE(report.startsWith("ImprimirKR.ImprimirDeclaracion: ")) << report.toStdString();
    EXPECT_THAT(jobs, IsEmpty());
}

// A device whose second page cannot start.
class FailingDevice : public RecordingPageDevice {
public:
    void NewPage() override { throw dispatch::ComError(482, "KIRU", "Printer error: out of paper"); }
};

TEST_F(PrintRunTest, AFailureHalfWayCancelsTheJobAndStopsTheRun) {
    int started = 0;
    bool ended = false;
    SalidaImpresion::setAbrir([&] {
        return SalidaImpresion::AbrirTrabajo([&](const QString&) -> std::unique_ptr<PageDevice> {
            ++started;
            struct Watched : FailingDevice {
                bool& ended;
                explicit Watched(bool& e) : ended(e) {}
                ~Watched() override { ended = Ended(); }
            };
            return std::make_unique<Watched>(ended);
        });
    });
    bool printed = true;
    const QString report = errorReportedBy([&] { printed = print(true, true, false, false); });
    EXPECT_FALSE(printed);
    EXPECT_EQ(report, "ImprimirKR.ImprimirDeclaracion: Printer error: out of paper");
    EXPECT_EQ(started, 1);  // the taxpayer's copy is not started
    EXPECT_FALSE(ended);
}

TEST_F(PrintRunTest, CancellingTheChoiceOfTheOutputPrintsNothingAndReportsNothing) {
    SalidaImpresion::setAbrir([] { return SalidaImpresion::AbrirTrabajo(); });
    bool printed = true;
    EXPECT_EQ(errorReportedBy([&] { printed = print(true, false, false, false); }), "");
    EXPECT_FALSE(printed);
}

}  // namespace
