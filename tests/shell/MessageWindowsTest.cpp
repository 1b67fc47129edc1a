/*
 * Exercises the message box shown by GeneralKR::Mensaje and the error list window
 * frmKRListaErrores. For the message box, responder installs a ModalAnswer that copies what the
 * next dialog shows into a Caja and then clicks a button or presses Esc. The test then compares
 * the returned answer and the recorded texts. For the error list, errores builds the two-row table
 * that vErrores takes, and lineas fills a list window from it and returns its lines.
 * LineasDelError is also tested alone for its splitting of long descriptions.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "FormTestKit.h"
#include "ShellTestKit.h"
#include "common/GeneralKR.h"
#include "common/frmKRListaErrores.h"
#include "common/frmKRMsgBox.h"

namespace {

using dispatch::Variant;
using dispatch::VariantArray;

// Tests change the language and the last answer, which are globals, so TearDown puts both back to
// 0 for the tests that follow.
class Idioma : public testing::Test {
protected:
    void TearDown() override {
        GeneralKR::intIdioma = 0;
        GeneralKR::intRespuesta = 0;
    }
};

// What the message box showed when the test answered it.
struct Caja {
    // Texts of the title label, message, and accept and cancel buttons.
    QString titulo, mensaje, aceptar, cancelar;
    // Whether Cancel showed, whether the window had no frame, and whether the image label had a
    // picture.
    bool cancelarVisible = false, sinMarco = false, conImagen = false;
};

// Answers the next message box with the button `boton` (or Esc when null) and records it.
std::unique_ptr<shelltest::ModalAnswer> responder(Caja& caja, const char* boton) {
    // The first lambda accepts any widget, so whichever modal shows next is answered. caja is
    // captured by reference and must outlive the returned answer.
    return std::make_unique<shelltest::ModalAnswer>([](QWidget*) { return true; }, [&caja, boton](QWidget* ventana) {
        caja.titulo = ventana->findChild<QLabel*>("lblTitulo")->text();
        caja.mensaje = ventana->findChild<QPlainTextEdit*>("txtMensaje")->toPlainText();
        auto* cancelar = ventana->findChild<QPushButton*>("cmdCancelar");
        caja.aceptar = ventana->findChild<QPushButton*>("cmdAceptar")->text();
        caja.cancelar = cancelar->text();
        caja.cancelarVisible = cancelar->isVisible();
        caja.sinMarco = ventana->windowFlags().testFlag(Qt::FramelessWindowHint);
        caja.conImagen = !ventana->findChild<QLabel*>("imgMsgBox")->pixmap().isNull();
        if (boton)
            formtest::clickButton(ventana, boton);
        else
            QTest::keyClick(ventana, Qt::Key_Escape);
    });
}

TEST_F(Idioma, TheAnswerIsOneForAcceptAndTwoForCancelInBothLanguages) {
    struct Caso {
        int16_t idioma;
        const char* boton;
        int16_t respuesta;
        QString aceptar, cancelar;
    };
    for (const Caso& caso : {Caso{0, "cmdAceptar", 1, "&Aceptar", "&Cancelar"},
                             Caso{0, "cmdCancelar", 2, "&Aceptar", "&Cancelar"},
                             Caso{1000, "cmdAceptar", 1, "&Ados", "&Utzi"},
                             Caso{1000, "cmdCancelar", 2, "&Ados", "&Utzi"}}) {
        GeneralKR::intIdioma = caso.idioma;
        GeneralKR::intRespuesta = 0;
        Caja caja;
        const auto respondida = responder(caja, caso.boton);
        // The answer is 1 for accept and 2 for cancel, and the same value is left in intRespuesta.
        EXPECT_EQ(GeneralKR::Mensaje("¿Borrar?\r\nNo se podrá deshacer", "Borrar declarante", false),
                  caso.respuesta);
        EXPECT_EQ(GeneralKR::intRespuesta, caso.respuesta);
        EXPECT_EQ(caja.titulo, "Borrar declarante");
        // The CR LF of the message shows as a single line break.
        EXPECT_EQ(caja.mensaje, "¿Borrar?\nNo se podrá deshacer");
        EXPECT_EQ(caja.aceptar, caso.aceptar);
        EXPECT_EQ(caja.cancelar, caso.cancelar);
        EXPECT_TRUE(caja.cancelarVisible);
        EXPECT_TRUE(caja.sinMarco);
        EXPECT_TRUE(caja.conImagen);
    }
}

TEST_F(Idioma, WithAcceptOnlyTheCancelButtonIsHidden) {
    Caja caja;
    const auto respuesta = responder(caja, "cmdAceptar");
    EXPECT_EQ(GeneralKR::Mensaje("Hecho", "Aviso", true), 1);
    EXPECT_FALSE(caja.cancelarVisible);
    EXPECT_TRUE(caja.conImagen);
}

// Esc gives 2 when Cancel is offered and 1 when accept is the only button.
TEST_F(Idioma, EscAnswersAsCancelOrAsTheOnlyButton) {
    Caja caja;
    {
        // The inner scope ends this answer before the second one is made, so each box gets its
        // own.
        const auto respuesta = responder(caja, nullptr);
        EXPECT_EQ(GeneralKR::Mensaje("¿Seguro?", "Pregunta", false), 2);
    }
    const auto respuesta = responder(caja, nullptr);
    EXPECT_EQ(GeneralKR::Mensaje("Hecho", "Aviso", true), 1);
}

TEST_F(Idioma, TheTitleDropsAccessKeyMarksAndOuterBlanks) {
    struct Caso {
        QString dado, mostrado;
    };
    // Outer blanks are trimmed and a single "&" is dropped, including a trailing one. "&&" shows
    // as one "&", and an empty title stays empty.
    for (const Caso& caso : {Caso{"   &Guardar cambios", "Guardar cambios"}, Caso{"Gorde aldaketak", "Gorde aldaketak"},
                             Caso{"      &Datos Estable. ", "Datos Estable."}, Caso{"Altas && bajas", "Altas & bajas"},
                             Caso{"Fin&", "Fin"}, Caso{"", ""}}) {
        Caja caja;
        const auto respuesta = responder(caja, "cmdAceptar");
        EXPECT_EQ(GeneralKR::Mensaje("¿Seguro?", caso.dado, false), 1);
        EXPECT_EQ(caja.titulo, caso.mostrado) << caso.dado.toStdString();
    }
}

// vErrores as the validations build it: (row, error), row 0 the order key, row 1 the code.
Variant errores(const std::vector<std::pair<int, int>>& claveYCodigo) {
    // Bounds are rows 0 to 1 and columns 0 to n-1, one column per error. For example, {3, 5} puts
    // key 3 and code 5 in column 0. Values are stored as int16_t.
    VariantArray tabla(0, 1, 0, static_cast<int32_t>(claveYCodigo.size()) - 1);
    for (size_t j = 0; j < claveYCodigo.size(); ++j) {
        tabla.at(0, static_cast<int32_t>(j)) = int16_t(claveYCodigo[j].first);
        tabla.at(1, static_cast<int32_t>(j)) = int16_t(claveYCodigo[j].second);
    }
    return Variant(tabla);
}

// Builds the window without showing it and returns the first column of each list row, in the
// current intIdioma.
QStringList lineas(const std::vector<std::pair<int, int>>& claveYCodigo) {
    frmKRListaErrores lista;
    lista.vErrores = errores(claveYCodigo);
    lista.RellenarListaDeErrores();
    auto* lsv = lista.findChild<QTreeWidget*>("lsvErrores");
    QStringList textos;
    for (int i = 0; i < lsv->topLevelItemCount(); ++i) textos << lsv->topLevelItem(i)->text(0);
    return textos;
}

TEST_F(Idioma, ErrorsAreListedByKeyAndWithinAKeyInArrayOrder) {
    // Key 1 comes first with its codes 1 and 8 in array order, then key 3. Numbering counts shown
    // errors, not keys.
    EXPECT_EQ(lineas({{3, 5}, {1, 1}, {1, 8}}),
              QStringList({"1- Falta el nombre del declarante", "2- Falta el nombre del municipio",
                           "3- Falta el nombre de la provincia"}));
}

TEST_F(Idioma, NegativeKeysAreLeftOutAndUnknownCodesShowAnEmptyNumberedLine) {
    // Key -1 is left out. Code 19 has no text and shows as "1-". Codes 10 and 2 show the same text
    // here.
    EXPECT_EQ(lineas({{0, 19}, {-1, 1}, {2, 2}, {0, 10}}),
              QStringList({"1-", "2- No se ha especificado el domicilio del declarante",
                           "3- No se ha especificado el domicilio del declarante"}));
}

TEST_F(Idioma, LongMessagesContinueOnUnnumberedLines) {
    EXPECT_EQ(lineas({{0, 13}}),
              QStringList({"1- Ya existe una declaración con el mismo ejercicio,",
                           "periodo y número de permiso para el declarante seleccionado"}));
    GeneralKR::intIdioma = 1000;
    // The Basque text of code 18 runs over and continues on an unnumbered line before error 2.
    EXPECT_EQ(lineas({{0, 18}, {0, 1}}),
              QStringList({"1- Telefono zenbakiak ezin du izan 6 digitu baino gehiago",
                           "adierazitako", "2- Aitortzailearen izena falta da"}));
}

// A description is split at the first blank at or after character 50 and again at the first blank
// at or after 100. The blank is dropped, and only the first part gets the number.
TEST(LineasDelError, SplitAtTheFirstBlanksFromCharacters50And100) {
    const QString ciento_veinte =
        "Esta descripción de prueba tiene ciento veinte caracteres con blancos repartidos para "
        "partirla en tres líneas completas.";
    ASSERT_EQ(ciento_veinte.size(), 120);
    EXPECT_EQ(frmKRListaErrores::LineasDelError(4, ciento_veinte),
              QStringList({"4- Esta descripción de prueba tiene ciento veinte caracteres",
                           "con blancos repartidos para partirla en tres", "líneas completas."}));
    EXPECT_EQ(frmKRListaErrores::LineasDelError(1, "Cuarenta caracteres justos para una línea"),
              QStringList({"1- Cuarenta caracteres justos para una línea"}));
    // the blanks counted from 1: at 49 (too early), 54; then exactly at 50 and 100
    const QString antesDel50 = QString(48, 'a') + " bbbb cc";
    // The blank at 49 is too early, so the split falls at 54, after "bbbb".
    EXPECT_EQ(frmKRListaErrores::LineasDelError(1, antesDel50),
              QStringList({"1- " + QString(48, 'a') + " bbbb", "cc"}));
    const QString en50y100 = QString(49, 'x') + ' ' + QString(49, 'y') + " z";
    // The blanks sit exactly at 50 and 100, giving three parts.
    EXPECT_EQ(frmKRListaErrores::LineasDelError(2, en50y100),
              QStringList({"2- " + QString(49, 'x'), QString(49, 'y'), "z"}));
    const QString sinBlancos =
        "Una descripción con una palabra larguísima: "
        "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghij final del texto";
    // The prefix ends at 44 and the 62 letters fill 45 to 106. The blank at 107 is the first both
    // from 50 and from 100, so the middle part is empty.
    EXPECT_EQ(frmKRListaErrores::LineasDelError(12, sinBlancos),
              QStringList({"12- Una descripción con una palabra larguísima: "
                           "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghij",
                           "", "final del texto"}));  // the same blank ends both parts
}

TEST_F(Idioma, TheWindowFillsItsListWhenShownAndClosesWithAceptar) {
    frmKRListaErrores lista;
    // Code 4 is the only error, under key 0.
    lista.vErrores = errores({{0, 4}});
    QStringList vistas;
    QString caption, etiqueta, fuente;
    shelltest::ModalAnswer respuesta([](QWidget*) { return true; }, [&](QWidget* ventana) {
        auto* lsv = ventana->findChild<QTreeWidget*>("lsvErrores");
        vistas << lsv->topLevelItem(0)->text(0);
        caption = ventana->windowTitle();
        etiqueta = ventana->findChild<QLabel*>("lblLista")->text();
        fuente = lsv->font().family();
        formtest::clickButton(ventana, "cmdAceptar");
    });
    // The list is filled when the window is shown, so the answer reads it while the modal is open.
    lista.exec();
    EXPECT_EQ(vistas, QStringList({"1- Debe seleccionarse el tipo de vía pública"}));
    EXPECT_EQ(caption, "Errores en la introducción de datos");
    EXPECT_EQ(etiqueta, "Lista de errores cometidos");
    EXPECT_EQ(fuente, "Courier New");
    // Unlike the message box buttons, this button's text carries no access-key mark.
    EXPECT_EQ(lista.findChild<QPushButton*>("cmdAceptar")->text(), "Aceptar");
}

TEST(frmKRListaErrores, ABadErrorTableReachesTheCallerBeforeTheWindowShows) {
    frmKRListaErrores lista;
    // A null value is not the expected table.
    lista.vErrores = Variant::null();
    bool mostrada = false;
    shelltest::ModalAnswer respuesta([](QWidget*) { return true; }, [&](QWidget* ventana) {
        mostrada = true;
        ventana->close();
    });
    // exec reports error 13 through errorOf before the window is shown.
    EXPECT_EQ(formtest::errorOf([&] { lista.exec(); }), "13:Type mismatch");
    // Lets any pending show happen before checking that the window never appeared.
    QCoreApplication::processEvents();
    EXPECT_FALSE(mostrada);
}

}  // namespace
