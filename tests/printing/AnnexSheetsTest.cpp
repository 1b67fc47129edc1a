// The establishment annex sheets: their fixed texts, rows, totals and numbering.
#include <gmock/gmock.h>

#include "PrintTestKit.h"

using namespace printtest;
using testing::Contains;
using testing::ElementsAreArray;
using testing::Not;
using testing::UnorderedElementsAreArray;
using A = At;

namespace {

// Regions of an annex sheet; a value is passed with annexFrames() to Job::block to select the
// calls recorded inside that region of a page.
enum Block { Header, Taxpayer, Breakdown, Signature };

// The annex sheets follow the main page, so the first sheet is page 2 and sheet k is page k + 1.
class AnnexSheetsTest : public PrintTest {
protected:
    // Prints only the first copy and returns its job; the flags follow the copy order checked in
    // the four-copy test below. An empty Job is returned when nothing was recorded, so front() is
    // never called on an empty list and the failure shows as expectations rather than a crash.
    Job administration() {
        EXPECT_TRUE(print(true, false, false, false));
        return jobs.empty() ? Job() : jobs.front();
    }
    // Text rows recorded in one region of one page; callers pass page 2 or later, since page 1 is
    // the main page.
    static std::vector<Row> blockTexts(const Job& job, int page, Block block) {
        return textsOf(job.block(page, annexFrames(), block));
    }
    // A declaration of `lines` annex lines, establishment after establishment (two lines
    // each); line i (from 1) has exempt supplies i.00 when i is odd and an amount of i hundredths.
    static ImprimirKR::DatosImpresion withLines(int lines) {
        ImprimirKR::DatosImpresion datos;
        datos.Ejercicio = 2003;
        datos.Periodo = 2;
        for (int i = 1; i <= lines; ++i) {
            ImprimirKR::LineaAnexo linea;
            linea.CIM = QStringLiteral("CIM-%1").arg((i + 1) / 2, 2, 10, QLatin1Char('0'));
            linea.Producto = 1 + (i + 1) % 2;
            linea.Exentas = i % 2 ? i * 100 : 0;
            linea.Cuota = i;
            datos.Anexos.push_back(linea);
        }
        return datos;
    }
    // The texts of the breakdown rows of a sheet (the Arial ones), and the sheet number texts.
    static std::vector<Row> rowTexts(const Job& job, int page) {
        std::vector<Row> rows;
        // Only the Arial texts are kept, dropping the sans captions of the block. A sheet with n
        // filled bands therefore yields four texts per band (code, product, exempt, amount) plus
        // the Arial total.
        for (const Row& r : blockTexts(job, page, Breakdown))
            if (r.font.name == "Arial") rows.push_back(r);
        return rows;
    }
    // Expected sheet-number texts for sheet k of m, all in bold Arial 8: k follows "Orri zk:" at y
    // 35 and "Hoja:" at y 38, and m follows "/" and "de".
    static std::vector<Row> numbering(int k, int m) {
        const QString hoja = QString::number(k), hojas = QString::number(m);
        return expected({{A::Izquierda, 183, 35, hoja, arial(8, true)},
                         {A::Izquierda, 181.5, 38, hoja, arial(8, true)},
                         {A::Izquierda, 188, 35, hojas, arial(8, true)},
                         {A::Izquierda, 188, 38, hojas, arial(8, true)}});
    }
};

// The fixture's declaration has two establishments, which is enough for one annex sheet. The
// sheet's copy label sits at y 246 in Arial 8, while the main page carries it at y 243 in Arial 9.
TEST_F(AnnexSheetsTest, TwoEstablishmentsGiveOneSheetAfterTheMainPage) {
    const Job job = administration();
    EXPECT_EQ(job.pages(), 2);
    EXPECT_THAT(job.texts(2), Contains(expected({A::Centrado, 12, 246,
        "ADMINISTRAZIOARENTZAKO ALEA / EJEMPLAR PARA LA ADMINISTRACION", arial(8), 180})));
}

TEST_F(AnnexSheetsTest, HeaderTextsAndSheetOneOfOne) {
    std::vector<Row> want = expected({
        {A::EnPosicion, 32, 16, "Ardekako Foru Aldundia", sans(7)},
        {A::EnPosicion, 32, 19, "Diputación Foral de Ardeka", sans(7)},
        {A::EnPosicion, 12, 31, "Ogasun eta Finantza Saila", sans(7)},
        {A::EnPosicion, 12, 34, "Departamento de Hacienda y Finanzas", sans(7)},
        {A::Centrado, 12, 38, "www.ardeka.invalid", sans(7), 50},
        {A::Centrado, 70, 15, "913 EREDUAREN ERANSKINA", sans(9, true), 126},
        {A::Centrado, 70, 18, "ANEXO DEL MODELO 913", sans(9, true), 126},
        {A::Centrado, 70, 23, "ESTABLEZIMENDUAREN ARABERAKO BANAKETAREN AITORPENA (EBA)", sans(9, true), 126},
        {A::Centrado, 70, 26, "DECLARACION DE DESGLOSE POR ESTABLECIMIENTOS (DDE)", sans(9, true), 126},
        {A::Centrado, 77, 33.5, "Zenbait hidrokarburoren txikizkako salmenten gaineko zerga", sans(8, true), 95},
        {A::Centrado, 77, 37, "Impuesto sobre ventas minoristas de determinados hidrocarburos", sans(8, true), 95},
        {A::Izquierda, 174, 35, "Orri zk:", sans(8)},
        {A::Izquierda, 186, 35, "/", sans(8)},
        {A::Izquierda, 174, 38, "Hoja:", sans(8)},
        {A::Izquierda, 184, 38, "de", sans(8)},
    });
    // The fixture's four lines fit on one sheet, so the numbering reads 1 of 1.
    for (const Row& r : numbering(1, 1)) want.push_back(r);
    const Job job = administration();
    EXPECT_THAT(blockTexts(job, 2, Header), UnorderedElementsAreArray(want));
    // ElementsAreArray also checks the drawing order: first the vertical rule at x 75, then the
    // horizontal one at y 33.
    EXPECT_THAT(linesOf(job.block(2, annexFrames(), Header)),
                ElementsAreArray(std::vector<std::vector<double>>{{75, 14, 75, 42}, {75, 33, 192, 33}}));
}

// Declarant data are bold Arial under sans captions; the devengo boxes hold the year and the
// period one character at a time, "0" and "3" for 2003, then "2" and "T".
TEST_F(AnnexSheetsTest, TaxpayerBlockOfTheSheet) {
    EXPECT_THAT(blockTexts(administration(), 2, Taxpayer), UnorderedElementsAreArray(expected({
        {A::Centrado, 10, 48, "Subj. pasiboaren", sans(7, true), 30},
        {A::Centrado, 10, 51, "identifikazioa", sans(7, true), 30},
        {A::Centrado, 10, 56, "Identificación del", sans(7, true), 30},
        {A::Centrado, 10, 59, "Sujeto pasivo", sans(7, true), 30},
        {A::Centrado, 166, 45, "Sortzapena", sans(7, true), 26},
        {A::Centrado, 166, 48, "Devengo", sans(7, true), 26},
        {A::Izquierda, 41, 45, "IZF / NIF", sans(7)},
        {A::Izquierda, 59, 45, "Deiturak eta izena edo sozietatearen izena / Apellidos y nombre (o razón social)", sans(7)},
        {A::Izquierda, 166, 56, "Ekitaldia", sans(7)},
        {A::Izquierda, 166, 59, "Ejercicio", sans(7)},
        {A::Izquierda, 166, 64, "Zergaldia", sans(7)},
        {A::Izquierda, 166, 67, "Periodo", sans(7)},
        {A::Izquierda, 41, 56, "Zerga helbidea / Domicilio fiscal", sans(7)},
        {A::Izquierda, 134, 56, "Zk. / Núm.", sans(7)},
        {A::Izquierda, 150, 56, "Solairua / Piso", sans(7)},
        {A::Izquierda, 41, 66, "Udalerria eta probintzia / Municipio y Provincia", sans(7)},
        {A::Izquierda, 138, 66, "Telefonoa / Teléfono", sans(7)},
        {A::Izquierda, 41, 51, "12345678Z", arial(7, true)},
        {A::Izquierda, 60, 51, "GASOLINERA URBELTZ", arial(7, true)},
        {A::Izquierda, 41, 62, "CL/ KALE NAGUSIA", arial(7, true)},
        {A::Izquierda, 134, 62, "7", arial(7, true)},
        {A::Izquierda, 150, 62, "2", arial(7, true)},
        {A::Izquierda, 41, 72, "URBELTZ ARDEKA", arial(7, true)},
        {A::Izquierda, 138, 72, "999 123456", arial(7, true)},
        {A::Izquierda, 184, 58, "0", arial(7, true)},
        {A::Izquierda, 188, 58, "3", arial(7, true)},
        {A::Izquierda, 184, 66, "2", arial(7, true)},
        {A::Izquierda, 188, 66, "T", arial(7, true)},
    })));
}

// Each line of the declaration fills one band, four units below the previous one, starting at
// 100.5 for centred texts and 102 for right-aligned amounts. A zero exempt figure prints empty,
// while a zero amount prints 0.00. The total sums the amounts, 296.79 + 30.05 + 184.01 + 0.00 =
// 510.85, and is printed on the Total line at y 200.
TEST_F(AnnexSheetsTest, BreakdownCaptionsRowsAndTotal) {
    const Job job = administration();
    EXPECT_THAT(blockTexts(job, 2, Breakdown), UnorderedElementsAreArray(expected({
        {A::Centrado, 10, 77, "KUOTEN ETA HORNIKUNTZA SALBUETSIEN BANAKETA", sans(7, true), 182},
        {A::Centrado, 10, 81, "DESGLOSE DE CUOTAS Y SUMINISTROS EXENTOS", sans(7, true), 182},
        {A::Centrado, 10, 87, "TXIKIZKAKOEN", sans(7, true), 58},
        {A::Centrado, 10, 90, "IDENTIFIKAZIO KODEA", sans(7, true), 58},
        {A::Centrado, 10, 94, "CODIGO IDENTIFICACION", sans(7, true), 58},
        {A::Centrado, 10, 97, "MINORISTA", sans(7, true), 58},
        {A::Centrado, 69, 92, "P", sans(7, true), 8},
        {A::Centrado, 80, 87, "HORNIKUNTZA ETA AUTOKONTSUMO SALBUETSIAK", sans(7, true), 58},
        {A::Centrado, 80, 90, "SUMINISTROS Y AUTOCONSUMOS EXENTOS", sans(7, true), 58},
        {A::Centrado, 77, 94, "Litro edo tona milakoak", sans(7, true), 58},
        {A::Centrado, 77, 97, "Miles de litros o toneladas", sans(7, true), 58},
        {A::Centrado, 135, 90, "KUOTA LIKIDOA", sans(7, true), 58},
        {A::Centrado, 135, 94, "CUOTA LIQUIDA", sans(7, true), 58},
        {A::Izquierda, 120, 197, "Guztira", sans(7, true)},
        {A::Izquierda, 120, 200, "Total..................", sans(7, true)},
        {A::Centrado, 10, 100.5, "CIM-A", arial(7, true), 58},
        {A::Centrado, 69, 100.5, "1", arial(7, true), 8},
        {A::Derecha, 110, 102, "1,500.00", arial(7, true)},
        {A::Derecha, 170, 102, "296.79", arial(7, true)},
        {A::Centrado, 10, 104.5, "CIM-A", arial(7, true), 58},
        {A::Centrado, 69, 104.5, "3", arial(7, true), 8},
        {A::Derecha, 110, 106, "", arial(7, true)},
        {A::Derecha, 170, 106, "30.05", arial(7, true)},
        {A::Centrado, 10, 108.5, "CIM-B", arial(7, true), 58},
        {A::Centrado, 69, 108.5, "1", arial(7, true), 8},
        {A::Derecha, 110, 110, "", arial(7, true)},
        {A::Derecha, 170, 110, "184.01", arial(7, true)},
        {A::Centrado, 10, 112.5, "CIM-B", arial(7, true), 58},
        {A::Centrado, 69, 112.5, "4", arial(7, true), 8},
        {A::Derecha, 110, 114, "250.00", arial(7, true)},
        {A::Derecha, 170, 114, "0.00", arial(7, true)},
        {A::Derecha, 170, 200, "510.85", arial(7, true)},
    })));
    // 5 rules and 25 lines bounding the 24 row bands.
    EXPECT_EQ(linesOf(job.block(2, annexFrames(), Breakdown)).size(), 5u + 25);
}

TEST_F(AnnexSheetsTest, SignatureBlockOfTheSheet) {
    EXPECT_THAT(blockTexts(administration(), 2, Signature), UnorderedElementsAreArray(expected({
        {A::Izquierda, 58, 207, "Data / Fecha", sans(8)},
        {A::Izquierda, 75, 211, "Aitortzailearen sinadura", sans(8)},
        {A::Izquierda, 77, 214, "Firma del Declarante", sans(8)},
        {A::Izquierda, 85, 207, "2003/05/01ean /// 01/05/2003", arial(8, true)},
    })));
}

// With all four copies requested, the jobs come back in the order of the flags. Every copy labels
// its main page at y 243, and only the copies with a second page repeat the label at y 246. The
// bank copy has one page although there are two establishments.
TEST_F(AnnexSheetsTest, EveryCopyButTheBanksCarriesTheSheetsWithItsOwnLabel) {
    ASSERT_TRUE(print(true, true, true, true));
    ASSERT_EQ(jobs.size(), 4u);
    const std::pair<int, const char*> want[] = {
        {2, "ADMINISTRAZIOARENTZAKO ALEA / EJEMPLAR PARA LA ADMINISTRACION"},
        {2, "AITORTZAILEAREN ALEA / EJEMPLAR PARA EL INTERESADO"},
        {2, "ZIRRIBORROA / BORRADOR"},
        {1, "BANKUARENTZAKO ALEA / EJEMPLAR PARA LA ENTIDAD BANCARIA"}};
    for (size_t j = 0; j < 4; ++j) {
        // Names the copy in any failure reported inside this iteration.
        SCOPED_TRACE(want[j].second);
        EXPECT_EQ(jobs[j].pages(), want[j].first);
        EXPECT_THAT(jobs[j].texts(1), Contains(expected({A::Centrado, 12, 243, want[j].second, arial(9), 180})));
        if (want[j].first == 2) {
            EXPECT_THAT(jobs[j].texts(2), Contains(expected({A::Centrado, 12, 246, want[j].second, arial(8), 180})));
        }
    }
}

// 25 lines: a full sheet and a second one with one row; each sheet totals its own amounts.
TEST_F(AnnexSheetsTest, TwentyFiveLinesGiveTwoSheetsEachWithItsOwnTotal) {
    // A sheet holds 24 bands, so 25 lines give the main page, one full sheet and a sheet with one
    // line.
    const Job job = draw(withLines(25), ImprimirKR::Interesado);
    ASSERT_EQ(job.pages(), 3);
    const std::vector<Row> first = rowTexts(job, 2);
    ASSERT_EQ(first.size(), 24u * 4 + 1);
    EXPECT_EQ(first[0], expected({A::Centrado, 10, 100.5, "CIM-01", arial(7, true), 58}));
    EXPECT_EQ(first[4 * 23 + 3], expected({A::Derecha, 170, 194, "0.24", arial(7, true)}));
    EXPECT_EQ(first.back(), expected({A::Derecha, 170, 200, "3.00", arial(7, true)}));  // 1 + ... + 24
    EXPECT_THAT(rowTexts(job, 3), ElementsAreArray(expected({
        {A::Centrado, 10, 100.5, "CIM-13", arial(7, true), 58},
        {A::Centrado, 69, 100.5, "1", arial(7, true), 8},
        {A::Derecha, 110, 102, "25.00", arial(7, true)},
        {A::Derecha, 170, 102, "0.25", arial(7, true)},
        {A::Derecha, 170, 200, "0.25", arial(7, true)},
    })));
    // Sheet k sits on page k + 1 and must read k of 2.
    for (int k = 1; k <= 2; ++k) {
        const std::vector<Row> header = textsOf(job.block(k + 1, annexFrames(), Header));
        for (const Row& r : numbering(k, 2)) EXPECT_THAT(header, Contains(r)) << "sheet " << k;
    }
}

TEST_F(AnnexSheetsTest, FortyEightLinesFillTwoSheetsExactly) {
    // 48 lines fill exactly two sheets of 24, and no third, empty sheet is added.
    const Job job = draw(withLines(48), ImprimirKR::Borrador);
    ASSERT_EQ(job.pages(), 3);
    EXPECT_EQ(rowTexts(job, 2).size(), 24u * 4 + 1);
    const std::vector<Row> second = rowTexts(job, 3);
    ASSERT_EQ(second.size(), 24u * 4 + 1);
    EXPECT_EQ(second[4 * 23], expected({A::Centrado, 10, 192.5, "CIM-24", arial(7, true), 58}));
    // (25 + 48) * 24 / 2 = 876 hundredths, shown as 8.76.
    EXPECT_EQ(second.back(), expected({A::Derecha, 170, 200, "8.76", arial(7, true)}));  // 25 + ... + 48
    const std::vector<Row> header = textsOf(job.block(3, annexFrames(), Header));
    for (const Row& r : numbering(2, 2)) EXPECT_THAT(header, Contains(r));
    // The first numbering row is sheet number 1 at x 183, y 35; its absence shows the second sheet
    // does not also carry the first sheet's number.
    EXPECT_THAT(header, Not(Contains(numbering(1, 2)[0])));
}

TEST_F(AnnexSheetsTest, FortyNineLinesStartAThirdSheet) {
    // One line beyond two full sheets opens a third, making four pages.
    EXPECT_EQ(draw(withLines(49), ImprimirKR::Borrador).pages(), 4);
}

// withLines(2) gives two CIM-01 lines with products 1 and 2, which is one establishment and so no
// sheet. Renaming the second line's code makes two establishments and brings the sheet, so the
// count of distinct codes decides, not the count of lines.
TEST_F(AnnexSheetsTest, OneEstablishmentWithSeveralProductsHasNoSheet) {
    ImprimirKR::DatosImpresion datos = withLines(2);
    EXPECT_EQ(draw(datos, ImprimirKR::Administracion).pages(), 1);
    datos.Anexos[1].CIM = QStringLiteral("CIM-XX");
    EXPECT_EQ(draw(datos, ImprimirKR::Administracion).pages(), 2);
}

}  // namespace
