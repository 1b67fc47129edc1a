#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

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
    bool modificado = false;
};

// An editor window with its own PresentaBotones, which the binder calls by name.
class EditorFalso : public QWidget {
    Q_OBJECT
public:
    int presentaciones = 0;
    Q_INVOKABLE void PresentaBotones() { ++presentaciones; }
};

class Enlace : public testing::Test {
protected:
    RegistroFalso registro;
    EditorFalso frm;
    QLineEdit* txtNombre = caja("txtNombre", "Nombre");
    QLineEdit* txtNumero = caja("txtNumero", "NUMERO");
    QLineEdit* txtOtro = caja("txtOtro", "DESCONOCIDO");

    QLineEdit* caja(const char* nombre, const char* tag) {
        QLineEdit* box = FormKit::textBox(&frm, nombre);
        GeneralKR::FijarTag(*box, tag);
        return box;
    }
    void SetUp() override {
        GeneralKR::EnlazarCampo(Declarante, "nombre",
                                {[this] { return Variant(registro.nombre); },
                                 [this](const Variant& v) { registro.nombre = v.toString(); }});
        GeneralKR::EnlazarCampo(Declarante, "NUMERO",
                                {[this] { return Variant(registro.numero); },
                                 [this](const Variant& v) { registro.numero = v.toInteger(); },
                                 true});
        GeneralKR::EnlazarModificado(Declarante, [this](QWidget& ventana) {
            registro.modificado = true;
            GeneralKR::LlamarPorNombre(ventana, "PresentaBotones");
        });
    }
    void TearDown() override { GeneralKR::DesenlazarPantalla(Declarante); }
    void comprobar() { GeneralKR::ComprobarCambios(Declarante, frm); }
};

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
    EXPECT_EQ(registro.nombre, " PÉREZ ");  // the copy happens for every box
}

TEST_F(Enlace, ANewNumberMarksTheRecordModified) {
    txtNumero->setText("12");
    comprobar();
    EXPECT_EQ(registro.numero, 12);
    EXPECT_TRUE(registro.modificado);
    EXPECT_EQ(frm.presentaciones, 1);
}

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
    EXPECT_EQ(formtest::errorOf([this] { comprobar(); }), "13:Type mismatch");
}

TEST_F(Enlace, ActualizarCampoReturnsThePreviousValue) {
    EXPECT_EQ(GeneralKR::ActualizarCampo(Declarante, "numero", "7"), Variant(""));
    EXPECT_EQ(GeneralKR::ActualizarCampo(Declarante, "NUMERO", ""), Variant(int16_t{7}));
    EXPECT_EQ(registro.numero, 0);
    EXPECT_EQ(GeneralKR::ActualizarCampo(Declarante, "NOMBRE", "ANA"), Variant(""));
    EXPECT_EQ(GeneralKR::ActualizarCampo(Declarante, "NOMBRE", "EVA"), Variant("ANA"));
    EXPECT_TRUE(GeneralKR::ActualizarCampo(Declarante, "DESCONOCIDO", "X").isEmpty());
}

TEST_F(Enlace, AScreenWithoutARecordTouchesNothing) {
    txtNombre->setText("ana");
    GeneralKR::ComprobarCambios(GeneralKR::Pantalla::Anexos, frm);
    EXPECT_EQ(registro.nombre, "");
    EXPECT_FALSE(registro.modificado);
}

TEST(LlamarPorNombre, AWindowWithoutTheProcedureIsAnError) {
    QWidget ventana;
    EXPECT_EQ(formtest::errorOf([&] { GeneralKR::LlamarPorNombre(ventana, "PresentaBotones"); }),
              "438:Object doesn't support this property or method");
}

}  // namespace

#include "FormBinderTest.moc"
