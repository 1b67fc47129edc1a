/*
 * Tests the key filters for typed characters. CaracterAceptable maps a character code to the code
 * to type, upper-casing accepted letters and giving 0 for refused ones. Keypress_Naturales
 * rewrites its argument in place, keeping only digits and backspace. FiltrarAceptables and
 * FiltrarNaturales attach that filtering to a widget, so typing into a QLineEdit leaves exactly
 * what the filter lets through. Editing and movement keys still reach the box.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "common/KeyFilters.h"

namespace {

// Every code used below is under 0x8000, so the cast to int16_t keeps the value; 'Ñ' stays 0xD1
// and '€' stays 0x20AC.
int16_t codigo(char16_t c) { return static_cast<int16_t>(c); }

// Types `texto` into `caja` one character at a time (any character, not only ASCII).
void teclear(QWidget* caja, const QString& texto) {
    // Each character goes in as the event's text with Qt::Key_unknown, so 'ñ' or 'ç' reaches the
    // filter with no key code of its own.
    for (QChar c : texto)
        QTest::sendKeyEvent(QTest::Click, caja, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

TEST(CaracterAceptable, UpperCasesAcceptedCharactersAndRefusesTheRest) {
    // Lower-case letters including ñ and ç come back upper-cased, accented vowels and several
    // punctuation marks come back as 0, and backspace passes unchanged as the one control code
    // kept; '\r' and '\t' give 0.
    const std::vector<std::pair<char16_t, char16_t>> casos{
        {u'a', u'A'}, {u'z', u'Z'}, {u'Q', u'Q'}, {u'ñ', u'Ñ'}, {u'Ñ', u'Ñ'}, {u'ç', u'Ç'},
        {u'Ç', u'Ç'}, {u'0', u'0'}, {u'9', u'9'}, {u' ', u' '}, {u'\\', u'\\'}, {u'_', u'_'},
        {u'º', u'º'}, {u'ª', u'ª'}, {u'¿', u'¿'}, {u'¡', u'¡'}, {u'/', u'/'}, {u'%', u'%'},
        {u'á', 0},    {u'É', 0},    {u'ü', 0},    {u'#', 0},    {u'@', 0},    {u'\'', 0},
        {u'"', 0},    {u'[', 0},    {u'{', 0},    {u'€', 0},    {u'\r', 0},   {u'\t', 0},
        {u'\b', u'\b'}};
    for (const auto& [tecla, resultado] : casos)
        EXPECT_EQ(GeneralKR::CaracterAceptable(codigo(tecla)), codigo(resultado))
            << static_cast<int>(tecla);
}

TEST(Keypress_Naturales, KeepsDigitsAndBackspaceOnly) {
    // Sweeps every code below 0x300, covering ASCII and the Latin letters with accents; only '0'
    // to '9' and '\b' may survive.
    for (char16_t tecla = 0; tecla < 0x300; ++tecla) {
        int16_t KeyAscii = codigo(tecla);
        GeneralKR::Keypress_Naturales(KeyAscii);
        const bool queda = (tecla >= u'0' && tecla <= u'9') || tecla == u'\b';
        EXPECT_EQ(KeyAscii, queda ? codigo(tecla) : 0) << static_cast<int>(tecla);
    }
}

TEST(FiltrarTeclas, FilteredBoxesTypeWhatTheFilterGivesAndBackspacePasses) {
    struct Caso {
        void (*filtrar)(QWidget*);
        QString tecleado, escrito, trasBorrar;
    };
    // With the first case, typing "añç#@é1 z'" drops '#', '@', 'é' and the quote and upper-cases
    // the rest to "AÑÇ1 Z"; one backspace then removes the trailing "Z".
    for (const Caso& caso : {Caso{GeneralKR::FiltrarAceptables, "añç#@é1 z'", "AÑÇ1 Z", "AÑÇ1 "},
                             Caso{GeneralKR::FiltrarNaturales, "1a2-3 ,4", "1234", "123"}}) {
        QLineEdit caja;
        caso.filtrar(&caja);
        caja.show();
        teclear(&caja, caso.tecleado);
        EXPECT_EQ(caja.text(), caso.escrito);
        QTest::keyClick(&caja, Qt::Key_Backspace);
        EXPECT_EQ(caja.text(), caso.trasBorrar);
    }
}

// After "12", Left puts the cursor before '2' and Delete removes it, leaving "1"; Return still
// fires returnPressed exactly once, so the filter leaves these keys to the box.
TEST(FiltrarTeclas, EnterAndMovementKeysAreLeftToTheBox) {
    QLineEdit caja;
    GeneralKR::FiltrarNaturales(&caja);
    caja.show();
    QSignalSpy enter(&caja, &QLineEdit::returnPressed);
    teclear(&caja, QStringLiteral("12"));
    QTest::keyClick(&caja, Qt::Key_Left);
    QTest::keyClick(&caja, Qt::Key_Delete);
    QTest::keyClick(&caja, Qt::Key_Return);
    EXPECT_EQ(caja.text(), "1");
    EXPECT_EQ(enter.count(), 1);
}

}  // namespace
