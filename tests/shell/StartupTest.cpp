#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "ShellTestKit.h"
#include "dispatch/CreateObject.h"
#include "shell/ActualizacionOnlineKR.h"
#include "common/DataServer.h"
#include "common/Desktop.h"
#include "common/GeneralKR.h"
#include "shell/MDIKR.h"
#include "shell/Startup.h"
#include "shell/TemporalesCopia.h"
#include "shell/VersionRecord.h"
#include "shell/cKRActOnline.h"
#include "common/cKRFecha.h"
#include "support/Fixtures.h"
#include "support/OtherCopy.h"
#include "support/LibraryWait.h"
#include "OtraCopiaOcupada.h"

using shelltest::ModalAnswer;
using testsupport::namesIn;

namespace {

// ---- the data folder rule -------------------------------------------------------------------

struct FolderCase {
    const char* program;
    const char* data;
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.program; }

class DataFolderRule : public testing::TestWithParam<FolderCase> {};

TEST_P(DataFolderRule, TakesTheTablasFolderBesideTheFolderBeforeCliente) {
    EXPECT_EQ(GeneralKR::RutaDatos(QString::fromUtf8(GetParam().program)),
              QString::fromUtf8(GetParam().data));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DataFolderRule,
    testing::Values(FolderCase{"C:/Prog/cliente", "C:/Prog/Tablas/"},
                    FolderCase{"C:/Prog/Cliente/bin", "C:/Prog/Tablas/"},
                    FolderCase{"C:/Prog/clientes", "C:/Prog/Tablas/"},
                    FolderCase{"C:/Datos/Clientes/Prog", "C:/Datos/Tablas/"},
                    FolderCase{"/opt/CLIENTE", "/opt/Tablas/"},
                    FolderCase{"/opt/kiru", "/opt/kiru/Tablas/"},
                    FolderCase{"/home/ana/Prog", "/home/ana/Prog/Tablas/"}));

// ---- the version record of the program file -----------------------------------------------

QByteArray contents(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(VersionInfo, TheProgramFileCarriesTheProjectVersion) {
    const QString program = QStringLiteral(KIRU_PROGRAM_FILE);
    EXPECT_EQ(VersionInfo::size(program), sizeof(VersionRecord));
    const auto record = VersionInfo::fixedRecord(VersionInfo::read(program));
    ASSERT_TRUE(record);
    const QStringList project = QStringLiteral(KIRU_PROJECT_VERSION).split('.');
    EXPECT_EQ(record->fileVersionMS >> 16, project[0].toUInt());
    EXPECT_EQ(record->fileVersionMS & 0xFFFF, project[1].toUInt());
    EXPECT_EQ(record->fileVersionLS & 0xFFFF, project[2].toUInt());
    EXPECT_EQ(record->productVersionLS >> 16, project[2].toUInt());
}

TEST(VersionInfo, FilesWithoutARecordHaveNoVersionInformation) {
    testsupport::TempFolder temp;
    const auto path = [&](const char* name) { return QString::fromStdString(temp.file(name)); };
    const QByteArray program = contents(QStringLiteral(KIRU_PROGRAM_FILE));
    QByteArray badSignature = program;
    const qsizetype record =
        badSignature.indexOf(VersionInfo::read(QStringLiteral(KIRU_PROGRAM_FILE)));
    ASSERT_GT(record, 0);
    badSignature[record] = 0;
    writeFile(path("text"), "no program at all");
    writeFile(path("header-only"), program.left(64));
    writeFile(path("cut-short"), program.left(program.size() / 2));
    writeFile(path("bad-signature"), badSignature);

    for (const char* name : {"missing", "text", "header-only", "cut-short"})
        EXPECT_EQ(VersionInfo::size(path(name)), 0u) << name;
    EXPECT_EQ(VersionInfo::size(QString::fromStdString(testsupport::libraryDir() +
                                                       "/libsvrKIRU.so")),
              0u);
    EXPECT_FALSE(VersionInfo::fixedRecord(VersionInfo::read(path("bad-signature"))));
    EXPECT_FALSE(VersionInfo::fixedRecord(QByteArray(20, '\0')));
}

// ---- start-up -------------------------------------------------------------------------------

class Startup : public shelltest::ProgramTest {
protected:
    // Places a copy of the program file, named KIRU, in the program folder.
    void copyProgramFile() {
        ASSERT_TRUE(QFile::copy(QStringLiteral(KIRU_PROGRAM_FILE), file(QStringLiteral("KIRU"))));
    }
};

TEST_F(Startup, TheVersionComesFromTheProgramFileInTheProgramFolder) {
    copyProgramFile();
    ActualizacionOnlineKR::ObtenerVersionPrograma();
    const auto& act = GeneralKR::objActOnline();
    const QStringList project = QStringLiteral(KIRU_PROJECT_VERSION).split('.');
    EXPECT_EQ(act.ActFile, file(QStringLiteral("KIRU")));
    EXPECT_EQ(GeneralKR::strVersion, project.mid(0, 3).join('.'));
    EXPECT_EQ(act.ProgVer1 + '.' + act.ProgVer2 + '.' + act.ProgVer3, GeneralKR::strVersion);
    EXPECT_EQ(GeneralKR::strVersionProducto.count('.'), 3);
    EXPECT_TRUE(GeneralKR::strVersionProducto.startsWith(GeneralKR::strVersion));
}

TEST_F(Startup, WithoutAVersionRecordMessage207IsShownAndTheTextsStayEmpty) {
    QString message;
    ModalAnswer answer(ModalAnswer::messageBox(), [&](QWidget* box) {
        message = shelltest::pressOk(box);
    });
    ActualizacionOnlineKR::ObtenerVersionPrograma();
    EXPECT_EQ(answer.times(), 1);
    EXPECT_EQ(message, QStringLiteral("No hay disponible información sobre la versión"));
    EXPECT_EQ(GeneralKR::strVersion, QString());
    EXPECT_EQ(GeneralKR::strVersionProducto, QString());
    EXPECT_EQ(GeneralKR::objActOnline().ProgVer1, QString());
}

// A program file in its place that carries no version record: start-up tells so in Spanish (the
// language is not loaded yet) and goes on without version texts.
TEST_F(Startup, AProgramFileWithoutAVersionRecordGivesMessage207AndNoVersionTexts) {
    QByteArray badSignature = contents(QStringLiteral(KIRU_PROGRAM_FILE));
    const qsizetype record =
        badSignature.indexOf(VersionInfo::read(QStringLiteral(KIRU_PROGRAM_FILE)));
    ASSERT_GT(record, 0);
    badSignature[record] = 0;
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"a text file", "KIRU"},
        {"a program file without a record",
         contents(QString::fromStdString(testsupport::libraryDir() + "/libsvrKIRU.so"))},
        {"a record with a wrong signature", badSignature},
    };
    for (const Case& c : cases) {
        QFile::remove(file(QStringLiteral("KIRU")));
        writeFile(file(QStringLiteral("KIRU")), c.bytes);
        QString message;
        ModalAnswer answer(ModalAnswer::messageBox(), [&](QWidget* box) {
            message = shelltest::pressOk(box);
        });
        ActualizacionOnlineKR::ObtenerVersionPrograma();
        const auto& act = GeneralKR::objActOnline();
        EXPECT_EQ(answer.times(), 1) << c.what;
        EXPECT_EQ(message, QStringLiteral("No hay disponible información sobre la versión")) << c.what;
        EXPECT_EQ(act.ActFile, file(QStringLiteral("KIRU"))) << c.what;
        EXPECT_EQ(GeneralKR::strVersion, QString()) << c.what;
        EXPECT_EQ(GeneralKR::strVersionProducto, QString()) << c.what;
        EXPECT_EQ(act.ProgVer1 + act.ProgVer2 + act.ProgVer3, QString()) << c.what;
    }
}

TEST_F(Startup, TheConfigurationLoadsLimitsAddressLanguageAndSwitch) {
    testsupport::runSql(mdbmod, "UPDATE T00_GENERAL SET T00_Idioma = 'E', T00_ActOnline = 0");
    GeneralKR::CargarConfiguracion();
    EXPECT_EQ(GeneralKR::intEjeMin, 2002);
    EXPECT_EQ(GeneralKR::intPerMin, 1);
    EXPECT_EQ(GeneralKR::intEjeMax, 2012);
    EXPECT_EQ(GeneralKR::intPerMax, 4);
    EXPECT_EQ(GeneralKR::objActOnline().URLAct, QStringLiteral("https://www.ardeka.invalid/913/"));
    EXPECT_EQ(GeneralKR::objActOnline().ActOnline, 0);
    EXPECT_EQ(GeneralKR::objFecha().IDI(), QStringLiteral("E"));
    EXPECT_EQ(GeneralKR::intIdioma, 1000);
}

TEST_F(Startup, AnyOtherLanguageCodeIsSpanishAndIsWrittenBackUnchanged) {
    for (const char* code : {"X", ""}) {
        testsupport::runSql(mdbmod, std::string("UPDATE T00_GENERAL SET T00_Idioma = '") + code +
                                        "'");
        GeneralKR::intIdioma = 1000;
        GeneralKR::CargarConfiguracion();
        EXPECT_EQ(GeneralKR::intIdioma, 0) << code;
        EXPECT_EQ(setting("T00_Idioma"), code);
    }
}

TEST_F(Startup, AFailingDataFolderStopsStartUpNamingTheProcedure) {
    std::filesystem::remove(mdblec);
    try {
        GeneralKR::InicializarDatosGenerales();
        ADD_FAILURE() << "no error";
    } catch (const dispatch::ComError& e) {
        EXPECT_EQ(e.description().rfind("General.InicializarDatosGenerales\r\n", 0), 0u)
            << e.description();
    }
}

TEST_F(Startup, APathThatStartsWithClienteIsAnErrorOfTheDataFolderRule) {
    GeneralKR::setCarpetaPrograma(QStringLiteral("cliente"));
    try {
        GeneralKR::InicializarTodo();
        ADD_FAILURE() << "no error";
    } catch (const dispatch::ComError& e) {
        EXPECT_EQ(e.number(), dispatch::err::InvalidProcedureCall);
        EXPECT_EQ(e.description().rfind("General.InicializarTodo\r\n", 0), 0u) << e.description();
    }
}

TEST_F(Startup, AStartUpErrorShowsTheRunTimeErrorMessageAndGivesAnExitCode) {
    copyProgramFile();
    std::filesystem::remove(mdblec);
    QString message;
    ModalAnswer answer(ModalAnswer::messageBox(), [&](QWidget* box) {
        message = shelltest::pressOk(box);
    });
    EXPECT_NE(GeneralKR::Arranque(), 0);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Run-time error '"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("General.InicializarDatosGenerales\r\n")));
    EXPECT_EQ(MDIKR::actual(), nullptr);
}

// ---- the data server's transfer call --------------------------------------------------------

// The data server's transfer class stood in for: it keeps the paths it is given and answers
// Traspaso with `answer`, or raises `failure`; the creation raises `notCreated` when set. Every
// other class is the data server's own.
class Transfer : public Startup {
protected:
    class Stand : public dispatch::Object {
    public:
        explicit Stand(Transfer& test) : test_(test) {}
        dispatch::Variant invoke(std::string_view member, dispatch::CallKind kind,
                                 const dispatch::Args& args) override {
            const std::string name = dispatch::foldCase(member);
            if (kind == dispatch::CallKind::PropertyPut) {
                test_.paths[name] = args[0].toString();
                return {};
            }
            if (name != "traspaso") throw dispatch::runtimeError(dispatch::err::MemberNotSupported);
            ++test_.calls;
            if (test_.failure) throw *test_.failure;
            return test_.answer;
        }
        std::string className() const override { return "cKRTraspaso"; }

    private:
        Transfer& test_;
    };

    std::map<std::string, std::string> paths;
    int calls = 0;
    dispatch::Variant answer = false;
    std::optional<dispatch::ComError> failure;
    std::optional<dispatch::ComError> notCreated;

    void SetUp() override {
        Startup::SetUp();
        GeneralKR::setCreadorServidor([this](const std::string& progId) -> dispatch::ObjectPtr {
            if (progId != "svrKIRU.cKRTraspaso") return dispatch::CreateObject(progId);
            if (notCreated) throw *notCreated;
            return std::make_shared<Stand>(*this);
        });
    }
};

TEST_F(Transfer, IsMadeOnTheUserFileWithTheDataFolder) {
    GeneralKR::Traspaso();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(paths["mdbmod"], mdbmod);
    EXPECT_EQ(paths["mdbpath"], (folder + QStringLiteral("/Tablas/")).toStdString());
    EXPECT_TRUE(quits.empty());
}

TEST_F(Transfer, AFailureIsRaisedAgainNamingTheProcedureBeforeTheDescription) {
    struct Case {
        const char* what;
        bool atCreation;
        dispatch::ComError error;
    };
    const Case cases[] = {
        {"the call fails", false,
         dispatch::ComError(3021, "svrKIRU.cKRTraspaso", "No current record.", "kiru.hlp", 7)},
        {"the class is not registered", true,
         dispatch::ComError(dispatch::err::CannotCreateObject, "KIRU",
                            "ActiveX component can't create object")},
    };
    for (const Case& c : cases) {
        failure.reset();
        notCreated.reset();
        (c.atCreation ? notCreated : failure) = c.error;
        try {
            GeneralKR::Traspaso();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const dispatch::ComError& e) {
            EXPECT_EQ(e.number(), c.error.number()) << c.what;
            EXPECT_EQ(e.source(), c.error.source()) << c.what;
            EXPECT_EQ(e.description(), "MDIKR.Traspaso" + c.error.description() + "\r\n") << c.what;
            EXPECT_EQ(e.helpFile(), c.error.helpFile()) << c.what;
            EXPECT_EQ(e.helpContext(), c.error.helpContext()) << c.what;
        }
    }
    EXPECT_TRUE(quits.empty());
}

// A True answer ends the program at once: no window has been shown and the configuration has not
// been loaded.
TEST_F(Transfer, ATrueAnswerEndsTheProgramBeforeAnythingElse) {
    copyProgramFile();
    testsupport::runSql(mdbmod, "UPDATE T00_GENERAL SET T00_Idioma = 'E', T00_ActOnline = 0");
    answer = true;
    shelltest::FakeClock clock;  // a start that went on would not wait for the splash
    struct ProgramEnded {};
    std::vector<QString> windowsAtEnd;
    Desktop::setQuitNow([&](int code) {
        quits.push_back(code);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) windowsAtEnd.push_back(w->objectName());
        throw ProgramEnded{};
    });
    EXPECT_THROW(GeneralKR::Main(), ProgramEnded);
    Desktop::setQuitNow([this](int code) { quits.push_back(code); });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(quits, std::vector<int>{0});
    EXPECT_TRUE(windowsAtEnd.empty());
    EXPECT_EQ(MDIKR::actual(), nullptr);
    EXPECT_EQ(GeneralKR::objActOnline().URLAct, QString());
    EXPECT_EQ(GeneralKR::intIdioma, 0);
}

// The whole start-up of a program without a version record whose stored language is Basque:
// message 207 still in Spanish, the splash, then the main window in Basque.
TEST_F(Startup, MainShowsTheSplashAndThenTheMainWindow) {
    testsupport::runSql(mdbmod, "UPDATE T00_GENERAL SET T00_Idioma = 'E', T00_ActOnline = 0");
    shelltest::FakeClock clock;
    bool splashSeen = false;
    clock.onReading = [&](qint64) {
        for (QWidget* w : QApplication::topLevelWidgets())
            splashSeen |= w->objectName() == QLatin1String("frmKRInicio") && w->isVisible();
    };
    QString message;
    ModalAnswer answer(ModalAnswer::messageBox(), [&](QWidget* box) {
        message = shelltest::pressOk(box);
    });
    GeneralKR::Main();
    EXPECT_EQ(message, QStringLiteral("No hay disponible información sobre la versión"));
    EXPECT_TRUE(splashSeen);
    EXPECT_EQ(GeneralKR::strRutaBD, folder + QStringLiteral("/Tablas/"));
    EXPECT_EQ(GeneralKR::strMdbMod, folder + QStringLiteral("/Tablas/KIRUMOD.mdb"));
    EXPECT_EQ(GeneralKR::strMdbLec, folder + QStringLiteral("/Tablas/KIRULEC.mdb"));
    ASSERT_NE(MDIKR::actual(), nullptr);
    EXPECT_TRUE(MDIKR::actual()->isVisible());
    EXPECT_EQ(MDIKR::actual()->windowTitle(),
              QStringLiteral("Zenbait Hidrokarburoren Txikizkako Salmenten gaineko Zerga"));
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == QLatin1String("frmKRInicio")) << "splash left loaded";
    EXPECT_TRUE(quits.empty());
}

// ---- a user-data file the program cannot write ----------------------------------------------

// What the start-up error says when the data file cannot be written, by error number and the
// language stored in the file (%1: the data file).
struct CausaCase {
    int32_t number;
    const char* engineText;
    const char* idioma;
    const char* message;
};

const char kSoloLecturaCastellano[] =
    "No se puede escribir en el archivo de datos %1. Compruebe sus permisos y vuelva a iniciar el programa.";
const char kSoloLecturaEuskera[] =
    "Ezin da %1 datu-fitxategian idatzi. Egiaztatu haren baimenak eta abiarazi berriro programa.";
const char kBloqueadoCastellano[] =
    "Otra copia del programa está usando el archivo de datos %1. Espere a que termine y vuelva a intentarlo.";
const char kBloqueadoEuskera[] =
    "Programaren beste kopia bat %1 datu-fitxategia erabiltzen ari da. Itxaron amaitu arte eta saiatu berriro.";

const CausaCase kCausas[] = {
    {3008, "attempt to write a readonly database", "C", kSoloLecturaCastellano},
    {3008, "attempt to write a readonly database", "E", kSoloLecturaEuskera},
    {3005, "database is locked", "C", kBloqueadoCastellano},
    {3005, "database is locked", "E", kBloqueadoEuskera},
};

// The run-time error message of a failed start-up with `cause` (%1: the data file).
std::string mensajeConCausa(int32_t number, const QString& cause, const std::string& mdbmod) {
    return QStringLiteral("Run-time error '%1':\r\n\r\n%2")
        .arg(number)
        .arg(cause.arg(QString::fromStdString(mdbmod)))
        .toStdString();
}

// Runs the start-up, which fails; answers the run-time error message it showed (one only).
std::string mensajeDeArranqueFallido() {
    QString message;
    ModalAnswer answer(ModalAnswer::messageBox(), [&](QWidget* box) {
        message = shelltest::pressOk(box);
    });
    EXPECT_NE(GeneralKR::Arranque(), 0);
    EXPECT_EQ(answer.times(), 1);
    EXPECT_EQ(MDIKR::actual(), nullptr);
    return message.toStdString();
}

// The data server reports that the file is read-only or held by another copy before the start-up
// has read the language: the run-time error keeps its number, and its cause names the file and
// what to do in the language stored in the file.
TEST_F(Transfer, AFileThatCannotBeWrittenStopsStartUpSayingWhyAndWhatToDo) {
    copyProgramFile();
    for (const CausaCase& c : kCausas) {
        testsupport::runSql(mdbmod, std::string("UPDATE T00_GENERAL SET T00_Idioma = '") + c.idioma + "'");
        const std::string before = testsupport::contentOf(mdbmod);
        failure = dispatch::ComError(c.number, "SQLite", c.engineText);
        GeneralKR::intIdioma = 0;
        EXPECT_EQ(mensajeDeArranqueFallido(), mensajeConCausa(c.number, QString::fromUtf8(c.message), mdbmod))
            << c.number << " " << c.idioma;
        EXPECT_EQ(testsupport::contentOf(mdbmod), before);
    }
}

// Any other start-up error keeps its own description.
TEST_F(Transfer, AnyOtherStartUpErrorKeepsItsDescription) {
    copyProgramFile();
    failure = dispatch::ComError(3021, "svrKIRU.cKRTraspaso", "No current record.");
    EXPECT_EQ(mensajeDeArranqueFallido(),
              "Run-time error '3021':\r\n\r\nMDIKR.TraspasoNo current record.\r\n");
}

// Another copy of the program, a process of its own, holds a data file past the wait. The start-up
// runs on the data server library the program loads, whose wait is shortened and recorded.
class AnotherCopyHoldsTheFile : public Startup {
protected:
    testsupport::ShortWaitInLibrary espera{"svrKIRU.cKRDatosGeneral"};
    // What one wait for the other copy sleeps in all, the shortened limit.
    static constexpr std::chrono::milliseconds kUnaEspera{50};
};

// Which data file the other copy holds and how, the language stored in the user-data file, and
// the cause the start-up gives.
struct HeldCase {
    const char* what;
    const char* archivo;
    const char* lock;
    const char* idioma;
    QString cause;
};

// The start-up waits for the other copy once, the whole wait, and stops naming the file held. A
// save in progress lets the stored language be read, so the cause is in that language; a copy that
// keeps the user-data file from being read as well gets the cause in both languages, without a
// second wait to read the language.
TEST_F(AnotherCopyHoldsTheFile, StartUpWaitsOnceAndStopsNamingTheFileHeldAndChangesNothing) {
    copyProgramFile();
    const QString castellano = QString::fromUtf8(kBloqueadoCastellano), euskera = QString::fromUtf8(kBloqueadoEuskera);
    const HeldCase cases[] = {
        {"a save of the user's data", "KIRUMOD.mdb", shelltest::kGuardandoLargo, "C", castellano},
        {"a save of the user's data", "KIRUMOD.mdb", shelltest::kGuardandoLargo, "E", euskera},
        {"a restore of the user's data", "KIRUMOD.mdb", shelltest::kRestaurando, "E",
         castellano + QStringLiteral("\r\n\r\n") + euskera},
        {"the reference data held", "KIRULEC.mdb", shelltest::kRestaurando, "E", euskera},
    };
    for (const HeldCase& c : cases) {
        testsupport::runSql(mdbmod, std::string("UPDATE T00_GENERAL SET T00_Idioma = '") + c.idioma + "'");
        const std::string held = folder.toStdString() + "/Tablas/" + c.archivo;
        const std::string before = testsupport::contentOf(mdbmod) + testsupport::contentOf(mdblec);
        espera.sleeps.clear();
        GeneralKR::intIdioma = 0;
        {
            testsupport::OtherCopy other(held, c.lock);
            ASSERT_TRUE(other.ready());
            EXPECT_EQ(mensajeDeArranqueFallido(), mensajeConCausa(3005, c.cause, held)) << c.what << " " << c.idioma;
        }
        EXPECT_EQ(espera.waited(), kUnaEspera) << c.what << " " << c.idioma << ": not one wait";
        EXPECT_EQ(testsupport::contentOf(mdbmod) + testsupport::contentOf(mdblec), before);
    }
}

// At start-up, what ended backups and restores left is removed from the data folder and from the
// backups folder; a temporary file another copy of the program holds stays, and so does what is
// no regular file.
TEST_F(Startup, TemporaryFilesNobodyHoldsAreRemovedFromTheDataAndBackupsFolders) {
    const std::string tablas = folder.toStdString() + "/Tablas/", copias = folder.toStdString() + "/backups/";
    std::filesystem::create_directories(copias);
    for (const std::string& abandoned : {tablas + "KIRUMOD.mdb.tmp111111", tablas + "KIRUMOD.mdb.tmp111111-journal",
                                         tablas + "KIRUMOD_anterior.mdb.tmp2", copias + "KIRUMod_bak.mdb",
                                         copias + "KIRUMod_bak.mdb.tmp333333", copias + "KIRUMod_bak.mdb.tmp4-journal"})
        std::ofstream(abandoned) << "x";
    const testsupport::HeldByAnotherProcess restoring(tablas + "KIRUMOD.mdb.tmp555555");
    const testsupport::HeldByAnotherProcess backingUp(copias + "KIRUMod_bak.mdb.tmp666666");
    ASSERT_TRUE(restoring.held() && backingUp.held());
    std::filesystem::create_directories(tablas + "KIRUMOD.mdb.tmp777777");
    std::filesystem::create_symlink("KIRUMod_bak.mdb", copias + "KIRUMod_bak.mdb.tmp888888");

    GeneralKR::BorrarTemporalesCopia();
    EXPECT_EQ(namesIn(tablas), (std::vector<std::string>{"KIRULEC.mdb", "KIRUMOD.mdb", "KIRUMOD.mdb.tmp555555",
                                                         "KIRUMOD.mdb.tmp777777"}));
    EXPECT_EQ(namesIn(copias), (std::vector<std::string>{"KIRUMod_bak.mdb", "KIRUMod_bak.mdb.tmp666666",
                                                         "KIRUMod_bak.mdb.tmp888888"}));
}

}  // namespace
