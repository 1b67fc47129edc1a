// What the printed pages show, gathered in one place before anything is drawn.
#include <QLocale>
#include <QRegularExpression>

#include "ImprimirKR.h"
#include "records/cKRImprimir.h"
#include "records/cKRDeclaraciones.h"
#include "dataserver/contract/BufferSlots.h"
#include "records/cKRDeclarante.h"
#include "common/Conversions.h"
#include "common/DataServer.h"
#include "common/FormHelpers.h"
#include "common/GeneralKR.h"
#include "common/Importes.h"
#include "common/PickLists.h"
#include "common/cKRFecha.h"

namespace ImprimirKR {

namespace {

// Copies the current declarant's fields as they stand; only the province code is converted, into
// its name, through ObtenerNombreProvincia.
void copiarDeclarante(DatosImpresion& datos) {
    const cKRDeclarante& dte = GeneralKR::objDeclarante();
    datos.NIF = dte.NIF;
    datos.Nombre = dte.Nombre;
    datos.Siglas = dte.Siglas;
    datos.Domicilio = dte.Domicilio;
    datos.Piso = dte.Piso;
    datos.Mano = dte.Mano;
    datos.Munici = dte.Munici;
    datos.NombreProvincia = GeneralKR::ObtenerNombreProvincia(dte.Provin);
    datos.Numero = dte.Numero;
    datos.CPost = dte.CPost;
    datos.Telepre = dte.Telepre;
    datos.TelNum = dte.TelNum;
}

// The year and quarter come straight from the print options; the quarter's text and the printed
// date line are built here, once, from those same options.
void copiarOpciones(DatosImpresion& datos) {
    const cKRImprimir& opciones = GeneralKR::objImprimir();
    datos.Ejercicio = opciones.Ejercicio;
    datos.Periodo = opciones.Periodo;
    datos.TextoPeriodo = GeneralKR::DameStringPeriodo(opciones.Periodo);
    datos.LineaFecha = LineaFecha(opciones.FechaPresentacion);
}

// The open declaration reloaded from the data server (objDeclaraciones), its sums as the stored
// whole numbers; a stored rate of product 1 of 0 brings the rates of the declaration's period.
// False when it is no longer stored.
bool cargarDeclaracion(DatosImpresion& datos) {
    cKRDeclaraciones& declaracion = GeneralKR::objDeclaraciones();
    // On false, datos is left half filled; CargarDatosImpresion throws it away by answering
    // nullopt.
    if (!declaracion.CargarDeclaracion()) return false;
    // Product n goes to index n - 1, so product 1 lands in Productos[0]; the brace order follows
    // Producto's fields Exentas, Base, Tipo, Cuota.
    for (int n = 1; n <= declaraciones::Productos; ++n) {
        const declaraciones::ValoresProducto& v = declaracion.Escalados(n);
        datos.Productos[static_cast<size_t>(n - 1)] = {v.SUMEX, v.BASIM, v.TIPIM, v.CUOTA};
    }
    datos.TotalCuota = declaracion.TOTCUOEscalado();
    return true;
}

// The annex print table: one line per annex line with its establishment.
void cargarAnexos(DatosImpresion& datos, int32_t CSDC) {
    namespace A = KRBuffer::ImpresionAnexos;
    // The annex print table is requested for the declaration's CSDC from the user archive's
    // server.
    const dispatch::Variant tabla = GeneralKR::Servidor("cKRAnexos", GeneralKR::Archivo::Usuario)
                                        ->call("CargarEstablecimientos", CSDC);
    // A null answer leaves Anexos empty, so NumeroEstablecimientos gives 0: the main page prints
    // no establishment line and no annex sheets follow.
    if (tabla.isNull()) return;
    const dispatch::VariantArray& t = tabla.array();
    // Built once outside the loop and reused for each row's province code.
    GeneralKR::NombresProvincia nombreProvincia;
    // Rows run from 1 to the upper bound of the second dimension; the first index picks the column
    // through the ImpresionAnexos constants.
    for (int32_t r = 1; r <= t.ubound(2); ++r) {
        LineaAnexo linea;
        linea.CIM = toQString(t.at(A::CIM, r));
        linea.Domicilio = toQString(t.at(A::Domicilio, r));
        linea.NombreProvincia = nombreProvincia(t.at(A::Provincia, r).toInteger());
        linea.Municipio = toQString(t.at(A::NombreMunicipio, r));
        linea.Producto = t.at(A::Producto, r).toLong();
        linea.Exentas = declaraciones::Entero(t.at(A::Exentas, r));
        linea.Cuota = declaraciones::Entero(t.at(A::Cuota, r));
        datos.Anexos.push_back(std::move(linea));
    }
}

// The tax department's name in both languages, from the maker's library.
void cargarHacienda(DatosImpresion& datos) {
    // The same property is read twice with "idioma" changed between the reads, so the order put,
    // get, put, get matters; the object is left with idioma 0.
    GeneralKR::ConMiscelaneos([&datos](dispatch::Object& miscelaneos) {
        miscelaneos.put("idioma", int32_t{1000});
        datos.HaciendaEuskera = toQString(miscelaneos.get("HaciendaFiscalidad"));
        miscelaneos.put("idioma", int32_t{0});
        datos.HaciendaCastellano = toQString(miscelaneos.get("HaciendaFiscalidad"));
    });
}

}  // namespace

// cargarAnexos must come after cargarDeclaracion, because it reads the CSDC of the
// objDeclaraciones that CargarDeclaracion has just reloaded.
std::optional<DatosImpresion> CargarDatosImpresion() {
    DatosImpresion datos;
    copiarDeclarante(datos);
    copiarOpciones(datos);
    if (!cargarDeclaracion(datos)) return std::nullopt;
    cargarAnexos(datos, GeneralKR::objDeclaraciones().CSDC);
    cargarHacienda(datos);
    datos.DireccionWeb = kDireccionWeb;
    return datos;
}

QString LineaFecha(const QString& fecha) {
    cKRFecha& objFecha = GeneralKR::objFecha();
    // The date text becomes one whole number, which both LongToString calls format, one per
    // language code.
    const int32_t d = objFecha.StringToLong(fecha);
    const QString euskera = objFecha.LongToString(d, false, QStringLiteral("E")) +
                            cKRFecha::SufijoFecha(d % 100);
    return euskera + QStringLiteral(" /// ") + objFecha.LongToString(d, false, QStringLiteral("C"));
}

// Only changes between consecutive lines are counted, so lines of one establishment must be
// adjacent: CIMs A, A, B, A count 3. An empty list gives 0, and a first line whose CIM is empty is
// not counted because anterior starts empty.
int NumeroEstablecimientos(const std::vector<LineaAnexo>& anexos) {
    int numero = 0;
    QString anterior;
    for (const LineaAnexo& linea : anexos) {
        if (linea.CIM == anterior) continue;
        ++numero;
        anterior = linea.CIM;
    }
    return numero;
}

QString EtiquetaEjemplar(int32_t tipo) {
    switch (tipo) {
        case Borrador: return QStringLiteral("ZIRRIBORROA / BORRADOR");
        case Administracion:
            return QStringLiteral("ADMINISTRAZIOARENTZAKO ALEA / EJEMPLAR PARA LA ADMINISTRACION");
        case Interesado: return QStringLiteral("AITORTZAILEAREN ALEA / EJEMPLAR PARA EL INTERESADO");
        case EntidadBancaria:
            return QStringLiteral("BANKUARENTZAKO ALEA / EJEMPLAR PARA LA ENTIDAD BANCARIA");
        // Any kind outside 0 to 3 gets an empty label.
        default: return {};
    }
}

// Example: NIF " 12.345 " becomes "12.345", then "12_345"; with Ejercicio 2003, Periodo 2 and tipo
// 1 the name is "913_12_345_2003-2T_Administracion". A tipo outside 0 to 3 is named "Ejemplar".
QString NombreDocumento(const DatosImpresion& datos, int32_t tipo) {
    static const char* const copias[] = {"Borrador", "Administracion", "Interesado",
                                         "EntidadBancaria"};
    // Each character other than an ASCII letter, a digit or a hyphen becomes one underscore.
    static const QRegularExpression noSeguro(QStringLiteral("[^A-Za-z0-9-]"));
    QString nif = datos.NIF.trimmed();
    nif.replace(noSeguro, QStringLiteral("_"));
    return QStringLiteral("913_%1_%2-%3T_%4")
        .arg(nif)
        .arg(datos.Ejercicio)
        .arg(datos.Periodo)
        .arg(QLatin1String(tipo >= 0 && tipo <= 3 ? copias[tipo] : "Ejemplar"));
}

QString Importe(int64_t centesimas) { return Importes::Formatear(centesimas); }

// Zero prints as an empty text, which leaves its cell blank.
QString ImporteOBlanco(int64_t centesimas) { return centesimas == 0 ? QString() : Importe(centesimas); }

QString TextoTipo(int64_t millonesimas) {
    const bool negativo = millonesimas < 0;
    // The magnitude is negated in unsigned arithmetic, so even the most negative int64_t has a
    // magnitude and nothing overflows.
    const uint64_t magnitud = negativo ? 0 - static_cast<uint64_t>(millonesimas)
                                       : static_cast<uint64_t>(millonesimas);
    QString texto = QString::number(magnitud / Importes::Millonesimas);
    // The remainder is padded on the left to six digits, so a remainder of 5000 reads "005000"
    // before trimming.
    QString decimales = QStringLiteral("%1").arg(magnitud % Importes::Millonesimas, 6, 10, QLatin1Char('0'));
    while (decimales.endsWith(QLatin1Char('0'))) decimales.chop(1);
    if (!decimales.isEmpty()) texto += QLocale().decimalPoint() + decimales;
    // The sign and decimal point come from the default QLocale, so the text follows the regional
    // settings.
    return (negativo ? QLocale().negativeSign() : QString()) + texto;
}

}  // namespace ImprimirKR
