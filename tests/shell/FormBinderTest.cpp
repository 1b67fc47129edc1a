/*
 * Checks the binder that copies a window's text boxes into a record. EnlazarCampo registers a
 * getter and setter under a field name per screen, and EnlazarModificado registers what runs when
 * a box changes a field. ComprobarCambios walks the window's boxes, matches each box's tag to a
 * binding and writes the uppercased text through it. ActualizarCampo sets a single field and
 * returns its previous value. EnlacesGuardados saves a screen's bindings and puts them back when
 * it is destroyed, which lets these tests rebind the real Declarante screen. LlamarPorNombre calls
 * a window's invokable method by name.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <functional>
#include <string>
#include <utility>

#include "FormTestKit.h"
#include "common/FormBinder.h"
#include "common/FormKit.h"

namespace {

using dispatch::Variant;
using GeneralKR::Pantalla::Declarante;

// A record in the shape of the editors' records: a text field and a 16-bit numeric field.
struct RegistroFalso {
    std::string nombre;
    int16_t numero = 0;
    // Set only by the modified callback below, so it shows whether the binder saw a change.
    bool modificado = false;
};

// An editor window with its own PresentaBotones, which the binder calls by name.
class EditorFalso : public QWidget {
    Q_OBJECT
public:
    int presentaciones = 0;
    // Q_INVOKABLE puts this method in the meta-object, which is what allows it to be called by
    // name. The count shows how many times that happened.
    Q_INVOKABLE void PresentaBotones() { ++presentaciones; }
};

class Enlace : public testing::Test {
protected:
    // The screen's bindings (the program's own, when its record was made) come back after the test.
    GeneralKR::EnlacesGuardados enlacesDelPrograma{Declarante};
    RegistroFalso registro;
    EditorFalso frm;
    // The boxes are made while members initialise, which needs frm to exist already, so frm must
    // stay declared above them.
    QLineEdit* txtNombre = caja("txtNombre", "Nombre");
    QLineEdit* txtNumero = caja("txtNumero", "NUMERO");
    QLineEdit* txtOtro = caja("txtOtro", "DESCONOCIDO");

    QLineEdit* caja(const char* nombre, const char* tag) {
        QLineEdit* box = FormKit::textBox(&frm, nombre);
        GeneralKR::FijarTag(*box, tag);
        return box;
    }
    void SetUp() override {
        // Clears whatever was bound before, so only the two test fields exist on the screen.
        GeneralKR::DesenlazarPantalla(Declarante);
        GeneralKR::EnlazarCampo(Declarante, "nombre",
                                {[this] { return Variant(registro.nombre); },
                                 [this](const Variant& v) { registro.nombre = v.toString(); }});
        // The trailing true marks NUMERO as numeric: an empty box stores 0, and a stored 0 counts
        // as equal to an empty box.
        GeneralKR::EnlazarCampo(Declarante, "NUMERO",
                                {[this] { return Variant(registro.numero); },
                                 [this](const Variant& v) { registro.numero = v.toInteger(); },
                                 true});
        GeneralKR::EnlazarModificado(Declarante, [this](QWidget& ventana) {
            registro.modificado = true;
            GeneralKR::LlamarPorNombre(ventana, "PresentaBotones");
        });
    }
    void comprobar() { GeneralKR::ComprobarCambios(Declarante, frm); }
};

// Accented letters are uppercased too. The stored 9 differs from the empty box, so 0 is written
// and the record is marked modified.
TEST_F(Enlace, BoxesAreCopiedUpperCasedAndAnEmptyNumberIsStoredAsZero) {
    registro.numero = 9;
    txtNombre->setText("pérez ñoño");
    comprobar();
    EXPECT_EQ(registro.nombre, "PÉREZ ÑOÑO");
    EXPECT_EQ(registro.numero, 0);
    EXPECT_TRUE(registro.modificado);
    EXPECT_GE(frm.presentaciones, 1);
}

TEST_F(Enlace, AStoredZeroEqualsAnEmptyBoxAndBlanksOrCaseChangeNothing) {
    registro.nombre = "PÉREZ";
    txtNombre->setText(" pérez ");
    comprobar();
    EXPECT_FALSE(registro.modificado);
    EXPECT_EQ(frm.presentaciones, 0);
    // No change is detected because blanks and case are ignored in the comparison, yet the
    // uppercased text with its blanks is still written.
    EXPECT_EQ(registro.nombre, " PÉREZ ");  // the copy happens for every box
}

TEST_F(Enlace, ANewNumberMarksTheRecordModified) {
    txtNumero->setText("12");
    comprobar();
    EXPECT_EQ(registro.numero, 12);
    EXPECT_TRUE(registro.modificado);
    EXPECT_EQ(frm.presentaciones, 1);
}

// Each of these is skipped: a combo box even though its Tag is known, "TxtNombre2" because of its
// capital T, and txtOtro because no field is bound to its tag.
TEST_F(Enlace, OnlyTextBoxesNamedTxtWithAKnownTagAreCopied) {
    auto* cboNombre = FormKit::named<QComboBox>(&frm, "cboNombre");
    cboNombre->setProperty("Tag", "NOMBRE");
    QLineEdit* mayusculas = caja("TxtNombre2", "NOMBRE");
    mayusculas->setText("OTRO");
    txtOtro->setText("algo");
    comprobar();
    EXPECT_EQ(registro.nombre, "");
    EXPECT_FALSE(registro.modificado);
}

TEST_F(Enlace, ATextTheNumericFieldCannotTakeReachesTheCaller) {
    txtNumero->setText("1A");
    // A text that can't go into the numeric field reaches the caller as error 13.
    EXPECT_EQ(formtest::errorOf([this] { comprobar(); }), "13:Type mismatch");
}

TEST_F(Enlace, ActualizarCampoReturnsThePreviousValue) {
    // Field names match in any case. A stored 0 comes back as an empty text, while 7 comes back as
    // a 16-bit number, and an empty text stores 0.
    EXPECT_EQ(GeneralKR::ActualizarCampo(Declarante, "numero", "7"), Variant(""));
    EXPECT_EQ(GeneralKR::ActualizarCampo(Declarante, "NUMERO", ""), Variant(int16_t{7}));
    EXPECT_EQ(registro.numero, 0);
    EXPECT_EQ(GeneralKR::ActualizarCampo(Declarante, "NOMBRE", "ANA"), Variant(""));
    EXPECT_EQ(GeneralKR::ActualizarCampo(Declarante, "NOMBRE", "EVA"), Variant("ANA"));
    // An unbound field returns an empty Variant and changes nothing.
    EXPECT_TRUE(GeneralKR::ActualizarCampo(Declarante, "DESCONOCIDO", "X").isEmpty());
}

TEST_F(Enlace, AScreenWithoutARecordTouchesNothing) {
    txtNombre->setText("ana");
    // Anexos has no bindings here, so the boxes of frm are not read at all.
    GeneralKR::ComprobarCambios(GeneralKR::Pantalla::Anexos, frm);
    EXPECT_EQ(registro.nombre, "");
    EXPECT_FALSE(registro.modificado);
}

// Bindings kept by EnlacesGuardados are back when it goes: a field rebound in between, a field
// bound anew, a screen forgotten; a screen that had none has none again.
TEST(EnlacesGuardados, PutsBackTheScreensBindingsOfBefore) {
    constexpr int16_t kPantalla = 77;  // a screen of this test's own
    QWidget ventana;
    QLineEdit* txtNombre = FormKit::textBox(&ventana, "txtNombre");
    GeneralKR::FijarTag(*txtNombre, "NOMBRE");
    QLineEdit* txtOtro = FormKit::textBox(&ventana, "txtOtro");
    GeneralKR::FijarTag(*txtOtro, "OTRO");
    std::string antes, durante, otro;
    // Each binding refers to one of the strings above, so the value written shows which binding
    // was active.
    const auto campo = [](std::string& destino) {
        return GeneralKR::CampoEnlazado{[&destino] { return Variant(destino); },
                                        [&destino](const Variant& v) { destino = v.toString(); }};
    };
    const std::pair<const char*, std::function<void()>> cambios[] = {
        {"rebound", [&] { GeneralKR::EnlazarCampo(kPantalla, "NOMBRE", campo(durante)); }},
        {"bound anew", [&] { GeneralKR::EnlazarCampo(kPantalla, "OTRO", campo(otro)); }},
        {"forgotten", [&] { GeneralKR::DesenlazarPantalla(kPantalla); }},
    };
    for (const auto& [cambio, hacer] : cambios) {
        // Each round starts from the single binding to antes, saved by the guard in the inner
        // scope.
        antes = durante = otro = "";
        GeneralKR::EnlazarCampo(kPantalla, "NOMBRE", campo(antes));
        {
            const GeneralKR::EnlacesGuardados guardados(kPantalla);
            hacer();
        }
        txtNombre->setText("ana");
        txtOtro->setText("eva");
        GeneralKR::ComprobarCambios(kPantalla, ventana);
        EXPECT_EQ(antes, "ANA") << cambio;
        EXPECT_EQ(durante, "") << cambio;
        EXPECT_EQ(otro, "") << cambio;
        // The screen is cleared so the next round starts from nothing.
        GeneralKR::DesenlazarPantalla(kPantalla);
    }
    {
        const GeneralKR::EnlacesGuardados guardados(kPantalla);
        GeneralKR::EnlazarCampo(kPantalla, "NOMBRE", campo(durante));
    }
    EXPECT_TRUE(GeneralKR::ActualizarCampo(kPantalla, "NOMBRE", "X").isEmpty());
    EXPECT_EQ(durante, "");
}

TEST(LlamarPorNombre, AWindowWithoutTheProcedureIsAnError) {
    QWidget ventana;
    // A window without the method raises error 438 rather than being skipped.
    EXPECT_EQ(formtest::errorOf([&] { GeneralKR::LlamarPorNombre(ventana, "PresentaBotones"); }),
              "438:Object doesn't support this property or method");
}

}  // namespace

#include "FormBinderTest.moc"
