// The reference pick lists (street types, provinces, municipalities) and their name lookups.
//
// A pick list is a list view whose items carry the code in their Key and the name in their Text;
// a numeric code is kept as "c" followed by the code ("c8"), any other code (street types)
// unchanged. Code boxes look their code up in the list; the list drops down at its picture
// button.
#pragma once

#include <QHash>
#include <QString>
#include <cstdint>

#include "dispatch/Variant.h"

class QLineEdit;
class QTreeWidget;
class QWidget;

namespace GeneralKR {

// The home province, the only one whose municipalities are chosen by code.
inline constexpr int16_t ProvinciaPropia = 20;

// Fills each list given (null lists are skipped), in this order: street types, municipalities,
// provinces, with the names of the current language; items are added to what the lists hold.
void InicializarListas(QTreeWidget* lstSiglas, QTreeWidget* lstProvincias,
                       QTreeWidget* lstMunicipios);
// Runs a pick-list query on the reference file: `vResult` becomes the two-column buffer
// (column, row) with rows from 0.
void CargarResultado(const QString& sSQL, dispatch::Variant& vResult);
// Adds one item per row of a pick-list buffer: Key "c" + code for a numeric code, else the code;
// Text the name.
void MostrarDatosLista(QTreeWidget* lst, const dispatch::Variant& vDatos);

// Names from the reference file in the current language, upper-cased; "" for an unknown code.
QString ObtenerNombreProvincia(int16_t intCod);
QString ObtenerNombreMunicipio(int16_t intCod);
QString ObtenerNombreCalle(const QString& strCodVia);

// The province names of a list of many rows: each code is looked up with ObtenerNombreProvincia
// the first time a row shows it, and its name kept for the rows that follow (a register of
// thousands of declarants names a few dozen provinces).
class NombresProvincia {
public:
    const QString& operator()(int16_t intCod);

private:
    QHash<int16_t, QString> nombres_;
};

// Puts the list at (Left, Top) of its parent and shows it above its neighbours.
void ActivarLista(QTreeWidget* lst, int32_t Left, int32_t Top);
// Drops the list down at the picture button `pic` and selects the item of the code typed in
// `txt` (the number in the box: "08" finds "c8"), else the first item; the list takes the focus.
// An empty list raises 35600. Returns true.
bool MostrarListaDesplegable(QTreeWidget* lsv, QWidget* pic, QLineEdit* txt);
// The Text of the first item whose Key is exactly `sKey`; "" when there is none.
QString ExisteValorLista(const QTreeWidget* lst, const QString& sKey);
// Switches the window's municipality boxes by its province code (`txtProvin`): in the home
// province 20 the code box `txtMuni` and its button `picMuni` are enabled and the name box
// `txtNombreMunicipio` disabled (emptied when there is no code); in any other province the name
// box is enabled, the code box emptied and disabled with its button, and the municipality code
// of the record the window edits set to 0 (field CODMUN of the binder's screen of
// frmKRDeclarante or frmKREstablecimiento; other windows edit no record).
void HabilitarMunicipio(QWidget& frm);

}  // namespace GeneralKR
