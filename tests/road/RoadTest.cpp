// The whole road of a user, once in Spanish and once in Basque, started from the main window and
// driven only through the windows' controls found by their names: a declarant created (pick lists,
// validation) and opened, two establishments added, a declaration of a quarter created and its
// annex filled for both establishments, saved, reopened, every copy printed to PDF files, the
// declarant exported, the declaration deleted, the exported file imported in automatic mode, and
// the user file backed up and restored. Each step checks the rows stored in the user-data file
// and what the windows show, against amounts worked out by hand below.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

#include "MainWindowTestKit.h"
#include "WindowTestKit.h"
#include "support/Records.h"
#include "support/RegionalSettings.h"
#include "declarations/DeclaracionesTestKit.h"
#include "printing/PrintTestKit.h"
#include "records/cKRDeclarante.h"
#include "common/GeneralKR.h"
#include "shell/Startup.h"
#include "shell/cKRActOnline.h"
#include "toolkit/Valbox.h"

using shelltest::ModalAnswer;
using testsupport::querySingle;

namespace {

// What differs between the two runs: the language chosen in the preferences and the texts the
// windows show in it.
struct Idioma {
    const char* nombre;
    const char* opcion;           // the preferences' option button
    const char* titulo;           // the main window's title
    const char* trimestre;        // the first quarter as the lists and the summary show it
    const char* provinciaFuera;   // province 48 as the establishment list shows it
    const char* presentacion;     // the presentation date as typed in the print options
};

const Idioma kIdiomas[] = {
    {"Castellano", "optCastellano", "Impuesto sobre Ventas Minoristas de Determinados Hidrocarburos",
     "1º Trimestre", "VIZCAYA", "15/04/2003"},
    {"Euskera", "optEuskera", "Zenbait Hidrokarburoren Txikizkako Salmenten gaineko Zerga", "1. hiruhilekoa",
     "BIZKAIA", "2003/04/15"},
};

void PrintTo(const Idioma& idioma, std::ostream* os) { *os << idioma.nombre; }

const char* const kNif = "12345678Z";
const char* const kEnCasa = "99SUZZZQ";  // in the home province 20, municipality 3
const char* const kFuera = "01CS000R";   // in province 48, municipality name typed

// The declaration of 2003, first quarter, at the rates delivered for it (from 2002, quarter 1):
// products 1, 2 and 5 at 0.024040, product 3 at 0.006010, product 4 at 0.001000.
struct Linea {
    const char* cim;
    int producto;
    const char* exento;  // as typed ("" none)
    const char* base;
    const char* cuota;   // the line's amount, worked out by hand
};
const Linea kLineas[] = {
    {kEnCasa, 1, "", "125.00", "3.01"},      // 125.00 x 0.024040 = 3.005 -> 3.01
    {kEnCasa, 2, "50.00", "", ""},           // exempt only: no amount
    {kEnCasa, 3, "", "1234.56", "7.42"},     // 1,234.56 x 0.006010 = 7.4197056 -> 7.42
    {kFuera, 1, "", "2000", "48.08"},        // 2,000.00 x 0.024040 = 48.08
    {kFuera, 4, "", "333.33", "0.33"},       // 333.33 x 0.001000 = 0.33333 -> 0.33
    {kFuera, 5, "", "10.5", "0.25"},         // 10.50 x 0.024040 = 0.25242 -> 0.25
};
// The lines as stored: CIM, product, exempt, base, rate, amount (hundredths and millionths).
const char* const kLineasGuardadas =
    "01CS000R 1 0 200000 24040 4808 | 01CS000R 4 0 33333 1000 33 | 01CS000R 5 0 1050 24040 25 | "
    "99SUZZZQ 1 0 12500 24040 301 | 99SUZZZQ 2 5000 0 24040 0 | 99SUZZZQ 3 0 123456 6010 742";
// The declaration's sums: product 1 base 125.00 + 2,000.00 = 2,125.00 and amount 3.01 + 48.08 =
// 51.09 (2,125.00 x 0.024040 = 51.085 -> 51.09 as well); the total 51.09 + 7.42 + 0.33 + 0.25 = 59.09.
const std::pair<const char*, const char*> kSumasGuardadas[] = {
    {"T03_SUMEX2", "5000"}, {"T03_BASIM1", "212500"}, {"T03_CUOTA1", "5109"}, {"T03_BASIM3", "123456"},
    {"T03_CUOTA3", "742"},  {"T03_BASIM4", "33333"},  {"T03_CUOTA4", "33"},   {"T03_BASIM5", "1050"},
    {"T03_CUOTA5", "25"},   {"T03_TOTCUO", "5909"},   {"T03_TIPIM1", "24040"}, {"T03_TIPIM3", "6010"},
    {"T03_TIPIM4", "1000"}, {"T03_SUMEX1", "0"},      {"T03_CUOTA2", "0"}};
// What the summary shows of them.
const std::pair<const char*, const char*> kResumen[] = {
    {"lblExento2", "50.00"},   {"lblBaseImp1", "2,125.00"}, {"lblCuota1", "51.09"},    {"lblBaseImp3", "1,234.56"},
    {"lblCuota3", "7.42"},     {"lblBaseImp4", "333.33"},   {"lblCuota4", "0.33"},     {"lblBaseImp5", "10.50"},
    {"lblCuota5", "0.25"},     {"lblCuotaTotal", "59.09"},  {"lblTipo1", "0.024040"},  {"lblTipo3", "0.006010"},
    {"lblTipo4", "0.001000"},  {"lblExento1", ""},          {"lblCuota2", ""},         {"lblEjer", "2003"}};
const char* const kTotal = "59.09";

// Fails the test on an error report or on any dialog left unanswered for a few seconds (which it
// closes), so that a step that goes wrong ends in a failure instead of a wait.
class Vigilante {
public:
    Vigilante() {
        timer_.setInterval(50);
        QObject::connect(&timer_, &QTimer::timeout, [this] { mirar(); });
        timer_.start();
    }

private:
    void mirar() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != visto_) polls_ = 0;
        visto_ = modal;
        if (!modal) return;
        if (modal->objectName() == QLatin1String("frmKRGestErrores")) {
            const shelltest::Reported reported = shelltest::readReport(modal);
            ADD_FAILURE() << "error report: " << reported.evento.toStdString() << ": "
                          << reported.descripcion.toStdString();
            shelltest::click(modal, "cmdAceptar");
        } else if (++polls_ > 200) {  // ten seconds
            ADD_FAILURE() << "unanswered dialog " << modal->objectName().toStdString();
            modal->close();
        }
    }
    QTimer timer_;
    QPointer<QWidget> visto_;
    int polls_ = 0;
};

class Road : public mainwindowtest::MainWindowTest, public testing::WithParamInterface<Idioma> {
protected:
    // Amounts and rates are checked as a decimal point shows them (the C locale's settings).
    testsupport::RegionalSettings regional{"C.UTF-8"};
    std::unique_ptr<Vigilante> vigilante;
    testsupport::TempFolder salida;
    QString pdfs = QString::fromStdString(salida.path().string());
    std::vector<Desktop::FileQuestion> preguntasFichero;

    void SetUp() override {
        MainWindowTest::SetUp();
        decltest::EstadoInicial();
        GeneralKR::CargarConfiguracion();  // the reference data's limits and the stored language
        GeneralKR::objActOnline().ActOnline = 0;
        Desktop::setChooseFolder([this](const Desktop::FolderQuestion&) { return pdfs; });
        Desktop::setChooseFile([this](const Desktop::FileQuestion& q) {
            preguntasFichero.push_back(q);
            return QDir(q.folder).filePath(q.fileName);  // the file proposed
        });
        vigilante = std::make_unique<Vigilante>();
        ASSERT_TRUE(openActiveMain());
    }
    void TearDown() override {
        vigilante.reset();
        Desktop::setChooseFolder({});
        MainWindowTest::TearDown();
    }

    // ---- finding and driving the windows ---------------------------------------------------------

    // The window named `nombre` on screen, waited for (a failure and null when it never shows).
    static QWidget* ventana(const char* nombre) {
        QWidget* encontrada = registertest::awaitWindow(nombre, 2000);
        EXPECT_NE(encontrada, nullptr) << nombre;
        return encontrada;
    }
    static bool cerrada(const char* nombre) {
        return QTest::qWaitFor([&] { return registertest::shownWindow(nombre) == nullptr; });
    }
    template <class W = QWidget>
    static W* control(const char* frm, const char* nombre) {
        return registertest::control<W>(ventana(frm), nombre);
    }
    static void pulsar(const char* frm, const char* boton) {
        if (auto* b = control<QAbstractButton>(frm, boton)) b->click();
    }
    static QString texto(const char* frm, const char* etiqueta) {
        auto* l = control<QLabel>(frm, etiqueta);
        return l ? l->text() : QString();
    }
    static void teclear(const char* frm, const char* caja, const QString& teclas) {
        if (auto* box = control<QLineEdit>(frm, caja)) registertest::teclear(box, teclas);
    }
    // Leaves the code box `caja` for `destino` in the active window and lets the lookup run.
    static void salir(const char* frm, const char* caja, const char* destino) {
        ASSERT_TRUE(shelltest::activate(ventana(frm)->window()));
        registertest::salir(control<QLineEdit>(frm, caja), control<QWidget>(frm, destino));
    }
    // Opens the pick list with its picture button and chooses the row of `clave` with Enter.
    static void elegir(const char* frm, const char* boton, const char* lista, const char* clave) {
        pulsar(frm, boton);
        if (auto* l = control<QTreeWidget>(frm, lista)) registertest::elegirConIntro(l, QString::fromLatin1(clave));
    }
    // Selects the row of `lista` whose column `columna` reads `valor`.
    static void seleccionar(const char* frm, const char* lista, int columna, const QString& valor) {
        auto* l = control<QTreeWidget>(frm, lista);
        ASSERT_NO_FATAL_FAILURE(registertest::clickRow(l, columna, valor));
        ASSERT_EQ(l->currentItem(), l->findItems(valor, Qt::MatchExactly, columna).value(0));
    }
    static QStringList filas(const char* frm, const char* lista, int columnas) {
        auto* l = control<QTreeWidget>(frm, lista);
        return l ? registertest::rowsOf(l, columnas) : QStringList();
    }
    // Types an amount (a point for the decimals) in the annex's box as the user of the box's
    // regional settings does, and commits it with Enter.
    static void importe(const char* caja, const QString& valor) {
        auto* box = control<Valbox>("frmKRDetDeclaracion", caja);
        ASSERT_NE(box, nullptr);
        QString tecleado = valor;
        tecleado.replace('.', box->locale().decimalPoint());
        registertest::typeAmount(box, tecleado);
    }
    // The products column of the annex's row of the establishment `cim`.
    static QString productos(const char* cim) {
        auto* l = control<QTreeWidget>("frmKRDetDeclaracion", "lsvEstablecimientos");
        const QList<QTreeWidgetItem*> fila = l ? l->findItems(QString::fromLatin1(cim), Qt::MatchExactly, 1)
                                               : QList<QTreeWidgetItem*>();
        return fila.size() == 1 ? fila[0]->text(5) : QString();
    }
    std::string consulta(const std::string& sql) const { return querySingle(mdbmod, sql); }
    std::string cuenta(const char* tabla) const { return consulta(std::string("SELECT COUNT(*) FROM ") + tabla); }
    // Every column of the stored declarants and establishments, as one text.
    std::string registro() const {
        return consulta("SELECT COALESCE(GROUP_CONCAT(r, ' / '), '') FROM (SELECT T01_NIF || '|' || T01_NOMBRE || '|' ||"
                        " T01_SIGLAS || '|' || T01_VIAPUB || '|' || T01_NUMERO || '|' || T01_LETRA || '|' ||"
                        " T01_ESCALE || '|' || T01_PISO || '|' || T01_MANO || '|' || T01_CODPRO || '|' ||"
                        " T01_CODPOS || '|' || T01_CODMUN || '|' || T01_NOMMUN || '|' || T01_TELEPRE || '|' ||"
                        " T01_TELENUM AS r FROM T01_DECLARANTES ORDER BY T01_CSDE)") + " # " +
               consulta("SELECT COALESCE(GROUP_CONCAT(r, ' / '), '') FROM (SELECT T02_CIM || '|' || T02_DOMICI || '|' ||"
                        " T02_PROVIN || '|' || T02_CODMUN || '|' || T02_NOMMUN AS r FROM T02_ESTABLECIMIENTOS"
                        " JOIN T01_DECLARANTES ON T01_CSDE = T02_CSDE ORDER BY T02_CIM)");
    }
    // The stored annex lines: "CIM product exempt base rate amount", by CIM and product.
    std::string lineas() const { return testsupport::storedLines(mdbmod); }
    QString csde() const { return QString::fromStdString(consulta("SELECT T01_CSDE FROM T01_DECLARANTES")); }
    QString trimestre() const { return QString::fromUtf8(GetParam().trimestre); }

    // ---- the steps of the road ---------------------------------------------------------------

    // The preferences switch the program to the run's language.
    void elegirIdioma() {
        ModalAnswer preferencias(ModalAnswer::named(QStringLiteral("frmKRPreferencias")), [](QWidget* dialogo) {
            dialogo->findChild<QRadioButton*>(QString::fromLatin1(GetParam().opcion))->click();
            shelltest::click(dialogo, "cmdAceptar");
        });
        action("mnuPreferencias")->trigger();
        ASSERT_EQ(preferencias.times(), 1);
        EXPECT_EQ(principal->windowTitle(), QString::fromUtf8(GetParam().titulo));
    }

    // New declarant: OK on a name alone lists the errors and stores nothing; the street type,
    // province and municipality picked from their lists, the rest typed, OK stores it.
    void crearDeclarante() {
        action("mnuNuedec")->trigger();
        ASSERT_NE(ventana("frmKRDeclarante"), nullptr);
        teclear("frmKRDeclarante", "txtNombre", "gasolinera urbeltz");
        ModalAnswer errores(ModalAnswer::named(QStringLiteral("frmKRListaErrores")), [](QWidget* l) { l->close(); });
        pulsar("frmKRDeclarante", "cmdAceptar");
        EXPECT_EQ(errores.times(), 1);
        EXPECT_EQ(cuenta("T01_DECLARANTES"), "0");
        ASSERT_NE(ventana("frmKRDeclarante"), nullptr);

        teclear("frmKRDeclarante", "txtNIF", "12345678z");
        elegir("frmKRDeclarante", "picSiglas", "lsvSiglas", "AV");
        teclear("frmKRDeclarante", "txtViaPub", "nagusia");
        teclear("frmKRDeclarante", "txtNumero", "12");
        teclear("frmKRDeclarante", "txtPiso", "2");
        teclear("frmKRDeclarante", "txtCPost", "20800");
        elegir("frmKRDeclarante", "picProvin", "lsvProvin", "c20");
        elegir("frmKRDeclarante", "picMuni", "lsvMunicipios", "c3");
        EXPECT_EQ(control<QLineEdit>("frmKRDeclarante", "txtMuni")->text(), "03");
        EXPECT_EQ(control<QLineEdit>("frmKRDeclarante", "txtNombreMunicipio")->text(), "URBELTZ");
        teclear("frmKRDeclarante", "txtTelPre", "999");
        teclear("frmKRDeclarante", "txtTelNum", "123456");
        pulsar("frmKRDeclarante", "cmdAceptar");
        ASSERT_TRUE(cerrada("frmKRDeclarante"));
        EXPECT_EQ(errores.times(), 1);
        EXPECT_EQ(registro(), "12345678Z|GASOLINERA URBELTZ|AV|NAGUSIA|12|||2||20|20800|3|URBELTZ|999|123456 # ");
        EXPECT_EQ(recent(), QStringList{QStringLiteral("12345678Z - GASOLINERA URBELTZ|") + csde()});
    }

    // Open declarant: the chooser lists it; OK shows its (empty) declarations list.
    void abrirDeclarante() {
        action("mnuAbrDec")->trigger();
        ASSERT_NE(ventana("frmKRListaDeclarantes"), nullptr);
        EXPECT_EQ(filas("frmKRListaDeclarantes", "lsvDeclarantes", 3).size(), 1);
        ASSERT_NO_FATAL_FAILURE(seleccionar("frmKRListaDeclarantes", "lsvDeclarantes", 1, kNif));
        pulsar("frmKRListaDeclarantes", "cmdAceptar");
        ASSERT_TRUE(cerrada("frmKRListaDeclarantes"));
        ASSERT_NE(ventana("frmKRListaDeclaraciones"), nullptr);
        EXPECT_EQ(texto("frmKRListaDeclaraciones", "lblDNI"), kNif);
        EXPECT_EQ(texto("frmKRListaDeclaraciones", "lblDec"), "GASOLINERA URBELTZ");
        EXPECT_FALSE(usable("mnuDeclarante"));
    }

    // Establishments: one in the home province with its municipality code typed, one elsewhere
    // with its municipality name typed; Close goes back to the declarations list.
    void anadirEstablecimientos() {
        pulsar("frmKRListaDeclaraciones", "cmdEstablecimientos");
        ASSERT_NE(ventana("frmKRListaEstablecimientos"), nullptr);
        EXPECT_TRUE(filas("frmKRListaEstablecimientos", "lsvEstablecimientos", 2).isEmpty());

        pulsar("frmKRListaEstablecimientos", "cmdNuevo");
        ASSERT_NE(ventana("frmKREstablecimiento"), nullptr);
        teclear("frmKREstablecimiento", "txtCIM", "99suzzzq");
        teclear("frmKREstablecimiento", "txtDomicilio", "errota 4");
        elegir("frmKREstablecimiento", "picProvin", "lsvProvin", "c20");
        teclear("frmKREstablecimiento", "txtMuni", "03");
        salir("frmKREstablecimiento", "txtMuni", "cmdAceptar");
        EXPECT_EQ(control<QLineEdit>("frmKREstablecimiento", "txtNombreMunicipio")->text(), "URBELTZ");
        pulsar("frmKREstablecimiento", "cmdAceptar");
        ASSERT_TRUE(cerrada("frmKREstablecimiento"));

        pulsar("frmKRListaEstablecimientos", "cmdNuevo");
        ASSERT_NE(ventana("frmKREstablecimiento"), nullptr);
        teclear("frmKREstablecimiento", "txtCIM", "01cs000r");
        teclear("frmKREstablecimiento", "txtDomicilio", "gran via 3");
        elegir("frmKREstablecimiento", "picProvin", "lsvProvin", "c48");
        EXPECT_FALSE(control<QLineEdit>("frmKREstablecimiento", "txtMuni")->isEnabled());
        {  // without a municipality: the errors are listed, nothing is stored, the editor stays
            ModalAnswer errores(ModalAnswer::named(QStringLiteral("frmKRListaErrores")), [](QWidget* l) { l->close(); });
            pulsar("frmKREstablecimiento", "cmdAceptar");
            EXPECT_EQ(errores.times(), 1);
            EXPECT_EQ(cuenta("T02_ESTABLECIMIENTOS"), "1");
            ASSERT_NE(ventana("frmKREstablecimiento"), nullptr);
        }
        teclear("frmKREstablecimiento", "txtNombreMunicipio", "villaprueba");
        pulsar("frmKREstablecimiento", "cmdAceptar");
        ASSERT_TRUE(cerrada("frmKREstablecimiento"));

        EXPECT_EQ(registro(), "12345678Z|GASOLINERA URBELTZ|AV|NAGUSIA|12|||2||20|20800|3|URBELTZ|999|123456 # "
                              "01CS000R|GRAN VIA 3|48|0|VILLAPRUEBA / 99SUZZZQ|ERROTA 4|20|3|URBELTZ");
        const QStringList mostradas = filas("frmKRListaEstablecimientos", "lsvEstablecimientos", 5);
        ASSERT_EQ(mostradas.size(), 2);
        EXPECT_TRUE(mostradas[0].endsWith(QStringLiteral("|01CS000R|GRAN VIA 3|%1|VILLAPRUEBA").arg(GetParam().provinciaFuera)))
            << mostradas[0].toStdString();
        EXPECT_TRUE(mostradas[1].endsWith("|99SUZZZQ|ERROTA 4|ARDEKA|URBELTZ")) << mostradas[1].toStdString();
        pulsar("frmKRListaEstablecimientos", "cmdCerrarLista");
        ASSERT_TRUE(cerrada("frmKRListaEstablecimientos"));
        ASSERT_NE(ventana("frmKRListaDeclaraciones"), nullptr);
    }

    // New declaration of 2003, first quarter: stored with the rates of its period, the summary
    // shows it empty.
    void crearDeclaracion() {
        pulsar("frmKRListaDeclaraciones", "cmdnuedecla");
        auto* ejercicio = control<QLineEdit>("frmKRListaDeclaraciones", "txtEjercicio");
        ASSERT_NE(ejercicio, nullptr);
        ejercicio->clear();
        QTest::keyClicks(ejercicio, "2003");
        pulsar("frmKRListaDeclaraciones", "picPeriodo");
        auto* periodos = control<QTreeWidget>("frmKRListaDeclaraciones", "lsvPeriodos");
        ASSERT_TRUE(periodos && periodos->isVisible());
        periodos->setCurrentItem(periodos->topLevelItem(0));
        QTest::keyClick(periodos, Qt::Key_Return);
        EXPECT_EQ(control<QLineEdit>("frmKRListaDeclaraciones", "txtPeriodo")->text(), trimestre());
        pulsar("frmKRListaDeclaraciones", "ImgNueva_1");
        ASSERT_NE(ventana("frmKRDeclaracion"), nullptr);
        EXPECT_EQ(texto("frmKRDeclaracion", "lblEjer"), "2003");
        EXPECT_EQ(texto("frmKRDeclaracion", "lblPer"), trimestre());
        EXPECT_EQ(texto("frmKRDeclaracion", "lblCuotaTotal"), "");
        EXPECT_EQ(consulta("SELECT T03_EJERCI || '|' || T03_PERIOD || '|' || CAST(T03_TIPIM1 AS INTEGER) || '|' ||"
                           " CAST(T03_TIPIM3 AS INTEGER) || '|' || CAST(T03_TIPIM4 AS INTEGER) || '|' ||"
                           " CAST(T03_TIPIM6 AS INTEGER) || '|' || CAST(T03_TOTCUO AS INTEGER) FROM T03_DECLARACIONES"),
                  "2003|1|24040|6010|1000|6010|0");
    }

    // The annex of both establishments typed product by product; each line's amount and the
    // establishment's total show as they are typed; Save stores the lines and the sums.
    void rellenarAnexo() {
        pulsar("frmKRDeclaracion", "cmdDetalles");
        ASSERT_NE(ventana("frmKRDetDeclaracion"), nullptr);
        ASSERT_TRUE(shelltest::activate(ventana("frmKRDetDeclaracion")->window()));
        EXPECT_FALSE(control<QPushButton>("frmKRDetDeclaracion", "cmdGuardarDeclaracion")->isEnabled());
        for (const char* cim : {kEnCasa, kFuera}) {
            ASSERT_NO_FATAL_FAILURE(seleccionar("frmKRDetDeclaracion", "lsvEstablecimientos", 1, cim));
            for (const Linea& l : kLineas) {
                if (std::string(l.cim) != cim) continue;
                const QString n = QString::number(l.producto);
                if (*l.exento) importe(("cnuExento" + n).toLatin1().constData(), l.exento);
                if (*l.base) importe(("cnuBaseImp" + n).toLatin1().constData(), l.base);
                EXPECT_EQ(texto("frmKRDetDeclaracion", ("lblCuota" + n).toLatin1().constData()), l.cuota)
                    << cim << " " << l.producto;
            }
            EXPECT_EQ(texto("frmKRDetDeclaracion", "lblTotalCuota"),
                      std::string(cim) == kEnCasa ? "10.43" : "48.66");  // 3.01 + 7.42; 48.08 + 0.33 + 0.25
        }
        EXPECT_EQ(productos(kEnCasa), "1,2,3");
        ASSERT_TRUE(control<QPushButton>("frmKRDetDeclaracion", "cmdGuardarDeclaracion")->isEnabled());
        decltest::Dialogos dialogos;
        pulsar("frmKRDetDeclaracion", "cmdGuardarDeclaracion");
        EXPECT_TRUE(dialogos.avisos.empty());
        EXPECT_FALSE(control<QPushButton>("frmKRDetDeclaracion", "cmdGuardarDeclaracion")->isEnabled());
        EXPECT_EQ(lineas(), kLineasGuardadas);
        comprobarSumas();
        pulsar("frmKRDetDeclaracion", "cmdCerrarAnexo");
        ASSERT_TRUE(cerrada("frmKRDetDeclaracion"));
        comprobarResumen();
    }
    void comprobarSumas() const {
        for (const auto& [columna, valor] : kSumasGuardadas)
            EXPECT_EQ(consulta(std::string("SELECT CAST(") + columna + " AS INTEGER) FROM T03_DECLARACIONES"), valor)
                << columna;
    }
    static void comprobarResumen() {
        ASSERT_NE(ventana("frmKRDeclaracion"), nullptr);
        for (const auto& [etiqueta, valor] : kResumen) EXPECT_EQ(texto("frmKRDeclaracion", etiqueta), valor) << etiqueta;
    }

    // Close, then Open from the list: the list and the summary show the stored declaration; the
    // annex shows the lines again.
    void reabrir() {
        pulsar("frmKRDeclaracion", "cmdCerrarDec");
        ASSERT_TRUE(cerrada("frmKRDeclaracion"));
        ASSERT_NE(ventana("frmKRListaDeclaraciones"), nullptr);
        const QStringList lista = filas("frmKRListaDeclaraciones", "lsvDeclaraciones", 4);
        ASSERT_EQ(lista.size(), 1);
        EXPECT_TRUE(lista[0].endsWith("|2003|" + trimestre() + "|" + kTotal)) << lista[0].toStdString();
        pulsar("frmKRListaDeclaraciones", "cmddatdecla");
        ASSERT_NO_FATAL_FAILURE(comprobarResumen());
        EXPECT_EQ(texto("frmKRDeclaracion", "lblPer"), trimestre());
        pulsar("frmKRDeclaracion", "cmdDetalles");
        ASSERT_NE(ventana("frmKRDetDeclaracion"), nullptr);
        ASSERT_NO_FATAL_FAILURE(seleccionar("frmKRDetDeclaracion", "lsvEstablecimientos", 1, kEnCasa));
        EXPECT_EQ(control<Valbox>("frmKRDetDeclaracion", "cnuBaseImp1")->centesimas(), 12500);
        EXPECT_EQ(control<Valbox>("frmKRDetDeclaracion", "cnuExento2")->centesimas(), 5000);
        EXPECT_EQ(texto("frmKRDetDeclaracion", "lblCuota3"), "7.42");
        ASSERT_NO_FATAL_FAILURE(seleccionar("frmKRDetDeclaracion", "lsvEstablecimientos", 1, kFuera));
        EXPECT_EQ(texto("frmKRDetDeclaracion", "lblCuota1"), "48.08");
        EXPECT_EQ(texto("frmKRDetDeclaracion", "lblTotalCuota"), "48.66");
        EXPECT_EQ(productos(kEnCasa), "1,2,3");
        EXPECT_EQ(productos(kFuera), "1,4,5");
        EXPECT_FALSE(control<QPushButton>("frmKRDetDeclaracion", "cmdGuardarDeclaracion")->isEnabled());
        pulsar("frmKRDetDeclaracion", "cmdCerrarAnexo");
        ASSERT_TRUE(cerrada("frmKRDetDeclaracion"));
        pulsar("frmKRDeclaracion", "cmdCerrarDec");
        ASSERT_TRUE(cerrada("frmKRDeclaracion"));
        EXPECT_EQ(lineas(), kLineasGuardadas);
    }

    // Print from the list with the four copies chosen: one PDF file per copy, each with the
    // main page and one annex sheet holding the amounts.
    void imprimir() {
        ASSERT_NO_FATAL_FAILURE(seleccionar("frmKRListaDeclaraciones", "lsvDeclaraciones", 1, "2003"));
        ModalAnswer opciones(ModalAnswer::named(QStringLiteral("frmKRImp")), [](QWidget* dialogo) {
            for (const char* copia : {"chkBor", "chkadm", "chkint", "chkEntBan"}) shelltest::clickCheckBox(dialogo, copia);
            dialogo->findChild<QLineEdit*>(QStringLiteral("txtFechaPresentacion"))->setText(QString::fromLatin1(GetParam().presentacion));
            shelltest::click(dialogo, "cmdAceptar");
        });
        shelltest::Shown aviso;
        ModalAnswer avisos(ModalAnswer::named(QStringLiteral("frmKRMsgBox")), [&](QWidget* caja) {
            aviso = shelltest::readMessage(caja);
            shelltest::click(caja, "cmdAceptar");
        });
        pulsar("frmKRListaDeclaraciones", "cmdImpOfi");
        ASSERT_EQ(opciones.times(), 1);
        // The files written are told in the program's language, in the order of the copies.
        ASSERT_EQ(avisos.times(), 1);
        const QString enCarpeta = QString::fromLatin1(GetParam().opcion) == "optCastellano"
                                      ? "Ejemplares guardados en " + pdfs + ":"
                                      : "Aleak hemen gorde dira: " + pdfs;
        QStringList escritos;
        for (const char* c : {"Administracion", "Interesado", "Borrador", "EntidadBancaria"})
            escritos << QStringLiteral("913_12345678Z_2003-1T_%1.pdf").arg(QLatin1String(c));
        EXPECT_EQ(aviso.mensaje.toStdString(), (enCarpeta + "\n" + escritos.join("\n")).toStdString());
        const QStringList copias = {"Administracion", "Borrador", "EntidadBancaria", "Interesado"};
        QStringList esperados;
        for (const QString& c : copias) esperados << QStringLiteral("913_12345678Z_2003-1T_%1.pdf").arg(c);
        ASSERT_EQ(QDir(pdfs).entryList(QDir::Files | QDir::Hidden, QDir::Name), esperados);
        for (const QString& pdf : esperados) {
            const QString ruta = QDir(pdfs).filePath(pdf);
            // The bank's copy is the main page alone, with the total only.
            const bool banco = pdf.contains("EntidadBancaria");
            EXPECT_NE(printtest::runTool("pdfinfo", {ruta}).indexOf(QRegularExpression(banco ? "Pages: +1\\b" : "Pages: +2\\b")),
                      -1) << pdf.toStdString();
            QStringList pagina;
            for (const printtest::Word& w : printtest::pdfWords(ruta)) pagina << w.text;
            QStringList palabras = {kNif, "GASOLINERA", "URBELTZ", "NAGUSIA", "20800", "2003", kTotal, "15/04/2003",
                                    "2003/04/15ean", trimestre().split(' ').last()};
            if (!banco) palabras << "2,125.00" << "51.09" << "1,234.56" << "7.42" << "333.33" << "0.33" << "10.50" << "0.25" << "50.00";
            for (const QString& palabra : palabras)
                EXPECT_TRUE(pagina.contains(palabra)) << pdf.toStdString() << ": " << palabra.toStdString();
            if (banco) continue;
            // The annex sheet: each establishment's lines with their amounts, by CIM and product.
            QStringList hoja;
            for (const printtest::Word& w : printtest::pdfWords(ruta, 2)) hoja << w.text;
            for (const char* palabra : {kEnCasa, kFuera, "3.01", "50.00", "7.42", "48.08", "0.33", "0.25", kTotal})
                EXPECT_TRUE(hoja.contains(QString::fromUtf8(palabra))) << pdf.toStdString() << " sheet: " << palabra;
        }
        ASSERT_NE(ventana("frmKRListaDeclaraciones"), nullptr);
    }

    // Close the declarant, export it to the file proposed: one line of 140 bytes and CR LF.
    void exportar() {
        pulsar("frmKRListaDeclaraciones", "cmdCerrarDec");
        ASSERT_TRUE(cerrada("frmKRListaDeclaraciones"));
        action("mnuExport")->trigger();
        ASSERT_NE(ventana("frmKRExpDeclarantes"), nullptr);
        ASSERT_NO_FATAL_FAILURE(seleccionar("frmKRExpDeclarantes", "lsvDeclarantes", 1, kNif));
        pulsar("frmKRExpDeclarantes", "cmdUnoF");
        EXPECT_EQ(filas("frmKRExpDeclarantes", "lsvDeclarantesExp", 3).size(), 1);
        pulsar("frmKRExpDeclarantes", "cmdAceptar");
        ASSERT_NE(ventana("frmKRFicheroAExportar"), nullptr);
        EXPECT_EQ(texto("frmKRFicheroAExportar", "lblFichero"), file("Declaran.txt"));
        decltest::Dialogos dialogos;
        pulsar("frmKRFicheroAExportar", "cmdAceptar");
        EXPECT_TRUE(dialogos.avisos.empty());
        ASSERT_TRUE(control<QWidget>("frmKRFicheroAExportar", "CmdContinuar")->isVisible());
        pulsar("frmKRFicheroAExportar", "CmdContinuar");
        ASSERT_TRUE(cerrada("frmKRFicheroAExportar"));
        QFile exportado(file("Declaran.txt"));
        ASSERT_TRUE(exportado.open(QIODevice::ReadOnly));
        const QByteArray bytes = exportado.readAll();
        ASSERT_EQ(bytes.size(), 142);
        EXPECT_TRUE(bytes.startsWith("12345678ZGASOLINERA URBELTZ")) << bytes.toStdString();
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        EXPECT_TRUE(usable("mnuUtil"));
    }

    // Reopen the declarant from the recent items and delete its declaration: the declaration
    // and its lines go, the establishments stay.
    void eliminarDeclaracion() {
        action("d1")->trigger();
        ASSERT_NE(ventana("frmKRListaDeclaraciones"), nullptr);
        ASSERT_NO_FATAL_FAILURE(seleccionar("frmKRListaDeclaraciones", "lsvDeclaraciones", 1, "2003"));
        decltest::Dialogos dialogos;
        pulsar("frmKRListaDeclaraciones", "cmdeli");
        EXPECT_EQ(dialogos.avisos.size(), 1u);
        EXPECT_TRUE(filas("frmKRListaDeclaraciones", "lsvDeclaraciones", 4).isEmpty());
        EXPECT_EQ(cuenta("T03_DECLARACIONES"), "0");
        EXPECT_EQ(cuenta("T04_ANEXOS"), "0");
        EXPECT_EQ(cuenta("T02_ESTABLECIMIENTOS"), "2");
        pulsar("frmKRListaDeclaraciones", "cmdCerrarDec");
        ASSERT_TRUE(cerrada("frmKRListaDeclaraciones"));
    }

    // Import the exported file in automatic mode: the declarant is replaced by itself, nothing
    // else changes.
    void importar() {
        const std::string antes = registro();
        action("mnuImportDec")->trigger();
        ASSERT_NE(ventana("frmKRImpDeclarantes"), nullptr);
        EXPECT_EQ(texto("frmKRImpDeclarantes", "lblFichero"), file("Declaran.txt"));
        decltest::Dialogos dialogos;
        control<QCheckBox>("frmKRImpDeclarantes", "chkAutomatico")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogos.avisos.size() == 1; }));
        pulsar("frmKRImpDeclarantes", "cmdAceptar");
        EXPECT_EQ(dialogos.avisos.size(), 1u);
        const std::pair<const char*, const char*> contadores[] = {
            {"lblNumImp", "0"}, {"lblNumInc", "0"}, {"lblNumSus", "1"}, {"lblNumIgn", "0"}, {"lblNumTot", "1"}};
        for (const auto& [etiqueta, valor] : contadores)
            EXPECT_EQ(texto("frmKRImpDeclarantes", etiqueta), valor) << etiqueta;
        pulsar("frmKRImpDeclarantes", "CmdContinuar");
        ASSERT_TRUE(cerrada("frmKRImpDeclarantes"));
        // The texts come back as the file's fixed-width fields hold them, padded with blanks.
        EXPECT_EQ(QString::fromStdString(registro()).replace(QRegularExpression(" +(?=\\|| /| #|$)"), QString()).toStdString(),
                  antes);
        ASSERT_EQ(recent().size(), 1);
        EXPECT_TRUE(recent()[0].startsWith("12345678Z - GASOLINERA URBELTZ")) << recent()[0].toStdString();
        EXPECT_TRUE(recent()[0].endsWith('|' + csde())) << recent()[0].toStdString();
        EXPECT_EQ(cuenta("T01_DECLARANTES"), "1");

        // Opened again, the declarant shows its texts without the blanks, and OK in its editor
        // keeps every stored value.
        action("d1")->trigger();
        ASSERT_NE(ventana("frmKRListaDeclaraciones"), nullptr);
        EXPECT_EQ(texto("frmKRListaDeclaraciones", "lblDec").trimmed(), "GASOLINERA URBELTZ");
        pulsar("frmKRListaDeclaraciones", "cmdDte");
        ASSERT_NE(ventana("frmKRDeclarante"), nullptr);
        EXPECT_EQ(control<QLineEdit>("frmKRDeclarante", "txtNombre")->text(), "GASOLINERA URBELTZ");
        EXPECT_EQ(control<QLineEdit>("frmKRDeclarante", "txtNombreMunicipio")->text(), "URBELTZ");
        pulsar("frmKRDeclarante", "cmdAceptar");
        ASSERT_TRUE(cerrada("frmKRDeclarante"));
        ASSERT_NE(ventana("frmKRListaDeclaraciones"), nullptr);
        EXPECT_EQ(QString::fromStdString(registro()).replace(QRegularExpression(" +(?=\\|| /| #|$)"), QString()).toStdString(),
                  antes);
        pulsar("frmKRListaDeclaraciones", "cmdCerrarDec");
        ASSERT_TRUE(cerrada("frmKRListaDeclaraciones"));
    }

    // Back up the user file, change it (a new declaration), restore the copy: the declaration is
    // gone, the declarant and its establishments are as backed up, the language stays.
    void copiaYRestauracion() {
        const std::string antes = registro();
        QStringList mensajes;
        const auto ejecutar = [&](const char* orden) {
            ModalAnswer libreria(ModalAnswer::named(QStringLiteral("msgLibreria")), [&](QWidget* box) {
                mensajes << qobject_cast<QMessageBox*>(box)->text();
                shelltest::pressOk(box);
            });
            action(orden)->trigger();
        };
        ejecutar("mnuBackup");
        ASSERT_EQ(preguntasFichero.size(), 1u);
        const QString copia = QDir(preguntasFichero[0].folder).filePath(preguntasFichero[0].fileName);
        ASSERT_TRUE(QFile::exists(copia)) << copia.toStdString();

        action("d1")->trigger();
        ASSERT_NO_FATAL_FAILURE(crearDeclaracion());
        pulsar("frmKRDeclaracion", "cmdCerrarDec");
        ASSERT_TRUE(cerrada("frmKRDeclaracion"));
        pulsar("frmKRListaDeclaraciones", "cmdCerrarDec");
        ASSERT_TRUE(cerrada("frmKRListaDeclaraciones"));
        ASSERT_EQ(cuenta("T03_DECLARACIONES"), "1");

        ejecutar("mnuRestore");
        ASSERT_EQ(preguntasFichero.size(), 2u);
        EXPECT_EQ(mensajes.size(), 2);
        EXPECT_EQ(cuenta("T03_DECLARACIONES"), "0");
        EXPECT_EQ(registro(), antes);
        EXPECT_EQ(principal->windowTitle(), QString::fromUtf8(GetParam().titulo));
        EXPECT_EQ(recent().size(), 1);
        EXPECT_TRUE(quits.empty());

        // The restored declarant opens with no declaration and both establishments.
        action("d1")->trigger();
        ASSERT_NE(ventana("frmKRListaDeclaraciones"), nullptr);
        EXPECT_TRUE(filas("frmKRListaDeclaraciones", "lsvDeclaraciones", 4).isEmpty());
        pulsar("frmKRListaDeclaraciones", "cmdEstablecimientos");
        EXPECT_EQ(filas("frmKRListaEstablecimientos", "lsvEstablecimientos", 5).size(), 2);
        pulsar("frmKRListaEstablecimientos", "cmdCerrarLista");
        ASSERT_NE(ventana("frmKRListaDeclaraciones"), nullptr);
        pulsar("frmKRListaDeclaraciones", "cmdCerrarDec");
        ASSERT_TRUE(cerrada("frmKRListaDeclaraciones"));
    }
};

TEST_P(Road, FromANewDeclarantToARestoredCopy) {
    ASSERT_NO_FATAL_FAILURE(elegirIdioma());
    ASSERT_NO_FATAL_FAILURE(crearDeclarante());
    ASSERT_NO_FATAL_FAILURE(abrirDeclarante());
    ASSERT_NO_FATAL_FAILURE(anadirEstablecimientos());
    ASSERT_NO_FATAL_FAILURE(crearDeclaracion());
    ASSERT_NO_FATAL_FAILURE(rellenarAnexo());
    ASSERT_NO_FATAL_FAILURE(reabrir());
    ASSERT_NO_FATAL_FAILURE(imprimir());
    ASSERT_NO_FATAL_FAILURE(exportar());
    ASSERT_NO_FATAL_FAILURE(eliminarDeclaracion());
    ASSERT_NO_FATAL_FAILURE(importar());
    ASSERT_NO_FATAL_FAILURE(copiaYRestauracion());
}

INSTANTIATE_TEST_SUITE_P(Idiomas, Road, testing::ValuesIn(kIdiomas),
                         [](const testing::TestParamInfo<Idioma>& info) { return std::string(info.param.nombre); });

}  // namespace
