// The program without a printer, headless: the declarations list's Print command opens the print
// options for the selected declaration, and accepting them writes each chosen copy as a PDF file
// in the folder the user gives; a folder that cannot be written is reported and nothing printed.
#include <gmock/gmock.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "MainWindowTestKit.h"
#include "PrintTestKit.h"
#include "records/cKRDeclaraciones.h"
#include "records/cKRListaDeclaraciones.h"
#include "declarations/frmKRListaDeclaraciones.h"
#include "records/cKRImprimir.h"
#include "records/cKRDeclarante.h"
#include "common/FormHelpers.h"
#include "common/GeneralKR.h"
#include "shell/Startup.h"
#include "shell/cKRActOnline.h"

using namespace printtest;
using shelltest::ModalAnswer;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

const QString kAdministracion = QStringLiteral("913_12345678Z_2003-2T_Administracion.pdf");
const QString kInteresado = QStringLiteral("913_12345678Z_2003-2T_Interesado.pdf");

class PrintFromListTest : public mainwindowtest::MainWindowTest {
protected:
    // Amounts and rates are checked as a decimal point shows them (the C locale's settings).
    testsupport::RegionalSettings regional{"C.UTF-8"};
    testsupport::TempFolder out;
    QString folder = QString::fromStdString(out.path().string());
    int32_t csdc = 0;

    void SetUp() override {
        MainWindowTest::SetUp();
        // The settings as the program loads them at start-up (the language of the user-data
        // file, Spanish), without the online check.
        GeneralKR::CargarConfiguracion();
        GeneralKR::objActOnline().ActOnline = 0;
        Desktop::setChooseFolder([this](const Desktop::FolderQuestion&) { return folder; });
        testsupport::runSql(mdbmod, "INSERT INTO T01_DECLARANTES (T01_NIF, T01_NOMBRE, T01_SIGLAS, T01_VIAPUB,"
                                    " T01_NUMERO, T01_LETRA, T01_ESCALE, T01_PISO, T01_MANO, T01_CODPRO, T01_CODPOS, T01_CODMUN,"
                                    " T01_NOMMUN, T01_TELEPRE, T01_TELENUM) VALUES ('12345678Z',"
                                    " 'GASOLINERA URBELTZ', 'CL', 'KALE NAGUSIA', 7, '', '', '2', 'IZQ', 20, 20001, 3,"
                                    " 'URBELTZ', 999, 123456)");
        const std::string csde = testsupport::querySingle(mdbmod, "SELECT MAX(T01_CSDE) FROM T01_DECLARANTES");
        // An earlier declaration of the same year, listed before the one printed.
        testsupport::runSql(mdbmod, "INSERT INTO T03_DECLARACIONES (T03_CSDE, T03_EJERCI, T03_PERIOD, T03_TIPIM1,"
                                    " T03_TOTCUO) VALUES (" + csde + ", 2003, 1, 24040, 99999)");
        csdc = storeRoad(mdbmod, std::stoi(csde));
        ASSERT_TRUE(openActiveMain());
        principal->AbrirDeclarante(QString::fromStdString(csde));
        ASSERT_NE(lista(), nullptr);
    }
    void TearDown() override {
        Desktop::setChooseFolder({});
        MainWindowTest::TearDown();
    }

    static QTreeWidget* lista() {
        QWidget* ventana = frmKRListaDeclaraciones::cargada();
        return ventana ? ventana->findChild<QTreeWidget*>(QStringLiteral("lsvDeclaraciones")) : nullptr;
    }
    // Selects the row of the declaration of the road (2003, second quarter) and prints it: the
    // administration's and the taxpayer's copies, presented on 15/04/2003.
    void printTheRoad() {
        QTreeWidget* list = lista();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = list->topLevelItem(i);
            if (item->text(1) == "2003" && item->text(2) == GeneralKR::DameStringPeriodo(2))
                list->setCurrentItem(item);
        }
        ModalAnswer options(ModalAnswer::named(QStringLiteral("frmKRImp")), [](QWidget* dialog) {
            shelltest::clickCheckBox(dialog, "chkadm");
            shelltest::clickCheckBox(dialog, "chkint");
            dialog->findChild<QLineEdit*>(QStringLiteral("txtFechaPresentacion"))->setText("15/04/2003");
            shelltest::click(dialog, "cmdAceptar");
        });
        shelltest::click(frmKRListaDeclaraciones::cargada(), "cmdImpOfi");
        EXPECT_EQ(options.times(), 1);
    }
    QStringList files() const { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    QString path(const QString& name) const { return QDir(folder).filePath(name); }
    static QStringList texts(const std::vector<Word>& words) {
        QStringList all;
        for (const Word& w : words) all << w.text;
        return all;
    }
};

TEST_F(PrintFromListTest, PrintCommandWritesEachChosenCopyOfTheSelectedDeclaration) {
    const shelltest::Shown told = shelltest::mensajeDe([&] { printTheRoad(); }, "cmdAceptar");
    EXPECT_EQ(told.mensaje.toStdString(), ("Ejemplares guardados en " + folder + ":\n" +
                                           kAdministracion + "\n" + kInteresado).toStdString());
    EXPECT_EQ(GeneralKR::objImprimir().Ejercicio, 2003);
    EXPECT_EQ(GeneralKR::objImprimir().Periodo, 2);
    EXPECT_EQ(GeneralKR::objDeclaraciones().CSDC, csdc);
    ASSERT_THAT(files(), ElementsAre(kAdministracion, kInteresado));
    for (const QString& copy : {kAdministracion, kInteresado}) {
        // The main page and, with two establishments, one annex sheet.
        EXPECT_THAT(runTool("pdfinfo", {path(copy)}).toStdString(), testing::ContainsRegex("Pages: +2"));
        const QStringList page = texts(pdfWords(path(copy)));
        for (const char* word : {"12345678Z", "GASOLINERA", "URBELTZ", "2003", "2º", "20,000.00", "480.80", "510.85",
                                 "2003/04/15ean", "15/04/2003"})
            EXPECT_TRUE(page.contains(QString::fromUtf8(word))) << copy.toStdString() << ": " << word;
        // The annex sheet lists both establishments with their amounts.
        const QStringList sheet = texts(pdfWords(path(copy), 2));
        for (const char* word : {"CIM-A", "CIM-B", "296.79", "184.01"})
            EXPECT_TRUE(sheet.contains(QString::fromUtf8(word))) << copy.toStdString() << ": " << word;
    }
    EXPECT_TRUE(texts(pdfWords(path(kAdministracion))).contains("ADMINISTRAZIOARENTZAKO"));
    EXPECT_TRUE(texts(pdfWords(path(kInteresado))).contains("AITORTZAILEAREN"));
    // The list stays, ready for the next command.
    ASSERT_NE(lista(), nullptr);
    EXPECT_EQ(lista()->currentItem()->text(1), "2003");
    EXPECT_EQ(lista()->currentItem()->text(2), GeneralKR::DameStringPeriodo(2));
}

// Another copy of the program (a connection of its own) deleted the declaration while the list
// showed it: printing it says so once, prints nothing and reports no error.
TEST_F(PrintFromListTest, ADeclarationAnotherCopyDeletedIsToldOnceAndNothingIsPrinted) {
    testsupport::runSql(mdbmod, "DELETE FROM T04_ANEXOS WHERE T04_CSDC = " + std::to_string(csdc) +
                                    "; DELETE FROM T03_DECLARACIONES WHERE T03_CSDC = " + std::to_string(csdc));
    ModalAnswer report(ModalAnswer::named(QStringLiteral("frmKRGestErrores")),
                       [](QWidget* window) { shelltest::click(window, "cmdAceptar"); });
    const shelltest::Shown told = shelltest::mensajeDe([&] { printTheRoad(); }, "cmdAceptar");
    EXPECT_EQ(told.mensaje, "La declaración ya no existe: otra copia del programa la ha borrado");
    EXPECT_EQ(told.titulo, "KIRU");
    EXPECT_FALSE(told.conCancelar);
    EXPECT_EQ(report.times(), 0);
    EXPECT_THAT(files(), IsEmpty());
    ASSERT_NE(lista(), nullptr);
    EXPECT_TRUE(frmKRListaDeclaraciones::cargada()->findChild<QPushButton*>("cmdImpOfi")->isEnabled());
    // The list shows the declarations stored now: the deleted one's row is gone.
    ASSERT_EQ(lista()->topLevelItemCount(), 1);
    EXPECT_EQ(lista()->topLevelItem(0)->text(2), GeneralKR::DameStringPeriodo(1));
}

TEST_F(PrintFromListTest, AFolderThatCannotBeWrittenIsReportedAndNothingIsPrinted) {
    const QString missing = QDir(folder).filePath("missing/deeper");
    Desktop::setChooseFolder([&](const Desktop::FolderQuestion&) { return missing; });
    ModalAnswer noMessage(ModalAnswer::messageBox(), [](QWidget* box) { shelltest::pressOk(box); });
    const shelltest::Reported report = shelltest::reportOf([&] { printTheRoad(); });
    EXPECT_EQ(report.evento, "ImprimirKR.ImprimirDeclaracion");
    EXPECT_EQ(report.descripcion.toStdString(),
              ("Error de impresora: no se ha podido crear el fichero en la carpeta " + missing).toStdString());
    EXPECT_EQ(noMessage.times(), 0);
    EXPECT_THAT(files(), IsEmpty());
    EXPECT_FALSE(QDir(missing).exists());
    // The list stays usable.
    ASSERT_NE(lista(), nullptr);
    EXPECT_TRUE(frmKRListaDeclaraciones::cargada()->findChild<QPushButton*>("cmdImpOfi")->isEnabled());
}

}  // namespace
