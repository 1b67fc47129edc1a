/*
 * Helpers for the printing tests. Before each test, PrintTest::SetUp clears the remembered output
 * folder and sets the Spanish date layout. It fills the declarant record, stores the road
 * declaration with its annex lines and sets the print options. It also hooks job opening so that
 * each job draws on a KeptDevice, which adds a Job to `jobs` when the printing code destroys it.
 * Tests then compare Job::texts or Job::block against rows built by expected(). Written PDFs are
 * read through runTool and pdfWords, and errorReportedBy catches the error window.
 */
#include "PrintTestKit.h"

#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <cmath>

#include "records/cKRDeclaraciones.h"
#include "printing/SalidaImpresion.h"
#include "records/cKRImprimir.h"
#include "records/cKRDeclarante.h"
#include "common/cKRFecha.h"

namespace printtest {

// Text and font must match exactly, while coordinates only need to agree within 1e-9, because both
// sides come from floating-point arithmetic on text metrics.
bool operator==(const Row& a, const Row& b) {
    return a.text == b.text && std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9 &&
           a.font == b.font;
}

// Google Test finds this overload through the argument's namespace and uses it to show a Row in
// failure messages.
void PrintTo(const Row& row, std::ostream* os) {
    *os << '"' << row.text.toStdString() << "\" at (" << row.x << ", " << row.y << ") "
        << row.font.name.toStdString() << ' ' << row.font.size << (row.font.bold ? " bold" : "");
}

// The text is measured on a fresh recording device set to the same font, so the width and height
// match what the device under test measured. Centrado centres the text in p.width: with x 10,
// width 40 and a text 12 wide, x becomes 10 + 20 - 6 = 24. Izquierda and Derecha lift y by 0.35 of
// the text height, and Derecha also ends the text at x.
Row expected(const Placed& p) {
    RecordingPageDevice metrics;
    metrics.SetFont(p.font);
    const double width = metrics.TextWidth(p.text);
    const double raise = 0.35 * metrics.TextHeight(p.text);
    switch (p.at) {
        case At::EnPosicion: return {p.text, p.x, p.y, p.font};
        case At::Izquierda: return {p.text, p.x, p.y - raise, p.font};
        case At::Centrado: return {p.text, p.x + p.width / 2 - width / 2, p.y, p.font};
        case At::Derecha: return {p.text, p.x - width, p.y - raise, p.font};
    }
    // Reached only for an At value outside the four cases above; it yields an empty Row.
    return {};
}

std::vector<Row> expected(std::initializer_list<Placed> table) {
    std::vector<Row> rows;
    for (const Placed& p : table) rows.push_back(expected(p));
    return rows;
}

Font sans(double size, bool bold) { return {QStringLiteral("MS Sans Serif"), size, bold}; }
Font arial(double size, bool bold) { return {QStringLiteral("Arial"), size, bold}; }

// Only Text calls are kept, each reduced to its first point and its font.
std::vector<Row> textsOf(const std::vector<Call>& calls) {
    std::vector<Row> rows;
    for (const Call& c : calls)
        if (c.kind == RecordingPageDevice::Kind::Text) rows.push_back({c.text, c.x1, c.y1, c.font});
    return rows;
}

namespace {
// Each shape becomes {x1, y1, x2, y2} so that it compares directly with the tables from mainFrames
// and annexFrames.
std::vector<std::vector<double>> shapesOf(const std::vector<Call>& calls, RecordingPageDevice::Kind kind) {
    std::vector<std::vector<double>> shapes;
    for (const Call& c : calls)
        if (c.kind == kind) shapes.push_back({c.x1, c.y1, c.x2, c.y2});
    return shapes;
}
}  // namespace

std::vector<std::vector<double>> linesOf(const std::vector<Call>& calls) {
    return shapesOf(calls, RecordingPageDevice::Kind::Line);
}

std::vector<std::vector<double>> rectanglesOf(const std::vector<Call>& calls) {
    return shapesOf(calls, RecordingPageDevice::Kind::Rectangle);
}

// Selects the calls whose page field equals `page`, then keeps their texts.
std::vector<Row> Job::texts(int page) const {
    std::vector<Call> onPage;
    for (const Call& c : calls)
        if (c.page == page) onPage.push_back(c);
    return textsOf(onPage);
}

// Walks the page's calls in drawing order and starts collecting at the rectangle equal to
// frames[frame]. It stops at the rectangle equal to frames[frame + 1]; for the last frame it
// collects to the end of the page. The block includes its own frame but not the next one.
// Rectangles are matched by exact equality, and `frame` must be a valid index into `frames`.
std::vector<Call> Job::block(int page, const std::vector<std::vector<double>>& frames, size_t frame) const {
    auto isFrame = [&](const Call& c, size_t f) {
        return c.kind == RecordingPageDevice::Kind::Rectangle &&
               std::vector<double>{c.x1, c.y1, c.x2, c.y2} == frames[f];
    };
    std::vector<Call> inside;
    bool in = false;
    for (const Call& c : calls) {
        if (c.page != page) continue;
        if (isFrame(c, frame)) in = true;
        else if (frame + 1 < frames.size() && isFrame(c, frame + 1)) in = false;
        if (in) inside.push_back(c);
    }
    return inside;
}

// Returns the highest page number any call carries, or 0 for a job with no calls.
int Job::pages() const {
    int last = 0;
    for (const Call& c : calls) last = std::max(last, c.page);
    return last;
}

// Built once on first use, this holds the six rectangles that block() uses as boundaries on the
// main page.
const std::vector<std::vector<double>>& mainFrames() {
    static const std::vector<std::vector<double>> frames{{10, 14, 192, 42},   {10, 45, 192, 80},
                                                         {10, 82, 192, 130},  {10, 132, 192, 148},
                                                         {10, 150, 192, 190}, {10, 192, 192, 241}};
    return frames;
}

// The four boundary rectangles of an annex sheet, used the same way.
const std::vector<std::vector<double>>& annexFrames() {
    static const std::vector<std::vector<double>> frames{
        {10, 14, 192, 42}, {10, 44, 192, 74}, {10, 76, 192, 202}, {10, 204, 192, 244}};
    return frames;
}

// Answers the error window by reading its event and description, then closes it. The result is
// "evento: descripcion", or empty when no error window opened during `action`.
QString errorReportedBy(const std::function<void()>& action) {
    QString shown;
    shelltest::ModalAnswer answer(shelltest::ModalAnswer::named(QStringLiteral("frmKRGestErrores")),
                                  [&](QWidget* window) {
                                      const shelltest::Reported reported = shelltest::readReport(window);
                                      shown = reported.evento + QStringLiteral(": ") + reported.descripcion;
                                      window->close();
                                  });
    action();
    return shown;
}

// Stores two establishments for `csde` and a second-quarter 2003 declaration whose VALUES follow
// the table's full column order. It then adds four annex lines, two per establishment. Amounts are
// stored in hundredths: 29679 prints as "296.79" and 2000000 as "20,000.00".
int32_t storeRoad(const std::string& mdbmod, int32_t csde) {
    const std::string dte = std::to_string(csde);
    testsupport::runSql(mdbmod,
                        "INSERT INTO T02_ESTABLECIMIENTOS (T02_CSDE, T02_CIM, T02_DOMICI, T02_PROVIN,"
                        " T02_CODMUN, T02_NOMMUN) VALUES (" + dte + ", 'CIM-A', 'POLIGONO ERROTA 4', 20, 3, 'URBELTZ'),"
                        " (" + dte + ", 'CIM-B', 'AUTOBIA KM 12', 1, 0, 'ALDEAPRUEBA');"
                        "INSERT INTO T03_DECLARACIONES VALUES (NULL, " + dte + ", 2003, 2,"
                        " 150000, 2000000, 24040, 48080,  0, 0, 24040, 0,  0, 500000, 6010, 3005,"
                        " 25000, 0, 1000, 0,  0, 0, 24040, 0,  0, 0, 0, 0,  51085);");
    // The new declaration's key is read back as the largest T03_CSDC, because its first column was
    // inserted as NULL.
    const int32_t csdc = std::stoi(testsupport::querySingle(mdbmod, "SELECT MAX(T03_CSDC) FROM T03_DECLARACIONES"));
    const auto establishment = [&](const char* cim) {
        return std::stoi(testsupport::querySingle(mdbmod, "SELECT T02_CSES FROM T02_ESTABLECIMIENTOS WHERE T02_CIM = '" +
                                                              std::string(cim) + "' AND T02_CSDE = " + dte));
    };
    // Establishment keys are looked up by CIM together with the declarant, so another declarant's
    // establishments with the same CIM are not picked.
    const int a = establishment("CIM-A"), b = establishment("CIM-B");
    storeAnnexLine(mdbmod, csdc, a, 1, 150000, 1234567, 24040, 29679);
    storeAnnexLine(mdbmod, csdc, a, 3, 0, 500000, 6010, 3005);
    storeAnnexLine(mdbmod, csdc, b, 1, 0, 765433, 24040, 18401);
    storeAnnexLine(mdbmod, csdc, b, 4, 25000, 0, 1000, 0);
    return csdc;
}

// Waits up to 60 seconds. A timeout, a failed start or a nonzero exit adds a non-fatal failure
// with the tool's error output and returns an empty string, so the caller's checks then fail on
// their own.
QString runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Runs pdftotext with -bbox on the single page `page`, writing to standard output, and takes each
// <word> element's text and box. Coordinates are converted from points to millimetres, so 72
// points become 25.4 mm.
std::vector<Word> pdfWords(const QString& pdf, int page) {
    constexpr double kMmPerPoint = 25.4 / 72;
    const QString p = QString::number(page);
    const QString html = runTool("pdftotext", {"-bbox", "-f", p, "-l", p, pdf, "-"});
    static const QRegularExpression word(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>");
    std::vector<Word> found;
    for (auto m = word.globalMatch(html); m.hasNext();) {
        const auto w = m.next();
        found.push_back({w.captured(5), w.captured(1).toDouble() * kMmPerPoint, w.captured(2).toDouble() * kMmPerPoint,
                         w.captured(3).toDouble() * kMmPerPoint, w.captured(4).toDouble() * kMmPerPoint});
    }
    return found;
}

// Returns the first word with this exact text. A missing word adds a non-fatal failure and returns
// an empty Word.
Word findWord(const std::vector<Word>& words, const QString& text) {
    for (const Word& w : words)
        if (w.text == text) return w;
    ADD_FAILURE() << "no word " << text.toStdString();
    return {};
}

namespace {

// A recording device that hands its calls to the test when its job is over.
class KeptDevice : public RecordingPageDevice {
public:
    // The device records nothing into `jobs` until it is destroyed, so a job appears only when the
    // printing code releases its device. A job abandoned half-way is still recorded, with Ended()
    // false. The `jobs` vector must outlive every device.
    KeptDevice(std::vector<Job>& jobs, QString documento) : jobs_(jobs), documento_(std::move(documento)) {}
    ~KeptDevice() override { jobs_.push_back({documento_, Calls(), Ended()}); }

private:
    std::vector<Job>& jobs_;
    QString documento_;
};

}  // namespace

// The folder is forgotten so that no choice carries over from an earlier test. Year 2003 and
// period 2 match the declaration storeRoad stores, and the date "01/05/2003" is what
// CancelPrintsNothingAndLeavesTheOptions expects to find untouched.
void PrintTest::SetUp() {
    ProgramTest::SetUp();
    SalidaImpresion::OlvidarCarpeta();
    GeneralKR::objFecha().IDI(QStringLiteral("C"));
    cKRDeclarante& dte = GeneralKR::objDeclarante();
    dte.NIF = QStringLiteral("12345678Z");
    dte.Nombre = QStringLiteral("GASOLINERA URBELTZ");
    dte.Siglas = QStringLiteral("CL");
    dte.Domicilio = QStringLiteral("KALE NAGUSIA");
    dte.Numero = 7;
    dte.Piso = QStringLiteral("2");
    dte.Mano = QStringLiteral("IZQ");
    dte.Provin = 20;
    dte.CPost = 1001;
    dte.Munici = QStringLiteral("URBELTZ");
    dte.Telepre = 999;
    dte.TelNum = 123456;
    csdc = storeRoad(mdbmod, 1);
    GeneralKR::objDeclaraciones().CSDC = csdc;
    cKRImprimir& opciones = GeneralKR::objImprimir();
    opciones.Ejercicio = 2003;
    opciones.Periodo = 2;
    opciones.FechaPresentacion = QStringLiteral("01/05/2003");
    SalidaImpresion::setAbrir([this] {
        return SalidaImpresion::AbrirTrabajo([this](const QString& documento) -> std::unique_ptr<PageDevice> {
            return std::make_unique<KeptDevice>(jobs, documento);
        });
    });
}

// The job hook captures `this`, so it is cleared before the base fixture tears down.
void PrintTest::TearDown() {
    SalidaImpresion::setAbrir({});
    ProgramTest::TearDown();
}

void PrintTest::addLine(int cses, int producto, int64_t exentas, int64_t base, int64_t tipo, int64_t cuota) {
    storeAnnexLine(mdbmod, csdc, cses, producto, exentas, base, tipo, cuota);
}

// CSDC is taken from the fixture's csdc on every call, so a test can point the run at a
// declaration no row holds, such as 99.
bool PrintTest::print(bool administracion, bool interesado, bool borrador, bool entBank) {
    cKRImprimir& opciones = GeneralKR::objImprimir();
    opciones.Administracion = administracion;
    opciones.Interesado = interesado;
    opciones.Borrador = borrador;
    opciones.EntBank = entBank;
    GeneralKR::objDeclaraciones().CSDC = csdc;
    return ImprimirKR::ImprimirDeclaracion();
}

// Draws one copy straight onto a local device without going through the job hook, so nothing is
// added to `jobs` and the returned Job has no document name.
Job PrintTest::draw(const ImprimirKR::DatosImpresion& datos, int32_t tipo) {
    RecordingPageDevice device;
    ImprimirKR::ImprimirEjemplar(device, datos, tipo);
    return {QString(), device.Calls(), device.Ended()};
}

}  // namespace printtest
