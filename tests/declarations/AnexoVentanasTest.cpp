// The declaration summary and the annex window driven by their controls' names, against real data
// files: values typed in the numeric boxes, establishments switched, saved and reopened, and the
// rows stored checked against amounts worked out by hand.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <sqlite3.h>

#include <optional>
#include <set>

#include "DeclaracionesTestKit.h"
#include "support/LibraryWait.h"
#include "WindowTestKit.h"
#include "support/Records.h"
#include "support/RegionalSettings.h"
#include "records/cKRAnexos.h"
#include "records/cKRDeclaraciones.h"
#include "declarations/frmKRDeclaracion.h"
#include "declarations/frmKRDetDeclaracion.h"
#include "records/cKREstablecimientos.h"
#include "shell/MDIKR.h"
#include "shell/cKRActOnline.h"
#include "toolkit/Valbox.h"

using shelltest::ModalAnswer;

namespace {

class AnexoVentanas : public decltest::DeclaracionesTest {
protected:
    // Amounts and rates are checked as a decimal point shows them (the C locale's settings).
    testsupport::RegionalSettings regional{"C.UTF-8"};
    void SetUp() override {
        DeclaracionesTest::SetUp();
        cKRDeclarante& declarante = GeneralKR::objDeclarante();
        declarante.Nombre = QStringLiteral("GASOLINERA URBELTZ");
        declarante.NIF = QStringLiteral("12345678Z");
    }
    void TearDown() override {
        QList<QPointer<QWidget>> ventanas;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName().startsWith(QLatin1String("frmKR")) || w->objectName() == QLatin1String("MDIKR"))
                ventanas << w;
        for (const QPointer<QWidget>& w : ventanas) delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DeclaracionesTest::TearDown();
    }

    // The window named `nombre` on screen (as a top-level window or in the main window's area).
    static QWidget* ventana(const char* nombre) { return registertest::shownWindow(nombre); }
    static QWidget* esperar(const char* nombre) {
        QWidget* w = registertest::awaitWindow(nombre);
        EXPECT_NE(w, nullptr) << nombre;
        return w;
    }
    template <class W = QWidget>
    static W* control(const char* nombre) {
        return registertest::control<W>(ventana("frmKRDetDeclaracion"), nombre);
    }
    static QString texto(const char* ventanaNombre, const char* etiqueta) {
        return ventana(ventanaNombre)->findChild<QLabel*>(QString::fromLatin1(etiqueta))->text();
    }

    // The summary of a stored declaration, as the declarations list opens it.
    QWidget* abrirResumen(int32_t csdc, int16_t ejercicio, int16_t periodo) {
        decltest::AbrirDeclaracion(csdc, ejercicio, periodo);
        MostrarDeclaracion();
        return esperar("frmKRDeclaracion");
    }
    // The annex window, through the summary's Annexes button.
    QWidget* abrirAnexo(int32_t csdc, int16_t ejercicio = 2002, int16_t periodo = 1) {
        abrirResumen(csdc, ejercicio, periodo)->findChild<QPushButton*>("cmdDetalles")->click();
        QWidget* anexo = esperar("frmKRDetDeclaracion");
        EXPECT_TRUE(shelltest::activate(anexo->window()));
        return anexo;
    }

    // Types `valor` (Spanish separators) in a box and commits it with Enter; with `confirmar`
    // false the value stays typed, not committed.
    static void teclear(const char* casilla, const char* valor, bool confirmar = true) {
        auto* box = control<Valbox>(casilla);
        box->setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
        registertest::typeAmount(box, QString::fromUtf8(valor), confirmar);
    }
    // Clicks the list row of the establishment with CIM `cim`.
    static void elegir(const char* cim) {
        registertest::clickRow(control<QTreeWidget>("lsvEstablecimientos"), 1, QString::fromLatin1(cim));
    }
    static QString productos(const char* cim) {
        auto* lista = control<QTreeWidget>("lsvEstablecimientos");
        return lista->findItems(QString::fromLatin1(cim), Qt::MatchExactly, 1).value(0)->text(5);
    }
    static void pulsar(const char* boton) { control<QAbstractButton>(boton)->click(); }

    // The stored annex lines of a declaration: "CSES product exempt base rate amount", by CIM and product.
    std::string lineas(int32_t csdc) const { return testsupport::storedLines(mdbmod, csdc); }
    // A declaration of 2002/1 with establishment A0000001 and no line, open in the annex window
    // with the base of product 1 typed as 125.00; its key.
    int32_t abrirConUnaBase() {
        const int32_t csdc = insertarDeclaracion(2002, 1);
        insertarEstablecimiento("A0000001");
        abrirAnexo(csdc);
        teclear("cnuBaseImp1", "125");
        return csdc;
    }
    // A column of the stored declaration as a whole number.
    std::string declarada(int32_t csdc, const std::string& columna) const {
        return consulta("SELECT CAST(" + columna + " AS INTEGER) FROM T03_DECLARACIONES WHERE T03_CSDC = " +
                        std::to_string(csdc));
    }
};

// Answers the program's message box with accept or cancel and records its text.
struct Respuesta {
    QString texto, titulo;
    ModalAnswer answer;
    explicit Respuesta(bool aceptar)
        : answer(ModalAnswer::named(QStringLiteral("frmKRMsgBox")), [this, aceptar](QWidget* box) {
              const shelltest::Shown mostrado = shelltest::readMessage(box);
              texto = mostrado.mensaje;
              titulo = mostrado.titulo;
              shelltest::click(box, aceptar ? "cmdAceptar" : "cmdCancelar");
          }) {}
};

const QString kMensaje90 = QStringLiteral(
    "Ha habido cambios en la declaración, si cierra el panel, perderá los cambios realizados. ¿Desea continuar?");

// base 1,234.56 x 0.024040 = 29.6788224 -> 29.68; 500.00 x 0.006010 = 3.005 -> 3.01;
// 125.00 x 0.024040 = 3.005 -> 3.01; total 35.70.
TEST_F(AnexoVentanas, AnAnnexOfTwoEstablishmentsIsSavedAndReopenedWithTheAmountsWorkedOutByHand) {
    const int32_t csdc = insertarDeclaracion(2002, 1);
    insertarEstablecimiento("A0000001");
    insertarEstablecimiento("B0000002");
    abrirAnexo(csdc);
    auto* lista = control<QTreeWidget>("lsvEstablecimientos");
    ASSERT_EQ(lista->topLevelItemCount(), 2);
    EXPECT_EQ(lista->currentItem()->text(1), "B0000002");  // the last one
    EXPECT_FALSE(control<QPushButton>("cmdGuardarDeclaracion")->isEnabled());

    teclear("cnuBaseImp1", "1234,56");
    EXPECT_EQ(control<QLabel>("lblCuota1")->text(), "29.68");
    EXPECT_EQ(control<QLabel>("lblTotalCuota")->text(), "29.68");
    EXPECT_EQ(control<QLabel>("lblTipo1")->text(), "0.024040");
    EXPECT_TRUE(control<QPushButton>("cmdGuardarDeclaracion")->isEnabled());
    teclear("cnuExento2", "100");
    EXPECT_EQ(control<QLabel>("lblCuota2")->text(), "");

    elegir("A0000001");
    EXPECT_EQ(productos("B0000002"), "1,2");
    EXPECT_EQ(control<Valbox>("cnuBaseImp1")->text(), "");
    teclear("cnuBaseImp3", "500");
    teclear("cnuBaseImp5", "125,00");
    EXPECT_EQ(control<QLabel>("lblCuota3")->text(), "3.01");
    EXPECT_EQ(control<QLabel>("lblCuota5")->text(), "3.01");
    EXPECT_EQ(control<QLabel>("lblTotalCuota")->text(), "6.02");

    pulsar("cmdGuardarDeclaracion");
    EXPECT_FALSE(control<QPushButton>("cmdGuardarDeclaracion")->isEnabled());
    EXPECT_EQ(lineas(csdc), "A0000001 3 0 50000 6010 301 | A0000001 5 0 12500 24040 301 | "
                            "B0000002 1 0 123456 24040 2968 | B0000002 2 10000 0 24040 0");
    const std::vector<std::pair<std::string, std::string>> sumas = {
        {"T03_SUMEX2", "10000"}, {"T03_BASIM1", "123456"}, {"T03_BASIM3", "50000"}, {"T03_BASIM5", "12500"},
        {"T03_CUOTA1", "2968"},  {"T03_CUOTA3", "301"},    {"T03_CUOTA5", "301"},   {"T03_TOTCUO", "3570"},
        {"T03_TIPIM1", "24040"}, {"T03_TIPIM3", "6010"},   {"T03_TIPIM6", "6010"}};
    for (const auto& [columna, valor] : sumas) EXPECT_EQ(declarada(csdc, columna), valor) << columna;

    // Close goes to the summary, which shows the sums just stored.
    pulsar("cmdCerrarAnexo");
    esperar("frmKRDeclaracion");
    EXPECT_EQ(ventana("frmKRDetDeclaracion"), nullptr);
    EXPECT_EQ(texto("frmKRDeclaracion", "lblCuotaTotal"), "35.70");
    EXPECT_EQ(texto("frmKRDeclaracion", "lblBaseImp1"), "1,234.56");
    EXPECT_EQ(texto("frmKRDeclaracion", "lblExento2"), "100.00");
    EXPECT_EQ(texto("frmKRDeclaracion", "lblBaseImp2"), "");

    // Reopened, the annex shows what was saved.
    ventana("frmKRDeclaracion")->findChild<QPushButton*>("cmdDetalles")->click();
    esperar("frmKRDetDeclaracion");
    elegir("B0000002");
    EXPECT_EQ(control<Valbox>("cnuBaseImp1")->centesimas(), 123456);
    EXPECT_EQ(control<Valbox>("cnuExento2")->centesimas(), 10000);
    EXPECT_EQ(productos("A0000001"), "3,5");
    EXPECT_FALSE(control<QPushButton>("cmdGuardarDeclaracion")->isEnabled());
}

TEST_F(AnexoVentanas, CommittingTheSameValueOrClearingABoxMarksTheAnnexOnlyWhenTheValueChanges) {
    const int32_t csdc = insertarDeclaracion(2002, 1);
    const int32_t cses = insertarEstablecimiento("A0000001");
    insertarLinea(csdc, cses, 1, 0, 100000, 24040, 2404);
    abrirAnexo(csdc);
    teclear("cnuBaseImp1", "1000,00");
    EXPECT_FALSE(GeneralKR::objAnexos().Modificado);
    EXPECT_FALSE(control<QPushButton>("cmdGuardarDeclaracion")->isEnabled());
    teclear("cnuBaseImp1", "");
    EXPECT_TRUE(GeneralKR::objAnexos().Modificado);
    EXPECT_EQ(control<QLabel>("lblCuota1")->text(), "");
    pulsar("cmdGuardarDeclaracion");
    EXPECT_EQ(lineas(csdc), "");
    EXPECT_EQ(declarada(csdc, "T03_TOTCUO"), "0");
}

struct CasoProducto6 {
    int16_t ejercicio;
    bool activo;
};

class Producto6 : public AnexoVentanas, public testing::WithParamInterface<CasoProducto6> {};

TEST_P(Producto6, IsLockedFrom2003AndItsRateIsStillStored) {
    const auto [ejercicio, activo] = GetParam();
    const int32_t csdc = insertarDeclaracion(ejercicio, 1);
    insertarEstablecimiento("A0000001");
    QWidget* resumen = abrirResumen(csdc, ejercicio, 1);
    EXPECT_EQ(texto("frmKRDeclaracion", "lblProducto6").isEmpty(), !activo);
    EXPECT_EQ(texto("frmKRDeclaracion", "lblTipo6"), activo ? "0.006010" : "");
    resumen->findChild<QPushButton*>("cmdDetalles")->click();
    esperar("frmKRDetDeclaracion");
    for (const char* nombre : {"cnuExento6", "cnuBaseImp6"}) {
        EXPECT_EQ(control<Valbox>(nombre)->isEnabled(), activo) << nombre;
        EXPECT_EQ(control<Valbox>(nombre)->locked(), !activo) << nombre;
    }
    EXPECT_TRUE(control<Valbox>("cnuBaseImp5")->isEnabled());
    EXPECT_EQ(control<QLabel>("lblProducto6")->text().isEmpty(), !activo);
    EXPECT_EQ(control<QLabel>("lblTipo6")->text(), activo ? "0.006010" : "");
    teclear("cnuBaseImp1", "10");
    pulsar("cmdGuardarDeclaracion");
    EXPECT_EQ(declarada(csdc, "T03_TIPIM6"), "6010");
    EXPECT_EQ(declarada(csdc, "T03_CUOTA1"), "24");  // 10.00 x 0.024040 = 0.2404
}

INSTANTIATE_TEST_SUITE_P(Ejercicios, Producto6,
                         testing::Values(CasoProducto6{2002, true}, CasoProducto6{2003, false}));

TEST_F(AnexoVentanas, TheSummaryShowsTheSumOfTheSixAmountsAndBlanksZeros) {
    const int32_t csdc = insertarDeclaracion(2003, 2, {371000, 0, 6010, 1000, 24040, 6010});
    sql("UPDATE T03_DECLARACIONES SET T03_CUOTA1 = 1234, T03_CUOTA6 = 101, T03_BASIM6 = 16806,"
        " T03_TOTCUO = 99999 WHERE T03_CSDC = " + std::to_string(csdc));
    abrirResumen(csdc, 2003, 2);
    EXPECT_EQ(texto("frmKRDeclaracion", "lblCuotaTotal"), "13.35");
    EXPECT_EQ(texto("frmKRDeclaracion", "lblTipo1"), "0.371000");
    EXPECT_EQ(texto("frmKRDeclaracion", "lblTipo2"), "");
    EXPECT_EQ(texto("frmKRDeclaracion", "lblCuota2"), "");
    EXPECT_EQ(texto("frmKRDeclaracion", "lblCuota6"), "1.01");
    EXPECT_EQ(texto("frmKRDeclaracion", "lblBaseImp6"), "168.06");
    EXPECT_EQ(texto("frmKRDeclaracion", "lblProducto6"), "");
    EXPECT_EQ(texto("frmKRDeclaracion", "lblEjer"), "2003");
    EXPECT_EQ(texto("frmKRDeclaracion", "lblDec"), "GASOLINERA URBELTZ");
    EXPECT_EQ(ventana("frmKRDeclaracion")->windowTitle(), "Datos de la declaración");
}

// The summary writes amounts with the grouping and decimal separators of the user's regional
// settings, and rates with their decimal separator.
struct CasoRegional {
    const char* locale;
    const char* total;
    const char* tipo;
    const char* base;
};
class ResumenRegional : public AnexoVentanas, public testing::WithParamInterface<CasoRegional> {};

TEST_P(ResumenRegional, AmountsAndRatesFollowTheUsersRegionalSettings) {
    const testsupport::RegionalSettings ajustes(GetParam().locale);
    ASSERT_TRUE(ajustes.taken()) << GetParam().locale;
    const int32_t csdc = insertarDeclaracion(2003, 2, {371000, 0, 6010, 1000, 24040, 6010});
    sql("UPDATE T03_DECLARACIONES SET T03_CUOTA1 = 1234, T03_CUOTA6 = 101, T03_BASIM6 = 123456789"
        " WHERE T03_CSDC = " + std::to_string(csdc));
    abrirResumen(csdc, 2003, 2);
    EXPECT_EQ(texto("frmKRDeclaracion", "lblCuotaTotal"), GetParam().total);
    EXPECT_EQ(texto("frmKRDeclaracion", "lblTipo1"), GetParam().tipo);
    EXPECT_EQ(texto("frmKRDeclaracion", "lblBaseImp6"), GetParam().base);
}

INSTANTIATE_TEST_SUITE_P(Ajustes, ResumenRegional,
                         testing::Values(CasoRegional{"C.UTF-8", "13.35", "0.371000", "1,234,567.89"},
                                         CasoRegional{"es_ES.UTF-8", "13,35", "0,371000", "1.234.567,89"},
                                         CasoRegional{"eu_ES.UTF-8", "13,35", "0,371000", "1.234.567,89"}));

// The frame's close box does what the close button does, so the declarant never stays without a
// window while the main window's commands are off.
TEST_F(AnexoVentanas, TheSummarysCloseButtonItsPictureAndTheCloseBoxGoBackToTheDeclarationsList) {
    const int32_t csdc = insertarDeclaracion(2002, 1);
    for (const char* boton : {"cmdCerrarDec", "picCerrar", "closeBox"}) {
        QWidget* resumen = abrirResumen(csdc, 2002, 1);
        if (QLatin1String(boton) == QLatin1String("closeBox"))
            resumen->close();
        else
            resumen->findChild<QAbstractButton*>(boton)->click();
        esperar("frmKRListaDeclaraciones");
        EXPECT_EQ(ventana("frmKRDeclaracion"), nullptr) << boton;
        delete ventana("frmKRListaDeclaraciones");
    }
}

// Another copy of the program (a connection of its own) deleted the declaration while its annex
// window was open: Close, however it is given, says so once and the window goes, back to the
// declarations list; no error is reported.
TEST_F(AnexoVentanas, ClosingTheAnnexOfADeclarationAnotherCopyDeletedSaysSoOnceAndCloses) {
    insertarEstablecimiento("A0000001");
    for (const char* como : {"cmdCerrarAnexo", "picCerrarAnexo", "closeBox"}) {
        const int32_t csdc = insertarDeclaracion(2002, 1);
        QPointer<QWidget> anexo = abrirAnexo(csdc);
        const QString titulo = anexo->windowTitle();
        testsupport::runSql(mdbmod, "DELETE FROM T04_ANEXOS; DELETE FROM T03_DECLARACIONES");
        ModalAnswer informe(ModalAnswer::named(QStringLiteral("frmKRGestErrores")),
                            [](QWidget* w) { shelltest::click(w, "cmdAceptar"); });
        Respuesta aviso(true);
        if (QLatin1String(como) == QLatin1String("closeBox"))
            anexo->close();
        else
            pulsar(como);
        EXPECT_NE(esperar("frmKRListaDeclaraciones"), nullptr) << como;
        EXPECT_TRUE(QTest::qWaitFor([&] { return anexo.isNull(); })) << como;
        EXPECT_EQ(aviso.answer.times(), 1) << como;
        EXPECT_EQ(aviso.texto, "La declaración ya no existe: otra copia del programa la ha borrado") << como;
        EXPECT_EQ(aviso.titulo, titulo) << como;
        EXPECT_EQ(informe.times(), 0) << como;
        EXPECT_EQ(ventana("frmKRDeclaracion"), nullptr) << como;
        delete ventana("frmKRListaDeclaraciones");
    }
}

// The summary's Annexes button on a declaration another copy deleted: one message, no annex
// window, and the declarations list back.
TEST_F(AnexoVentanas, TheAnnexesOfADeclarationAnotherCopyDeletedSayItIsGoneAndTheListComesBack) {
    insertarEstablecimiento("A0000001");
    const int32_t csdc = insertarDeclaracion(2002, 1);
    QPointer<QWidget> resumen = abrirResumen(csdc, 2002, 1);
    const QString titulo = resumen->windowTitle();
    testsupport::runSql(mdbmod, "DELETE FROM T04_ANEXOS; DELETE FROM T03_DECLARACIONES");
    ModalAnswer informe(ModalAnswer::named(QStringLiteral("frmKRGestErrores")),
                        [](QWidget* w) { shelltest::click(w, "cmdAceptar"); });
    Respuesta aviso(true);
    resumen->findChild<QPushButton*>("cmdDetalles")->click();
    EXPECT_NE(esperar("frmKRListaDeclaraciones"), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return resumen.isNull(); }));
    EXPECT_EQ(aviso.answer.times(), 1);
    EXPECT_EQ(aviso.texto, "La declaración ya no existe: otra copia del programa la ha borrado");
    EXPECT_EQ(aviso.titulo, titulo);
    EXPECT_EQ(informe.times(), 0);
    EXPECT_EQ(ventana("frmKRDetDeclaracion"), nullptr);
}

// Close with changes asks message 90: Cancel keeps the window and the changes, accept drops them.
// The frame's close box and a picture (which takes no focus, so the value typed is committed
// first) ask the same.
TEST_F(AnexoVentanas, ClosingWithChangesAsksMessage90HoweverTheWindowIsClosed) {
    const int32_t csdc = insertarDeclaracion(2002, 1);
    insertarEstablecimiento("A0000001");
    for (const char* como : {"cmdCerrarAnexo", "picCerrarAnexo", "closeBox"}) {
        QWidget* anexo = abrirAnexo(csdc);
        teclear("cnuBaseImp1", "5", /*confirmar=*/false);
        const auto cerrar = [&] {
            if (QLatin1String(como) == QLatin1String("closeBox"))
                anexo->close();
            else
                pulsar(como);
        };
        {
            Respuesta cancelar(false);
            cerrar();
            ASSERT_TRUE(QTest::qWaitFor([&] { return cancelar.answer.times() == 1; })) << como;
            EXPECT_EQ(cancelar.texto, kMensaje90);
            EXPECT_EQ(cancelar.titulo, "Guardar cambios") << como;
        }
        // A close that went on anyway would have the window deleted by now.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(ventana("frmKRDetDeclaracion"), anexo) << como;
        EXPECT_EQ(control<Valbox>("cnuBaseImp1")->centesimas(), 500) << como;
        EXPECT_TRUE(GeneralKR::objAnexos().Modificado) << como;
        {
            Respuesta aceptar(true);
            cerrar();
            esperar("frmKRDeclaracion");
        }
        EXPECT_EQ(ventana("frmKRDetDeclaracion"), nullptr) << como;
        EXPECT_EQ(lineas(csdc), "") << como;
        delete ventana("frmKRDeclaracion");
    }
}

// In the main window: Ctrl+F4 and the end of the program ask message 90 while the annex has changes.
TEST_F(AnexoVentanas, CtrlF4AndTheProgramsEndAskMessage90WhileTheAnnexHasChanges) {
    GeneralKR::objActOnline().ActOnline = 0;
    const int32_t csdc = insertarDeclaracion(2002, 1);
    insertarEstablecimiento("A0000001");
    auto* principal = new MDIKR;
    principal->show();
    QWidget* anexo = abrirAnexo(csdc);
    auto* hija = qobject_cast<QMdiSubWindow*>(anexo->parentWidget());
    ASSERT_NE(hija, nullptr);
    teclear("cnuBaseImp1", "5");
    {
        Respuesta cancelar(false);
        QTest::keyClick(hija, Qt::Key_F4, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return cancelar.answer.times() == 1; }));
        EXPECT_EQ(cancelar.texto, kMensaje90);
        EXPECT_EQ(cancelar.titulo, "Guardar cambios");
    }
    {
        Respuesta cancelar(false);
        principal->close();
        EXPECT_EQ(cancelar.answer.times(), 1);
        EXPECT_EQ(cancelar.titulo, "Guardar cambios");
    }
    EXPECT_TRUE(quits.empty());
    EXPECT_TRUE(principal->isVisible());
    EXPECT_EQ(ventana("frmKRDetDeclaracion"), anexo);
    {
        Respuesta aceptar(true);
        principal->close();
        EXPECT_EQ(aceptar.answer.times(), 1);
    }
    EXPECT_EQ(quits, std::vector<int>{0});
    EXPECT_EQ(ventana("frmKRDeclaracion"), nullptr);  // the program ends: no summary comes up
}

struct CasoCtrlF4 {
    const char* foco;
    bool comoEnX11;  // the window's own Close command has Ctrl+W alone
};
class CtrlF4 : public AnexoVentanas, public testing::WithParamInterface<CasoCtrlF4> {};

// Ctrl+F4 in any control of the annex window closes it as its Close command does, whatever keys
// the platform gives the window's own Close: with changes, message 90 first; No keeps it open.
TEST_P(CtrlF4, FromAnyControlClosesTheAnnexAfterMessage90) {
    const auto [foco, comoEnX11] = GetParam();
    GeneralKR::objActOnline().ActOnline = 0;
    const int32_t csdc = insertarDeclaracion(2002, 1);
    insertarEstablecimiento("A0000001");
    (new MDIKR)->show();
    QWidget* anexo = abrirAnexo(csdc);
    if (comoEnX11) registertest::cerrarComoEnX11(anexo);
    teclear("cnuBaseImp1", "5");
    {
        Respuesta cancelar(false);
        registertest::ctrlF4En(control(foco));
        ASSERT_TRUE(QTest::qWaitFor([&] { return cancelar.answer.times() == 1; })) << foco;
        EXPECT_EQ(cancelar.texto, kMensaje90) << foco;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(ventana("frmKRDetDeclaracion"), anexo) << foco;
    {
        Respuesta aceptar(true);
        registertest::ctrlF4En(control(foco));
        esperar("frmKRDeclaracion");
        EXPECT_EQ(aceptar.answer.times(), 1) << foco;
    }
    EXPECT_EQ(ventana("frmKRDetDeclaracion"), nullptr) << foco;
}

INSTANTIATE_TEST_SUITE_P(AnexoVentanas, CtrlF4,
                         testing::Values(CasoCtrlF4{"cnuBaseImp2", false}, CasoCtrlF4{"cnuBaseImp2", true},
                                         CasoCtrlF4{"lsvEstablecimientos", true},
                                         CasoCtrlF4{"cmdGuardarDeclaracion", true}));

// A value typed and not yet committed is saved by the picture button, which takes no focus.
TEST_F(AnexoVentanas, SaveByItsPictureTakesTheValueStillBeingTyped) {
    const int32_t csdc = insertarDeclaracion(2002, 1);
    insertarEstablecimiento("A0000001");
    abrirAnexo(csdc);
    teclear("cnuBaseImp1", "1000");
    teclear("cnuBaseImp2", "2000", /*confirmar=*/false);
    pulsar("picGuardarDeclaracion");
    EXPECT_EQ(lineas(csdc), "A0000001 1 0 100000 24040 2404 | A0000001 2 0 200000 24040 4808");
    EXPECT_FALSE(GeneralKR::objAnexos().Modificado);
}

// By keys alone: Tab from the last box of the tab order (the base of product 5; product 6 is off
// from 2003) reaches Guardar cambios when the value typed changes the box, and Enter there saves it.
// Passed through or typed with the value it holds, the box leaves Guardar cambios off and Tab goes
// on to Salir.
TEST_F(AnexoVentanas, TabFromABoxWhoseValueItChangesReachesSaveAndEnterSaves) {
    const int32_t csdc = insertarDeclaracion(2003, 1);
    const int32_t cses = insertarEstablecimiento("A0000001");
    insertarLinea(csdc, cses, 5, 0, 12500, 24040, 301);
    abrirAnexo(csdc, 2003, 1);
    auto* base5 = control<Valbox>("cnuBaseImp5");
    const struct {
        const char* tecleado;
        const char* foco;  // the control Tab reaches
    } pasos[] = {
        {"", "cmdCerrarAnexo"},  // passed through
        {"125", "cmdCerrarAnexo"},  // the value it holds
        {"250", "cmdGuardarDeclaracion"},
    };
    for (const auto& [tecleado, foco] : pasos) {
        registertest::tabularHasta(base5, /*atras=*/true);
        QTest::keyClicks(base5, QString::fromLatin1(tecleado));
        registertest::tecla(Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), nullptr) << tecleado;
        ASSERT_EQ(QApplication::focusWidget()->objectName().toStdString(), foco) << tecleado;
        EXPECT_EQ(control<QPushButton>("cmdGuardarDeclaracion")->isEnabled(), GeneralKR::objAnexos().Modificado)
            << tecleado;
    }
    EXPECT_EQ(lineas(csdc), "A0000001 5 0 12500 24040 301");
    registertest::tecla(Qt::Key_Return);
    EXPECT_EQ(lineas(csdc), "A0000001 5 0 25000 24040 601");  // 250.00 x 0.024040 = 6.01
    EXPECT_FALSE(control<QPushButton>("cmdGuardarDeclaracion")->isEnabled());
}

// The round trip to the establishment editor and back keeps the lines not yet saved, and the
// establishment edited is selected again.
TEST_F(AnexoVentanas, TheEstablishmentEditorReturnsToTheAnnexWithItsUnsavedLines) {
    const int32_t csdc = insertarDeclaracion(2002, 1);
    insertarEstablecimiento("A0000001");
    insertarEstablecimiento("B0000002");
    abrirAnexo(csdc);
    teclear("cnuBaseImp1", "10");
    elegir("A0000001");
    teclear("cnuExento4", "7,5");
    for (const char* orden : {"cmdDatos", "cmdNuevo"}) {
        pulsar(orden);
        QWidget* editor = esperar("frmKREstablecimiento");
        EXPECT_EQ(ventana("frmKRDetDeclaracion"), nullptr) << orden;
        EXPECT_EQ(GeneralKR::objEstablecimientos().Procedencia, establecimiento::DesdeAnexos);
        editor->findChild<QPushButton*>("cmdCancelar")->click();
        esperar("frmKRDetDeclaracion");
        EXPECT_EQ(GeneralKR::objAnexos().Procedencia, anexos::DesdeEstablecimiento);
        EXPECT_EQ(control<QTreeWidget>("lsvEstablecimientos")->currentItem()->text(1), "A0000001") << orden;
        EXPECT_EQ(control<Valbox>("cnuExento4")->centesimas(), 750) << orden;
        EXPECT_EQ(productos("B0000002"), "1") << orden;
        EXPECT_TRUE(control<QPushButton>("cmdGuardarDeclaracion")->isEnabled()) << orden;
    }
    EXPECT_EQ(lineas(csdc), "");
    pulsar("cmdGuardarDeclaracion");
    EXPECT_EQ(lineas(csdc), "A0000001 4 750 0 1000 0 | B0000002 1 0 1000 24040 24");
}

struct CasoBorrado {
    const char* que;
    bool conCambios;
    bool conLineas;
    const char* mensaje;  // empty: deleted
};

class Borrado : public AnexoVentanas, public testing::WithParamInterface<CasoBorrado> {};

TEST_P(Borrado, DeletesAnEstablishmentOnlyWithoutChangesAndWithoutLines) {
    const CasoBorrado c = GetParam();
    const int32_t csdc = insertarDeclaracion(2002, 1);
    const int32_t otra = insertarDeclaracion(2002, 2);
    insertarEstablecimiento("A0000001");
    const int32_t b = insertarEstablecimiento("B0000002");
    if (c.conLineas) insertarLinea(otra, b, 1, 0, 100, 24040, 2);
    abrirAnexo(csdc);
    if (c.conCambios) teclear("cnuBaseImp1", "1");
    Respuesta aviso(true);
    pulsar("cmdEliminar");
    EXPECT_EQ(aviso.texto, QString::fromUtf8(c.mensaje)) << c.que;
    EXPECT_EQ(control<QTreeWidget>("lsvEstablecimientos")->topLevelItemCount(), *c.mensaje ? 2 : 1) << c.que;
    EXPECT_EQ(consulta("SELECT COUNT(*) FROM T02_ESTABLECIMIENTOS WHERE T02_CSES = " + std::to_string(b)),
              *c.mensaje ? "1" : "0");
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Borrado,
    testing::Values(CasoBorrado{"changes", true, false, "Debe guardar los cambios antes de eliminar un establecimiento"},
                    CasoBorrado{"lines", false, true, "No se puede borrar un establecimiento con anexos"},
                    CasoBorrado{"free", false, false, ""}));

// A merge that fails gives message 89, an error of the data server goes to the error report; either
// way the table and the mark of changes stay, and Save tries again with the same lines.
TEST_F(AnexoVentanas, AFailedSaveKeepsTheChangesForAnotherTry) {
    const int32_t csdc = insertarDeclaracion(2002, 1);
    insertarEstablecimiento("A0000001");
    abrirAnexo(csdc);
    teclear("cnuBaseImp1", "125");
    sql("CREATE TRIGGER sinLineas BEFORE INSERT ON T04_ANEXOS BEGIN SELECT RAISE(ABORT, 'no'); END");
    {
        ModalAnswer aviso(ModalAnswer::messageBox(), [](QWidget* box) {
            EXPECT_EQ(shelltest::pressOk(box),
                      "Se han producido errores durante la grabación de los cambios en la declaración");
        });
        pulsar("cmdGuardarDeclaracion");
        EXPECT_EQ(aviso.times(), 1);
    }
    EXPECT_TRUE(GeneralKR::objAnexos().Modificado);
    sql("DROP TRIGGER sinLineas");
    sql("CREATE TRIGGER sinSumas BEFORE UPDATE ON T03_DECLARACIONES BEGIN SELECT RAISE(ABORT, 'no'); END");
    const shelltest::Reported informe = shelltest::reportOf([&] { pulsar("cmdGuardarDeclaracion"); });
    EXPECT_EQ(informe.formulario, "frmKRDetDeclaracion");
    EXPECT_EQ(informe.evento, "frmKRDetDeclaracion.cmdGuardarDeclaracion_Click");
    EXPECT_TRUE(GeneralKR::objAnexos().Modificado);
    EXPECT_TRUE(control<QPushButton>("cmdGuardarDeclaracion")->isEnabled());
    EXPECT_EQ(lineas(csdc), "");
    sql("DROP TRIGGER sinSumas");
    pulsar("cmdGuardarDeclaracion");
    EXPECT_EQ(lineas(csdc), "A0000001 1 0 12500 24040 301");
    EXPECT_EQ(declarada(csdc, "T03_TOTCUO"), "301");
}

// Another copy of the program deleted the declaration (as it does: its lines first), or the
// establishment of a line typed here, while the annex window was open: Save says what the other
// copy did (naming the establishment's code) and that nothing was saved, and stores no line; the
// changes stay for another try.
struct CasoPadreBorrado {
    const char* que;
    const char* borrar;  // %1: the declaration's key, %2: the establishment's
    const char* mensaje;
};

void PrintTo(const CasoPadreBorrado& c, std::ostream* out) { *out << c.que; }

class PadreBorrado : public AnexoVentanas, public testing::WithParamInterface<CasoPadreBorrado> {};

TEST_P(PadreBorrado, SavingUnderARowAnotherCopyDeletedSaysWhatItDidAndStoresNoLine) {
    const CasoPadreBorrado c = GetParam();
    const int32_t csdc = insertarDeclaracion(2002, 1);
    const int32_t cses = insertarEstablecimiento("A0000001");
    abrirAnexo(csdc);
    teclear("cnuBaseImp1", "125");
    sql(QString::fromLatin1(c.borrar)
            .replace(QLatin1String("%1"), QString::number(csdc))
            .replace(QLatin1String("%2"), QString::number(cses))
            .toStdString());
    {
        ModalAnswer aviso(ModalAnswer::messageBox(),
                          [&c](QWidget* box) { EXPECT_EQ(shelltest::pressOk(box), QString::fromUtf8(c.mensaje)); });
        pulsar("cmdGuardarDeclaracion");
        EXPECT_EQ(aviso.times(), 1) << c.que;
    }
    EXPECT_TRUE(GeneralKR::objAnexos().Modificado) << c.que;
    EXPECT_TRUE(control<QPushButton>("cmdGuardarDeclaracion")->isEnabled()) << c.que;
    EXPECT_EQ(consulta("SELECT COUNT(*) FROM T04_ANEXOS"), "0") << c.que;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, PadreBorrado,
    testing::Values(CasoPadreBorrado{"declaration",
                                     "DELETE FROM T04_ANEXOS WHERE T04_CSDC = %1;"
                                     "DELETE FROM T03_DECLARACIONES WHERE T03_CSDC = %1",
                                     "Otra copia del programa ha borrado esta declaración: no se ha guardado nada. "
                                     "Cierre esta ventana"},
                    CasoPadreBorrado{"establishment", "DELETE FROM T02_ESTABLECIMIENTOS WHERE T02_CSES = %2",
                                     "Otra copia del programa ha borrado el establecimiento A0000001 de estas líneas: "
                                     "no se ha guardado nada. Cierre esta ventana, o borre los importes de ese "
                                     "establecimiento y vuelva a guardar"}),
    [](const auto& info) { return std::string(info.param.que); });

const QString kOtraCopiaCambio = QStringLiteral(
    "Otra copia del programa ha cambiado las líneas de esta declaración desde que se abrió esta ventana: no se ha "
    "guardado nada. Cierre esta ventana y vuelva a abrir la declaración para ver lo que ha guardado la otra copia");

// Save with the other copy's work on screen: the message, once; nothing of this window stored; the
// value typed still in its box and the annex still marked changed.
#define EXPECT_SAVE_REFUSED(mensaje)                                                                         \
    do {                                                                                                    \
        ModalAnswer aviso(ModalAnswer::messageBox(),                                                         \
                          [](QWidget* box) { EXPECT_EQ(shelltest::pressOk(box), mensaje); });                \
        pulsar("cmdGuardarDeclaracion");                                                                     \
        EXPECT_EQ(aviso.times(), 1);                                                                         \
        EXPECT_TRUE(GeneralKR::objAnexos().Modificado);                                                      \
    } while (false)

// Another copy of the program (a connection of its own) deletes establishment A0000001 while the
// lines typed for it are only in this window, and the list is then read again: by Data on it,
// which says it no longer exists, or on the way back from the establishment editor. A stays
// listed with its lines (after Data, still the current row), Save is refused naming it with the
// way on, and the way on works: its amounts taken out, Save stores B's line.
struct CasoListaReleida {
    const char* que;
    const char* orden;  // the command that reads the list again
    const char* aviso;  // what it says; empty: nothing
    bool sigueElegido;  // A is still the current row afterwards
};

void PrintTo(const CasoListaReleida& c, std::ostream* out) { *out << c.que; }

class ListaReleida : public AnexoVentanas, public testing::WithParamInterface<CasoListaReleida> {};

TEST_P(ListaReleida, KeepsAnEstablishmentAnotherCopyDeletedWhileTheAnnexHoldsItsLines) {
    const CasoListaReleida c = GetParam();
    const int32_t csdc = insertarDeclaracion(2002, 1);
    const int32_t a = insertarEstablecimiento("A0000001");
    insertarEstablecimiento("B0000002");
    abrirAnexo(csdc);
    teclear("cnuBaseImp1", "10");  // B, the current row at opening
    elegir("A0000001");
    teclear("cnuBaseImp1", "125");
    sql("DELETE FROM T02_ESTABLECIMIENTOS WHERE T02_CSES = " + std::to_string(a));
    {
        Respuesta aviso(true);
        pulsar(c.orden);
        if (QWidget* editor = ventana("frmKREstablecimiento")) {
            editor->findChild<QPushButton*>("cmdCancelar")->click();
            esperar("frmKRDetDeclaracion");
        }
        EXPECT_EQ(aviso.texto, QString::fromUtf8(c.aviso));
    }
    auto* lista = control<QTreeWidget>("lsvEstablecimientos");
    ASSERT_EQ(lista->topLevelItemCount(), 2);
    EXPECT_EQ(lista->topLevelItem(0)->text(1), "A0000001");
    EXPECT_EQ(productos("A0000001"), "1");
    EXPECT_EQ(productos("B0000002"), "1");
    if (c.sigueElegido) {
        EXPECT_EQ(lista->currentItem()->text(1), "A0000001");
        EXPECT_EQ(control<Valbox>("cnuBaseImp1")->centesimas(), 12500);
    }
    elegir("A0000001");
    EXPECT_EQ(control<Valbox>("cnuBaseImp1")->centesimas(), 12500);

    EXPECT_SAVE_REFUSED(QStringLiteral("Otra copia del programa ha borrado el establecimiento A0000001 de estas "
                                       "líneas: no se ha guardado nada. Cierre esta ventana, o borre los importes "
                                       "de ese establecimiento y vuelva a guardar"));
    EXPECT_EQ(lineas(csdc), "");
    teclear("cnuBaseImp1", "");
    pulsar("cmdGuardarDeclaracion");
    EXPECT_FALSE(GeneralKR::objAnexos().Modificado);
    EXPECT_EQ(lineas(csdc), "B0000002 1 0 1000 24040 24");
}

INSTANTIATE_TEST_SUITE_P(
    Anexos, ListaReleida,
    testing::Values(CasoListaReleida{"Data", "cmdDatos", "El registro ya no existe: otra copia del programa lo ha borrado",
                                     true},
                    CasoListaReleida{"EditorsWayBack", "cmdNuevo", "", false}),
    [](const auto& info) { return std::string(info.param.que); });

// Two copies have the annex window of one declaration open. The other copy saves a new line of
// establishment B (product 1, 500.00); this window, loaded before, then saves a change to A's
// line: the other copy's line is not deleted and this change is not stored.
TEST_F(AnexoVentanas, ASaveDoesNotDeleteALineAnotherCopySavedSinceTheWindowOpened) {
    const int32_t csdc = insertarDeclaracion(2002, 1);
    const int32_t a = insertarEstablecimiento("A0000001");
    const int32_t b = insertarEstablecimiento("B0000002");
    insertarLinea(csdc, a, 2, 0, 20000, 24040, 481);
    abrirAnexo(csdc);
    insertarLinea(csdc, b, 1, 0, 50000, 24040, 1202);  // the other copy's save
    teclear("cnuBaseImp2", "300");
    EXPECT_SAVE_REFUSED(kOtraCopiaCambio);
    EXPECT_EQ(lineas(csdc), "A0000001 2 0 20000 24040 481 | B0000002 1 0 50000 24040 1202");
    EXPECT_EQ(control<Valbox>("cnuBaseImp2")->centesimas(), 30000);
}

// Another copy restored a backup made on another machine, where the declaration with this key is
// another company's with other lines: this window's save, loaded before the restore, is refused
// and the restored lines stay exactly as restored.
TEST_F(AnexoVentanas, ASaveAfterAnotherCopyRestoredABackupLeavesTheRestoredLines) {
    const int32_t csdc = insertarDeclaracion(2002, 1);
    const int32_t a = insertarEstablecimiento("A0000001");
    insertarLinea(csdc, a, 1, 0, 100000, 24040, 2404);
    testsupport::TempFolder otraMaquina;
    const std::string copia = otraMaquina.file("KIRUMod_bak.mdb");
    sql("VACUUM INTO '" + copia + "'");
    testsupport::runSql(copia, "UPDATE T04_ANEXOS SET T04_BASIMP = 700000, T04_CUOTA = 16828;"
                               "INSERT INTO T04_ANEXOS (T04_CSDC, T04_CSES, T04_CODPRO, T04_SUMEXE, T04_BASIMP,"
                               " T04_TIPIMP, T04_CUOTA) VALUES (" + std::to_string(csdc) + ", " + std::to_string(a) +
                                   ", 3, 0, 1700, 6010, 10)");
    const std::string restauradas = testsupport::storedLines(copia, csdc);

    abrirAnexo(csdc);
    testsupport::copyContent(copia, mdbmod);  // the other copy's restore
    teclear("cnuBaseImp1", "125");
    EXPECT_SAVE_REFUSED(kOtraCopiaCambio);
    EXPECT_EQ(lineas(csdc), restauradas);
    EXPECT_EQ(lineas(csdc), "A0000001 1 0 700000 24040 16828 | A0000001 3 0 1700 6010 10");
}

// Another copy restored a backup made on another machine, where the declaration with this key is
// another company's, without lines as this one: this window's line is not stored in it, under
// this company's establishment, and the restored declaration stays without lines.
TEST_F(AnexoVentanas, ALineSavedAfterAnotherCopyRestoredAnotherCompanysEmptyDeclarationIsRefused) {
    const int32_t csdc = insertarDeclaracion(2002, 1);
    insertarEstablecimiento("A0000001");
    testsupport::TempFolder otraMaquina;
    const std::string copia = otraMaquina.file("KIRUMod_bak.mdb");
    sql("VACUUM INTO '" + copia + "'");
    testsupport::runSql(copia, "INSERT INTO T01_DECLARANTES (T01_NIF, T01_NOMBRE) VALUES ('87654321X', 'OTRA EMPRESA');"
                               "UPDATE T03_DECLARACIONES SET T03_CSDE = (SELECT MAX(T01_CSDE) FROM T01_DECLARANTES)");

    abrirAnexo(csdc);
    testsupport::copyContent(copia, mdbmod);  // the other copy's restore
    teclear("cnuBaseImp1", "125");
    EXPECT_SAVE_REFUSED(kOtraCopiaCambio);
    EXPECT_EQ(lineas(csdc), "");
    EXPECT_EQ(declarada(csdc, "T03_BASIM1"), "0");
}

// The wait for another copy shortened to 50 ms, its sleeps taken over and recorded in the data
// server library the program loaded.
class AnexoVentanasOtraCopia : public AnexoVentanas {
protected:
    std::optional<testsupport::ShortWaitInLibrary> espera;

    void SetUp() override {
        AnexoVentanas::SetUp();
        espera.emplace("svrKIRU.cKRGeneral");
    }
    void TearDown() override {
        espera.reset();
        AnexoVentanas::TearDown();
    }
};

// Another copy keeps the file locked past the whole wait: Save says so and stores nothing; once
// the other copy is done, Save stores the change.
TEST_F(AnexoVentanasOtraCopia, ASaveThatMeetsAnotherCopyBusyPastTheWaitSaysToTryAgain) {
    const int32_t csdc = abrirConUnaBase();
    sqlite3* otraCopia = nullptr;
    ASSERT_EQ(sqlite3_open_v2(mdbmod.c_str(), &otraCopia, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(otraCopia, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_SAVE_REFUSED(QStringLiteral("Otra copia del programa está guardando datos: no se ha guardado nada. "
                                       "Inténtelo de nuevo dentro de un momento"));
    EXPECT_EQ(espera->waited(), std::chrono::milliseconds{50});
    sqlite3_exec(otraCopia, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(otraCopia);
    EXPECT_EQ(lineas(csdc), "");
    pulsar("cmdGuardarDeclaracion");
    EXPECT_FALSE(GeneralKR::objAnexos().Modificado);
    EXPECT_EQ(lineas(csdc), "A0000001 1 0 12500 24040 301");
}

// With no other copy in between, the window saves, and saves again, each change.
TEST_F(AnexoVentanas, TheWindowSavesAgainAfterItsOwnSave) {
    const int32_t csdc = abrirConUnaBase();
    pulsar("cmdGuardarDeclaracion");
    ASSERT_FALSE(GeneralKR::objAnexos().Modificado);
    teclear("cnuExento1", "10");
    teclear("cnuBaseImp2", "50");
    pulsar("cmdGuardarDeclaracion");
    EXPECT_FALSE(GeneralKR::objAnexos().Modificado);
    // 125.00 x 0.024040 = 3.005 -> 3.01; 50.00 x 0.024040 = 1.202 -> 1.20
    EXPECT_EQ(lineas(csdc), "A0000001 1 1000 12500 24040 301 | A0000001 2 0 5000 24040 120");
}

// Rates of the period changed after the declaration was made: the first change, an exempt value
// only, moves the annex onto the new rates, and Save stores them with the amounts they give.
TEST_F(AnexoVentanas, AnExemptOnlyEditAfterARateChangeSavesTheNewRateAndItsAmount) {
    const int32_t csdc = insertarDeclaracion(2003, 1);
    const int32_t cses = insertarEstablecimiento("A0000001");
    insertarLinea(csdc, cses, 1, 0, 100000, 24040, 2404);
    anadirPeriodoDeTasas(2003, 1, {30000, 24040, 6010, 1000, 24040, 6010});
    abrirAnexo(csdc, 2003, 1);
    EXPECT_EQ(control<QLabel>("lblCuota1")->text(), "24.04");
    teclear("cnuExento2", "5");
    EXPECT_EQ(control<QLabel>("lblTipo1")->text(), "0.030000");
    EXPECT_EQ(control<QLabel>("lblCuota1")->text(), "30.00");
    pulsar("cmdGuardarDeclaracion");
    EXPECT_EQ(lineas(csdc), "A0000001 1 0 100000 30000 3000 | A0000001 2 500 0 24040 0");
    EXPECT_EQ(declarada(csdc, "T03_TIPIM1"), "30000");
    EXPECT_EQ(declarada(csdc, "T03_CUOTA1"), "3000");
}

// Negative stored values, which the annex model keeps, open with the establishment and show
// through the boxes' mask.
TEST_F(AnexoVentanas, NegativeStoredValuesAreShownThroughTheMask) {
    const int32_t csdc = insertarDeclaracion(2002, 1);
    insertarLinea(csdc, insertarEstablecimiento("A0000001"), 1, -123456, -50000, 24040, -1202);
    ModalAnswer informe(ModalAnswer::named(QStringLiteral("frmKRGestErrores")),
                        [](QWidget* window) { shelltest::click(window, "cmdAceptar"); });
    abrirAnexo(csdc);
    EXPECT_EQ(informe.times(), 0);
    const struct Case {
        const char* casilla;
        int64_t centesimas;
        const char* mostrado;  // with ',' for the grouping and '.' for the decimal separator
    } cases[] = {{"cnuExento1", -123456, "-1,234.56"}, {"cnuBaseImp1", -50000, "-500.00"}};
    for (const Case& c : cases) {
        auto* box = control<Valbox>(c.casilla);
        // The box shows the user's regional separators.
        const QLocale& regional = box->locale();
        QString mostrado;
        for (const QChar ch : QString::fromLatin1(c.mostrado))
            mostrado += ch == ',' ? regional.groupSeparator()
                        : ch == '.' ? regional.decimalPoint()
                        : ch == '-' ? regional.negativeSign()
                                    : QString(ch);
        EXPECT_EQ(box->valor(), mostrado) << c.casilla;
        EXPECT_TRUE(box->valor().startsWith(box->locale().negativeSign())) << c.casilla;
        EXPECT_EQ(box->centesimas(), c.centesimas) << c.casilla;
    }
    EXPECT_FALSE(GeneralKR::objAnexos().Modificado);
}

// The products column of every establishment, whether the annex comes from the stored lines (by
// establishment and product) or from the table in memory as the establishment editor returns to
// it (lines in any order, a line added twice, a line without a product): the codes with lines,
// ascending, joined by ","; empty for an establishment without lines.
struct CasoColumna {
    const char* que;
    bool enMemoria;
};

void PrintTo(const CasoColumna& c, std::ostream* os) { *os << c.que; }

class ColumnaProductos : public AnexoVentanas, public testing::WithParamInterface<CasoColumna> {};

TEST_P(ColumnaProductos, ListsEachEstablishmentsProductsInAscendingOrder) {
    const CasoColumna c = GetParam();
    const int32_t csdc = insertarDeclaracion(2002, 1);
    const int32_t a = insertarEstablecimiento("A0000001");
    const int32_t b = insertarEstablecimiento("B0000002");
    const int32_t d = insertarEstablecimiento("D0000004");
    insertarEstablecimiento("C0000003");  // no lines
    // (establishment, product), in the order the table holds them in memory.
    const std::vector<std::pair<int32_t, int>> lineasEnDesorden = {
        {d, 6}, {a, 5}, {d, 1}, {b, 3}, {a, 1}, {d, 4}, {d, 2}, {a, 2}, {d, 5}, {d, 3}, {a, 5}, {b, 0}};
    if (c.enMemoria) {
        dispatch::VariantArray tabla(0, 7, 0, static_cast<int32_t>(lineasEnDesorden.size()));
        for (int32_t i = 1; i <= tabla.ubound(2); ++i) {
            const auto [cses, producto] = lineasEnDesorden[static_cast<size_t>(i - 1)];
            tabla.at(1, i) = csdc;
            tabla.at(2, i) = cses;
            tabla.at(3, i) = static_cast<int16_t>(producto);
            for (int columna = 4; columna <= 7; ++columna) tabla.at(columna, i) = 100.0;
        }
        decltest::AbrirDeclaracion(csdc, 2002, 1);
        GeneralKR::objAnexos().BufferAnexos = std::move(tabla);
        GeneralKR::objAnexos().Procedencia = anexos::DesdeEstablecimiento;
        MostrarDetalleDeclaracion();
        esperar("frmKRDetDeclaracion");
    } else {
        std::set<std::pair<int32_t, int>> guardadas;  // one stored line per establishment and product
        for (const auto& [cses, producto] : lineasEnDesorden)
            if (producto > 0 && guardadas.insert({cses, producto}).second)
                insertarLinea(csdc, cses, producto, 0, 100, 24040, 2);
        abrirAnexo(csdc);
    }
    const std::vector<std::pair<const char*, const char*>> esperado = {
        {"A0000001", "1,2,5"}, {"B0000002", "3"}, {"C0000003", ""}, {"D0000004", "1,2,3,4,5,6"}};
    for (const auto& [cim, codigos] : esperado) EXPECT_EQ(productos(cim), codigos) << c.que << " " << cim;
}

INSTANTIATE_TEST_SUITE_P(Anexos, ColumnaProductos,
                         testing::Values(CasoColumna{"stored", false}, CasoColumna{"in memory", true}));

TEST_F(AnexoVentanas, ADeclarantWithoutEstablishmentsHasTheBoxesAndTheEstablishmentCommandsOff) {
    const int32_t csdc = insertarDeclaracion(2002, 1);
    abrirAnexo(csdc);
    EXPECT_EQ(control<QTreeWidget>("lsvEstablecimientos")->topLevelItemCount(), 0);
    for (const char* nombre : {"cnuExento1", "cnuBaseImp1", "cnuBaseImp5"}) {
        EXPECT_FALSE(control<Valbox>(nombre)->isEnabled()) << nombre;
        EXPECT_TRUE(control<Valbox>(nombre)->locked()) << nombre;
    }
    EXPECT_FALSE(control<QPushButton>("cmdDatos")->isEnabled());
    EXPECT_FALSE(control<QPushButton>("cmdEliminar")->isEnabled());
    EXPECT_EQ(control<QToolButton>("picDatos")->property("imagen").toInt(), 17);
    EXPECT_TRUE(control<QPushButton>("cmdNuevo")->isEnabled());
    EXPECT_FALSE(control<QPushButton>("cmdGuardarDeclaracion")->isEnabled());
}

// Twelve establishments, more than the list shows at once, each with its own exempt supplies of
// product 1 (establishment n: n.00). Whatever keys move through the list, and after a Tab detour
// through an exempt box, the one highlighted row is the establishment whose values are shown, and
// a base typed next is stored for it: 77.00 x 0.024040 = 1.85108 -> 1.85.
TEST_F(AnexoVentanas, TheKeysOfTheListShowTheHighlightedEstablishmentAndATypedBaseIsStoredForIt) {
    const int32_t csdc = insertarDeclaracion(2002, 1);
    for (int n = 1; n <= 12; ++n) {
        const int32_t cses = insertarEstablecimiento(QStringLiteral("E%1").arg(n, 7, 10, QLatin1Char('0')).toStdString());
        insertarLinea(csdc, cses, 1, n * 100, 0, 24040, 0);
    }
    abrirAnexo(csdc);
    // Establishment n shows exempt supplies n.00.
    const auto muestra = [](const char* cim) {
        EXPECT_EQ(control<Valbox>("cnuExento1")->centesimas(), std::stoi(cim + 1) * 100) << cim;
    };
    registertest::recorrer(control<QTreeWidget>("lsvEstablecimientos"), 1,
                           {{Qt::Key_Up, "E0000011"},   {Qt::Key_Up, "E0000010"},  {Qt::Key_Tab, "E0000010"},
                            {Qt::Key_Down, "E0000011"}, {Qt::Key_Home, "E0000001"}, {Qt::Key_Down, "E0000002"},
                            {Qt::Key_End, "E0000012"},  {Qt::Key_Tab, "E0000012"}, {Qt::Key_Up, "E0000011"},
                            {Qt::Key_Home, "E0000001"}, {Qt::Key_Down, "E0000002"}, {Qt::Key_Tab, "E0000002"},
                            {Qt::Key_Down, "E0000003"}},
                           control<Valbox>("cnuExento1"), muestra);
    teclear("cnuBaseImp2", "77,00");
    pulsar("cmdGuardarDeclaracion");
    EXPECT_EQ(consulta("SELECT T02_CIM || ' ' || T04_CODPRO || ' ' || CAST(T04_BASIMP AS INTEGER) || ' ' ||"
                       " CAST(T04_CUOTA AS INTEGER) FROM T04_ANEXOS JOIN T02_ESTABLECIMIENTOS ON T02_CSES = T04_CSES"
                       " WHERE T04_BASIMP <> 0"),
              "E0000003 2 7700 185");
    EXPECT_EQ(consulta("SELECT COUNT(*) FROM T04_ANEXOS"), "13");
}

}  // namespace
