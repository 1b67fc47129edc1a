// The main page of the printed declaration, block by block, as a recording device keeps it.
#include <gmock/gmock.h>

#include "PrintTestKit.h"
#include "records/cKRImprimir.h"
#include "records/cKRDeclarante.h"
#include "common/cKRFecha.h"

using namespace printtest;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::UnorderedElementsAreArray;
using A = At;

namespace {

// Regions of the main page; a value is passed with mainFrames() to Job::block to select the calls
// recorded inside that region of page 1.
enum Block { Header, Declarant, Liquidation, ZeroLiquidation, Signature, PaymentLetter };

// Reads page 1 of the printed declaration region by region from the recorded calls.
class DeclarationPageTest : public PrintTest {
protected:
    // The administration's copy of the declaration of the road.
    Job printed(bool entBank = false) {
        // Requests either the first copy or, with entBank, only the fourth (bank) copy. Exactly
        // one job is expected, and an empty Job is returned rather than reading front() of an
        // empty list.
        EXPECT_TRUE(print(!entBank, false, false, entBank));
        EXPECT_EQ(jobs.size(), 1u);
        return jobs.empty() ? Job() : jobs.front();
    }
    // Texts of one region of page 1, the main page of every copy.
    static std::vector<Row> blockTexts(const Job& job, Block block) {
        return textsOf(job.block(1, mainFrames(), block));
    }
};

// The only data in this region are the year and the period, both in bold Arial; everything else is
// a sans caption.
TEST_F(DeclarationPageTest, HeaderTextsStandWhereTheFormPutsThem) {
    EXPECT_THAT(blockTexts(printed(), Header), UnorderedElementsAreArray(expected({
        {A::EnPosicion, 32, 16, "Ardekako Foru Aldundia", sans(7)},
        {A::EnPosicion, 32, 19, "Diputación Foral de Ardeka", sans(7)},
        {A::EnPosicion, 12, 31, "Ogasun eta Finantza Saila", sans(7)},
        {A::EnPosicion, 12, 34, "Departamento de Hacienda y Finanzas", sans(7)},
        {A::Centrado, 12, 38, "www.ardeka.invalid", sans(7), 50},
        {A::Centrado, 70, 15, "Zenbait Hidrokarburoren Txikizkako", sans(9, true), 100},
        {A::Centrado, 70, 18, "Salmenten gaineko Zerga", sans(9, true), 100},
        {A::Centrado, 70, 23, "Impuesto sobre Ventas Minoristas de", sans(9, true), 100},
        {A::Centrado, 70, 26, "Determinados Hidrocarburos", sans(9, true), 100},
        {A::Centrado, 75, 30.5, "Sortzapena / Devengo", sans(9, true), 95},
        {A::EnPosicion, 76, 35, "Ekitaldia / Ejercicio", sans(8)},
        {A::EnPosicion, 123, 35, "Epealdia / Periodo", sans(8)},
        {A::Centrado, 170, 22, "913", sans(30, true), 22},
        {A::Izquierda, 76, 40, "2003", arial(8, true)},
        {A::Izquierda, 123, 40, "2º Trimestre", arial(8, true)},
    })));
}

TEST_F(DeclarationPageTest, HeaderFrameLogoAndRules) {
    // block() returns the calls in drawing order, which both the ordered check of the six rules
    // and the index into the calls below rely on.
    const std::vector<Call> header = printed().block(1, mainFrames(), Header);
    EXPECT_THAT(linesOf(header), ElementsAreArray(std::vector<std::vector<double>>{
        {75, 14, 75, 42}, {122, 34, 122, 42}, {170, 14, 170, 42}, {75, 30, 170, 30},
        {75, 34, 170, 34}, {75, 38, 170, 38}}));
    // The second recorded call of the header is the logo; its kind is asserted before its position
    // and picture size are read.
    ASSERT_EQ(header[1].kind, RecordingPageDevice::Kind::Picture);
    EXPECT_EQ(std::make_pair(header[1].x1, header[1].y1), std::make_pair(10.5, 14.5));
    EXPECT_EQ(header[1].pictureSize, QSize(50, 63));
}

// With two establishments, the line for the establishment's address and code keeps its captions
// but gets no values.
TEST_F(DeclarationPageTest, DeclarantBlockWithTwoEstablishmentsLeavesTheEstablishmentLineEmpty) {
    const Job job = printed();
    EXPECT_THAT(blockTexts(job, Declarant), UnorderedElementsAreArray(expected({
        {A::Izquierda, 21, 46, "IFZ / NIF", sans(8)},
        {A::Izquierda, 50, 46, "Deiturak eta izena, edo sozietate izena / Apellidos y Nombre o Razón Social", sans(8)},
        {A::Izquierda, 21, 54, "Zerga helbidea / Domicilio fiscal", sans(8)},
        {A::Izquierda, 101, 54, "Zk./Nº", sans(8)},
        {A::Izquierda, 121, 54, "Solairua/Piso", sans(8)},
        {A::Izquierda, 141, 54, "Aldea/Mano", sans(8)},
        {A::Izquierda, 161, 54, "Telefonoa/Teléfono", sans(8)},
        {A::Izquierda, 21, 62, "Udalerria / Municipio", sans(8)},
        {A::Izquierda, 101, 62, "Probintzia / Provincia", sans(8)},
        {A::Izquierda, 141, 62, "Posta kodea / Cód. Postal", sans(8)},
        {A::Izquierda, 21, 70, "ESTABLEZIMENDUAren helbidea, herria, udalerria eta probintzia", sans(8)},
        {A::Izquierda, 21, 73, "Domicilio, localidad municipio y provincia del ESTABLECIMIENTO", sans(8)},
        {A::Izquierda, 171, 70, "TIK kodea", sans(8)},
        {A::Izquierda, 171, 73, "C.I.M.", sans(8)},
        {A::Izquierda, 22, 50, "12345678Z", arial(8, true)},
        {A::Izquierda, 50, 50, "GASOLINERA URBELTZ", arial(8, true)},
        {A::Izquierda, 22, 59, "CL/ KALE NAGUSIA", arial(8, true)},
        {A::Izquierda, 101, 59, "7", arial(8, true)},
        {A::Izquierda, 121, 59, "2", arial(8, true)},
        {A::Izquierda, 141, 59, "IZQ", arial(8, true)},
        {A::Izquierda, 161, 59, "999 123456", arial(8, true)},
        {A::Izquierda, 22, 67, "URBELTZ", arial(8, true)},
        {A::Izquierda, 101, 67, "ARDEKA", arial(8, true)},
        {A::Izquierda, 141, 67, "01001", arial(8, true)},
    })));
    const std::vector<Call> block = job.block(1, mainFrames(), Declarant);
    // As in the header, the second call of the block is a picture, here at (10.5, 52) with size 30
    // by 82; the block also draws twelve lines.
    ASSERT_EQ(block[1].kind, RecordingPageDevice::Kind::Picture);
    EXPECT_EQ(std::make_tuple(block[1].x1, block[1].y1, block[1].pictureSize),
              std::make_tuple(10.5, 52.0, QSize(30, 82)));
    EXPECT_EQ(linesOf(block).size(), 12u);
}

TEST_F(DeclarationPageTest, ASingleEstablishmentIsPrintedOnTheMainPageWithoutAnnexSheets) {
    // After the annex rows with T04_CSES = 2 are removed, one establishment remains. Its address
    // and code become the last two texts of the block, on the y 78 line, and the job has no sheet.
    testsupport::runSql(mdbmod, "DELETE FROM T04_ANEXOS WHERE T04_CSES = 2");
    const Job job = printed();
    const std::vector<Row> texts = blockTexts(job, Declarant);
    EXPECT_THAT(std::vector<Row>(texts.end() - 2, texts.end()), ElementsAreArray(expected({
        {A::Izquierda, 22, 78, "POLIGONO ERROTA 4 URBELTZ ARDEKA", arial(8, true)},
        {A::Izquierda, 175, 78, "CIM-A", arial(8, true)},
    })));
    EXPECT_EQ(job.pages(), 1);
}

TEST_F(DeclarationPageTest, EmptyPhoneAndNumberPrintBlankAndThePostalCodeKeepsFiveDigits) {
    // Zeroing these fields gives three results: Numero prints empty, zero Telepre turns "999
    // 123456" into " 123456" with the space kept, and CPost is padded to five digits as 00000.
    cKRDeclarante& dte = GeneralKR::objDeclarante();
    dte.Numero = 0;
    dte.Telepre = 0;
    dte.CPost = 0;
    const std::vector<Row> texts = blockTexts(printed(), Declarant);
    for (const Placed& p : std::initializer_list<Placed>{{A::Izquierda, 101, 59, "", arial(8, true)},
                                                          {A::Izquierda, 161, 59, " 123456", arial(8, true)},
                                                          {A::Izquierda, 141, 67, "00000", arial(8, true)}})
        EXPECT_THAT(texts, testing::Contains(expected(p)));
}

// Products 1, 3 and 4 have figures, 2, 5 and 6 none: three rows closed up from the top band.
TEST_F(DeclarationPageTest, LiquidationRowsCloseUpAndBlankZeroExemptOrBase) {
    // The three filled products take the first three bands, 4 units apart from 95.5. Each amount
    // is base times rate: 20,000.00 * 0.02404 = 480.80 and 5,000.00 * 0.00601 = 30.05, giving a
    // total of 480.80 + 30.05 + 0.00 = 510.85. A zero exempt or base figure prints empty, while a
    // zero amount prints 0.00.
    EXPECT_THAT(blockTexts(printed(), Liquidation), UnorderedElementsAreArray(expected({
        {A::Centrado, 10, 83, "Likidazioa / Liquidación", sans(9, true), 182},
        {A::Centrado, 13, 88, "Produktua", sans(8), 31},
        {A::Centrado, 13, 91, "Producto", sans(8), 31},
        {A::Centrado, 49, 88, "Hornidura eta autokon. salbuetsiak", sans(8), 31},
        {A::Centrado, 49, 91, "Sumi. y autoconsum. exen.", sans(8), 31},
        {A::Centrado, 85, 88, "Oinarri ezargarria", sans(8), 31},
        {A::Centrado, 85, 91, "Base imponible", sans(8), 31},
        {A::Centrado, 121, 88, "Zerga tasa", sans(8), 31},
        {A::Centrado, 121, 91, "Tipo impositivo", sans(8), 31},
        {A::Centrado, 157, 88, "Kuota", sans(8), 31},
        {A::Centrado, 157, 91, "Cuota", sans(8), 31},
        {A::Izquierda, 110, 121, "Ordaintzeko kuota, guztira", sans(8, true)},
        {A::Izquierda, 110, 124, "Cuota total a ingresar ........", sans(8, true)},
        {A::Centrado, 13, 95.5, "1", arial(8, true), 31},
        {A::Derecha, 79, 97, "1,500.00", arial(8, true)},
        {A::Derecha, 115, 97, "20,000.00", arial(8, true)},
        {A::Derecha, 151, 97, "0.02404", arial(8, true)},
        {A::Derecha, 187, 97, "480.80", arial(8, true)},
        {A::Centrado, 13, 99.5, "3", arial(8, true), 31},
        {A::Derecha, 79, 101, "", arial(8, true)},
        {A::Derecha, 115, 101, "5,000.00", arial(8, true)},
        {A::Derecha, 151, 101, "0.00601", arial(8, true)},
        {A::Derecha, 187, 101, "30.05", arial(8, true)},
        {A::Centrado, 13, 103.5, "4", arial(8, true), 31},
        {A::Derecha, 79, 105, "250.00", arial(8, true)},
        {A::Derecha, 115, 105, "", arial(8, true)},
        {A::Derecha, 151, 105, "0.001", arial(8, true)},
        {A::Derecha, 187, 105, "0.00", arial(8, true)},
        {A::Derecha, 187, 122, "510.85", arial(8, true)},
    })));
}

// The printed amounts and rates follow the user's regional settings.
TEST_F(DeclarationPageTest, AmountsAndRatesFollowTheUsersRegionalSettings) {
    struct Caso {
        const char* locale;
        std::vector<const char*> textos;  // product 1's exempt, base, rate and amount; the total
    };
    // The C locale groups thousands with commas and uses a decimal point; the Spanish and Basque
    // locales swap the two signs, and the rate keeps its five decimals in each.
    const Caso casos[] = {{"C.UTF-8", {"1,500.00", "20,000.00", "0.02404", "480.80", "510.85"}},
                          {"es_ES.UTF-8", {"1.500,00", "20.000,00", "0,02404", "480,80", "510,85"}},
                          {"eu_ES.UTF-8", {"1.500,00", "20.000,00", "0,02404", "480,80", "510,85"}}};
    for (const Caso& caso : casos) {
        const testsupport::RegionalSettings ajustes(caso.locale);
        // An unavailable locale fails the case here, instead of comparing texts printed under
        // another locale.
        ASSERT_TRUE(ajustes.taken()) << caso.locale;
        // printed() expects exactly one job and reads the first, so the previous case's job must
        // be cleared.
        jobs.clear();
        QStringList impresos;
        for (const Row& row : blockTexts(printed(), Liquidation)) impresos << row.text;
        for (const char* texto : caso.textos) EXPECT_TRUE(impresos.contains(texto)) << texto << " " << caso.locale;
    }
}

// The printing reloads the declaration: a stored rate of product 1 of 0 brings the six rates of
// the declaration's period from the reference data; any other stored rate is printed as stored.
TEST_F(DeclarationPageTest, AZeroFirstRateIsPrintedAsTheRatesOfThePeriod) {
    // Reference rates for 2003, period 2, stored in millionths: 30000 prints as 0.03, 7000 as
    // 0.007 and 2000 as 0.002.
    testsupport::runSql(mdblec, "INSERT INTO T01_TIPOS (T01_EJERCICIO, T01_PERIODO, T01_CODPROD, T01_TIPIMP)"
                                " VALUES (2003, 2, 1, 30000), (2003, 2, 2, 31000), (2003, 2, 3, 7000),"
                                " (2003, 2, 4, 2000), (2003, 2, 5, 32000), (2003, 2, 6, 8000)");
    struct Case {
        const char* tipo1;
        std::vector<const char*> tipos;  // of the printed rows: products 1, 3 and 4
    } cases[] = {{"0", {"0.03", "0.007", "0.002"}}, {"24050", {"0.02405", "0.00601", "0.001"}}};
    for (const Case& c : cases) {
        // Only product 1's stored rate differs between the cases.
        testsupport::runSql(mdbmod, std::string("UPDATE T03_DECLARACIONES SET T03_TIPIM1 = ") + c.tipo1);
        jobs.clear();
        const std::vector<Row> texts = blockTexts(printed(), Liquidation);
        // The printed rows are products 1, 3 and 4, in bands at y 97, 101 and 105.
        for (size_t k = 0; k < c.tipos.size(); ++k)
            EXPECT_THAT(texts, testing::Contains(expected({A::Derecha, 151, 97 + 4.0 * static_cast<double>(k),
                                                            c.tipos[k], arial(8, true)})))
                << c.tipo1;
        // The amounts are printed as stored.
        EXPECT_THAT(texts, testing::Contains(expected({A::Derecha, 187, 97, "480.80", arial(8, true)})));
    }
}

TEST_F(DeclarationPageTest, LiquidationGridRulesSevenBandsInEveryColumn) {
    const std::vector<Call> block = printed().block(1, mainFrames(), Liquidation);
    // One rule plus seven band lines in each of the five columns: 1 + 5 * 7 = 36.
    EXPECT_EQ(linesOf(block).size(), 1u + 5 * 7);
    // The outer frame comes first, then one 31-wide column box every 36 units from x 13; only the
    // amount column reaches y 126, enclosing the total.
    EXPECT_THAT(rectanglesOf(block), ElementsAreArray(std::vector<std::vector<double>>{
        {10, 82, 192, 130}, {13, 95, 44, 119}, {49, 95, 80, 119}, {85, 95, 116, 119},
        {121, 95, 152, 119}, {157, 95, 188, 126}}));
}

TEST_F(DeclarationPageTest, BankCopyHasOnlyTheTotalBoxAndTheTotal) {
    const Job job = printed(true);
    // The bank copy's document name joins 913, the NIF, the year with the period, and the copy's
    // name.
    EXPECT_EQ(job.documento, "913_12345678Z_2003-2T_EntidadBancaria");
    const std::vector<Call> block = job.block(1, mainFrames(), Liquidation);
    EXPECT_THAT(textsOf(block), UnorderedElementsAreArray(expected({
        {A::Centrado, 10, 83, "Likidazioa / Liquidación", sans(9, true), 182},
        {A::Izquierda, 110, 121, "Ordaintzeko kuota, guztira", sans(8, true)},
        {A::Izquierda, 110, 124, "Cuota total a ingresar ........", sans(8, true)},
        {A::Derecha, 187, 122, "510.85", arial(8, true)},
    })));
    // Of the grid, only the rule under the title is drawn. Of the boxes, only the frame and the
    // total box (157–188 by 119–126) remain, the latter being the foot of the amount column on the
    // other copies.
    EXPECT_EQ(linesOf(block), (std::vector<std::vector<double>>{{10, 87, 192, 87}}));
    EXPECT_EQ(rectanglesOf(block), (std::vector<std::vector<double>>{{10, 82, 192, 130}, {157, 119, 188, 126}}));
    // Two establishments, yet no annex sheet.
    EXPECT_EQ(job.pages(), 1);
}

TEST_F(DeclarationPageTest, ZeroLiquidationBlockWithoutTheMarkWhenThereIsAnAmount) {
    // With a non-zero total, the box at 182–188 by 137–142 stays empty; the vertical line at x 40
    // separates the caption from the explanatory text.
    const std::vector<Call> block = printed().block(1, mainFrames(), ZeroLiquidation);
    EXPECT_THAT(textsOf(block), UnorderedElementsAreArray(expected({
        {A::Centrado, 10, 136, "Ordainketarik gabe", sans(8, true), 31},
        {A::Centrado, 10, 140, "Sin ingreso", sans(8, true), 31},
        {A::Izquierda, 42, 134, "Zerga honen likidazioak ZERO KUOTA LIKIDOA eman badu zergaldi eta ekitaldian,", sans(8)},
        {A::Izquierda, 42, 137, "\"X\" bat jarri behar da ondoko laukian:", sans(8)},
        {A::Izquierda, 42, 142, "Si la liquidación correspondiente a este tributo, por el ejercicio y periodo considerado resulta CON CUOTA ", sans(8)},
        {A::Izquierda, 42, 145, "LIQUIDA CERO marque con una \"X\" el recuadro al efecto:", sans(8)},
    })));
    EXPECT_EQ(rectanglesOf(block), (std::vector<std::vector<double>>{{10, 132, 192, 148}, {182, 137, 188, 142}}));
    EXPECT_EQ(linesOf(block), (std::vector<std::vector<double>>{{40, 132, 40, 148}}));
}

TEST_F(DeclarationPageTest, ZeroTotalTicksTheBoxAndPrintsTheTotalAsZero) {
    // Zeroing the stored total ticks the box, with the X at 184, 139 inside it. The total still
    // prints 0.00 rather than empty, unlike zero exempt or base figures.
    testsupport::runSql(mdbmod, "UPDATE T03_DECLARACIONES SET T03_TOTCUO = 0");
    const Job job = printed();
    EXPECT_THAT(blockTexts(job, ZeroLiquidation),
                testing::Contains(expected({A::Izquierda, 184, 139, "X", arial(8, true)})));
    EXPECT_THAT(blockTexts(job, Liquidation),
                testing::Contains(expected({A::Derecha, 187, 122, "0.00", arial(8, true)})));
}

TEST_F(DeclarationPageTest, SignatureBlockPrintsThePresentationDateInBothLayouts) {
    // The presentation date appears once as year/month/day with "ean" appended and once as
    // day/month/year, separated by "///".
    EXPECT_THAT(blockTexts(printed(), Signature), UnorderedElementsAreArray(expected({
        {A::Izquierda, 58, 153, "Data / Fecha", sans(8)},
        {A::Izquierda, 73, 157, "Subjektu pasiboaren sinadura", sans(8)},
        {A::Izquierda, 77, 160, "Firma del Sujeto Pasivo", sans(8)},
        {A::Izquierda, 85, 153, "2003/05/01ean /// 01/05/2003", arial(8, true)},
    })));
}

TEST_F(DeclarationPageTest, PaymentLetterCarriesItsCaptionsAndPicture) {
    const std::vector<Call> block = printed().block(1, mainFrames(), PaymentLetter);
    EXPECT_THAT(textsOf(block), UnorderedElementsAreArray(expected({
        {A::Centrado, 28, 195, "Ordainketa-gutuna / Carta de pago", sans(8), 164},
        {A::Izquierda, 30, 238, "Zigilua eta sinadura / Sello y Firma", sans(8)},
        {A::Izquierda, 78, 238, "Entitatearen gakoa / Clave Entidad", sans(8)},
        {A::Izquierda, 128, 238, "Data / Fecha", sans(8)},
        {A::Izquierda, 160, 238, "Zenbatekoa / Importe", sans(8)},
    })));
    // The second recorded call of the block is the payment letter's picture, at (12, 196) with
    // size 49 by 142. A single vertical line at x 28 spans the letter from 192 to 241.
    ASSERT_EQ(block[1].kind, RecordingPageDevice::Kind::Picture);
    EXPECT_EQ(std::make_tuple(block[1].x1, block[1].y1, block[1].pictureSize),
              std::make_tuple(12.0, 196.0, QSize(49, 142)));
    EXPECT_EQ(linesOf(block), (std::vector<std::vector<double>>{{28, 192, 28, 241}}));
}

TEST_F(DeclarationPageTest, InBasqueOnlyTheQuarterAndTheProvinceFollowTheLanguage) {
    // Switching the language to "E" changes the quarter to "2. hiruhilekoa", and province 1 prints
    // as ARABA. The institutional header and the two-layout date stay as in the other tests.
    GeneralKR::objFecha().IDI(QStringLiteral("E"));
    GeneralKR::objDeclarante().Provin = 1;
    GeneralKR::objImprimir().FechaPresentacion = QStringLiteral("2003/05/01");
    const Job job = printed();
    EXPECT_THAT(blockTexts(job, Header),
                testing::Contains(expected({A::Izquierda, 123, 40, "2. hiruhilekoa", arial(8, true)})));
    EXPECT_THAT(blockTexts(job, Header),
                testing::Contains(expected({A::EnPosicion, 32, 16, "Ardekako Foru Aldundia", sans(7)})));
    EXPECT_THAT(blockTexts(job, Declarant),
                testing::Contains(expected({A::Izquierda, 101, 67, "ARABA", arial(8, true)})));
    EXPECT_THAT(blockTexts(job, Signature),
                testing::Contains(expected({A::Izquierda, 85, 153, "2003/05/01ean /// 01/05/2003", arial(8, true)})));
}

}  // namespace
