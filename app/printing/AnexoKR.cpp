// The establishment annex sheets: 24 annex lines a sheet, each sheet with its own total and its
// number out of the number of sheets.
#include "Dibujo.h"

namespace ImprimirKR::dibujo {

namespace {

// Sets the grid's band count, the slice of annex lines per sheet and the sheet count.
constexpr int kFilasPorHoja = 24;

// Each number is printed twice: at y 35 beside "Orri zk:" and "/", and at y 38 beside "Hoja:" and
// "de". The sheet number is at x 183 or 181.5, and the total always at 188.
void ImprimirNumeroHoja(PageDevice& d, int16_t hoja, int16_t hojas) {
    Fuente(d, kArial, 8, true);
    const auto I = Ancla::Izquierda;
    Rotulos(d, {{I, 183, 35, QString::number(hoja)},
                {I, 181.5, 38, QString::number(hoja)},
                {I, 188, 35, QString::number(hojas)},
                {I, 188, 38, QString::number(hojas)}});
}

void ImprimirCabeceraAnexo(PageDevice& d, const DatosImpresion& datos, int16_t hoja, int16_t hojas) {
    ImprimirMembrete(d, datos);
    d.SetFontName(kSans);
    Lineas(d, {{75, 14, 75, 42}, {75, 33, 192, 33}});
    const auto C = Ancla::Centrado;
    Fuente(d, kSans, 9, true);
    Rotulos(d, {{C, 70, 15, QStringLiteral("913 EREDUAREN ERANSKINA"), 126},
                {C, 70, 18, QStringLiteral("ANEXO DEL MODELO 913"), 126},
                {C, 70, 23, QStringLiteral("ESTABLEZIMENDUAREN ARABERAKO BANAKETAREN AITORPENA (EBA)"), 126},
                {C, 70, 26, QStringLiteral("DECLARACION DE DESGLOSE POR ESTABLECIMIENTOS (DDE)"), 126}});
    Fuente(d, kSans, 8, true);
    Rotulos(d, {{C, 77, 33.5, QStringLiteral("Zenbait hidrokarburoren txikizkako salmenten gaineko zerga"), 95},
                {C, 77, 37, QStringLiteral("Impuesto sobre ventas minoristas de determinados hidrocarburos"), 95}});
    Fuente(d, kSans, 8);
    const auto I = Ancla::Izquierda;
    Rotulos(d, {{I, 174, 35, QStringLiteral("Orri zk:")},
                {I, 186, 35, QStringLiteral("/")},
                {I, 174, 38, QStringLiteral("Hoja:")},
                {I, 184, 38, QStringLiteral("de")}});
    ImprimirNumeroHoja(d, hoja, hojas);
    // ImprimirNumeroHoja leaves the font bold; this resets it before the declarant block.
    d.SetFontBold(false);
}

void ImprimirBloqueDeclaranteAnexo(PageDevice& d, const DatosImpresion& datos) {
    DibujarRecuadro(d, 10, 44, 192, 74);
    d.SetFontName(kSans);
    Lineas(d, {{40, 44, 40, 74}, {58, 44, 58, 54}, {165, 44, 165, 74}, {133, 54, 133, 64},
               {149, 54, 149, 64}, {137, 64, 137, 74}, {165, 54, 192, 54}, {40, 54, 165, 54},
               {40, 64, 165, 64}});
    // Two pairs of 4-unit cells at x 182 and 186: the upper pair holds the year's digits, the
    // lower pair the period and "T", each centred by the text at x 184 and 188.
    for (const double x : {182, 186}) {
        DibujarRecuadro(d, x, 56, x + 4, 60);
        DibujarRecuadro(d, x, 64, x + 4, 68);
    }
    const auto C = Ancla::Centrado;
    const auto I = Ancla::Izquierda;
    Fuente(d, kSans, 7, true);
    Rotulos(d, {{C, 10, 48, QStringLiteral("Subj. pasiboaren"), 30},
                {C, 10, 51, QStringLiteral("identifikazioa"), 30},
                {C, 10, 56, QStringLiteral("Identificación del"), 30},
                {C, 10, 59, QStringLiteral("Sujeto pasivo"), 30},
                {C, 166, 45, QStringLiteral("Sortzapena"), 26},
                {C, 166, 48, QStringLiteral("Devengo"), 26}});
    Fuente(d, kSans, 7);
    Rotulos(d, {{I, 41, 45, QStringLiteral("IZF / NIF")},
                {I, 59, 45, QStringLiteral("Deiturak eta izena edo sozietatearen izena / Apellidos y nombre (o razón social)")},
                {I, 166, 56, QStringLiteral("Ekitaldia")},
                {I, 166, 59, QStringLiteral("Ejercicio")},
                {I, 166, 64, QStringLiteral("Zergaldia")},
                {I, 166, 67, QStringLiteral("Periodo")},
                {I, 41, 56, QStringLiteral("Zerga helbidea / Domicilio fiscal")},
                {I, 134, 56, QStringLiteral("Zk. / Núm.")},
                {I, 150, 56, QStringLiteral("Solairua / Piso")},
                {I, 41, 66, QStringLiteral("Udalerria eta probintzia / Municipio y Provincia")},
                {I, 138, 66, QStringLiteral("Telefonoa / Teléfono")}});
    d.SetFontName(kArial);
    d.SetFontBold(true);
    // For a four-digit Ejercicio, mid(2,1) and mid(3,1) print its third and fourth digits in the
    // two cells; a shorter number leaves one or both cells empty.
    const QString ejercicio = QString::number(datos.Ejercicio);
    Rotulos(d, {{I, 41, 51, datos.NIF},
                {I, 60, 51, datos.Nombre},
                {I, 41, 62, datos.Siglas + QStringLiteral("/ ") + datos.Domicilio},
                {I, 134, 62, SiNoCero(datos.Numero)},
                {I, 150, 62, datos.Piso},
                {I, 41, 72, datos.Munici + QLatin1Char(' ') + datos.NombreProvincia},
                {I, 138, 72, Telefono(datos)},
                {I, 184, 58, ejercicio.mid(2, 1)},
                {I, 188, 58, ejercicio.mid(3, 1)},
                {I, 184, 66, QString::number(datos.Periodo)},
                {I, 188, 66, QStringLiteral("T")}});
    d.SetFontBold(false);
}

void DibujarCuadriculaDesglose(PageDevice& d) {
    Lineas(d, {{10, 86, 192, 86}, {68, 86, 68, 196}, {76, 86, 76, 196}, {144, 86, 144, 202},
               {76, 94, 144, 94}});
    // banda 0 to 24 draws 25 lines from y 100 to 196, bounding 24 rows of 4 units. The columns at
    // 68 and 76 stop at 196, while the one at 144 runs on to 202 to frame the total.
    for (int banda = 0; banda <= kFilasPorHoja; ++banda) {
        const double y = 100 + 4 * banda;
        DibujarLinea(d, 10, y, 192, y);
    }
}

void ImprimirEtiquetasDesglose(PageDevice& d) {
    d.SetFontBold(true);
    const auto C = Ancla::Centrado;
    Rotulos(d, {{C, 10, 77, QStringLiteral("KUOTEN ETA HORNIKUNTZA SALBUETSIEN BANAKETA"), 182},
                {C, 10, 81, QStringLiteral("DESGLOSE DE CUOTAS Y SUMINISTROS EXENTOS"), 182},
                {C, 10, 87, QStringLiteral("TXIKIZKAKOEN"), 58},
                {C, 10, 90, QStringLiteral("IDENTIFIKAZIO KODEA"), 58},
                {C, 10, 94, QStringLiteral("CODIGO IDENTIFICACION"), 58},
                {C, 10, 97, QStringLiteral("MINORISTA"), 58},
                {C, 69, 92, QStringLiteral("P"), 8},
                {C, 80, 87, QStringLiteral("HORNIKUNTZA ETA AUTOKONTSUMO SALBUETSIAK"), 58},
                {C, 80, 90, QStringLiteral("SUMINISTROS Y AUTOCONSUMOS EXENTOS"), 58},
                {C, 77, 94, QStringLiteral("Litro edo tona milakoak"), 58},
                {C, 77, 97, QStringLiteral("Miles de litros o toneladas"), 58},
                {C, 135, 90, QStringLiteral("KUOTA LIKIDOA"), 58},
                {C, 135, 94, QStringLiteral("CUOTA LIQUIDA"), 58},
                {Ancla::Izquierda, 120, 197, QStringLiteral("Guztira")},
                {Ancla::Izquierda, 120, 200, QStringLiteral("Total..................")}});
}

// The rows of sheet `hoja` (from 1) and the total of their amounts.
void ImprimirFilasDesglose(PageDevice& d, const DatosImpresion& datos, int16_t hoja) {
    d.SetFontName(kArial);
    d.SetFontBold(true);
    // Sheet hoja starts at row 24 × (hoja − 1). For sheet 2 of 30 annex lines, primera is 24 and
    // ultima is min(48, 30) = 30, so the sheet prints six rows.
    const auto primera = static_cast<size_t>(kFilasPorHoja * (hoja - 1));
    const size_t ultima = std::min(primera + kFilasPorHoja, datos.Anexos.size());
    int64_t total = 0;
    for (size_t r = primera; r < ultima; ++r) {
        const LineaAnexo& linea = datos.Anexos[r];
        // j is the row within the sheet. Code and product are boxed from y 100.5 + 4j; amounts are
        // right-aligned at 102 + 4j, near the bottom of the same band.
        const double j = static_cast<double>(r - primera);
        Rotulos(d, {{Ancla::Centrado, 10, 100.5 + 4 * j, linea.CIM, 58},
                    {Ancla::Centrado, 69, 100.5 + 4 * j, QString::number(linea.Producto), 8},
                    {Ancla::Derecha, 110, 102 + 4 * j, ImporteOBlanco(linea.Exentas)},
                    {Ancla::Derecha, 170, 102 + 4 * j, Importe(linea.Cuota)}});
        // The total covers only this sheet's rows and is printed beside "Total" at y 200.
        total += linea.Cuota;
    }
    ImprimirDerecha(d, 170, 200, Importe(total));
}

void ImprimirBloqueDesglose(PageDevice& d, const DatosImpresion& datos, int16_t hoja) {
    DibujarRecuadro(d, 10, 76, 192, 202);
    d.SetFontName(kSans);
    DibujarCuadriculaDesglose(d);
    ImprimirEtiquetasDesglose(d);
    ImprimirFilasDesglose(d, datos, hoja);
    d.SetFontBold(false);
}

}  // namespace

void ImprimirHojasAnexo(PageDevice& d, const DatosImpresion& datos, int32_t tipo) {
    // Rounds up: 30 lines give (30 + 23) / 24 = 2 sheets, 24 give 1, and 0 give none, so no page
    // is printed at all.
    const auto hojas = static_cast<int16_t>((datos.Anexos.size() + kFilasPorHoja - 1) / kFilasPorHoja);
    for (int16_t k = 1; k <= hojas; ++k) {
        d.NewPage();
        // Each sheet opens its own page with the copy label from EtiquetaEjemplar(tipo) at y 246.
        ImprimirCentrado(d, 12, 246, 180, EtiquetaEjemplar(tipo));
        ImprimirCabeceraAnexo(d, datos, k, hojas);
        ImprimirBloqueDeclaranteAnexo(d, datos);
        ImprimirBloqueDesglose(d, datos, k);
        // The signature block starts at 204, just below the breakdown box, which ends at 202.
        ImprimirBloqueFirma(d, datos, 204, QStringLiteral("Aitortzailearen sinadura"), 75,
                            QStringLiteral("Firma del Declarante"));
    }
}

}  // namespace ImprimirKR::dibujo
