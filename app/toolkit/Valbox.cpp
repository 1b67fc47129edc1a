#include "Valbox.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QValidator>
#include <algorithm>

#include "dispatch/ComError.h"
#include "common/KeyFilters.h"
#include "common/Importes.h"
#include "common/FormKit.h"

namespace {

enum class Estado { Invalido, Incompleto, Numero };
struct Lectura {
    Estado estado;
    int64_t centesimas = 0;
};

// Only the ten ASCII digits: no other script's digits, no sign.
bool soloDigitos(const QString& texto) {
    return std::all_of(texto.begin(), texto.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The grouping of the integer part `entera`: none or whole (a first group that can open grouped
// thousands, see Importes::AbreGrupos, then groups of three), unfinished (only the last group is
// short, and it ends the text), or one that no more typing can make whole ("1234." or "0." with
// "." grouping).
Estado agrupacion(const QString& entera, const QString& separador, bool alFinal) {
    if (separador.isEmpty() || !entera.contains(separador)) return Estado::Numero;
    const QStringList grupos = entera.split(separador);
    if (!Importes::AbreGrupos(grupos.first())) return Estado::Invalido;
    for (qsizetype g = 1; g + 1 < grupos.size(); ++g)
        if (grupos[g].size() != 3) return Estado::Invalido;
    const qsizetype ultimo = grupos.last().size();
    if (ultimo == 3) return Estado::Numero;
    return alFinal && ultimo < 3 ? Estado::Incompleto : Estado::Invalido;
}

// What a text of the box is in `locale`: a number (the empty text is 0), the start of one that
// more typing at its end can complete, or neither.
Lectura leer(const QString& texto, const QLocale& locale, int enteros, int decimales) {
    if (texto.isEmpty()) return {Estado::Numero};
    const QString coma = locale.decimalPoint();
    const qsizetype punto = texto.indexOf(coma);
    const QString fraccion = punto < 0 ? QString() : texto.mid(punto + coma.size());
    if (!soloDigitos(fraccion) || fraccion.size() > decimales || (punto >= 0 && decimales == 0))
        return {Estado::Invalido};
    const QString entera = punto < 0 ? texto : texto.left(punto);
    QString digitos = entera;
    if (!locale.groupSeparator().isEmpty()) digitos.remove(locale.groupSeparator());
    if (!soloDigitos(digitos) || digitos.size() > enteros) return {Estado::Invalido};
    if (const Estado grupos = agrupacion(entera, locale.groupSeparator(), punto < 0); grupos != Estado::Numero)
        return {grupos};
    if (const auto centesimas = Importes::LeerCentesimas(texto, locale)) return {Estado::Numero, *centesimas};
    return {Estado::Incompleto};  // the decimal separator alone
}

// Keeps an edit of the box only when the whole text can still become a number; drops the
// blanks and line breaks at both ends (a pasted " 12\n" becomes "12").
class Validador : public QValidator {
public:
    explicit Validador(Valbox* box) : QValidator(box), box_(box) {}

    State validate(QString& input, int& pos) const override {
        qsizetype inicio = 0;
        qsizetype fin = input.size();
        while (inicio < fin && input[inicio].isSpace()) ++inicio;
        while (fin > inicio && input[fin - 1].isSpace()) --fin;
        if (inicio > 0 || fin < input.size()) {
            input = input.mid(inicio, fin - inicio);
            pos = static_cast<int>(std::clamp<qsizetype>(pos - inicio, 0, input.size()));
        }
        switch (leer(input, box_->locale(), box_->enteros(), box_->decimales()).estado) {
        case Estado::Numero: return Acceptable;
        case Estado::Incompleto: return Intermediate;
        default: return Invalid;
        }
    }

private:
    const Valbox* box_;
};

int64_t potencia10(int exponente) {
    int64_t valor = 1;
    while (exponente-- > 0) valor *= 10;
    return valor;
}

}  // namespace

Valbox::Valbox(QWidget* parent) : QLineEdit(parent) {
    setLocale(QLocale());
    setValidator(new Validador(this));
    // The validator guards typing and the keyboard's paste; this guards every other way in
    // (a paste without a selection, insert(), setText(), a drop): a text that can be no number
    // gives way to the last one that could.
    // The committed text passes too: a negative value set by the program shows with its sign.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& texto) {
        if (texto != textoConfirmado_ && leer(texto, locale(), enteros_, decimales_).estado == Estado::Invalido)
            setText(textoAdmitido_);
        else
            textoAdmitido_ = texto;
    });
}

void Valbox::setEnteros(int enteros) {
    if (enteros < 1 || enteros > 16) throw dispatch::runtimeError(dispatch::err::InvalidProcedureCall);
    enteros_ = enteros;
}

void Valbox::setDecimales(int decimales) {
    if (decimales < 0 || decimales > 2) throw dispatch::runtimeError(dispatch::err::InvalidProcedureCall);
    decimales_ = decimales;
}

void Valbox::setAppearance(int appearance) {
    appearance_ = appearance;
    // A flat box disabled keeps the light yellow of the disabled boxes and a dark text. Its thin
    // frame gives way to the style's own while it has the focus: the focus frame of a text box.
    setStyleSheet(appearance == 0 ? QStringLiteral("Valbox:!focus { border: 1px solid palette(dark); }"
                                                   " Valbox:disabled { background: %1; color: #202020; }")
                                        .arg(FormKit::disabledBackground().name())
                                  : QString());
}

void Valbox::setFormato(const QString& mascara) {
    if (!mascara.isEmpty() && mascara != MascaraImporte)
        throw dispatch::runtimeError(dispatch::err::InvalidProcedureCall);
    formato_ = mascara;
}

void Valbox::setValor(const QString& texto) {
    const Lectura lectura = leer(texto, locale(), enteros_, decimales_);
    if (lectura.estado != Estado::Numero) throw dispatch::runtimeError(dispatch::err::TypeMismatch);
    mostrarConfirmado(lectura.centesimas, texto);
}

void Valbox::setCentesimas(int64_t centesimas) {
    if (centesimas % potencia10(2 - decimales_) != 0) throw dispatch::runtimeError(dispatch::err::InvalidProcedureCall);
    const int64_t unidades = centesimas / Importes::Centesimas;
    if (unidades >= potencia10(enteros_) || unidades <= -potencia10(enteros_))
        throw dispatch::runtimeError(dispatch::err::Overflow);
    mostrarConfirmado(centesimas, formatear(centesimas));
}

// A number left with a short last group ("12.5" where "." groups) was typed with the grouping
// mark for the decimal one: no group can be finished any more, so that mark is read as the
// decimal separator ("12,50") rather than dropping what was typed.
QString Valbox::leidoAlSalir(const QString& texto) const {
    const QString grupo = locale().groupSeparator();
    if (grupo.isEmpty() || texto.contains(locale().decimalPoint())) return texto;
    const qsizetype marca = texto.lastIndexOf(grupo);
    if (marca < 0) return texto;
    return QString(texto).replace(marca, grupo.size(), locale().decimalPoint());
}

void Valbox::confirmar() {
    QString texto = text();
    Lectura lectura = leer(texto, locale(), enteros_, decimales_);
    if (lectura.estado == Estado::Incompleto) {
        texto = leidoAlSalir(texto);
        lectura = leer(texto, locale(), enteros_, decimales_);
    }
    if (lectura.estado == Estado::Numero)
        mostrarConfirmado(lectura.centesimas, formato_.isEmpty() || texto.isEmpty() ? texto : formatear(lectura.centesimas));
    else
        setText(textoConfirmado_);  // the decimal separator alone: the committed value comes back
    emit committed();
}

void Valbox::mostrarConfirmado(int64_t centesimas, const QString& texto) {
    centesimas_ = centesimas;
    textoConfirmado_ = texto;
    setText(texto);
}

// Through the mask; without one, the plain number with the box's decimals.
QString Valbox::formatear(int64_t centesimas) const {
    if (!formato_.isEmpty()) return Importes::Formatear(centesimas, locale());
    const QString signo = centesimas < 0 ? locale().negativeSign() : QString();
    const int64_t magnitud = centesimas < 0 ? -centesimas : centesimas;  // within the box's digits
    const QString enteros = signo + QString::number(magnitud / Importes::Centesimas);
    if (decimales_ == 0) return enteros;
    const QString fraccion = QStringLiteral("%1").arg(magnitud % Importes::Centesimas, 2, 10, QLatin1Char('0'));
    return enteros + locale().decimalPoint() + fraccion.left(decimales_);
}

void Valbox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    emit gotFocus();
}

void Valbox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A context menu or another popup of the box takes the focus without leaving the box; Tab
    // has committed already.
    if (event->reason() != Qt::PopupFocusReason && !tabulando_) confirmar();
}

// The commit comes first: the next control is chosen among those enabled once it has run.
bool Valbox::focusNextPrevChild(bool next) {
    confirmar();
    const QScopedValueRollback enCurso(tabulando_, true);
    return QLineEdit::focusNextPrevChild(next);
}

// The text the box would hold with `marca` typed at the cursor, over the selection.
QString Valbox::conTecleado(const QString& marca) const {
    QString texto = text();
    if (hasSelectedText()) return texto.replace(selectionStart(), selectedText().size(), marca);
    return texto.insert(cursorPosition(), marca);
}

// The decimal separator of the box's locale when a key types a decimal mark: the keypad's
// decimal key whichever mark the keyboard gives it, and the other convention's decimal mark
// ("," where "." is the decimal separator, or the reverse) where it can stand only as a decimal
// mark: where no grouping can ("1234" or "0" then ",", a first mark) but the decimal separator
// can. Empty for any other key.
QString Valbox::decimalTecleado(const QKeyEvent* event) const {
    const QString coma = locale().decimalPoint();
    if ((event->modifiers() & Qt::KeypadModifier) && (event->key() == Qt::Key_Period || event->key() == Qt::Key_Comma))
        return coma;
    const QString marca = event->text();
    if ((marca != u"." && marca != u",") || marca == coma) return QString();
    const auto invalido = [this](const QString& texto) {
        return leer(texto, locale(), enteros_, decimales_).estado == Estado::Invalido;
    };
    return invalido(conTecleado(marca)) && !invalido(conTecleado(coma)) ? coma : QString();
}

void Valbox::keyPressEvent(QKeyEvent* event) {
    if (GeneralKR::EsIntro(event)) confirmar();
    const QString coma = decimalTecleado(event);
    if (coma.isEmpty()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent marca(QEvent::KeyPress, event->key(), event->modifiers(), coma, event->isAutoRepeat(), event->count());
    QLineEdit::keyPressEvent(&marca);
    event->setAccepted(marca.isAccepted());
}

void Valbox::keyReleaseEvent(QKeyEvent* event) {
    QLineEdit::keyReleaseEvent(event);
    emit keyReleased(event->key(), event->modifiers());
}
