/*
 * Implements the common module's small shared procedures: trimming, access-key removal, the
 * classic Val, blank/zero conversion, quarter texts, text selection, window placement and path
 * splitting. Most public procedures run their body inside ConContexto, so a ComError leaving one
 * is raised again with its "General.<name>" context. Val leaves the scanning to prefijoNumerico
 * and the parsing to dispatch::parseNumber. The quarter texts are four consecutive string-table
 * ids starting at kPrimerTrimestre. PosicionaFormulario finds the main window by its object name
 * and measures the main window's toolbar to centre a window.
 */
#include "FormHelpers.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QToolBar>
#include <algorithm>
#include <cmath>

#include "common/FormKit.h"
#include <QTimer>
#include "GeneralKR.h"
#include "StringTable.h"
#include "dispatch/Text.h"

namespace GeneralKR {

namespace {

constexpr int kPrimerTrimestre = 39;  // string ids 39 to 42: "1º Trimestre" ... "4º Trimestre"

// Only space, tab and line feed count as blanks; a carriage return ends the number.
bool esBlancoDeVal(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }

// The characters of `text` that form the number at its start, blanks left out.
std::string prefijoNumerico(const QString& text) {
    // Worked cases: " -1.5 e3x" gives "-1.5E3", "2d4" gives "2E4", "12e" gives "12" once the
    // trailing exponent letter is dropped, and "1 2" gives "12" because blanks are skipped
    // anywhere.
    std::string number;
    bool punto = false, exponente = false, digitos = false;
    for (QChar c : text) {
        if (esBlancoDeVal(c)) continue;
        const char ch = c.toLatin1();
        // A sign is taken only as the first character or right after the exponent letter, so "1-2"
        // stops at "1".
        const bool cabeSigno = number.empty() || (exponente && (number.back() == 'E'));
        if ((ch == '+' || ch == '-') && cabeSigno) {
            number += ch;
        } else if (ch >= '0' && ch <= '9') {
            number += ch;
            digitos = true;
        } else if (ch == '.' && !punto && !exponente) {
            number += ch;
            punto = true;
        } else if ((ch == 'E' || ch == 'e' || ch == 'D' || ch == 'd') && digitos && !exponente) {
            number += 'E';
            exponente = true;
        } else {
            break;
        }
    }
    // An exponent letter (and sign) without digits is no part of the number.
    while (!number.empty() && (number.back() == 'E' || number.back() == '+' || number.back() == '-'))
        number.pop_back();
    return number;
}

QWidget* ventanaPrincipal() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == u"MDIKR") return window;
    return nullptr;
}

int alturaBarra(const QWidget& principal) {
    const auto* barra = principal.findChild<QToolBar*>(QStringLiteral("tlbMdi"));
    return barra && barra->isVisible() ? barra->height() : 0;
}

}  // namespace

QWidget* ControlPorNombre(const QWidget& frm, const QString& name) {
    return frm.findChild<QWidget*>(name);
}

QString ConCeros(qint64 valor, int digitos) {
    return QStringLiteral("%1").arg(valor, digitos, 10, QLatin1Char('0'));
}

QString Recortar(const QString& text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin] == u' ') ++begin;
    while (end > begin && text[end - 1] == u' ') --end;
    return text.mid(begin, end - begin);
}

QString SinMarcaDeAcceso(const QString& caption) {
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // The character after '&' is copied in any case, so "A&&B" gives "A&B"; a lone '&' at the
        // end is dropped.
        if (caption[i] == u'&' && ++i == caption.size()) break;
        shown += caption[i];
    }
    return shown;
}

double Val(const QString& text) {
    double value = 0.0;
    const std::string number = prefijoNumerico(text);
    // A prefix that does not parse (empty, or only "." or a sign) gives 0.
    return dispatch::parseNumber(number, value) ? value : 0.0;
}

QString IDI(const QString& sCastellano, const QString& sEuskera) {
    // Any intIdioma other than 0 gives the Basque text.
    return ConContexto("General.IDI", [&] { return intIdioma == 0 ? sCastellano : sEuskera; });
}

dispatch::Variant BC(const dispatch::Variant& valor) {
    return ConContexto("General.BC", [&] {
        const bool vacio = valor.isEmpty() ||
                           (valor.type() == dispatch::VarType::String && valor.toString().empty());
        // Only Empty and "" become the Integer 0; a blank string "  " comes back unchanged.
        return vacio ? dispatch::Variant(int16_t{0}) : valor;
    });
}

dispatch::Variant CB(const dispatch::Variant& valor) {
    return ConContexto("General.CB", [&] {
        if (valor.isNull()) return valor;
        const dispatch::Variant recortado(dispatch::trim(valor.toString()));
        // The value is trimmed only for the test: " 0.00 " gives "", while " 5 " comes back with
        // its blanks.
        return std::fabs(recortado.toDouble()) == 0.0 ? dispatch::Variant("") : valor;
    });
}

QString DameStringPeriodo(int16_t intPeriodo) {
    return ConContexto("General.DameStringPeriodo", [&] {
        if (intPeriodo < 1 || intPeriodo > 4) return QString();
        // Quarter 2 reads string id 39 - 1 + 2 = 40.
        return Texto(kPrimerTrimestre - 1 + intPeriodo);
    });
}

QString ObtenerPeriodo(const QString& sPeriodo) {
    return ConContexto("General.ObtenerPeriodo", [&] {
        for (int trimestre = 1; trimestre <= 4; ++trimestre)
            if (sPeriodo == Texto(kPrimerTrimestre - 1 + trimestre)) return QString::number(trimestre);
        return QStringLiteral("Error");
    });
}

void SeleccionarTexto(QLineEdit* ctl) {
    ctl->setSelection(0, static_cast<int>(ctl->text().size()));
    if (ctl->objectName().toUpper().startsWith(u"CNU")) ctl->setProperty("OldValue", ctl->text());
}

void SeleccionarAlEntrar(QLineEdit* ctl) {
    // With ctl as the context object, the call is dropped if the box is destroyed first, and it
    // runs once the focus change has been fully handled.
    QTimer::singleShot(0, ctl, [ctl] {
        if (ctl->hasFocus()) SeleccionarTexto(ctl);
    });
}

void PosicionaFormulario(QWidget* frm, int32_t lngAncho, int32_t lngAlto) {
    ConContexto("General.PosicionaFormulario", [&] {
        // A child window of the main window is its subwindow, placed inside the MDI area.
        auto* hija = qobject_cast<QMdiSubWindow*>(frm->parentWidget());
        QWidget* ventana = hija ? hija : frm;
        // Width and height are set separately, so a 0 keeps that side as it is.
        if (lngAncho != 0) ventana->resize(FormKit::twips(lngAncho), ventana->height());
        if (lngAlto != 0) ventana->resize(ventana->width(), FormKit::twips(lngAlto));
        const QWidget* principal = hija ? hija->window() : ventanaPrincipal();
        if (!principal || principal == ventana) return;
        const QRect marco = principal->frameGeometry();
        // A subwindow moves in its MDI area's coordinates, so it starts from (0, 0); a top-level
        // window starts from the main frame's corner on the screen.
        const QPoint origen = ventana->isWindow() ? marco.topLeft() : QPoint();
        const QSize propio = ventana->frameGeometry().size();
        // Example: a frame 1000 wide and a window 400 wide give x = origin + 500 - 200 = origin +
        // 300.
        QPoint destino(origen.x() + marco.width() / 2 - propio.width() / 2,
                       origen.y() + marco.height() / 2 - alturaBarra(*principal) - propio.height() / 2);
        // A subwindow larger than the area opens with its title bar and left edge in view; the
        // area's scroll bars reach the rest.
        if (hija) destino = QPoint(std::max(0, destino.x()), std::max(0, destino.y()));
        ventana->move(destino);
    });
}

QString Directorio(const QString& sRuta) {
    return ConContexto("General.Directorio", [&] {
        const qsizetype barra = sRuta.lastIndexOf(u'/');
        // Only '/' separates: "datos/kr.mdb" gives "datos/", a path with only backslashes gives
        // "".
        return barra < 0 ? QString() : sRuta.left(barra + 1);
    });
}

}  // namespace GeneralKR
