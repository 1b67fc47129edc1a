// The numeric edit box of the annex window: a line edit that holds a non-negative amount with a
// number of integer and decimal digits, written in the user's regional settings.
//
// What is typed, pasted or dropped into the box is kept only when the whole text can still be a
// number in the box's locale (the user's regional settings, QLocale(), unless set otherwise):
// digits, the locale's grouping separators between groups of three (after a first group that does
// not start with 0) and one decimal separator, at most `enteros` integer digits and `decimales`
// decimals, no sign. A key that would make it anything else is refused as it is typed (a
// grouping mark after a decimal, say), so what the user sees is what was taken. The keypad's
// decimal key types the locale's decimal separator, and so does the other convention's decimal
// mark where no grouping can stand ("1234" then "," in English settings gives "1234.", "0" then
// "." in Spanish ones "0,"): a number typed the other way is never read a hundred or a thousand
// times larger; pasted, such a number is refused. Blanks and line breaks around a pasted number
// are dropped.
//
// The value is carried as whole hundredths, never as a binary fraction. Committing (leaving the
// box, Enter, or confirmar()) takes the text as the new value and shows it through the format
// mask; a text that is not a complete number ("1." while a group is being typed) gives the last
// committed value back, so no half-typed text ever becomes a value. The empty box is the value 0.
// Tab and Shift+Tab commit before the next control is chosen, so a control that the commit
// enables (a window's Save) is the next one, not skipped.
#pragma once

#include <QLineEdit>
#include <cstdint>

class Valbox : public QLineEdit {
    Q_OBJECT

public:
    // The mask of the amounts: the pattern of Importes::Formatear.
    static inline const QString MascaraImporte = QStringLiteral("##,###,###,##0.00");

    explicit Valbox(QWidget* parent = nullptr);

    // Integer digits (1 to 16) and decimal digits (0 to 2) the box accepts.
    int enteros() const { return enteros_; }
    void setEnteros(int enteros);
    int decimales() const { return decimales_; }
    void setDecimales(int decimales);

    // A locked box shows its value and takes the focus but cannot be changed.
    bool locked() const { return isReadOnly(); }
    void setLocked(bool locked) { setReadOnly(locked); }

    // 1: the style's sunken frame; 0: a flat frame.
    int appearance() const { return appearance_; }
    void setAppearance(int appearance);

    // The format mask of a committed value: empty (the value as typed) or MascaraImporte; any
    // other mask raises error 5 "Invalid procedure call or argument".
    const QString& formato() const { return formato_; }
    void setFormato(const QString& mascara);

    // The value text: what the box shows. Setting it takes an already formatted number of the
    // box's locale (or the empty text) as the committed value; a text that is no such number
    // raises 13 "Type mismatch" and changes nothing.
    QString valor() const { return text(); }
    void setValor(const QString& texto);

    // The committed value in hundredths (0 for the empty box).
    int64_t centesimas() const { return centesimas_; }
    // Shows `centesimas` through the format mask as the committed value; a negative value (a
    // stored one: typing takes no sign) with the locale's minus sign. One with more integer
    // digits than the box takes raises 6 "Overflow", one with more decimals 5.
    void setCentesimas(int64_t centesimas);

    // Commits the text being edited and signals `committed`.
    void confirmar();

signals:
    // The box got the focus.
    void gotFocus();
    // The value is final: the box was left, Enter was pressed, or confirmar() ran.
    void committed();
    // A key was released in the box.
    void keyReleased(int keyCode, Qt::KeyboardModifiers modifiers);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    int enteros_ = 11;
    int decimales_ = 2;
    int appearance_ = 1;
    QString formato_;
    int64_t centesimas_ = 0;
    QString textoConfirmado_;  // the text of the committed value
    QString textoAdmitido_;    // the last text that was or could become a number
    bool tabulando_ = false;   // Tab has committed and is moving the focus on

    void mostrarConfirmado(int64_t centesimas, const QString& texto);
    QString formatear(int64_t centesimas) const;
    QString leidoAlSalir(const QString& texto) const;
    QString conTecleado(const QString& marca) const;
    QString decimalTecleado(const QKeyEvent* event) const;
};
