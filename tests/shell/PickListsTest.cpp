/*
 * Tests the GeneralKR pick-list helpers against a test reference data file. They cover filling the
 * province, municipality and street-type lists, looking up names by code and language, sorting
 * names, dropping a list down at its button, and switching the municipality boxes by province
 * code. GeneralKR keeps the data path and the language as static settings, so Referencia sets the
 * path before each test and resets both after it. The Desplegable and Municipio fixtures build
 * small windows of named widgets through FormKit, and the helpers find their controls there by
 * name. Failures are checked as the "number:description" text that formtest::errorOf returns.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>

#include "FormTestKit.h"
#include "common/FormBinder.h"
#include "common/FormKit.h"
#include "common/GeneralKR.h"
#include "common/ListViews.h"
#include "common/PickLists.h"
#include "dispatch/CreateObject.h"
#include "common/DataServer.h"
#include "support/Fixtures.h"
#include "support/RegionalSettings.h"

namespace {

using dispatch::Variant;
using dispatch::VariantArray;

class Referencia : public testing::Test {
protected:
    testsupport::DataFolder datos;
    QWidget ventana;
    QTreeWidget* lstSiglas = FormKit::listView(&ventana, "lstSiglas", 1);
    QTreeWidget* lstProvincias = FormKit::listView(&ventana, "lstProvincias", 1);
    QTreeWidget* lstMunicipios = FormKit::listView(&ventana, "lstMunicipios", 1);
    // Lookups and list filling read the file at strMdbLec, so each test points it at its own copy
    // of the reference data.
    void SetUp() override { GeneralKR::strMdbLec = QString::fromStdString(datos.mdblec); }
    // Without this reset, a test that switches to language 1000 or changes the path would leak
    // that setting into every later test.
    void TearDown() override {
        GeneralKR::intIdioma = 0;
        GeneralKR::strMdbLec.clear();
    }
};

// Province and municipality keys are "c" plus the unpadded numeric code, and street-type keys are
// the code itself.
TEST_F(Referencia, ListsCarryNumericCodesAsCKeysAndStreetCodesUnchanged) {
    GeneralKR::InicializarListas(lstSiglas, lstProvincias, lstMunicipios);
    EXPECT_EQ(GeneralKR::ExisteValorLista(lstProvincias, "c8"), "Barcelona");
    EXPECT_EQ(GeneralKR::ExisteValorLista(lstMunicipios, "c20"), "Itxasberri");
    EXPECT_EQ(GeneralKR::ExisteValorLista(lstSiglas, "AL"), "Alameda");
    // Lookup is exact: a bare number, zero padding, an upper-case "C" and a trailing space all
    // fail to match, and ExisteValorLista then returns an empty string.
    for (const char* inexacta : {"8", "c08", "C8", "c8 "})
        EXPECT_EQ(GeneralKR::ExisteValorLista(lstProvincias, inexacta), "") << inexacta;
}

TEST_F(Referencia, BasqueNamesForProvincesAndStreetTypes) {
    GeneralKR::intIdioma = 1000;
    // A null list is skipped, so the municipality list stays empty.
    GeneralKR::InicializarListas(lstSiglas, lstProvincias, nullptr);
    EXPECT_EQ(GeneralKR::ExisteValorLista(lstProvincias, "c8"), "Bartzelona");
    EXPECT_EQ(GeneralKR::ExisteValorLista(lstSiglas, "AL"), "Zumardia");
    EXPECT_EQ(lstMunicipios->topLevelItemCount(), 0);
}

// InicializarListas appends to the list and never clears it, so a second call doubles the item
// count.
TEST_F(Referencia, ItemsAreAddedToWhatTheListHolds) {
    GeneralKR::InicializarListas(nullptr, lstProvincias, nullptr);
    const int una = lstProvincias->topLevelItemCount();
    GeneralKR::InicializarListas(nullptr, lstProvincias, nullptr);
    EXPECT_GT(una, 0);
    EXPECT_EQ(lstProvincias->topLevelItemCount(), 2 * una);
}

// Names come back upper-cased. An unknown code gives an empty string, and a language change takes
// effect on the next lookup with no new list filling.
TEST_F(Referencia, NamesComeBackUpperCasedInTheCurrentLanguage) {
    EXPECT_EQ(GeneralKR::ObtenerNombreProvincia(1), "ÁLAVA");
    EXPECT_EQ(GeneralKR::ObtenerNombreMunicipio(8), "HARIZKOETA");
    EXPECT_EQ(GeneralKR::ObtenerNombreCalle("AU"), "AUTOVÍA");
    EXPECT_EQ(GeneralKR::ObtenerNombreProvincia(99), "");
    GeneralKR::intIdioma = 1000;
    EXPECT_EQ(GeneralKR::ObtenerNombreProvincia(1), "ARABA");
    EXPECT_EQ(GeneralKR::ObtenerNombreCalle("AL"), "ZUMARDIA");
}

TEST_F(Referencia, ProvinceNamesOfAListAreLookedUpOncePerCode) {
    const std::vector<int16_t> filas{20, 1, 20, 99, 1, 20, 99};
    std::vector<QString> esperados;
    // The expected names are computed before the counting creator is installed, so these lookups
    // are not counted.
    for (int16_t codigo : filas) esperados.push_back(GeneralKR::ObtenerNombreProvincia(codigo));
    int busquedas = 0;
    // Every creation of a data-server object goes through this hook, so the counter measures the
    // real lookups.
    GeneralKR::setCreadorServidor([&](const std::string& progId) {
        ++busquedas;
        return dispatch::CreateObject(progId);
    });
    GeneralKR::NombresProvincia nombres;
    std::vector<QString> vistos;
    for (int16_t codigo : filas) vistos.push_back(nombres(codigo));
    // An empty creator puts back the default creation for later tests.
    GeneralKR::setCreadorServidor({});
    EXPECT_EQ(vistos, esperados);
    // Trace: the codes 20, 1, 20, 99, 1, 20, 99 hold three distinct values. Only their first
    // appearances reach the server, and the unknown 99 is remembered too.
    EXPECT_EQ(busquedas, 3);  // 20, 1 and the unknown 99
}

TEST_F(Referencia, AFailingQueryCarriesBothContexts) {
    GeneralKR::strMdbLec = QString::fromStdString(datos.folder.file("missing.mdb"));
    const std::string error =
        formtest::errorOf([&] { GeneralKR::InicializarListas(nullptr, lstProvincias, nullptr); });
    // Only the text after the first ':' is kept, which drops the error number. The description
    // must start with the outer procedure name and then the inner one, each followed by CRLF.
    const std::string descripcion = error.substr(error.find(':') + 1);
    EXPECT_EQ(descripcion.rfind("General.InicializarListas\r\nGeneral.CargarResultado\r\n", 0), 0u)
        << error;
}

// Names have one order: a list sorted by its names shows them as the pick lists bring them from
// the reference file, accented names, "Ñ" and letter case included, under any locale.
TEST_F(Referencia, ListsSortNamesAsThePickListsBringThem) {
    const QStringList nombres{"Zubia", "\u00f1u", "\u00c1ngel", "N\u00fa\u00f1ez", "alvarez", "\u00d1u",
                              "Oca", "\u00c1lvarez", "Nunez", "angel", "Alvaro", "Ana"};
    const QStringList orden{"alvarez", "\u00c1lvarez", "Alvaro", "Ana", "angel", "\u00c1ngel",
                            "Nunez", "N\u00fa\u00f1ez", "\u00d1u", "\u00f1u", "Oca", "Zubia"};
    QStringList filas;
    // Each name becomes a row such as "(1, 'Zubia')", numbered from 1.
    for (int i = 0; i < nombres.size(); ++i) filas << QStringLiteral("(%1, '%2')").arg(i + 1).arg(nombres[i]);
    // The municipality table is replaced by these rows, in this unsorted order.
    testsupport::runSql(datos.mdblec, ("DELETE FROM T04_MUNICIPIOS; INSERT INTO T04_MUNICIPIOS VALUES " +
                                       filas.join(QStringLiteral(", ")))
                                          .toStdString());
    const auto textos = [](const QTreeWidget& lista, int columna) {
        QStringList vistos;
        for (int i = 0; i < lista.topLevelItemCount(); ++i) vistos << lista.topLevelItem(i)->text(columna);
        return vistos;
    };
    QTreeWidget* lista = FormKit::listView(&ventana, "lsvNombres", 2);
    // Each locale is applied only while `regional` lives. The assertion stops the test if that
    // locale cannot be set on the machine.
    for (const char* locale : {"C.UTF-8", "es_ES.UTF-8", "eu_ES.UTF-8"}) {
        const testsupport::RegionalSettings regional(locale);
        ASSERT_TRUE(regional.taken()) << locale;
        // The list is cleared first because InicializarListas appends to it.
        lstMunicipios->clear();
        GeneralKR::InicializarListas(nullptr, nullptr, lstMunicipios);
        lista->clear();
        // Items are added with an empty key and text, and the name goes into column 1, which is
        // the column then sorted.
        for (const QString& nombre : nombres) ListViews::Add(lista, QString(), QString())->setText(1, nombre);
        GeneralKR::OrdenarLista(lista, 1, nullptr, nullptr);
        EXPECT_EQ(textos(*lstMunicipios, 0), orden) << locale;
        EXPECT_EQ(textos(*lista, 1), orden) << locale;
    }
}

TEST(MostrarDatosLista, OneItemPerRowWithTheKeyByTheCodesKind) {
    // The array is indexed from 0 to 1 by 0 to 3: index 0 of the first dimension holds the key and
    // index 1 the text of each of the four rows.
    VariantArray filas(0, 1, 0, 3);
    const std::vector<std::pair<Variant, Variant>> contenido{
        {int16_t{8}, "Barcelona"}, {"AL", "Alameda"}, {"01", "Uno"}, {Variant(), Variant()}};
    for (int32_t i = 0; i < 4; ++i) {
        filas.at(0, i) = contenido[i].first;
        filas.at(1, i) = contenido[i].second;
    }
    QTreeWidget lista;
    GeneralKR::MostrarDatosLista(&lista, Variant(filas));
    // An int16 8 becomes "c8" and "AL" stays as it is. The string "01" also gets the prefix and
    // keeps its zero, while an empty Variant gives key "c" and empty text.
    const QStringList claves{"c8", "AL", "c01", "c"}, textos{"Barcelona", "Alameda", "Uno", ""};
    ASSERT_EQ(lista.topLevelItemCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ListViews::Key(lista.topLevelItem(i)), claves[i]);
        EXPECT_EQ(lista.topLevelItem(i)->text(0), textos[i]);
    }
}

TEST(MostrarDatosLista, ABufferThatIsNoArrayIsAnErrorWithTheContext) {
    QTreeWidget lista;
    // A null Variant is no array, so the call fails with error 13, and the procedure name comes
    // before the message.
    EXPECT_EQ(formtest::errorOf([&] { GeneralKR::MostrarDatosLista(&lista, Variant::null()); }),
              "13:General.MostrarDatosLista\r\nType mismatch");
}

// An editor-like window: code box, picture button and its drop-down list.
class Desplegable : public testing::Test {
protected:
    QWidget ventana;
    QLineEdit* txtProvin = FormKit::textBox(&ventana, "txtProvin");
    QToolButton* picProvin = FormKit::pictureButton(&ventana, "picProvin");
    QTreeWidget* lsvProvin = FormKit::listView(&ventana, "lsvProvin", 1);
    void SetUp() override {
        // The drop-down must land at this position.
        picProvin->setGeometry(210, 45, 20, 20);
        lsvProvin->hide();
        for (const char* codigo : {"1", "8", "20"})
            ListViews::Add(lsvProvin, QString("c") + codigo, QString("Provincia ") + codigo);
        // The window is shown so that visibility and focus can be checked.
        ventana.resize(400, 300);
        ventana.show();
    }
};

TEST_F(Desplegable, TheListDropsAtTheButtonWithTheTypedCodeSelected) {
    const std::vector<std::pair<QString, QString>> casos{
        {"08", "c8"}, {"8", "c8"}, {" 20", "c20"}, {"8A", "c8"}, {"", "c1"}, {"99", "c1"}};
    for (const auto& [texto, clave] : casos) {
        // The list is hidden again each round, so that isVisible proves this call showed it.
        lsvProvin->hide();
        txtProvin->setText(texto);
        EXPECT_TRUE(GeneralKR::MostrarListaDesplegable(lsvProvin, picProvin, txtProvin));
        EXPECT_TRUE(lsvProvin->isVisible());
        EXPECT_EQ(lsvProvin->pos(), QPoint(210, 45));
        EXPECT_EQ(ListViews::Key(lsvProvin->currentItem()), clave) << texto.toStdString();
        EXPECT_EQ(ventana.focusWidget(), lsvProvin);
    }
}

// With no items there is no first item to fall back on, so the call fails.
TEST_F(Desplegable, AnEmptyListCannotDropDown) {
    lsvProvin->clear();
    EXPECT_EQ(formtest::errorOf([&] {
                  GeneralKR::MostrarListaDesplegable(lsvProvin, picProvin, txtProvin);
              }),
              "35600:Index out of bounds");
}

TEST(ActivarLista, PutsTheListAtThePositionAndShowsIt) {
    QWidget ventana;
    QTreeWidget* lista = FormKit::listView(&ventana, "lstSiglas", 1);
    lista->hide();
    // A child reports isVisible only when its window is shown.
    ventana.show();
    GeneralKR::ActivarLista(lista, 33, 44);
    EXPECT_EQ(lista->pos(), QPoint(33, 44));
    EXPECT_TRUE(lista->isVisible());
}

// The municipality boxes of an editor, switched by the province code.
class Municipio : public testing::Test {
protected:
    QWidget ventana;
    QLineEdit* txtProvin = FormKit::textBox(&ventana, "txtProvin");
    QLineEdit* txtMuni = FormKit::textBox(&ventana, "txtMuni");
    QLineEdit* txtNombreMunicipio = FormKit::textBox(&ventana, "txtNombreMunicipio");
    QToolButton* picMuni = FormKit::pictureButton(&ventana, "picMuni");
    int16_t cmuni = 5;
    // The program's bindings of the declarant editor come back after the test.
    GeneralKR::EnlacesGuardados enlacesDelPrograma{GeneralKR::Pantalla::Declarante};
    void SetUp() override {
        // This object name is the window name the helper checks for the declarant editor.
        ventana.setObjectName("frmKRDeclarante");
        // CODMUN is bound to `cmuni`, so the test can see the values the helper writes to the
        // record.
        GeneralKR::EnlazarCampo(GeneralKR::Pantalla::Declarante, "CODMUN",
                                {[this] { return Variant(cmuni); },
                                 [this](const Variant& v) { cmuni = v.toInteger(); }, true});
        txtMuni->setText("05");
        txtNombreMunicipio->setText("LARRAUNDI");
    }
    // The helper marks a box as editable or locked by its Base colour: white or 0xFFFFC0.
    QColor fondo(const QLineEdit* caja) const { return caja->palette().color(QPalette::Base); }
};

TEST_F(Municipio, OtherProvincesTakeATypedName) {
    // The province codes "08", empty and "2" all switch to a typed name. The code box is locked
    // and cleared, the button is disabled and CODMUN is set to 0, while the typed name is kept.
    for (const char* provincia : {"08", "", "2"}) {
        txtProvin->setText(provincia);
        txtMuni->setText("05");
        cmuni = 5;
        GeneralKR::HabilitarMunicipio(ventana);
        EXPECT_TRUE(txtNombreMunicipio->isEnabled());
        EXPECT_EQ(fondo(txtNombreMunicipio), QColor(255, 255, 255));
        EXPECT_FALSE(txtMuni->isEnabled());
        EXPECT_EQ(fondo(txtMuni), QColor(0xFF, 0xFF, 0xC0));
        EXPECT_EQ(txtMuni->text(), "");
        EXPECT_FALSE(picMuni->isEnabled());
        EXPECT_EQ(cmuni, 0) << provincia;
        EXPECT_EQ(txtNombreMunicipio->text(), "LARRAUNDI");
    }
}

// Province "20" reverses the boxes and leaves CODMUN and the name alone while a code is typed.
// Emptying the code box then clears the name.
TEST_F(Municipio, TheHomeProvinceChoosesByCode) {
    txtProvin->setText("20");
    GeneralKR::HabilitarMunicipio(ventana);
    EXPECT_FALSE(txtNombreMunicipio->isEnabled());
    EXPECT_EQ(fondo(txtNombreMunicipio), QColor(0xFF, 0xFF, 0xC0));
    EXPECT_TRUE(txtMuni->isEnabled());
    EXPECT_EQ(fondo(txtMuni), QColor(255, 255, 255));
    EXPECT_TRUE(picMuni->isEnabled());
    EXPECT_EQ(txtNombreMunicipio->text(), "LARRAUNDI");
    EXPECT_EQ(cmuni, 5);

    txtMuni->clear();
    GeneralKR::HabilitarMunicipio(ventana);
    EXPECT_EQ(txtNombreMunicipio->text(), "");
}

// With another window name, only the boxes are cleared and the bound CODMUN keeps 5.
TEST_F(Municipio, AWindowThatEditsNoRecordClearsOnlyItsBoxes) {
    ventana.setObjectName("frmKRAnexos");
    txtProvin->setText("08");
    GeneralKR::HabilitarMunicipio(ventana);
    EXPECT_EQ(txtMuni->text(), "");
    EXPECT_EQ(cmuni, 5);
}

TEST_F(Municipio, AWindowWithoutTheBoxesIsAnError) {
    QWidget otra;
    // A bare widget lacks the named boxes, so the helper raises error 438.
    EXPECT_EQ(formtest::errorOf([&] { GeneralKR::HabilitarMunicipio(otra); }),
              "438:Object doesn't support this property or method");
}

}  // namespace
