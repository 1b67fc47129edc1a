/*
 * Checks GeneralKR's form helpers. Texts are chosen by the global intIdioma (0 Spanish, 1000
 * Basque): plain texts, quarter names both ways, and the refusal and "no longer exists" messages.
 * The file also covers the BC and CB conversions between blanks and zero, Directorio, Val, and
 * SeleccionarTexto. PosicionaFormulario turns twips into pixels at 15 per pixel and centres a
 * window in the main window, raised by the toolbar's height. The Idioma fixture puts intIdioma
 * back to 0 after each test. Locale-sensitive checks repeat under each of
 * testsupport::kUserLocales.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include <algorithm>

#include "FormTestKit.h"
#include "dispatch/ComError.h"
#include "common/DataServer.h"
#include "common/FormHelpers.h"
#include "common/GeneralKR.h"
#include "support/CLibraryLocale.h"

namespace {

using dispatch::Variant;

class Idioma : public testing::Test {
protected:
    void TearDown() override { GeneralKR::intIdioma = 0; }
};

TEST_F(Idioma, IdiChoosesTheTextOfTheCurrentLanguage) {
    EXPECT_EQ(GeneralKR::IDI("Sí", "Bai"), "Sí");
    GeneralKR::intIdioma = 1000;
    EXPECT_EQ(GeneralKR::IDI("Sí", "Bai"), "Bai");
}

TEST_F(Idioma, QuarterTextsAndBackInBothLanguages) {
    const QStringList castellano{"1º Trimestre", "2º Trimestre", "3º Trimestre", "4º Trimestre"};
    const QStringList euskera{"1. hiruhilekoa", "2. hiruhilekoa", "3. hiruhilekoa",
                              "4. hiruhilekoa"};
    for (const auto& [idioma, textos] : {std::pair{0, castellano}, std::pair{1000, euskera}}) {
        GeneralKR::intIdioma = static_cast<int16_t>(idioma);
        for (int16_t trimestre = 1; trimestre <= 4; ++trimestre) {
            EXPECT_EQ(GeneralKR::DameStringPeriodo(trimestre), textos[trimestre - 1]);
            // ObtenerPeriodo turns the exact quarter text back into its number as text, "1" to
            // "4".
            EXPECT_EQ(GeneralKR::ObtenerPeriodo(textos[trimestre - 1]), QString::number(trimestre));
        }
        // Any number outside 1 to 4 gives an empty text.
        for (int16_t otro : {0, 5, -1}) EXPECT_EQ(GeneralKR::DameStringPeriodo(otro), "");
    }
}

TEST_F(Idioma, AQuarterTextOfTheOtherLanguageOrWithBlanksIsAnError) {
    // Matching is exact: a trailing blank, or the text of the other language, gives "Error".
    EXPECT_EQ(GeneralKR::ObtenerPeriodo("1. hiruhilekoa"), "Error");
    EXPECT_EQ(GeneralKR::ObtenerPeriodo("1º Trimestre "), "Error");
    GeneralKR::intIdioma = 1000;
    EXPECT_EQ(GeneralKR::ObtenerPeriodo("2º Trimestre"), "Error");
}

// A save or delete another copy of the program refused, or met holding the file past the wait, is
// told in the program's language as a refusal (no error of the program), with the way on when the
// window can never save again.
TEST_F(Idioma, ARefusalBecauseOfAnotherCopyIsToldInTheProgramsLanguage) {
    const struct Case {
        int16_t idioma;
        // Each function must throw Rechazo; a normal return is a failure of its own.
        void (*rechazo)();
        const char* texto;
    } cases[] = {
        {0, GeneralKR::RegistroBorrado,
         "Otra copia del programa ha borrado el registro: no se ha guardado nada. Cierre esta ventana"},
        {1000, GeneralKR::RegistroBorrado,
         "Programaren beste kopia batek erregistroa ezabatu du: ez da ezer gorde. Itxi leiho hau"},
        {0, GeneralKR::RegistroCambiado,
         "Otra copia del programa ha cambiado el registro desde que se abrió esta ventana: no se ha guardado nada. "
         "Cierre esta ventana y vuelva a abrir el registro para ver lo que ha guardado la otra copia"},
        {1000, GeneralKR::RegistroCambiado,
         "Programaren beste kopia batek erregistroa aldatu du leiho hau ireki zenetik: ez da ezer gorde. Itxi leiho "
         "hau eta ireki berriro erregistroa beste kopiak gordetakoa ikusteko"},
        {0, GeneralKR::OtraCopiaOcupada,
         "Otra copia del programa está guardando datos: no se ha guardado nada. Inténtelo de nuevo dentro de un "
         "momento"},
        {1000, GeneralKR::OtraCopiaOcupada,
         "Programaren beste kopia bat datuak gordetzen ari da: ez da ezer gorde. Saiatu berriro une batean"},
    };
    for (const Case& c : cases) {
        GeneralKR::intIdioma = c.idioma;
        try {
            c.rechazo();
            ADD_FAILURE() << "no refusal raised";
        } catch (const GeneralKR::Rechazo& e) {
            EXPECT_EQ(e.texto(), QString::fromUtf8(c.texto));
        }
    }
}

// A record another copy of the program deleted is told in the program's language.
TEST_F(Idioma, ARecordThatNoLongerExistsIsToldInTheProgramsLanguage) {
    using GeneralKR::YaNoExiste;
    const struct Case {
        int16_t idioma;
        YaNoExiste que;
        const char* texto;
    } cases[] = {
        {0, YaNoExiste::Registro, "El registro ya no existe: otra copia del programa lo ha borrado"},
        {0, YaNoExiste::Declaracion, "La declaración ya no existe: otra copia del programa la ha borrado"},
        {1000, YaNoExiste::Registro, "Erregistroa ez dago jada: programaren beste kopia batek ezabatu du"},
        {1000, YaNoExiste::Declaracion, "Aitorpena ez dago jada: programaren beste kopia batek ezabatu du"},
    };
    for (const Case& c : cases) {
        GeneralKR::intIdioma = c.idioma;
        EXPECT_EQ(GeneralKR::TextoYaNoExiste(c.que), QString::fromUtf8(c.texto));
    }
}

// Only an empty text or an empty Variant becomes 16-bit 0. A blank, "0" and null pass through
// unchanged.
TEST(BC, OnlyTheEmptyStringBecomesTheIntegerZero) {
    EXPECT_EQ(GeneralKR::BC(Variant("")), Variant(int16_t{0}));
    EXPECT_EQ(GeneralKR::BC(Variant()), Variant(int16_t{0}));
    for (const Variant& igual : {Variant(" "), Variant("0"), Variant("12"), Variant(int16_t{5}),
                                 Variant(0.0), Variant::null()})
        EXPECT_EQ(GeneralKR::BC(igual), igual) << igual.typeName();
}

// Whatever the user's locale: on a Spanish or Basque desk a Double's text has a decimal point too.
TEST(CB, ZeroInAnyFormShowsAsBlank) {
    // A CLibraryLocale is set up in each iteration, so every check runs under each user locale in
    // turn, where a decimal comma could otherwise change how numbers are read.
    for (const char* nombre : testsupport::kUserLocales) {
        const testsupport::CLibraryLocale locale(nombre);
        ASSERT_TRUE(locale.taken()) << nombre;
        // Every form of zero, whether a number, "0", padded " 0.00 " or "-0", becomes an empty
        // text. Nonzero values, "012" and null come back unchanged.
        for (const Variant& cero : {Variant(int16_t{0}), Variant(0.0), Variant(int32_t{0}),
                                    Variant("0"), Variant(" 0.00 "), Variant("-0")})
            EXPECT_EQ(GeneralKR::CB(cero), Variant("")) << cero.toString() << " " << nombre;
        for (const Variant& igual : {Variant(int16_t{7}), Variant("012"), Variant(-0.5), Variant(0.5),
                                     Variant(" 2.5 "), Variant::null()})
            EXPECT_EQ(GeneralKR::CB(igual), igual) << igual.typeName() << " " << nombre;
    }
}

TEST(CB, AValueThatIsNoNumberIsAnErrorWithTheContext) {
    // Unlike BC, CB treats "" and an empty Variant as errors: each raises 13 with "General.CB"
    // ahead of the message.
    for (const Variant& texto : {Variant("abc"), Variant(""), Variant()})
        EXPECT_EQ(formtest::errorOf([&] { GeneralKR::CB(texto); }),
                  "13:General.CB\r\nType mismatch");
}

TEST(Directorio, ThePathUpToItsLastSlash) {
    // The result keeps everything up to and including the last "/"; a path with no "/" gives an
    // empty text.
    EXPECT_EQ(GeneralKR::Directorio("/home/ana/export/declarantes.txt"), "/home/ana/export/");
    EXPECT_EQ(GeneralKR::Directorio("/declarantes.txt"), "/");
    EXPECT_EQ(GeneralKR::Directorio("carpeta/"), "carpeta/");
    EXPECT_EQ(GeneralKR::Directorio("declarantes.txt"), "");
    EXPECT_EQ(GeneralKR::Directorio(""), "");
}

TEST(Val, TheNumberAtTheStartOfTheText) {
    // Leading blanks are skipped and blanks between digits are dropped ("1 2" is 12). Reading
    // stops at the first other character. "." is the decimal mark whatever the locale ("2,5" is
    // 2), an exponent counts only with digits ("1e2" is 100, "7E" is 7), and a sign counts only at
    // the start.
    const std::vector<std::pair<QString, double>> casos{
        {"08", 8},  {" 20", 20},  {"8A", 8},     {"1 2", 12}, {"", 0},     {"ABC", 0},
        {"-3", -3}, {"2.5x", 2.5}, {"1e2", 100}, {"7E", 7},   {"+4", 4},   {"4-", 4},
        {"2,5", 2}};
    for (const char* nombre : testsupport::kUserLocales) {
        const testsupport::CLibraryLocale locale(nombre);
        ASSERT_TRUE(locale.taken()) << nombre;
        for (const auto& [texto, numero] : casos)
            EXPECT_EQ(GeneralKR::Val(texto), numero) << texto.toStdString() << " " << nombre;
    }
}

TEST(SeleccionarTexto, SelectsTheWholeTextAndKeepsItInTheNumericBoxesOldValue) {
    QWidget ventana;
    for (const char* nombre : {"txtNombre", "CNUExento1", "cnuBase2", "txtCNU"}) {
        auto* caja = new QLineEdit("1.234,5", &ventana);
        caja->setObjectName(nombre);
        GeneralKR::SeleccionarTexto(caja);
        EXPECT_EQ(caja->selectedText(), "1.234,5") << nombre;
        // Boxes whose name starts with "CNU", in any case, also keep the text in their OldValue
        // property.
        const bool numerica = QString(nombre).toUpper().startsWith("CNU");
        EXPECT_EQ(caja->property("OldValue").toString(), numerica ? "1.234,5" : "") << nombre;
    }
}

class PosicionaFormulario : public testing::Test {
protected:
    QMainWindow principal;
    QToolBar* barra = new QToolBar(&principal);
    void SetUp() override {
        principal.setObjectName("MDIKR");
        barra->setObjectName("tlbMdi");
        // The action gives the toolbar a height above zero, so the subtraction of its height in
        // the placement checks is actually tested.
        barra->addAction("Abrir");
        principal.addToolBar(barra);
        principal.setGeometry(100, 50, 800, 600);
        principal.show();
    }
};

TEST_F(PosicionaFormulario, SizesInTwipsAndCentresInTheMainWindowBelowItsToolbar) {
    QDialog dialogo;
    // 4500 by 3000 twips become 300 by 200 pixels. x is the frame's x plus half its width minus
    // 150; y is the frame's y plus half its height, minus the toolbar's height, minus 100.
    GeneralKR::PosicionaFormulario(&dialogo, 4500, 3000);
    EXPECT_EQ(dialogo.size(), QSize(300, 200));
    const QRect marco = principal.frameGeometry();
    EXPECT_EQ(dialogo.x(), marco.x() + marco.width() / 2 - 150);
    EXPECT_EQ(dialogo.y(), marco.y() + marco.height() / 2 - barra->height() - 100);
    EXPECT_GT(barra->height(), 0);
}

TEST_F(PosicionaFormulario, ZeroKeepsTheWindowsOwnWidthOrHeight) {
    QDialog dialogo;
    dialogo.resize(321, 123);
    // A width of 0 keeps the current 321; 1500 twips give a height of 100. The next call keeps the
    // height of 100 just set.
    GeneralKR::PosicionaFormulario(&dialogo, 0, 1500);
    EXPECT_EQ(dialogo.size(), QSize(321, 100));
    GeneralKR::PosicionaFormulario(&dialogo, 1500, 0);
    EXPECT_EQ(dialogo.size(), QSize(100, 100));
}

// A child window of the main window is placed as its subwindow, inside the MDI area; the form
// keeps its place in its subwindow.
TEST_F(PosicionaFormulario, AChildWindowIsSizedAndPlacedAsItsSubwindowInTheMdiArea) {
    auto* area = new QMdiArea;
    principal.setCentralWidget(area);
    auto* formulario = new QWidget;
    QMdiSubWindow* hija = area->addSubWindow(formulario);
    hija->setGeometry(5, 7, 400, 300);
    hija->show();
    const QPoint dentro = formulario->pos();

    // The subwindow is sized and placed instead of the form, in coordinates of the MDI area, so
    // the frame's own x and y are not added.
    GeneralKR::PosicionaFormulario(formulario, 4500, 3000);
    const QRect marco = principal.frameGeometry();
    EXPECT_EQ(hija->size(), QSize(300, 200));
    EXPECT_EQ(hija->pos(),
              QPoint(marco.width() / 2 - 150, marco.height() / 2 - barra->height() - 100));
    EXPECT_EQ(formulario->pos(), dentro);
    EXPECT_EQ(formulario->parentWidget(), hija);

    // Only the height changes to 100, so the centred y moves down by 50 while the width stays 300.
    GeneralKR::PosicionaFormulario(formulario, 0, 1500);
    EXPECT_EQ(hija->size(), QSize(300, 100));
    EXPECT_EQ(hija->pos(),
              QPoint(marco.width() / 2 - 150, marco.height() / 2 - barra->height() - 50));
}

// A subwindow larger than the area opens with its top-left corner in the area, never above or to
// the left of it where neither its title bar nor the scroll bars' start show it; a smaller one is
// still centred.
TEST_F(PosicionaFormulario, ASubwindowLargerThanTheAreaKeepsItsTopLeftCornerInTheArea) {
    struct Caso {
        int ancho, alto;  // twips
    };
    auto* area = new QMdiArea;
    principal.setCentralWidget(area);
    auto* formulario = new QWidget;
    QMdiSubWindow* hija = area->addSubWindow(formulario);
    hija->show();
    const QRect marco = principal.frameGeometry();
    // 15000 twips (1000 px) and 12000 twips (800 px) exceed the main window's 800 by 600. A
    // negative centred coordinate is clamped to 0, while smaller sizes stay centred.
    for (const Caso& c : {Caso{4500, 3000}, Caso{15000, 3000}, Caso{4500, 12000}, Caso{15000, 12000}}) {
        GeneralKR::PosicionaFormulario(formulario, c.ancho, c.alto);
        const QPoint centrada(marco.width() / 2 - hija->width() / 2,
                              marco.height() / 2 - barra->height() - hija->height() / 2);
        EXPECT_EQ(hija->pos(), QPoint(std::max(0, centrada.x()), std::max(0, centrada.y())))
            << c.ancho << "x" << c.alto;
        EXPECT_GE(hija->x(), 0) << c.ancho << "x" << c.alto;
        EXPECT_GE(hija->y(), 0) << c.ancho << "x" << c.alto;
    }
}

}  // namespace
