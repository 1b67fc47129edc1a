// The main page of the printed declaration and the print run.
#include "ImprimirKR.h"

#include <algorithm>

#include "Dibujo.h"
#include "SalidaImpresion.h"
#include "records/cKRImprimir.h"
#include "common/DataServer.h"
#include "common/ErrorReport.h"
#include "common/FormHelpers.h"
#include "common/Rutas.h"

namespace ImprimirKR {

using namespace dibujo;

// The left edge is the band's centre minus half the text width: "913" in the band 170 to 192 is
// centred at 181.
void ImprimirCentrado(PageDevice& d, double x, double y, double ancho, const QString& texto) {
    d.Text(x + ancho / 2 - d.TextWidth(texto) / 2, y, texto);
}

void ImprimirEnPosicion(PageDevice& d, double x, double y, const QString& texto) {
    d.Text(x, y, texto);
}

void ImprimirIzquierda(PageDevice& d, double x, double y, const QString& texto) {
    // The text is raised by 0.35 of its height: a 3 mm high text at y 40 gets its top at 38.95.
    d.Text(x, y - 0.35 * d.TextHeight(texto), texto);
}

void ImprimirDerecha(PageDevice& d, double x, double y, const QString& texto) {
    // The left edge is x minus the width, so right-aligned amounts end exactly at the column's
    // edge.
    d.Text(x - d.TextWidth(texto), y - 0.35 * d.TextHeight(texto), texto);
}

void DibujarLinea(PageDevice& d, double x1, double y1, double x2, double y2) { d.Line(x1, y1, x2, y2); }

void DibujarRecuadro(PageDevice& d, double x1, double y1, double x2, double y2) {
    d.Rectangle(x1, y1, x2, y2);
}

namespace {

// Vertical lines at 75 and 170 split the header into the authority part, the title area and the
// form-number box; horizontal lines at 30, 34 and 38 make the period rows under the title.
void ImprimirCabecera(PageDevice& d, const DatosImpresion& datos) {
    ImprimirMembrete(d, datos);
    Fuente(d, kSans, 8);
    Lineas(d, {{75, 14, 75, 42}, {122, 34, 122, 42}, {170, 14, 170, 42}, {75, 30, 170, 30},
               {75, 34, 170, 34}, {75, 38, 170, 38}});
    Fuente(d, kSans, 9, true);
    Rotulos(d, {{Ancla::Centrado, 70, 15, QStringLiteral("Zenbait Hidrokarburoren Txikizkako"), 100},
                {Ancla::Centrado, 70, 18, QStringLiteral("Salmenten gaineko Zerga"), 100},
                {Ancla::Centrado, 70, 23, QStringLiteral("Impuesto sobre Ventas Minoristas de"), 100},
                {Ancla::Centrado, 70, 26, QStringLiteral("Determinados Hidrocarburos"), 100},
                {Ancla::Centrado, 75, 30.5, QStringLiteral("Sortzapena / Devengo"), 95}});
    Fuente(d, kSans, 8);
    Rotulos(d, {{Ancla::EnPosicion, 76, 35, QStringLiteral("Ekitaldia / Ejercicio")},
                {Ancla::EnPosicion, 123, 35, QStringLiteral("Epealdia / Periodo")}});
    Fuente(d, kSans, 30, true);
    ImprimirCentrado(d, 170, 22, 22, QStringLiteral("913"));
    // The year and the quarter of the print options.
    Fuente(d, kArial, 8, true);
    Rotulos(d, {{Ancla::Izquierda, 76, 40, QString::number(datos.Ejercicio)},
                {Ancla::Izquierda, 123, 40, datos.TextoPeriodo}});
    // Only boldness is reset; the font name stays Arial for the next block, and each block sets
    // its own font again.
    d.SetFontBold(false);
}

// The frame runs from y 45 to 80, with rows ruled at 53, 61 and 69 and the picture in the left
// strip before x 19.
void ImprimirBloqueDeclarante(PageDevice& d, const DatosImpresion& datos) {
    DejarPasarMensajes();
    DibujarRecuadro(d, 10, 45, 192, 80);
    Imagen(d, 10.5, 52, "picDeclarante");
    Fuente(d, kSans, 8);
    Lineas(d, {{19, 45, 19, 80}, {49, 45, 49, 53}, {19, 53, 192, 53}, {100, 53, 100, 61},
               {120, 53, 120, 61}, {140, 53, 140, 61}, {160, 53, 160, 61}, {19, 61, 192, 61},
               {100, 61, 100, 69}, {140, 61, 140, 69}, {19, 69, 192, 69}, {170, 69, 170, 80}});
    const auto I = Ancla::Izquierda;
    Rotulos(d, {{I, 21, 46, QStringLiteral("IFZ / NIF")},
                {I, 50, 46, QStringLiteral("Deiturak eta izena, edo sozietate izena / Apellidos y Nombre o Razón Social")},
                {I, 21, 54, QStringLiteral("Zerga helbidea / Domicilio fiscal")},
                {I, 101, 54, QStringLiteral("Zk./Nº")},
                {I, 121, 54, QStringLiteral("Solairua/Piso")},
                {I, 141, 54, QStringLiteral("Aldea/Mano")},
                {I, 161, 54, QStringLiteral("Telefonoa/Teléfono")},
                {I, 21, 62, QStringLiteral("Udalerria / Municipio")},
                {I, 101, 62, QStringLiteral("Probintzia / Provincia")},
                {I, 141, 62, QStringLiteral("Posta kodea / Cód. Postal")},
                {I, 21, 70, QStringLiteral("ESTABLEZIMENDUAren helbidea, herria, udalerria eta probintzia")},
                {I, 21, 73, QStringLiteral("Domicilio, localidad municipio y provincia del ESTABLECIMIENTO")},
                {I, 171, 70, QStringLiteral("TIK kodea")},
                {I, 171, 73, QStringLiteral("C.I.M.")}});
    // The captions above are in Sans; the data switch to Arial bold and keep size 8.
    d.SetFontName(kArial);
    d.SetFontBold(true);
    Rotulos(d, {{I, 22, 50, datos.NIF},
                {I, 50, 50, datos.Nombre},
                {I, 22, 59, datos.Siglas + QStringLiteral("/ ") + datos.Domicilio},
                {I, 101, 59, SiNoCero(datos.Numero)},
                {I, 121, 59, datos.Piso},
                {I, 141, 59, datos.Mano},
                {I, 161, 59, Telefono(datos)},
                {I, 22, 67, datos.Munici},
                {I, 101, 67, datos.NombreProvincia},
                {I, 141, 67, GeneralKR::ConCeros(datos.CPost, 5)}});
    // A single establishment is printed here; two or more go to the annex sheets.
    if (NumeroEstablecimientos(datos.Anexos) == 1) {
        // A count of 1 means Anexos has at least one line and all of them share one CIM, so the
        // first line gives the establishment.
        const LineaAnexo& e = datos.Anexos.front();
        Rotulos(d, {{I, 22, 78, e.Domicilio + QLatin1Char(' ') + e.Municipio + QLatin1Char(' ') +
                                    e.NombreProvincia},
                    {I, 175, 78, e.CIM}});
    }
    d.SetFontBold(false);
}

// The left edges of the five settlement columns, 36 mm apart and 31 mm wide each; the last one
// runs from 157 to 188.
constexpr double kColumnas[] = {13, 49, 85, 121, 157};
constexpr double kAnchoColumna = 31;

// The bank copy gets only the total's box; the other copies get, in each column, lines at y 95,
// 99, ..., 119 (seven lines), and the last column's frame is drawn down to 126 to take the total.
void DibujarCuadriculaLiquidacion(PageDevice& d, int32_t tipo) {
    DibujarLinea(d, 10, 87, 192, 87);
    if (tipo == EntidadBancaria) {
        DibujarRecuadro(d, 157, 119, 188, 126);
        return;
    }
    for (const double x : kColumnas) {
        for (double y = 95; y <= 119; y += 4) DibujarLinea(d, x, y, x + kAnchoColumna, y);
        DibujarRecuadro(d, x, 95, x + kAnchoColumna, x == kColumnas[4] ? 126 : 119);
    }
}

// Each column header is printed in two lines, Basque at y 88 and Spanish at 91; the bank copy
// prints only the title and the total's caption.
void ImprimirEtiquetasLiquidacion(PageDevice& d, int32_t tipo) {
    Fuente(d, kSans, 9, true);
    ImprimirCentrado(d, 10, 83, 182, QStringLiteral("Likidazioa / Liquidación"));
    if (tipo != EntidadBancaria) {
        static const std::pair<const char*, const char*> cabeceras[] = {
            {"Produktua", "Producto"},
            {"Hornidura eta autokon. salbuetsiak", "Sumi. y autoconsum. exen."},
            {"Oinarri ezargarria", "Base imponible"},
            {"Zerga tasa", "Tipo impositivo"},
            {"Kuota", "Cuota"}};
        Fuente(d, kSans, 8);
        for (int c = 0; c < 5; ++c) {
            ImprimirCentrado(d, kColumnas[c], 88, kAnchoColumna, QString::fromUtf8(cabeceras[c].first));
            ImprimirCentrado(d, kColumnas[c], 91, kAnchoColumna, QString::fromUtf8(cabeceras[c].second));
        }
    }
    Fuente(d, kSans, 8, true);
    Rotulos(d, {{Ancla::Izquierda, 110, 121, QStringLiteral("Ordaintzeko kuota, guztira")},
                {Ancla::Izquierda, 110, 124, QStringLiteral("Cuota total a ingresar ........")}});
}

void ImprimirImportesLiquidacion(PageDevice& d, const DatosImpresion& datos, int32_t tipo) {
    Fuente(d, kArial, 8, true);
    if (tipo != EntidadBancaria) {
        // The rows close up: one 4 mm band per product with exempt supplies or a base.
        int k = 0;
        for (int p = 1; p <= 6; ++p) {
            const Producto& producto = datos.Productos[p - 1];
            // A product is skipped when both exempt supplies and base are zero, whatever its
            // amount.
            if (producto.Exentas == 0 && producto.Base == 0) continue;
            const double y1 = 95.5 + 4 * k, y2 = 97 + 4 * k;
            ImprimirCentrado(d, 13, y1, kAnchoColumna, QString::number(p));
            Rotulos(d, {{Ancla::Derecha, 79, y2, ImporteOBlanco(producto.Exentas)},
                        {Ancla::Derecha, 115, y2, ImporteOBlanco(producto.Base)},
                        {Ancla::Derecha, 151, y2, TextoTipo(producto.Tipo)},
                        {Ancla::Derecha, 187, y2, Importe(producto.Cuota)}});
            ++k;
        }
    }
    // The total is printed for every copy, the bank's included, ending at x 187 inside the box
    // that reaches from 119 to 126.
    ImprimirDerecha(d, 187, 122, Importe(datos.TotalCuota));
}

void ImprimirBloqueLiquidacion(PageDevice& d, const DatosImpresion& datos, int32_t tipo) {
    DejarPasarMensajes();
    // The settlement block's frame spans y 82 to 130 for every copy; only its contents depend on
    // tipo.
    DibujarRecuadro(d, 10, 82, 192, 130);
    d.SetFontName(kSans);
    DibujarCuadriculaLiquidacion(d, tipo);
    ImprimirEtiquetasLiquidacion(d, tipo);
    ImprimirImportesLiquidacion(d, datos, tipo);
    d.SetFontBold(false);
}

// The block that declares no payment, framed from y 132 to 148, with a 6 by 5 mm tick box at its
// right.
void ImprimirBloqueSinIngreso(PageDevice& d, const DatosImpresion& datos) {
    DibujarRecuadro(d, 10, 132, 192, 148);
    d.SetFontName(kSans);
    DibujarLinea(d, 40, 132, 40, 148);
    DibujarRecuadro(d, 182, 137, 188, 142);
    Fuente(d, kSans, 8, true);
    Rotulos(d, {{Ancla::Centrado, 10, 136, QStringLiteral("Ordainketarik gabe"), 31},
                {Ancla::Centrado, 10, 140, QStringLiteral("Sin ingreso"), 31}});
    Fuente(d, kSans, 8);
    const auto I = Ancla::Izquierda;
    Rotulos(d, {{I, 42, 134, QStringLiteral("Zerga honen likidazioak ZERO KUOTA LIKIDOA eman badu zergaldi eta ekitaldian,")},
                {I, 42, 137, QStringLiteral("\"X\" bat jarri behar da ondoko laukian:")},
                {I, 42, 142, QStringLiteral("Si la liquidación correspondiente a este tributo, por el ejercicio y periodo considerado resulta CON CUOTA ")},
                {I, 42, 145, QStringLiteral("LIQUIDA CERO marque con una \"X\" el recuadro al efecto:")}});
    // The box is marked only when the total amount is exactly zero.
    if (datos.TotalCuota == 0) {
        Fuente(d, kArial, 8, true);
        ImprimirIzquierda(d, 184, 139, QStringLiteral("X"));
    }
}

// Leaves the device in Arial 8 regular, the font the label of the next page starts from.
void ImprimirBloqueCartaPago(PageDevice& d) {
    DibujarRecuadro(d, 10, 192, 192, 241);
    Imagen(d, 12, 196, "picJustificante");
    Fuente(d, kSans, 8);
    DibujarLinea(d, 28, 192, 28, 241);
    const auto I = Ancla::Izquierda;
    Rotulos(d, {{Ancla::Centrado, 28, 195, QStringLiteral("Ordainketa-gutuna / Carta de pago"), 164},
                {I, 30, 238, QStringLiteral("Zigilua eta sinadura / Sello y Firma")},
                {I, 78, 238, QStringLiteral("Entitatearen gakoa / Clave Entidad")},
                {I, 128, 238, QStringLiteral("Data / Fecha")},
                {I, 160, 238, QStringLiteral("Zenbatekoa / Importe")}});
    Fuente(d, kArial, 8);
}

// Marks a print run as in progress while it lives; a run started meanwhile finds it taken.
class RunGuard {
public:
    // The flag is one static bool shared by every guard: the first guard finds it clear and sets
    // it; a guard made while it is set sees it taken and, on destruction, leaves it set for the
    // owner to clear.
    RunGuard() : libre_(!enCurso_) { enCurso_ = true; }
    ~RunGuard() {
        if (libre_) enCurso_ = false;
    }
    bool libre() const { return libre_; }

private:
    static inline bool enCurso_ = false;
    bool libre_;
};

// Prints the chosen copies; false when the user cancels the choice of the output.
bool imprimirEjemplares() {
    cKRImprimir& opciones = GeneralKR::objImprimir();
    // This array, not the enum's values, fixes the print order and which options choose which
    // copy.
    const std::pair<bool, Ejemplar> orden[] = {{opciones.Administracion, Administracion},
                                               {opciones.Interesado, Interesado},
                                               {opciones.Borrador, Borrador},
                                               {opciones.EntBank, EntidadBancaria}};
    const bool alguno = std::any_of(std::begin(orden), std::end(orden),
                                    [](const auto& copia) { return copia.first; });
    // With no copy chosen the run succeeds without loading data or opening an output.
    if (!alguno) return true;
    const std::optional<DatosImpresion> datos = CargarDatosImpresion();
    if (!datos) {
        // The deleted declaration is flagged in the print options before the user is warned and
        // the run ends as not printed.
        opciones.DeclaracionBorrada = true;
        GeneralKR::AvisarYaNoExiste(GeneralKR::YaNoExiste::Declaracion, GeneralKR::kTituloAplicacion);
        return false;
    }
    const SalidaImpresion::Salida salida = SalidaImpresion::Abrir();
    // An output that tests false means the user cancelled its choice; nothing has been printed
    // yet.
    if (!salida) return false;
    for (const auto& [elegido, tipo] : orden) {
        if (!elegido) continue;
        // Each copy gets its own device, named by NombreDocumento, which is released at the end of
        // the iteration, after ImprimirEjemplar has ended its job.
        const std::unique_ptr<PageDevice> d = salida.abrir(NombreDocumento(*datos, tipo));
        ImprimirEjemplar(*d, *datos, tipo);
    }
    // Called once, after all the copies have been sent.
    salida.Terminar();
    return true;
}

}  // namespace

void ImprimirEjemplar(PageDevice& d, const DatosImpresion& datos, int32_t tipo) {
    // The label's typeface is Arial, regular; the job sets its size.
    Fuente(d, kArial, 9);
    // The copy's label goes under the payment-letter block, which ends at y 241; the blocks then
    // follow from top to bottom.
    ImprimirCentrado(d, 12, 243, 180, EtiquetaEjemplar(tipo));
    ImprimirCabecera(d, datos);
    ImprimirBloqueDeclarante(d, datos);
    ImprimirBloqueLiquidacion(d, datos, tipo);
    ImprimirBloqueSinIngreso(d, datos);
    ImprimirBloqueFirma(d, datos, 150, QStringLiteral("Subjektu pasiboaren sinadura"), 73,
                        QStringLiteral("Firma del Sujeto Pasivo"));
    ImprimirBloqueCartaPago(d);
    // The bank copy never gets annex sheets, and a single establishment is already printed on the
    // main page.
    if (tipo != EntidadBancaria && NumeroEstablecimientos(datos.Anexos) >= 2)
        ImprimirHojasAnexo(d, datos, tipo);
    // The job ends only after the annex sheets, so a copy and its annexes make one job.
    d.EndJob();
}

bool ImprimirDeclaracion() {
    // The guard is created first, so a second run returns false at once and the flag is cleared
    // only when this call returns, after AtraparErrores.
    const RunGuard guard;
    if (!guard.libre()) return false;
    bool impresa = false;
    // If imprimirEjemplares throws before it returns, impresa stays false and the failure goes to
    // AtraparErrores under these names.
    GeneralKR::AtraparErrores(QStringLiteral("ImprimirKR"), "ImprimirKR.ImprimirDeclaracion",
                              [&] { impresa = imprimirEjemplares(); });
    return impresa;
}

}  // namespace ImprimirKR
