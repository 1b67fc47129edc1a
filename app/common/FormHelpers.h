// Small procedures of the common module that the windows share: the bilingual text choice, the
// blank/zero conversions, the quarter texts, text selection, window placement and paths.
//
// The pick lists, key filters, list views, the form-to-object binder and the rounding have their
// own headers (PickLists.h, KeyFilters.h, ListViews.h, FormBinder.h, Rounding.h).
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <string>

#include "dispatch/ComError.h"
#include "dispatch/Variant.h"

class QLineEdit;

namespace GeneralKR {

// Runs `body`; a ComError leaving it is raised again with `context` and a line break (CR LF)
// before its description, as the common module's procedures report their errors
// ("General.BC" + line break + description).
template <class F>
decltype(auto) ConContexto(const std::string& context, F&& body) {
    return dispatch::withErrorContext(context + "\r\n", std::forward<F>(body));
}

// The child of `frm` named `name` of type W; raises 438 ("Object doesn't support this property or
// method") when the window has none, as a late-bound control reference does.
QWidget* ControlPorNombre(const QWidget& frm, const QString& name);
template <class W>
W* Control(const QWidget& frm, const char* name) {
    auto* control = qobject_cast<W*>(ControlPorNombre(frm, QString::fromLatin1(name)));
    if (!control) throw dispatch::runtimeError(dispatch::err::MemberNotSupported);
    return control;
}

// The blanks (spaces only) removed at both ends, as the classic Trim does.
QString Recortar(const QString& text);
// A caption as it is shown: without its access-key mark ("&Ados" gives "Ados"), "&&" standing
// for a shown "&".
QString SinMarcaDeAcceso(const QString& caption);
// The classic Val: the number at the start of the text, blanks, tabs and line feeds anywhere
// skipped; 0 when the text does not start with one ("08" gives 8, "8A" 8, "" 0).
double Val(const QString& text);
// A whole number as text with at least `digitos` digits, leading zeros filling the rest (7 with
// 2 digits gives "07", a postal code 1001 with 5 gives "01001").
QString ConCeros(qint64 valor, int digitos);

// `sCastellano` in Spanish (intIdioma 0), else `sEuskera`.
QString IDI(const QString& sCastellano, const QString& sEuskera);

// Blank to zero: the empty string (or Empty) gives the Integer 0, any other value comes back
// unchanged.
dispatch::Variant BC(const dispatch::Variant& valor);
// Zero to blank: a value whose trimmed numeric value is 0 gives the empty string, any other
// value comes back unchanged (Null too); a value that is no number raises 13 "Type mismatch".
dispatch::Variant CB(const dispatch::Variant& valor);

// The quarter text of the current language ("1º Trimestre" ... "4º Trimestre"); "" for any other
// value.
QString DameStringPeriodo(int16_t intPeriodo);
// "1" to "4" for the quarter text of the current language, "Error" for any other text.
QString ObtenerPeriodo(const QString& sPeriodo);

// Selects the whole text of the box; a numeric box of the annex window (name beginning with
// "CNU") also keeps the text in its OldValue property.
void SeleccionarTexto(QLineEdit* ctl);
// SeleccionarTexto once the box has taken the focus, if it still has it then (a box the focus
// only passes through keeps no highlighted text).
void SeleccionarAlEntrar(QLineEdit* ctl);

// Gives the window the width and height in twips that are not 0, then centres it in the main
// window (`MDIKR`), moved up by the height of the main window's toolbar (`tlbMdi`). Without a
// main window only the size changes. A child window of the main window (one whose parent is a
// QMdiSubWindow) is sized and placed as its subwindow, inside the MDI area.
void PosicionaFormulario(QWidget* frm, int32_t lngAncho, int32_t lngAlto);

// The path up to and including its last "/"; "" when it has none.
QString Directorio(const QString& sRuta);

}  // namespace GeneralKR
