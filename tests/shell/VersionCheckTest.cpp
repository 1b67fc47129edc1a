/*
 * Drives the online version check of ActualizacionOnlineKR against an HttpStub server, answering
 * each modal dialog it opens through ModalAnswer hooks that record what the dialog showed before
 * closing it. The VersionCheck fixture seeds the shared update settings in GeneralKR::objActOnline
 * with installed version 1.15.1, a local version file and the stub's address; check() sets up the
 * hooks for the no-connection and version dialogs and only then runs ComprobarActualizacion. Tests
 * then assert the resulting SitAct and ComVer, the files left in the program folder, the browser
 * launches in opened and any quit requests. The last tests call the hand-off page builder, the
 * web-address check and the INI reader directly.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>

#include "HttpStub.h"
#include "ShellTestKit.h"
#include "shell/ActualizacionOnlineKR.h"
#include "common/GeneralKR.h"
#include "shell/MDIKR.h"
#include "shell/Startup.h"
#include "shell/cKRActOnline.h"
#include "shell/frmKRPreferencias.h"
#include "shell/frmKRVersionCheck.h"
#include "support/Fixtures.h"

using shelltest::ModalAnswer;
namespace Act = ActualizacionOnlineKR;

namespace {

// Builds a version file as the server publishes it, with CRLF line ends and a description padded
// by blanks at both ends, which must come out trimmed in txtInformacion.
QByteArray versionIni(const QByteArray& version, const QByteArray& url = "https://descargas.invalid/kiru") {
    return "[informacion]\r\ncurrentversion=" + version + "\r\ndownloadurl=" + url +
           "\r\ndescripcion= Nueva versión con correcciones \r\n";
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // A missing or unreadable file reads as "<missing>", which matches no expected content, so the
    // comparison fails instead of passing as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// What a version dialog showed.
struct Shown {
    // name is the dialog's objectName and caption its window title; texts maps object names to
    // widget texts.
    QString name, caption;
    QMap<QString, QString> texts;
    // Stays false for dialogs without a cmdDescargar button, such as the no-connection dialog.
    bool downloadEnabled = false;
};

class VersionCheck : public shelltest::ProgramTest {
protected:
    HttpStub server;
    shelltest::FakeClock clock;
    std::vector<Shown> shown;
    // What the test does in the version dialog before the dialog's record is taken.
    std::function<void(QWidget*)> inVersionDialog = [](QWidget* d) {
        // By default the version dialog is left through Continuar; tests replace this to press
        // Descargar or click the address.
        shelltest::click(d, "cmdContinuar");
    };

    // Parts 1, 15 and 1 make the installed version 1.15.1; ActOnline 1 enables the check, and
    // URLAct points it at the stub so every query reaches server.
    void SetUp() override {
        ProgramTest::SetUp();
        auto& act = GeneralKR::objActOnline();
        act.ProgVer1 = "1";
        act.ProgVer2 = "15";
        act.ProgVer3 = "1";
        act.ActFile = file("KIRU");
        act.ActOnline = 1;
        act.URLAct = server.url();
    }

    // Reads every QLabel, QLineEdit and QPlainTextEdit by object name; if two children share a
    // name, the one found last wins.
    static Shown record(QWidget* dialog) {
        Shown s{dialog->objectName(), dialog->windowTitle(), {}, false};
        for (auto* label : dialog->findChildren<QLabel*>()) s.texts[label->objectName()] = label->text();
        for (auto* box : dialog->findChildren<QLineEdit*>()) s.texts[box->objectName()] = box->text();
        for (auto* box : dialog->findChildren<QPlainTextEdit*>())
            s.texts[box->objectName()] = box->toPlainText();
        if (auto* download = dialog->findChild<QPushButton*>("cmdDescargar"))
            s.downloadEnabled = download->isEnabled();
        return s;
    }

    // Runs the check, recording (and then closing) the dialogs it shows.
    void check() {
        // Both hooks are set up before ComprobarActualizacion so they are in place whichever of
        // the two dialogs the outcome opens.
        ModalAnswer noConnection(ModalAnswer::named("frmKRSinConexion"), [this](QWidget* d) {
            shown.push_back(record(d));
            shelltest::click(d, "cmdContinuar");
        });
        ModalAnswer version(ModalAnswer::named("frmKRVersionCheck"), [this](QWidget* d) {
            shown.push_back(record(d));
            inVersionDialog(d);
        });
        Act::ComprobarActualizacion();
    }
};

// Two checks against the same answer; only the idioma parameter follows intIdioma, c for 0 and e
// for 1000.
TEST_F(VersionCheck, TheQueryNamesTheProgramAndTheLanguage) {
    server.answer(versionIni("1.15.1"));
    check();
    // The language is switched between the calls, so the second query must carry the Basque
    // letter.
    GeneralKR::intIdioma = 1000;
    check();
    EXPECT_EQ(server.targets(), (QStringList{"/913/?Programa=RAREVURIDO&idioma=c",
                                             "/913/?Programa=RAREVURIDO&idioma=e"}));
}

// An equal version at start opens no dialog, leaves ComVer at 0 and ends in kLeido.
TEST_F(VersionCheck, AnEqualVersionShowsNothingAtStart) {
    server.answer(versionIni("1.15.1"));
    check();
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(GeneralKR::objActOnline().SitAct, Act::kLeido);
    EXPECT_EQ(GeneralKR::objActOnline().ComVer, 0);
    // The downloaded body is stored as version.ini byte for byte, CRLF and padded description
    // included.
    EXPECT_EQ(readFile(file("version.ini")), versionIni("1.15.1"));
}

// The downloaded version file is never written where a link at its name leads.
TEST_F(VersionCheck, TheVersionFileIsNeverWrittenThroughALink) {
    namespace fs = std::filesystem;
    // ajeno.ini is an outside file that a link at version.ini leads to, or whose name a dangling
    // link borrows with ".nuevo" added.
    const fs::path ini = program.path() / "version.ini", ajeno = program.path() / "ajeno.ini";
    const std::pair<const char*, std::function<void()>> casos[] = {
        {"link to a file", [&] { fs::create_symlink(ajeno, ini); }},
        {"link to nothing", [&] { fs::create_symlink(ajeno.string() + ".nuevo", ini); }},
    };
    for (const auto& [que, poner] : casos) {
        // create_symlink fails on a taken name, so what the previous case left at version.ini is
        // removed first.
        fs::remove(ini);
        std::ofstream(ajeno) << "ajeno";
        poner();
        server.answer(versionIni("1.15.1"));
        check();
        EXPECT_EQ(GeneralKR::objActOnline().SitAct, Act::kLeido) << que;
        // The linked file keeps its content and the dangling target is not created, so nothing was
        // written through the link.
        EXPECT_EQ(readFile(file("ajeno.ini")), "ajeno") << que;
        EXPECT_FALSE(fs::exists(ajeno.string() + ".nuevo")) << que;
        // version.ini must end as a regular file of its own, replacing the link.
        EXPECT_EQ(fs::symlink_status(ini).type(), fs::file_type::regular) << que;
        EXPECT_EQ(readFile(file("version.ini")), versionIni("1.15.1")) << que;
    }
}

// Opened from preferences the dialog shows even for an equal version, but with Descargar disabled.
TEST_F(VersionCheck, AnEqualVersionShowsTheDialogWithoutDownloadFromPreferences) {
    server.answer(versionIni("1.15.1"));
    ModalAnswer preferences(ModalAnswer::named("frmKRPreferencias"), [this](QWidget* d) {
        auto* link = d->findChild<QLabel*>("lblActualizarAhora");
        // The version hook is set up only once the preferences dialog is open, just before the
        // click that starts the check from there.
        ModalAnswer version(ModalAnswer::named("frmKRVersionCheck"), [this](QWidget* v) {
            shown.push_back(record(v));
            shelltest::click(v, "cmdContinuar");
        });
        // A click on the lblActualizarAhora label runs the check from preferences.
        QTest::mouseClick(link, Qt::LeftButton);
        shelltest::click(d, "cmdCancelar");
    });
    // exec() returns once the hook cancels the dialog, by which time the version dialog has been
    // recorded.
    frmKRPreferencias().exec();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, QStringLiteral("Actualizar versión"));
    EXPECT_FALSE(shown[0].downloadEnabled);
    EXPECT_EQ(shown[0].texts["txtActual"], QStringLiteral("1.15.1"));
    EXPECT_EQ(shown[0].texts["txtDisponible"], QStringLiteral("1.15.1"));
    EXPECT_EQ(GeneralKR::objActOnline().SitAct, Act::kLeido);
}

// Versions are compared as text, so the published 1.15.01 differs from the installed 1.15.1, the
// download is offered and ComVer becomes 1.
TEST_F(VersionCheck, ADifferentVersionShowsBothVersionsAndTheDownload) {
    server.answer(versionIni("1.15.01"));  // differs from 1.15.1 as text
    inVersionDialog = [](QWidget* d) { shelltest::click(d, "cmdDescargar"); };
    check();
    ASSERT_EQ(shown.size(), 1u);
    const Shown& s = shown[0];
    EXPECT_EQ(s.name, QStringLiteral("frmKRVersionCheck"));
    EXPECT_TRUE(s.downloadEnabled);
    EXPECT_EQ(s.texts["txtActual"], QStringLiteral("1.15.1"));
    EXPECT_EQ(s.texts["txtDisponible"], QStringLiteral("1.15.01"));
    EXPECT_EQ(s.texts["txtDireccion"], QStringLiteral("https://descargas.invalid/kiru"));
    // txtFichero shows the local version file path taken from ActFile.
    EXPECT_EQ(s.texts["txtFichero"], file("KIRU"));
    EXPECT_EQ(s.texts["txtInformacion"], QStringLiteral("Nueva versión con correcciones"));
    // The label is bilingual although intIdioma is 0 here.
    EXPECT_EQ(s.texts["lblDireccion"], QStringLiteral("Deskarga helbidea / Dirección de descarga"));
    EXPECT_EQ(GeneralKR::objActOnline().ComVer, 1);
    EXPECT_EQ(GeneralKR::objActOnline().SitAct, Act::kLeido);
    // "Descargar" hands the page to the browser and only closes the dialog.
    ASSERT_EQ(opened.size(), 1u);
    // The browser gets a local page, temphtm.HTM in the program folder, that posts an empty form
    // to the download address on load, not the address itself.
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(file("temphtm.HTM")));
    EXPECT_EQ(readFile(file("temphtm.HTM")),
              "<HTML>  <BODY ONLOAD='document.formulario.submit();'>  <FORM NAME='formulario' "
              "action='https://descargas.invalid/kiru' method=post>  </FORM></BODY> </HTML>");
    // Unlike a click on the address, Descargar requests no quit.
    EXPECT_TRUE(quits.empty());
}

// The hand-off page is never written through what lies at its name: a link to a file or to
// nothing, or a second name of another file, gives way to the page, and what it led to is left
// byte for byte as it was.
TEST_F(VersionCheck, TheHandOffPageIsNeverWrittenThroughALink) {
    namespace fs = std::filesystem;
    // ajeno.html is the file that each link or second name at temphtm.HTM leads to.
    const fs::path pagina = program.path() / "temphtm.HTM", ajeno = program.path() / "ajeno.html";
    // The hard link shares ajeno.html's content, so any write into it would show in ajeno.html.
    const std::pair<const char*, std::function<void()>> casos[] = {
        {"link to a file", [&] { fs::create_symlink(ajeno, pagina); }},
        {"link to nothing", [&] { fs::create_symlink(ajeno.string() + ".nuevo", pagina); }},
        {"second name of a file", [&] { fs::create_hard_link(ajeno, pagina); }},
    };
    for (const auto& [que, poner] : casos) {
        // create_symlink and create_hard_link fail on a taken name, so the page left by the
        // previous case is removed first.
        fs::remove(pagina);
        std::ofstream(ajeno) << "ajeno";
        poner();
        opened.clear();
        // LanzarExplorador is called directly with no parent widget, so no dialog is involved.
        frmKRVersionCheck::LanzarExplorador(nullptr, QStringLiteral("https://descargas.invalid/kiru"));
        ASSERT_EQ(opened.size(), 1u) << que;
        EXPECT_EQ(readFile(file("ajeno.html")), "ajeno") << que;
        EXPECT_FALSE(fs::exists(ajeno.string() + ".nuevo")) << que;
        // The page name must end as a regular file holding the page, while ajeno.html still reads
        // "ajeno", so the name was replaced rather than written through.
        EXPECT_EQ(fs::symlink_status(pagina).type(), fs::file_type::regular) << que;
        EXPECT_EQ(readFile(file("temphtm.HTM")),
                  "<HTML>  <BODY ONLOAD='document.formulario.submit();'>  <FORM NAME='formulario' "
                  "action='https://descargas.invalid/kiru' method=post>  </FORM></BODY> </HTML>")
            << que;
    }
}

// A click on txtDireccion opens the browser and then asks the program to quit with code 0, which
// the fixture records in quits instead of ending.
TEST_F(VersionCheck, AClickOnTheDownloadAddressEndsTheProgramAfterTheBrowserStarts) {
    server.answer(versionIni("2.0.0"));
    inVersionDialog = [](QWidget* d) {
        QTest::mouseClick(d->findChild<QLineEdit*>("txtDireccion"), Qt::LeftButton);
        shelltest::click(d, "cmdContinuar");  // the test's quit returned
    };
    check();
    EXPECT_EQ(opened.size(), 1u);
    // Exactly one quit request, with code 0.
    EXPECT_EQ(quits, std::vector<int>{0});
}

// With browserStarts false the launch fails; the check must then show one warning box with a
// bilingual title and text.
TEST_F(VersionCheck, WithoutABrowserTheUserIsTold) {
    server.answer(versionIni("2.0.0"));
    browserStarts = false;
    QString title, warning;
    ModalAnswer message(ModalAnswer::messageBox(), [&](QWidget* box) {
        EXPECT_EQ(static_cast<QMessageBox*>(box)->icon(), QMessageBox::Warning);
        title = box->windowTitle();
        // pressOk returns the box's text while closing it, which the test compares below.
        warning = shelltest::pressOk(box);
    });
    inVersionDialog = [](QWidget* d) { shelltest::click(d, "cmdDescargar"); };
    check();
    EXPECT_EQ(message.times(), 1);
    EXPECT_EQ(title, "Nabigatzailea / Navegador");
    EXPECT_EQ(warning, "Ezin izan da nabigatzailea ireki / No se ha podido abrir el navegador");
}

// With all three version parts empty the installed version reads "..", the empty parts joined by
// dots, which equals no published version, so even 1.15.1 and 0.0.0 offer the download.
TEST_F(VersionCheck, WithoutVersionDataAnyPublishedVersionDiffers) {
    auto& act = GeneralKR::objActOnline();
    act.ProgVer1.clear();
    act.ProgVer2.clear();
    act.ProgVer3.clear();
    for (const char* published : {"1.15.1", "0.0.0", "2.0.0"}) {
        shown.clear();
        // ComVer is reset each round so that its value of 1 below is set by that round's check.
        act.ComVer = 0;
        server.answer(versionIni(published));
        check();
        ASSERT_EQ(shown.size(), 1u) << published;
        EXPECT_EQ(shown[0].name, QStringLiteral("frmKRVersionCheck")) << published;
        EXPECT_TRUE(shown[0].downloadEnabled) << published;
        EXPECT_EQ(shown[0].texts["txtActual"], QStringLiteral("..")) << published;
        EXPECT_EQ(shown[0].texts["txtDisponible"], QString::fromLatin1(published));
        EXPECT_EQ(act.ComVer, 1) << published;
        EXPECT_EQ(act.SitAct, Act::kLeido) << published;
    }
}

// A newer version is announced whatever download address the file gives, or none; only a web
// address is handed to the browser, any other is refused at the launch with a warning.
TEST_F(VersionCheck, ANewerVersionIsShownWhateverTheAddressButOnlyAWebAddressIsLaunched) {
    // address is what txtDireccion must show, the raw value from the file; the first two cases
    // have none.
    const struct Case {
        const char* what;
        QByteArray file;
        const char* address;
    } cases[] = {
        {"no address key", "[informacion]\r\ncurrentversion=2.0.0\r\n", ""},
        {"empty address", versionIni("2.0.0", ""), ""},
        {"no scheme", versionIni("2.0.0", "www.descargas.invalid/kiru"), "www.descargas.invalid/kiru"},
        {"script address", versionIni("2.0.0", "javascript:alert(1)"), "javascript:alert(1)"},
        {"file address", versionIni("2.0.0", "file:///etc/passwd"), "file:///etc/passwd"},
        {"markup in address", versionIni("2.0.0", "https://a.invalid/'><script>alert(1)</script>"),
         "https://a.invalid/'><script>alert(1)</script>"},
    };
    // Every case presses Descargar, which must lead to one warning box, no launch and no hand-off
    // page.
    inVersionDialog = [](QWidget* d) { shelltest::click(d, "cmdDescargar"); };
    for (const Case& c : cases) {
        shown.clear();
        opened.clear();
        // Removed before each case so the last check proves this case wrote no page.
        QFile::remove(file("temphtm.HTM"));
        GeneralKR::objActOnline().ComVer = 0;
        server.answer(c.file);
        // The warning hook is built anew in each round, so times() counts only that case's boxes.
        ModalAnswer warning(ModalAnswer::messageBox(), [](QWidget* box) {
            EXPECT_EQ(static_cast<QMessageBox*>(box)->icon(), QMessageBox::Warning);
            shelltest::pressOk(box);
        });
        check();
        ASSERT_EQ(shown.size(), 1u) << c.what;
        EXPECT_EQ(shown[0].name, QStringLiteral("frmKRVersionCheck")) << c.what;
        EXPECT_TRUE(shown[0].downloadEnabled) << c.what;
        EXPECT_EQ(shown[0].texts["txtDisponible"], QStringLiteral("2.0.0")) << c.what;
        EXPECT_EQ(shown[0].texts["txtDireccion"], QString::fromLatin1(c.address)) << c.what;
        EXPECT_EQ(GeneralKR::objActOnline().SitAct, Act::kLeido) << c.what;
        EXPECT_EQ(warning.times(), 1) << c.what;
        EXPECT_TRUE(opened.empty()) << c.what;
        EXPECT_FALSE(QFile::exists(file("temphtm.HTM"))) << c.what;
    }
}

// A file written by a Windows tool: quoted values in its code page.
TEST_F(VersionCheck, APublishedFileInTheWindowsCodePageWithQuotedValuesIsRead) {
    // Quoted values, blanks around the equal sign and after the closing quote, and a description
    // whose bytes are not valid UTF-8; the reader must drop the quotes and read the description in
    // the Windows code page.
    server.answer("[informacion]\r\ncurrentversion=\"2.0.0\"\r\n"
                  "downloadurl = \"https://descargas.invalid/kiru\" \r\n"
                  "descripcion=\"Versi\xF3n \x93nueva\x94 \x96 80 \x80\"\r\n");
    check();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].name, QStringLiteral("frmKRVersionCheck"));
    EXPECT_EQ(shown[0].texts["txtDisponible"], QStringLiteral("2.0.0"));
    EXPECT_EQ(shown[0].texts["txtDireccion"], QStringLiteral("https://descargas.invalid/kiru"));
    EXPECT_EQ(shown[0].texts["txtInformacion"], QStringLiteral("Versión “nueva” – 80 €"));
    EXPECT_EQ(GeneralKR::objActOnline().SitAct, Act::kLeido);
}

// ---- no connection and bad data --------------------------------------------------------------

struct OutcomeCase {
    // silent makes the stub not answer at all; otherwise body is sent with status; sitAct is the
    // state the check must end in.
    const char* what;
    QByteArray body;
    int status;
    bool silent;
    int32_t sitAct;
};

// Lets gtest print a case by its what text instead of dumping its bytes.
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.what; }

class Outcome : public VersionCheck, public testing::WithParamInterface<OutcomeCase> {};

TEST_P(Outcome, ShowsTheNoConnectionDialogWithTheTextsOfTheOutcome) {
    const OutcomeCase& c = GetParam();
    // With no answer the download limit is set to 300 so the silent server's case ends within the
    // test.
    if (c.silent) {
        server.silent();
        Act::setTiempoMaximoDescarga(300);
    } else {
        server.answer(c.body, c.status);
    }
    check();
    ASSERT_EQ(shown.size(), 1u) << c.what;
    const Shown& s = shown[0];
    EXPECT_EQ(s.name, QStringLiteral("frmKRSinConexion"));
    EXPECT_EQ(GeneralKR::objActOnline().SitAct, c.sitAct);
    // Only kSinConexion gets the connection texts; every other outcome here gets the bad-data
    // texts.
    const bool sinConexion = c.sitAct == Act::kSinConexion;
    EXPECT_EQ(s.caption, sinConexion ? QStringLiteral("Fallo en la conexión / Konexio akatsa gertatu da")
                                     : QStringLiteral("Datos erroneos / Datu okerrak dira"));
    EXPECT_EQ(s.texts["lblCastellano"],
              sinConexion ? QStringLiteral("No dispone de conexión a Internet en estos momentos o "
                                           "el servidor se encuentra inactivo")
                          : QStringLiteral("Error en la recuperación o lectura de los datos de "
                                           "actualización."));
    // The Basque bad-data text keeps its trailing blank as stored in the text table.
    EXPECT_EQ(s.texts["lblEuskera"],
              sinConexion ? QStringLiteral("Momentu honetan ez daukazu Interneterako konexiorik "
                                           "edo zerbitzaria ez dago atzigarri")
                          : QStringLiteral("Akatsa gertatu da eguneratze datuak berreskuratu edo "
                                           "irakurtzean "));
    // No failed outcome may mark a version as differing.
    EXPECT_EQ(GeneralKR::objActOnline().ComVer, 0);
}

// A 404 counts as no connection even with an oversized body, while the same body with 200 counts
// as unreadable; a version with two parts, no version key or only another section also counts as
// unreadable.
INSTANTIATE_TEST_SUITE_P(
    Cases, Outcome,
    testing::Values(
        OutcomeCase{"no answer", {}, 200, true, Act::kSinConexion},
        OutcomeCase{"not found", "gone", 404, false, Act::kSinConexion},
        OutcomeCase{"too large", QByteArray(200 * 1024, 'x'), 200, false, Act::kIlegible},
        OutcomeCase{"too large error page", QByteArray(200 * 1024, 'x'), 404, false,
                    Act::kSinConexion},
        OutcomeCase{"two parts", versionIni("1.15"), 200, false, Act::kIlegible},
        OutcomeCase{"no version key", "[informacion]\ndownloadurl=https://a.invalid/\n", 200,
                    false, Act::kIlegible},
        OutcomeCase{"other section", "[otra]\ncurrentversion=2.0.0\n", 200, false, Act::kIlegible}),
    [](const testing::TestParamInfo<OutcomeCase>& info) {
        // gtest names allow no blanks, so the blanks in what become underscores.
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// A version.ini left by an earlier check is removed when the download fails, so no old data stays
// behind.
TEST_F(VersionCheck, AFailedDownloadLeavesNoEarlierVersionFile) {
    QFile old(file("version.ini"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(versionIni("1.15.1"));
    old.close();
    server.answer("gone", 404);
    check();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(GeneralKR::objActOnline().SitAct, Act::kSinConexion);
    EXPECT_FALSE(QFile::exists(file("version.ini")));
}

// The no-connection dialog is kept on top, opens with chkNoConsultar clear, and each click stores
// ActOnline at once.
TEST_F(VersionCheck, TheNoConnectionBoxSwitchesTheCheckAtStartOff) {
    server.answer("gone", 404);
    std::vector<std::string> stored;
    bool tickedAtLoad = true;
    ModalAnswer noConnection(ModalAnswer::named("frmKRSinConexion"), [&](QWidget* d) {
        EXPECT_TRUE(d->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        tickedAtLoad = d->findChild<QCheckBox*>("chkNoConsultar")->isChecked();
        // Starting clear, the three clicks tick, clear and tick the box; a ticked box stores 0, so
        // the stored values read 0, 1, 0 and ActOnline ends at 0.
        stored = switchAfterEachClick(d, "chkNoConsultar", 3);
        shelltest::click(d, "cmdContinuar");
    });
    Act::ComprobarActualizacion();
    EXPECT_FALSE(tickedAtLoad);
    EXPECT_EQ(stored, (std::vector<std::string>{"0", "1", "0"}));
    EXPECT_EQ(GeneralKR::objActOnline().ActOnline, 0);
}

// Two starts of the program: at the first the update address cannot be reached and the user
// ticks "No volver a consultar"; the second start asks the update address nothing.
TEST_F(VersionCheck, AfterTickingNoMoreChecksTheNextStartRunsNoCheck) {
    // The settings go into the databases that the start reads: the stub's address into mdblec and
    // ActOnline 1 into mdbmod.
    testsupport::runSql(mdblec, "UPDATE T00_GENERAL SET T00_URLAct = '" +
                                    server.url().toStdString() + "'");
    testsupport::runSql(mdbmod, "UPDATE T00_GENERAL SET T00_ActOnline = 1");
    server.answer("gone", 404);
    // One start to the main window, which is then closed; how often the check's dialog showed.
    const auto start = [&](const ModalAnswer::Action& inNoConnectionDialog) {
        // Any message box met during a start is answered with OK.
        ModalAnswer noVersion(ModalAnswer::messageBox(),
                              [](QWidget* box) { shelltest::pressOk(box); });
        ModalAnswer noConnection(ModalAnswer::named("frmKRSinConexion"), inNoConnectionDialog);
        // Main runs the whole start, reaching the check only while ActOnline is 1.
        GeneralKR::Main();
        EXPECT_NE(MDIKR::actual(), nullptr);
        if (MDIKR::actual()) MDIKR::actual()->close();
        // Runs pending deferred deletions so the closed main window is gone before the next start.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return noConnection.times();
    };
    std::string stored;
    EXPECT_EQ(start([&](QWidget* d) {
                  shelltest::clickCheckBox(d, "chkNoConsultar");
                  // The setting is read while the dialog is still open, proving the tick is stored
                  // before Continuar.
                  stored = setting("T00_ActOnline");
                  shelltest::click(d, "cmdContinuar");
              }),
              1);
    EXPECT_EQ(stored, "0");
    // The first start sent exactly one query.
    EXPECT_EQ(server.targets().size(), 1);

    // The second start shows no dialog and sends no query, so the target count stays at 1.
    EXPECT_EQ(start([](QWidget* d) { shelltest::click(d, "cmdContinuar"); }), 0);
    EXPECT_EQ(server.targets().size(), 1);
    EXPECT_FALSE(QFile::exists(file("version.ini")));
    EXPECT_EQ(GeneralKR::objActOnline().ActOnline, 0);
}

// ---- the hand-off page and the INI reading --------------------------------------------------

TEST(HandOffPage, TheAddressCannotAddMarkup) {
    // Every character that could end the quoted attribute or open a tag is written as an entity,
    // ampersands included.
    const QString page = frmKRVersionCheck::PaginaDescarga(
        QStringLiteral("https://a.invalid/get?a=1&b='x'\"y\"<z>"));
    EXPECT_TRUE(page.contains(QStringLiteral(
        "action='https://a.invalid/get?a=1&amp;b=&#39;x&#39;&quot;y&quot;&lt;z&gt;' method=post>")))
        << page.toStdString();
    EXPECT_EQ(page.count('\''), 6);  // the quotes of ONLOAD, NAME and action only
    EXPECT_EQ(page.count('<'), 6);   // the page's own tags only
}

// Only http or https, in any letter case, followed by a host and without angle brackets is taken;
// empty text, other schemes, a bare scheme and an address without a scheme are refused.
TEST(DownloadAddress, OnlyWebAddressesAreTaken) {
    for (const char* good : {"http://a.invalid/x", "https://a.invalid/get?a=1&b='x'", "HTTPS://A.invalid"})
        EXPECT_TRUE(Act::EsDireccionWeb(QString::fromLatin1(good))) << good;
    for (const char* bad : {"", "javascript:alert(1)", "file:///etc/passwd", "ftp://a.invalid/",
                            "https://", "a.invalid/kiru", "https://a.invalid/<b>"})
        EXPECT_FALSE(Act::EsDireccionWeb(QString::fromLatin1(bad))) << bad;
}

// Section and key match ignoring letter case and blanks inside the brackets; a key before any
// section or in another section is not found.
TEST(LeerINI, ValuesBySectionAndKeyTrimmed) {
    testsupport::TempFolder temp;
    const QString path = QString::fromStdString(temp.file("version.ini"));
    QFile ini(path);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("; comment\r\nclave=fuera\r\n[Otra]\r\nclave=otra\r\n[ INFORMACION ]\r\n"
              "CurrentVersion =  1.2.3  \r\nvacia=\r\nlarga=" + QByteArray(2000, 'a') + "\r\n");
    ini.close();
    struct Case {
        const char* seccion;
        const char* clave;
        QString value;
    };
    // A missing key, an empty value or a missing section gives empty text; values are trimmed, and
    // the 2000-character value comes back cut to 1023.
    for (const Case& c : {Case{"informacion", "currentversion", "1.2.3"},
                          Case{"informacion", "vacia", ""}, Case{"informacion", "falta", ""},
                          Case{"informacion", "clave", ""}, Case{"otra", "clave", "otra"},
                          Case{"ninguna", "clave", ""}, Case{"informacion", "larga", QString(1023, 'a')}})
        EXPECT_EQ(Act::LeerINI(c.seccion, c.clave, path), c.value) << c.seccion << "/" << c.clave;
    // A missing file gives an empty string too.
    EXPECT_EQ(Act::LeerINI("informacion", "currentversion", path + "-missing"), QString());
}

// A version file whose section "informacion" holds `clave` = the bytes `valor`.
void escribirValor(const QString& path, const QByteArray& clave, const QByteArray& valor) {
    QFile ini(path);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // WriteOnly truncates, so each call replaces the whole file, and the QFile closes it when it
    // goes out of scope.
    ini.write("[informacion]\r\n" + clave + "=" + valor + "\r\n");
}

// One pair of double quotes that encloses the whole value is no part of it.
TEST(LeerINI, OnePairOfEnclosingQuotesIsRemoved) {
    testsupport::TempFolder temp;
    const QString path = QString::fromStdString(temp.file("version.ini"));
    struct Case {
        QByteArray written;
        QString value;
    };
    // One enclosing pair goes only when the trimmed value starts and ends with a quote and is at
    // least two long, and the inside is trimmed again; a lone quote, a quote at one end and single
    // quotes stay.
    const Case cases[] = {
        {R"("1.2.3")", "1.2.3"},
        {R"(  "1.2.3"  )", "1.2.3"},
        {R"("  con blancos  ")", "con blancos"},
        {R"("")", ""},
        {R"("""")", R"("")"},
        {R"(""dos"")", R"("dos")"},
        {R"("a" y "b")", "a\" y \"b"},
        {R"("abierta)", "\"abierta"},
        {R"(cerrada")", "cerrada\""},
        {R"(")", "\""},
        {R"('simples')", "'simples'"},
    };
    for (const Case& c : cases) {
        escribirValor(path, "clave", c.written);
        EXPECT_EQ(Act::LeerINI("informacion", "clave", path), c.value) << c.written.toStdString();
    }
}

// Valid UTF-8 is read as UTF-8; any other bytes are read in the Windows code page, and the last
// case shows bytes that page leaves undefined coming through as the control character of the same
// number.
TEST(LeerINI, AFileThatIsNotUtf8IsReadInTheWindowsCodePage) {
    testsupport::TempFolder temp;
    const QString path = QString::fromStdString(temp.file("version.ini"));
    struct Case {
        QByteArray written;
        QString value;
    };
    const Case cases[] = {
        {"Versi\xC3\xB3n \xE2\x82\xAC", QStringLiteral("Versión €")},  // valid UTF-8
        {"Versi\xF3n \x80", QStringLiteral("Versión €")},
        {"\x84\x85\x91\x92\x93\x94\x96\x97\x99\x9C\x9F",
         QStringLiteral("„…‘’“”–—™œŸ")},
        {"\xD1\xE1\xFC\x81\x8D", QStringLiteral("Ñáü\u0081\u008D")},
    };
    for (const Case& c : cases) {
        escribirValor(path, "descripcion", c.written);
        EXPECT_EQ(Act::LeerINI("informacion", "descripcion", path), c.value)
            << c.written.toHex().toStdString();
    }
}

}  // namespace
