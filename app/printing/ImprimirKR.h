// The printed declaration (form 913): the main page of six framed blocks and, for two or more
// establishments, the establishment annex sheets; each chosen copy is one print job. Every fixed
// text is printed in Basque and Spanish at once; positions are millimetres from the top-left
// corner of the printable page.
//
// Everything a page shows is gathered first into DatosImpresion (CargarDatosImpresion), and the
// pages are drawn from it alone.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class PageDevice;

namespace ImprimirKR {

// The copies (the kind of ImprimirEjemplar).
enum Ejemplar : int32_t { Borrador = 0, Administracion = 1, Interesado = 2, EntidadBancaria = 3 };

// The sums of one product: exempt supplies, base and amount in hundredths, the rate in
// millionths.
struct Producto {
    int64_t Exentas = 0;
    int64_t Base = 0;
    int64_t Tipo = 0;
    int64_t Cuota = 0;
};

// One annex line with its establishment (a row of the data server's annex print table).
struct LineaAnexo {
    QString CIM;
    QString Domicilio;
    QString NombreProvincia;  // in the program's language, upper case
    QString Municipio;
    int32_t Producto = 0;
    int64_t Exentas = 0;
    int64_t Cuota = 0;
};

struct DatosImpresion {
    // The declarant.
    QString NIF, Nombre, Siglas, Domicilio, Piso, Mano, Munici;
    QString NombreProvincia;  // of the declarant's province, in the program's language
    int32_t Numero = 0;
    int32_t CPost = 0;
    int16_t Telepre = 0;
    int32_t TelNum = 0;
    // The period and the presentation date as printed.
    int16_t Ejercicio = 0;
    int16_t Periodo = 0;
    QString TextoPeriodo;  // the quarter in the program's language
    QString LineaFecha;    // "yyyy/mm/dd" + Basque day suffix, " /// ", "dd/mm/yyyy"
    // The declaration: products 1 to 6 and the total amount (hundredths).
    std::array<Producto, 6> Productos{};
    int64_t TotalCuota = 0;
    // The annex lines, the lines of one establishment together.
    std::vector<LineaAnexo> Anexos;
    // The tax department's name in Basque and in Spanish, and the authority's web address.
    QString HaciendaEuskera, HaciendaCastellano, DireccionWeb;
};

// The authority's web address printed in the headers.
inline const QString kDireccionWeb = QStringLiteral("www.ardeka.invalid");

// Gathers what the pages of the open declaration (objDeclaraciones.CSDC) show: the current
// declarant, the print options, the declaration reloaded into objDeclaraciones and its annex
// lines from the data server, and the names they print. Nothing when the declaration is no longer
// stored (another copy of the program deleted it).
std::optional<DatosImpresion> CargarDatosImpresion();

// The presentation date line: the Basque date with its day suffix, " /// ", the Spanish date
// ("2003/04/15ean /// 15/04/2003"); `fecha` in the layout of the program's language.
QString LineaFecha(const QString& fecha);
// The number of establishments: changes of retailer code from one line to the next.
int NumeroEstablecimientos(const std::vector<LineaAnexo>& anexos);
// The label printed on every page of a copy.
QString EtiquetaEjemplar(int32_t tipo);
// The name of a copy's document: form, taxpayer id, year, quarter and copy.
QString NombreDocumento(const DatosImpresion& datos, int32_t tipo);

// Prints the copies chosen in the print options of the open declaration objDeclaraciones.CSDC,
// which it reloads first, in the order administration, taxpayer, draft, bank, each as its own job;
// copies written as PDF files are then told in one message. A failure cancels the job in progress
// and is shown in the error report. Answers whether every chosen copy was delivered; false at
// once while another run is in progress.
bool ImprimirDeclaracion();
// One copy, as one job on `d`: the main page, then the annex sheets (every copy but the bank's,
// with two or more establishments); ends the job.
void ImprimirEjemplar(PageDevice& d, const DatosImpresion& datos, int32_t tipo);

// The drawing primitives (millimetres; texts in the device's current font).
// The text centred in the band x .. x + ancho, its top at y.
void ImprimirCentrado(PageDevice& d, double x, double y, double ancho, const QString& texto);
// The text with its top-left corner at (x, y).
void ImprimirEnPosicion(PageDevice& d, double x, double y, const QString& texto);
// The text's left edge at x, its top at y - 0.35 x its height.
void ImprimirIzquierda(PageDevice& d, double x, double y, const QString& texto);
// The text's right edge at x, its top at y - 0.35 x its height.
void ImprimirDerecha(PageDevice& d, double x, double y, const QString& texto);
void DibujarLinea(PageDevice& d, double x1, double y1, double x2, double y2);
void DibujarRecuadro(PageDevice& d, double x1, double y1, double x2, double y2);

// Number texts: hundredths in the amount pattern; the same, blank when zero; a rate in
// millionths as its shortest decimal text ("0" for zero). Regional separators.
QString Importe(int64_t centesimas);
QString ImporteOBlanco(int64_t centesimas);
QString TextoTipo(int64_t millonesimas);

}  // namespace ImprimirKR
