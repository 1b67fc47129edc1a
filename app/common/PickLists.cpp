/*
 * Fills the reference pick lists from the data server's query buffers, looks up names by code,
 * drops a list down at its picture button and switches a window's municipality boxes by province.
 * Each list query goes through CargarResultado into a (column, row) buffer, and MostrarDatosLista
 * turns that buffer into keyed items. Names come from members of cKRDatosGeneral, asked with the
 * current language. Several public functions run their body inside ConContexto under a "General."
 * context name.
 */
#include "PickLists.h"

#include <QLineEdit>
#include <QTreeWidget>

#include "Conversions.h"
#include "DataServer.h"
#include "FormBinder.h"
#include "FormHelpers.h"
#include "common/FormKit.h"
#include "GeneralKR.h"
#include "ListViews.h"

namespace GeneralKR {

namespace {

// The pick-list queries.
const QString kSiglasCastellano =
    QStringLiteral("Select T03_CODIGO, T03_CAS From T03_SIGLASVIA ORDER BY T03_CAS");
const QString kSiglasEuskera =
    QStringLiteral("Select T03_CODIGO, T03_EUS From T03_SIGLASVIA ORDER BY T03_EUS");
const QString kMunicipios =
    QStringLiteral("Select T04_CODMUN, T04_NOMMUN From T04_MUNICIPIOS Order By T04_NOMMUN");
const QString kProvinciasCastellano =
    QStringLiteral("Select T02_PROID, T02_PROCAS From T02_Provincias Order By T02_PROCAS");
const QString kProvinciasEuskera =
    QStringLiteral("Select T02_PROID, T02_PROEUS From T02_Provincias Order By T02_PROEUS");

// The classic IsNumeric: numbers, Empty and text that reads as a number.
bool esNumerico(const dispatch::Variant& valor) {
    double number = 0.0;
    // Empty counts as numeric, so an empty code is still keyed with the "c" prefix.
    if (valor.isEmpty() || valor.isNumeric()) return true;
    // Only string variants are parsed as numbers; any other non-numeric type counts as
    // non-numeric.
    return valor.type() == dispatch::VarType::String && dispatch::parseNumber(valor.toString(), number);
}

void llenarLista(QTreeWidget* lst, const QString& sSQL) {
    if (!lst) return;
    dispatch::Variant buffer;
    CargarResultado(sSQL, buffer);
    MostrarDatosLista(lst, buffer);
}

QString nombreDeReferencia(const char* miembro, dispatch::Variant codigo) {
    // Each name lookup passes the current language intIdioma (0 Spanish, 1000 Basque) along with
    // the code.
    auto servidor = Servidor("cKRDatosGeneral", Archivo::Referencia);
    return toQString(servidor->call(miembro, codigo, intIdioma));
}

// The screen whose record a window edits, by the window's name; -1 for any other window.
int16_t pantallaDeVentana(const QWidget& frm) {
    // Matched by objectName, so only windows with exactly these two names get their record's field
    // updated.
    if (frm.objectName() == u"frmKRDeclarante") return Pantalla::Declarante;
    if (frm.objectName() == u"frmKREstablecimiento") return Pantalla::Establecimiento;
    return -1;
}

void habilitarCaja(QWidget* caja, bool habilitada) {
    caja->setEnabled(habilitada);
    FormKit::setBackground(caja, habilitada ? FormKit::enabledBackground()
                                            : FormKit::disabledBackground());
}

}  // namespace

void InicializarListas(QTreeWidget* lstSiglas, QTreeWidget* lstProvincias,
                       QTreeWidget* lstMunicipios) {
    ConContexto("General.InicializarListas", [&] {
        llenarLista(lstSiglas, IDI(kSiglasCastellano, kSiglasEuskera));
        llenarLista(lstMunicipios, kMunicipios);
        llenarLista(lstProvincias, IDI(kProvinciasCastellano, kProvinciasEuskera));
    });
}

void CargarResultado(const QString& sSQL, dispatch::Variant& vResult) {
    ConContexto("General.CargarResultado", [&] {
        auto servidor = Servidor("cKRDatosGeneral", Archivo::Referencia);
        servidor->call("CargarResultado", toVariant(sSQL), vResult);
    });
}

void MostrarDatosLista(QTreeWidget* lst, const dispatch::Variant& vDatos) {
    ConContexto("General.MostrarDatosLista", [&] {
        const dispatch::VariantArray& filas = vDatos.array();
        // Rows run over the second dimension: at(0, fila) is the code and at(1, fila) the name,
        // for every row from the lower to the upper bound.
        for (int32_t fila = filas.lbound(2); fila <= filas.ubound(2); ++fila) {
            const dispatch::Variant& codigo = filas.at(0, fila);
            // Example: code 8 gives key "c8", while a street-type code that does not read as a
            // number keeps its text unchanged.
            const QString clave = (esNumerico(codigo) ? QStringLiteral("c") : QString()) +
                                  toQString(codigo);
            ListViews::Add(lst, clave, toQString(filas.at(1, fila)));
        }
    });
}

QString ObtenerNombreProvincia(int16_t intCod) {
    return nombreDeReferencia("ObtenerNombreProvincia", intCod);
}

const QString& NombresProvincia::operator()(int16_t intCod) {
    // On a miss the server is asked once and the name inserted. The returned reference points into
    // the hash, so a later insert for a new code can invalidate it.
    auto nombre = nombres_.find(intCod);
    if (nombre == nombres_.end()) nombre = nombres_.insert(intCod, ObtenerNombreProvincia(intCod));
    return *nombre;
}

QString ObtenerNombreMunicipio(int16_t intCod) {
    return nombreDeReferencia("ObtenerNombreMunicipio", intCod);
}

QString ObtenerNombreCalle(const QString& strCodVia) {
    return nombreDeReferencia("ObtenerNombreCalle", toVariant(strCodVia));
}

void ActivarLista(QTreeWidget* lst, int32_t Left, int32_t Top) {
    ConContexto("General.ActivarLista", [&] {
        lst->move(lst->x(), Top);
        lst->move(Left, lst->y());
        lst->raise();
        lst->show();
    });
}

bool MostrarListaDesplegable(QTreeWidget* lsv, QWidget* pic, QLineEdit* txt) {
    const QPoint posicion = FormKit::positionIn(pic, lsv->parentWidget());
    ActivarLista(lsv, posicion.x(), posicion.y());
    QTreeWidgetItem* elegido = nullptr;
    if (!txt->text().isEmpty()) {
        // The typed text is read as a number and written back, so "08" becomes "8". That matches
        // key "c8" once its first character is dropped by mid(1).
        const QString codigo = QString::fromStdString(dispatch::formatDouble(Val(txt->text())));
        for (int i = 0; i < lsv->topLevelItemCount() && !elegido; ++i)
            if (ListViews::Key(lsv->topLevelItem(i)).mid(1) == codigo) elegido = lsv->topLevelItem(i);
    }
    // When no item matches, or the box is empty, the first item is selected.
    ListViews::Select(lsv, elegido ? elegido : ListViews::Item(lsv, 1), true);
    lsv->setFocus();
    return true;
}

QString ExisteValorLista(const QTreeWidget* lst, const QString& sKey) {
    return ConContexto("General.ExisteValorLista", [&] {
        // The comparison is exact and case-sensitive, so a numeric code must be passed with its
        // "c" prefix.
        for (int i = 0; i < lst->topLevelItemCount(); ++i)
            if (ListViews::Key(lst->topLevelItem(i)) == sKey) return lst->topLevelItem(i)->text(0);
        return QString();
    });
}

void HabilitarMunicipio(QWidget& frm) {
    auto* provincia = Control<QLineEdit>(frm, "txtProvin");
    auto* nombre = Control<QLineEdit>(frm, "txtNombreMunicipio");
    auto* codigo = Control<QLineEdit>(frm, "txtMuni");
    auto* boton = Control<QWidget>(frm, "picMuni");
    // Only the home province enables code entry with its button; any other province enables free
    // name entry instead.
    const bool propia = Val(provincia->text()) == ProvinciaPropia;
    habilitarCaja(nombre, !propia);
    habilitarCaja(codigo, propia);
    boton->setEnabled(propia);
    if (!propia) {
        codigo->clear();
        // pantallaDeVentana gives -1 for every other window, so such a window only has its code
        // box cleared.
        if (const int16_t pantalla = pantallaDeVentana(frm); pantalla >= 0)
            ActualizarCampo(pantalla, QStringLiteral("CODMUN"), QString());
    } else if (codigo->text().isEmpty()) {
        // In the home province, with no code chosen yet, the disabled name box is emptied.
        nombre->clear();
    }
}

}  // namespace GeneralKR
