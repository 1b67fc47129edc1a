// The exchange file's layout: the two field formatters, the line of one declarant, the cut of a
// line and the line reader.
#include <gtest/gtest.h>

#include <sstream>

#include "ExchangeTestKit.h"
#include "dispatch/ComError.h"
#include "common/Ansi.h"
#include "exchange/ExporacionKR.h"
#include "exchange/FormatoDeclarantes.h"
#include "exchange/ImportacionKR.h"
#include "common/Conversions.h"

using dispatch::Variant;
using dispatch::VariantArray;
using exchangetest::pad;
namespace S = KRBuffer::Declarante;

namespace {

// The number of the error `accion` raises, 0 when none.
int32_t errorDe(const std::function<void()>& accion) { return testsupport::errorNumberOf(accion); }

// Each case sets a width in characters, not bytes. A shorter text is padded on the right with the
// fill, and a longer one keeps only its first `ancho` characters. An empty text with width 3 gives
// three blanks. "ÑO" is two characters even though it is three UTF-8 bytes, so it gets one blank
// to reach 3.
TEST(FormatearTexto, PadsOrCutsToTheWidth) {
    struct Caso {
        const char* valor;
        int16_t ancho;
        const char* esperado;
    } casos[] = {
        {"ABC", 5, "ABC  "}, {"ABCDE", 5, "ABCDE"}, {"ABCDEF", 5, "ABCDE"}, {"", 3, "   "}, {"ÑO", 3, "ÑO "},
    };
    // The failing case's input is streamed with the message, so a failure names the case that
    // broke.
    for (const Caso& c : casos)
        EXPECT_EQ(ExporacionKR::FormatearTexto(QString::fromUtf8(c.valor), c.ancho, " "), QString::fromUtf8(c.esperado))
            << c.valor;
}

// Numbers are left-padded with "0" up to the width. 99999 just fits five places. 100000 needs six
// digits, and -1 has no place in an unsigned field, so both raise Overflow instead of being cut to
// fit.
TEST(FormatearNumero, LeadingZerosAndNumbersThatDoNotFitAreRefused) {
    EXPECT_EQ(ExporacionKR::FormatearNumero(12, 5, "0"), "00012");
    EXPECT_EQ(ExporacionKR::FormatearNumero(0, 7, "0"), "0000000");
    EXPECT_EQ(ExporacionKR::FormatearNumero(99999, 5, "0"), "99999");
    EXPECT_EQ(errorDe([] { ExporacionKR::FormatearNumero(100000, 5, "0"); }), dispatch::err::Overflow);
    EXPECT_EQ(errorDe([] { ExporacionKR::FormatearNumero(-1, 5, "0"); }), dispatch::err::Overflow);
}

// A declarant buffer as CargarDeclarante returns it.
VariantArray buffer(const std::vector<Variant>& valores) {
    // The bounds 0 to 15 are inclusive, so the array has sixteen elements and `valores` must hold
    // at least sixteen values. Element 0 never reaches the line: tests pass either a number or an
    // empty Variant there and get the same layout.
    VariantArray b(0, 15);
    for (int32_t k = 0; k < 16; ++k) b.at(k) = valores[static_cast<size_t>(k)];
    return b;
}

// Positions are 1-based and each field starts where the one before ends. For example, the name
// takes positions 10 to 49 and the street type 50 to 51. Numbers are zero-padded to their width:
// 12 in five places gives "00012" and 3 in three places gives "003". Letters are written as one
// byte each, so Ñ, Ú and º each take a single byte.
TEST(LineaDeclarante, EachFieldAtItsPositionWithItsPadding) {
    const VariantArray declarante = buffer({int32_t{7}, "12345678Z", "GASOLINERA ÑANDÚ", "CL", "KALE NAGUSIA",
                                           int32_t{12}, "ABCDE", "D", "3º", "IZQ", uint8_t{20}, int32_t{20800},
                                           uint8_t{3}, "URBELTZ", int16_t{999}, int32_t{1234567}});
    const QByteArray linea = ExporacionKR::LineaDeclarante(declarante);
    // 140 bytes of fields plus the two-byte CR LF.
    ASSERT_EQ(linea.size(), 142);
    EXPECT_TRUE(linea.endsWith("\r\n"));
    struct Campo {
        int posicion;
        QByteArray bytes;
    } campos[] = {
        {1, "12345678Z"},
        {10, pad("GASOLINERA \xD1" "AND\xDA", 40)},
        {50, "CL"},
        {52, pad("KALE NAGUSIA", 30)},
        {82, "00012"},
        {87, "AB"},  // a letter of five characters keeps its first two
        {89, "D "},
        {91, "3\xBA"},
        {93, "IZQ"},
        {96, "20"},
        {98, "20800"},
        {103, "003"},
        {106, pad("URBELTZ", 25)},
        {131, "999"},
        {134, "1234567"},
    };
    // `posicion - 1` turns the 1-based field position into the 0-based offset that mid() takes.
    for (const Campo& c : campos) EXPECT_EQ(linea.mid(c.posicion - 1, c.bytes.size()), c.bytes) << c.posicion;
}

// Text fields fill with blanks and numeric fields with zeros. Traced, 81 blanks cover positions 1
// to 81 (9 + 40 + 2 + 30). Then come "00000", 9 blanks (2 + 2 + 2 + 3), "00", "00000", "000", 25
// blanks, "000" and "0000000", which sums to 140, then CR LF.
TEST(LineaDeclarante, AnEmptyDeclarantGivesBlanksAndZeros) {
    const QByteArray linea = ExporacionKR::LineaDeclarante(
        buffer({int32_t{1}, "", "", "", "", int32_t{0}, "", "", "", "", uint8_t{0}, int32_t{0}, uint8_t{0}, "",
                int16_t{0}, int32_t{0}}));
    EXPECT_EQ(linea, QByteArray(81, ' ') + "00000" + QByteArray(9, ' ') + "00" + "00000" + "000" +
                         QByteArray(25, ' ') + "000" + "0000000" + "\r\n");
}

// mid(9, 41) reads the whole name field (positions 10 to 49) plus position 50. It shows that a
// 40-character name fills its field exactly without spilling into the next one, and that 39
// characters leave one padding blank.
TEST(LineaDeclarante, ANameOfExactlyFortyCharactersFillsItsField) {
    const auto nombre = [](const char* texto) {
        return ExporacionKR::LineaDeclarante(buffer({Variant(), "", texto, "", "", int32_t{0}, "", "", "", "",
                                                     uint8_t{0}, int32_t{0}, uint8_t{0}, "", int16_t{0}, int32_t{0}}))
            .mid(9, 41);
    };
    // the name field, then the first blank of the empty street-type field
    EXPECT_EQ(nombre(std::string(40, 'N').c_str()), QByteArray(40, 'N') + " ");
    // The 40th position of the name field is a padding blank, and position 50 is the empty street
    // type's blank.
    EXPECT_EQ(nombre(std::string(39, 'N').c_str()), QByteArray(39, 'N') + "  ");
}

// Each character must become exactly one byte. A character with no byte in the line's encoding,
// such as Ł or ź, becomes one "?". So do CR and LF, so they cannot split the record into two
// lines.
TEST(LineaDeclarante, CharactersWithoutAByteAndLineEndsAreWrittenAsQuestionMarks) {
    struct Caso {
        std::string nombre;
        QByteArray bytes;
    } casos[] = {
        {"€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ", "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92\x93\x94\x95\x96\x97"
                                       "\x98\x99\x9A\x9B\x9C\x9E\x9F"},
        {"ÇçÑñºª¿¡", "\xC7\xE7\xD1\xF1\xBA\xAA\xBF\xA1"},
        {"Łódź", "?\xF3" "d?"},
        {"A😀B", "A?B"},  // one character outside the basic plane, one "?"
        {"UNO\r\nDOS", "UNO??DOS"},
        {std::string("UNO\0DOS", 7), "UNO?DOS"},  // a NUL, which would end the text where it is read back
    };
    // The fixed 142-byte length, checked in every case, shows that no replacement adds or drops a
    // byte and shifts the later fields.
    for (const Caso& c : casos) {
        const QByteArray linea = ExporacionKR::LineaDeclarante(buffer(
            {Variant(), "", c.nombre, "", "", int32_t{0}, "", "", "", "", uint8_t{0}, int32_t{0}, uint8_t{0}, "",
             int16_t{0}, int32_t{0}}));
        EXPECT_EQ(linea.size(), 142) << c.nombre;
        EXPECT_EQ(linea.mid(9, 40), pad(c.bytes, 40)) << c.nombre;
    }
}

// Element 5 goes to the five-place number field. 123456 has six digits, so the whole line is
// refused with Overflow instead of written cut short.
TEST(LineaDeclarante, AStoredNumberTooLongForItsFieldIsRefused) {
    EXPECT_EQ(errorDe([] {
                  ExporacionKR::LineaDeclarante(buffer({Variant(), "", "", "", "", int32_t{123456}, "", "", "", "",
                                                        uint8_t{0}, int32_t{0}, uint8_t{0}, "", int16_t{0},
                                                        int32_t{0}}));
              }),
              dispatch::err::Overflow);
}

TEST(Ansi, EveryByteButTheLineEndsAndNulReadsBackToItself) {
    QByteArray todos;
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n') todos.append(static_cast<char>(b));
    EXPECT_EQ(Ansi::desdeAnsi(todos).size(), todos.size());
    EXPECT_EQ(Ansi::aAnsi(Ansi::desdeAnsi(todos)), todos);
    EXPECT_EQ(Ansi::desdeAnsi(QByteArray("\r\n\0", 3)).size(), 3);
    EXPECT_EQ(Ansi::aAnsi(Ansi::desdeAnsi(QByteArray("\r\n\0", 3))), "???");
}

// The cut texts of the fifteen fields, in field order.
QStringList cortes(const QString& linea) {
    // The result is a two-column array. Column 0 of a field's slot holds the cut text and column 1
    // holds its label.
    const Variant registro = ImportacionKR::DesglosarRegistro(linea);
    QStringList textos;
    // For each field in kCampos, this checks that its slot carries the field's label and collects
    // its cut text in field order.
    for (const FormatoDeclarantes::Campo& campo : FormatoDeclarantes::kCampos) {
        EXPECT_EQ(registro.array().at(campo.slot, 1).toString(), campo.etiqueta);
        textos << toQString(registro.array().at(campo.slot, 0));
    }
    // Rows 0, 16 and 17 belong to no field and must stay empty in both columns.
    for (const int32_t fila : {0, 16, 17}) {
        EXPECT_TRUE(registro.array().at(fila, 0).isEmpty());
        EXPECT_TRUE(registro.array().at(fila, 1).isEmpty());
    }
    return textos;
}

// Cut texts keep their padding blanks and leading zeros: "00012" and "003" stay as written rather
// than being read as numbers.
TEST(DesglosarRegistro, AWrittenLineReadsBackFieldByField) {
    const QString linea = QString::fromLatin1(exchangetest::lineaValida());
    EXPECT_EQ(cortes(linea), (QStringList{"12345678Z", pad("GASOLINERA URBELTZ", 40), "CL", pad("NAGUSIA", 30),
                                          "00012", "B ", "  ", "2 ", "IZQ", "20", "20800", "003",
                                          pad("URBELTZ", 25), "999", "1234567"}));
}

// A line cut at 100 characters leaves the postal code field (98 to 102) with only "208". The four
// fields that start at 103 or later come back as empty strings. Characters beyond 140 are ignored,
// and an empty line gives fifteen empty texts.
TEST(DesglosarRegistro, ShortLongAndEmptyLines) {
    const QString linea = QString::fromLatin1(exchangetest::lineaValida());
    const QStringList corta = cortes(linea.left(100));
    EXPECT_EQ(corta[10], "208");  // postal code, positions 98-100
    for (int campo = 11; campo < 15; ++campo) EXPECT_EQ(corta[campo], "") << campo;
    EXPECT_EQ(cortes(linea + "XXXXXXXXXX"), cortes(linea));
    EXPECT_EQ(cortes(""), QStringList(15, QString()));
}

// The start of a read line paired with the reader's length verdict. Defaulted equality and the
// stream operator let EXPECT_EQ compare whole lines and print them when a check fails.
struct LineaLeida {
    QByteArray inicio;
    bool correcta;
    bool operator==(const LineaLeida&) const = default;
};
std::ostream& operator<<(std::ostream& os, const LineaLeida& l) {
    return os << "[" << l.inicio.toStdString() << "|" << l.correcta << "]";
}

// Calls siguiente until it reports no more lines and keeps each line's start and verdict.
std::vector<LineaLeida> leerLineas(const std::string& contenido) {
    std::istringstream entrada(contenido);
    FormatoDeclarantes::LectorLineas lector(entrada);
    std::vector<LineaLeida> lineas;
    FormatoDeclarantes::Linea linea;
    while (lector.siguiente(linea)) lineas.push_back({linea.inicio, linea.longitudCorrecta});
    return lineas;
}

// A final line with no line end is still read, and a line end at the very end adds no empty line.
// In "a\n\rb" the LF ends "a" and the lone CR then ends an empty line. In "\r\n\n" the CR LF
// counts as one end, and the LF ends a second, empty line.
TEST(LectorLineas, LinesEndAtCrLfAtALoneCrAndAtALoneLf) {
    struct Caso {
        std::string contenido;
        std::vector<QByteArray> lineas;
    } casos[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"\n", {""}},
        {"\r\n\n", {"", ""}},
    };
    for (const Caso& c : casos) {
        std::vector<QByteArray> leidas;
        for (const LineaLeida& l : leerLineas(c.contenido)) leidas.push_back(l.inicio);
        EXPECT_EQ(leidas, c.lineas) << testing::PrintToString(c.contenido);
    }
}

// A record is correct when it has 140 characters and only blanks after them. At 139 characters it
// is too short. 135 characters plus 5 blanks makes exactly 140, so it is correct. A non-blank
// after 140 makes it wrong. `inicio` never keeps more than the first 140 characters.
TEST(LectorLineas, ARecordHasOneHundredAndFortyCharactersBlanksAfterThemApart) {
    const std::string valida = exchangetest::lineaValida().toStdString();
    struct Caso {
        std::string linea;
        bool correcta;
    } casos[] = {
        {valida, true},
        {valida + "     ", true},
        {valida.substr(0, 139), false},
        {valida.substr(0, 135) + "     ", true},  // blanks within the 140 belong to the fields
        {valida + "  x", false},
        {"", false},
    };
    for (const Caso& c : casos) {
        // A valid line always follows the case, to show that the reader picks up the next line
        // correctly whatever the first one held.
        const auto lineas = leerLineas(c.linea + "\r\n" + valida);
        ASSERT_EQ(lineas.size(), 2u);
        EXPECT_EQ(lineas[0], (LineaLeida{QByteArray::fromStdString(c.linea.substr(0, 140)), c.correcta})) << c.linea;
        EXPECT_EQ(lineas[1], (LineaLeida{QByteArray::fromStdString(valida), true}));
    }
}

// A 5,000,000-byte line is cut to its first 140 bytes and marked incorrect, and the line after it
// is still read in full.
TEST(LectorLineas, AnEnormousLineKeepsOnlyItsStart) {
    const std::string enorme(5'000'000, 'x');
    const auto lineas = leerLineas(enorme + "\nfin");
    ASSERT_EQ(lineas.size(), 2u);
    EXPECT_EQ(lineas[0], (LineaLeida{QByteArray(140, 'x'), false}));
    EXPECT_EQ(lineas[1].inicio, "fin");
}

}  // namespace
